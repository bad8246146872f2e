#include "gamefiles/game_folder.h"

#include "gamefiles/durable_file.h"
#include "gamefiles/export_file.h"
#include "gamefiles/game_files.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

namespace {

using platform::File;
using platform::openFile;
using platform::seekTo;

// A file marked read-only is read-only for the user even when the process
// could write it anyway (for example when run as root).
bool markedReadOnly(const fs::path& p) { return platform::markedReadOnly(p); }

// The first area goes out in two halves, so the fault tests can stop the
// program with a game file written half.
bool writeAreas(std::FILE* f, const std::vector<Area>& areas, bool stoppable = false) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const auto& a = areas[i];
    if (a.bytes.empty()) continue;
    if (!seekTo(f, a.offset)) return false;
    std::size_t half = stoppable && i == 0 ? a.bytes.size() / 2 : 0;
    // A one-byte first area cannot be cut: the stop comes after it, when more follow.
    if (stoppable && i == 0 && half == 0 && areas.size() > 1) half = a.bytes.size();
    if (half) {
      if (std::fwrite(a.bytes.data(), 1, half, f) != half || std::fflush(f) != 0) return false;
      testStopAt("mid-write");
    }
    // Writes the rest: the whole area when nothing was cut, the last 3 bytes of a 5-byte area cut
    // after 2, or nothing when a one-byte area has already gone out.
    if (std::fwrite(a.bytes.data() + half, 1, a.bytes.size() - half, f) != a.bytes.size() - half) return false;
  }
  return true;
}

// A lock that could not be had: the message says which file was not written
// (another writer's is about the whole folder and says so already).
Error lockRefused(const Error& e, std::string_view name) {
  if (e.kind == ErrorKind::Busy) return e;
  return Error{e.kind, e.message + "\n" + std::string(name) + " 파일을 쓰지 않았습니다."};
}

// One text per file whatever the spelling of its folder (letter case on Windows).
std::string pathKey(const fs::path& p) {
  std::error_code ec;
  auto a = fs::absolute(p, ec);
  return platform::comparablePath((ec ? p : a).lexically_normal());
}

// Only the reasons of a disk that took no more bytes have words of their own
// here; a refused permission keeps the read-only text.
std::string systemReason(int err) {
  switch (err) {
    case EIO:
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EROFS:
    case EFBIG: return platform::errorReason(err);
    default: return {};
  }
}

// Another of the game's file names in `dir` that reaches the same file as
// `path` (a symbolic or hard link between two game files): a write through one
// name would change the other behind the history's back. Empty when none.
std::string sharedGameFile(const fs::path& dir, const fs::path& path, std::string_view name) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string other = platform::utf8Path(it->path().filename());
    if (sameFileName(other, name) || !isGameFileName(other)) continue;
    if (platform::sameFile(it->path(), path)) return other;
  }
  return {};
}

Error sharedFile(std::string_view name, const std::string& other) {
  return Error{ErrorKind::ReadOnly, "게임 파일 두 이름이 같은 파일을 가리키고 있어 쓰지 않았습니다: " +
                                        std::string(name) + ", " + other + " (한쪽을 쓰면 다른 쪽도 바뀝니다)"};
}

}  // namespace

#ifdef TERNOLK_TEST_HOOKS
void testPatchAt(std::string_view step) {
  const auto wanted = platform::environment("TERNOLK_TEST_PATCH_AT");
  const auto patch = platform::environment("TERNOLK_TEST_PATCH");
  if (!wanted || !patch || step != *wanted) return;
  // FILE:OFFSET:HEX, split from the right (the file's name may hold colons).
  const auto hexAt = patch->rfind(':');
  const auto offsetAt = hexAt == std::string::npos ? std::string::npos : patch->rfind(':', hexAt - 1);
  if (offsetAt == std::string::npos) return;
  const std::string hex = patch->substr(hexAt + 1);
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  const auto offset = std::strtoull(patch->substr(offsetAt + 1, hexAt - offsetAt - 1).c_str(), nullptr, 10);
  auto f = platform::openFile(platform::pathFromUtf8(patch->substr(0, offsetAt)), "r+b");
  if (!f || !platform::seekTo(f.get(), offset)) return;
  (void)std::fwrite(bytes.data(), 1, bytes.size(), f.get());
}

void testStopAt(std::string_view step) {
  const auto wanted = platform::environment("TERNOLK_TEST_STOP_AT");
  if (wanted && step == *wanted) std::_Exit(86);
}

bool testFailAt(std::string_view step) {
  const auto wanted = platform::environment("TERNOLK_TEST_FAIL_AT");
  return wanted && step == *wanted;
}
#endif

