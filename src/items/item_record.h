#pragma once
// The 21-byte item definition of the scenario file, the kind table with its
// effect texts and the skill table with the general editor's icon order. A
// record is its bytes; the accessors read and write at fixed offsets, so the
// three bytes nobody interprets go back exactly as read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/game_files.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/item_sizes.h"
#include "gamefiles/result.h"
#include "records/field_table.h"

namespace ternolk::items {

inline constexpr std::size_t kRecordSize = gamefiles::scenario::kItemSize;            // 21
inline constexpr int kItemCount = static_cast<int>(gamefiles::scenario::kItemCount);  // 255
using ItemRecord = std::array<std::uint8_t, kRecordSize>;

// Byte offsets inside the record.
inline constexpr std::size_t kNumberOffset = 0;
inline constexpr std::size_t kNameOffset = 1, kNameSize = 13;
inline constexpr std::size_t kKindOffset = 14;
inline constexpr std::size_t kPictureOffset = 15;
inline constexpr std::size_t kUnknown1Offset = 16;  // 몰라1
inline constexpr std::size_t kPowerOffset = 17;
inline constexpr std::size_t kSkillOffset = 18;
inline constexpr std::size_t kUnknown2Offset = 19;  // 몰라2
inline constexpr std::size_t kUnknown3Offset = 20;  // 몰라3

// The plain fields the item-definition editor and `item set` change.
inline constexpr records::FieldSpec kKindField{"kind", "종류", kKindOffset, 1, false, 1, 0, 11};
inline constexpr records::FieldSpec kPowerField{"power", "능력", kPowerOffset, 1, false, 1, 0, 100};

// ---- Kinds. 13 table entries; 0..11 can be chosen, 12 has empty texts.
inline constexpr int kKindChoices = 12;
inline constexpr std::array<std::string_view, 13> kKindNames = {"명마", "무기", "지도", "의서", "기서", "병서", "경서",
                                                                "사서", "논문", "옥새", "보물", "장식", ""};
inline constexpr std::array<std::string_view, 13> kEffectTexts = {
    "후퇴 10", "무력 +", "", "", "지력 +", "지력 +", "지력 +", "정치 +", "정치 +", "매력 10", "", "", ""};
// Name of a kind that can be chosen (0..11); nullopt for 12 and above, which
// the editors show as unknown.
std::optional<std::string_view> kindName(int kind);
// The kind's name, or "알 수 없음 (N)" for a kind that cannot be chosen.
std::string kindText(int kind);
// The effect text immediately followed by the power ("무력 +7"); empty when the
// kind has no effect text or is not in the table.
std::string powerText(int kind, int power);

// ---- Skills. Skill s (0..25) is gamefiles::kSkillNames[s]; any byte of 26 or
// more means none and is stored as 255 when the user picks "없음".
inline constexpr int kNoSkill = 255;
inline constexpr int kSkillChoices = 27;  // 26 skills, then "없음"
inline constexpr int kNoSkillEntry = 26;
inline constexpr std::string_view kNoSkillName = "없음";
// Index (1..26) of each skill's icon in the general editor's skill icon array.
inline constexpr std::array<int, gamefiles::kSkillCount> kSkillIcon = {
    19, 20, 21, 22, 23, 24, 25, 26, 11, 12, 13, 14, 15, 16, 17, 18, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2};
// The skill a byte stands for; nullopt for none.
std::optional<int> skillOf(int stored);
// Entry of the definition editor's skill list for a stored byte (26 for none),
// and the byte an entry stores.
int skillEntry(int stored);
int storedSkill(int entry);
// "용맹" .. "신산", or "없음".
std::string_view skillText(int stored);
// The byte for a skill name or "없음"; nullopt for any other text.
std::optional<int> skillByName(std::string_view name);

// ---- Names: CP949 text ended by one NUL byte and padded with spaces to 13 bytes.
inline constexpr int kMaxNameChars = 6;
// Shown up to the NUL byte.
std::string decodeName(ByteSpan record);
// The 13 bytes of a name, or a message naming the field when the name has more
// than six characters or a character without a CP949 code.
Result<std::array<std::uint8_t, kNameSize>> encodeName(std::string_view utf8);
// Number of characters of a UTF-8 text.
std::size_t nameLength(std::string_view utf8);

// ---- The record.
struct Item {
  ItemRecord bytes{};

  int number() const { return bytes[kNumberOffset]; }  // 아이템번호
  std::string name() const { return decodeName(bytes); }
  int kind() const { return bytes[kKindOffset]; }
  int picture() const { return bytes[kPictureOffset]; }  // 그림번호
  int power() const { return bytes[kPowerOffset]; }
  int skill() const { return bytes[kSkillOffset]; }
  int unknown1() const { return bytes[kUnknown1Offset]; }
  int unknown2() const { return bytes[kUnknown2Offset]; }
  int unknown3() const { return bytes[kUnknown3Offset]; }

  static Item fromBytes(ByteSpan b);
};

// The values one definition save changes; an absent value keeps the bytes as read.
struct ItemChanges {
  std::optional<std::string> name;
  std::optional<int> kind;   // 0..11
  std::optional<int> power;  // 0..100
  std::optional<int> skill;  // stored byte: 0..25 or 255
};
// Checks every value first; on success the record with the changes applied.
Result<Item> applyChanges(const Item& item, const ItemChanges& changes);

// Item names and numbers for messages and journal entries: "아이템 12 청룡도".
std::string itemLabel(const Item& item);

}  // namespace ternolk::items
