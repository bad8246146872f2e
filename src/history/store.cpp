#include "history/store.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>

#include "gamefiles/durable_file.h"
#include "gamefiles/korean_particles.h"
#include "history/sha256.h"
#include "history/sqlite_db.h"
#include "platform/files.h"
#include "platform/text_path.h"

namespace ternolk::history {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS entries(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  time TEXT NOT NULL,
  file TEXT NOT NULL,
  description TEXT NOT NULL,
  kind TEXT NOT NULL,
  undo_of INTEGER,
  state TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS areas(
  entry INTEGER NOT NULL REFERENCES entries(id),
  seq INTEGER NOT NULL,
  offset INTEGER NOT NULL,
  before BLOB NOT NULL,
  after BLOB NOT NULL,
  PRIMARY KEY(entry, seq));
CREATE TABLE IF NOT EXISTS groups(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  description TEXT NOT NULL,
  state TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS originals(
  file TEXT PRIMARY KEY COLLATE NOCASE,
  stored TEXT NOT NULL,
  size INTEGER NOT NULL,
  time TEXT NOT NULL,
  sha256 TEXT);
)sql";

std::string localTime() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::tm tm = platform::localTime(t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

fs::path absoluteFolder(const fs::path& root) {
  std::error_code ec;
  fs::path p = fs::absolute(root.empty() ? fs::path(".") : root, ec);
  auto c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

Error storeError(const std::string& what, const fs::path& where, const std::string& reason) {
  return Error{ErrorKind::Other, what + ": " + platform::utf8Path(where) + " (" + reason + ")"};
}

// Writes a whole file so that it appears complete or not at all, and its name
// is on the disk before the caller commits a row that names it. 0, or the
// system's error number.
int writeFileDurably(const fs::path& path, ByteSpan bytes) {
  const auto done = gamefiles::replaceFileDurably(
      path, path.parent_path() / platform::pathFromUtf8(platform::utf8Path(path.filename()) + ".part"), bytes);
  return done.error;
}

// Rolls back unless committed; every early return of begin() leaves no trace.
class Transaction {
public:
  explicit Transaction(Database& db) : db_(db) { ok_ = db_.exec("BEGIN IMMEDIATE").ok(); }
  ~Transaction() {
    if (ok_ && !committed_) (void)db_.exec("ROLLBACK");
  }
  bool started() const { return ok_; }
  Status commit() {
    auto st = db_.exec("COMMIT");
    committed_ = st.ok();
    return st;
  }

private:
  Database& db_;
  bool ok_ = false;
  bool committed_ = false;
};

}  // namespace

bool overlaps(const Entry& a, const Entry& b) {
  for (const auto& x : a.areas)
    for (const auto& y : b.areas) {
      const auto xEnd = x.offset + std::max(x.before.size(), x.after.size());
      const auto yEnd = y.offset + std::max(y.before.size(), y.after.size());
      if (x.offset < yEnd && y.offset < xEnd) return true;
    }
  return false;
}

std::string storeKey(const fs::path& gameRoot) {
  // Every spelling of one folder (letter case and a trailing separator, where
  // the file system ignores them) has one store and one lock.
  const std::string full = platform::comparablePath(absoluteFolder(gameRoot));
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : full) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  std::string name = platform::utf8Path(platform::pathFromUtf8(full).filename());
  for (auto& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && static_cast<unsigned char>(c) < 0x80)
      c = '_';
  if (name.empty()) name = "game";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return name + "-" + hex;
}

Store::Store(fs::path dir, std::unique_ptr<Database> db) : dir_(std::move(dir)), db_(std::move(db)) {}
Store::~Store() = default;

const fs::path& Store::databaseFile() const { return db_->file(); }

namespace {

// A kept original in the store's folder (not a copy a stop cut short); empty when none.
std::string anyKeptOriginal(const fs::path& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir / "originals", ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() != ".part") return platform::utf8Path(it->path().filename());
  return {};
}

// The whole of a kept copy; nullopt when it cannot be read.
std::optional<Bytes> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool hasColumn(Database& d, std::string_view table, std::string_view column) {
  bool found = false;
  for (auto cols = d.prepare("PRAGMA table_info(" + std::string(table) + ")"); cols.step();)
    found = found || cols.text(1) == column;
  return found;
}

bool hasTable(Database& d, std::string_view name) {
  auto t = d.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  t.bind(1, name);
  return t.step();
}

bool anyTable(Database& d) { return d.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1").step(); }

}  // namespace

std::string Store::lostEntries() const {
  std::string kept;
  if (shape_.meta) {
    auto row = db_->prepare("SELECT value FROM meta WHERE key = 'lost_entries'");
    if (row.step()) kept = row.text(0);
  }
  // Read only, nothing was noted: the empty database beside kept originals tells it.
  if (kept.empty() && readOnly_ && !shape_.entries) kept = anyKeptOriginal(dir_);
  if (kept.empty()) return {};
  return "변경 기록 데이터베이스가 비어 있었지만 보관된 원본(" + kept +
         ")이 있어 앞서의 기록을 잃은 것으로 보입니다. 보관된 원본으로 복원하는 것은 여전히 할 수 있습니다: " +
         platform::utf8Path(db_->file());
}

Result<std::unique_ptr<Store>> Store::openReadOnly(const fs::path& dataDir, const fs::path& gameRoot) {
  const fs::path dir = dataDir / platform::pathFromUtf8(storeKey(gameRoot));
  const fs::path file = dir / "history.sqlite3";
  std::error_code ec;
  const auto st = fs::status(file, ec);
  if (st.type() == fs::file_type::not_found) {
    // Kept originals without their database: the entries are lost, not none.
    if (const std::string kept = anyKeptOriginal(dir); !kept.empty())
      return Error{ErrorKind::Missing, "변경 기록 데이터베이스가 없습니다 (보관된 원본 " +
                                           gamefiles::withParticle(kept, gamefiles::Particle::EunNeun) +
                                           " 있어 앞서의 기록을 잃은 것으로 보입니다): " + platform::utf8Path(file)};
    return std::unique_ptr<Store>();
  }
  if (st.type() != fs::file_type::regular)
    return Error{ErrorKind::Unreadable,
                 "변경 기록 데이터베이스를 읽을 수 없습니다 (일반 파일이 아닙니다): " + platform::utf8Path(file)};
  auto db = Database::openReadOnly(file);
  if (!db) return db.error();
  Database& d = **db;
  Shape shape;
  shape.entries = hasTable(d, "entries");
  shape.areas = hasTable(d, "areas");
  shape.groups = hasTable(d, "groups");
  shape.originals = hasTable(d, "originals");
  shape.meta = hasTable(d, "meta");
  shape.groupColumn = shape.entries && hasColumn(d, "entries", "grp");
  shape.originalDigest = shape.originals && hasColumn(d, "originals", "sha256");
  // Tables, but not the history's: another program's database in its place.
  // That is no history, neither an empty one nor one whose entries were lost.
  if (!shape.entries && anyTable(d))
    return Error{ErrorKind::Unreadable, "변경 기록 데이터베이스를 읽을 수 없습니다: " + platform::utf8Path(file) +
                                            " (변경 기록의 표가 없는 다른 데이터베이스입니다)"};
  std::unique_ptr<Store> store(new Store(dir, std::move(*db)));
  store->readOnly_ = true;
  store->shape_ = shape;
  return store;
}

Result<std::unique_ptr<Store>> Store::open(const fs::path& dataDir, const fs::path& gameRoot) {
  const fs::path dir = dataDir / platform::pathFromUtf8(storeKey(gameRoot));
  std::error_code ec;
  fs::create_directories(dir / "originals", ec);
  if (ec) return storeError("변경 기록 폴더를 만들 수 없습니다", dir, ec.message());
  auto db = Database::open(dir / "history.sqlite3");
  if (!db) return db.error();
  Database& d = **db;
  // WAL keeps readers and the one writer apart. FULL: every commit is on the
  // disk when it returns, so an entry is never lost while the game file's new
  // bytes survive a power cut.
  if (auto st = d.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"); !st)
    return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  // A database without its tables next to kept originals once held entries
  // (it was cut to nothing or emptied): that is said from now on, never
  // shown as a history that is merely empty.
  const std::string keptOriginal = hasTable(d, "entries") ? std::string() : anyKeptOriginal(dir);
  if (auto st = d.exec(kSchema); !st)
    return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  if (!keptOriginal.empty())
    d.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('lost_entries', ?)").bind(1, keptOriginal).run();
  // Databases made before entries had groups get the column.
  if (!hasColumn(d, "entries", "grp"))
    if (auto st = d.exec("ALTER TABLE entries ADD COLUMN grp INTEGER"); !st)
      return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  // Databases made before originals had digests get the column; the originals
  // they kept have none and stay checked by their size alone.
  if (!hasColumn(d, "originals", "sha256"))
    if (auto st = d.exec("ALTER TABLE originals ADD COLUMN sha256 TEXT"); !st)
      return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  d.prepare("INSERT OR IGNORE INTO meta(key, value) VALUES('game_folder', ?)")
      .bind(1, platform::utf8Path(absoluteFolder(gameRoot)))
      .run();
  return std::unique_ptr<Store>(new Store(dir, std::move(*db)));
}

bool Store::everDone(std::string_view file) const {
  auto row = db_->prepare("SELECT 1 FROM entries WHERE file = ? COLLATE NOCASE AND state <> 'pending' LIMIT 1");
  row.bind(1, file);
  return row.step() || row.failed();  // a failed read counts as done: never remake on a guess
}

Status Store::keepOriginal(const gamefiles::GameFolder& folder, std::string_view file) {
  const fs::path copy = dir_ / "originals" / platform::pathFromUtf8(file);
  std::error_code ec;
  auto known = db_->prepare("SELECT size FROM originals WHERE file = ?");
  known.bind(1, file);
  if (known.step()) {
    const auto size = fs::file_size(copy, ec);
    if (!ec && static_cast<std::int64_t>(size) == known.integer(0)) return Status::success();
    // The row outlived its copy (a power cut before the copy's name reached
    // the disk). The file is still the original only while no write to it
    // ever finished; otherwise the original is lost, and restoring says so.
    if (everDone(file)) return Status::success();
    if (!db_->prepare("DELETE FROM originals WHERE file = ?").bind(1, file).run())
      return Error{ErrorKind::Other, db_->lastError()};
    fs::remove(copy, ec);
  } else if (known.failed()) {
    return Error{ErrorKind::Other, db_->lastError()};
  }
  // A copy without its row was made before a write whose entry was lost: it is
  // still the file as it was before any journaled write, so it is never replaced.
  std::uint64_t size = 0;
  std::string digest;
  // Only a plain file there is a copy this program made (a FIFO would never end).
  if (fs::symlink_status(copy, ec).type() == fs::file_type::regular) {
    auto kept = readWhole(copy);
    if (!kept) return Error{ErrorKind::Unreadable, "보관된 원본을 읽을 수 없습니다: " + platform::utf8Path(copy)};
    size = kept->size();
    digest = sha256Hex(*kept);
  } else {
    auto bytes = folder.readAll(file);
    if (!bytes) return bytes.error();
    if (int err = writeFileDurably(copy, *bytes)) {
      const std::string reason = gamefiles::writeFailureReason(err);
      return Error{ErrorKind::Other, "원본을 보관할 수 없습니다: " + platform::utf8Path(copy) +
                                         (reason.empty() ? "" : " (" + reason + ")")};
    }
    size = bytes->size();
    digest = sha256Hex(*bytes);
  }
  gamefiles::testStopAt("original-copied");
  const std::string stored = "originals/" + std::string(file);
  if (!db_->prepare("INSERT INTO originals(file, stored, size, time, sha256) VALUES(?, ?, ?, ?, ?)")
           .bind(1, file)
           .bind(2, stored)
           .bind(3, static_cast<std::int64_t>(size))
           .bind(4, localTime())
           .bind(5, std::string_view(digest))
           .run())
    return Error{ErrorKind::Other, db_->lastError()};
  return Status::success();
}

Result<std::int64_t> Store::begin(const gamefiles::GameFolder& folder, std::string_view file,
                                  const gamefiles::WriteNote& note, const std::vector<Area>& areas) {
  auto refused = [&](const std::string& reason) {
    return Error{ErrorKind::Other,
                 "변경 기록을 남길 수 없어 파일을 쓰지 않았습니다: " + std::string(file) + " (" + reason + ")"};
  };
  Transaction tx(*db_);
  if (!tx.started()) return refused(db_->lastError());
  if (auto st = keepOriginal(folder, file); !st) return refused(st.error().message);
  if (!gamefiles::isGameFileName(file)) return refused("게임 파일이 아닙니다");
  auto insert = db_->prepare(
      "INSERT INTO entries(time, file, description, kind, undo_of, state, grp) VALUES(?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, localTime())
      .bind(2, file)
      .bind(3, note.description)
      .bind(4, note.kind)
      .bind(6, std::string_view(kPending));
  if (note.reverses) insert.bind(5, note.reverses);
  else insert.bindNull(5);
  if (note.group) insert.bind(7, note.group);
  else insert.bindNull(7);
  if (!insert.run()) return refused(db_->lastError());
  const std::int64_t id = db_->lastInsertId();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!db_->prepare("INSERT INTO areas(entry, seq, offset, before, after) VALUES(?, ?, ?, ?, ?)")
             .bind(1, id)
             .bind(2, static_cast<std::int64_t>(i))
             .bind(3, static_cast<std::int64_t>(areas[i].offset))
             .bind(4, ByteSpan(areas[i].before))
             .bind(5, ByteSpan(areas[i].after))
             .run())
      return refused(db_->lastError());
  }
  if (auto st = tx.commit(); !st) return refused(st.error().message);
  return id;
}

Status Store::setState(std::int64_t id, std::string_view state) {
  if (!db_->prepare("UPDATE entries SET state = ? WHERE id = ?").bind(1, state).bind(2, id).run())
    return storeError("변경 기록을 고칠 수 없습니다", db_->file(), db_->lastError());
  return Status::success();
}

// A "done" mark lost in a power cut is found again by the start-up check,
// which compares bytes; so this commit need not wait for the disk (the next
// entry's commit takes it along).
Status Store::markDone(std::int64_t id) {
  (void)db_->exec("PRAGMA synchronous=NORMAL");
  auto st = setState(id, kDone);
  (void)db_->exec("PRAGMA synchronous=FULL");
  return st;
}

Status Store::drop(std::int64_t id) {
  Transaction tx(*db_);
  if (!tx.started() || !db_->prepare("DELETE FROM areas WHERE entry = ?").bind(1, id).run() ||
      !db_->prepare("DELETE FROM entries WHERE id = ?").bind(1, id).run())
    return storeError("변경 기록을 고칠 수 없습니다", db_->file(), db_->lastError());
  return tx.commit();
}

Result<std::vector<Entry>> Store::select(std::string_view where, std::int64_t arg) const {
  if (!shape_.entries) return std::vector<Entry>{};
  const std::string cond(where);
  // A database read only keeps the shape it has: a missing column or table reads as none.
  const bool grouped = shape_.groupColumn && shape_.groups;
  const std::string group = grouped ? "e.grp, g.description" : (shape_.groupColumn ? "e.grp, NULL" : "NULL, NULL");
  auto rows = db_->prepare("SELECT e.id, e.time, e.file, e.description, e.kind, e.undo_of, e.state, " + group +
                           " FROM entries e " + (grouped ? "LEFT JOIN groups g ON g.id = e.grp " : "") +
                           "WHERE e.id IN (SELECT id FROM entries WHERE " + cond + ") ORDER BY e.id DESC");
  rows.bind(1, arg);
  std::vector<Entry> out;
  std::map<std::int64_t, std::size_t> at;
  while (rows.step()) {
    Entry e;
    e.id = rows.integer(0);
    e.time = rows.text(1);
    e.file = rows.text(2);
    e.description = rows.text(3);
    e.kind = rows.text(4);
    e.undoOf = rows.isNull(5) ? 0 : rows.integer(5);
    e.state = rows.text(6);
    e.group = rows.isNull(7) ? 0 : rows.integer(7);
    e.groupDescription = rows.text(8);
    // The database is data, not orders: an entry naming anything but a game
    // file of the folder (a path, "../x") is never used.
    if (!gamefiles::isGameFileName(e.file)) continue;
    at[e.id] = out.size();
    out.push_back(std::move(e));
  }
  if (rows.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  if (!shape_.areas) {
    for (auto& e : out) e.damage = "바뀐 바이트가 기록되어 있지 않습니다";
    return out;
  }
  auto areas =
      db_->prepare("SELECT entry, offset, before, after FROM areas WHERE entry IN (SELECT id FROM entries WHERE " +
                   cond + ") ORDER BY entry, seq");
  areas.bind(1, arg);
  while (areas.step()) {
    auto it = at.find(areas.integer(0));
    if (it == at.end()) continue;
    Entry& e = out[it->second];
    const std::int64_t offset = areas.integer(1);
    Area a{static_cast<std::uint64_t>(offset), areas.blob(2), areas.blob(3)};
    // The database is data: areas that cannot be what a write stored are
    // noted, and the entry is then never used to write.
    if (e.damage.empty()) {
      const std::string at = "위치 " + std::to_string(offset);
      if (offset < 0) e.damage = at + ": 위치가 음수입니다";
      else if (a.before.size() != a.after.size())
        e.damage = at + ": 변경 전 " + std::to_string(a.before.size()) + "바이트, 변경 후 " +
                   std::to_string(a.after.size()) + "바이트로 길이가 다릅니다";
      else if (a.after.empty()) e.damage = at + ": 바이트가 없습니다";
      else if (a.after.size() > static_cast<std::uint64_t>(INT64_MAX - offset)) e.damage = at + ": 위치가 너무 큽니다";
    }
    e.areas.push_back(std::move(a));
  }
  if (areas.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  for (auto& e : out)
    if (e.areas.empty() && e.damage.empty()) e.damage = "바뀐 바이트가 기록되어 있지 않습니다";
  return out;
}

Result<std::vector<Entry>> Store::entries() const { return select("id > ?", 0); }

Result<std::optional<Entry>> Store::entry(std::int64_t id) const {
  auto found = select("id = ?", id);
  if (!found) return found.error();
  if (found->empty()) return std::optional<Entry>();
  return std::optional<Entry>(std::move(found->front()));
}

Result<std::vector<Entry>> Store::pending() const {
  auto all = select("state = 'pending' AND id > ?", 0);
  if (!all) return all;
  std::reverse(all->begin(), all->end());  // oldest first: settled in the order written
  return all;
}

Result<std::vector<std::string>> Store::originalFiles() const {
  if (!shape_.originals) return std::vector<std::string>{};
  auto rows = db_->prepare("SELECT file FROM originals ORDER BY file COLLATE NOCASE");
  std::vector<std::string> out;
  while (rows.step())
    if (auto f = rows.text(0); gamefiles::isGameFileName(f)) out.push_back(std::move(f));
  if (rows.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  return out;
}

// The copy's place follows from the file's name alone; a stored path is not trusted.
std::optional<fs::path> Store::originalPath(std::string_view file) const {
  if (!gamefiles::isGameFileName(file) || !shape_.originals) return std::nullopt;
  auto row = db_->prepare("SELECT file FROM originals WHERE file = ?");
  row.bind(1, file);
  if (!row.step()) return std::nullopt;
  const std::string name = row.text(0);
  if (!gamefiles::isGameFileName(name)) return std::nullopt;
  return dir_ / "originals" / platform::pathFromUtf8(name);
}

Result<fs::path> Store::intactOriginal(std::string_view file) const {
  auto path = originalPath(file);
  if (!path) return Error{ErrorKind::Missing, "보관된 원본이 없습니다: " + std::string(file)};
  // An older database has no digests: its originals are checked by size alone.
  auto row = db_->prepare(shape_.originalDigest ? "SELECT size, sha256 FROM originals WHERE file = ?"
                                                : "SELECT size, NULL FROM originals WHERE file = ?");
  row.bind(1, file);
  std::error_code ec;
  // The program's own copy only: a link or a FIFO there is no copy it made.
  const bool copy = fs::symlink_status(*path, ec).type() == fs::file_type::regular;
  const auto size = copy ? fs::file_size(*path, ec) : 0;
  if (!row.step() || !copy || ec || static_cast<std::int64_t>(size) != row.integer(0))
    return Error{ErrorKind::Unreadable, "보관된 원본을 잃었습니다 (보관 파일이 없거나 크기가 다릅니다): " +
                                            std::string(file) + " — " + path->string()};
  // A copy of the right size can still have been damaged since it was kept.
  if (const std::string digest = row.isNull(1) ? std::string() : row.text(1); !digest.empty()) {
    const auto kept = readWhole(*path);
    if (!kept || sha256Hex(*kept) != digest)
      return Error{ErrorKind::Unreadable, "보관된 원본이 손상되었습니다 (내용이 보관할 때와 다릅니다): " +
                                              std::string(file) + " — " + path->string()};
  }
  return *path;
}

Result<std::int64_t> Store::beginGroup(std::string_view description) {
  if (!db_->prepare("INSERT INTO groups(description, state) VALUES(?, ?)")
           .bind(1, description)
           .bind(2, std::string_view(kPending))
           .run())
    return storeError("변경 기록을 남길 수 없습니다", db_->file(), db_->lastError());
  return db_->lastInsertId();
}

Status Store::setGroupState(std::int64_t group, std::string_view state) {
  if (!db_->prepare("UPDATE groups SET state = ? WHERE id = ?").bind(1, state).bind(2, group).run())
    return storeError("변경 기록을 고칠 수 없습니다", db_->file(), db_->lastError());
  return Status::success();
}

Status Store::dropGroup(std::int64_t group) {
  if (!db_->prepare("DELETE FROM groups WHERE id = ? AND NOT EXISTS (SELECT 1 FROM entries WHERE grp = ?)")
           .bind(1, group)
           .bind(2, group)
           .run())
    return storeError("변경 기록을 고칠 수 없습니다", db_->file(), db_->lastError());
  return Status::success();
}

Result<std::vector<std::int64_t>> Store::pendingGroups() const {
  if (!shape_.groups) return std::vector<std::int64_t>{};
  auto rows = db_->prepare("SELECT id FROM groups WHERE state = 'pending' ORDER BY id");
  std::vector<std::int64_t> out;
  while (rows.step()) out.push_back(rows.integer(0));
  if (rows.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  return out;
}

void Store::removePartialCopies() {
  if (readOnly_) return;
  std::error_code ec;
  for (fs::directory_iterator it(dir_ / "originals", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".part") fs::remove(it->path(), ec);
}

}  // namespace ternolk::history
