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
  bool slotExists(int digit) const;

  // Reads exactly `length` bytes at `offset`.
  Result<Bytes> read(std::string_view name, std::uint64_t offset, std::size_t length) const;
  // Reads the whole file (small files such as user pictures, or the tail-free game files in tests).
  Result<Bytes> readAll(std::string_view name) const;

  // Writes areas of an existing game file in one open. Every area is checked to lie
  // inside the file before anything is written; then all are written or none.
  Status write(std::string_view name, const std::vector<Area>& areas) const;
  Status write(std::string_view name, std::uint64_t offset, ByteSpan bytes) const;

  // Scratch files (the program's own bitmaps in the folder) may be created or extended.
  Status writeScratch(std::string_view name, std::uint64_t offset, ByteSpan bytes) const;

private:
  std::filesystem::path dir() const;
  std::filesystem::path root_;
};

// Korean messages shared by every file access.
Error missingFile(std::string_view name);
Error shortFile(std::string_view name, std::uint64_t have, std::uint64_t need);
Error unreadableFile(std::string_view name);
Error readOnlyFile(std::string_view name);

}  // namespace ternolk::gamefiles
