// Words for the two tables the new-general editor writes: the scenario
// generals of D_sce.s8 and the new-general system records of svd_sys.sav.
#include <string>

#include "newgenerals/newgeneral_module.h"
#include "changes/record_words.h"
#include "gamefiles/cp949.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgenerals/newgeneral_kind.h"
#include "newgenerals/newgeneral_record.h"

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

// A general is named by his name parts as written (surname and given name).
std::string shownName(const RecordView& v, const std::array<std::size_t, 3>& offsets) {
  if (!v.has(offsets[0], records::kNamePartSize) || !v.has(offsets[1], records::kNamePartSize)) return {};
  return namePart(v.after(), offsets[0]) + namePart(v.after(), offsets[1]);
}

bool isScenarioFile(std::string_view file) { return sameName(file, gamefiles::scenario::kFile); }
bool isSystemFile(std::string_view file) { return sameName(file, gamefiles::sysfile::kFile); }

}  // namespace

void describeScenarioGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  namespace sc = gamefiles::scenario;
  describeRecords(
      areas, {"시나리오 장수", isScenarioFile, sc::kGenerals, sc::kGeneralSize, static_cast<int>(sc::kGeneralCount)},
      [](std::string_view, const RecordView& v) { return shownName(v, kScenarioNameOffsets); },
      [&](std::string_view, const RecordView& v, const std::string& p) { describeRecord(v, Table::Scenario, p, w); });
}

void describeSystemGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  namespace sy = gamefiles::sysfile;
  describeRecords(
      areas, {"신장수", isSystemFile, sy::kRecords, sy::kRecordSize, static_cast<int>(sy::kRecordCount)},
      [](std::string_view, const RecordView& v) { return shownName(v, kSystemNameOffsets); },
      [&](std::string_view, const RecordView& v, const std::string& p) { describeRecord(v, Table::System, p, w); });
}

}  // namespace ternolk::changes
