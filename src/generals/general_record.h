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

// ---- Plain fields: one table drives decoding, encoding, checking, CLI keys
// and the window's range hints. Plain p is kPlainFields[p].

enum class Plain {
  War,
  Intelligence,
  Politics,
  Charm,
  WarExp,
  IntelligenceExp,
  PoliticsExp,
  CharmExp,
  Loyalty,
  Action,
  Salary,
  Merit,
  Fame,
  Money,
};
inline constexpr int kPlainCount = 14;
inline constexpr std::array<Plain, kPlainCount> kPlains = {
    Plain::War,         Plain::Intelligence, Plain::Politics, Plain::Charm,  Plain::WarExp, Plain::IntelligenceExp,
    Plain::PoliticsExp, Plain::CharmExp,     Plain::Loyalty,  Plain::Action, Plain::Salary, Plain::Merit,
    Plain::Fame,        Plain::Money,
};

// Ranges: the stored type's floor up to the editor's limit for the field.
inline constexpr std::array<records::FieldSpec, kPlainCount> kPlainFields = {{
    {"war", "무력", 2, 1, false, 1, 0, 100},
    {"intelligence", "지력", 3, 1, false, 1, 0, 100},
    {"politics", "정치력", 4, 1, false, 1, 0, 100},
    {"charm", "매력", 5, 1, false, 1, 0, 100},
    {"war_exp", "무력 경험치", 6, 1, false, 1, 0, 100},
    {"intelligence_exp", "지력 경험치", 7, 1, false, 1, 0, 100},
    {"politics_exp", "정치력 경험치", 8, 1, false, 1, 0, 100},
    {"charm_exp", "매력 경험치", 9, 1, false, 1, 0, 100},
    {"loyalty", "충성", 10, 1, false, 1, 0, 100},
    {"action", "행동력", 11, 1, false, 1, 0, 200},
    {"salary", "봉록", 12, 1, false, 1, 0, 255},
    {"merit", "공적", 34, 2, false, 1, 0, 65535},
    {"fame", "명성", 38, 2, false, 1, 0, 65535},
    {"money", "소지금", 80, 2, true, 1, -32768, 10000},
}};

inline const records::FieldSpec& plainField(Plain p) { return kPlainFields[static_cast<int>(p)]; }
std::optional<Plain> plainByKey(std::string_view key);

int readPlain(const GeneralRecord& r, Plain p);
// The value must fit the field's stored type; checkGeneral says whether it may be saved.
void writePlain(GeneralRecord& r, Plain p, int value);

// ---- Packed and coded fields, through the shared record codings.

inline constexpr int kForceOffset = 0, kAppointmentOffset = 1;
inline constexpr int kSkillOffset = 56, kTacticOffset = 60;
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
  std::array<int, kPlainCount> plain{};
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
  int& operator[](Plain p) { return plain[static_cast<int>(p)]; }
  int operator[](Plain p) const { return plain[static_cast<int>(p)]; }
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

// Which values a save writes: the editor those whose shown value changed, the
// CLI the fields it is given, so every other bit stays exactly as stored.
enum class Field { Force, Years, Status, Office, Skills, Tactics, Location, Birth, Face, FirstPlain };
inline constexpr int kFieldCount = static_cast<int>(Field::FirstPlain) + kPlainCount;
using FieldSet = std::bitset<kFieldCount>;
inline constexpr std::size_t bit(Field f) { return static_cast<std::size_t>(f); }
inline constexpr std::size_t bit(Plain p) {
  return static_cast<std::size_t>(Field::FirstPlain) + static_cast<std::size_t>(p);
}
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
