#pragma once
// A thin owner of an SQLite connection and its prepared statements, so the
// journal code reads as SQL plus values. Errors come back as Korean messages
// carrying SQLite's own reason.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ternolk::history {

class Statement {
public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in SQL.
  Statement& bind(int i, std::int64_t v);
  Statement& bind(int i, std::string_view v);
  Statement& bind(int i, ByteSpan v);
  Statement& bindNull(int i);

  // True while a row is ready; false at the end. An error ends the rows and is kept.
  bool step();
  bool failed() const { return failed_; }
  // Runs to the end; false when SQLite reported an error.
  bool run();

  std::int64_t integer(int col) const;
  std::string text(int col) const;
  Bytes blob(int col) const;
  bool isNull(int col) const;

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool failed_ = false;
};

class Database {
public:
  // Opens or creates the database file. Errors name the file.
  static Result<std::unique_ptr<Database>> open(const std::filesystem::path& file);
  // Opens an existing database for reading only: nothing is created beside it
  // (no -wal or -shm file where none was), nothing in it changes. A file that
  // is no database, or cannot be read, is an error naming it.
  static Result<std::unique_ptr<Database>> openReadOnly(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Statements without results, separated by semicolons.
  Status exec(std::string_view sql);
  // A statement; a bad statement is a programming fault and fails every step.
  Statement prepare(std::string_view sql);
  std::int64_t lastInsertId() const;
  // The reason for the last failure, for messages: in Korean, then SQLite's
  // own words for a bug report ("데이터베이스 파일이 아닙니다 — SQLite: file is not a database").
  std::string lastError() const;
  const std::filesystem::path& file() const { return file_; }

private:
  Database(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
  sqlite3* db_;
  std::filesystem::path file_;
  std::filesystem::path scratch_;  // a private copy read in place of the file, removed with it
};

// SQLite's result code in words, with SQLite's own text after it.
std::string sqliteReason(int code, std::string_view sqliteText);

}  // namespace ternolk::history
