#include "history/journal.h"

#include <cerrno>
#include <thread>

#include "history/history.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/places.h"
#include "platform/text_path.h"

namespace ternolk::history {
namespace fs = std::filesystem;

fs::path dataDirectory() { return platform::dataFolder().value_or(fs::path()); }

namespace {

// Without a place of its own the history would land in whatever folder the
// program was started from, and be lost from the next one: nothing is written.
Error noDataDirectory() {
  return Error{ErrorKind::ReadOnly,
               "변경 기록을 둘 폴더를 찾을 수 없어 쓰지 않았습니다 (사용자 폴더를 알 수 없습니다: HOME 또는 "
               "XDG_DATA_HOME을 절대 경로로 정하십시오)"};
}

}  // namespace

Journal::Journal(fs::path dataDir) : dataDir_(std::move(dataDir)) {}
Journal::~Journal() = default;

Result<Store*> Journal::store(const gamefiles::GameFolder& folder, bool create) {
  const std::string key = storeKey(folder.root());
  if (auto it = stores_.find(key); it != stores_.end()) return it->second.get();
  if (dataDir_.empty()) {
    if (!create) return static_cast<Store*>(nullptr);
    return noDataDirectory();
  }
  std::error_code ec;
  if (!create && !fs::exists(dataDir_ / platform::pathFromUtf8(key) / "history.sqlite3", ec))
    return static_cast<Store*>(nullptr);
  auto opened = Store::open(dataDir_, folder.root());
  if (!opened) return opened.error();
  Store* s = opened->get();
  stores_[key] = std::move(*opened);
  return s;
}

Store* Journal::openStore(const gamefiles::GameFolder& folder) const {
  auto it = stores_.find(storeKey(folder.root()));
  return it == stores_.end() ? nullptr : it->second.get();
}

Result<std::shared_ptr<Store>> Journal::readStore(const gamefiles::GameFolder& folder) {
  // Not owned: the open store lives as long as this journal.
  if (Store* open = openStore(folder)) return std::shared_ptr<Store>(open, [](Store*) {});
  // Without a place there is no history to read (never one in the current folder).
  if (dataDir_.empty()) return std::shared_ptr<Store>();
  auto opened = Store::openReadOnly(dataDir_, folder.root());
  if (!opened) return opened.error();
  return std::shared_ptr<Store>(std::move(*opened));
}

fs::path Journal::lockFile(const gamefiles::GameFolder& folder) const {
  return dataDir_ / platform::pathFromUtf8(storeKey(folder.root())) / "write.lock";
}

Status Journal::lock(const gamefiles::GameFolder& folder) {
  const std::string key = storeKey(folder.root());
  if (dataDir_.empty()) return noDataDirectory();
  if (locks_.count(key) && locks_[key].count > 0) {
    ++locks_[key].count;
    return Status::success();
  }
  // A name that is no folder gets no history of its own.
  if (auto st = gamefiles::checkGameFolder(folder); !st) return st;
  Held& held = locks_[key];
  std::error_code ec;
  fs::create_directories(dataDir_ / platform::pathFromUtf8(key), ec);
  const fs::path file = dataDir_ / platform::pathFromUtf8(key) / "write.lock";
  held.file = std::make_unique<platform::LockFile>();
  // Writing without the lock could interleave with another writer: refused.
  if (!held.file->open(file)) {
    const int err = errno;
    locks_.erase(key);
    const std::string reason = gamefiles::writeFailureReason(err);
    return Error{ErrorKind::ReadOnly,
                 "변경 기록의 잠금 파일을 열 수 없어 쓰지 않았습니다: " + platform::utf8Path(file) +
                     (reason.empty() ? std::string() : " (" + reason + ")")};
  }
  const auto until = std::chrono::steady_clock::now() + lockWait_;
  bool told = false;
  for (;;) {
    const auto attempt = held.file->tryLock();
    if (attempt == platform::LockFile::Try::Taken) break;
    if (attempt == platform::LockFile::Try::Failed || std::chrono::steady_clock::now() >= until) {
      locks_.erase(key);
      if (told) tellWaiting(false);
      return Error{ErrorKind::Busy,
                   "다른 프로그램이 이 게임 폴더의 파일을 쓰고 있어 쓰지 않았습니다. 잠시 뒤에 다시 "
                   "하십시오: " +
                       platform::utf8Path(folder.root())};
    }
    if (!told) tellWaiting(told = true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (told) tellWaiting(false);
  held.count = 1;
  // What a stopped writer left is settled before anything is read for a new write.
  if (auto s = store(folder, false); s && *s) {
    if (cleaned_.insert(key).second) (*s)->removePartialCopies();
    // What cannot be settled now stays pending, and the write's own entry is
    // then refused naming it (begin below): nothing is lost by going on.
    (void)History(*this, folder).settleUnfinished();
  }
  return Status::success();
}

void Journal::unlock(const gamefiles::GameFolder& folder) {
  auto it = locks_.find(storeKey(folder.root()));
  if (it == locks_.end() || it->second.count == 0) return;
  if (--it->second.count > 0) return;
  locks_.erase(it);
}

Result<std::int64_t> Journal::begin(const gamefiles::GameFolder& folder, std::string_view file,
                                    const gamefiles::WriteNote& note,
                                    const std::vector<gamefiles::JournalArea>& areas) {
  auto s = store(folder);
  if (!s)
    return Error{ErrorKind::Other,
                 "변경 기록을 남길 수 없어 파일을 쓰지 않았습니다: " + std::string(file) + "\n" + s.error().message};
  // A write over an unfinished one would bury it: the user decides first.
  if (note.kind != std::string_view("repair")) {
    auto torn = (*s)->pending();
    if (!torn) return torn.error();
    for (const auto& e : *torn) {
      if (e.group && groupOpen(e.group)) continue;
      return Error{ErrorKind::Other, "끝나지 않은 쓰기가 있어 파일을 쓰지 않았습니다: #" + std::to_string(e.id) + " " +
                                         e.file + " " + e.description + " (되돌리려면: history repair " +
                                         std::to_string(e.id) + ", 그대로 두려면: history keep " +
                                         std::to_string(e.id) + ", 편집기는 시작할 때 묻습니다)"};
    }
  }
  return (*s)->begin(folder, file, note, areas);
}

Result<std::int64_t> Journal::beginGroup(const gamefiles::GameFolder& folder, std::string_view description) {
  auto s = store(folder);
  if (!s) return Error{ErrorKind::Other, "변경 기록을 남길 수 없어 파일을 쓰지 않았습니다.\n" + s.error().message};
  auto id = (*s)->beginGroup(description);
  if (id) openGroups_.insert(*id);
  return id;
}

Status Journal::endGroup(const gamefiles::GameFolder& folder, std::int64_t group) {
  // Closed even if the store fails below: from here on, a pending entry of this group blocks
  // begin().
  openGroups_.erase(group);
  auto s = store(folder);
  if (!s) return s.error();
  return (*s)->setGroupState(group, kDone);
}

void Journal::dropGroup(const gamefiles::GameFolder& folder, std::int64_t group) {
  openGroups_.erase(group);
  // The store deletes the group's row only when no entry names it.
  if (auto s = store(folder)) (void)(*s)->dropGroup(group);
}

// A lost "done" mark is found at the next start and settled by comparing bytes,
// so neither call can make a finished write fail.
void Journal::done(const gamefiles::GameFolder& folder, std::int64_t id) {
  if (auto s = store(folder)) (void)(*s)->markDone(id);
}

void Journal::cancel(const gamefiles::GameFolder& folder, std::int64_t id) {
  if (auto s = store(folder)) (void)(*s)->drop(id);
}

ReadLock::ReadLock(const Journal& journal, const gamefiles::GameFolder& folder) {
  const fs::path file = journal.lockFile(folder);
  // Never written: nothing to wait on, and nothing is made for it.
  if (platform::kindOf(file) != platform::FileKind::Regular) return;
  file_ = std::make_unique<platform::LockFile>();
  if (!file_->open(file)) {  // a lock file this reader may not open: nothing to wait on either
    file_.reset();
    return;
  }
  const auto until = std::chrono::steady_clock::now() + journal.lockWait();
  bool told = false;
  for (;;) {
    const auto attempt = file_->tryLock();
    if (attempt == platform::LockFile::Try::Taken) {
      if (told) journal.tellWaiting(false);
      return;
    }
    if (attempt == platform::LockFile::Try::Failed || std::chrono::steady_clock::now() >= until) {
      if (told) journal.tellWaiting(false);
      file_.reset();
      if (attempt == platform::LockFile::Try::Busy)
        status_ = Error{ErrorKind::Busy,
                        "다른 프로그램이 이 게임 폴더의 파일을 쓰고 있어 읽지 않았습니다. 잠시 뒤에 "
                        "다시 하십시오: " +
                            platform::utf8Path(folder.root())};
      return;
    }
    if (!told) journal.tellWaiting(told = true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ReadLock::~ReadLock() = default;

Journal* journalOf(const gamefiles::GameFolder& folder) { return dynamic_cast<Journal*>(folder.journal()); }

}  // namespace ternolk::history
