#pragma once
// The one place that opens game files. Names are matched without regard to
// letter case (a folder copied from Windows may hold D_SCE.S8 or d_sce.s8).
// Every access opens the file, transfers one area and closes it again. Game
// files are never created, extended or truncated; only scratch files may be.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"
#include "gamefiles/save_map.h"
#include "gamefiles/write_journal.h"

namespace ternolk::gamefiles {

// One area of a file to write: bytes at an offset.
struct Area {
  std::uint64_t offset = 0;
  Bytes bytes;
};

class GameFolder {
public:
  GameFolder() = default;
  // An empty root means the process's current directory.
  explicit GameFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // The file's path inside the folder, whatever its letter case; nullopt when absent.
  std::optional<std::filesystem::path> find(std::string_view name) const;
  bool exists(std::string_view name) const { return find(name).has_value(); }
  std::optional<std::uint64_t> size(std::string_view name) const;

  // A slot exists when its file's length can be obtained (a zero-length file exists).
  bool slotExists(Slot slot) const;

  // Reads exactly `length` bytes at `offset`.
  Result<Bytes> read(std::string_view name, std::uint64_t offset, std::size_t length) const;
  // Reads the whole file (small files such as user pictures, or the tail-free game files in tests).
  Result<Bytes> readAll(std::string_view name) const;

  // Writes areas of an existing game file in one open. Every area is checked to lie
  // inside the file before anything is written; then all are written or none.
  // With a journal, the entry (the description, the bytes before and after) is
  // committed first; when it cannot be, nothing is written and the error says why.
  Status write(std::string_view name, const std::vector<Area>& areas, const WriteNote& note) const;
  Status write(std::string_view name, const std::vector<Area>& areas, std::string_view description = {}) const {
    return write(name, areas, WriteNote{description});
  }
  Status write(std::string_view name, std::uint64_t offset, ByteSpan bytes, std::string_view description = {}) const;

  // Replaces a whole game file by `bytes` of the same length: a temporary file in
  // the folder, flushed, then renamed over the game file, so the file is either
  // wholly old or wholly new. The journal records the ranges that differ.
  Status replaceWhole(std::string_view name, ByteSpan bytes, const WriteNote& note) const;

  // The journal this folder's writes go through: its own when one was given,
  // else the one installed for the process (possibly none).
  WriteJournal* journal() const { return journal_ ? journal_ : installedWriteJournal(); }
  // A copy whose writes go through `journal` whatever is installed.
  GameFolder withJournal(WriteJournal* journal) const {
    GameFolder f = *this;
    f.journal_ = journal;
    return f;
  }

  // Scratch files (the program's own bitmaps in the folder) may be created or extended.
  Status writeScratch(std::string_view name, std::uint64_t offset, ByteSpan bytes) const;

private:
  std::filesystem::path dir() const;
  std::filesystem::path root_;
  WriteJournal* journal_ = nullptr;
};

// Byte ranges where two equally long files differ; runs closer than `gap`
// bytes are joined so a changed picture is one area, not hundreds.
std::vector<JournalArea> differingAreas(ByteSpan before, ByteSpan after, std::size_t gap = 32);

// Korean messages shared by every file access.
Error missingFile(std::string_view name);
Error shortFile(std::string_view name, std::uint64_t have, std::uint64_t need);
Error unreadableFile(std::string_view name);
Error readOnlyFile(std::string_view name);

}  // namespace ternolk::gamefiles
