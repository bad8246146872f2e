#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gamefiles/cp949.h"
#include "records/codings.h"
#include "records/status_bytes.h"

namespace ternolk::records {
namespace {

// A record of random bytes, so a coding that touches a byte it should not shows.
Bytes randomBytes(std::size_t size, unsigned seed) {
  // The generator gives the same sequence for the same seed on each run, so a failure can be
  // repeated.
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Offsets at which two records differ.
std::vector<std::size_t> changed(const Bytes& a, const Bytes& b) {
  std::vector<std::size_t> out;
  // The loop is bounded by a alone, so b must be at least as long.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) out.push_back(i);
  return out;
}

// The result is used without a check, so the text must have a CP949 form.
Bytes cp949(const char* text) { return *cp949::encode(text); }

// ---- Skills

TEST(SkillButtons, FollowTheGameNumberingInBothDirections) {
  // Button k (1..26) is skill 23 + k, 13 + k, k - 3 or k - 19 by its group.
  for (int k = 1; k <= kSkillCount; ++k) {
    // The four groups in numbers: button 1 is skill 24, button 3 is 16, button 11 is 8 and button
    // 19 is 0.
    const int s = k <= 2 ? 23 + k : k <= 10 ? 13 + k : k <= 18 ? k - 3 : k - 19;
    // The functions count buttons from 0, while the formula and the tables here count from 1,
    // hence k - 1.
    EXPECT_EQ(skillOfButton(k - 1), s) << "button " << k;
    EXPECT_EQ(buttonOfSkill(s), k - 1) << "skill " << s;
  }
  // Skills are numbered 0 to 25, so 26 is the first number past the end; an unknown skill gives -1
  // and not some button.
  EXPECT_EQ(buttonOfSkill(26), -1);
  EXPECT_EQ(buttonOfSkill(-1), -1);
}

TEST(SkillCodings, EachButtonOwnsOneBitOfItsCoding) {
  struct Case {
    SkillCoding coding;
    int button;  // 1..26
    int byte, bit;
  } cases[] = {
      // The save record (bytes 56..59) and the system record (116..119).
      {SkillCoding::Saved, 1, 0, 7},
      {SkillCoding::Saved, 2, 0, 6},
      {SkillCoding::Saved, 3, 1, 7},
      {SkillCoding::Saved, 10, 1, 0},
      {SkillCoding::Saved, 11, 2, 7},
      {SkillCoding::Saved, 18, 2, 0},
      {SkillCoding::Saved, 19, 3, 7},
      {SkillCoding::Saved, 26, 3, 0},
      // The scenario record (bytes 59..62): skill s is bit s.
      {SkillCoding::Scenario, 1, 3, 0},   // 귀모, skill 24
      {SkillCoding::Scenario, 2, 3, 1},   // 신산, skill 25
      {SkillCoding::Scenario, 3, 2, 0},   // 소문, skill 16
      {SkillCoding::Scenario, 10, 2, 7},  // 신안, skill 23
      {SkillCoding::Scenario, 11, 1, 0},  // 축성, skill 8
      {SkillCoding::Scenario, 19, 0, 0},  // 용맹, skill 0
      {SkillCoding::Scenario, 26, 0, 7},  // 상재, skill 7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.coding == SkillCoding::Saved ? "saved" : "scenario") << " button "
                                    << c.button);
    constexpr std::size_t kAt = 59;
    const Bytes before = randomBytes(79, static_cast<unsigned>(c.button));
    Bytes r = before;
    SkillFlags flags{};
    flags[c.button - 1] = true;
    encodeSkills(r, kAt, c.coding, flags);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[kAt + i], i == c.byte ? 1 << c.bit : 0) << "byte " << i;
    for (std::size_t i : changed(before, r)) EXPECT_TRUE(i >= kAt && i < kAt + kSkillBytes) << i;
    EXPECT_EQ(decodeSkills(r, kAt, c.coding), flags);
  }
}

TEST(SkillCodings, SystemRecordSkillOneAloneIs80000000) {
  const Bytes before = randomBytes(148, 7);
  Bytes r = before;
  SkillFlags flags{};
  flags[0] = true;
  encodeSkills(r, 116, SkillCoding::Saved, flags);
  EXPECT_EQ(Bytes(r.begin() + 116, r.begin() + 120), (Bytes{0x80, 0, 0, 0}));
  for (std::size_t i : changed(before, r)) EXPECT_TRUE(i >= 116 && i < 120) << i;
}

TEST(SkillCodings, BitsThatAreNoSkillsReadAsNothingAndAreWrittenAsZero) {
  struct Case {
    SkillCoding coding;
    Bytes stored;
    std::vector<int> buttons;  // 1-based buttons read as held
    Bytes written;
  } cases[] = {
      {SkillCoding::Scenario, {0, 0, 0, 0x02}, {2}, {0, 0, 0, 0x02}},  // byte 62 = 2: 신산 only
      {SkillCoding::Scenario, {0, 0, 0, 0x1C}, {}, {0, 0, 0, 0}},      // bits 26..28: nothing
      {SkillCoding::Scenario, {0, 0, 0, 0xFF}, {1, 2}, {0, 0, 0, 0x03}},
      {SkillCoding::Saved, {0x3F, 0, 0, 0}, {}, {0, 0, 0, 0}},  // the low six bits of the first byte
      {SkillCoding::Saved, {0xFF, 0, 0, 0}, {1, 2}, {0xC0, 0, 0, 0}},
      {SkillCoding::Saved, {0xFF, 0xFF, 0xFF, 0xFF}, {}, {0xC0, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    const SkillFlags flags = decodeSkills(c.stored, 0, c.coding);
    if (c.stored == Bytes{0xFF, 0xFF, 0xFF, 0xFF}) {
      for (bool f : flags) EXPECT_TRUE(f);
    } else {
      SkillFlags expected{};
      for (int b : c.buttons) expected[b - 1] = true;
      EXPECT_EQ(flags, expected) << int(c.stored[0]) << ' ' << int(c.stored[3]);
    }
    Bytes r = c.stored;
    encodeSkills(r, 0, c.coding, flags);
    EXPECT_EQ(r, c.written);
  }
}

TEST(SkillCodings, RandomFlagsSurviveBothCodingsAndNumberSets) {
  std::mt19937 rng(42);
  for (int round = 0; round < 100; ++round) {
    SkillFlags flags{};
    std::uint32_t numbers = 0;
    for (int i = 0; i < kSkillCount; ++i) {
      flags[i] = rng() % 2;
      // Builds the set by skill number, not by button: button index 0 is skill 24 and so sets bit
      // 24.
      if (flags[i]) numbers |= 1u << skillOfButton(i);
    }
    EXPECT_EQ(skillsOfNumbers(numbers), flags);
    Bytes saved(4), scenario(4);
    encodeSkills(saved, 0, SkillCoding::Saved, flags);
    encodeSkills(scenario, 0, SkillCoding::Scenario, flags);
    // The four bytes are read as a little-endian number, so skill 24, bit 0 of the last byte, is
    // 0x01000000.
    EXPECT_EQ(getU32(scenario, 0), numbers);  // the scenario coding is the number set itself
    EXPECT_EQ(decodeSkills(saved, 0, SkillCoding::Saved), flags);
    EXPECT_EQ(decodeSkills(scenario, 0, SkillCoding::Scenario), flags);
  }
}

// ---- Tactics

TEST(TacticCodings, ScenarioBytesHoldLevelMinusOneAnd255ForNone) {
  struct Case {
    std::uint8_t stored;
    int level;
    std::uint8_t written;
  } cases[] = {
      {0, 1, 0},   {4, 5, 4},   {5, 6, 5},     {255, 0, 255},
      {6, 0, 255}, {7, 0, 255}, {128, 0, 255},  // no level: not learned, written back as 255
  };
  for (const auto& c : cases) {
    Bytes r(79, 0xAA);
    for (int t = 0; t < kTacticCount; ++t) r[64 + t] = c.stored;
    const TacticLevels levels = decodeTactics(r, 64, TacticCoding::Bytes);
    for (int t = 0; t < kTacticCount; ++t) EXPECT_EQ(levels[t], c.level) << int(c.stored);
    const Bytes before = r;
    encodeTactics(r, 64, TacticCoding::Bytes, levels);
    for (int t = 0; t < kTacticCount; ++t) EXPECT_EQ(r[64 + t], c.written) << int(c.stored);
    for (std::size_t i : changed(before, r)) EXPECT_TRUE(i >= 64 && i < 79) << i;
  }
  EXPECT_EQ(tacticBytes(TacticCoding::Bytes), 15u);
}

TEST(TacticCodings, SystemNibblesHoldLevelPlusSeven) {
  struct Case {
    int nibble;
    int level;
    int written;
  } cases[] = {
      {0, 0, 0}, {3, 0, 0},   {7, 0, 0},  // not learned, written back as 0
      {8, 1, 8}, {13, 6, 13}, {14, 7, 14}, {15, 8, 15},
  };
  for (const auto& c : cases) {
    for (int t = 1; t <= kTacticCount; ++t) {
      SCOPED_TRACE(testing::Message() << "tactic " << t << " nibble " << c.nibble);
      const std::size_t byte = 120 + (t - 1) / 2;
      const bool low = t % 2 == 1;
      Bytes r = randomBytes(148, static_cast<unsigned>(t));
      for (std::size_t i = 120; i < 128; ++i) r[i] = 0;
      r[byte] = static_cast<std::uint8_t>(low ? c.nibble : c.nibble << 4);
      TacticLevels levels = decodeTactics(r, 120, TacticCoding::Nibbles);
      for (int u = 1; u <= kTacticCount; ++u) EXPECT_EQ(levels[u - 1], u == t ? c.level : 0) << "tactic " << u;
      const Bytes before = r;
      encodeTactics(r, 120, TacticCoding::Nibbles, levels);
      EXPECT_EQ(r[byte], low ? c.written : c.written << 4);
      for (std::size_t i : changed(before, r)) EXPECT_EQ(i, byte);
    }
  }
  // Level 6 of an odd and an even tactic; the high nibble of the last byte is no tactic.
  Bytes r(8, 0);
  TacticLevels levels{};
  levels[0] = 6;
  levels[1] = 1;
  levels[14] = 6;
  r[7] = 0xF0;
  encodeTactics(r, 0, TacticCoding::Nibbles, levels);
  EXPECT_EQ(r, (Bytes{0x8D, 0, 0, 0, 0, 0, 0, 0x0D}));
  EXPECT_EQ(tacticBytes(TacticCoding::Nibbles), 8u);
}

// ---- Status and office

TEST(StatusCoding, EveryListEntryComesBackAndOnlyItsBitsChange) {
  for (bool withForce : {true, false}) {
    for (int entry = 0; entry < 5; ++entry) {
      SCOPED_TRACE(testing::Message() << (withForce ? "force " : "no force ") << entry);
      const Bytes before = randomBytes(88, static_cast<unsigned>(entry + 10 * withForce));
      Bytes r = before;
      encodeStatus(r, withForce, entry);
      EXPECT_EQ(decodeStatus(r, withForce), entry);
      // Bits 5 to 0 of the status byte and bits 7 to 2 of the class byte belong to other data, so
      // encoding must carry them over.
      EXPECT_EQ(r[kStatusOffset] & 0x3F, before[kStatusOffset] & 0x3F);
      EXPECT_EQ(r[kClassOffset] & 0xFC, before[kClassOffset] & 0xFC);
      for (std::size_t i : changed(before, r)) EXPECT_TRUE(i == kStatusOffset || i == kClassOffset) << i;
    }
  }
  EXPECT_EQ(statusList(true)[kRulerEntry], "군주");
  EXPECT_EQ(statusList(false)[kFreeEntry], "재야");
  EXPECT_FALSE(hasOffice(true, kRulerEntry));
  EXPECT_TRUE(hasOffice(true, kOfficerEntry));
  EXPECT_FALSE(hasOffice(false, 0));
}

// The code is both bits 7-6 of byte 50: a stored bit 6 never survives a code
// that has it clear, and never reads as anything but its own code.
TEST(StatusCoding, TheCodeIsBothHighBitsWhateverWasStored) {
  const struct {
    bool withForce;
    int entry, code, cls;
  } cases[] = {{true, 0, 0, 0},  {true, 2, 2, 0},  {true, 3, 3, 0}, {true, 4, 0, 1},
               {false, 0, 1, 1}, {false, 1, 2, 1}, {false, 2, 3, 1}};
  for (std::uint8_t stored : {0x40, 0x7F, 0xBF, 0xC0}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "stored " << int(stored) << ", entry " << c.entry);
      Bytes r(88, 0);
      r[kStatusOffset] = stored;
      r[kClassOffset] = 0xFF;
      encodeStatus(r, c.withForce, c.entry);
      EXPECT_EQ(r[kStatusOffset], (stored & 0x3F) | (c.code << 6));
      EXPECT_EQ(r[kClassOffset], 0xFC | c.cls);
      EXPECT_EQ(statusCode(r), c.code);
      EXPECT_EQ(decodeStatus(r, c.withForce), c.entry);
    }
  }
  Bytes r(88, 0);
  r[kStatusOffset] = 0x7F;  // code 1, every lower bit set
  EXPECT_EQ(statusCode(r), 1);
  EXPECT_EQ(decodeStatus(r, true), 1);
  r[kClassOffset] = 1;
  EXPECT_EQ(decodeStatus(r, false), 0);  // 두령
}

TEST(OfficeCoding, GradeLivesInBitsFiveToTwo) {
  Bytes r(88, 0);
  // Every bit except the four grade bits is set, so a grade read with too wide a mask would not be
  // 0.
  r[kStatusOffset] = 0xC3;
  EXPECT_EQ(officeGrade(r), 0);
  setOfficeGrade(r, 8);
  // 8 << 2 is 0x20, so the byte becomes 0xE3, with the status code above and the two bits below
  // unchanged.
  EXPECT_EQ(r[kStatusOffset], 0xC3 | (8 << 2));
  EXPECT_EQ(officeGrade(r), 8);
  // The opposite pattern: only the grade bits are set, which gives the largest grade, 15.
  r[kStatusOffset] = 0x3C;
  EXPECT_EQ(officeGrade(r), 15);
}

// ---- Name parts

TEST(NamePartEncoding, KeepsFourCharactersAndCutsOnACharacterBoundary) {
  const Bytes ga = cp949("가"), na = cp949("나");
  ASSERT_EQ(ga.size(), 2u);
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* typed;
    Bytes stored;
  } cases[] = {
      {"가", join({ga, {0, 0}})},  {"가나", join({ga, na})},
      {"가나다", join({ga, na})},                                      // three syllables: the first two
      {"가 나", join({ga, na})},                                       // spaces among the four characters are dropped
      {" 가", join({ga, {0, 0}})}, {"a가나", join({{'a'}, ga, {0}})},  // 나 would be split: dropped whole
      {"ab", {'a', 'b', 0, 0}},    {"abcde", {'a', 'b', 'c', 'd'}},
      {"a b", {'a', 'b', 0, ' '}},  // three characters left: padded with a space
      {"", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto part = encodeNamePart(c.typed);
    ASSERT_TRUE(part.ok()) << c.typed;
    EXPECT_EQ(Bytes(part->begin(), part->end()), c.stored) << '"' << c.typed << '"';
  }
  auto refused = encodeNamePart("가\xF0\x9F\x98\x80");  // an emoji has no CP949 code
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("이름"), std::string::npos);
}

