#pragma once
// The user's CSV file of an export: the one export rule (gamefiles/export_file.h)
// for files of the CSV kind.
#include <filesystem>
#include <string>
#include <string_view>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::tables {

// Why `file` cannot take an export by its kind: a folder, a FIFO, a device or
// another file that is no regular file (looked at without opening it, so a
// FIFO with no reader never blocks). Success for a regular file or none.
Status checkExportKind(const std::filesystem::path& file);

// checkExportKind, and `file` is none of the folder's files: no game file in
// any letter case (svd_02.sav for SVD_02.SAV), none reached through a link,
// and no other file of the folder but a CSV one. A read-only file is refused
// too: the export would replace it.
Status checkExportTarget(const gamefiles::GameFolder& folder, const std::filesystem::path& file);

// Writes `text` as `file`, whole or not at all: a new file beside it, flushed,
// then renamed over it (a full disk leaves an existing file as it was). An
// existing file keeps its permissions. A link is followed to its file.
Status writeFileWhole(const std::filesystem::path& file, std::string_view text);

}  // namespace ternolk::tables
