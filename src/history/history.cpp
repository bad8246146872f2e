#include "history/history.h"

#include "gamefiles/durable_file.h"
#include "platform/text_path.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace ternolk::history {

namespace {

std::string idList(const std::vector<std::int64_t>& ids) {
  std::string out;
  for (auto id : ids) out += (out.empty() ? "#" : ", #") + std::to_string(id);
  return out;
}

// Only the bytes an entry changed count (where its before and after differ):
// a save writes a record's whole area, and another byte of it that someone
// changed since is theirs, neither a reason to refuse nor undone.
bool changedByte(const Area& a, std::size_t j) { return j >= a.before.size() || a.before[j] != a.after[j]; }

bool holds(const std::vector<Bytes>& current, const Entry& e, bool after) {
  for (std::size_t i = 0; i < e.areas.size(); ++i) {
    const Area& a = e.areas[i];
    const Bytes& want = after ? a.after : a.before;
    if (current[i].size() != want.size()) return false;
    for (std::size_t j = 0; j < want.size(); ++j)
      if (changedByte(a, j) && current[i][j] != want[j]) return false;
  }
  return true;
}

// Two entries changed a byte in common.
bool changesOverlap(const Entry& x, const Entry& y) {
  if (!overlaps(x, y)) return false;
  for (const auto& a : x.areas)
    for (const auto& b : y.areas)
      for (std::size_t j = 0; j < a.after.size(); ++j) {
        const std::uint64_t at = a.offset + j;
        if (at < b.offset || at >= b.offset + b.after.size()) continue;
        if (changedByte(a, j) && changedByte(b, static_cast<std::size_t>(at - b.offset))) return true;
      }
  return false;
}

// An undo's areas: the file's bytes as they are now with only the bytes the
// entry changed put back, so what another program or a later change wrote
// around them stays.
std::vector<gamefiles::Area> undoAreas(const Entry& e, const std::vector<Bytes>& current) {
  std::vector<gamefiles::Area> out;
  for (std::size_t i = 0; i < e.areas.size(); ++i) {
    const Area& a = e.areas[i];
    Bytes bytes = i < current.size() && current[i].size() == a.before.size() ? current[i] : a.before;
    for (std::size_t j = 0; j < bytes.size(); ++j)
      if (changedByte(a, j)) bytes[j] = a.before[j];
    out.push_back(gamefiles::Area{a.offset, std::move(bytes)});
  }
  return out;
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

std::vector<ListedChange> listChanges(const std::vector<Entry>& entries) {
  const auto effect = inEffect(entries);
  std::vector<ListedChange> out;
  std::map<std::int64_t, std::size_t> groups;  // group -> its line
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.group) {
      if (auto it = groups.find(e.group); it != groups.end()) {
        out[it->second].members.push_back(i);
        continue;
      }
      groups.emplace(e.group, out.size());
    }
    ListedChange c;
    c.members.push_back(i);
    c.grouped = e.group != 0;
    c.description = e.group && !e.groupDescription.empty() ? e.groupDescription : e.description;
    out.push_back(std::move(c));
  }
  for (auto& c : out) {
    bool done = true;
    for (auto m : c.members) {
      const Entry& x = entries[m];
      if (std::find(c.files.begin(), c.files.end(), x.file) == c.files.end()) c.files.push_back(x.file);
      c.pending = c.pending || x.state == kPending;
      c.torn = c.torn || x.state == kTorn;
      done = done && x.done();
      c.effective = c.effective || effect[m];
    }
    c.undone = done && !c.effective;
  }
  return out;
}

History::History(Journal& journal, gamefiles::GameFolder folder)
    : journal_(journal), folder_(std::move(folder)), writer_(folder_.withJournal(&journal)) {}

// Reading never creates a store: a folder that was never written has no history.
Result<Store*> History::store() const {
  // A store this process writes through is read through, so what it just wrote shows.
  if (Store* open = journal_.openStore(folder_)) return open;
  if (!reader_) {
    auto opened = journal_.readStore(folder_);
    if (!opened) return opened.error();
    reader_ = std::move(*opened);
  }
  return reader_.get();
}

Result<Store*> History::writableStore() const { return journal_.store(folder_, false); }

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
    auto b = writer_.read(e.file, a.offset, a.after.size());
    if (!b) return b.error();
    out.push_back(std::move(*b));
  }
  return out;
}

