#include "platform/posix/config_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace pinorama::platform {

namespace {

// The file is shared with programs that run on Windows, where names are not
// case-sensitive; here they are, so the lower-case name is tried as well.
constexpr std::string_view kFileNames[] = {"QUORVA.INI", "quorva.ini"};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Anything but a readable regular file counts as no file.  Opening without
// blocking keeps a FIFO put in the file's place from hanging the start.
std::optional<std::string> ReadRegularFile(const std::string& path) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  std::string text(kMaxSettingsFileSize, '\0');
  size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(file.get(), text.data() + size, text.size() - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  text.resize(size);
  return text;
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The folders in the order they are searched.  Relative paths are not valid
// in these variables and are ignored; a $XDG_CONFIG_HOME that is unset, empty
// or relative falls back to ~/.config.
std::vector<std::string> SearchFolders(const std::optional<std::string>& configHome,
                                       const std::optional<std::string>& configDirs,
                                       const std::optional<std::string>& home) {
  std::vector<std::string> folders;
  if (configHome && IsAbsolute(*configHome)) {
    folders.push_back(*configHome);
  } else if (home && IsAbsolute(*home)) {
    folders.push_back(*home + "/.config");
  }

  const std::string dirs = (configDirs && !configDirs->empty()) ? *configDirs : "/etc/xdg";
  std::string_view rest = dirs;
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (IsAbsolute(dir)) folders.emplace_back(dir);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::optional<std::string> ReadSettingsFromXdg(const std::optional<std::string>& configHome,
                                               const std::optional<std::string>& configDirs,
                                               const std::optional<std::string>& home) {
  for (const std::string& folder : SearchFolders(configHome, configDirs, home)) {
    for (const std::string_view name : kFileNames) {
      std::string path = folder;
      if (path.back() != '/') path.push_back('/');
      path += name;
      if (auto text = ReadRegularFile(path)) return text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadSettingsFromXdg() {
  return ReadSettingsFromXdg(FromEnvironment("XDG_CONFIG_HOME"), FromEnvironment("XDG_CONFIG_DIRS"),
                             FromEnvironment("HOME"));
}

}  // namespace pinorama::platform
