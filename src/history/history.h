#pragma once
// What a user does with the history of one game folder: list the entries,
// undo one (as a new entry, so an undo can be undone), put a whole original
// back, and settle writes that a stop of the program left unfinished.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/entry.h"
#include "history/journal.h"

namespace ternolk::history {

enum class UndoState {
  Ready,           // the file still holds the entry's after-bytes
  Unknown,         // no entry with that id
  NotFinished,     // the entry's write never finished
  AlreadyUndone,   // the file holds the before-bytes again
  LaterChanges,    // later entries changed the same bytes; undo them first
  ChangedOutside,  // the bytes differ and no entry explains it
  FileProblem,     // the file cannot be read
  Damaged,         // the entry's stored bytes do not fit together
};

struct UndoCheck {
  UndoState state = UndoState::Ready;
  // Later entries in effect that overlap, newest first: undone in this order,
  // they let the entry be undone.
  std::vector<std::int64_t> later;
  std::string message;  // Korean, empty when Ready
};

// A write a stop of the program left unfinished: its file holds neither the
// bytes before nor the bytes after.
struct TornWrite {
  Entry entry;
};

class History {
public:
  History(Journal& journal, gamefiles::GameFolder folder);

  // Reading (entries, checks, originals, unfinished writes, lost entries)
  // opens the history read-only: it creates, repairs and notes nothing.
  Result<std::vector<Entry>> entries() const;

  UndoCheck checkUndo(std::int64_t id) const;
  // Writes the entry's before-bytes back as a new entry of kind "undo". Refused
  // unless checkUndo says Ready; with `overwriteOutside` also when the bytes
  // were changed outside the editor (the user was asked).
  Status undo(std::int64_t id, bool overwriteOutside = false);
  // What another program changed since entry `id` (and its group) in the bytes
  // the entry changed: each area with the entry's after-bytes as `before` and
  // the file's bytes there now as `after`, so the describers name the fields
  // an undo would write over ("충성 70 → 10"). Empty when nothing changed.
  Result<Entry> changedOutside(std::int64_t id) const;

  // Files of this folder whose original is kept.
  Result<std::vector<std::string>> originals() const;
  // The whole file as it was before the first write the history holds.
  Status restoreOriginal(std::string_view file);

  // Entries committed but never marked done: those whose file holds the after-
  // bytes are marked done, those holding the before-bytes never happened and
  // are dropped; the rest are returned for the user to decide.
  Result<std::vector<TornWrite>> settleUnfinished();
  // Puts a torn write's before-bytes back (as a new entry of kind "repair").
  Status repairTorn(std::int64_t id);
  // Leaves the file as it is and stops asking.
  Status keepTorn(std::int64_t id);

  // Writes left unfinished (a stop of some program in the middle of a write)
  // that nobody settled yet, oldest first, never one this process is writing
  // now. Reads nothing of the game files and writes nothing.
  Result<std::vector<Entry>> unfinished() const;
  // A note for the user when the database was found emptied while kept
  // originals show it held entries; empty otherwise.
  std::string lostEntries() const;

  // The id of the newest entry, 0 when none (for callers that show what they just did).
  std::int64_t newestId() const;

  // Writes a stop left unfinished that nobody settled, as settleUnfinished
  // would find them, but read-only: those whose file holds the bytes before
  // or after are left out, nothing is marked or dropped.
  Result<std::vector<TornWrite>> tornWrites() const;

private:
  // The store to read (read-only unless this process writes through it).
  Result<Store*> store() const;
  // The store to write through; nullptr when the folder was never written.
  Result<Store*> writableStore() const;
  // The history's own writes go through a session of their own over the
  // journal: never part of a caller's group, never its remembered reads.
  const gamefiles::GameFolder& writer() const { return writer_; }
  Result<std::vector<Bytes>> currentBytes(const Entry& e) const;

  Journal& journal_;
  gamefiles::GameFolder folder_;
  gamefiles::GameFolder writer_;
  mutable std::shared_ptr<Store> reader_;
};

// Entries whose change is in effect: not reversed by an undo or repair that is
// itself in effect. Indexed like `entries` (newest first).
std::vector<bool> inEffect(const std::vector<Entry>& entries);

// One line of the history as people read it, in the window and on the command
// line alike: an entry, or every entry of one change of several files (a
// group) together wherever they stand, at the place of its newest entry.
struct ListedChange {
  std::vector<std::size_t> members;  // indices into the entries, newest first
  bool grouped = false;              // a change of several files
  std::string description;           // the group's words, else the entry's
  std::vector<std::string> files;    // each once, in the members' order
  bool pending = false, torn = false;
  bool effective = false;  // some member's change is in effect
  bool undone = false;     // every member written, none in effect any more
};
std::vector<ListedChange> listChanges(const std::vector<Entry>& entries);

}  // namespace ternolk::history
