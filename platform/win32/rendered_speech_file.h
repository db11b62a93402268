// Speech rendered at the player's speed and volume, played by the
// multimedia commands as they play the speech file: from a private
// temporary wave file opened under an alias of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pinorama::platform {

// A file of a name no other file has, in the user's temporary folder
// (GetTempPathA), removed when the object goes.
class TemporaryFile {
 public:
  // nullptr, with the reason in error, when the folder cannot be found or
  // written, or the bytes do not all fit (what was made is removed).
  static std::unique_ptr<TemporaryFile> Write(std::span<const uint8_t> bytes, std::string& error);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// A rendered wave image in a temporary file, open as a waveaudio device
// under `alias`.  When it goes, the alias is closed first (the device lets
// go of the file), then the file is removed.
class RenderedSpeechFile {
 public:
  // nullptr, with the reason in error, when the file cannot be written or
  // the device cannot open it.
  static std::unique_ptr<RenderedSpeechFile> Open(std::span<const uint8_t> image, const std::string& alias,
                                                  uint64_t lengthMs, std::string& error);
  ~RenderedSpeechFile();
  RenderedSpeechFile(const RenderedSpeechFile&) = delete;
  RenderedSpeechFile& operator=(const RenderedSpeechFile&) = delete;

  const std::string& Alias() const { return alias_; }
  const std::string& Path() const { return file_->Path(); }
  uint64_t LengthMs() const { return lengthMs_; }

 private:
  RenderedSpeechFile(std::unique_ptr<TemporaryFile> file, std::string alias, uint64_t lengthMs)
      : file_(std::move(file)), alias_(std::move(alias)), lengthMs_(lengthMs) {}
  std::unique_ptr<TemporaryFile> file_;
  std::string alias_;
  uint64_t lengthMs_;
};

}  // namespace pinorama::platform
