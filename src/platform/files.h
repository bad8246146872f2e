#pragma once
// Files by path, and the few steps that make a write survive a power cut:
// the calls that differ between POSIX and Windows, in one place. A failure
// leaves its reason in errno (see errors.h).
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace ternolk::platform {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// fopen by path (wide on Windows), binary, not inherited by a program this
// process starts. Modes as fopen's ("rb", "r+b", "wb", "w+b").
File openFile(const std::filesystem::path& path, const char* mode);
// Seeks from the start, past 2 GiB too.
bool seekTo(std::FILE* f, std::uint64_t offset);
// The file's data reaches the disk, not only the system's cache.
bool flushToDisk(std::FILE* f);
// The folder's list of names reaches the disk (after a rename or a new file in
// it); true where the system has no such step (Windows: renames write through).
bool syncFolder(const std::filesystem::path& dir);
// Renames `from` over `to`, replacing it; on Windows the rename itself is
// written through to the disk (MoveFileExW with MOVEFILE_WRITE_THROUGH).
bool replaceByRename(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file; false (errno set) when it could not be removed.
bool removeFile(const std::filesystem::path& path);

struct Replaced {
  int error = 0;          // 0, or the error number
  bool replaced = false;  // the rename happened: the target holds the new bytes
};
// Writes `bytes` into `temp` (beside `target`, so the rename stays on one
// disk), flushes it to the disk, gives it `perms` when given, renames it over
// `target` and syncs the folder: `target` is then wholly old or wholly new.
// A failure before the rename removes `temp`; an error with `replaced` is
// the folder's sync.
Replaced replaceFileDurably(const std::filesystem::path& target, const std::filesystem::path& temp,
                            std::span<const std::uint8_t> bytes,
                            std::optional<std::filesystem::perms> perms = std::nullopt);
// The same through a new file of a fresh name beside `target` (created
// exclusively, named ".ternolk-N" + `suffix`), which takes the permissions of
// the file it replaces (a new file gets the usual ones).
Replaced writeBesideAndReplace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                               std::string_view suffix = ".tmp");

// What a path is, without following a link at its end.
enum class FileKind { Missing, Regular, Folder, Fifo, Device, Socket, Link, Other };
FileKind kindOf(const std::filesystem::path& path);
// What a path reaches, a link followed to the file it names (Missing for a
// dangling link).
FileKind kindOfTarget(const std::filesystem::path& path);

// The file is marked read-only: no write permission bit at all (POSIX), the
// read-only attribute (Windows). Unlike the system's access check, this holds
// for a program run as root too. False for a missing file.
bool markedReadOnly(const std::filesystem::path& path);
// The system's own check whether this process may write the file: the error
// number that opening it for writing would give, or 0. Passes for root.
int writeDenied(const std::filesystem::path& path);
// Both paths reach one file (device and inode; on Windows the volume serial
// number and the file index), through links and hard links alike. False
// when either is missing.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The file's last change in local time; nullopt when it cannot be had.
std::optional<std::tm> modifiedLocalTime(const std::filesystem::path& path);
std::tm localTime(std::time_t t);

long long processId();

}  // namespace ternolk::platform
