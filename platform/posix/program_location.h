// Where the program is on Linux (through /proc/self/exe), and the folders
// the speech file is looked for in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pinorama::platform {

// The running program's file; empty when the system does not say.
std::filesystem::path ExecutablePath();

// The program's path as the window title shows it (Platform::ModulePath):
// Windows-1252, empty when unknown.
std::string ModulePathWindows1252();

// The folders the speech file is looked for in, in order: the current
// directory, the installed data folder, the data folder relative to the
// program (a moved install), the program's folder and its parent (a build
// tree).
std::vector<std::filesystem::path> SpeechSearchFolders();

}  // namespace pinorama::platform
