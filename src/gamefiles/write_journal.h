#pragma once
// The hook through which every write of a game file is recorded before it
// happens. GameFolder takes the folder's write lock, asks the journal of its
// write session to commit an entry (the bytes before and after each area) and
// writes only when that succeeded; after the bytes reached the disk it marks
// the entry done. A session without a journal writes exactly as before.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

namespace ternolk::gamefiles {

class GameFolder;

// What the caller says about a write: a short Korean description for the user
// ("3번 세이브 · 장수 42 관우"), and for the history's own writes which entry
// they reverse and what kind of write they are.
struct WriteNote {
  std::string_view description;
  std::int64_t reverses = 0;        // entry id an undo or repair puts back; 0 for none
  std::string_view kind = "write";  // "write", "undo", "restore", "repair"
  // The bytes the writer believes each area holds now, one per area (for
  // example what an editor loaded minutes ago). When the file holds other
  // bytes, another program changed them: nothing is written and the error's
  // kind is ErrorKind::Changed. Only bytes the write changes count. Empty:
  // the bytes the write session read are compared instead, when it
  // remembers its reads.
  std::span<const Bytes> expected = {};
  // The group the entry belongs to; set by GameFolder from the session's open WriteGroup.
  std::int64_t group = 0;
};

struct JournalArea {
  std::uint64_t offset = 0;
  Bytes before;
  Bytes after;
};

class WriteJournal {
public:
  virtual ~WriteJournal() = default;
  // The folder's write lock, held by one process at a time and counted within
  // a process. Waits a few seconds for another writer, then fails with a
  // message that says so.
  virtual Status lock(const GameFolder& folder) = 0;
  virtual void unlock(const GameFolder& folder) = 0;
  // Commits an entry for a write of `file` (the name as found in the folder).
  // An error means the write must not happen; its message says why.
  virtual Result<std::int64_t> begin(const GameFolder& folder, std::string_view file, const WriteNote& note,
                                     const std::vector<JournalArea>& areas) = 0;
  // The file holds the after-bytes and they reached the disk.
  virtual void done(const GameFolder& folder, std::int64_t id) = 0;
  // The file is known to hold the bytes before the entry; the entry is dropped.
  virtual void cancel(const GameFolder& folder, std::int64_t id) = 0;
  // Writes of several files that make one change: committed as unfinished
  // before the first of them, finished after the last. A group left
  // unfinished is put back whole by the history's start-up check.
  virtual Result<std::int64_t> beginGroup(const GameFolder& folder, std::string_view description) = 0;
  virtual Status endGroup(const GameFolder& folder, std::int64_t group) = 0;
  // Every entry of the group was put back and dropped.
  virtual void dropGroup(const GameFolder& folder, std::int64_t group) = 0;
};

// The fault tests' hooks, compiled into test builds only (TERNOLK_TEST_HOOKS);
// elsewhere they are nothing.
#ifdef TERNOLK_TEST_HOOKS
// When the environment names `step` in TERNOLK_TEST_STOP_AT, the process ends
// on the spot, as a power cut or a kill would end it. Does nothing otherwise.
void testStopAt(std::string_view step);
// True when the environment names `step` in TERNOLK_TEST_FAIL_AT; the caller
// then fails there as a full disk would.
bool testFailAt(std::string_view step);
// When TERNOLK_TEST_PATCH_AT names `step`, the bytes TERNOLK_TEST_PATCH gives
// ("FILE:OFFSET:HEX") are written into FILE there: another program's write
// landing between a read and a write. No command is run.
void testPatchAt(std::string_view step);
#else
inline void testStopAt(std::string_view) {}
inline bool testFailAt(std::string_view) { return false; }
inline void testPatchAt(std::string_view) {}
#endif

}  // namespace ternolk::gamefiles
