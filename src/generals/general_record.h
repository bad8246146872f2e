#pragma once
// The 88-byte general record of a save, its 4-byte location entry and the
// new-general save block: which bits mean what, and nothing else. Records stay
// their bytes; decoding reads fields out, encoding writes only the named bits
// back, so every carried byte survives a round trip.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/game_files.h"
#include "gamefiles/general_sizes.h"
#include "gamefiles/result.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "generals/general_rows.h"

namespace ternolk::generals {

inline constexpr int kRecordSize = static_cast<int>(gamefiles::save::kGeneralSize);
inline constexpr int kLocationSize = static_cast<int>(gamefiles::save::kLocationSize);
inline constexpr int kBlockSize = static_cast<int>(gamefiles::save::kNewGeneralBlockSize);
using gamefiles::kCityCount;
using gamefiles::kFirstNewGeneral;
using gamefiles::kGeneralCount;
using gamefiles::kMaxFace;
using gamefiles::kNoForce;

using GeneralRecord = std::array<std::uint8_t, kRecordSize>;
using LocationEntry = std::array<std::uint8_t, kLocationSize>;
using NewGeneralBlock = std::array<std::uint8_t, kBlockSize>;

// The fields of a general are the rows of its declaration (general_rows.h).

// A plain row's number in the record; the value must fit the field's stored
// type (checkGeneral says whether it may be saved).
int readPlain(const GeneralRecord& r, GeneralRow row);
void writePlain(GeneralRecord& r, GeneralRow row, int value);

// ---- Packed and coded fields, through the shared record codings.

inline constexpr int kBirthOffset = static_cast<int>(gamefiles::save::kBlockBirth);
inline constexpr int kFaceOffset = static_cast<int>(gamefiles::save::kBlockFace);
// Birth years a new general's block can hold (stored as year - 100 in a byte).
inline constexpr int kMinBirthYear = 100, kMaxBirthYear = 255;

// Appointment byte <-> years in service, against the current year of the save.
int yearsInService(std::uint8_t stored, int curYear);
// The byte to store; may lie outside 0..255 (then it cannot be saved).
int appointmentStored(int years, int curYear);

// Status (bytes 50, 51) and office grade (byte 50) of the save record.
using records::decodeStatus;
using records::encodeStatus;
using records::hasOffice;
using records::kClassOffset;
using records::kForceStatuses;
using records::kFreeEntry;
using records::kNoForceStatuses;
using records::kNoOffice;
using records::kNoOfficeEntry;
using records::kOfficeNames;
using records::kOfficerEntry;
using records::kRulerEntry;
using records::kStatusOffset;
using records::officeGrade;
using records::setOfficeGrade;
using records::statusClass;
using records::statusCode;
using records::statusList;

// Skills in the window's button order (button k is index k - 1), saved coding
// at bytes 56..59; tactics t = 1..15 as index t - 1, nibble coding at 60..67.
using records::buttonOfSkill;
using records::SkillFlags;
using records::skillOfButton;
using records::TacticLevels;
inline SkillFlags decodeSkills(const GeneralRecord& r) {
  return records::decodeSkills(r, kSkillOffset, records::SkillCoding::Saved);
}
// Rebuilds bytes 56..59 whole; the low six bits of byte 56 become 0.
inline void encodeSkills(GeneralRecord& r, const SkillFlags& flags) {
  records::encodeSkills(r, kSkillOffset, records::SkillCoding::Saved, flags);
}
inline TacticLevels decodeTactics(const GeneralRecord& r) {
  return records::decodeTactics(r, kTacticOffset, records::TacticCoding::Nibbles);
}
// Rebuilds bytes 60..67 whole; levels must be 0..8.
inline void encodeTactics(GeneralRecord& r, const TacticLevels& levels) {
  records::encodeTactics(r, kTacticOffset, records::TacticCoding::Nibbles, levels);
}

// Location: the entry's first word (signed) / 16, truncating; the word's low
// four bits and the entry's last two bytes are carried as stored.
inline constexpr std::size_t kLocationWord = 0, kLocationCarried = 2;
int locationIndex(const LocationEntry& e);
void setLocationIndex(LocationEntry& e, int index);

int birthYear(const NewGeneralBlock& b);  // byte 36 + 100
int blockFace(const NewGeneralBlock& b);  // bytes 48-49, signed

// ---- Values of one general, as the editor and the CLI work with them.

struct GeneralValues {
  int force = kNoForce;  // byte 0
  int yearsInService = 0;
  std::array<int, kGeneralRowCount> numbers{};  // the plain rows' values, by row
  // nullopt: the stored bits have no list entry and are written back unchanged.
  std::optional<int> status;    // entry of the force group's list
  std::optional<int> office;    // grade 0..8
  std::optional<int> location;  // 0..49
  SkillFlags skills{};
  TacticLevels tactics{};
  // New generals only.
  std::optional<int> birthYear;
  std::optional<int> face;

  bool withForce() const { return force != kNoForce; }
  // A plain row's value.
  int& operator[](GeneralRow r) { return numbers[r.index]; }
  int operator[](GeneralRow r) const { return numbers[r.index]; }
};

// The stored areas of one general.
struct GeneralAreas {
  int number = 0;
  GeneralRecord record{};
  LocationEntry location{};
  std::optional<NewGeneralBlock> block;  // general 600 and up
};

// Values as stored (nothing capped).
GeneralValues decodeGeneral(const GeneralAreas& areas, int curYear);

// Which fields a save writes, by row: the editor those whose shown value
// changed, the CLI the fields it is given, so every other bit stays exactly as
// stored.
using FieldSet = std::bitset<kGeneralRowCount>;
inline constexpr std::size_t bit(GeneralRow r) { return r.index; }
inline FieldSet allFields() { return FieldSet().set(); }

// Checks every written value against what may be saved; the first fault as a
// Korean message naming the field and its range.
Status checkGeneral(const GeneralValues& values, const GeneralAreas& areas, int curYear,
                    const FieldSet& fields = allFields());

// New bytes for every area, or the check's error; `areas` is not changed.
Result<GeneralAreas> encodeGeneral(const GeneralValues& values, const GeneralAreas& areas, int curYear,
                                   const FieldSet& fields = allFields());

// "무력 값이 범위(0~100)를 벗어났습니다: -5"
using records::outOfRange;

}  // namespace ternolk::generals
