#pragma once
// Codings shared by every record that holds them: skill flags, tactic levels,
// status bits, office grade and name parts. Each works on a record's bytes at
// an offset, so the save record, the system new-general record and the
// scenario general record all use the same functions with their own offsets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/result.h"
#include "gamefiles/game_files.h"

namespace ternolk::records {

// ---- Skills. Flags are kept in the order of the editors' skill buttons:
// index i (0..25) is button i + 1. Skill number s is the game's numbering
// (0 = 용맹 .. 25 = 신산), the order of gamefiles::kSkillNames.
inline constexpr int kSkillCount = gamefiles::kSkillCount;
using SkillFlags = std::array<bool, kSkillCount>;
int skillOfButton(int buttonIndex);
int buttonOfSkill(int skill);
// Flags from a set of skill numbers: bit s of `bits` stands for skill s.
SkillFlags skillsOfNumbers(std::uint32_t bits);

enum class SkillCoding {
  // Save record bytes 56..59 and system new-general record bytes 116..119:
  // skill s is bit 31 - s of the 32-bit value; bits 0..5 of the first byte are
  // no skills and are written as 0.
  Saved,
  // Scenario general record bytes 59..62: skill s is bit s; bits 26..31 are
  // no skills and are written as 0.
  Scenario,
};
inline constexpr std::size_t kSkillBytes = 4;
SkillFlags decodeSkills(ByteSpan record, std::size_t offset, SkillCoding coding);
// Rebuilds the four bytes at `offset` whole.
void encodeSkills(MutableByteSpan record, std::size_t offset, SkillCoding coding, const SkillFlags& flags);

// ---- Tactics. Tactic t (1..15) is index t - 1; levels 0..6 (the nibble
// coding can also hold 7 and 8, read from nibbles 14 and 15).
inline constexpr int kTacticCount = gamefiles::kTacticCount;
inline constexpr int kMaxTacticLevel = gamefiles::kMaxTacticLevel;
using TacticLevels = std::array<int, kTacticCount>;

enum class TacticCoding {
  // Save record bytes 60..67 and system record bytes 120..127: tactic t in
  // byte (t - 1) / 2, low nibble for odd t; nibble L + 7 for level L, 0 for
  // none; nibbles 0..7 read as level 0; the high nibble of the last byte is 0.
  Nibbles,
  // Scenario record bytes 64..78: one byte per tactic, level - 1, 255 for
  // none; bytes 0..5 read as levels 1..6, anything else as not learned.
  Bytes,
};
constexpr std::size_t tacticBytes(TacticCoding coding) {  // 8 or 15
  return coding == TacticCoding::Nibbles ? 8 : static_cast<std::size_t>(gamefiles::kTacticCount);
}
TacticLevels decodeTactics(ByteSpan record, std::size_t offset, TacticCoding coding);
// Rebuilds the coding's bytes whole. Levels must be 0..8 for Nibbles, 0..6 for Bytes.
void encodeTactics(MutableByteSpan record, std::size_t offset, TacticCoding coding, const TacticLevels& levels);

// ---- Skills and tactics as the command line and CSV write them: skill names
// in game order joined by commas ("용맹,신산"), and the 15 levels by commas.
std::string skillsText(const SkillFlags& flags);
std::string tacticsText(const TacticLevels& levels);
// A change in the history's words, after the row's label: "특기 +신산 −용맹"
// for the skills gained and lost; "전법 돌격 1 → 3" for every tactic whose
// level differs. None when
// every skill or level reads the same.
std::vector<std::string> skillChangeWords(std::string_view label, const SkillFlags& before, const SkillFlags& after);
std::vector<std::string> tacticChangeWords(std::string_view label, const TacticLevels& before,
                                           const TacticLevels& after);
// Typed texts back: an unknown skill name, or not exactly 15 levels in 0..6,
// is refused with a message naming it (a Range error).
Result<SkillFlags> parseSkillsText(std::string_view text);
Result<TacticLevels> parseTacticsText(std::string_view text);

// ---- Status and office of the save's general record (status byte 50, class
// byte 51: status_bytes.h).
inline constexpr std::array<std::string_view, 5> kForceStatuses = {"군주", "군단장", "태수", "군사", "일반"};
inline constexpr std::array<std::string_view, 5> kNoForceStatuses = {"두령", "동지", "재야", "사망", "미발견"};
inline const std::array<std::string_view, 5>& statusList(bool withForce) {
  return withForce ? kForceStatuses : kNoForceStatuses;
}
inline constexpr int kRulerEntry = 0;    // 군주
inline constexpr int kOfficerEntry = 4;  // 일반
inline constexpr int kFreeEntry = 2;     // 재야

int statusClass(ByteSpan record);  // byte 51 bits 1-0
int statusCode(ByteSpan record);   // byte 50 bits 7-6
// Entry in the group's status list; nullopt when the stored combination has none there.
std::optional<int> decodeStatus(ByteSpan record, bool withForce);
// Writes class and code for an entry of the group's list; other bits stay.
void encodeStatus(MutableByteSpan record, bool withForce, int entry);

inline constexpr std::array<std::string_view, 9> kOfficeNames = {"구품관", "팔품관", "칠품관", "육품관", "오품관",
                                                                 "사품관", "삼품관", "이품관", "일품관"};
inline constexpr std::string_view kNoOffice = "------";
inline constexpr int kNoOfficeEntry = 9;
int officeGrade(ByteSpan record);  // byte 50 bits 5-2, 0..15
void setOfficeGrade(MutableByteSpan record, int grade);
// A general has an office unless it has no force or is its force's ruler.
inline bool hasOffice(bool withForce, std::optional<int> statusEntry) {
  return withForce && statusEntry != kRulerEntry;
}

// ---- Name parts: the 4-byte surname, given-name and courtesy-name fields.
inline constexpr std::size_t kNamePartSize = gamefiles::kNamePartSize;
// The part's text: decoded up to the first zero byte, without leading and
// trailing spaces.
std::string decodeNamePart(ByteSpan part);
// The 4 bytes of a typed part: characters 1..4 of the text, an absent one
// counting as a zero character; spaces among them dropped; the rest padded
// with spaces to four characters, encoded and cut to 4 bytes on a character
// boundary (a two-byte character that would be split is dropped whole and its
// place filled with zero bytes). A character without a CP949 code is refused.
Result<std::array<std::uint8_t, kNamePartSize>> encodeNamePart(std::string_view typed);
// A name holds no control character (U+0000 to U+001F, U+007F to U+009F): the
// game draws none, and a tab or a line break in a name breaks every list and
// file it is shown in. The refusal names the field (`label`) and the character.
Status checkNameCharacters(std::string_view label, std::string_view typed);
// The 10-byte full-name field of a system new-general record: surname and
// given name (each trimmed), one zero byte, spaces up to 10 bytes, cut on a
// character boundary.
inline constexpr std::size_t kFullNameSize = 10;
Result<std::array<std::uint8_t, kFullNameSize>> encodeFullName(std::string_view surname, std::string_view given);
// Text without leading and trailing spaces.
std::string trimSpaces(std::string_view text);

}  // namespace ternolk::records
