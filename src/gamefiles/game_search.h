#pragma once
// Finding the game: the places where 삼국지8 is usually installed, and a
// bounded search of them for folders holding its program file "SAM8.EXE".
//
// On Windows the places are the Program Files folders and the roots of the
// fixed drives; elsewhere the game runs under Wine, so they are the C: drives
// (drive_c) of the Wine prefixes under the home folder: ~/.wine, $WINEPREFIX,
// and the prefixes of Steam's compatibility layer, Bottles, Lutris, Heroic,
// PlayOnLinux and CrossOver. The search goes down a fixed number of folder
// levels, visits a bounded number of folders, follows no links, and can be
// stopped between any two folders: it is meant to run beside a window.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ternolk::gamefiles {

// A folder to search and how many levels of folders below it (0: itself only).
struct SearchPlace {
  std::filesystem::path root;
  int depth = 0;
  bool operator==(const SearchPlace&) const = default;
};

// What the usual places are made of. thisMachine() reads them from the
// system; tests give a synthetic home or synthetic drives.
struct SearchGround {
  bool windows = false;
  std::optional<std::filesystem::path> home;        // elsewhere: the Wine prefixes lie below it
  std::optional<std::filesystem::path> winePrefix;  // elsewhere: $WINEPREFIX
  std::vector<std::filesystem::path> programFiles;  // Windows: %ProgramFiles%, %ProgramFiles(x86)%
  std::vector<std::filesystem::path> driveRoots;    // Windows: roots of the fixed drives

  static SearchGround thisMachine();
};

// Levels searched below each kind of place. A game installed by its own
// installer sits two levels below Program Files (publisher, game); the extra
// level takes a folder of the user's own in between.
inline constexpr int kProgramFilesDepth = 3;
inline constexpr int kDriveRootDepth = 3;
inline constexpr int kWineDriveDepth = 4;  // drive_c: Program Files (x86) is one more level

// The places to search, in the order to search them, each once (prefixes
// reached by two routes, such as ~/.steam/steam and ~/.local/share/Steam,
// count once). Only places that exist are listed.
std::vector<SearchPlace> usualGamePlaces(const SearchGround& ground);

struct SearchLimits {
  // Folders visited in one search, over all places: a bound on its time on a
  // disk with a very large tree.
  std::size_t maxFolders = 20000;
};

// Calls found(folder) for every folder of the places that holds a file named
// exactly "SAM8.EXE" (the name the folder window accepts), once per folder even
// when places overlap, in the order of the places, breadth first within one.
// Folders that cannot be read are passed over; links to folders are not
// followed; Windows' own folder, the recycle bin and application data are not
// entered. stop() is asked before each folder; true ends the search.
// Returns the number of folders visited.
std::size_t findGameFolders(const std::vector<SearchPlace>& places,
                            const std::function<void(const std::filesystem::path&)>& found,
                            const std::function<bool()>& stop = {}, const SearchLimits& limits = {});

}  // namespace ternolk::gamefiles
