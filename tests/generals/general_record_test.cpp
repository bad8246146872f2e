#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "generals/general_record.h"

namespace ternolk::generals {
namespace {

// The standard fixes the output of mt19937, so a seed gives the same record on any platform and a
// failing one can be run again.
GeneralRecord randomRecord(unsigned seed) {
  std::mt19937 rng(seed);
  GeneralRecord r{};
  for (auto& b : r) b = static_cast<std::uint8_t>(rng());
  return r;
}

TEST(AppointmentCoding, YearsInServiceAgainstTheCurrentYear) {
  struct Case {
    int curYear, stored, years;
  } cases[] = {
      {190, 80, 11}, {190, 0, 0},   {190, 91, 0},
      {190, 90, 1},  {190, 95, -4},  // an appointment after the current year shows as negative
      {200, 1, 100}, {355, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(yearsInService(static_cast<std::uint8_t>(c.stored), c.curYear), c.years) << c.curYear << '/' << c.stored;

  struct Enc {
    int curYear, years, stored;
  } enc[] = {{190, 0, 91}, {190, 11, 80}, {190, -3, 91}, {190, 90, 1}, {355, 0, 256}};
  for (const auto& c : enc) EXPECT_EQ(appointmentStored(c.years, c.curYear), c.stored) << c.curYear << '/' << c.years;
}

TEST(PlainFields, WidthsAndSignedness) {
  GeneralRecord r{};
  writePlain(r, generalRow("merit"), 65535);
  EXPECT_EQ(r[34], 255);
  EXPECT_EQ(r[35], 255);
  writePlain(r, generalRow("fame"), 256);
  EXPECT_EQ(r[38], 0);
  EXPECT_EQ(r[39], 1);
  writePlain(r, generalRow("money"), -1);
  EXPECT_EQ(r[80], 255);
  EXPECT_EQ(r[81], 255);
  EXPECT_EQ(readPlain(r, generalRow("money")), -1);
  EXPECT_EQ(readPlain(r, generalRow("merit")), 65535);
  writePlain(r, generalRow("salary"), 255);
  EXPECT_EQ(r[12], 255);
  // Every field owns distinct bytes inside the record.
  std::array<int, kRecordSize> owner{};
  for (GeneralRow p : kPlainRows) {
    const auto& f = *keyRow(p).plain;
    for (int i = 0; i < f.width; ++i) EXPECT_EQ(owner[f.offset + i]++, 0) << f.key;
  }
  EXPECT_EQ(generalRowOf("loyalty"), generalRow("loyalty"));
  EXPECT_EQ(keyRow(*generalRowOf("money")).label, "소지금");
  EXPECT_FALSE(generalRowOf("nonsense"));
}

// The plain fields against the record's layout, written down here on its
// own: each field reads and writes its bytes and no others.
TEST(PlainFields, FollowTheRecordLayout) {
  const struct {
    GeneralRow field;
    const char* key;
    std::size_t offset;
    int width;
    bool isSigned;
  } layout[] = {
      {generalRow("war"), "war", 2, 1, false},
      {generalRow("intelligence"), "intelligence", 3, 1, false},
      {generalRow("politics"), "politics", 4, 1, false},
      {generalRow("charm"), "charm", 5, 1, false},
      {generalRow("war_exp"), "war_exp", 6, 1, false},
      {generalRow("intelligence_exp"), "intelligence_exp", 7, 1, false},
      {generalRow("politics_exp"), "politics_exp", 8, 1, false},
      {generalRow("charm_exp"), "charm_exp", 9, 1, false},
      {generalRow("loyalty"), "loyalty", 10, 1, false},
      {generalRow("action"), "action", 11, 1, false},
      {generalRow("salary"), "salary", 12, 1, false},
      {generalRow("merit"), "merit", 34, 2, false},
      {generalRow("fame"), "fame", 38, 2, false},
      {generalRow("money"), "money", 80, 2, true},
  };
  ASSERT_EQ(std::size(layout), kPlainRows.size());
  for (const auto& l : layout) {
    SCOPED_TRACE(l.key);
    const auto& f = *keyRow(l.field).plain;
    EXPECT_EQ(f.key, l.key);
    EXPECT_EQ(generalRowOf(l.key), l.field);
    EXPECT_EQ(f.offset, l.offset);
    EXPECT_EQ(f.width, l.width);
    EXPECT_EQ(f.isSigned, l.isSigned);
    // Reads exactly its bytes, little-endian, with its sign.
    GeneralRecord r = randomRecord(9);
    for (int i = 0; i < l.width; ++i) r[l.offset + i] = static_cast<std::uint8_t>(i == l.width - 1 ? 0xFE : 0x01);
    const int expected = l.width == 1 ? 0xFE : (l.isSigned ? static_cast<std::int16_t>(0xFE01) : 0xFE01);
    EXPECT_EQ(readPlain(r, l.field), expected);
    // Writes exactly its bytes.
    const GeneralRecord before = r;
    writePlain(r, l.field, 7);
    for (std::size_t i = 0; i < kRecordSize; ++i) {
      const bool own = i >= l.offset && i < l.offset + static_cast<std::size_t>(l.width);
      if (!own) {
        EXPECT_EQ(r[i], before[i]) << "byte " << i;
      }
    }
    EXPECT_EQ(r[l.offset], 7);
  }
}

TEST(StatusCoding, DecodesAgainstTheForceGroup) {
  struct Case {
    int cls, code;
    bool withForce;
    std::optional<int> entry;
  } cases[] = {
      {0, 0, true, 0},
      {0, 2, true, 2},
      {0, 3, true, 3},
      {1, 0, true, 4},
      {1, 2, true, 4},  // class 1 in a force is 일반 whatever the code
      {2, 1, true, std::nullopt},
      {3, 0, true, std::nullopt},
      {1, 1, false, 0},
      {1, 3, false, 2},
      {2, 1, false, 3},
      {3, 2, false, 4},
      {1, 0, false, std::nullopt},  // no-force entry -1
      {0, 1, false, std::nullopt},  // a force rank without a force
  };
  for (const auto& c : cases) {
    GeneralRecord r = randomRecord(5);
    r[50] = static_cast<std::uint8_t>((r[50] & 0x3F) | (c.code << 6));
    r[51] = static_cast<std::uint8_t>((r[51] & 0xFC) | c.cls);
    EXPECT_EQ(decodeStatus(r, c.withForce), c.entry) << c.cls << ' ' << c.code << ' ' << c.withForce;
  }
}

TEST(StatusCoding, EncodesOnlyClassAndCodeBits) {
  struct Case {
    bool withForce;
    int entry, cls;
    std::optional<int> code;  // nullopt: the code bits stay
  } cases[] = {
      {true, 0, 0, 0},
      {true, 3, 0, 3},
      {true, 4, 1, 0},
      {false, 0, 1, 1},
      {false, 2, 1, 3},
      {false, 3, 2, std::nullopt},
      {false, 4, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    const GeneralRecord before = randomRecord(11);
    GeneralRecord r = before;
    encodeStatus(r, c.withForce, c.entry);
    EXPECT_EQ(statusClass(r), c.cls);
    EXPECT_EQ(statusCode(r), c.code.value_or(statusCode(before)));
    EXPECT_EQ(r[50] & 0x3F, before[50] & 0x3F);
    EXPECT_EQ(r[51] & 0xFC, before[51] & 0xFC);
    EXPECT_EQ(decodeStatus(r, c.withForce), c.entry);
    for (int i = 0; i < kRecordSize; ++i) {
      if (i != 50 && i != 51) {
        EXPECT_EQ(r[i], before[i]);
      }
    }
  }
}

TEST(OfficeCoding, GradeIsBitsFiveToTwo) {
  GeneralRecord r = randomRecord(3);
  r[50] = 0xC3;
  EXPECT_EQ(officeGrade(r), 0);
  setOfficeGrade(r, 8);
  EXPECT_EQ(r[50], 0xC3 | (8 << 2));
  r[50] = 0x3C;
  EXPECT_EQ(officeGrade(r), 15);
}

TEST(SkillCoding, ButtonsFollowTheWindowOrder) {
  // Button 1 is 귀모 (byte 56 bit 7), 2 신산, 3 소문 (byte 57 bit 7), 19 용맹 (byte 59 bit 7).
  struct Case {
    int button;
    std::string_view skill;
    int byte, bit;
  } cases[] = {{1, "귀모", 56, 7},  {2, "신산", 56, 6},  {3, "소문", 57, 7},  {10, "신안", 57, 0},
               {11, "축성", 58, 7}, {18, "혼란", 58, 0}, {19, "용맹", 59, 7}, {26, "상재", 59, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(gamefiles::kSkillNames[skillOfButton(c.button - 1)], c.skill);
    EXPECT_EQ(buttonOfSkill(skillOfButton(c.button - 1)), c.button - 1);
    GeneralRecord r{};
    SkillFlags flags{};
    flags[c.button - 1] = true;
    encodeSkills(r, flags);
    EXPECT_EQ(r[c.byte], 1 << c.bit) << c.skill;
    EXPECT_EQ(decodeSkills(r), flags);
  }
  // Skill s is value bit 31 - s.
  for (int s = 0; s < gamefiles::kSkillCount; ++s) {
    GeneralRecord r{};
    putU32(r, 56, 1u << (31 - s));
    EXPECT_TRUE(decodeSkills(r)[buttonOfSkill(s)]);
  }
}

TEST(SkillCoding, LowSixBitsOfByte56AreDropped) {
  GeneralRecord r{};
  r[56] = 0xFF;
  auto flags = decodeSkills(r);
  EXPECT_TRUE(flags[0] && flags[1]);
  encodeSkills(r, flags);
  EXPECT_EQ(r[56], 0xC0);
}

// A nibble of 8 or more is the level plus 7, so 13 means level 6; a lower one reads as level 0.
// Odd-numbered tactics take the low nibble of their byte, even-numbered ones the high nibble.
TEST(TacticCoding, NibblesAndLevels) {
  GeneralRecord r{};
  r[60] = 0xD8;  // tactic 1 nibble 8 (level 1), tactic 2 nibble 13 (level 6)
  r[61] = 0x71;  // nibbles 1 and 7: not learned
  r[66] = 0xFE;  // nibbles 14 and 15: levels 7 and 8 as read
  r[67] = 0xA9;  // tactic 15 level 2; the high nibble is no tactic
  auto levels = decodeTactics(r);
  EXPECT_EQ(levels[0], 1);
  EXPECT_EQ(levels[1], 6);
  EXPECT_EQ(levels[2], 0);
  EXPECT_EQ(levels[3], 0);
  EXPECT_EQ(levels[12], 7);
  EXPECT_EQ(levels[13], 8);
  EXPECT_EQ(levels[14], 2);
  // Level 0 is written as nibble 0, so 0x71 comes back as 0x00, and the high nibble of byte 67 is
  // cleared. These bytes are normalised, not preserved.
  encodeTactics(r, levels);
  EXPECT_EQ(r[60], 0xD8);
  EXPECT_EQ(r[61], 0x00);
  EXPECT_EQ(r[66], 0xFE);
  EXPECT_EQ(r[67], 0x09);
}

// 291 is 18 * 16 + 3, so the index is 18 and the low nibble 3. Setting index 5 must give 5 * 16 +
// 3 = 83.
TEST(LocationCoding, WordOverSixteenKeepsTheLowNibble) {
  LocationEntry e{};
  putU16(e, 0, 291);
  e[2] = 0xAB;
  e[3] = 0xCD;
  EXPECT_EQ(locationIndex(e), 18);
  setLocationIndex(e, 5);
  EXPECT_EQ(getU16(e, 0), 83);
  EXPECT_EQ(e[2], 0xAB);
  EXPECT_EQ(e[3], 0xCD);
  putU16(e, 0, 0xFFF0);  // signed division truncates toward zero
  EXPECT_EQ(locationIndex(e), -1);
}

TEST(NewGeneralBlockCoding, BirthYearAndFace) {
  NewGeneralBlock b{};
  b[36] = 60;
  putI16(b, 48, -1);
  EXPECT_EQ(birthYear(b), 160);
  EXPECT_EQ(blockFace(b), -1);
}

// With the normalised bits already clean, decoding and encoding give back the
// very same bytes, carried bytes included.
TEST(GeneralCodec, RoundTripKeepsEveryByte) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    GeneralAreas a;
    a.number = 600 + static_cast<int>(seed % 100);
    a.record = randomRecord(seed);
    auto& r = a.record;
    // Encoding writes 0 to the low six bits of byte 56 and the high nibble of byte 67, so random
    // bits left there would not come back.
    r[56] &= 0xC0;
    r[67] &= 0x0F;
    for (int i = 60; i < 68; ++i) {  // nibbles 0 or 8..15 only
      int lo = r[i] & 0x0F, hi = r[i] >> 4;
      if (lo < 8) lo = 0;
      if (hi < 8) hi = 0;
      r[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    // In 190, stored 1 to 90 stand for 90 down to 1 years. Stored 0 is left out because it reads
    // as 0 years, which are written back as 91.
    r[1] = static_cast<std::uint8_t>(1 + seed % 90);  // an appointment before the current year
    r[80] = static_cast<std::uint8_t>(seed);          // money inside -32768..10000
    r[81] = static_cast<std::uint8_t>(seed % 2 ? 0x10 : 0xF0);
    for (int i = 2; i <= 10; ++i) r[i] %= 101;
    r[11] %= 201;
    putU16(a.location, 0, static_cast<std::uint16_t>((seed % 80) * 16 + seed % 16));
    a.location[2] = static_cast<std::uint8_t>(seed);
    NewGeneralBlock b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(seed * 7);
    putI16(b, 48, static_cast<std::int16_t>(seed));
    b[36] = static_cast<std::uint8_t>(seed % 150);
    a.block = b;

    auto v = decodeGeneral(a, 190);
    auto out = encodeGeneral(v, a, 190);
    ASSERT_TRUE(out.ok()) << out.error().message;
    EXPECT_EQ(out->record, a.record) << seed;
    EXPECT_EQ(out->location, a.location) << seed;
    EXPECT_EQ(*out->block, *a.block) << seed;
  }
}

TEST(GeneralCodec, UnlistedCombinationsAreKept) {
  GeneralAreas a;
  a.record = randomRecord(9);
  a.record[0] = 12;
  a.record[50] = static_cast<std::uint8_t>((1 << 6) | (11 << 2) | 2);  // grade 11
  a.record[51] = 0xFE;                                                 // class 2 (dead) inside a force
  putU16(a.location, 0, 55 * 16 + 7);                                  // no such city
  auto v = decodeGeneral(a, 190);
  for (GeneralRow p : kPlainRows) v[p] = 0;
  EXPECT_FALSE(v.status);
  EXPECT_FALSE(v.office);
  EXPECT_FALSE(v.location);
  v[generalRow("war")] = 50;
  auto out = encodeGeneral(v, a, 190);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out->record[50], a.record[50]);
  EXPECT_EQ(out->record[51], a.record[51]);
  EXPECT_EQ(out->location, a.location);
  EXPECT_EQ(out->record[2], 50);
}

TEST(GeneralCodec, RefusesValuesOutsideTheirRange) {
  GeneralAreas a;
  a.record = randomRecord(21);
  a.record[0] = 68;
  NewGeneralBlock b{};
  a.block = b;
  a.number = 605;
  const GeneralValues ok = [&] {
    GeneralValues v = decodeGeneral(a, 190);
    for (GeneralRow p : kPlainRows) v[p] = keyRow(p).plain->min < 0 ? 0 : static_cast<int>(keyRow(p).plain->min);
    v.yearsInService = 3;
    v.birthYear = 160;
    v.face = 10;
    return v;
  }();
  ASSERT_TRUE(checkGeneral(ok, a, 190).ok());

  struct Case {
    std::function<void(GeneralValues&)> change;
    int curYear;
    std::string message;
  } cases[] = {
      {[](auto& v) { v[generalRow("war")] = -5; }, 190, "무력 값이 범위(0~100)를 벗어났습니다: -5"},
      {[](auto& v) { v[generalRow("loyalty")] = 101; }, 190, "충성 값이 범위(0~100)를 벗어났습니다: 101"},
      {[](auto& v) { v[generalRow("merit")] = -1; }, 190, "공적 값이 범위(0~65535)를 벗어났습니다: -1"},
      {[](auto& v) { v[generalRow("money")] = -32769; }, 190, "소지금 값이 범위(-32768~10000)를 벗어났습니다: -32769"},
      {[](auto& v) { v.birthYear = 99; }, 190, "출생 값이 범위(100~255)를 벗어났습니다: 99"},
      {[](auto& v) { v.face = 746; }, 190, "얼굴 값이 범위(0~745)를 벗어났습니다: 746"},
      {[](auto& v) { v.face = -1; }, 190, "얼굴 값이 범위(0~745)를 벗어났습니다: -1"},
      {[](auto& v) { v.yearsInService = 0; }, 355, "임관 값이 범위(0~255)를 벗어났습니다: 0"},
      {[](auto& v) { v.yearsInService = 95; }, 190, "임관 값이 범위(0~90)를 벗어났습니다: 95"},
  };
  for (const auto& c : cases) {
    GeneralValues v = ok;
    c.change(v);
    auto out = encodeGeneral(v, a, c.curYear);
    ASSERT_FALSE(out.ok()) << c.message;
    EXPECT_EQ(out.error().kind, ErrorKind::Range);
    EXPECT_EQ(out.error().message, c.message);
  }
  // Money at its lowest, birth at both ends and face 745 are fine.
  GeneralValues v = ok;
  v[generalRow("money")] = -32768;
  v.birthYear = 255;
  v.face = 745;
  EXPECT_TRUE(checkGeneral(v, a, 190).ok());
}

}  // namespace
}  // namespace ternolk::generals