// A byte is a conflict only when the file's present value differs both from the expected one and
// from the one to be written. With 05 expected and 07 in the file, writing 07 is no conflict, but
// writing 05 is, since it would undo the other program's change. Differing lengths count as
// changed.
bool changedUnderWrite(ByteSpan expected, ByteSpan now, ByteSpan written) {
  if (expected.size() != now.size() || written.size() != now.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (written[i] != now[i] && expected[i] != now[i]) return true;
  return false;
}

void WriteSession::setRememberReads(bool on) {
  remember_ = on;
  // Switching off forgets the earlier reads, so switching on again starts with nothing to compare
  // against.
  if (!on) read_.clear();
}

void WriteSession::remember(const std::string& file, std::uint64_t offset, ByteSpan bytes) {
  if (!remember_ || bytes.empty()) return;
  auto& chunks = read_[file];
  const std::uint64_t end = offset + bytes.size();
  std::vector<Chunk> kept;
  for (auto& c : chunks) {
    if (c.end() <= offset || c.offset >= end) {
      kept.push_back(std::move(c));
      continue;
    }
    // Keep the parts of the older read outside the new one.
    if (c.offset < offset)
      kept.push_back(Chunk{c.offset, Bytes(c.bytes.begin(), c.bytes.begin() + (offset - c.offset))});
    if (c.end() > end) kept.push_back(Chunk{end, Bytes(c.bytes.begin() + (end - c.offset), c.bytes.end())});
  }
  kept.push_back(Chunk{offset, Bytes(bytes.begin(), bytes.end())});
  chunks = std::move(kept);
}

// Applies the rule of changedUnderWrite to the bytes this session remembers; bytes it has not read
// are not reported. `now` and `written` must have the same length, as one index serves both.
bool WriteSession::changedSinceRead(const std::string& file, std::uint64_t offset, ByteSpan now,
                                    ByteSpan written) const {
  if (!remember_) return false;
  auto it = read_.find(file);
  if (it == read_.end()) return false;
  const std::uint64_t end = offset + now.size();
  for (const auto& c : it->second) {
    // The part of the chunk that the write covers. Without an overlap b is not below e and the
    // loop does not run.
    const auto b = std::max(offset, c.offset), e = std::min(end, c.end());
    for (auto i = b; i < e; ++i) {
      const auto at = i - offset;
      if (written[at] != now[at] && c.bytes[i - c.offset] != now[at]) return true;
    }
  }
  return false;
}

// The list holds plain pointers: WriteGroup's constructor adds its own and its destructor takes it
// out, so none stays behind after its group. Null means that the write stands alone.
WriteGroup* WriteSession::openGroup(const std::string& folderKey) const {
  for (auto* g : groups_)
    if (g->takes(folderKey)) return g;
  return nullptr;
}

// Compares only the length both buffers share; replaceWhole makes sure that the sizes are equal
// before it calls this.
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
    // The limit moves along with `end`. With a gap of 4 and differences at 10, 13 and 20, the
    // first area grows to cover 10 to 13 and then looks as far as 17, so 20 starts an area of its
    // own. Equal bytes inside an area are recorded with it.
    for (std::size_t j = end; j < n && j < end + gap; ++j)
      if (before[j] != after[j]) end = j + 1;
    out.push_back(JournalArea{begin, Bytes(before.begin() + begin, before.begin() + end),
                              Bytes(after.begin() + begin, after.begin() + end)});
    i = end;
  }
  return out;
}

std::vector<std::string> gameFileNames() {
  std::vector<std::string> names{scenario::kFile};
  for (int d = 0; d <= 8; ++d) names.push_back(slotFileName(d));
  for (const char* n : {sysfile::kFile, kPaletteFile, kPictureFile}) names.emplace_back(n);
  return names;
}

bool isGameFileName(std::string_view name) {
  static const std::vector<std::string> kNames = gameFileNames();
  for (const auto& n : kNames)
    if (sameFileName(name, n)) return true;
  return false;
}

Status checkGameFolder(const GameFolder& folder, bool needGameFiles) {
  const fs::path dir = folder.root().empty() ? fs::path(".") : folder.root();
  auto notOne = [&](const char* why) {
    return Error{ErrorKind::Missing, "게임 폴더가 아닙니다: " + platform::utf8Path(dir) + " (" + why + ")"};
  };
  switch (platform::kindOfTarget(dir)) {
    case platform::FileKind::Folder: break;
    case platform::FileKind::Missing: return notOne("그런 폴더가 없습니다");
    case platform::FileKind::Regular: return notOne("폴더가 아니라 파일입니다");
    default: return notOne("폴더가 아닙니다");
  }
  std::error_code ec;
  if (!needGameFiles) return Status::success();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = platform::utf8Path(it->path().filename());
    if (isGameFileName(name) || sameFileName(name, "SAM8.EXE")) return Status::success();
  }
  return notOne("삼국지8의 파일이 하나도 없습니다");
}

