#pragma once
// The one rule for every file the program writes outside the game's own
// records (CSV, cards, exported pictures, the demo folder). Such a file
//  - is never a file of the game folder: no game file, not SAM8.EXE, not a
//    scratch bitmap, and no other file there but one of the export's own
//    kind (a ".csv" for CSV), whatever its letter case, and not reached
//    through a symbolic or hard link either;
//  - is never a folder, FIFO, device or socket (looked at without opening,
//    so a FIFO with no reader never blocks);
//  - is never a file marked read-only (by its permission bits or attribute,
//    so the rule holds for root as well, whom the system's check lets by);
//  - is written whole or not at all: a new file of a short name beside it
//    (so a 240-byte file name still leaves room), flushed to the disk, then
//    renamed over it; an existing file keeps its permissions;
//  - fails with the system's reason in Korean ("디스크 공간 부족", "읽기 전용
//    파일 시스템"), and with ErrorKind::Range: it is the user's file (exit 2).
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::gamefiles {

// What an export writes: the word its messages name it by, and the endings
// of its own files. A file of the game folder with one of them was written by
// this kind of export and may be replaced.
struct ExportKind {
  std::string_view word;                  // "CSV", "카드", "그림", "데모"
  std::vector<std::string_view> endings;  // ".csv"; none for the demo folder
};

inline const ExportKind kCsvExport{"CSV", {".csv"}};
inline const ExportKind kCardExport{"카드", {".png"}};
inline const ExportKind kPictureExport{"그림", {".bmp", ".png"}};
inline const ExportKind kDemoExport{"데모", {}};

// The file's kind alone: a folder, FIFO, device or socket is refused (a link
// followed to what it names). Success for a regular file or none.
Status checkExportKind(const ExportKind& kind, const std::filesystem::path& file);

// Every part of the rule but the write: the kind, the game folder's files, a
// read-only file, a folder that is not there.
Status checkExportTarget(const ExportKind& kind, const GameFolder& folder, const std::filesystem::path& file);

// Writes `bytes` as `file`, whole or not at all (a link is followed to its file).
Status writeExport(const ExportKind& kind, const std::filesystem::path& file, ByteSpan bytes);

// checkExportTarget, then writeExport.
Status exportFile(const ExportKind& kind, const GameFolder& folder, const std::filesystem::path& file, ByteSpan bytes);

// The program's own scratch bitmaps in the game folder ("_pic1_.bmp" ..),
// under the same rule where it applies: never a link (symbolic, or hard: the
// same file as any other file of the folder, SAM8.EXE and the game's files
// included), never a folder, FIFO, device or socket, never a file marked
// read-only; written whole beside it and renamed over it. A refusal names the
// file, with ErrorKind::ReadOnly: it is a file of the game folder.
Status checkScratchTarget(const GameFolder& folder, std::string_view name);
// checkScratchTarget, then `bytes` at `offset` of the bitmap (the rest of an
// existing one kept, a new one created).
Status writeScratchFile(const GameFolder& folder, std::string_view name, std::uint64_t offset, ByteSpan bytes);

}  // namespace ternolk::gamefiles
