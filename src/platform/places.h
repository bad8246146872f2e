#pragma once
// The user's folders for the program's own files. Variables that name a
// folder count only when they name an absolute one (a relative one would make
// the place depend on the current directory).
#include <filesystem>
#include <optional>

namespace ternolk::platform {

// Where the settings file lives: $XDG_CONFIG_HOME/ternolk or
// ~/.config/ternolk; on Windows %APPDATA%\Ternolk. nullopt without a home.
std::optional<std::filesystem::path> settingsFolder();
// Where the change history lives: $XDG_DATA_HOME/ternolk (on every platform,
// for tests) or ~/.local/share/ternolk; on Windows %LOCALAPPDATA%\Ternolk.
// nullopt when no home can be found.
std::optional<std::filesystem::path> dataFolder();
// Settings an earlier Windows install kept at the root of C: (C:\_Sam_.tmx),
// read when the user's own file does not exist yet; nullopt elsewhere.
std::optional<std::filesystem::path> legacySettingsFile();

}  // namespace ternolk::platform
