#include "gamefiles/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Data reaches the disk, not only the system's cache, before a rename makes it the game file.
bool syncFile(std::FILE* f) { return std::fflush(f) == 0 && ::fsync(fileno(f)) == 0; }

bool syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool writeAreas(std::FILE* f, const std::vector<Area>& areas) {
  for (const auto& a : areas) {
    if (a.bytes.empty()) continue;
    if (!seekTo(f, a.offset) || std::fwrite(a.bytes.data(), 1, a.bytes.size(), f) != a.bytes.size()) return false;
  }
  return true;
}

WriteJournal* gInstalledJournal = nullptr;

}  // namespace

void installWriteJournal(WriteJournal* journal) { gInstalledJournal = journal; }
WriteJournal* installedWriteJournal() { return gInstalledJournal; }

std::vector<JournalArea> differingAreas(ByteSpan before, ByteSpan after, std::size_t gap) {
  std::vector<JournalArea> out;
  const std::size_t n = std::min(before.size(), after.size());
  std::size_t i = 0;
  while (i < n) {
    if (before[i] == after[i]) {
      ++i;
      continue;
    }
    // [begin, end) differs at both ends; it grows while another difference lies within the gap.
    std::size_t begin = i, end = i + 1;
    for (std::size_t j = end; j < n && j < end + gap; ++j)
      if (before[j] != after[j]) end = j + 1;
    out.push_back(JournalArea{begin, Bytes(before.begin() + begin, before.begin() + end),
                              Bytes(after.begin() + begin, after.begin() + end)});
    i = end;
  }
  return out;
}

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

bool GameFolder::slotExists(Slot slot) const { return size(slot.fileName()).has_value(); }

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

Status GameFolder::write(std::string_view name, const std::vector<Area>& areas, const WriteNote& note) const {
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

  WriteJournal* j = journal();
  std::vector<JournalArea> recorded;
  bool changes = false;
  if (j) {
    for (const auto& a : areas) {
      JournalArea r{a.offset, Bytes(a.bytes.size()), a.bytes};
      if (!r.before.empty() && (!seekTo(f.get(), a.offset) ||
                                std::fread(r.before.data(), 1, r.before.size(), f.get()) != r.before.size()))
        return unreadableFile(name);
      changes = changes || r.before != r.after;
      recorded.push_back(std::move(r));
    }
  }
  // A save that changes no byte leaves nothing worth undoing.
  if (!j || !changes) {
    if (!writeAreas(f.get(), areas)) return readOnlyFile(name);
    if (std::fflush(f.get()) != 0) return readOnlyFile(name);
    return Status::success();
  }

  // The journal's entry is on the disk before the first byte here changes. The
  // game file is flushed to the system as always; a stop of the program after
  // that loses nothing, and an entry whose "done" mark got lost is settled at
  // the next start by comparing bytes.
  auto id = j->begin(*this, p->filename().string(), note, recorded);
  if (!id) return id.error();
  if (!writeAreas(f.get(), areas) || std::fflush(f.get()) != 0) {
    // Put back what may have been written; only a file known to be as before drops the entry.
    std::vector<Area> back;
    for (const auto& r : recorded) back.push_back(Area{r.offset, r.before});
    if (writeAreas(f.get(), back) && std::fflush(f.get()) == 0) j->cancel(*this, *id);
    return readOnlyFile(name);
  }
  f.reset();
  j->done(*this, *id);
  return Status::success();
}

Status GameFolder::write(std::string_view name, std::uint64_t offset, ByteSpan bytes,
                         std::string_view description) const {
  return write(name, std::vector<Area>{Area{offset, Bytes(bytes.begin(), bytes.end())}}, WriteNote{description});
}

Status GameFolder::replaceWhole(std::string_view name, ByteSpan bytes, const WriteNote& note) const {
  auto p = find(name);
  if (!p) return missingFile(name);
  auto current = readAll(name);
  if (!current) return current.error();
  if (current->size() != bytes.size())
    return Error{ErrorKind::Other, "파일 크기가 달라 바꿀 수 없습니다: " + std::string(name) + " (" +
                                       std::to_string(current->size()) + "바이트, 바꿀 내용 " +
                                       std::to_string(bytes.size()) + "바이트)"};
  if (markedReadOnly(*p)) return readOnlyFile(name);
  auto areas = differingAreas(*current, bytes);
  if (areas.empty()) return Status::success();
  std::error_code ec;
  fs::path target = *p;
  if (fs::is_symlink(*p, ec)) target = fs::canonical(*p, ec);
  if (ec) return unreadableFile(name);
  const auto perms = fs::status(target, ec).permissions();
  if (ec) return unreadableFile(name);

  WriteJournal* j = journal();
  std::int64_t id = 0;
  if (j) {
    auto begun = j->begin(*this, p->filename().string(), note, areas);
    if (!begun) return begun.error();
    id = *begun;
  }
  // The temporary file lies beside the game file so the rename cannot cross disks.
  const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".ternolk-new");
  auto failed = [&]() -> Status {
    std::error_code removeEc;
    fs::remove(temp, removeEc);
    if (j) j->cancel(*this, id);
    return readOnlyFile(name);
  };
  {
    File out = openFile(temp, "wb");
    if (!out) return failed();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) return failed();
    if (!syncFile(out.get())) return failed();
  }
  fs::permissions(temp, perms, ec);
  fs::rename(temp, target, ec);
  if (ec) return failed();
  syncDirectory(target.parent_path());
  if (j) j->done(*this, id);
  return Status::success();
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
