#include "compare/compare.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "gamefiles/game_terms.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "changes/folder_names.h"
#include "history/describe.h"
#include "history/journal.h"
#include "records/codings.h"
#include "platform/text_path.h"

namespace ternolk::compare {

namespace fs = std::filesystem;
namespace gf = ternolk::gamefiles;

namespace {

constexpr std::string_view kArrow = " → ";

// Which record a row reads: the new generals' rows by their table and record
// (a list position moves when a record before it is emptied), the others by key.
struct Identity {
  int table = -1, record = -1;
  // A table with both a table and a record column gives identities like "2/17"; otherwise the row
  // key is the identity.
  std::string at(const tables::RecordTable& t, int row) const {
    if (table < 0 || record < 0) return std::to_string(t.rowKey(row));
    return t.cell(row, table) + "/" + t.cell(row, record);
  }
  explicit Identity(const tables::RecordTable& t) : table(t.columnOf("table")), record(t.columnOf("record")) {}
};

// The column that gives a column's value in words ("kind_name" for "kind"); -1 for none.
int wordsColumn(const tables::RecordTable& t, int column) {
  for (int w = 0; w < t.columnCount(); ++w) {
    const auto* row = t.columns()[w].row;
    if (row && !row->wordsOf.empty() && row->wordsOf == t.columns()[column].key) return w;
  }
  return -1;
}

// A cell as a person reads it: a reference with its words ("42 · 조운"), a
// bare code by the column that words it ("명마" for kind 0).
std::string shown(const tables::RecordTable& t, int row, int column) {
  const auto& c = t.columns()[column];
  const std::string& cell = t.cell(row, column);
  std::string out = c.row ? t.presenter().shown(*c.row, cell) : cell;
  if (const int w = wordsColumn(t, column); out == cell && w >= 0 && !t.cell(row, w).empty()) out = t.cell(row, w);
  return out;
}

// Compares as sets, so order and repeats in the cells don't matter. Added skills come first, then
// removed ones: with skill names A, B and C, going from "A,B" to "B,C" gives "특기 +C −A". A name
// missing from kSkillNames isn't mentioned.
std::string skillWords(const std::string& before, const std::string& after) {
  const auto a = records::splitCommas(before), b = records::splitCommas(after);
  const std::set<std::string> had(a.begin(), a.end()), has(b.begin(), b.end());
  std::string out = "특기";
  // In skill order, as the history lists them.
  for (int s = 0; s < gamefiles::kSkillCount; ++s) {
    const std::string name(gamefiles::kSkillNames[s]);
    if (has.count(name) && !had.count(name)) out += " +" + name;
  }
  for (int s = 0; s < gamefiles::kSkillCount; ++s) {
    const std::string name(gamefiles::kSkillNames[s]);
    if (had.count(name) && !has.count(name)) out += " −" + name;
  }
  return out;
}

std::string tacticWords(const std::string& before, const std::string& after) {
  const auto a = records::splitCommas(before), b = records::splitCommas(after);
  std::string out;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t t = 0; t < n; ++t) {
    const std::string x = t < a.size() ? a[t] : "", y = t < b.size() ? b[t] : "";
    if (x == y) continue;
    const std::string name =
        t < gamefiles::kTacticNames.size() ? std::string(gamefiles::kTacticNames[t]) : std::to_string(t + 1);
    out += (out.empty() ? "" : ", ") + std::string("전법 ") + name + " " + x + std::string(kArrow) + y;
  }
  return out;
}

std::string nameOf(const tables::RecordTable& t, int row) {
  const int c = t.columnOf("name");
  return c >= 0 ? t.cell(row, c) : std::string();
}

}  // namespace

std::string fieldWords(const FieldDiff& f) {
  if (f.key == "skills") return skillWords(f.before, f.after);
  if (f.key == "tactics") return tacticWords(f.before, f.after);
  // No value reads "없음", as the history says it ("특기 없음 → 용맹").
  const auto said = [](const std::string& shown) { return shown.empty() ? std::string("없음") : shown; };
  return f.label + " " + said(f.beforeShown) + std::string(kArrow) + said(f.afterShown);
}

