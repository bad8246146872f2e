#pragma once
// Text ↔ path: the one conversion of every path the program builds from text
// (the settings line, --game, a file argument, a window's file name, the
// history's folder) and of every path it shows. Text is UTF-8 on every
// platform; on Windows, std::filesystem::path(std::string) would read it in
// the ANSI code page and turn a Korean folder name into another name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ternolk::platform {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

// A folder's path as text that is the same for every spelling of that folder
// the file system treats alike: no trailing separator, and on Windows one
// kind of separator and no letter case. `path` is absolute and normal.
std::string comparablePath(const std::filesystem::path& path);

// The path with its last part spelled as the folder lists it (the letter case
// on disk, where names are matched without case); `path` when not found.
std::filesystem::path nameOnDisk(const std::filesystem::path& path);

// An environment variable as UTF-8; nullopt when unset or empty.
std::optional<std::string> environment(const char* name);

}  // namespace ternolk::platform
