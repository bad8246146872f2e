#pragma once
// The hook through which every write of a game file is recorded before it
// happens. GameFolder asks the journal to commit an entry (the bytes before and
// after each area) and writes only when that succeeded; after the bytes reached
// the disk it marks the entry done. A process without a journal installed
// writes exactly as before.
#include <cstdint>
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
  std::int64_t reverses = 0;     // entry id an undo or repair puts back; 0 for none
  std::string_view kind = "write";  // "write", "undo", "restore", "repair"
};

struct JournalArea {
  std::uint64_t offset = 0;
  Bytes before;
  Bytes after;
};

class WriteJournal {
public:
  virtual ~WriteJournal() = default;
  // Commits an entry for a write of `file` (the name as found in the folder).
  // An error means the write must not happen; its message says why.
  virtual Result<std::int64_t> begin(const GameFolder& folder, std::string_view file, const WriteNote& note,
                                     const std::vector<JournalArea>& areas) = 0;
  // The file holds the after-bytes and they were flushed to the system.
  virtual void done(const GameFolder& folder, std::int64_t id) = 0;
  // The write failed before touching the file; the entry is dropped.
  virtual void cancel(const GameFolder& folder, std::int64_t id) = 0;
};

// The journal every GameFolder without one of its own uses; nullptr for none.
// Installed once at start-up by the editor and ternolk-cli.
void installWriteJournal(WriteJournal* journal);
WriteJournal* installedWriteJournal();

}  // namespace ternolk::gamefiles
