#pragma once
// The two general tables the new-general editor writes straight into the
// game's own files: the 148-byte system record of svd_sys.sav and the 79-byte
// scenario general record of D_sce.s8. A record stays its bytes; decoding reads
// the interpreted fields out, encoding writes only those back, so every carried
// byte survives a save.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/game_files.h"
#include "gamefiles/general_sizes.h"
#include "gamefiles/newgeneral_sizes.h"
#include "gamefiles/result.h"
#include "records/codings.h"
#include "records/field_table.h"

namespace ternolk::newgenerals {

inline constexpr int kSystemRecordSize = static_cast<int>(gamefiles::sysfile::kRecordSize);
inline constexpr int kScenarioRecordSize = static_cast<int>(gamefiles::scenario::kGeneralSize);
using gamefiles::kMaxFace;

using SystemRecord = std::array<std::uint8_t, kSystemRecordSize>;
using ScenarioRecord = std::array<std::uint8_t, kScenarioRecordSize>;

enum class Table { Scenario, System };

// The plain numbers of both records. Abilities and experience are shown as
// stored; the system birth year is stored as year - 100 (kSystemBirthBase).
enum class Plain { War, Intelligence, Politics, Charm, WarExp, IntelligenceExp, PoliticsExp, CharmExp, Birth, Face };
inline constexpr int kPlainCount = 10;
inline constexpr int kSystemBirthBase = 100;

// Field tables: index = Plain. The scenario table has no experience (its
// entries there are width 0 and never read or written).
extern const std::array<records::FieldSpec, kPlainCount> kSystemFields;
extern const std::array<records::FieldSpec, kPlainCount> kScenarioFields;
const std::array<records::FieldSpec, kPlainCount>& fieldsOf(Table table);
inline const records::FieldSpec& fieldOf(Table table, Plain p) { return fieldsOf(table)[static_cast<int>(p)]; }
// Whether the table stores the field (experience only in the system table).
bool hasField(Table table, Plain p);
// The field of `key` ("war", "birth_year", ...) in the table; nullptr when none.
const records::FieldSpec* fieldByKey(Table table, std::string_view key, Plain* which = nullptr);

// System record: name parts at 0, 5, 10; full name at 26; abilities at 62 and
// their second copy at 37; skills 116..119 (saved coding); tactics 120..127 (nibbles).
// A save's new-general block is the head of a system record, so both share its layout.
inline constexpr std::array<std::size_t, 3> kSystemNameOffsets = gamefiles::save::kBlockNameParts;
inline constexpr std::size_t kSystemFullName = 26, kSystemAbilityCopy = 37, kSystemSkills = 116, kSystemTactics = 120;
// Scenario record: name parts at 2, 18, 34; skills 59..62 (bit per skill number); tactics 64..78 (a byte each).
inline constexpr std::array<std::size_t, 3> kScenarioNameOffsets = gamefiles::scenario::kGeneralNameParts;
inline constexpr std::size_t kScenarioSkills = 59, kScenarioTactics = 64;

// What the editor works with for one general, in either table.
struct NewGeneralValues {
  std::array<std::string, 3> names;  // surname, given name, courtesy name (UTF-8, as typed or read)
  int birthYear = 0;
  std::array<int, 4> abilities{};   // 무력, 지력, 정치력, 매력
  std::array<int, 4> experience{};  // system records only; 0 for scenario generals
  records::SkillFlags skills{};     // button order
  records::TacticLevels tactics{};  // 0..6 (a system nibble may also give 7 or 8)
  int face = 0;

  int& operator[](Plain p);
  int operator[](Plain p) const;
};

// Values as stored (nothing capped).
NewGeneralValues decodeSystem(ByteSpan record);
NewGeneralValues decodeScenario(ByteSpan record);

// Which values a save writes: the editor those whose shown value changed, the
// CLI those it is given, so every other byte stays as stored. A named surname or given
// name also rebuilds the system full-name field; a named ability also writes
// its second copy; skills and tactics are rebuilt whole by their coding.
enum class Field { Surname, GivenName, CourtesyName, Skills, Tactics, FirstPlain };
inline constexpr int kFieldCount = static_cast<int>(Field::FirstPlain) + kPlainCount;
using FieldSet = std::bitset<kFieldCount>;
inline constexpr std::size_t bit(Field f) { return static_cast<std::size_t>(f); }
inline constexpr std::size_t bit(Plain p) {
  return static_cast<std::size_t>(Field::FirstPlain) + static_cast<std::size_t>(p);
}
inline FieldSet allFields() { return FieldSet().set(); }

// The record `base` with the interpreted fields in `fields` replaced by
// `values`; every written value is checked first and the first fault comes
// back as a Korean message naming the field and its range. `base` itself is
// not changed.
Result<SystemRecord> encodeSystem(const NewGeneralValues& values, const SystemRecord& base,
                                  const FieldSet& fields = allFields());
Result<ScenarioRecord> encodeScenario(const NewGeneralValues& values, const ScenarioRecord& base,
                                      const FieldSet& fields = allFields());

// Name shown in the editor's list after a save: surname + given name + " " +
// courtesy name, each trimmed (the space stays when the courtesy name is empty).
std::string savedEntryName(const std::array<std::string, 3>& names);

}  // namespace ternolk::newgenerals
