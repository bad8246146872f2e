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

constexpr std::array<std::string_view, 3> kNameKeys = {"surname", "given_name", "courtesy_name"};

std::string shownText(const std::string& text) { return text.empty() ? std::string("(없음)") : text; }

std::string namePart(const Bytes& record, std::size_t offset) {
  return records::decodeNamePart(ByteSpan(record).subspan(offset, records::kNamePartSize));
}

std::string fullName(const Bytes& record) {
  return records::trimSpaces(cp949::decodeZ(ByteSpan(record).subspan(kSystemFullName, records::kFullNameSize)));
}

// Shown value of a plain field: the system birth byte holds the year less its base.
long long shown(const Bytes& record, Table t, NewGeneralRow p) {
  const long long v = records::readField(record, *fieldOf(t, p));
  return t == Table::System && p == kBirthRow ? v + kSystemBirthBase : v;
}

// Returns which name parts changed (their lines given).
std::array<bool, 3> describeNames(const RecordView& v, Table t, const std::string& p, history::ChangeWords& w) {
  const auto& offsets = t == Table::System ? kSystemNameOffsets : kScenarioNameOffsets;
  std::array<bool, 3> changed{};
  for (int i = 0; i < 3; ++i) {
    if (!v.has(offsets[i], records::kNamePartSize)) continue;
    v.name(w, offsets[i], records::kNamePartSize);
    if (!v.changed(offsets[i], records::kNamePartSize)) continue;
    const std::string a = namePart(v.before(), offsets[i]), b = namePart(v.after(), offsets[i]);
    changed[i] = true;
    const std::string label = newGeneralKind().label(kNameKeys[i]);
    w.line(p + (a != b ? arrow(label, shownText(a), shownText(b)) : label + " 바이트 바뀜"));
  }
  return changed;
}

void describePlain(const RecordView& v, Table t, const std::string& p, history::ChangeWords& w) {
  for (NewGeneralRow which : kPlainRows) {
    if (!hasField(t, which)) continue;
    const auto& f = *fieldOf(t, which);
    const auto width = static_cast<std::size_t>(f.width);
    if (!v.has(f.offset, width)) continue;
    v.name(w, f.offset, width);
    if (v.changed(f.offset, width))
      w.line(p + arrow(std::string(f.label), std::to_string(shown(v.before(), t, which)),
                       std::to_string(shown(v.after(), t, which))));
  }
}

// The full name is rebuilt from the surname and given name on every save that
// writes them; a line only when it says more than the name-part lines.
void describeFullName(const RecordView& v, const std::array<bool, 3>& partChanged, const std::string& p,
                      history::ChangeWords& w) {
  if (!v.has(kSystemFullName, records::kFullNameSize)) return;
  v.name(w, kSystemFullName, records::kFullNameSize);
  if (!v.changed(kSystemFullName, records::kFullNameSize)) return;
  const std::string a = fullName(v.before()), b = fullName(v.after());
  const bool follows = (partChanged[0] || partChanged[1]) && v.has(kSystemNameOffsets[0], records::kNamePartSize) &&
                       v.has(kSystemNameOffsets[1], records::kNamePartSize) &&
                       b == namePart(v.after(), kSystemNameOffsets[0]) + namePart(v.after(), kSystemNameOffsets[1]);
  if (follows) return;
  w.line(p + (a != b ? arrow("전체 이름", shownText(a), shownText(b)) : std::string("전체 이름 바이트 바뀜")));
}

// The second copy of the abilities goes with the first; a line only where it
// does not simply follow a changed ability.
void describeAbilityCopy(const RecordView& v, const std::string& p, history::ChangeWords& w) {
  for (std::size_t i = 0; i < kAbilityRows.size(); ++i) {
    const std::size_t at = kSystemAbilityCopy + i;
    if (!v.has(at, 1)) continue;
    v.name(w, at, 1);
    if (!v.changed(at, 1)) continue;
    const auto& f = *fieldOf(Table::System, kAbilityRows[i]);
    const auto main = static_cast<std::size_t>(f.offset);
    if (v.has(main, 1) && v.changed(main, 1) && v.before()[main] == v.before()[at] && v.after()[main] == v.after()[at])
      continue;
    w.line(p + arrow(std::string(f.label) + " 사본", std::to_string(v.before()[at]), std::to_string(v.after()[at])));
  }
}

void describeScenarioGeneral(const RecordView& v, const std::string& p, history::ChangeWords& w) {
  describeNames(v, Table::Scenario, p, w);
  describePlain(v, Table::Scenario, p, w);
  describeSkills(v, kScenarioSkills, records::SkillCoding::Scenario, p, w);
  describeTactics(v, kScenarioTactics, records::TacticCoding::Bytes, p, w);
}

void describeSystemRecord(const RecordView& v, const std::string& p, history::ChangeWords& w) {
  const auto partChanged = describeNames(v, Table::System, p, w);
  describeFullName(v, partChanged, p, w);
  describePlain(v, Table::System, p, w);
  describeAbilityCopy(v, p, w);
  describeSkills(v, kSystemSkills, records::SkillCoding::Saved, p, w);
  describeTactics(v, kSystemTactics, records::TacticCoding::Nibbles, p, w);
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
      [&](std::string_view, const RecordView& v, const std::string& p) { describeScenarioGeneral(v, p, w); });
}

void describeSystemGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w) {
  namespace sy = gamefiles::sysfile;
  describeRecords(
      areas, {"신장수", isSystemFile, sy::kRecords, sy::kRecordSize, static_cast<int>(sy::kRecordCount)},
      [](std::string_view, const RecordView& v) { return shownName(v, kSystemNameOffsets); },
      [&](std::string_view, const RecordView& v, const std::string& p) { describeSystemRecord(v, p, w); });
}

}  // namespace ternolk::changes
