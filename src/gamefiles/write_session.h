#pragma once
// One writer's state, passed to whoever writes through the GameFolder that
// carries it: the journal its writes go through (and with it the folder's
// write lock), the change group open now, the bytes it read of each game file,
// and whether the user allowed a write over bytes another program changed.
// The editor keeps one for its run, ternolk-cli one per command; nothing of
// it is global to the process.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamefiles/bytes.h"

namespace ternolk::gamefiles {

class WriteGroup;
class WriteJournal;

class WriteSession {
public:
  // Writes go through `journal` (the history's, which also holds the write
  // lock). Without one the session only reads: every write of a game file
  // through it is refused. With `rememberReads`, a save compares what was
  // read of a file with the file now.
  explicit WriteSession(WriteJournal* journal = nullptr, bool rememberReads = false)
      : journal_(journal), remember_(rememberReads) {}
  WriteSession(const WriteSession&) = delete;
  WriteSession& operator=(const WriteSession&) = delete;

  WriteJournal* journal() const { return journal_; }

#ifdef TERNOLK_TEST_HOOKS
  // Test builds only: a session that writes game files without a journal (a
  // test's synthetic folder has no history). The programs cannot make one.
  static std::shared_ptr<WriteSession> unjournaled(bool rememberReads = false) {
    auto s = std::make_shared<WriteSession>(nullptr, rememberReads);
    s->unjournaled_ = true;
    return s;
  }
  bool writesWithoutJournal() const { return unjournaled_; }
#else
  static constexpr bool writesWithoutJournal() { return false; }
#endif

  bool remembersReads() const { return remember_; }
  // Off forgets what was read.
  void setRememberReads(bool on);
  // The bytes at `offset` of the file with absolute path `file` as read or written now.
  void remember(const std::string& file, std::uint64_t offset, ByteSpan bytes);
  // Some bytes of the file with absolute path `file` were read (or written) in this session.
  bool hasRead(const std::string& file) const { return read_.count(file) > 0; }
  // True when a byte the write changes (where `written` differs from `now`,
  // the area as the file holds it) was read as something else than `now`.
  bool changedSinceRead(const std::string& file, std::uint64_t offset, ByteSpan now, ByteSpan written) const;

  // The user said yes to overwriting what another program changed (while an
  // OverwriteChanged of this session lives).
  bool overwriteAllowed() const { return overwrite_ > 0; }

  // The group open for the game folder `folderKey` (GameFolder::key()); nullptr when none.
  WriteGroup* openGroup(const std::string& folderKey) const;

private:
  friend class OverwriteChanged;
  friend class WriteGroup;
  struct Chunk {
    std::uint64_t offset;
    Bytes bytes;
    std::uint64_t end() const { return offset + bytes.size(); }
  };
  WriteJournal* journal_;
  bool remember_;
#ifdef TERNOLK_TEST_HOOKS
  bool unjournaled_ = false;
#endif
  int overwrite_ = 0;
  std::map<std::string, std::vector<Chunk>> read_;
  std::vector<WriteGroup*> groups_;
};

// While one lives, the session's writes go ahead over bytes another program
// changed (the user was asked and said so). Nothing without a session.
class OverwriteChanged {
public:
  explicit OverwriteChanged(WriteSession* session) : session_(session) {
    if (session_) ++session_->overwrite_;
  }
  ~OverwriteChanged() {
    if (session_) --session_->overwrite_;
  }
  OverwriteChanged(const OverwriteChanged&) = delete;
  OverwriteChanged& operator=(const OverwriteChanged&) = delete;

private:
  WriteSession* session_;
};

// True when some byte of `written` differs from `now` at a place where
// `expected` (what the writer believes the area holds) differs from `now`
// too: another program changed a byte this write would change. Areas of
// different lengths always differ.
bool changedUnderWrite(ByteSpan expected, ByteSpan now, ByteSpan written);

}  // namespace ternolk::gamefiles
