#pragma once
// The few file-system steps that make a write survive a power cut (from the
// portability unit), and the one comparison of game-file names, kept in one
// place for the write path and the history alike.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "gamefiles/bytes.h"
#include "platform/files.h"

namespace ternolk::gamefiles {

// Two file names are the same game file whatever their letter case (a folder
// copied from Windows may hold D_SCE.S8 or d_sce.s8).
bool sameFileName(std::string_view a, std::string_view b);

// The data of an open file reaches the disk, not only the system's cache.
inline bool syncFile(std::FILE* f) { return platform::flushToDisk(f); }
// The folder's list of names reaches the disk (a rename or a new file in it).
inline bool syncDirectory(const std::filesystem::path& dir) { return platform::syncFolder(dir); }

using DurableReplace = platform::Replaced;
// Writes `bytes` into `temp` (beside `target`, so the rename stays on one
// disk), flushes it to the disk, gives it `perms` when given, renames it over
// `target` and syncs the folder: `target` is then wholly old or wholly new.
// A failure before the rename removes `temp`.
inline DurableReplace replaceFileDurably(const std::filesystem::path& target, const std::filesystem::path& temp,
                                         ByteSpan bytes, std::optional<std::filesystem::perms> perms = std::nullopt) {
  return platform::replaceFileDurably(target, temp, bytes, perms);
}

}  // namespace ternolk::gamefiles
