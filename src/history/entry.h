#pragma once
// One journal entry as stored: which file, what the caller said, and the
// bytes before and after each area it wrote.
#include <cstdint>
#include <string>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/write_journal.h"

namespace ternolk::history {

using Area = gamefiles::JournalArea;

// pending: committed, the write not known to have finished;
// done: written and flushed;
// torn: a write found unfinished at start-up and then settled (put back or kept as found).
// A group is pending until its last write is done; done then, torn when a
// stop left it unfinished and it was put back.
inline constexpr const char* kPending = "pending";
inline constexpr const char* kDone = "done";
inline constexpr const char* kTorn = "torn";

struct Entry {
  std::int64_t id = 0;
  std::string time;  // local time, 2026-12-14T15:02:11
  std::string file;  // the name as found in the game folder
  std::string description;
  std::string kind;         // write, undo, restore, repair
  std::int64_t undoOf = 0;  // the entry this one reverses; 0 for none
  std::string state;
  // The change of several files this entry is part of (0 for none) and what
  // the change was called; its entries are listed, undone and settled as one.
  std::int64_t group = 0;
  std::string groupDescription;
  std::vector<Area> areas;
  // Why the stored areas do not fit together (a damaged database: before- and
  // after-bytes of different lengths, an offset no file has); empty when they
  // do. Such an entry is listed with this note and never undone or put back.
  std::string damage;

  bool done() const { return state == kDone; }
};

// True when some byte of `a` lies in some area of `b`.
bool overlaps(const Entry& a, const Entry& b);

}  // namespace ternolk::history
