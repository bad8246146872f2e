#include "compare/compare.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "gamefiles/game_terms.h"
#include "history/journal.h"
#include "records/codings.h"

namespace ternolk::compare {

namespace fs = std::filesystem;
namespace gf = ternolk::gamefiles;

namespace {

constexpr std::string_view kArrow = " → ";

// Which record a row reads: the new generals' rows by their table and record
// (a list position moves when a record before it is emptied), the others by key.
struct Identity {
  int table = -1, record = -1;
  std::string at(const tables::RecordTable& t, int row) const {
    if (table < 0 || record < 0) return std::to_string(t.rowKey(row));
    return t.cell(row, table) + "/" + t.cell(row, record);
  }
  explicit Identity(const tables::RecordTable& t) : table(t.columnOf("table")), record(t.columnOf("record")) {}
};

std::string shown(const tables::RecordTable& t, int column, const std::string& cell) {
  const auto& c = t.columns()[column];
  return c.row ? t.presenter().shown(*c.row, cell) : cell;
}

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
    const std::string name = t < gamefiles::kTacticNames.size() ? std::string(gamefiles::kTacticNames[t])
                                                                 : std::to_string(t + 1);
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
  return f.label + " " + f.beforeShown + std::string(kArrow) + f.afterShown;
}

std::string RecordDiff::words() const {
  if (presence == Presence::OnlyHere) return caption + ": 이쪽에만 있음";
  if (presence == Presence::OnlyThere) return caption + ": 비교하는 쪽에만 있음";
  std::string out = caption + ":";
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ", " : " ") + fieldWords(fields[i]);
  return out;
}

std::vector<RecordDiff> compareTables(Kind kind, const tables::RecordTable& here, const tables::RecordTable& there) {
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
    d.kind = kind;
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
      d.fields.push_back({c, col.key, col.label, b, a, shown(there, oc, b), shown(here, c, a)});
    }
    if (d.fields.empty()) continue;
    d.caption = here.recordCaption(r);
    d.name = nameOf(here, r);
    out.push_back(std::move(d));
  }
  for (int o = 0; o < there.rowCount(); ++o) {
    if (matched[o]) continue;
    RecordDiff d;
    d.kind = kind;
    d.key = there.rowKey(o);
    d.presence = Presence::OnlyThere;
    d.caption = there.recordCaption(o);
    d.name = nameOf(there, o);
    out.push_back(std::move(d));
  }
  std::stable_sort(out.begin(), out.end(), [](const RecordDiff& a, const RecordDiff& b) { return a.key < b.key; });
  return out;
}

Result<std::vector<RecordDiff>> compareKind(Kind kind, const Source& here, const Source& there) {
  const auto use = tables::slotUseOf(kind);
  if (use == tables::SlotUse::Required && (!here.slot || !there.slot)) return std::vector<RecordDiff>{};
  const auto slotHere = use == tables::SlotUse::None ? std::nullopt : here.slot;
  const auto slotThere = use == tables::SlotUse::None ? std::nullopt : there.slot;
  auto a = tables::openTable(kind, here.folder, slotHere);
  if (!a) return a.error();
  auto b = tables::openTable(kind, there.folder, slotThere);
  if (!b) return b.error();
  return compareTables(kind, **a, **b);
}

std::vector<std::string> filesOf(Kind kind, std::optional<gf::Slot> slot) {
  switch (kind) {
    case Kind::Generals:
    case Kind::Cities:
      if (slot) return {slot->fileName()};
      return {};
    case Kind::Items:
      if (slot) return {gf::scenario::kFile, slot->fileName()};
      return {gf::scenario::kFile};
    case Kind::NewGenerals: break;
  }
  return {gf::sysfile::kFile, gf::scenario::kFile};
}

bool sameFileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string kindWord(Kind kind) { return std::string(tables::declarationOf(kind).word); }

std::optional<fs::path> keptOriginal(const gf::GameFolder& folder, const std::string& file) {
  // Comparing reads: the history is opened read-only.
  auto store = history::journalFor(folder).readStore(folder);
  if (!store || !*store) return std::nullopt;
  auto path = (*store)->intactOriginal(file);
  if (!path) return std::nullopt;
  return *path;
}

Result<std::unique_ptr<OriginalFolder>> OriginalFolder::make(const gf::GameFolder& folder,
                                                             const std::vector<std::string>& files,
                                                             const OriginalOf& originalOf) {
  std::unique_ptr<OriginalFolder> o(new OriginalFolder);
  std::error_code ec;
  std::random_device rd;
  for (int i = 0; i < 100 && o->dir_.empty(); ++i) {
    auto p = fs::temp_directory_path(ec) / ("ternolk-original-" + std::to_string(rd()));
    if (fs::create_directory(p, ec)) o->dir_ = p;
  }
  if (o->dir_.empty()) return Error{ErrorKind::Other, "임시 폴더를 만들 수 없어 원본과 비교할 수 없습니다"};

  const fs::path root = folder.root().empty() ? fs::current_path(ec) : fs::absolute(folder.root(), ec);
  std::map<std::string, fs::path> originals;
  for (const auto& file : files) {
    const auto found = folder.find(file);
    const std::string name = found ? found->filename().string() : file;
    if (auto kept = originalOf(name)) originals[name] = *kept;
  }
  if (originals.empty()) {
    std::string names;
    for (const auto& f : files) names += (names.empty() ? "" : ", ") + f;
    return Error{ErrorKind::Missing, "변경 기록에 원본이 없습니다: " + names};
  }
  for (const auto& e : fs::directory_iterator(root, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = e.path().filename().string();
    const auto kept = originals.find(name);
    fs::create_symlink(kept != originals.end() ? kept->second : e.path(), o->dir_ / name, ec);
    if (ec) return Error{ErrorKind::Other, "원본과 비교할 임시 폴더를 만들 수 없습니다: " + o->dir_.string()};
    if (kept != originals.end()) o->replaced_.push_back(name);
  }
  o->folder_ = gf::GameFolder(o->dir_);
  return o;
}

OriginalFolder::~OriginalFolder() {
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);  // links only: the files they name stay
}

}  // namespace ternolk::compare
