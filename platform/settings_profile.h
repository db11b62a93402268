// Reading "QUORVA.INI" the way the platform's private-profile calls read it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pinorama::platform {

class SettingsProfile {
 public:
  virtual ~SettingsProfile() = default;
  // GetPrivateProfileString: the value of key in section, defaultText when
  // the file or the key is missing, cut to what a buffer of bufferSize bytes
  // holds (bufferSize - 1 characters).
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultText, size_t bufferSize) const = 0;
};

// A profile over the given text of a settings file (nullopt: no file).
// On POSIX systems this applies the file rules of the INI library; on
// Windows the text goes through the system's own private-profile reading.
class TextProfile : public SettingsProfile {
 public:
  explicit TextProfile(const std::optional<std::string>& text);
  ~TextProfile() override;
  TextProfile(const TextProfile&) = delete;
  TextProfile& operator=(const TextProfile&) = delete;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultText, size_t bufferSize) const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pinorama::platform
