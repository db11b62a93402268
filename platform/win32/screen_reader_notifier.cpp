#include "platform/win32/screen_reader_notifier.h"

#include <oleauto.h>
#include <uiautomationcore.h>

namespace pinorama::platform {
namespace {

// UI Automation's numbers, which mingw-w64's headers do not give: the
// question WM_GETOBJECT asks for the window's element, a notification of
// no particular kind, and one that is queued behind the others (no phrase
// cuts the one before).
constexpr LPARAM kUiaRootObjectId = -25;
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantAll = 0;

// The library, kept loaded while its functions may be called.
HMODULE UiaLibrary() {
  static const HMODULE library = ::LoadLibraryW(L"UIAutomationCore.dll");
  return library;
}

template <typename Function>
void Take(Function& function, const char* name) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(UiaLibrary(), name)));
}

// A BSTR owned here.
class OwnedBstr {
 public:
  explicit OwnedBstr(const std::wstring& text)
      : text_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~OwnedBstr() { ::SysFreeString(text_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  BSTR Get() const { return text_; }

 private:
  const BSTR text_;
};

}  // namespace

// The window as UI Automation sees it: everything it says (name, role,
// place) comes from the system's own provider for the window, its host.
// COM objects are let go through Release, never deleted through the
// interface, which has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ScreenReaderNotifier::WindowElement final : public IRawElementProviderSimple {
 public:
  WindowElement(HWND window, const UiaCalls& calls) : window_(window), calls_(calls) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
      *object = static_cast<IRawElementProviderSimple*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (options == nullptr) return E_POINTER;
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/, IUnknown** provider) override {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID /*property*/, VARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    value->vt = VT_EMPTY;  // the host's answer stands
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (host == nullptr) return E_POINTER;
    *host = nullptr;
    return calls_.hostProvider != nullptr ? calls_.hostProvider(window_, host) : E_NOTIMPL;
  }

 private:
  ~WindowElement() = default;
  const HWND window_;
  const UiaCalls calls_;
  LONG references_ = 1;
};
#pragma GCC diagnostic pop

ScreenReaderNotifier::ScreenReaderNotifier(HWND window, const UiaCalls& calls)
    : window_(window), calls_(calls), element_(new WindowElement(window, calls)) {}

ScreenReaderNotifier::~ScreenReaderNotifier() {
  // UI Automation lets go of what it holds of the window's element (the
  // window is still there: the platform lets the notifier go first).
  if (calls_.returnProvider != nullptr && window_ != nullptr) {
    calls_.returnProvider(window_, 0, 0, nullptr);
  }
  element_->Release();
}

bool ScreenReaderNotifier::Speak(const std::wstring& text) {
  const OwnedBstr said(text);
  const OwnedBstr activity(L"pinorama.phrase");
  if (said.Get() == nullptr || activity.Get() == nullptr) return false;
  return SUCCEEDED(calls_.raiseNotification(element_, kNotificationKindOther, kNotificationProcessingImportantAll,
                                            said.Get(), activity.Get()));
}

std::optional<LRESULT> ScreenReaderNotifier::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != kUiaRootObjectId || calls_.returnProvider == nullptr) return std::nullopt;
  return calls_.returnProvider(window_, wParam, lParam, element_);
}

std::unique_ptr<ScreenReaderNotifier> OpenScreenReaderNotifier(HWND window) {
  BOOL screenReader = FALSE;
  if (!::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0) || !screenReader) return nullptr;
  if (UiaLibrary() == nullptr) return nullptr;
  UiaCalls calls;
  Take(calls.raiseNotification, "UiaRaiseNotificationEvent");
  Take(calls.hostProvider, "UiaHostProviderFromHwnd");
  Take(calls.returnProvider, "UiaReturnRawElementProvider");
  if (calls.raiseNotification == nullptr || calls.hostProvider == nullptr || calls.returnProvider == nullptr) {
    return nullptr;
  }
  return std::make_unique<ScreenReaderNotifier>(window, calls);
}

}  // namespace pinorama::platform