Error missingFile(std::string_view name) {
  return Error{ErrorKind::Missing, "파일을 찾을 수 없습니다: " + std::string(name), std::string(name)};
}
Error shortFile(std::string_view name, std::uint64_t have, std::uint64_t need) {
  return Error{ErrorKind::Short,
               "파일이 너무 짧습니다: " + std::string(name) + " (" + std::to_string(have) + "바이트, " +
                   std::to_string(need) + "바이트 필요)",
               std::string(name)};
}
Error unreadableFile(std::string_view name) {
  return Error{ErrorKind::Unreadable, "파일을 읽을 수 없습니다: " + std::string(name), std::string(name)};
}
Error readOnlyFile(std::string_view name) {
  return Error{ErrorKind::ReadOnly,
               "파일에 쓸 수 없습니다 (읽기 전용이거나 다른 프로그램이 사용 중): " + std::string(name),
               std::string(name)};
}
Error writeError(std::string_view name, int err) {
  const std::string reason = systemReason(err);
  if (reason.empty()) return readOnlyFile(name);
  return Error{ErrorKind::ReadOnly, "파일에 쓸 수 없습니다 (" + reason + "): " + std::string(name)};
}
std::string writeFailureReason(int err) { return systemReason(err); }
Error changedFile(std::string_view name) {
  return Error{ErrorKind::Changed,
               "불러온 뒤에 다른 프로그램이 " + std::string(name) + " 파일의 같은 자리를 바꾸었습니다.",
               std::string(name)};
}

GameFolder GameFolder::withOriginals(std::vector<std::pair<std::string, fs::path>> files) const {
  GameFolder out(root_);
  out.overlay_ = std::make_shared<const std::vector<std::pair<std::string, fs::path>>>(std::move(files));
  return out;
}

fs::path GameFolder::dir() const { return root_.empty() ? fs::path(".") : root_; }

