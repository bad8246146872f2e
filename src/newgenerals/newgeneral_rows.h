#pragma once
// A general of the new-general editor's list, declared once: a scenario
// general of D_sce.s8 or a new-general record of svd_sys.sav. A row per key
// with its label, range, bytes and codec; a field is named by its row
// everywhere (the values, the editor's boxes, the fields a save writes, the
// cells and the command line's keys). The two records' layouts are the row's
// field in each (fieldOf).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gamefiles/game_files.h"
#include "gamefiles/newgeneral_sizes.h"
#include "gamefiles/general_sizes.h"
#include "gamefiles/result.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"

namespace ternolk::newgenerals {

enum class Table { Scenario, System };

struct NewGeneralValues;

struct NewGeneralRowTag;
// A new general's field: its row of the declaration.
using NewGeneralRow = records::RowId<NewGeneralRowTag>;

// The list entry a general is shown for, and the record it is read from.
struct NewGeneralContext {
  Table table = Table::System;
  int position = 0;         // in the editor's list
  int record = 0;           // the record the entry reads and writes
  std::string_view name{};  // as the list shows it
};

// A new general's values are decoded from either record (decodeSystem,
// decodeScenario); the rows parse texts into them and show them as cells.
using NewGeneralCodec = records::RowCodec<NewGeneralValues, NewGeneralValues, NewGeneralContext, NewGeneralRow>;
// The history's words number the two records as areas: the system record
// (whose offsets the declaration's rows give) and the scenario record.
constexpr int areaOf(Table t) { return t == Table::System ? 0 : 1; }

// The plain numbers as the system record holds them. Ranges are what the
// editor's boxes let through and the game can hold: the boxes cap abilities
// and experience at 100 and the birth year at 255.
namespace sys {
inline constexpr records::FieldSpec war{"war", "무력", 62, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec intelligence{"intelligence", "지력", 63, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec politics{"politics", "정치력", 64, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec charm{"charm", "매력", 65, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec warExp{"war_exp", "무력 경험치", 66, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec intelligenceExp{"intelligence_exp", "지력 경험치", 67, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec politicsExp{"politics_exp", "정치력 경험치", 68, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec charmExp{"charm_exp", "매력 경험치", 69, 1, false, 1, 0, 100};
// Stored as year - 100 in one byte.
inline constexpr records::FieldSpec birth{"birth_year", "출생", gamefiles::save::kBlockBirth, 1, false, 1, 100, 255};
inline constexpr records::FieldSpec face{"face", "얼굴", gamefiles::save::kBlockFace, 2,
                                         true,   1,      gamefiles::kMinFace,         gamefiles::kMaxFace};
}  // namespace sys
// The same in the scenario record, which has no experience.
namespace scen {
inline constexpr records::FieldSpec war{"war", "무력", 45, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec intelligence{"intelligence", "지력", 46, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec politics{"politics", "정치력", 47, 1, false, 1, 0, 100};
inline constexpr records::FieldSpec charm{"charm", "매력", 48, 1, false, 1, 0, 100};
// The year itself, signed 16-bit; the box caps it at 255 like the system year.
inline constexpr records::FieldSpec birth{"birth_year", "출생", 41, 2, true, 1, -32768, 255};
inline constexpr records::FieldSpec face{
    "face", "얼굴", gamefiles::scenario::kGeneralFace, 2, true, 1, gamefiles::kMinFace, gamefiles::kMaxFace};
inline constexpr std::array kFields{war, intelligence, politics, charm, birth, face};
}  // namespace scen
inline constexpr int kSystemBirthBase = 100;

// System record: name parts at 0, 5, 10; full name at 26; abilities at 62 and
// their second copy at 37; skills 116..119 (saved coding); tactics 120..127 (nibbles).
// A save's new-general block is the head of a system record, so both share its layout.
inline constexpr std::array<std::size_t, 3> kSystemNameOffsets = gamefiles::save::kBlockNameParts;
inline constexpr std::size_t kSystemFullName = 26, kSystemAbilityCopy = 37, kSystemSkills = 116, kSystemTactics = 120;
// Scenario record: name parts at 2, 18, 34; skills 59..62 (bit per skill number); tactics 64..78 (a byte each).
inline constexpr std::array<std::size_t, 3> kScenarioNameOffsets = gamefiles::scenario::kGeneralNameParts;
inline constexpr std::size_t kScenarioSkills = 59, kScenarioTactics = 64;

namespace codecs {
extern const NewGeneralCodec position, table, record, name, surname, givenName, courtesyName, war, intelligence,
    politics, charm, warExp, intelligenceExp, politicsExp, charmExp, birth, face, skills, tactics;
}  // namespace codecs

// Help texts built from the fields' ranges.
std::string namePartHelp();
std::string tacticsHelp();
std::string abilityHelp();
std::string experienceHelp();
std::string birthHelp();
std::string faceHelp();

// The table a list entry reads: its stored key and the word people use.
inline constexpr std::array<records::NamedValue, 2> kTableWords = {{{"scenario", "시나리오"}, {"system", "신장수"}}};

namespace detail {
using Row = records::CodedRow<NewGeneralCodec>;
constexpr Row namePart(std::string_view key, std::string_view label, std::size_t part, const NewGeneralCodec& c) {
  return {{.key = key,
           .label = label,
           .helpText = namePartHelp,
           .offset = kSystemNameOffsets[part],
           .width = records::kNamePartSize},
          &c};
}
constexpr Row plainRow(const records::FieldSpec& f, std::string (*help)(), const NewGeneralCodec& c) {
  Row r{records::plainRow(f), &c};
  r.row.helpText = help;
  return r;
}
}  // namespace detail

// In the order of `show`; the key column first. A plain row's field is the
// system record's.
inline constexpr std::array kNewGeneralRows{
    detail::Row{{.key = "position", .label = "위치", .readOnly = true, .number = true}, &codecs::position},
    detail::Row{
        {.key = "table", .label = "구분", .readOnly = true, .refers = records::Refers::Named, .words = kTableWords},
        &codecs::table},
    detail::Row{{.key = "record", .label = "번호", .readOnly = true, .number = true}, &codecs::record},
    detail::Row{{.key = "name", .label = "이름", .readOnly = true}, &codecs::name},
    detail::namePart("surname", "성", 0, codecs::surname),
    detail::namePart("given_name", "명", 1, codecs::givenName),
    detail::namePart("courtesy_name", "자", 2, codecs::courtesyName),
    detail::plainRow(sys::war, abilityHelp, codecs::war),
    detail::plainRow(sys::intelligence, abilityHelp, codecs::intelligence),
    detail::plainRow(sys::politics, abilityHelp, codecs::politics),
    detail::plainRow(sys::charm, abilityHelp, codecs::charm),
    detail::plainRow(sys::warExp, experienceHelp, codecs::warExp),
    detail::plainRow(sys::intelligenceExp, experienceHelp, codecs::intelligenceExp),
    detail::plainRow(sys::politicsExp, experienceHelp, codecs::politicsExp),
    detail::plainRow(sys::charmExp, experienceHelp, codecs::charmExp),
    detail::plainRow(sys::birth, birthHelp, codecs::birth),
    detail::plainRow(sys::face, faceHelp, codecs::face),
    detail::Row{{.key = "skills",
                 .label = "특기",
                 .help = "특기 이름을 쉼표로 (빈 값은 없음)",
                 .offset = kSystemSkills,
                 .width = records::kSkillBytes},
                &codecs::skills},
    detail::Row{{.key = "tactics",
                 .label = "전법",
                 .helpText = tacticsHelp,
                 .offset = kSystemTactics,
                 .width = records::tacticBytes(records::TacticCoding::Nibbles)},
                &codecs::tactics},
};
inline constexpr std::size_t kNewGeneralRowCount = kNewGeneralRows.size();

consteval NewGeneralRow newGeneralRow(std::string_view key) {
  return records::rowNamed<NewGeneralRow>(kNewGeneralRows, key);
}
std::optional<NewGeneralRow> newGeneralRowOf(std::string_view key);
inline constexpr const records::KeyRow& keyRow(NewGeneralRow r) { return kNewGeneralRows[r.index].row; }
inline constexpr const NewGeneralCodec& codecOf(NewGeneralRow r) { return *kNewGeneralRows[r.index].codec; }
constexpr std::array<NewGeneralRow, kNewGeneralRowCount> allNewGeneralRows() {
  std::array<NewGeneralRow, kNewGeneralRowCount> out{};
  for (std::size_t i = 0; i < kNewGeneralRowCount; ++i) out[i] = NewGeneralRow{i};
  return out;
}

// The rows that are plain numbers, in order.
inline constexpr auto kPlainRows =
    records::plainRowsOf<NewGeneralRow, records::plainRowCount(kNewGeneralRows)>(kNewGeneralRows);
inline constexpr std::array<NewGeneralRow, 3> kNameRows = {newGeneralRow("surname"), newGeneralRow("given_name"),
                                                           newGeneralRow("courtesy_name")};
inline constexpr std::array<NewGeneralRow, 4> kAbilityRows = {newGeneralRow("war"), newGeneralRow("intelligence"),
                                                              newGeneralRow("politics"), newGeneralRow("charm")};
inline constexpr NewGeneralRow kBirthRow = newGeneralRow("birth_year");
inline constexpr NewGeneralRow kFaceRow = newGeneralRow("face");

// A plain row's field in a table's record; null where the record has none
// (experience in the scenario record).
constexpr const records::FieldSpec* fieldOf(Table t, NewGeneralRow r) {
  const records::FieldSpec* system = keyRow(r).plain;
  if (!system || t == Table::System) return system;
  for (const auto& f : scen::kFields)
    if (f.key == system->key) return &f;
  return nullptr;
}
constexpr bool hasField(Table t, NewGeneralRow r) { return fieldOf(t, r) != nullptr; }

}  // namespace ternolk::newgenerals
