// The two record codings: fields, skill and tactic codings, name parts, carried bytes.
#include <gtest/gtest.h>

#include "gamefiles/cp949.h"
#include "newgeneral_fixture.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {
namespace {

using testfx::patternRecord;

// Values that every range accepts, for tests about other fields.
void makeStorable(NewGeneralValues& v) {
  // Patterned records decode to values beyond the allowed ranges, and encoding every field would
  // then be refused. Call this after decoding; skills and tactics keep what was decoded.
  v.abilities = v.experience = {0, 0, 0, 0};
  v.birthYear = 190;
  v.face = 1;
  v.names = {"가", "나", ""};
}

// There is no bounds check: `off + n` must not pass the end of the record.
Bytes bytesAt(ByteSpan r, std::size_t off, std::size_t n) { return Bytes(r.begin() + off, r.begin() + off + n); }

// Puts three four-byte name parts at offsets 0, 5 and 10 of a patterned record. The full name at
// 26..35 stays plain pattern and does not match the parts until an encode rebuilds it.
SystemRecord namedSystem(const std::string& a, const std::string& b, const std::string& c) {
  auto r = patternRecord<kSystemRecordSize>(1);
  for (auto [off, text] : {std::pair{0, a}, {5, b}, {10, c}}) {
    auto f = testing::cp949Field(text, 4);
    std::copy(f.begin(), f.end(), r.begin() + off);
  }
  return r;
}

TEST(SystemRecord, DecodesEveryInterpretedField) {
  auto r = namedSystem(" 가 ", "나다", "");
  r[36] = 90;
  for (int i = 0; i < 4; ++i)
    r[62 + i] = static_cast<std::uint8_t>(10 + i), r[66 + i] = static_cast<std::uint8_t>(50 + i);
  putI16(r, 48, 321);
  putU32(r, 116, 0);
  r[116] = 0x80;  // skill button 1
  r[120] = 0x3D;  // tactic 1 nibble 13 = level 6; tactic 2 nibble 3 = not learned
  for (int i = 121; i < 128; ++i) r[i] = 0;
  const auto v = decodeSystem(r);
  EXPECT_EQ(v.names[0], "가");
  EXPECT_EQ(v.names[1], "나다");
  EXPECT_EQ(v.names[2], "");
  EXPECT_EQ(v.birthYear, 190);
  EXPECT_EQ(v.abilities, (std::array<int, 4>{10, 11, 12, 13}));
  EXPECT_EQ(v.experience, (std::array<int, 4>{50, 51, 52, 53}));
  EXPECT_EQ(v.face, 321);
  EXPECT_TRUE(v.skills[0]);
  EXPECT_EQ(std::count(v.skills.begin(), v.skills.end(), true), 1);
  EXPECT_EQ(v.tactics[0], 6);
  EXPECT_EQ(v.tactics[1], 0);
}

TEST(SystemRecord, SaveWritesTheCodingsAndCarriesTheRest) {
  const auto base = namedSystem("가", "나", "다");
  NewGeneralValues v = decodeSystem(base);
  v.names = {"조", "운", "자룡"};
  v.birthYear = 190;
  v.abilities = {95, 76, 65, 81};
  v.experience = {1, 2, 3, 4};
  v.skills = {};
  v.skills[0] = true;  // skill 1 alone
  v.tactics = {};
  v.tactics[0] = 6;
  v.tactics[1] = 1;
  v.face = 700;
  auto r = encodeSystem(v, base);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ((*r)[36], 90);
  EXPECT_EQ(bytesAt(*r, 62, 4), (Bytes{95, 76, 65, 81}));
  EXPECT_EQ(bytesAt(*r, 37, 4), bytesAt(*r, 62, 4));  // the second copy follows
  EXPECT_EQ(bytesAt(*r, 66, 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(bytesAt(*r, 116, 4), (Bytes{0x80, 0, 0, 0}));
  EXPECT_EQ((*r)[120], 0x8D);  // tactic 1 level 6 -> nibble 13, tactic 2 level 1 -> nibble 8
  EXPECT_EQ((*r)[127], 0);
  EXPECT_EQ(getI16(*r, 48), 700);
  // Full name: surname and given name, a zero byte, spaces to 10 bytes.
  Bytes full = *cp949::encode("조운");
  full.push_back(0);
  full.resize(10, 0x20);
  EXPECT_EQ(bytesAt(*r, 26, 10), full);
  // Carried bytes are as they were.
  for (std::size_t i = 0; i < kSystemRecordSize; ++i) {
    const bool interpreted = i < 4 || (i >= 5 && i < 9) || (i >= 10 && i < 14) || (i >= 26 && i < 41) || i == 48 ||
                             i == 49 || (i >= 62 && i < 70) || (i >= 116 && i < 128);
    if (!interpreted) {
      EXPECT_EQ((*r)[i], base[i]) << "offset " << i;
    }
  }
}

TEST(SystemRecord, NibbleThreeReadsAsNotLearnedAndIsWrittenAsZero) {
  auto base = namedSystem("가", "", "");
  // 0x33 puts a 3 in both nibbles, so all sixteen nibbles of the tactic bytes hold the unlearned
  // value.
  for (int i = 120; i < 128; ++i) base[i] = 0x33;
  auto v = decodeSystem(base);
  makeStorable(v);
  for (int level : v.tactics) EXPECT_EQ(level, 0);
  auto r = encodeSystem(v, base);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // Not learned has one written form, so a decode followed by an encode does not restore these
  // bytes.
  EXPECT_EQ(bytesAt(*r, 120, 8), Bytes(8, 0));
}

TEST(ScenarioRecord, SkillAndTacticCodings) {
  struct Case {
    std::uint8_t byte62;
    bool skill1, skill2;
  };
  // Byte 62 holds skill numbers 24, 25 (buttons 1, 2); its bits 2..7 are no skills.
  for (const Case& c : {Case{2, false, true}, Case{1, true, false}, Case{0x1C, false, false}, Case{0xFF, true, true}}) {
    auto base = patternRecord<kScenarioRecordSize>(5);
    // The other skill bytes are emptied so that the count below depends on byte 62 alone.
    base[59] = base[60] = base[61] = 0;
    base[62] = c.byte62;
    auto v = decodeScenario(base);
    makeStorable(v);
    EXPECT_EQ(v.skills[0], c.skill1) << int(c.byte62);
    EXPECT_EQ(v.skills[1], c.skill2) << int(c.byte62);
    EXPECT_EQ(std::count(v.skills.begin(), v.skills.end(), true), int(c.skill1) + int(c.skill2));
    auto r = encodeScenario(v, base);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)[62], int(c.skill1) + 2 * int(c.skill2)) << "written back without the stray bits";
  }
  // Tactic bytes: 0..5 are levels 1..6; 7 (and anything else) is not learned, written back as 255.
  auto base = patternRecord<kScenarioRecordSize>(9);
  // Fifteen tactics, one byte each. A level is the byte plus 1, so 5 is level 6, while 6 is
  // already outside the coding and reads as not learned.
  const Bytes stored = {0, 5, 7, 6, 255, 1, 2, 3, 4, 200, 0, 0, 0, 0, 0};
  std::copy(stored.begin(), stored.end(), base.begin() + 64);
  auto v = decodeScenario(base);
  makeStorable(v);
  EXPECT_EQ(v.tactics[0], 1);
  EXPECT_EQ(v.tactics[1], 6);
  EXPECT_EQ(v.tactics[2], 0);
  EXPECT_EQ(v.tactics[3], 0);
  EXPECT_EQ(v.tactics[9], 0);
  auto r = encodeScenario(v, base);
  ASSERT_TRUE(r.ok()) << r.error().message;
  // Levels come back unchanged, but 7, 6 and 200 all turn into 255, the one written form of not
  // learned.
  EXPECT_EQ(bytesAt(*r, 64, 15), (Bytes{0, 5, 255, 255, 255, 1, 2, 3, 4, 255, 0, 0, 0, 0, 0}));
}

// Scenario records store the birth year as a 16-bit number without the offset of 100 that system
// records use, and have no experience, which decodes as zeros.
TEST(ScenarioRecord, PlainFieldsAndCarriedBytes) {
  auto base = patternRecord<kScenarioRecordSize>(3);
  putI16(base, 41, 161);
  putI16(base, 39, 12);
  NewGeneralValues v = decodeScenario(base);
  EXPECT_EQ(v.birthYear, 161);  // the year itself
  EXPECT_EQ(v.face, 12);
  EXPECT_EQ(v.experience, (std::array<int, 4>{0, 0, 0, 0}));
  v.names = {"관", "우", "운장"};
  v.abilities = {97, 75, 62, 93};
  v.birthYear = 162;
  v.face = 13;
  auto r = encodeScenario(v, base);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(bytesAt(*r, 45, 4), (Bytes{97, 75, 62, 93}));
  EXPECT_EQ(getI16(*r, 41), 162);
  EXPECT_EQ(getI16(*r, 39), 13);
  EXPECT_EQ(bytesAt(*r, 2, 4), testing::cp949Field("관", 4));
  for (std::size_t i = 0; i < kScenarioRecordSize; ++i) {
    // Byte 63, between the skills and the tactics, is carried. Skills and tactics are left out of
    // the comparison because encoding normalises the stray pattern in them.
    const bool interpreted = (i >= 2 && i < 6) || (i >= 18 && i < 22) || (i >= 34 && i < 38) || (i >= 39 && i < 43) ||
                             (i >= 45 && i < 49) || (i >= 59 && i < 63) || i >= 64;
    if (!interpreted) {
      EXPECT_EQ((*r)[i], base[i]) << "offset " << i;
    }
  }
}

TEST(NameParts, CutOnCharacterBoundariesSpacesDroppedPadded) {
  struct Case {
    std::string typed;
    Bytes stored;
  };
  const Bytes ga = *cp949::encode("가"), na = *cp949::encode("나");
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Case cases[] = {
      {"가나다", join({ga, na})},                   // three syllables keep two
      {"가", join({ga, Bytes{0, 0}})},              // absent characters count as zero characters
      {" 가 나", join({ga, na})},                   // spaces dropped
      {"A가나", join({Bytes{'A'}, ga, Bytes{0}})},  // 나 would be split: dropped whole
      {"", Bytes{0, 0, 0, 0}},                      // absent characters count as zero characters
      {"AB", Bytes{'A', 'B', 0, 0}},
      {"A B", Bytes{'A', 'B', 0, 0x20}},  // a dropped space leaves room for one pad
  };
  for (const auto& c : cases) {
    NewGeneralValues v;
    v.names = {c.typed, "", ""};
    v.birthYear = 190;
    auto r = encodeSystem(v, SystemRecord{});
    ASSERT_TRUE(r.ok()) << c.typed;
    EXPECT_EQ(bytesAt(*r, 0, 4), c.stored) << c.typed;
  }
}

TEST(Values, OutsideTheirRangeAreRefusedWithTheFieldNamed) {
  struct Case {
    Table table;
    NewGeneralRow field;
    int value;
    const char* label;
  };
  const Case cases[] = {
      {Table::System, newGeneralRow("war"), -1, "무력"},
      {Table::System, newGeneralRow("charm_exp"), 101, "매력 경험치"},
      {Table::System, newGeneralRow("birth_year"), 99, "출생"},
      {Table::System, newGeneralRow("birth_year"), 256, "출생"},
      {Table::System, newGeneralRow("face"), 746, "얼굴"},
      {Table::Scenario, newGeneralRow("politics"), -5, "정치력"},
      {Table::Scenario, newGeneralRow("birth_year"), 256, "출생"},
      {Table::Scenario, newGeneralRow("face"), -1, "얼굴"},
  };
  for (const auto& c : cases) {
    NewGeneralValues v;
    v.birthYear = 190;
    v[c.field] = c.value;
    const auto err = c.table == Table::System ? encodeSystem(v, SystemRecord{}).error()
                                              : encodeScenario(v, ScenarioRecord{}).error();
    EXPECT_EQ(err.kind, ErrorKind::Range);
    EXPECT_NE(err.message.find(c.label), std::string::npos) << err.message;
  }
}

TEST(Values, OnlyNamedFieldsAreWritten) {
  auto base = namedSystem("가", "나", "다");
  base[116] = 0x3F;  // bits that are no skills stay when skills are not named
  auto v = decodeSystem(base);
  v.abilities[1] = 42;  // the other values are not written, so their ranges do not matter
  v.names[0] = "조";
  FieldSet fields;
  fields.set(bit(newGeneralRow("intelligence")));
  auto r = encodeSystem(v, base, fields);
  ASSERT_TRUE(r.ok()) << r.error().message;
  Bytes expected(base.begin(), base.end());
  expected[63] = 42;
  expected[38] = 42;  // its second copy
  EXPECT_EQ(Bytes(r->begin(), r->end()), expected);
}

// The full name (bytes 26..35) follows a surname or a given name changed
// alone; a courtesy name leaves it as it was.
TEST(SystemRecord, EitherNamePartAloneRebuildsTheFullName) {
  const auto base = namedSystem("가", "나", "다");
  auto full = [](const std::string& text) {
    Bytes b = *cp949::encode(text);
    b.push_back(0);
    b.resize(10, 0x20);
    return b;
  };
  const struct {
    NewGeneralRow field;
    int part;
    const char* text;
    Bytes expected;
  } cases[] = {
      {newGeneralRow("surname"), 0, "조", full("조나")},
      {newGeneralRow("given_name"), 1, "운", full("가운")},
      {newGeneralRow("courtesy_name"), 2, "자룡", bytesAt(base, 26, 10)},
  };
  for (const auto& c : cases) {
    auto v = decodeSystem(base);
    v.names[c.part] = c.text;
    FieldSet fields;
    fields.set(bit(c.field));
    auto r = encodeSystem(v, base, fields);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(bytesAt(*r, 26, 10), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace ternolk::newgenerals