std::optional<fs::path> GameFolder::find(std::string_view name) const {
  if (overlay_)
    for (const auto& [file, path] : *overlay_)
      if (sameFileName(file, name)) return path;
  std::error_code ec;
  fs::path exact = dir() / platform::pathFromUtf8(name);
  // Where names are matched without case, the name as the folder lists it
  // (the history names its entries and copies by it).
  if (fs::is_regular_file(exact, ec)) return platform::nameOnDisk(exact);
  for (fs::directory_iterator it(dir(), ec), end; !ec && it != end; it.increment(ec)) {
    const auto fname = platform::utf8Path(it->path().filename());
    if (sameFileName(fname, name) && it->is_regular_file(ec)) return it->path();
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

// Gives exactly `length` bytes or an error, not a shorter result.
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
  // Remembered so that a later write can tell whether another program changed these bytes in
  // between.
  session_->remember(pathKey(*p), offset, out);
  return out;
}

bool GameFolder::wasRead(std::string_view name) const {
  auto p = find(name);
  return p && session_->hasRead(pathKey(*p));
}

Result<Bytes> GameFolder::readAll(std::string_view name) const {
  auto n = size(name);
  // size() is empty both for a missing file and for one whose size cannot be had; exists() tells
  // the two apart.
  if (!n) return exists(name) ? Result<Bytes>(unreadableFile(name)) : Result<Bytes>(missingFile(name));
  return read(name, 0, static_cast<std::size_t>(*n));
}

std::string GameFolder::key() const {
  std::error_code ec;
  const auto a = fs::absolute(dir(), ec);
  return platform::comparablePath((ec ? dir() : a).lexically_normal());
}

Error GameFolder::notWritable(std::string_view name) const {
  return Error{ErrorKind::ReadOnly, "보관된 원본과 비교하는 동안에는 쓰지 않습니다: " + std::string(name)};
}

Error GameFolder::notJournaled(std::string_view name) const {
  return Error{ErrorKind::Other, "변경 기록 없이 열린 폴더라 쓰지 않습니다: " + std::string(name)};
}

Status GameFolder::write(std::string_view name, const std::vector<Area>& areas, const WriteNote& note) const {
  if (overlay_) return notWritable(name);
  if (!journal() && !session_->writesWithoutJournal()) return notJournaled(name);
  testPatchAt("write");
  auto p = find(name);
  if (!p) return missingFile(name);
  std::error_code ec;
  auto have = fs::file_size(*p, ec);
  if (ec) return unreadableFile(name);
  std::uint64_t need = 0;
  for (const auto& a : areas) need = std::max<std::uint64_t>(need, a.offset + a.bytes.size());
  if (have < need) return shortFile(name, have, need);
  if (markedReadOnly(*p)) return readOnlyFile(name);
  if (auto other = sharedGameFile(dir(), *p, name); !other.empty())
    return sharedFile(platform::utf8Path(p->filename()), other);

  // From the read of the bytes to be overwritten until the entry is done, no
  // other writer of this folder runs.
  WriteLock lock(*this);
  if (!lock.status()) return lockRefused(lock.status().error(), name);
  // "r+b" never creates and never truncates.
  File f = openFile(*p, "r+b");
  if (!f) return writeError(name, errno);

  std::vector<JournalArea> recorded;
  bool changes = false, changedOutside = false;
  const std::string file = pathKey(*p);
  const bool expectedGiven = !note.expected.empty() && note.expected.size() == areas.size();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const auto& a = areas[i];
    JournalArea r{a.offset, Bytes(a.bytes.size()), a.bytes};
    if (!r.before.empty() &&
        (!seekTo(f.get(), a.offset) || std::fread(r.before.data(), 1, r.before.size(), f.get()) != r.before.size()))
      return unreadableFile(name);
    changes = changes || r.before != r.after;
    if (expectedGiven) changedOutside = changedOutside || changedUnderWrite(note.expected[i], r.before, a.bytes);
    else changedOutside = changedOutside || session_->changedSinceRead(file, a.offset, r.before, a.bytes);
    recorded.push_back(std::move(r));
  }
  if (changedOutside && !session_->overwriteAllowed()) return changedFile(name);

  WriteGroup* group = session_->openGroup(key());

  auto rememberWritten = [&] {
    for (const auto& a : areas) session_->remember(file, a.offset, a.bytes);
  };
  WriteJournal* j = journal();
  // A save that changes no byte leaves nothing worth undoing.
  if (!changes) {
    rememberWritten();
    return Status::success();
  }
  if (!j) {
    if (!writeAreas(f.get(), areas) || std::fflush(f.get()) != 0) return writeError(name, errno);
    if (group) {
      WriteGroup::Written w{platform::utf8Path(p->filename()), {}, 0};
      for (const auto& r : recorded) w.before.push_back(Area{r.offset, r.before});
      group->written_.push_back(std::move(w));
    }
    rememberWritten();
    return Status::success();
  }

  if (group && !group->written_.empty()) testStopAt("group-between");
  // The journal's entry is committed to the disk before the first byte here
  // changes, and the bytes reach the disk before the entry is marked done. A
  // stop anywhere in between leaves a pending entry that the start-up check
  // settles by comparing bytes.
  WriteNote n = note;
  n.group = group ? group->id_ : 0;
  auto id = j->begin(*this, platform::utf8Path(p->filename()), n, recorded);
  if (!id) return id.error();
  testStopAt("committed");
  const bool failHere = testFailAt("write");
  if (failHere || !writeAreas(f.get(), areas, true) || !syncFile(f.get())) {
    const int err = failHere ? EIO : errno;
    // Put back what may have been written; only a file known to be as before drops the entry.
    std::vector<Area> back;
    for (const auto& r : recorded) back.push_back(Area{r.offset, r.before});
    if (writeAreas(f.get(), back) && syncFile(f.get())) j->cancel(*this, *id);
    return writeError(name, err);
  }
  f.reset();
  testStopAt("before-done");
  j->done(*this, *id);
  if (group) {
    WriteGroup::Written w{platform::utf8Path(p->filename()), {}, *id};
    for (const auto& r : recorded) w.before.push_back(Area{r.offset, r.before});
    group->written_.push_back(std::move(w));
  }
  rememberWritten();
  return Status::success();
}

Status GameFolder::write(std::string_view name, std::uint64_t offset, ByteSpan bytes,
                         std::string_view description) const {
  return write(name, std::vector<Area>{Area{offset, Bytes(bytes.begin(), bytes.end())}}, WriteNote{description});
}