namespace {

// The check of one entry; `group` holds the ids of the change it is part of,
// which never count as later changes of each other.
UndoCheck checkOne(const std::vector<Entry>& all, const std::vector<bool>& effect, std::size_t at,
                   const std::set<std::int64_t>& group, const Result<std::vector<Bytes>>& current) {
  const Entry& x = all[at];
  const std::int64_t id = x.id;
  if (!x.damage.empty())
    return {UndoState::Damaged,
            {},
            "손상된 변경 기록이라 되돌릴 수 없습니다: #" + std::to_string(id) + " (" + x.damage + ")"};
  if (!x.done())
    return {UndoState::NotFinished, {}, "쓰기가 끝나지 않은 변경이라 되돌릴 수 없습니다: #" + std::to_string(id)};
  if (!effect[at]) return {UndoState::AlreadyUndone, {}, "이미 되돌린 변경입니다: #" + std::to_string(id)};
  if (!current) return {UndoState::FileProblem, {}, current.error().message};
  if (holds(*current, x, true)) return {UndoState::Ready, {}, {}};

  // Later changes in effect that touch the same bytes, newest first. A reverser
  // whose target is itself later cancels out with it and is left alone.
  UndoCheck check;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Entry& e = all[i];
    if (e.id <= x.id || !effect[i] || !gamefiles::sameFileName(e.file, x.file) || !changesOverlap(e, x) ||
        group.count(e.id))
      continue;
    if (e.undoOf > x.id) continue;
    check.later.push_back(e.id);
  }
  if (!check.later.empty()) {
    check.state = UndoState::LaterChanges;
  } else if (holds(*current, x, false)) {
    check.state = UndoState::AlreadyUndone;
    check.message = "파일이 이미 변경 전의 내용입니다: #" + std::to_string(id);
  } else {
    check.state = UndoState::ChangedOutside;
    check.message =
        "이 변경 뒤에 다른 프로그램이 " + x.file + " 파일의 같은 자리를 바꾸었습니다: #" + std::to_string(id);
  }
  return check;
}

}  // namespace

UndoCheck History::checkUndo(std::int64_t id) const {
  auto all = entries();
  if (!all) return {UndoState::FileProblem, {}, all.error().message};
  auto it = std::find_if(all->begin(), all->end(), [&](const Entry& e) { return e.id == id; });
  if (it == all->end()) return {UndoState::Unknown, {}, "변경 기록에 없는 번호입니다: " + std::to_string(id)};
  const auto effect = inEffect(*all);
  // A change of several files is undone whole: every entry of its group is checked.
  std::set<std::int64_t> group{id};
  if (it->group)
    for (const auto& e : *all)
      if (e.group == it->group) group.insert(e.id);
  UndoCheck result;
  for (std::size_t i = 0; i < all->size(); ++i) {
    if (!group.count((*all)[i].id)) continue;
    const Entry& member = (*all)[i];
    auto c = checkOne(*all, effect, i, group,
                      member.damage.empty() ? currentBytes(member) : Result<std::vector<Bytes>>(std::vector<Bytes>{}));
    if (c.state == UndoState::Damaged) {
      if (auto s = store(); s && *s) c.message += " — " + platform::utf8Path((*s)->databaseFile());
      return c;
    }
    if (c.state == UndoState::Ready) continue;
    if (c.state != UndoState::LaterChanges) {
      if (result.state == UndoState::Ready || result.state == UndoState::ChangedOutside) result = std::move(c);
      if (result.state != UndoState::ChangedOutside) return result;
      continue;
    }
    for (auto l : c.later)
      if (std::find(result.later.begin(), result.later.end(), l) == result.later.end()) result.later.push_back(l);
  }
  if (!result.later.empty()) {
    std::sort(result.later.rbegin(), result.later.rend());
    result.state = UndoState::LaterChanges;
    // Names what must go first (newest first), not the entry asked about.
    result.message = "나중의 변경이 같은 자리를 바꾸었습니다. 먼저 되돌려야 할 변경: " + idList(result.later);
  }
  return result;
}

