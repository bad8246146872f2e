#pragma once
// The settings file remembers the game folder: one CP949 line ending in CR LF.
// It is _Sam_.tmx in the per-user settings folder (~/.config/ternolk,
// %APPDATA%\Ternolk on Windows); TERNOLK_SETTINGS names another file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "gamefiles/result.h"

namespace ternolk::gamefiles {

// Where the settings are written.
std::filesystem::path settingsFilePath();
// Where they are read: settingsFilePath(), or while that file does not exist
// the settings an earlier install kept (C:\_Sam_.tmx on Windows, which a
// standard user can no longer write).
std::filesystem::path settingsReadPath();

// The longest first line read, in bytes (a folder name is far shorter).
inline constexpr std::size_t kSettingsLineLimit = 64 * 1024;

// The first line of the file (without its line end) as UTF-8; nullopt when the
// file is missing or has no line. A settings file that exists but cannot be
// read (a folder in its place, no permission, not a regular file, a first
// line longer than kSettingsLineLimit) is an error naming it: taking it for
// "no folder chosen" would hide the problem.
Result<std::optional<std::string>> readSettings(const std::filesystem::path& file);

// Creates or replaces the file with the folder followed by CR LF.
Status writeSettings(const std::filesystem::path& file, const std::string& folderUtf8);

}  // namespace ternolk::gamefiles
