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
#include "gamefiles/game_terms.h"
#include "gamefiles/result.h"

namespace ternolk::generals {

inline constexpr int kRecordSize = 88;
inline constexpr int kLocationSize = 4;
inline constexpr int kBlockSize = 60;
inline constexpr int kFirstNewGeneral = 600;
inline constexpr int kGeneralCount = 700;
inline constexpr int kNoForce = 68;
inline constexpr int kCityCount = 50;
inline constexpr int kMaxFace = 745;

using GeneralRecord = std::array<std::uint8_t, kRecordSize>;
using LocationEntry = std::array<std::uint8_t, kLocationSize>;
using NewGeneralBlock = std::array<std::uint8_t, kBlockSize>;

// ---- Plain fields: one table drives decoding, encoding, checking and CLI keys.

enum class Plain {
  War, Intelligence, Politics, Charm,
  WarExp, IntelligenceExp, PoliticsExp, CharmExp,
  Loyalty, Action, Salary, Merit, Fame, Money,
};
inline constexpr int kPlainCount = 14;

struct PlainField {
  Plain id;
  std::string_view key;    // CLI key
  std::string_view label;  // Korean name used in messages
  int offset;
  int width;  // bytes: 1 or 2
  bool isSigned;
  int min;  // the range that may be saved: the stored type's floor up to the
  int max;  // editor's limit for the field
};

inline constexpr std::array<PlainField, kPlainCount> kPlainFields = {{
    {Plain::War, "war", "무력", 2, 1, false, 0, 100},
    {Plain::Intelligence, "intelligence", "지력", 3, 1, false, 0, 100},
    {Plain::Politics, "politics", "정치력", 4, 1, false, 0, 100},
    {Plain::Charm, "charm", "매력", 5, 1, false, 0, 100},
    {Plain::WarExp, "war_exp", "무력경험치", 6, 1, false, 0, 100},
    {Plain::IntelligenceExp, "intelligence_exp", "지력경험치", 7, 1, false, 0, 100},
    {Plain::PoliticsExp, "politics_exp", "정치력경험치", 8, 1, false, 0, 100},
    {Plain::CharmExp, "charm_exp", "매력경험치", 9, 1, false, 0, 100},
    {Plain::Loyalty, "loyalty", "충성", 10, 1, false, 0, 100},
    {Plain::Action, "action", "행동력", 11, 1, false, 0, 200},
    {Plain::Salary, "salary", "봉록", 12, 1, false, 0, 255},
    {Plain::Merit, "merit", "공적", 34, 2, false, 0, 65535},
    {Plain::Fame, "fame", "명성", 38, 2, false, 0, 65535},
    {Plain::Money, "money", "소지금", 80, 2, true, -32768, 10000},
}};

inline const PlainField& plainField(Plain id) { return kPlainFields[static_cast<int>(id)]; }
const PlainField* plainFieldByKey(std::string_view key);

int readPlain(const GeneralRecord& r, Plain id);
// The value must lie in the field's stored type; checkPlain says whether it may be saved.
void writePlain(GeneralRecord& r, Plain id, int value);

// ---- Packed and coded fields.

inline constexpr int kForceOffset = 0, kAppointmentOffset = 1;
inline constexpr int kStatusOffset = 50, kClassOffset = 51, kSkillOffset = 56, kTacticOffset = 60;
inline constexpr int kBirthOffset = 36, kFaceOffset = 48;

// Appointment byte <-> years in service, against the current year of the save.
int yearsInService(std::uint8_t stored, int curYear);
// The byte to store; may lie outside 0..255 (then it cannot be saved).
int appointmentStored(int years, int curYear);

// Status lists: entries 0..4 of the force group and of the no-force group.
inline constexpr std::array<std::string_view, 5> kForceStatuses = {"군주", "군단장", "태수", "군사", "일반"};
inline constexpr std::array<std::string_view, 5> kNoForceStatuses = {"두령", "동지", "재야", "사망", "미발견"};
inline const std::array<std::string_view, 5>& statusList(bool withForce) {
  return withForce ? kForceStatuses : kNoForceStatuses;
}
inline constexpr int kRulerEntry = 0;     // 군주
inline constexpr int kOfficerEntry = 4;   // 일반
inline constexpr int kFreeEntry = 2;      // 재야

int statusClass(const GeneralRecord& r);  // byte 51 bits 1-0
int statusCode(const GeneralRecord& r);   // byte 50 bits 7-6
// Entry in the group's status list; nullopt when the stored combination has none there.
std::optional<int> decodeStatus(const GeneralRecord& r, bool withForce);
// Writes class and code for an entry of the group's list; other bits stay.
void encodeStatus(GeneralRecord& r, bool withForce, int entry);

inline constexpr std::array<std::string_view, 9> kOfficeNames = {"구품관", "팔품관", "칠품관", "육품관", "오품관",
                                                                 "사품관", "삼품관", "이품관", "일품관"};
inline constexpr std::string_view kNoOffice = "------";
inline constexpr int kNoOfficeEntry = 9;
int officeGrade(const GeneralRecord& r);  // byte 50 bits 5-2, 0..15
void setOfficeGrade(GeneralRecord& r, int grade);
// A general has an office unless it has no force or is its force's ruler.
inline bool hasOffice(bool withForce, std::optional<int> statusEntry) {
  return withForce && statusEntry != kRulerEntry;
}

// Skills in the window's button order: button k (1..26) is index k - 1.
using SkillFlags = std::array<bool, gamefiles::kSkillCount>;
// Skill number s (0 = 용맹 .. 25 = 신산) of button index i, and back.
int skillOfButton(int buttonIndex);
int buttonOfSkill(int skill);
SkillFlags decodeSkills(const GeneralRecord& r);
// Rebuilds bytes 56..59 whole; the low six bits of byte 56 become 0.
void encodeSkills(GeneralRecord& r, const SkillFlags& flags);

// Tactic t (1..15) is index t - 1; levels 0..6 (7 and 8 come from nibbles 14, 15).
using TacticLevels = std::array<int, gamefiles::kTacticCount>;
TacticLevels decodeTactics(const GeneralRecord& r);
// Rebuilds bytes 60..67 whole; levels must be 0..8.
void encodeTactics(GeneralRecord& r, const TacticLevels& levels);

// Location: the entry's first word (signed) / 16, truncating.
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
  int& operator[](Plain id) { return plain[static_cast<int>(id)]; }
  int operator[](Plain id) const { return plain[static_cast<int>(id)]; }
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

// Which values a save writes. The window writes them all; the CLI only the
// fields it is given, so every other bit stays exactly as stored.
enum class Field { Force, Years, Status, Office, Skills, Tactics, Location, Birth, Face, FirstPlain };
inline constexpr int kFieldCount = static_cast<int>(Field::FirstPlain) + kPlainCount;
using FieldSet = std::bitset<kFieldCount>;
inline constexpr std::size_t bit(Field f) { return static_cast<std::size_t>(f); }
inline constexpr std::size_t bit(Plain p) { return static_cast<std::size_t>(Field::FirstPlain) + static_cast<std::size_t>(p); }
inline FieldSet allFields() { return FieldSet().set(); }

// Checks every written value against what may be saved; the first fault as a
// Korean message naming the field and its range.
Status checkGeneral(const GeneralValues& values, const GeneralAreas& areas, int curYear,
                    const FieldSet& fields = allFields());

// New bytes for every area, or the check's error; `areas` is not changed.
Result<GeneralAreas> encodeGeneral(const GeneralValues& values, const GeneralAreas& areas, int curYear,
                                   const FieldSet& fields = allFields());

// "무력 값이 범위(0~100)를 벗어났습니다: -5"
Error outOfRange(std::string_view label, long long min, long long max, long long value);

}  // namespace ternolk::generals
