#pragma once
// The one place that opens game files. Names are matched without regard to
// letter case (a folder copied from Windows may hold D_SCE.S8 or d_sce.s8).
// Every access opens the file, transfers one area and closes it again. Game
// files are never created, extended or truncated; only scratch files may be.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"
#include "gamefiles/game_files.h"
#include "gamefiles/write_journal.h"
#include "gamefiles/write_session.h"

namespace ternolk::gamefiles {

// One area of a file to write: bytes at an offset.
struct Area {
  std::uint64_t offset = 0;
  Bytes bytes;
};

// Copies share the write session they were made with; a folder made without
// one gets a session of its own (no journal, reads not remembered), which
// reads but does not write game files. A folder writes game files only
// through a session with a journal: every write of the programs is journaled
// first (test builds alone can make a session that writes without one, see
// WriteSession::unjournaled).
class GameFolder {
public:
  GameFolder() : GameFolder(std::filesystem::path()) {}
  // An empty root means the process's current directory.
  explicit GameFolder(std::filesystem::path root, std::shared_ptr<WriteSession> session = nullptr)
      : root_(std::move(root)), session_(session ? std::move(session) : std::make_shared<WriteSession>()) {}

  const std::filesystem::path& root() const { return root_; }

  // The file's path inside the folder, whatever its letter case, spelled as
  // the folder lists it (the kept copy for a file of withOriginals); nullopt when absent.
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
  // With a journal, the folder's write lock is held from the read of the bytes
  // to be overwritten until the entry is marked done, and the entry (the
  // description, the bytes before and after) is committed to the disk first;
  // when it cannot be, nothing is written and the error says why. Bytes another
  // program changed since they were read give ErrorKind::Changed (see WriteNote).
  Status write(std::string_view name, const std::vector<Area>& areas, const WriteNote& note) const;
  Status write(std::string_view name, const std::vector<Area>& areas, std::string_view description = {}) const {
    return write(name, areas, WriteNote{description});
  }
  Status write(std::string_view name, std::uint64_t offset, ByteSpan bytes, std::string_view description = {}) const;

  // Replaces a whole game file by `bytes` of the same length: a temporary file in
  // the folder, flushed, then renamed over the game file, so the file is either
  // wholly old or wholly new. The journal records the ranges that differ.
  Status replaceWhole(std::string_view name, ByteSpan bytes, const WriteNote& note) const;

  // The session read some bytes of the file (when it remembers its reads).
  bool wasRead(std::string_view name) const;
  // The session this folder's reads and writes belong to (never null).
  const std::shared_ptr<WriteSession>& session() const { return session_; }
  // The journal this folder's writes go through (none: the folder only reads).
  WriteJournal* journal() const { return session_->journal(); }
  // A copy in `session`.
  GameFolder withSession(std::shared_ptr<WriteSession> session) const {
    GameFolder out(root_, std::move(session));
    out.overlay_ = overlay_;
    return out;
  }
  // A copy in a new session of its own whose writes go through `journal`.
  GameFolder withJournal(WriteJournal* journal) const { return withSession(std::make_shared<WriteSession>(journal)); }
  // The folder as it was before its changes: each of `files` (a name, any
  // letter case, and the kept copy to read in its place) reads from its copy,
  // every other file from the folder. Nothing is written through it (every
  // write is refused), in a session of its own.
  GameFolder withOriginals(std::vector<std::pair<std::string, std::filesystem::path>> files) const;

  // Scratch files (the program's own bitmaps in the folder) may be created or
  // extended, under the export rule's checks (see writeScratchFile).
  Status writeScratch(std::string_view name, std::uint64_t offset, ByteSpan bytes) const;

  // The folder as one absolute path: the same text for every copy and spelling.
  std::string key() const;

private:
  std::filesystem::path dir() const;
  Error notWritable(std::string_view name) const;
  Error notJournaled(std::string_view name) const;
  std::filesystem::path root_;
  std::shared_ptr<WriteSession> session_;
  std::shared_ptr<const std::vector<std::pair<std::string, std::filesystem::path>>> overlay_;
};

// Holds the folder's write lock while it lives (nothing without a journal).
// A command that reads a record, changes a field and writes it back holds one
// across all three, so no other program's write falls in between.
class WriteLock {
public:
  explicit WriteLock(const GameFolder& folder);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  // Success, or why the lock could not be had (another writer kept it).
  const Status& status() const { return status_; }

private:
  GameFolder folder_;
  WriteJournal* journal_ = nullptr;
  Status status_;
};

// Writes of several files that make one change (a picture and the record that
// names it): one entry each, one group in the history, undone as one. While
// it lives and is not committed, every write of its session to the folder
// belongs to it; the write lock is held while it lives. Not committed, it puts back what its writes changed, newest
// first.
class WriteGroup {
public:
  WriteGroup(const GameFolder& folder, std::string_view description);
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Success, or why nothing may be written.
  const Status& status() const { return status_; }
  Status commit();
  // Puts back the bytes before every write of the group; an error when that
  // failed too (the history's start-up check then finishes the job).
  Status rollback();
  // Writes of the session to `folderKey` join it now.
  bool takes(const std::string& folderKey) const { return open_ && key_ == folderKey; }

private:
  friend class GameFolder;
  struct Written {
    std::string file;
    std::vector<Area> before;
    std::int64_t entry = 0;
  };
  GameFolder folder_;
  std::string key_;
  WriteLock lock_;
  std::int64_t id_ = 0;
  Status status_;
  bool open_ = false;
  std::vector<Written> written_;
};

// Byte ranges where two equally long files differ; runs closer than `gap`
// bytes are joined so a changed picture is one area, not hundreds.
std::vector<JournalArea> differingAreas(ByteSpan before, ByteSpan after, std::size_t gap = 32);

// True for a bare name (any letter case) of the game's own files that the
// editor writes: D_sce.s8, svd_00.sav..svd_08.sav, svd_sys.sav, P_main.s8,
// G_MAINDY.S8. Names read from elsewhere (the history's database) are
// accepted as game files only when this holds.
bool isGameFileName(std::string_view name);
// Those names, the scenario file first and the nine saves in slot order.
std::vector<std::string> gameFileNames();

// Whether `folder` can be a game folder: an existing folder (not a file, not
// a name that does not exist), and with `needGameFiles` one holding at least
// one of the game's files (SAM8.EXE or a file the editor writes). The error
// says the folder is not a game folder, naming it (ErrorKind::Missing).
Status checkGameFolder(const GameFolder& folder, bool needGameFiles = false);

// Korean messages shared by every file access.
Error missingFile(std::string_view name);
Error shortFile(std::string_view name, std::uint64_t have, std::uint64_t need);
Error unreadableFile(std::string_view name);
Error readOnlyFile(std::string_view name);
// A failed write with the system's reason (입출력 오류, 디스크 공간 부족, …);
// a refused permission keeps the read-only text.
Error writeError(std::string_view name, int err);
// The system's reason for a failed write in words ("입출력 오류"); empty for others.
std::string writeFailureReason(int err);
Error changedFile(std::string_view name);

}  // namespace ternolk::gamefiles
