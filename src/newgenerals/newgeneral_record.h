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
#include "newgenerals/newgeneral_rows.h"
#include "records/field_table.h"

namespace ternolk::newgenerals {

inline constexpr int kSystemRecordSize = static_cast<int>(gamefiles::sysfile::kRecordSize);
inline constexpr int kScenarioRecordSize = static_cast<int>(gamefiles::scenario::kGeneralSize);
using gamefiles::kMaxFace;

using SystemRecord = std::array<std::uint8_t, kSystemRecordSize>;
using ScenarioRecord = std::array<std::uint8_t, kScenarioRecordSize>;

// What the editor works with for one general, in either table.
struct NewGeneralValues {
  std::array<std::string, 3> names;  // surname, given name, courtesy name (UTF-8, as typed or read)
  int birthYear = 0;
  std::array<int, 4> abilities{};   // 무력, 지력, 정치력, 매력
  std::array<int, 4> experience{};  // system records only; 0 for scenario generals
  records::SkillFlags skills{};     // button order
  records::TacticLevels tactics{};  // 0..6 (a system nibble may also give 7 or 8)
  int face = 0;

  // A plain row's number.
  int& operator[](NewGeneralRow r) { return *codecOf(r).number(*this, r); }
  int operator[](NewGeneralRow r) const { return *codecOf(r).number(const_cast<NewGeneralValues&>(*this), r); }
};

// Values as stored (nothing capped).
NewGeneralValues decodeSystem(ByteSpan record);
NewGeneralValues decodeScenario(ByteSpan record);

// Which fields a save writes, by row: the editor those whose shown value
// changed, the CLI those it is given, so every other byte stays as stored. A
// named surname or given name also rebuilds the system full-name field; a
// named ability also writes its second copy; skills and tactics are rebuilt
// whole by their coding.
using FieldSet = std::bitset<kNewGeneralRowCount>;
inline constexpr std::size_t bit(NewGeneralRow r) { return r.index; }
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
