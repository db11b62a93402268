/*
 * Writes a rendered wave image to a new uniquely named temporary file and opens it as a waveaudio
 * device under the caller's alias. TemporaryFile::Write creates the file, then reopens it for
 * writing. The TemporaryFile object exists before any write, so each early return deletes the
 * file. RenderedSpeechFile holds that object, and its destructor closes the alias before the file
 * goes.
 */
#include "platform/win32/rendered_speech_file.h"

#include "platform/win32/system_error_text.h"  // first: brings <windows.h>

#include <mmsystem.h>

#include <algorithm>

namespace pinorama::platform {
namespace {

// Closes a handle at every way out.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE Get() const { return handle_; }
  // Closes now; false if the system reports that the data did not reach the file.
  bool Close() {
    const bool closed = ::CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::Write(std::span<const uint8_t> bytes, std::string& error) {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(sizeof folder, folder);
  // A length above MAX_PATH is the size the path would need, so the buffer was too small.
  if (length == 0 || length > MAX_PATH) {
    error = "no temporary folder: " + SystemErrorText(::GetLastError());
    return nullptr;
  }
  char name[MAX_PATH + 1] = {};
  // Makes the file, of a name no file there has.
  if (::GetTempFileNameA(folder, "pin", 0, name) == 0) {
    error = std::string("cannot make a file in the temporary folder ") + folder + ": " +
            SystemErrorText(::GetLastError());
    return nullptr;
  }
  std::unique_ptr<TemporaryFile> file(new TemporaryFile(name));
  // TRUNCATE_EXISTING requires the file GetTempFileNameA just made, and share mode 0 keeps other
  // openers out during the write.
  FileHandle handle(::CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_TEMPORARY, nullptr));
  if (handle.Get() == INVALID_HANDLE_VALUE) {
    error = std::string("cannot open ") + name + ": " + SystemErrorText(::GetLastError());
    return nullptr;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // Each call writes at most 1 << 20 bytes (1 MiB). A call that writes nothing counts as a
    // failure, so the loop cannot spin.
    const auto piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
    DWORD done = 0;
    if (!::WriteFile(handle.Get(), bytes.data() + written, piece, &done, nullptr) || done == 0) {
      error = std::string("cannot write ") + name + ": " + SystemErrorText(::GetLastError());
      return nullptr;
    }
    written += done;
  }
  // A failed close is reported as a failed write, since buffered data may not have reached the
  // file.
  if (!handle.Close()) {
    error = std::string("cannot write ") + name + ": " + SystemErrorText(::GetLastError());
    return nullptr;
  }
  return file;
}

TemporaryFile::~TemporaryFile() { ::DeleteFileA(path_.c_str()); }

std::unique_ptr<RenderedSpeechFile> RenderedSpeechFile::Open(std::span<const uint8_t> image,
                                                             const std::string& alias, uint64_t lengthMs,
                                                             std::string& error) {
  std::unique_ptr<TemporaryFile> file = TemporaryFile::Write(image, error);
  if (!file) return nullptr;
  const std::string open = "open \"" + file->Path() + "\" type waveaudio alias " + alias;
  const MCIERROR result = ::mciSendStringA(open.c_str(), nullptr, 0, nullptr);
  if (result != 0) {
    char text[256] = {};
    if (!::mciGetErrorStringA(result, text, sizeof text)) text[0] = '\0';
    // Falls back to the numeric MCI error when the system gives no text for it.
    error = "cannot play " + file->Path() + ": " + (text[0] != '\0' ? text : "error " + std::to_string(result));
    return nullptr;
  }
  return std::unique_ptr<RenderedSpeechFile>(new RenderedSpeechFile(std::move(file), alias, lengthMs));
}

// The file_ member is destroyed only after this body runs, so the device lets go of the alias
// before the file is deleted.
RenderedSpeechFile::~RenderedSpeechFile() {
  const std::string close = "close " + alias_;
  ::mciSendStringA(close.c_str(), nullptr, 0, nullptr);
}

}  // namespace pinorama::platform
