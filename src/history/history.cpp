#include "history/history.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

namespace ternolk::history {

namespace {

bool sameFile(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string idList(const std::vector<std::int64_t>& ids) {
  std::string out;
  for (auto id : ids) out += (out.empty() ? "#" : ", #") + std::to_string(id);
  return out;
}

bool holds(const std::vector<Bytes>& current, const Entry& e, bool after) {
  for (std::size_t i = 0; i < e.areas.size(); ++i)
    if (current[i] != (after ? e.areas[i].after : e.areas[i].before)) return false;
  return true;
}

std::vector<gamefiles::Area> beforeAreas(const Entry& e) {
  std::vector<gamefiles::Area> out;
  for (const auto& a : e.areas) out.push_back(gamefiles::Area{a.offset, a.before});
  return out;
}

}  // namespace

std::vector<bool> inEffect(const std::vector<Entry>& entries) {
  std::vector<bool> out(entries.size());
  // Newest first: every reversing entry is decided before the entry it reverses.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](auto a, auto b) { return entries[a].id > entries[b].id; });
  std::map<std::int64_t, bool> reversed;  // target id -> some reverser in effect
  for (auto i : order) {
    const Entry& e = entries[i];
    const bool on = e.done() && !reversed[e.id];
    out[i] = on;
    if (on && e.undoOf) reversed[e.undoOf] = true;
  }
  return out;
}

History::History(Journal& journal, gamefiles::GameFolder folder) : journal_(journal), folder_(std::move(folder)) {}

// Reading never creates a store: a folder that was never written has no history.
Result<Store*> History::store() const { return journal_.store(folder_, false); }

Result<std::vector<Entry>> History::entries() const {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<Entry>{};
  return (*s)->entries();
}

std::int64_t History::newestId() const {
  auto all = entries();
  return all && !all->empty() ? all->front().id : 0;
}

Result<std::vector<Bytes>> History::currentBytes(const Entry& e) const {
  std::vector<Bytes> out;
  for (const auto& a : e.areas) {
    auto b = folder_.read(e.file, a.offset, a.after.size());
    if (!b) return b.error();
    out.push_back(std::move(*b));
  }
  return out;
}

UndoCheck History::checkUndo(std::int64_t id) const {
  auto all = entries();
  if (!all) return {UndoState::FileProblem, {}, all.error().message};
  auto it = std::find_if(all->begin(), all->end(), [&](const Entry& e) { return e.id == id; });
  if (it == all->end()) return {UndoState::Unknown, {}, "변경 기록에 없는 번호입니다: " + std::to_string(id)};
  const Entry& x = *it;
  if (!x.done())
    return {UndoState::NotFinished, {}, "쓰기가 끝나지 않은 변경이라 되돌릴 수 없습니다: #" + std::to_string(id)};
  const auto effect = inEffect(*all);
  if (!effect[static_cast<std::size_t>(it - all->begin())])
    return {UndoState::AlreadyUndone, {}, "이미 되돌린 변경입니다: #" + std::to_string(id)};
  auto current = currentBytes(x);
  if (!current) return {UndoState::FileProblem, {}, current.error().message};
  if (holds(*current, x, true)) return {UndoState::Ready, {}, {}};

  // Later changes in effect that touch the same bytes, newest first. A reverser
  // whose target is itself later cancels out with it and is left alone.
  UndoCheck check;
  for (std::size_t i = 0; i < all->size(); ++i) {
    const Entry& e = (*all)[i];
    if (e.id <= x.id || !effect[i] || !sameFile(e.file, x.file) || !overlaps(e, x)) continue;
    if (e.undoOf > x.id) continue;
    check.later.push_back(e.id);
  }
  if (!check.later.empty()) {
    check.state = UndoState::LaterChanges;
    check.message = "나중의 변경(" + idList(check.later) + ")이 같은 자리를 바꾸었습니다. 그 변경을 먼저 되돌려야 합니다: #" +
                    std::to_string(id);
  } else if (holds(*current, x, false)) {
    check.state = UndoState::AlreadyUndone;
    check.message = "파일이 이미 변경 전의 내용입니다: #" + std::to_string(id);
  } else {
    check.state = UndoState::ChangedOutside;
    check.message = "이 변경 뒤에 다른 프로그램이 " + x.file + " 파일의 같은 자리를 바꾸었습니다: #" + std::to_string(id);
  }
  return check;
}

Status History::undo(std::int64_t id, bool overwriteOutside) {
  const UndoCheck check = checkUndo(id);
  const bool go = check.state == UndoState::Ready || (overwriteOutside && check.state == UndoState::ChangedOutside);
  if (!go) {
    const ErrorKind kind = check.state == UndoState::Unknown ? ErrorKind::Range
                           : check.state == UndoState::FileProblem ? ErrorKind::Unreadable
                                                                   : ErrorKind::Other;
    return Error{kind, check.message};
  }
  auto e = store();
  if (!e) return e.error();
  if (!*e) return Error{ErrorKind::Range, check.message};
  auto x = (*e)->entry(id);
  if (!x) return x.error();
  const Entry& entry = **x;
  const std::string description = "되돌리기 #" + std::to_string(id) + " · " + entry.description;
  return writer().write(entry.file, beforeAreas(entry), gamefiles::WriteNote{description, id, "undo"});
}

Result<std::vector<std::string>> History::originals() const {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<std::string>{};
  return (*s)->originalFiles();
}

Status History::restoreOriginal(std::string_view file) {
  auto s = store();
  if (!s) return s.error();
  auto path = *s ? (*s)->originalPath(file) : std::nullopt;
  if (!path) return Error{ErrorKind::Missing, "보관된 원본이 없습니다: " + std::string(file)};
  std::ifstream in(*path, std::ios::binary);
  if (!in) return Error{ErrorKind::Unreadable, "보관된 원본을 읽을 수 없습니다: " + path->string()};
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error{ErrorKind::Unreadable, "보관된 원본을 읽을 수 없습니다: " + path->string()};
  const std::string description = "원본으로 복원 · " + std::string(file);
  return writer().replaceWhole(file, bytes, gamefiles::WriteNote{description, 0, "restore"});
}

Result<std::vector<TornWrite>> History::settleUnfinished() {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<TornWrite>{};
  auto pending = (*s)->pending();
  if (!pending) return pending.error();
  std::vector<TornWrite> torn;
  for (auto& e : *pending) {
    auto current = currentBytes(e);
    if (!current) continue;  // asked again at the next start, when the file may be back
    if (holds(*current, e, true)) {
      if (auto st = (*s)->setState(e.id, kDone); !st) return st.error();
    } else if (holds(*current, e, false)) {
      if (auto st = (*s)->drop(e.id); !st) return st.error();
    } else {
      torn.push_back(TornWrite{std::move(e)});
    }
  }
  return torn;
}

Status History::repairTorn(std::int64_t id) {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  auto x = (*s)->entry(id);
  if (!x) return x.error();
  if (!*x || (*x)->state != kPending)
    return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  const Entry& entry = **x;
  const std::string description = "끊긴 쓰기 되돌림 #" + std::to_string(id) + " · " + entry.description;
  if (auto st = writer().write(entry.file, beforeAreas(entry), gamefiles::WriteNote{description, id, "repair"}); !st)
    return st;
  return (*s)->setState(id, kTorn);
}

Status History::keepTorn(std::int64_t id) {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  return (*s)->setState(id, kTorn);
}

}  // namespace ternolk::history
