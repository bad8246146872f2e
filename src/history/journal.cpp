#include "history/journal.h"

#include <cstdlib>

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

Result<std::int64_t> Journal::begin(const gamefiles::GameFolder& folder, std::string_view file,
                                    const gamefiles::WriteNote& note, const std::vector<gamefiles::JournalArea>& areas) {
  auto s = store(folder);
  if (!s)
    return Error{ErrorKind::Other,
                 "변경 기록을 남길 수 없어 파일을 쓰지 않았습니다: " + std::string(file) + "\n" + s.error().message};
  return (*s)->begin(folder, file, note, areas);
}

// A lost "done" mark is found at the next start and settled by comparing bytes,
// so neither call can make a finished write fail.
void Journal::done(const gamefiles::GameFolder& folder, std::int64_t id) {
  if (auto s = store(folder)) (void)(*s)->setState(id, kDone);
}

void Journal::cancel(const gamefiles::GameFolder& folder, std::int64_t id) {
  if (auto s = store(folder)) (void)(*s)->drop(id);
}

Journal& installProcessJournal() {
  static Journal journal;
  gamefiles::installWriteJournal(&journal);
  return journal;
}

Journal& currentJournal() {
  if (auto* j = dynamic_cast<Journal*>(gamefiles::installedWriteJournal())) return *j;
  static Journal own;
  return own;
}

}  // namespace ternolk::history
