#include "history/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "history/sqlite_db.h"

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
CREATE TABLE IF NOT EXISTS originals(
  file TEXT PRIMARY KEY COLLATE NOCASE,
  stored TEXT NOT NULL,
  size INTEGER NOT NULL,
  time TEXT NOT NULL);
)sql";

std::string localTime() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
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
  return Error{ErrorKind::Other, what + ": " + where.string() + " (" + reason + ")"};
}

// Writes a whole file so that it appears complete or not at all.
bool writeFileDurably(const fs::path& path, ByteSpan bytes) {
  const fs::path temp = path.parent_path() / (path.filename().string() + ".part");
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temp, path, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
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
  const std::string full = absoluteFolder(gameRoot).string();
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : full) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  std::string name = absoluteFolder(gameRoot).filename().string();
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

Result<std::unique_ptr<Store>> Store::open(const fs::path& dataDir, const fs::path& gameRoot) {
  const fs::path dir = dataDir / storeKey(gameRoot);
  std::error_code ec;
  fs::create_directories(dir / "originals", ec);
  if (ec) return storeError("변경 기록 폴더를 만들 수 없습니다", dir, ec.message());
  auto db = Database::open(dir / "history.sqlite3");
  if (!db) return db.error();
  Database& d = **db;
  // WAL keeps readers and the one writer apart. NORMAL: a commit survives any stop
  // of the program; only a power cut within moments of a save can lose the newest
  // entries, and the kept originals (synced to the disk themselves) never.
  if (auto st = d.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"); !st)
    return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  if (auto st = d.exec(kSchema); !st)
    return storeError("변경 기록 데이터베이스를 쓸 수 없습니다", d.file(), st.error().message);
  d.prepare("INSERT OR IGNORE INTO meta(key, value) VALUES('game_folder', ?)").bind(1, absoluteFolder(gameRoot).string()).run();
  return std::unique_ptr<Store>(new Store(dir, std::move(*db)));
}

Status Store::keepOriginal(const gamefiles::GameFolder& folder, std::string_view file) {
  auto known = db_->prepare("SELECT 1 FROM originals WHERE file = ?");
  known.bind(1, file);
  if (known.step()) return Status::success();
  if (known.failed()) return Error{ErrorKind::Other, db_->lastError()};
  const fs::path copy = dir_ / "originals" / std::string(file);
  // A copy without its row was made before a write whose entry was lost: it is
  // still the file as it was before any journaled write, so it is never replaced.
  std::error_code ec;
  std::uint64_t size = fs::file_size(copy, ec);
  if (ec) {
    auto bytes = folder.readAll(file);
    if (!bytes) return bytes.error();
    if (!writeFileDurably(copy, *bytes)) return Error{ErrorKind::Other, "원본을 보관할 수 없습니다: " + copy.string()};
    size = bytes->size();
  }
  const std::string stored = fs::path("originals") / std::string(file);
  if (!db_->prepare("INSERT INTO originals(file, stored, size, time) VALUES(?, ?, ?, ?)")
           .bind(1, file)
           .bind(2, stored)
           .bind(3, static_cast<std::int64_t>(size))
           .bind(4, localTime())
           .run())
    return Error{ErrorKind::Other, db_->lastError()};
  return Status::success();
}

Result<std::int64_t> Store::begin(const gamefiles::GameFolder& folder, std::string_view file,
                                  const gamefiles::WriteNote& note, const std::vector<Area>& areas) {
  auto refused = [&](const std::string& reason) {
    return Error{ErrorKind::Other, "변경 기록을 남길 수 없어 파일을 쓰지 않았습니다: " + std::string(file) + " (" + reason + ")"};
  };
  Transaction tx(*db_);
  if (!tx.started()) return refused(db_->lastError());
  if (auto st = keepOriginal(folder, file); !st) return refused(st.error().message);
  auto insert = db_->prepare("INSERT INTO entries(time, file, description, kind, undo_of, state) VALUES(?, ?, ?, ?, ?, ?)");
  insert.bind(1, localTime()).bind(2, file).bind(3, note.description).bind(4, note.kind).bind(6, std::string_view(kPending));
  if (note.reverses) insert.bind(5, note.reverses);
  else insert.bindNull(5);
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

Status Store::drop(std::int64_t id) {
  Transaction tx(*db_);
  if (!tx.started() || !db_->prepare("DELETE FROM areas WHERE entry = ?").bind(1, id).run() ||
      !db_->prepare("DELETE FROM entries WHERE id = ?").bind(1, id).run())
    return storeError("변경 기록을 고칠 수 없습니다", db_->file(), db_->lastError());
  return tx.commit();
}

Result<std::vector<Entry>> Store::select(std::string_view where, std::int64_t arg) const {
  const std::string cond(where);
  auto rows = db_->prepare("SELECT id, time, file, description, kind, undo_of, state FROM entries WHERE " + cond +
                           " ORDER BY id DESC");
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
    at[e.id] = out.size();
    out.push_back(std::move(e));
  }
  if (rows.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  auto areas = db_->prepare("SELECT entry, offset, before, after FROM areas WHERE entry IN (SELECT id FROM entries WHERE " +
                            cond + ") ORDER BY entry, seq");
  areas.bind(1, arg);
  while (areas.step()) {
    auto it = at.find(areas.integer(0));
    if (it == at.end()) continue;
    out[it->second].areas.push_back(
        Area{static_cast<std::uint64_t>(areas.integer(1)), areas.blob(2), areas.blob(3)});
  }
  if (areas.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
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
  auto rows = db_->prepare("SELECT file FROM originals ORDER BY file COLLATE NOCASE");
  std::vector<std::string> out;
  while (rows.step()) out.push_back(rows.text(0));
  if (rows.failed()) return storeError("변경 기록을 읽을 수 없습니다", db_->file(), db_->lastError());
  return out;
}

std::optional<fs::path> Store::originalPath(std::string_view file) const {
  auto row = db_->prepare("SELECT stored FROM originals WHERE file = ?");
  row.bind(1, file);
  if (!row.step()) return std::nullopt;
  return dir_ / row.text(0);
}

}  // namespace ternolk::history