Status History::undo(std::int64_t id, bool overwriteOutside) {
  // A folder never written has nothing to undo, and reading it creates nothing.
  auto s = writableStore();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Range, checkUndo(id).message};
  // The check and the writes see the same file: no other writer in between.
  gamefiles::WriteLock lock(writer());
  if (!lock.status()) return lock.status();
  const UndoCheck check = checkUndo(id);
  const bool go = check.state == UndoState::Ready || (overwriteOutside && check.state == UndoState::ChangedOutside);
  if (!go) {
    const ErrorKind kind = check.state == UndoState::Unknown       ? ErrorKind::Range
                           : check.state == UndoState::FileProblem ? ErrorKind::Unreadable
                                                                   : ErrorKind::Other;
    return Error{kind, check.message};
  }
  auto all = entries();
  if (!all) return all.error();
  auto it = std::find_if(all->begin(), all->end(), [&](const Entry& e) { return e.id == id; });
  if (it == all->end()) return Error{ErrorKind::Range, check.message};
  auto undoOf = [&](const Entry& e) -> Result<std::vector<gamefiles::Area>> {
    auto current = currentBytes(e);
    if (!current) return current.error();
    return undoAreas(e, *current);
  };
  if (!it->group) {
    const std::string description = "되돌리기 #" + std::to_string(id) + " · " + it->description;
    auto areas = undoOf(*it);
    if (!areas) return areas.error();
    return writer().write(it->file, *areas, gamefiles::WriteNote{description, id, "undo"});
  }
  const std::string groupText = it->groupDescription.empty() ? it->description : it->groupDescription;
  gamefiles::WriteGroup group(writer(), "되돌리기 · " + groupText);
  if (!group.status()) return group.status();
  for (const auto& e : *all) {  // newest first
    if (e.group != it->group) continue;
    const std::string description = "되돌리기 #" + std::to_string(e.id) + " · " + e.description;
    auto areas = undoOf(e);
    if (!areas) return areas.error();
    if (auto st = writer().write(e.file, *areas, gamefiles::WriteNote{description, e.id, "undo"}); !st) return st;
  }
  return group.commit();
}

Result<Entry> History::changedOutside(std::int64_t id) const {
  auto all = entries();
  if (!all) return all.error();
  auto it = std::find_if(all->begin(), all->end(), [&](const Entry& e) { return e.id == id; });
  if (it == all->end()) return Error{ErrorKind::Range, "변경 기록에 없는 번호입니다: " + std::to_string(id)};
  Entry out = *it;
  out.areas.clear();
  for (const auto& e : *all) {
    if (e.id != id && !(it->group && e.group == it->group)) continue;
    if (!gamefiles::sameFileName(e.file, it->file)) continue;
    auto current = currentBytes(e);
    if (!current) return current.error();
    for (std::size_t i = 0; i < e.areas.size(); ++i) {
      const Area& a = e.areas[i];
      if ((*current)[i].size() != a.after.size()) continue;
      Bytes now = a.after;
      for (std::size_t j = 0; j < now.size(); ++j)
        if (changedByte(a, j)) now[j] = (*current)[i][j];
      if (now != a.after) out.areas.push_back(Area{a.offset, a.after, std::move(now)});
    }
  }
  return out;
}

Result<std::vector<std::string>> History::originals() const {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<std::string>{};
  return (*s)->originalFiles();
}

Status History::restoreOriginal(std::string_view file) {
  auto s = writableStore();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Missing, "보관된 원본이 없습니다: " + std::string(file)};
  auto path = (*s)->intactOriginal(file);
  if (!path) return path.error();
  std::ifstream in(*path, std::ios::binary);
  if (!in) return Error{ErrorKind::Unreadable, "보관된 원본을 읽을 수 없습니다: " + path->string()};
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error{ErrorKind::Unreadable, "보관된 원본을 읽을 수 없습니다: " + path->string()};
  const std::string description = "원본으로 복원 · " + std::string(file);
  return writer().replaceWhole(file, bytes, gamefiles::WriteNote{description, 0, "restore"});
}

