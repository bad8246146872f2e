#pragma once
// The settings file remembers the game folder: one CP949 line ending in CR LF.
// On Windows it is C:\_Sam_.tmx; elsewhere _Sam_.tmx in the per-user config
// folder. TERNOLK_SETTINGS names another file.
#include <filesystem>
#include <optional>
#include <string>

#include "gamefiles/result.h"

namespace ternolk::gamefiles {

std::filesystem::path settingsFilePath();

// The first line of the file (without its line end) as UTF-8; nullopt when the
// file is missing or has no line. A settings file that exists but cannot be
// read (a folder in its place, no permission, not a regular file) is an error
// naming it: taking it for "no folder chosen" would hide the problem.
Result<std::optional<std::string>> readSettings(const std::filesystem::path& file);

// Creates or replaces the file with the folder followed by CR LF.
Status writeSettings(const std::filesystem::path& file, const std::string& folderUtf8);

}  // namespace ternolk::gamefiles
