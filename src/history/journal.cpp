#include "history/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "history/history.h"

namespace ternolk::history {
namespace fs = std::filesystem;

fs::path dataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ternolk";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "ternolk";
  return fs::path(".ternolk");
}

Journal::Journal(fs::path dataDir) : dataDir_(std::move(dataDir)) {}
Journal::~Journal() = default;

Result<Store*> Journal::store(const gamefiles::GameFolder& folder, bool create) {
  const std::string key = storeKey(folder.root());
  if (auto it = stores_.find(key); it != stores_.end()) return it->second.get();
  std::error_code ec;
  if (!create && !fs::exists(dataDir_ / key / "history.sqlite3", ec)) return static_cast<Store*>(nullptr);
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
  auto opened = Store::openReadOnly(dataDir_, folder.root());
  if (!opened) return opened.error();
  return std::shared_ptr<Store>(std::move(*opened));
}

fs::path Journal::lockFile(const gamefiles::GameFolder& folder) const {
  return dataDir_ / storeKey(folder.root()) / "write.lock";
}

Status Journal::lock(const gamefiles::GameFolder& folder) {
  const std::string key = storeKey(folder.root());
  if (locks_.count(key) && locks_[key].count > 0) {
    ++locks_[key].count;
    return Status::success();
  }
  // A name that is no folder gets no history of its own.
  if (auto st = gamefiles::checkGameFolder(folder); !st) return st;
  Held& held = locks_[key];
  std::error_code ec;
  fs::create_directories(dataDir_ / key, ec);
  const fs::path file = dataDir_ / key / "write.lock";
  held.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Writing without the lock could interleave with another writer: refused.
  if (held.fd < 0) {
    const int err = errno;
    locks_.erase(key);
    const std::string reason = gamefiles::writeFailureReason(err);
    return Error{ErrorKind::ReadOnly, "변경 기록의 잠금 파일을 열 수 없어 쓰지 않았습니다: " + file.string() +
                                          (reason.empty() ? std::string() : " (" + reason + ")")};
  }
  const auto until = std::chrono::steady_clock::now() + lockWait_;
  while (::flock(held.fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
      ::close(held.fd);
      locks_.erase(key);
      return Error{ErrorKind::Busy, "다른 프로그램이 이 게임 폴더의 파일을 쓰고 있어 쓰지 않았습니다. 잠시 뒤에 다시 "
                                    "하십시오: " + folder.root().string()};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  held.count = 1;
  // What a stopped writer left is settled before anything is read for a new write.
  if (auto s = store(folder, false); s && *s) {
    if (cleaned_.insert(key).second) (*s)->removePartialCopies();
    History(*this, folder).settleUnfinished();
  }
  return Status::success();
}

void Journal::unlock(const gamefiles::GameFolder& folder) {
  auto it = locks_.find(storeKey(folder.root()));
  if (it == locks_.end() || it->second.count == 0) return;
  if (--it->second.count > 0) return;
  if (it->second.fd >= 0) {
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
  }
  locks_.erase(it);
}

Result<std::int64_t> Journal::begin(const gamefiles::GameFolder& folder, std::string_view file,
                                    const gamefiles::WriteNote& note, const std::vector<gamefiles::JournalArea>& areas) {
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
  openGroups_.erase(group);
  auto s = store(folder);
  if (!s) return s.error();
  return (*s)->setGroupState(group, kDone);
}

void Journal::dropGroup(const gamefiles::GameFolder& folder, std::int64_t group) {
  openGroups_.erase(group);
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
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;  // never written, or a lock file this reader may not open: nothing to wait on
  const auto until = std::chrono::steady_clock::now() + journal.lockWait();
  while (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    const int err = errno;
    if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() >= until) {
      ::close(fd_);
      fd_ = -1;
      if (err == EWOULDBLOCK || err == EINTR)
        status_ = Error{ErrorKind::Busy, "다른 프로그램이 이 게임 폴더의 파일을 쓰고 있어 읽지 않았습니다. 잠시 뒤에 "
                                         "다시 하십시오: " + folder.root().string()};
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ReadLock::~ReadLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

Journal* journalOf(const gamefiles::GameFolder& folder) { return dynamic_cast<Journal*>(folder.journal()); }

Journal& journalFor(const gamefiles::GameFolder& folder) {
  if (auto* j = journalOf(folder)) return *j;
  static Journal reader;
  return reader;
}

}  // namespace ternolk::history