Result<std::vector<TornWrite>> History::settleUnfinished() {
  auto s = writableStore();
  if (!s) return s.error();
  if (!*s) return std::vector<TornWrite>{};
  // Nobody else writes while this runs, and what was found is written back in one piece.
  gamefiles::WriteLock lock(writer());
  if (!lock.status()) return lock.status().error();
  auto pending = (*s)->pending();
  if (!pending) return pending.error();
  std::vector<TornWrite> torn;
  std::set<std::int64_t> tornGroups;
  for (auto& e : *pending) {
    if (e.group && journal_.groupOpen(e.group)) continue;  // being written by this process now
    if (!e.damage.empty()) {  // nothing can be compared or put back: the user keeps it as it is
      if (e.group) tornGroups.insert(e.group);
      torn.push_back(TornWrite{std::move(e)});
      continue;
    }
    auto current = currentBytes(e);
    if (!current) {
      // asked again at the next start, when the file may be back
      if (e.group) tornGroups.insert(e.group);
      continue;
    }
    if (holds(*current, e, true)) {
      if (auto st = (*s)->setState(e.id, kDone); !st) return st.error();
    } else if (holds(*current, e, false)) {
      if (auto st = (*s)->drop(e.id); !st) return st.error();
    } else {
      if (e.group) tornGroups.insert(e.group);
      torn.push_back(TornWrite{std::move(e)});
    }
  }
  // A group a stop left unfinished is put back whole: the file the stop never
  // reached cannot be finished, so the others return to their bytes before.
  auto groups = (*s)->pendingGroups();
  if (!groups) return groups.error();
  for (auto g : *groups) {
    if (journal_.groupOpen(g) || tornGroups.count(g)) continue;
    auto all = (*s)->entries();
    if (!all) return all.error();
    std::vector<const Entry*> members;  // newest first
    std::string description;
    bool damaged = false;
    for (const auto& e : *all) damaged = damaged || (e.group == g && !e.damage.empty());
    if (damaged) continue;  // never put back from bytes that do not fit together
    for (const auto& e : *all)
      if (e.group == g && e.done()) {
        members.push_back(&e);
        description = e.groupDescription;
      }
    if (members.empty()) {
      // Nothing of it took effect: gone when it has no entries, else marked settled.
      if (auto st = (*s)->dropGroup(g); !st) return st.error();
      if (auto st = (*s)->setGroupState(g, kTorn); !st) return st.error();
      continue;
    }
    gamefiles::WriteGroup back(writer(), "끊긴 변경 되돌림 · " + description);
    if (!back.status()) return back.status().error();
    bool ok = true;
    for (const Entry* e : members) {
      auto current = currentBytes(*e);
      if (!current || !holds(*current, *e, true)) continue;  // already as before, or changed since: left alone
      const std::string text = "끊긴 변경 되돌림 #" + std::to_string(e->id) + " · " + e->description;
      if (auto st = writer().write(e->file, beforeAreas(*e), gamefiles::WriteNote{text, e->id, "repair"}); !st) {
        ok = false;
        break;
      }
    }
    if (!ok) continue;  // `back` puts back what it wrote; tried again next time
    if (auto st = back.commit(); !st) return st.error();
    if (auto st = (*s)->setGroupState(g, kTorn); !st) return st.error();
  }
  return torn;
}

Status History::repairTorn(std::int64_t id) {
  auto s = writableStore();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  auto x = (*s)->entry(id);
  if (!x) return x.error();
  if (!*x || (*x)->state != kPending)
    return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  const Entry& entry = **x;
  if (!entry.damage.empty())
    return Error{ErrorKind::Other, "손상된 변경 기록이라 되돌릴 수 없습니다 (그대로 두려면: history keep " +
                                       std::to_string(id) + "): #" + std::to_string(id) + " (" + entry.damage + ") — " +
                                       platform::utf8Path((*s)->databaseFile())};
  const std::string description = "끊긴 쓰기 되돌림 #" + std::to_string(id) + " · " + entry.description;
  if (auto st = writer().write(entry.file, beforeAreas(entry), gamefiles::WriteNote{description, id, "repair"}); !st)
    return st;
  return (*s)->setState(id, kTorn);
}

Status History::keepTorn(std::int64_t id) {
  auto s = writableStore();
  if (!s) return s.error();
  if (!*s) return Error{ErrorKind::Range, "끝나지 않은 쓰기가 아닙니다: #" + std::to_string(id)};
  return (*s)->setState(id, kTorn);
}

Result<std::vector<Entry>> History::unfinished() const {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<Entry>{};
  auto pending = (*s)->pending();
  if (!pending) return pending.error();
  std::vector<Entry> out;
  for (auto& e : *pending)
    if (!e.group || !journal_.groupOpen(e.group)) out.push_back(std::move(e));
  return out;
}

Result<std::vector<TornWrite>> History::tornWrites() const {
  auto s = store();
  if (!s) return s.error();
  if (!*s) return std::vector<TornWrite>{};
  auto pending = (*s)->pending();
  if (!pending) return pending.error();
  std::vector<TornWrite> torn;
  for (auto& e : *pending) {
    if (e.group && journal_.groupOpen(e.group)) continue;
    if (!e.damage.empty()) {
      torn.push_back(TornWrite{std::move(e)});
      continue;
    }
    auto current = currentBytes(e);
    if (!current || holds(*current, e, true) || holds(*current, e, false)) continue;
    torn.push_back(TornWrite{std::move(e)});
  }
  return torn;
}

std::string History::lostEntries() const {
  auto s = store();
  return s && *s ? (*s)->lostEntries() : std::string();
}

}  // namespace ternolk::history
