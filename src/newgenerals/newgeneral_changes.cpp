// Words for the two tables the new-general editor writes: the scenario
// generals of D_sce.s8 and the new-general system records of svd_sys.sav.
#include <optional>
#include <string>
#include <vector>

#include "newgenerals/newgeneral_module.h"
#include "changes/record_words.h"
#include "gamefiles/cp949.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_kind.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_store.h"

namespace ternolk::changes {

namespace {
using namespace newgenerals;
static_assert(kScenarioRecordSize == gamefiles::scenario::kGeneralSize);
static_assert(kSystemRecordSize == gamefiles::sysfile::kRecordSize);

std::string shownText(const std::string& text) { return text.empty() ? std::string("(없음)") : text; }

std::string namePart(const Bytes& record, std::size_t offset) {
  return records::decodeNamePart(ByteSpan(record).subspan(offset, records::kNamePartSize));
}

std::string fullName(const Bytes& record) {
  return records::trimSpaces(cp949::decodeZ(ByteSpan(record).subspan(kSystemFullName, records::kFullNameSize)));
}

// The full name is rebuilt from the surname and given name on every save that
// writes them; a line only when it says more than the name-part lines.
std::vector<std::string> fullNameWords(const RecordView& v, const std::array<bool, 3>& partChanged,
                                       history::ChangeWords& w) {
  if (!v.has(kSystemFullName, records::kFullNameSize)) return {};
  v.name(w, kSystemFullName, records::kFullNameSize);
  if (!v.changed(kSystemFullName, records::kFullNameSize)) return {};
  const std::string a = fullName(v.before()), b = fullName(v.after());
  const bool follows = (partChanged[0] || partChanged[1]) && v.has(kSystemNameOffsets[0], records::kNamePartSize) &&
                       v.has(kSystemNameOffsets[1], records::kNamePartSize) &&
                       b == namePart(v.after(), kSystemNameOffsets[0]) + namePart(v.after(), kSystemNameOffsets[1]);
  if (follows) return {};
  return {a != b ? arrow("전체 이름", shownText(a), shownText(b)) : std::string("전체 이름 바이트 바뀜")};
}

// The second copy of the abilities goes with the first; a line only where it
// does not simply follow a changed ability.
std::vector<std::string> abilityCopyWords(const RecordView& v, history::ChangeWords& w) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kAbilityRows.size(); ++i) {
    const std::size_t at = kSystemAbilityCopy + i;
    if (!v.has(at, 1)) continue;
    v.name(w, at, 1);
    if (!v.changed(at, 1)) continue;
    const auto& f = *fieldOf(Table::System, kAbilityRows[i]);
    const auto main = static_cast<std::size_t>(f.offset);
    if (v.has(main, 1) && v.changed(main, 1) && v.before()[main] == v.before()[at] && v.after()[main] == v.after()[at])
      continue;
    lines.push_back(
        arrow(std::string(f.label) + " 사본", std::to_string(v.before()[at]), std::to_string(v.after()[at])));
  }
  return lines;
}

const std::vector<DeclaredRow<NewGeneralCodec, NewGeneralRow>>& rows() {
  static const auto all = declaredRows<NewGeneralRow>(kNewGeneralRows);
  return all;
}

// A record of either table by the declaration's rows; a system record adds
// what its rows do not hold: the full name after the name parts, the second
// copy of the abilities after the plain numbers.
void describeRecord(const RecordView& v, Table t, const std::string& p, history::ChangeWords& w) {
  const auto decode = t == Table::System ? decodeSystem : decodeScenario;
  const NewGeneralValues a = decode(v.before()), b = decode(v.after());
  auto said = rowsSaid<NewGeneralRow, NewGeneralCodec>(v, areaOf(t), rows(), a, a, b, b,
                                                       NewGeneralContext{.table = t, .record = v.index}, {}, w);
  if (t == Table::System) {
    const auto after = [&](NewGeneralRow last, std::vector<std::string> lines) {
      auto at = said.begin();
      while (at != said.end() && at->row <= last.index) ++at;
      said.insert(at, RowSaid{{}, 0, 0, false, std::move(lines), last.index});
    };
    std::array<bool, 3> partChanged{};
    for (int i = 0; i < 3; ++i)
      partChanged[i] = v.has(kSystemNameOffsets[i], records::kNamePartSize) &&
                       v.changed(kSystemNameOffsets[i], records::kNamePartSize);
    after(kNameRows[2], fullNameWords(v, partChanged, w));
    after(kFaceRow, abilityCopyWords(v, w));
  }
  sayRows(said, p, w);
}

// A general's name by the lists' rule (surname and given name, a space and
// the courtesy name), from his name parts as written; empty when the area
// does not hold all three.
std::string shownName(const RecordView& v, const std::array<std::size_t, 3>& offsets) {
  for (std::size_t at : offsets)
    if (!v.has(at, records::kNamePartSize)) return {};
  const ByteSpan b(v.after());
  return gamefiles::shownName(b.subspan(offsets[0], records::kNamePartSize),
                              b.subspan(offsets[1], records::kNamePartSize),
                              b.subspan(offsets[2], records::kNamePartSize));
}

bool isScenarioFile(std::string_view file) { return sameName(file, gamefiles::scenario::kFile); }
bool isSystemFile(std::string_view file) { return sameName(file, gamefiles::sysfile::kFile); }

// The system records' list entries in the folder as it is now, read once per
// description and only when a system record is named.
class ListNow {
public:
  explicit ListNow(const gamefiles::GameFolder* folder) : folder_(folder) {}
  const ListEntry* system(int record) {
    if (!folder_) return nullptr;
    if (!list_) list_ = SinJangsuListRtn(*folder_, {});
    for (const auto& e : *list_)
      if (e.table == Table::System && e.record == record) return &e;
    return nullptr;
  }

private:
  const gamefiles::GameFolder* folder_;
  std::optional<std::vector<ListEntry>> list_;
};

// The record named as the kind's list and `show` name it: its position, its
// name as written by the entry (else as listed now).
std::string caption(Table t, const RecordView& v, ListNow& now) {
  const auto& kind = newGeneralKind();
  if (t == Table::Scenario) return kind.recordCaption(v.index, shownName(v, kScenarioNameOffsets));
  std::string name = shownName(v, kSystemNameOffsets);
  if (const ListEntry* e = now.system(v.index)) return kind.recordCaption(e->position, name.empty() ? e->name : name);
  // Not listed now (or no folder at hand): no position to give, so the record
  // number, said as one as the editor says it ("신장수 3번 레코드"), never to
  // be read as a position.
  std::string out = std::string(kind.word) + " " + std::to_string(v.index) + "번 레코드";
  if (!name.empty()) out += " " + name;
  return out;
}

}  // namespace

void describeNewGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w,
                         const gamefiles::GameFolder* folder) {
  namespace sc = gamefiles::scenario;
  namespace sy = gamefiles::sysfile;
  ListNow now(folder);
  describeRecords(areas, {"", isScenarioFile, sc::kGenerals, sc::kGeneralSize, static_cast<int>(sc::kGeneralCount)},
                  nullptr, [&](std::string_view, const RecordView& v, const std::string&) {
                    describeRecord(v, Table::Scenario, caption(Table::Scenario, v, now) + " · ", w);
                  });
  describeRecords(areas, {"", isSystemFile, sy::kRecords, sy::kRecordSize, static_cast<int>(sy::kRecordCount)}, nullptr,
                  [&](std::string_view, const RecordView& v, const std::string&) {
                    describeRecord(v, Table::System, caption(Table::System, v, now) + " · ", w);
                  });
}

}  // namespace ternolk::changes
