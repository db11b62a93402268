#include "platform/win32/sapi_voice.h"

#include <objbase.h>
#include <sapi.h>

#include <cstdio>
#include <utility>

namespace pinorama::platform {
namespace {

std::string HresultText(const char* what, HRESULT result) {
  char text[80];
  std::snprintf(text, sizeof text, "%s failed (0x%08lX)", what, static_cast<unsigned long>(result));
  return text;
}

// COM on this thread, single-threaded as a window's thread wants it; let go
// with its owner where it was taken here.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  // Already made ready otherwise by someone else serves as well.
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
  HRESULT Result() const { return result_; }

 private:
  const HRESULT result_;
};

class SapiVoice final : public TextVoice {
 public:
  SapiVoice(std::unique_ptr<ComApartment> apartment, ISpVoice* voice)
      : apartment_(std::move(apartment)), voice_(voice) {}
  ~SapiVoice() override {
    Purge();
    voice_->Release();  // before the apartment goes
  }
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;

  bool Speak(const std::wstring& text) override {
    // Plain text: the phrases are words, never markup.
    return SUCCEEDED(voice_->Speak(text.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr));
  }
  // S_FALSE: still speaking.  A voice that cannot tell is not waited for.
  bool Done() override { return voice_->WaitUntilDone(0) != S_FALSE; }
  HANDLE DoneEvent() override { return voice_->SpeakCompleteEvent(); }
  void Purge() override { voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr); }

 private:
  const std::unique_ptr<ComApartment> apartment_;
  ISpVoice* const voice_;
};

}  // namespace

std::unique_ptr<TextVoice> OpenSapiVoice(std::string& why) {
  auto apartment = std::make_unique<ComApartment>();
  if (!apartment->Usable()) {
    why = HresultText("CoInitializeEx", apartment->Result());
    return nullptr;
  }
  ISpVoice* voice = nullptr;
  const HRESULT created = ::CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                             reinterpret_cast<void**>(&voice));
  if (FAILED(created) || voice == nullptr) {
    why = HresultText("creating the SAPI voice", created);
    return nullptr;
  }
  return std::make_unique<SapiVoice>(std::move(apartment), voice);
}

}  // namespace pinorama::platform
