// The running screen reader as the game's voice: each text raised as a UI
// Automation notification of the window's element, the window's answer to
// UI Automation's WM_GETOBJECT, and no wait for an end nobody reports; the
// system's calls replaced by recording ones.
#include "platform/win32/screen_reader_notifier.h"

#include <gtest/gtest.h>

#include <oleauto.h>
#include <uiautomationcore.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace pinorama::platform {
namespace {

struct Raised {
  IRawElementProviderSimple* element;
  int kind, processing;
  std::wstring text, activity;
};

// What the recording calls saw, and what they answer.
struct Record {
  std::vector<Raised> raised;
  HRESULT raiseAnswer = S_OK;
  std::vector<HWND> hostsAsked;
  struct Returned {
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
    IRawElementProviderSimple* element;
  };
  std::vector<Returned> returned;
};
Record record;

HRESULT WINAPI RecordRaise(IRawElementProviderSimple* element, int kind, int processing, wchar_t* text,
                           wchar_t* activity) {
  record.raised.push_back({element, kind, processing, std::wstring(text, ::SysStringLen(text)), activity});
  return record.raiseAnswer;
}
HRESULT WINAPI RecordHost(HWND window, IRawElementProviderSimple** host) {
  record.hostsAsked.push_back(window);
  *host = nullptr;
  return S_OK;
}
LRESULT WINAPI RecordReturn(HWND window, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* element) {
  record.returned.push_back({window, wParam, lParam, element});
  return 1234;
}

class ScreenReaderNotifierTest : public testing::Test {
 protected:
  void SetUp() override { record = Record{}; }
  static UiaCalls Calls() { return UiaCalls{&RecordRaise, &RecordHost, &RecordReturn}; }
  // Only handed to the calls: any value stands for the window.
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321));
};

TEST_F(ScreenReaderNotifierTest, EachTextIsRaisedOnTheWindowsElementAndNotWaitedFor) {
  {
    ScreenReaderNotifier notifier(window, Calls());
    // The event pump's phrase wait, on a clock that only the wait moves.
    HeadlessPlatform waiter;
    EXPECT_EQ(SayAndWait(notifier, "Bem-vindo, n\xC3\xA3o?", 60000, waiter), SpeechWaitEnd::Heard);
    EXPECT_EQ(SayAndWait(notifier, "Strike!", 60000, waiter), SpeechWaitEnd::Heard);
    EXPECT_EQ(waiter.Now(), 0u);

    ASSERT_EQ(record.raised.size(), 2u);
    EXPECT_EQ(record.raised[0].text, L"Bem-vindo, n\u00E3o?");
    EXPECT_EQ(record.raised[1].text, L"Strike!");
    // Of no particular kind, each queued behind the one before.
    EXPECT_EQ(record.raised[0].kind, 4);
    EXPECT_EQ(record.raised[0].processing, 0);
    EXPECT_EQ(record.raised[0].activity, L"pinorama.phrase");

    // The element is a server-side provider whose host is the window.
    IRawElementProviderSimple* element = record.raised[0].element;
    EXPECT_EQ(record.raised[1].element, element);
    IRawElementProviderSimple* asked = nullptr;
    ASSERT_EQ(element->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(asked, element);
    asked->Release();
    IUnknown* unknown = nullptr;
    EXPECT_EQ(element->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    ProviderOptions options{};
    ASSERT_EQ(element->get_ProviderOptions(&options), S_OK);
    EXPECT_TRUE(options & ProviderOptions_ServerSideProvider);
    IRawElementProviderSimple* host = nullptr;
    EXPECT_EQ(element->get_HostRawElementProvider(&host), S_OK);
    EXPECT_EQ(record.hostsAsked, std::vector<HWND>{window});
  }
  // Gone with the notifier: UI Automation is told to let the element go.
  ASSERT_EQ(record.returned.size(), 1u);
  EXPECT_EQ(record.returned[0].window, window);
  EXPECT_EQ(record.returned[0].element, nullptr);
}

TEST_F(ScreenReaderNotifierTest, OnlyUiAutomationsQuestionIsAnsweredWithTheElement) {
  ScreenReaderNotifier notifier(window, Calls());
  EXPECT_EQ(notifier.AnswerGetObject(0, static_cast<LPARAM>(OBJID_CLIENT)), std::nullopt);
  EXPECT_TRUE(record.returned.empty());
  EXPECT_EQ(notifier.AnswerGetObject(7, -25), std::optional<LRESULT>(1234));
  ASSERT_EQ(record.returned.size(), 1u);
  EXPECT_EQ(record.returned[0].window, window);
  EXPECT_EQ(record.returned[0].wParam, 7u);
  EXPECT_NE(record.returned[0].element, nullptr);
}

TEST_F(ScreenReaderNotifierTest, ARefusedNotificationIsReportedNotWaitedFor) {
  record.raiseAnswer = E_FAIL;
  ScreenReaderNotifier notifier(window, Calls());
  HeadlessPlatform waiter;
  EXPECT_EQ(SayAndWait(notifier, "Strike!", 60000, waiter), std::nullopt);
}

}  // namespace
}  // namespace pinorama::platform