TEST(NamePartDecoding, EndsAtZeroAndDropsOuterSpaces) {
  const Bytes ga = cp949("가"), na = cp949("나");
  struct Case {
    Bytes part;
    const char* text;
  } cases[] = {
      {{ga[0], ga[1], 0, 0}, "가"},     {{ga[0], ga[1], na[0], na[1]}, "가나"},
      {{' ', ga[0], ga[1], ' '}, "가"}, {{0, ga[0], ga[1], 0}, ""},
      {{'a', 0, 'b', 'c'}, "a"},        {{' ', ' ', ' ', ' '}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeNamePart(c.part), c.text);
  // Every typed part that fits reads back as typed.
  for (const char* typed : {"가", "가나", "ab", "abcd", "a가"}) {
    auto part = encodeNamePart(typed);
    ASSERT_TRUE(part.ok());
    EXPECT_EQ(decodeNamePart(*part), typed);
  }
}

TEST(FullNameEncoding, SurnameAndGivenNameThenZeroThenSpaces) {
  const Bytes ga = cp949("가"), na = cp949("나"), da = cp949("다"), ra = cp949("라"), ma = cp949("마");
  // The field is ten bytes: the trimmed surname and given name together, one zero, then spaces. In
  // the last case the text needs 1 + 4 + 6 = 11 bytes, so the final syllable is dropped, which
  // leaves nine bytes and room for the zero.
  struct Case {
    const char *surname, *given;
    Bytes stored;
  } cases[] = {
      {"가", "나다", {ga[0], ga[1], na[0], na[1], da[0], da[1], 0, ' ', ' ', ' '}},
      {" 가 ", "나 ", {ga[0], ga[1], na[0], na[1], 0, ' ', ' ', ' ', ' ', ' '}},
      {"", "", {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}},
      // Ten bytes of name leave no room for the zero byte.
      {"가나", "다라마", {ga[0], ga[1], na[0], na[1], da[0], da[1], ra[0], ra[1], ma[0], ma[1]}},
      // A syllable that would be split at byte 10 is dropped whole.
      {"a가나", "다라마", {'a', ga[0], ga[1], na[0], na[1], da[0], da[1], ra[0], ra[1], 0}},
  };
  for (const auto& c : cases) {
    auto name = encodeFullName(c.surname, c.given);
    ASSERT_TRUE(name.ok()) << c.surname << c.given;
    EXPECT_EQ(Bytes(name->begin(), name->end()), c.stored) << c.surname << '|' << c.given;
  }
}

}  // namespace
}  // namespace ternolk::records
