#include "platform/speechd/speech_dispatcher.h"

#include <libspeechd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace pinorama::platform {
namespace {

constexpr const char* kClientName = "pinorama";
constexpr const char* kLanguage = "pt-BR";
// Long enough for the service to be started (its modules loaded) when it
// was not running.
constexpr std::chrono::seconds kOpenLimit{5};

// The first sentence of libspeechd's account of a failure, on one line
// (the rest tells of its attempt to start the service).
std::string FirstSentence(const char* text) {
  std::string line = text != nullptr ? text : "no answer";
  if (line.starts_with("Error: ")) line.erase(0, 7);
  const size_t end = line.find(". ");
  if (end != std::string::npos) line.resize(end);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '.')) line.pop_back();
  return line;
}

class SpeechDispatcherVoice;

// libspeechd's notifications carry no pointer of ours: the program's one
// client is found here, under the lock that its closing takes too.
std::mutex gClientLock;
SpeechDispatcherVoice* gClient = nullptr;

class SpeechDispatcherVoice final : public SpeechService {
 public:
  SpeechDispatcherVoice(SPDConnection* connection, std::function<void()> wake,
                        std::ostream& diagnostics)
      : connection_(connection), wake_(std::move(wake)), diagnostics_(diagnostics) {
    std::lock_guard lock(gClientLock);
    gClient = this;
  }
  ~SpeechDispatcherVoice() override {
    {
      std::lock_guard lock(gClientLock);
      gClient = nullptr;
    }
    spd_close(connection_);
  }
  SpeechDispatcherVoice(const SpeechDispatcherVoice&) = delete;
  SpeechDispatcherVoice& operator=(const SpeechDispatcherVoice&) = delete;

  bool Say(std::string_view text) override {
    const std::string copy(text);
    // MESSAGE: never cut by the screen reader's reading of the screen, which
    // waits for it; see the README.
    const int id = spd_say(connection_, SPD_MESSAGE, copy.c_str());
    if (id < 0) {
      diagnostics_ << "pinorama: speech-dispatcher stopped answering; the game's own voice "
                      "speaks from now on\n";
      return false;
    }
    saying_.store(static_cast<size_t>(id));
    return true;
  }

  PhraseProgress Progress() override {
    return finished_.load() == saying_.load() ? PhraseProgress::Heard : PhraseProgress::Playing;
  }

  void Cancel() override { spd_cancel(connection_); }

  static void Finished(size_t messageId, size_t /*clientId*/, SPDNotificationType /*type*/) {
    std::lock_guard lock(gClientLock);
    if (gClient == nullptr) return;
    gClient->finished_.store(messageId);
    if (gClient->wake_) gClient->wake_();
  }

 private:
  SPDConnection* const connection_;
  const std::function<void()> wake_;
  std::ostream& diagnostics_;
  // Message numbers: the one said last, and the last one ended or cancelled
  // (its end may be heard of before spd_say has returned its number).
  std::atomic<size_t> saying_{0};
  std::atomic<size_t> finished_{0};
};

}  // namespace

std::unique_ptr<SpeechService> OpenSpeechDispatcher(std::function<void()> wake,
                                                    std::ostream& diagnostics) {
  // libspeechd waits for the service's answers without a limit: a service
  // that takes the connection and never answers would hold the game for
  // good.  The connection is made on a thread of its own and waited for a
  // while; one that comes later is closed there.
  struct Opening {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    SPDConnection* connection = nullptr;
    std::string failure;  // empty when the connection is ready
  };
  const auto opening = std::make_shared<Opening>();
  std::thread([opening] {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2(kClientName, "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::string failure;
    if (connection == nullptr) {
      failure = "no speech-dispatcher to speak through (" + FirstSentence(error) + ")";
    } else {
      connection->callback_end = &SpeechDispatcherVoice::Finished;
      connection->callback_cancel = &SpeechDispatcherVoice::Finished;
      if (spd_set_notification_on(connection, SPD_END) != 0 ||
          spd_set_notification_on(connection, SPD_CANCEL) != 0 ||
          spd_set_language(connection, kLanguage) != 0) {
        failure = "speech-dispatcher refused the game's settings";
        spd_close(connection);
        connection = nullptr;
      }
    }
    std::free(error);
    std::lock_guard lock(opening->lock);
    if (opening->abandoned) {
      if (connection != nullptr) spd_close(connection);
      return;
    }
    opening->connection = connection;
    opening->failure = std::move(failure);
    opening->finished = true;
    opening->done.notify_all();
  }).detach();

  std::unique_lock lock(opening->lock);
  if (!opening->done.wait_for(lock, kOpenLimit, [&] { return opening->finished; })) {
    opening->abandoned = true;
    diagnostics << "pinorama: speech-dispatcher does not answer; the game's own voice speaks\n";
    return nullptr;
  }
  if (opening->connection == nullptr) {
    diagnostics << "pinorama: " << opening->failure << "; the game's own voice speaks\n";
    return nullptr;
  }
  return std::make_unique<SpeechDispatcherVoice>(opening->connection, std::move(wake),
                                                 diagnostics);
}

}  // namespace pinorama::platform
