#include "history/sqlite_db.h"

#include <sqlite3.h>

#include <random>

#include "platform/text_path.h"

namespace ternolk::history {

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int i, std::int64_t v) {
  if (stmt_) sqlite3_bind_int64(stmt_, i, v);
  return *this;
}
// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may be bound
// and die before step().
Statement& Statement::bind(int i, std::string_view v) {
  // An empty view may carry no pointer; it must still be text, not NULL.
  if (stmt_) sqlite3_bind_text(stmt_, i, v.empty() ? "" : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::bind(int i, ByteSpan v) {
  // A zero-length blob must still be a blob, not NULL.
  static const std::uint8_t empty = 0;
  if (stmt_) sqlite3_bind_blob(stmt_, i, v.empty() ? &empty : v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::bindNull(int i) {
  if (stmt_) sqlite3_bind_null(stmt_, i);
  return *this;
}

bool Statement::step() {
  if (!stmt_ || failed_) {
    failed_ = true;
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
  // Both the end and an error land here, so a loop over rows must check failed() afterwards.
  // Stepping again after a normal end would restart the statement.
  return false;
}

bool Statement::run() {
  while (step()) {}
  return !failed_;
}

std::int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
// The length comes from SQLite, so text with a zero byte inside is kept whole; NULL reads as an
// empty string.
std::string Statement::text(int col) const {
  const auto* p = sqlite3_column_text(stmt_, col);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
           : std::string();
}
// SQLite gives no pointer for a zero-length blob, so it and NULL both become empty Bytes.
Bytes Statement::blob(int col) const {
  const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
  const int n = sqlite3_column_bytes(stmt_, col);
  return p ? Bytes(p, p + n) : Bytes();
}
// Ask before reading the value: a column read that converts the value leaves its reported type
// undefined.
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

std::string sqliteReason(int code, std::string_view sqliteText) {
  const char* words = "데이터베이스 오류";
  switch (code & 0xff) {
    case SQLITE_NOTADB: words = "데이터베이스 파일이 아닙니다"; break;
    case SQLITE_CORRUPT: words = "데이터베이스가 손상되었습니다"; break;
    case SQLITE_CANTOPEN: words = "파일을 열 수 없습니다"; break;
    case SQLITE_READONLY: words = "읽기 전용이라 쓸 수 없습니다"; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: words = "권한이 없습니다"; break;
    case SQLITE_FULL: words = "디스크 공간 부족"; break;
    case SQLITE_IOERR: words = "입출력 오류"; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: words = "다른 프로그램이 쓰고 있습니다"; break;
    case SQLITE_NOMEM: words = "메모리 부족"; break;
    case SQLITE_ERROR: words = "데이터베이스의 모양이 다릅니다"; break;
    case SQLITE_CONSTRAINT: words = "기록이 서로 맞지 않습니다"; break;
    default: break;
  }
  std::string out = words;
  if (!sqliteText.empty()) out += " — SQLite: " + std::string(sqliteText);
  return out;
}

namespace {

// A path as an SQLite URI ("file:" and every byte outside the plain ones escaped).
std::string fileUri(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : platform::utf8Path(file)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) out += static_cast<char>(c);
    else out += {'%', hex[c >> 4], hex[c & 15]};
  }
  return out;
}

Error openError(const std::filesystem::path& file, sqlite3* db, int rc) {
  std::string reason =
      sqliteReason(db ? sqlite3_extended_errcode(db) : rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  if (db) sqlite3_close(db);
  return Error{ErrorKind::Other,
               "변경 기록 데이터베이스를 열 수 없습니다: " + platform::utf8Path(file) + " (" + reason + ")"};
}

}  // namespace

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(platform::utf8Path(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return openError(file, db, rc);
  // The editor and ternolk-cli may use one database at the same time.
  sqlite3_busy_timeout(db, 5000);
  return std::unique_ptr<Database>(new Database(db, file));
}

Result<std::unique_ptr<Database>> Database::openReadOnly(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  // With no write-ahead log beside it, every committed change is in the file
  // itself and it is read as it is (SQLite makes no -wal or -shm file for an
  // immutable one). With one (a writer stopped before it folded the log in),
  // reading would rebuild the log's index beside it: the two files are read
  // from a private copy instead.
  std::error_code ec;
  fs::path wal = file;
  wal += "-wal";
  fs::path scratch;
  fs::path opened = file;
  if (fs::exists(wal, ec)) {
    std::random_device rd;
    for (int i = 0; i < 16 && scratch.empty(); ++i) {
      auto p = fs::temp_directory_path(ec) / ("ternolk-history-" + std::to_string(rd()));
      if (!ec && fs::create_directory(p, ec)) scratch = p;
    }
    std::error_code copied;
    if (!scratch.empty()) {
      fs::copy_file(file, scratch / "history.sqlite3", copied);
      if (!copied) fs::copy_file(wal, scratch / "history.sqlite3-wal", copied);
    }
    if (scratch.empty() || copied) {
      if (!scratch.empty()) fs::remove_all(scratch, ec);
      return Error{ErrorKind::Unreadable,
                   "변경 기록 데이터베이스를 읽을 수 없습니다: " + platform::utf8Path(file) + " (" +
                       (copied ? copied.message() : std::string("임시 폴더를 만들 수 없습니다")) + ")"};
    }
    opened = scratch / "history.sqlite3";
  }
  const std::string uri = fileUri(opened) + (scratch.empty() ? "?mode=ro&immutable=1" : "");
  sqlite3* db = nullptr;
  const int flags = (scratch.empty() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
  const int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
  auto dropScratch = [&] {
    if (!scratch.empty()) fs::remove_all(scratch, ec);
  };
  if (rc != SQLITE_OK) {
    dropScratch();
    return openError(file, db, rc);
  }
  sqlite3_busy_timeout(db, 5000);
  // SQLite reads the file only at the first statement: a file that is no
  // database is found here, not later in the middle of a listing.
  sqlite3_stmt* probe = nullptr;
  int step = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (step == SQLITE_OK) step = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(db);
  if (step != SQLITE_OK) {
    const std::string reason = sqliteReason(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
    sqlite3_finalize(probe);
    sqlite3_close(db);
    dropScratch();
    return Error{ErrorKind::Unreadable,
                 "변경 기록 데이터베이스를 읽을 수 없습니다: " + platform::utf8Path(file) + " (" + reason + ")"};
  }
  sqlite3_finalize(probe);
  std::unique_ptr<Database> out(new Database(db, file));
  out->scratch_ = scratch;
  return out;
}

Database::~Database() {
  sqlite3_close(db_);
  std::error_code ec;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

Status Database::exec(std::string_view sql) {
  char* msg = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::string reason = sqliteReason(sqlite3_extended_errcode(db_), msg ? msg : "");
    sqlite3_free(msg);
    return Error{ErrorKind::Other, reason};
  }
  return Status::success();
}

Statement Database::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
  return Statement(db_, stmt);
}

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
std::string Database::lastError() const { return sqliteReason(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

}  // namespace ternolk::history