Status GameFolder::replaceWhole(std::string_view name, ByteSpan bytes, const WriteNote& note) const {
  if (overlay_) return notWritable(name);
  if (!journal() && !session_->writesWithoutJournal()) return notJournaled(name);
  auto p = find(name);
  if (!p) return missingFile(name);
  WriteLock lock(*this);
  if (!lock.status()) return lockRefused(lock.status().error(), name);
  auto current = readAll(name);
  if (!current) return current.error();
  if (current->size() != bytes.size())
    return Error{ErrorKind::Other, "파일 크기가 달라 바꿀 수 없습니다: " + std::string(name) + " (" +
                                       std::to_string(current->size()) + "바이트, 바꿀 내용 " +
                                       std::to_string(bytes.size()) + "바이트)"};
  if (markedReadOnly(*p)) return readOnlyFile(name);
  if (auto other = sharedGameFile(dir(), *p, name); !other.empty())
    return sharedFile(platform::utf8Path(p->filename()), other);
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
    auto begun = j->begin(*this, platform::utf8Path(p->filename()), note, areas);
    if (!begun) return begun.error();
    id = *begun;
  }
  // The temporary file lies beside the game file so the rename cannot cross disks.
  const fs::path temp =
      target.parent_path() / platform::pathFromUtf8("." + platform::utf8Path(target.filename()) + ".ternolk-new");
  const auto done = replaceFileDurably(target, temp, bytes, perms);
  if (!done.replaced) {
    if (j) j->cancel(*this, id);
    return writeError(name, done.error);
  }
  // The new file is in place; until the folder reached the disk the entry
  // stays pending, and the start-up check settles it by its bytes.
  if (done.error) return writeError(name, done.error);
  if (j) j->done(*this, id);
  session_->remember(pathKey(*p), 0, bytes);
  return Status::success();
}

// Without a journal there is no lock to take, and the object does nothing.
WriteLock::WriteLock(const GameFolder& folder) : folder_(folder), journal_(folder.journal()) {
  if (!journal_) return;
  status_ = journal_->lock(folder_);
  // Clearing the pointer keeps the destructor from unlocking a lock that was refused.
  if (!status_) journal_ = nullptr;
}

WriteLock::~WriteLock() {
  if (journal_) journal_->unlock(folder_);
}

// Takes the lock for the lifetime of the group and opens a group in the journal if there is one.
// On failure open_ stays false, so commit and rollback only return the failed status and the
// destructor has nothing to undo.
WriteGroup::WriteGroup(const GameFolder& folder, std::string_view description)
    : folder_(folder), key_(folder.key()), lock_(folder) {
  status_ = lock_.status();
  if (!status_) return;
  if (auto* j = folder_.journal()) {
    auto id = j->beginGroup(folder_, description);
    if (!id) {
      status_ = id.error();
      return;
    }
    id_ = *id;
  }
  open_ = true;
  // Added last, so that writes through this session join the group only once it is fully open.
  folder_.session()->groups_.push_back(this);
}

WriteGroup::~WriteGroup() {
  // A group left without commit, for example by an early return, is undone here. The lock is a
  // member and goes only after this body, so it is still held while the files are put back.
  if (open_) (void)rollback();
  auto& g = folder_.session()->groups_;
  // Harmless for a group that failed to open: it is not in the list and nothing is erased.
  g.erase(std::remove(g.begin(), g.end(), this), g.end());
}

Status WriteGroup::commit() {
  if (!open_) return status_;
  // Cleared first, so the destructor does not roll back, whatever endGroup returns.
  open_ = false;
  testStopAt("group-end");
  if (auto* j = folder_.journal(); j && id_) return j->endGroup(folder_, id_);
  return Status::success();
}

Status WriteGroup::rollback() {
  if (!open_) return status_;
  open_ = false;
  WriteJournal* j = folder_.journal();
  // Newest first, each file put back as it was; an entry goes only once its
  // file is known to hold the bytes before it again.
  for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
    auto p = folder_.find(it->file);
    File f = p ? openFile(*p, "r+b") : File();
    if (!f || !writeAreas(f.get(), it->before) || !syncFile(f.get()))
      return Error{ErrorKind::Other, "앞서 쓴 " + it->file +
                                         " 파일을 되돌리지 못했습니다. 다음에 시작할 때 변경 기록이 "
                                         "다시 확인합니다: " +
                                         writeError(it->file, errno).message};
    for (const auto& a : it->before) folder_.session()->remember(pathKey(*p), a.offset, a.bytes);
    if (j && it->entry) j->cancel(folder_, it->entry);
  }
  if (j && id_) j->dropGroup(folder_, id_);
  return Status::success();
}

Status GameFolder::writeScratch(std::string_view name, std::uint64_t offset, ByteSpan bytes) const {
  if (overlay_) return notWritable(name);
  return writeScratchFile(*this, name, offset, bytes);
}

}  // namespace ternolk::gamefiles
