#include "gamefiles/game_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const fs::path& p, const char* mode) { return File(std::fopen(p.c_str(), mode)); }

bool seekTo(std::FILE* f, std::uint64_t offset) { return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0; }

// A file whose permission bits allow no writing is read-only for the user even
// when the process could write it anyway (for example when run as root).
bool markedReadOnly(const fs::path& p) {
  std::error_code ec;
  auto perms = fs::status(p, ec).permissions();
  if (ec) return false;
  return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

}  // namespace

Error missingFile(std::string_view name) {
  return Error{ErrorKind::Missing, "파일을 찾을 수 없습니다: " + std::string(name)};
}
Error shortFile(std::string_view name, std::uint64_t have, std::uint64_t need) {
  return Error{ErrorKind::Short, "파일이 너무 짧습니다: " + std::string(name) + " (" + std::to_string(have) +
                                     "바이트, " + std::to_string(need) + "바이트 필요)"};
}
Error unreadableFile(std::string_view name) {
  return Error{ErrorKind::Unreadable, "파일을 읽을 수 없습니다: " + std::string(name)};
}
Error readOnlyFile(std::string_view name) {
  return Error{ErrorKind::ReadOnly, "파일에 쓸 수 없습니다 (읽기 전용이거나 다른 프로그램이 사용 중): " + std::string(name)};
}

fs::path GameFolder::dir() const { return root_.empty() ? fs::path(".") : root_; }

std::optional<fs::path> GameFolder::find(std::string_view name) const {
  std::error_code ec;
  fs::path exact = dir() / fs::path(std::string(name));
  if (fs::is_regular_file(exact, ec)) return exact;
  for (fs::directory_iterator it(dir(), ec), end; !ec && it != end; it.increment(ec)) {
    const auto fname = it->path().filename().string();
    if (sameNameIgnoringCase(fname, name) && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

std::optional<std::uint64_t> GameFolder::size(std::string_view name) const {
  auto p = find(name);
  if (!p) return std::nullopt;
  std::error_code ec;
  auto n = fs::file_size(*p, ec);
  if (ec) return std::nullopt;
  return n;
}

bool GameFolder::slotExists(int digit) const {
  if (digit < 0 || digit > 8) return false;
  return size("svd_0" + std::to_string(digit) + ".sav").has_value();
}

Result<Bytes> GameFolder::read(std::string_view name, std::uint64_t offset, std::size_t length) const {
  auto p = find(name);
  if (!p) return missingFile(name);
  File f = openFile(*p, "rb");
  if (!f) return unreadableFile(name);
  std::error_code ec;
  auto have = fs::file_size(*p, ec);
  if (ec) return unreadableFile(name);
  if (have < offset + length) return shortFile(name, have, offset + length);
  Bytes out(length);
  if (!seekTo(f.get(), offset)) return unreadableFile(name);
  if (length && std::fread(out.data(), 1, length, f.get()) != length) return unreadableFile(name);
  return out;
}

Result<Bytes> GameFolder::readAll(std::string_view name) const {
  auto n = size(name);
  if (!n) return exists(name) ? Result<Bytes>(unreadableFile(name)) : Result<Bytes>(missingFile(name));
  return read(name, 0, static_cast<std::size_t>(*n));
}

Status GameFolder::write(std::string_view name, const std::vector<Area>& areas) const {
  auto p = find(name);
  if (!p) return missingFile(name);
  std::error_code ec;
  auto have = fs::file_size(*p, ec);
  if (ec) return unreadableFile(name);
  std::uint64_t need = 0;
  for (const auto& a : areas) need = std::max<std::uint64_t>(need, a.offset + a.bytes.size());
  if (have < need) return shortFile(name, have, need);
  if (markedReadOnly(*p)) return readOnlyFile(name);
  // "r+b" never creates and never truncates.
  File f = openFile(*p, "r+b");
  if (!f) return readOnlyFile(name);
  for (const auto& a : areas) {
    if (a.bytes.empty()) continue;
    if (!seekTo(f.get(), a.offset) || std::fwrite(a.bytes.data(), 1, a.bytes.size(), f.get()) != a.bytes.size())
      return readOnlyFile(name);
  }
  if (std::fflush(f.get()) != 0) return readOnlyFile(name);
  return Status::success();
}

Status GameFolder::write(std::string_view name, std::uint64_t offset, ByteSpan bytes) const {
  return write(name, std::vector<Area>{Area{offset, Bytes(bytes.begin(), bytes.end())}});
}

Status GameFolder::writeScratch(std::string_view name, std::uint64_t offset, ByteSpan bytes) const {
  auto p = find(name);
  fs::path path = p ? *p : dir() / fs::path(std::string(name));
  File f = openFile(path, p ? "r+b" : "w+b");
  if (!f) return readOnlyFile(name);
  if (!seekTo(f.get(), offset)) return readOnlyFile(name);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return readOnlyFile(name);
  if (std::fflush(f.get()) != 0) return readOnlyFile(name);
  return Status::success();
}

}  // namespace ternolk::gamefiles
