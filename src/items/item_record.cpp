#include "items/item_record.h"

#include <algorithm>

#include "gamefiles/cp949.h"
#include "records/codings.h"

namespace ternolk::items {

std::optional<std::string_view> kindName(int kind) {
  // The bound is 12, not the table size of 13, so the empty last entry is never handed out as a
  // name.
  if (kind < 0 || kind >= kKindChoices) return std::nullopt;
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::string kindText(int kind) {
  if (auto name = kindName(kind)) return std::string(*name);
  return "알 수 없음 (" + std::to_string(kind) + ")";
}

std::string powerText(int kind, int power) {
  if (kind < 0 || kind >= kKindChoices) return {};
  const auto effect = kEffectTexts[static_cast<std::size_t>(kind)];
  if (effect.empty()) return {};
  return std::string(effect) + std::to_string(power);
}

std::optional<int> skillOf(int stored) {
  if (stored >= 0 && stored < gamefiles::kSkillCount) return stored;
  return std::nullopt;
}

// Not a lossless round trip with storedSkill: byte 40 gives entry 26, and entry 26 stores 255.
int skillEntry(int stored) { return skillOf(stored).value_or(kNoSkillEntry); }

int storedSkill(int entry) { return entry >= 0 && entry < gamefiles::kSkillCount ? entry : kNoSkill; }

std::string_view skillText(int stored) {
  if (auto s = skillOf(stored)) return gamefiles::kSkillNames[static_cast<std::size_t>(*s)];
  return kNoSkillName;
}

std::optional<int> skillByName(std::string_view name) {
  // Tested first because it is the text for no skill and gives 255, not a skill number.
  if (name == kNoSkillName) return kNoSkill;
  const int s = gamefiles::skillNumber(name);
  if (s < 0) return std::nullopt;
  return s;
}

std::string decodeName(ByteSpan record) { return cp949::decodeZ(record.subspan(kNameOffset, kNameSize)); }

std::size_t nameLength(std::string_view utf8) { return cp949::toU32(utf8).size(); }

Result<std::array<std::uint8_t, kNameSize>> encodeName(std::string_view utf8) {
  const auto chars = cp949::toU32(utf8);
  if (chars.size() > static_cast<std::size_t>(kMaxNameChars))
    return rangeError("아이템 이름은 " + std::to_string(kMaxNameChars) + "글자까지입니다: \"" + std::string(utf8) +
                      "\" (" + std::to_string(chars.size()) + "글자)");
  if (std::find(chars.begin(), chars.end(), U'\0') != chars.end())
    return rangeError("아이템 이름에 NUL 문자를 쓸 수 없습니다");
  if (auto st = records::checkNameCharacters("아이템 이름", utf8); !st) return st.error();
  auto encoded = cp949::encode(utf8);
  if (!encoded) return rangeError("아이템 이름에 CP949로 쓸 수 없는 글자가 있습니다: \"" + std::string(utf8) + "\"");
  // Six characters take at most 12 bytes, so the NUL always fits.
  std::array<std::uint8_t, kNameSize> field;
  field.fill(0x20);
  std::copy(encoded->begin(), encoded->end(), field.begin());
  field[encoded->size()] = 0;
  return field;
}

Item Item::fromBytes(ByteSpan b) {
  Item item;
  std::copy_n(b.begin(), kRecordSize, item.bytes.begin());
  return item;
}

Result<Item> applyChanges(const Item& item, const ItemChanges& changes) {
  Item out = item;
  if (changes.name) {
    auto field = encodeName(*changes.name);
    if (!field) return field.error();
    std::copy(field->begin(), field->end(), out.bytes.begin() + kNameOffset);
  }
  if (changes.kind) {
    if (auto s = records::checkField(kKindField, *changes.kind); !s) return s.error();
    records::writeStored(out.bytes, kKindField, *changes.kind);
  }
  if (changes.power) {
    if (auto s = records::checkField(kPowerField, *changes.power); !s) return s.error();
    records::writeStored(out.bytes, kPowerField, *changes.power);
  }
  if (changes.skill) {
    const int s = *changes.skill;
    // Stricter than reading: 26..254 read as no skill, but 255 is the one value accepted for it
    // here.
    if (s != kNoSkill && !skillOf(s))
      return rangeError("특기 값이 범위(0~25, 없음 255)를 벗어났습니다: " + std::to_string(s));
    out.bytes[kSkillOffset] = static_cast<std::uint8_t>(s);
  }
  return out;
}

std::string itemLabel(const Item& item) {
  std::string label = "아이템 " + std::to_string(item.number());
  const auto name = item.name();
  if (!name.empty()) label += " " + name;
  return label;
}

}  // namespace ternolk::items