std::string RecordDiff::words() const {
  if (presence == Presence::OnlyHere) return caption + ": 이쪽에만 있음";
  if (presence == Presence::OnlyThere) return caption + ": 비교하는 쪽에만 있음";
  std::string out = caption + ":";
  if (!lines.empty()) {
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? ", " : " ") + lines[i];
    return out;
  }
  // A value's words are no field of their own: they show with the value
  // (unless the words alone differ, a name read from another list).
  const bool valueDiffers = std::any_of(fields.begin(), fields.end(), [](const FieldDiff& f) { return !f.wordsOnly; });
  bool first = true;
  for (const auto& f : fields) {
    if (f.wordsOnly && valueDiffers) continue;
    out += (first ? " " : ", ") + fieldWords(f);
    first = false;
  }
  return out;
}

std::vector<RecordDiff> compareTables(const KindModule& kind, const tables::RecordTable& here,
                                      const tables::RecordTable& there) {
  const Identity hereId(here), thereId(there);
  std::map<std::string, int> thereRows;
  for (int r = 0; r < there.rowCount(); ++r) thereRows.emplace(thereId.at(there, r), r);
  // The other side's column of each of this side's columns (the same kind has the same ones).
  std::vector<int> thereColumn(here.columnCount(), -1);
  for (int c = 0; c < here.columnCount(); ++c) thereColumn[c] = there.columnOf(here.columns()[c].key);

  std::vector<RecordDiff> out;
  std::vector<bool> matched(there.rowCount(), false);
  for (int r = 0; r < here.rowCount(); ++r) {
    RecordDiff d;
    d.kind = &kind;
    d.key = here.rowKey(r);
    const auto it = thereRows.find(hereId.at(here, r));
    if (it == thereRows.end()) {
      d.presence = Presence::OnlyHere;
      d.caption = here.recordCaption(r);
      d.name = nameOf(here, r);
      out.push_back(std::move(d));
      continue;
    }
    const int o = it->second;
    matched[o] = true;
    // Column 0 is the key; which record a row is was settled above.
    for (int c = 1; c < here.columnCount(); ++c) {
      const int oc = thereColumn[c];
      if (oc < 0 || c == hereId.table || c == hereId.record) continue;
      const std::string& a = here.cell(r, c);
      const std::string& b = there.cell(o, oc);
      if (a == b) continue;
      const auto& col = here.columns()[c];
      d.fields.push_back(
          {c, col.key, col.label, b, a, shown(there, o, oc), shown(here, r, c), col.row && !col.row->wordsOf.empty()});
    }
    if (d.fields.empty()) continue;
    d.keyIsNumber = hereId.table < 0 || hereId.record < 0;
    d.caption = here.recordCaption(r);
    d.name = nameOf(here, r);
    out.push_back(std::move(d));
  }
  for (int o = 0; o < there.rowCount(); ++o) {
    if (matched[o]) continue;
    RecordDiff d;
    d.kind = &kind;
    d.key = there.rowKey(o);
    d.presence = Presence::OnlyThere;
    d.caption = there.recordCaption(o);
    d.name = nameOf(there, o);
    out.push_back(std::move(d));
  }
  std::stable_sort(out.begin(), out.end(), [](const RecordDiff& a, const RecordDiff& b) { return a.key < b.key; });
  return out;
}

namespace {

// Where the part of a file the tables read ends: the scenario's generals, the
// system table, a save's item owners.
std::uint64_t readEnd(const KindModule& kind, std::string_view file) {
  const auto& d = kind.kind();
  const std::uint64_t declared = d.base + d.recordSize * static_cast<std::uint64_t>(d.recordCount);
  const bool own = sameFileName(file, d.file);
  std::uint64_t end = 0;
  if (sameFileName(file, gf::scenario::kFile)) end = gf::scenario::generalOffset(gf::scenario::kGeneralCount);
  else if (sameFileName(file, gf::sysfile::kFile))
    end = gf::sysfile::kRecords + gf::sysfile::kRecordSize * gf::sysfile::kRecordCount;
  else if (!own) end = gf::save::itemOwnerOffset(static_cast<int>(gf::scenario::kItemCount));
  // A file the kind declares: at least its records.
  return own ? std::max(end, declared) : end;
}

std::optional<gf::Slot> slotFor(const KindModule& kind, const Source& s) {
  return kind.slot == tables::SlotUse::None ? std::nullopt : s.slot;
}

}  // namespace

