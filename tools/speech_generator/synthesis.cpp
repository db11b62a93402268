/*
 * Synthesises one text with espeak-ng in a freshly forked child and returns its 16-bit samples to
 * the parent through a pipe. The child sets up espeak-ng, collects samples through a callback,
 * writes their raw bytes and reports any failure as an exit code. The parent reads to end of file,
 * reaps the child and turns a nonzero status into an error message. UniqueFd and ChildProcess
 * close the descriptors and reap the child even when an exception leaves early. Since every call
 * forks anew, no espeak-ng state carries over from one call to the next.
 */
#include "tools/speech_generator/synthesis.h"

#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/audio/speech_rate.h"
#include "speech/phrases.h"

namespace pinorama::speechgen {
namespace {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  // A moved-from UniqueFd holds -1, so its destructor closes nothing.
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

// A forked child that is always reaped: killed first if it was not waited for.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // This path runs when the parent throws before Wait, for example on a failed read, so the child
  // is never left running or unreaped. After a normal Wait, pid_ is -1 and nothing happens here.
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }

  // Returns the raw wait status.
  int Wait() {
    int status = 0;
    // A wait cut short by a signal is retried. Any other error gives status -1.
    while (::waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

[[noreturn]] void Fail(const std::string& what) {
  // errno is read here, before anything else can change it.
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    // write may accept only part of the data, so the loop advances past what was written and tries
    // again.
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  // user_data is the vector pointer passed as espeak_Synth's last argument. Returning 0 tells
  // espeak-ng to go on synthesising.
  if (wav != nullptr && count > 0 && events != nullptr) {
    auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
    out->insert(out->end(), wav, wav + count);
  }
  return 0;
}

// Runs in the child only; its exit status tells the parent how it went.
int SynthesiseHere(const std::string& text, int rate, int fd) {
  // Without DONT_EXIT a missing voice data folder would exit() the child,
  // running the parent's exit handlers a second time.
  const int sample_rate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  // Exit codes 2 to 6 each match a message in DescribeChildFailure.
  if (sample_rate != platform::audio::kSpeechFileSampleRate) return 2;
  espeak_SetSynthCallback(CollectSamples);
  if (espeak_SetVoiceByName(std::string(kVoiceName).c_str()) != EE_OK) return 3;
  if (espeak_SetParameter(espeakRATE, rate, 0) != EE_OK) return 4;

  std::vector<std::int16_t> samples;
  // espeakPHONEMES allows [[ ]] phoneme input in the text. Without espeakENDPAUSE, espeak-ng adds
  // no pause after the text's end.
  const unsigned flags = espeakCHARS_UTF8 | espeakPHONEMES;  // no espeakENDPAUSE
  // The size counts the terminating NUL of c_str().
  if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr,
                   &samples) != EE_OK) {
    return 5;
  }
  // This waits until synthesis has finished, so every callback has run before the samples are
  // sent.
  if (espeak_Synchronize() != EE_OK) return 5;
  if (!WriteAll(fd, samples.data(), samples.size() * sizeof(std::int16_t))) return 6;
  return 0;
}

std::string DescribeChildFailure(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 2: return "espeak-ng did not start at 22050 Hz (is espeak-ng-data installed?)";
      case 3: return "espeak-ng has no voice \"" + std::string(kVoiceName) + "\"";
      case 4: return "espeak-ng refused the speaking rate";
      case 5: return "espeak-ng failed to synthesise";
      case 6: return "the synthesis child could not send its samples";
      default: return "the synthesis child exited with status " +
                      std::to_string(WEXITSTATUS(status));
    }
  }
  if (WIFSIGNALED(status)) {
    return "the synthesis child died of signal " + std::to_string(WTERMSIG(status));
  }
  return "the synthesis child could not be waited for";
}

}  // namespace

std::vector<std::int16_t> SynthesiseInChild(std::string_view text, int rate) {
  // Built before the fork so the child allocates as little as possible.
  const std::string owned_text(text);

  int ends[2];
  // O_CLOEXEC keeps both pipe ends out of any program that a process later executes.
  if (::pipe2(ends, O_CLOEXEC) != 0) Fail("pipe");
  UniqueFd read_end(ends[0]);
  UniqueFd write_end(ends[1]);

  // Output still buffered would otherwise be written by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    // The child drops its read end, and the parent drops its write end further down. While any
    // write end stays open, the parent's read would never see end of file.
    read_end.Reset();
    // Code 7 is left if SynthesiseHere throws, and it is reported as "exited with status 7".
    int code = 7;
    try {
      code = SynthesiseHere(owned_text, rate, write_end.get());
    } catch (...) {
    }
    ::_exit(code);
  }
  // The child is wrapped straight after the fork, so any later throw kills and reaps it.
  ChildProcess child(pid);
  write_end.Reset();

  std::vector<std::int16_t> samples;
  std::vector<unsigned char> bytes;
  unsigned char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(read_end.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("reading synthesised samples");
    }
    // read returns 0 only once the child's write end is closed, which happens at its exit at the
    // latest.
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // The child is reaped only after all output has been read. Waiting first could leave the child
  // blocked on a full pipe.
  const int status = child.Wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("synthesising \"" + owned_text + "\": " +
                             DescribeChildFailure(status));
  }
  // An odd byte count means the last sample arrived only in part.
  if (bytes.size() % sizeof(std::int16_t) != 0) {
    throw std::runtime_error("synthesising \"" + owned_text + "\": truncated samples");
  }
  samples.resize(bytes.size() / sizeof(std::int16_t));
  // Copying bytes into the int16 vector avoids reading the byte buffer through a misaligned
  // pointer. Both processes share one machine, so the byte order matches.
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  return samples;
}

}  // namespace pinorama::speechgen
