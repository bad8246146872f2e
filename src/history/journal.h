#pragma once
// The journal of the editor's and ternolk-cli's write sessions: it keeps one
// store per game folder under the data directory and records every game-file
// write there before it happens. One per process (it holds the folders'
// write locks): the program makes it at start and hands it to its session.
#include <filesystem>
#include <functional>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "gamefiles/write_journal.h"
#include "history/store.h"
#include "platform/lock_file.h"

namespace ternolk::history {

// $XDG_DATA_HOME/ternolk, or ~/.local/share/ternolk when XDG_DATA_HOME is
// unset, empty or relative (%LOCALAPPDATA%\Ternolk on Windows); empty when no
// home can be found, and a journal over an empty directory refuses to write.
std::filesystem::path dataDirectory();

class Journal : public gamefiles::WriteJournal {
public:
  explicit Journal(std::filesystem::path dataDir = dataDirectory());
  ~Journal() override;

  const std::filesystem::path& dataDir() const { return dataDir_; }

  // The store of a game folder, opened on first use and kept; a failure is
  // not kept, so a later attempt (after the user made room) may succeed.
  // Without `create`, a folder never written has no store: nullptr.
  Result<Store*> store(const gamefiles::GameFolder& folder, bool create = true);
  // The store for reading: the one this process writes through when it has it
  // open, else the database opened read-only (creating, repairing and noting
  // nothing). nullptr when the folder was never written.
  Result<std::shared_ptr<Store>> readStore(const gamefiles::GameFolder& folder);
  // The store this journal has open for the folder; nullptr when none is open yet.
  Store* openStore(const gamefiles::GameFolder& folder) const;

  // An advisory lock on a file in the folder's history directory. Taken
  // anew (not only counted up), it first settles what a stopped writer left:
  // writes found finished or never begun quietly, unfinished groups put back.
  // A lock file that cannot be opened is refused (ErrorKind::ReadOnly) naming
  // it; one another writer keeps is ErrorKind::Busy.
  Status lock(const gamefiles::GameFolder& folder) override;
  void unlock(const gamefiles::GameFolder& folder) override;
  // Refused while an unfinished write waits for the user (repair or keep).
  Result<std::int64_t> begin(const gamefiles::GameFolder& folder, std::string_view file,
                             const gamefiles::WriteNote& note,
                             const std::vector<gamefiles::JournalArea>& areas) override;
  void done(const gamefiles::GameFolder& folder, std::int64_t id) override;
  void cancel(const gamefiles::GameFolder& folder, std::int64_t id) override;
  Result<std::int64_t> beginGroup(const gamefiles::GameFolder& folder, std::string_view description) override;
  Status endGroup(const gamefiles::GameFolder& folder, std::int64_t group) override;
  void dropGroup(const gamefiles::GameFolder& folder, std::int64_t group) override;

  // A group this process is writing right now (not one a stop left behind).
  bool groupOpen(std::int64_t group) const { return openGroups_.count(group) > 0; }
  // How long a writer waits for another one (a few seconds by default).
  void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  std::chrono::milliseconds lockWait() const { return lockWait_; }
  // Told (true) when a writer or reader starts waiting for another program
  // and (false) when the wait is over, taken or given up: the window says so.
  void setWaitNotice(std::function<void(bool waiting)> notice) { waitNotice_ = std::move(notice); }
  void tellWaiting(bool waiting) const {
    if (waitNotice_) waitNotice_(waiting);
  }
  // The folder's lock file (it may not exist).
  std::filesystem::path lockFile(const gamefiles::GameFolder& folder) const;

private:
  struct Held {
    std::unique_ptr<platform::LockFile> file;
    int count = 0;
  };
  std::filesystem::path dataDir_;
  std::map<std::string, std::unique_ptr<Store>> stores_;
  std::map<std::string, Held> locks_;
  std::set<std::string> cleaned_;
  std::set<std::int64_t> openGroups_;
  std::chrono::milliseconds lockWait_{5000};
  std::function<void(bool)> waitNotice_;
};

// A reader's wait for the folder's writers: while it lives, no other program
// writes the folder (it holds the lock file). It creates nothing: a folder
// whose history has no lock file was never written and is not waited on.
class ReadLock {
public:
  ReadLock(const Journal& journal, const gamefiles::GameFolder& folder);
  ~ReadLock();
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  // Success, or ErrorKind::Busy when a writer kept the folder past the wait.
  const Status& status() const { return status_; }

private:
  std::unique_ptr<platform::LockFile> file_;
  Status status_;
};

// The journal the folder's write session records into; nullptr when it has
// none (a window under test), and the caller reads the history through one of its own.
Journal* journalOf(const gamefiles::GameFolder& folder);

}  // namespace ternolk::history