Status readable(const KindModule& kind, const Source& source) {
  std::error_code ec;
  const fs::path root = source.folder.root().empty() ? fs::path(".") : source.folder.root();
  if (!fs::is_directory(root, ec))
    return Error{ErrorKind::Missing, "게임 폴더가 없습니다: " + platform::utf8Path(root)};
  auto files = kind.files(slotFor(kind, source));
  // The names of generals and cities come from the scenario file.
  if (std::none_of(files.begin(), files.end(),
                   [](const std::string& f) { return sameFileName(f, gf::scenario::kFile); }))
    files.push_back(gf::scenario::kFile);
  // A folder of its own: this read is remembered by no session.
  const gf::GameFolder alone(source.folder.root());
  for (const auto& file : files)
    if (auto b = alone.read(file, readEnd(kind, file) - 1, 1); !b) return b.error();
  return Status::success();
}

Status bothReadable(const KindModule& kind, const Source& here, const Source& there, std::string_view thereSide) {
  if (auto st = readable(kind, here); !st) return Error{st.error().kind, "이쪽: " + st.error().message};
  if (auto st = readable(kind, there); !st)
    return Error{st.error().kind, std::string(thereSide) + ": " + st.error().message};
  return Status::success();
}

namespace {

// The files whose bytes the kind's words are read from, on one side.
std::vector<std::string> wordFiles(const KindModule& kind, const Source& s) {
  auto files = kind.files(slotFor(kind, s));
  if (std::none_of(files.begin(), files.end(),
                   [](const std::string& f) { return sameFileName(f, gf::scenario::kFile); }))
    files.push_back(gf::scenario::kFile);
  return files;
}

// "장수 42 조운 · 무력 74 → 99": the record's number and the words after the name.
std::optional<std::pair<std::int64_t, std::string>> splitLine(const std::string& line, std::string_view word) {
  constexpr std::string_view kAfterName = " · ";
  const auto dot = line.find(kAfterName);
  if (dot == std::string::npos || line.compare(0, word.size(), word) != 0) return std::nullopt;
  // The number follows the record word ("아이템 위치 5" and "아이템 5" alike).
  std::size_t at = word.size();
  while (at < dot && !std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
  std::size_t end = at;
  while (end < dot && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  if (end == at || (end < dot && line[end] != ' ')) return std::nullopt;
  return std::pair{std::stoll(line.substr(at, end - at)), line.substr(dot + kAfterName.size())};
}

}  // namespace

void sayAsHistory(const KindModule& kind, std::vector<RecordDiff>& diffs, const Source& here, const Source& there) {
  if (!kind.describe || diffs.empty()) return;
  const auto hereFiles = wordFiles(kind, here), thereFiles = wordFiles(kind, there);
  std::vector<std::pair<Bytes, Bytes>> bytes;  // there (before), here (after)
  std::vector<history::AreaChange> areas;
  bytes.reserve(hereFiles.size());
  for (std::size_t i = 0; i < hereFiles.size() && i < thereFiles.size(); ++i) {
    auto after = here.folder.readAll(hereFiles[i]);
    auto before = there.folder.readAll(thereFiles[i]);
    if (!after || !before) continue;
    const std::size_t n = std::min(after->size(), before->size());
    after->resize(n);
    before->resize(n);
    bytes.emplace_back(std::move(*before), std::move(*after));
  }
  std::size_t b = 0;
  for (std::size_t i = 0; i < hereFiles.size() && b < bytes.size(); ++i, ++b)
    areas.push_back({hereFiles[i], 0, bytes[b].first, bytes[b].second});
  // The names references read with, as this side's folder holds them: as the history reads them now.
  changes::FolderNames names(here.folder);
  history::ChangeWords w;
  kind.describe(areas, w, &names);
  std::map<std::int64_t, std::vector<std::string>> said;
  for (const auto& line : w.lines())
    if (auto split = splitLine(line, kind.word()))
      // Bytes that changed under a value that reads the same are no difference here.
      if (!split->second.ends_with(" 바이트 바뀜")) said[split->first].push_back(std::move(split->second));
  for (auto& d : diffs) {
    if (d.presence != Presence::Both || !d.keyIsNumber) continue;
    const auto it = said.find(d.key);
    if (it == said.end()) continue;
    // In the order of `show`: by the field whose label a line starts with.
    const auto place = [&d](const std::string& line) {
      std::size_t best = 0, at = d.fields.size();
      for (std::size_t f = 0; f < d.fields.size(); ++f) {
        const std::string& label = d.fields[f].label;
        if (label.size() > best && line.size() > label.size() && line.compare(0, label.size(), label) == 0 &&
            line[label.size()] == ' ') {
          best = label.size();
          at = f;
        }
      }
      return at;
    };
    // Only the fields that differ, each in its place: a line of no differing
    // field (bytes whose shown value is the same) is left out, and a field
    // the history says nothing of reads as its cells.
    std::vector<std::vector<std::string>> byField(d.fields.size());
    for (const auto& line : it->second)
      if (const std::size_t f = place(line); f < d.fields.size()) byField[f].push_back(line);
    const bool valueDiffers =
        std::any_of(d.fields.begin(), d.fields.end(), [](const FieldDiff& f) { return !f.wordsOnly; });
    bool said = false;
    for (std::size_t f = 0; f < d.fields.size(); ++f) {
      said = said || !byField[f].empty();
      if (byField[f].empty() && !(d.fields[f].wordsOnly && valueDiffers)) byField[f].push_back(fieldWords(d.fields[f]));
      // A value's words read with it: said once.
      if (d.fields[f].wordsOnly && valueDiffers) byField[f].clear();
      for (auto& line : byField[f]) d.lines.push_back(std::move(line));
    }
    if (!said) d.lines.clear();
  }
}

Result<std::vector<RecordDiff>> compareKind(const KindModule& kind, const Source& here, const Source& there) {
  if (kind.needsSlot() && (!here.slot || !there.slot)) return std::vector<RecordDiff>{};
  if (auto st = bothReadable(kind, here, there); !st) return st.error();
  auto a = tables::openTable(kind, here.folder, here.slot);
  if (!a) return a.error();
  auto b = tables::openTable(kind, there.folder, there.slot);
  if (!b) return b.error();
  auto diffs = compareTables(kind, **a, **b);
  sayAsHistory(kind, diffs, here, there);
  return diffs;
}

bool sameFileName(std::string_view a, std::string_view b) {
  // The length test comes first because equal reads as many characters from b as a has. The
  // unsigned cast is needed because tolower is undefined for most negative values, which non-ASCII
  // bytes can be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

Result<std::optional<fs::path>> keptOriginal(const gf::GameFolder& folder, const std::string& file) {
  // Comparing reads: the history is opened read-only.
  // A folder whose writes are recorded nowhere has no originals either.
  auto* journal = history::journalOf(folder);
  if (!journal) return std::optional<fs::path>();
  auto store = journal->readStore(folder);
  if (!store) return store.error();
  if (!*store || !(*store)->originalPath(file)) return std::optional<fs::path>();
  auto path = (*store)->intactOriginal(file);
  if (!path) return path.error();
  return std::optional<fs::path>(*path);
}

Result<std::unique_ptr<OriginalFolder>> OriginalFolder::make(const gf::GameFolder& folder,
                                                             const std::vector<std::string>& files,
                                                             const OriginalOf& originalOf) {
  std::unique_ptr<OriginalFolder> o(new OriginalFolder);
  std::vector<std::pair<std::string, fs::path>> originals;
  for (const auto& file : files) {
    const auto found = folder.find(file);
    const std::string name = found ? platform::utf8Path(found->filename()) : file;
    auto kept = originalOf(name);
    if (!kept) return kept.error();
    if (!*kept) continue;
    originals.emplace_back(name, **kept);
    o->replaced_.push_back(name);
  }
  if (originals.empty()) {
    std::string names;
    for (const auto& f : files) names += (names.empty() ? "" : ", ") + f;
    return Error{ErrorKind::Missing, "변경 기록에 원본이 없습니다: " + names};
  }
  // Read through the folder's own lookup: no folder of links (which Windows
  // allows an ordinary user only in developer mode).
  o->folder_ = folder.withOriginals(std::move(originals));
  return o;
}

OriginalFolder::~OriginalFolder() = default;

}  // namespace ternolk::compare
