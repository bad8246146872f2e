#include "records/codings.h"
#include "records/status_bytes.h"

#include <cstdio>

#include "gamefiles/cp949.h"
#include "records/field_table.h"

namespace ternolk::records {

namespace {
// Saved coding: button 1 is bit 7 and button 2 bit 6 of the 32-bit value;
// buttons 3..26 run through bits 15..8, 23..16 and 31..24. Skill s is bit 31 - s.
int savedBitOfButton(int i) {
  // Index 0 gives bit 7 and index 1 gives bit 6. Index 2 starts the first group of eight at bit
  // 15, index 10 the next at bit 23, and index 18 the last at bit 31.
  if (i < 2) return 7 - i;
  const int group = (i - 2) / 8, pos = (i - 2) % 8;
  return 15 + 8 * group - pos;
}
// The two layouts mirror each other, so one is 31 minus the other: index 18 is bit 31 when saved
// and bit 0 in the scenario layout.
int bitOf(SkillCoding c, int buttonIndex) {
  const int saved = savedBitOfButton(buttonIndex);
  return c == SkillCoding::Saved ? saved : 31 - saved;
}
}  // namespace

// The skill number equals the scenario bit, so index 0 (saved bit 7) is skill 24 and index 18 is
// skill 0.
int skillOfButton(int buttonIndex) { return 31 - savedBitOfButton(buttonIndex); }

// Inverts skillOfButton by search, so the mapping is written down once. A number that belongs to
// no button gives -1, which must not be used as an index into SkillFlags.
int buttonOfSkill(int skill) {
  for (int i = 0; i < kSkillCount; ++i)
    if (skillOfButton(i) == skill) return i;
  return -1;
}

SkillFlags skillsOfNumbers(std::uint32_t bits) {
  SkillFlags flags{};
  for (int i = 0; i < kSkillCount; ++i) flags[i] = (bits >> skillOfButton(i)) & 1u;
  return flags;
}

SkillFlags decodeSkills(ByteSpan r, std::size_t offset, SkillCoding c) {
  const std::uint32_t v = getU32(r, offset);
  SkillFlags flags{};
  for (int i = 0; i < kSkillCount; ++i) flags[i] = (v >> bitOf(c, i)) & 1u;
  return flags;
}

// Starts from zero instead of the stored value, so bits that belong to no skill are cleared even
// if the record had them set.
void encodeSkills(MutableByteSpan r, std::size_t offset, SkillCoding c, const SkillFlags& flags) {
  std::uint32_t v = 0;
  for (int i = 0; i < kSkillCount; ++i)
    if (flags[i]) v |= 1u << bitOf(c, i);
  putU32(r, offset, v);
}

TacticLevels decodeTactics(ByteSpan r, std::size_t offset, TacticCoding c) {
  TacticLevels levels{};
  for (int i = 0; i < kTacticCount; ++i) {
    if (c == TacticCoding::Bytes) {
      const std::uint8_t b = r[offset + i];
      // The bytes are zero-based: 0 reads as level 1 and 5 as level 6. Anything larger, including
      // the 255 written for none, reads as 0.
      levels[i] = b <= 5 ? b + 1 : 0;
    } else {
      const std::uint8_t b = r[offset + i / 2];
      const int nibble = (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
      // Nibble 8 is level 1 and 13 is level 6. Nibbles 1 to 7 also read as 0 and are written back
      // as 0, so decoding and encoding again can change the bytes.
      levels[i] = nibble < 8 ? 0 : nibble - 7;
    }
  }
  return levels;
}

void encodeTactics(MutableByteSpan r, std::size_t offset, TacticCoding c, const TacticLevels& levels) {
  if (c == TacticCoding::Bytes) {
    for (int i = 0; i < kTacticCount; ++i)
      r[offset + i] = static_cast<std::uint8_t>(levels[i] > 0 ? levels[i] - 1 : 255);
    return;
  }
  // Eight bytes hold sixteen nibbles but there are fifteen tactics; the bounds test supplies 0 for
  // the last one instead of reading past the array. Levels 3 and 6 in the first byte become 10 and
  // 13, stored as 13 * 16 + 10 = 218. A level of 9 would give 16 and spill into the neighbouring
  // nibble.
  auto nibble = [&](int i) { return i < kTacticCount && levels[i] > 0 ? levels[i] + 7 : 0; };
  for (int byte = 0; byte < 8; ++byte)
    r[offset + byte] = static_cast<std::uint8_t>(nibble(2 * byte + 1) * 16 + nibble(2 * byte));
}

int statusClass(ByteSpan r) { return r[kClassOffset] & 0x03; }
int statusCode(ByteSpan r) { return r[kStatusOffset] >> 6; }

std::optional<int> decodeStatus(ByteSpan r, bool withForce) {
  const int cls = statusClass(r), code = statusCode(r);
  if (withForce) {
    if (cls == 0) return code;
    // The code bits are ignored for class 1, so differing stored codes all read as the same entry.
    if (cls == 1) return kOfficerEntry;
    return std::nullopt;  // dead or not found, yet in a force
  }
  if (cls == 1 && code > 0) return code - 1;
  if (cls == 2) return 3;
  if (cls == 3) return 4;
  return std::nullopt;  // a force rank without a force, or class 1 code 0
}

namespace {
void setCode(MutableByteSpan r, int code) {
  r[kStatusOffset] = static_cast<std::uint8_t>((r[kStatusOffset] & 0x3F) | (code << 6));
}
// cls is not masked, so it must be 0..3 or it would overwrite the upper six bits.
void setClass(MutableByteSpan r, int cls) {
  r[kClassOffset] = static_cast<std::uint8_t>((r[kClassOffset] & 0xFC) | cls);
}
}  // namespace

// Inverse of decodeStatus; entry is expected to be 0..4 and is not checked. The same entry number
// means different bits with and without a force, so withForce must match the list the entry came
// from.
void encodeStatus(MutableByteSpan r, bool withForce, int entry) {
  if (withForce) {
    if (entry < 4) {
      setCode(r, entry);
      setClass(r, 0);
    } else {
      setCode(r, 0);
      setClass(r, 1);
    }
    return;
  }
  if (entry < 3) {
    // Codes start at 1 here because class 1 with code 0 has no entry without a force.
    setCode(r, entry + 1);
    setClass(r, 1);
  } else {
    setClass(r, entry == 3 ? 2 : 3);  // the code bits stay as they were
  }
}

int officeGrade(ByteSpan r) { return (r[kStatusOffset] >> 2) & 0x0F; }

void setOfficeGrade(MutableByteSpan r, int grade) {
  // 0xC3 keeps the status code in bits 7-6 and the two lowest bits. The grade is cut to four bits,
  // so 16 would be stored as 0.
  r[kStatusOffset] = static_cast<std::uint8_t>((r[kStatusOffset] & 0xC3) | ((grade & 0x0F) << 2));
}

std::string trimSpaces(std::string_view t) {
  std::size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  return std::string(t.substr(b, e - b));
}

std::string decodeNamePart(ByteSpan part) { return trimSpaces(cp949::decodeZ(part.first(kNamePartSize))); }

namespace {
// Encodes characters into `width` bytes; a two-byte character that would be
// split at the end is dropped whole and its place left as zero bytes.
template <std::size_t N>
Result<std::array<std::uint8_t, N>> encodeCut(const std::u32string& chars, std::string_view what) {
  std::array<std::uint8_t, N> out{};
  std::size_t used = 0;
  for (char32_t ch : chars) {
    Bytes b;
    // Zero characters are field content here, so they are written directly without going through
    // the encoder.
    if (ch == 0) {
      b.push_back(0);
    } else {
      auto enc = cp949::encode(cp949::toUtf8(std::u32string(1, ch)));
      if (!enc) return Error{ErrorKind::Other, std::string(what) + "에 게임 글꼴로 쓸 수 없는 글자가 있습니다."};
      b = *enc;
    }
    // Stops instead of skipping ahead, so a later one-byte character cannot slip into the gap left
    // by a two-byte one.
    if (used + b.size() > N) break;
    for (auto x : b) out[used++] = x;
  }
  return out;
}
}  // namespace

Status checkNameCharacters(std::string_view label, std::string_view typed) {
  for (char32_t ch : cp949::toU32(typed)) {
    if (ch >= 0x20 && (ch < 0x7F || ch > 0x9F)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    return rangeError(std::string(label) + "에 제어 문자를 쓸 수 없습니다: " + code);
  }
  return Status::success();
}

Result<std::array<std::uint8_t, kNamePartSize>> encodeNamePart(std::string_view typed) {
  if (auto st = checkNameCharacters("이름", typed); !st) return st.error();
  const std::u32string in = cp949::toU32(typed);
  std::u32string kept;
  for (std::size_t i = 0; i < 4; ++i) {
    const char32_t ch = i < in.size() ? in[i] : U'\0';
    if (ch != U' ') kept += ch;
  }
  while (kept.size() < 4) kept += U' ';
  return encodeCut<kNamePartSize>(kept, "이름");
}

// Padding counts characters, each at least one byte, so the field is always filled. Five two-byte
// characters use all ten bytes and leave no room for the zero byte.
Result<std::array<std::uint8_t, kFullNameSize>> encodeFullName(std::string_view surname, std::string_view given) {
  std::u32string text = cp949::toU32(trimSpaces(surname) + trimSpaces(given));
  text += U'\0';
  while (text.size() < kFullNameSize) text += U' ';
  return encodeCut<kFullNameSize>(text, "이름");
}

// Walks skill numbers and looks up each button, because the text follows game order while the
// flags follow button order.
std::string skillsText(const SkillFlags& flags) {
  std::string out;
  for (int s = 0; s < kSkillCount; ++s)
    if (flags[buttonOfSkill(s)]) out += (out.empty() ? "" : ",") + std::string(gamefiles::kSkillNames[s]);
  return out;
}

std::string tacticsText(const TacticLevels& levels) {
  std::string out;
  for (int t = 0; t < kTacticCount; ++t) out += (t ? "," : "") + std::to_string(levels[t]);
  return out;
}

// Empty text yields no parts and so no skills; a repeated name just sets the same flag again.
Result<SkillFlags> parseSkillsText(std::string_view text) {
  SkillFlags flags{};
  for (const auto& name : splitCommas(text)) {
    const int s = gamefiles::skillNumber(trimSpaces(name));
    if (s < 0) return rangeError("알 수 없는 특기입니다: " + name);
    flags[buttonOfSkill(s)] = true;
  }
  return flags;
}

Result<TacticLevels> parseTacticsText(std::string_view text) {
  const auto parts = splitCommas(text);
  if (parts.size() != static_cast<std::size_t>(kTacticCount))
    return rangeError("전법에는 레벨 " + std::to_string(kTacticCount) +
                      "개를 쉼표로 구분해 적습니다: " + std::string(text));
  TacticLevels levels{};
  for (int i = 0; i < kTacticCount; ++i) {
    auto level = parseValueIn(std::string(gamefiles::kTacticNames[i]) + " 레벨", 0, kMaxTacticLevel, parts[i]);
    if (!level) return level.error();
    levels[i] = static_cast<int>(*level);
  }
  return levels;
}

std::vector<std::string> skillChangeWords(std::string_view label, const SkillFlags& a, const SkillFlags& b) {
  std::string gained, lost;
  for (int s = 0; s < gamefiles::kSkillCount; ++s) {
    const int i = buttonOfSkill(s);
    if (b[i] && !a[i]) gained += " +" + std::string(gamefiles::kSkillNames[s]);
    if (a[i] && !b[i]) lost += " −" + std::string(gamefiles::kSkillNames[s]);
  }
  if (gained.empty() && lost.empty()) return {};
  return {std::string(label) + gained + lost};
}

std::vector<std::string> tacticChangeWords(std::string_view label, const TacticLevels& a, const TacticLevels& b) {
  std::vector<std::string> lines;
  for (int t = 0; t < gamefiles::kTacticCount; ++t)
    if (a[t] != b[t])
      lines.push_back(std::string(label) + " " + std::string(gamefiles::kTacticNames[t]) + " " + std::to_string(a[t]) +
                      " → " + std::to_string(b[t]));
  return lines;
}

}  // namespace ternolk::records
