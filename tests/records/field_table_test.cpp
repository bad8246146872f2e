#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "records/field_table.h"

namespace ternolk::records {
namespace {

// A small table in the shapes the records use: a byte, a signed word whose
// floor is its type's own, a scaled word and a 32-bit number.
constexpr std::array<FieldSpec, 5> kTable = {{
    {"war", "무력", 2, 1, false, 1, 0, 100},
    {"money", "소지금", 4, 2, true, 1, -32768, 10000},
    {"population", "인구", 6, 2, false, 100, 0, 6553500},
    {"gold", "금", 8, 4, false, 1, 0, 9999999},
    {"shift", "기울기", 12, 1, true, 1, -5, 5},
}};
// These references bind to the table's own elements by position, so reordering kTable changes what
// each name means. They are not copies, which lets the findField test compare addresses.
const FieldSpec& war = kTable[0];
const FieldSpec& money = kTable[1];
const FieldSpec& population = kTable[2];
const FieldSpec& gold = kTable[3];
const FieldSpec& shift = kTable[4];

TEST(NumberRule, OneAnswerForEveryText) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"5", 5},
      {" 5", 5},
      {"5 ", 5},
      {" 12 ", 12},
      {"+7", 7},
      {"007", 7},
      {"5.0", 5},
      {"5.", 5},
      {".5", 0},
      {"0.5000", 0},
      {"1.5", 2},
      {"5.5", 6},
      {"2.5", 2},
      {"3.5", 4},
      {"2.51", 3},
      {"2.49", 2},
      {"-3", -3},
      {"-2.5", -2},
      {"-3.5", -4},
      {"-0", 0},
      {"-0.4", 0},
      // A tie is decided by every digit, however far behind the point.
      {"2.50000000000000000000001", 3},
      {"2.50000000000000000000000", 2},
      {"9223372036854775807", kMax},
      // Not numbers.
      {"abc", std::nullopt},
      {"1e3", std::nullopt},
      {"1,000", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      // Beyond 63 bits.
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999999999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberRule, DecimalsCompareExactlyWithIntegers) {
  const struct {
    const char* text;
    std::int64_t value;
    int order;
  } cases[] = {
      {"100", 100, 0},
      {"100.2", 100, 1},
      {"99.9", 100, -1},
      {"-0.4", 0, -1},
      {"0", 0, 0},
      {"-0", 0, 0},
      {"0.1", 0, 1},
      {"-5", -4, -1},
      {"-3.5", -4, 1},
      {"-32768", -32768, 0},
      {"-32768.5", -32768, -1},
      {"5", -5, 1},
      {"-5", 5, -1},
      {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), 1},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 0},
  };
  for (const auto& c : cases) {
    auto d = parseDecimal(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(compareDecimal(*d, c.value), c.order) << c.text << " vs " << c.value;
  }
}

TEST(NumberRule, RoundingByADivisorIsOneRounding) {
  const struct {
    const char* text;
    std::int64_t divisor;
    std::int64_t value;
  } cases[] = {
      {"150", 100, 2},         {"250", 100, 2},   {"350", 100, 4},   {"149", 100, 1}, {"151", 100, 2},
      {"50", 100, 0},          {"50.01", 100, 1}, {"149.5", 100, 1},  // rounded once: 1.495 is 1, not 150 then 2
      {"6553500", 100, 65535}, {"-150", 100, -2}, {"7", 1, 7},
  };
  for (const auto& c : cases) {
    auto d = parseDecimal(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(roundDecimal(*d, c.divisor), c.value) << c.text << " / " << c.divisor;
  }
  EXPECT_FALSE(roundDecimal(*parseDecimal("5"), 0));
}

TEST(FieldValues, TextsAreCheckedAsTypedThenRounded) {
  const struct {
    const FieldSpec* field;
    const char* text;
    std::optional<std::int64_t> value;  // nullopt: refused
  } cases[] = {
      {&war, " 5", 5},
      {&war, "5.0", 5},
      {&war, "5.5", 6},
      {&war, "100", 100},
      {&war, "99.5", 100},
      {&war, "0", 0},
      {&war, "0.4", 0},
      {&war, "100.2", std::nullopt},
      {&war, "-0.4", std::nullopt},
      {&war, "101", std::nullopt},
      {&war, "abc", std::nullopt},
      {&war, "1e2", std::nullopt},
      {&money, "-32768", -32768},
      {&money, "-32768.5", std::nullopt},
      {&money, "10000", 10000},
      {&money, "10000.5", std::nullopt},
      {&gold, "9999999", 9999999},
      {&gold, "99999999999999999999999", std::nullopt},
      {&shift, "-5", -5},
      {&shift, "-5.5", std::nullopt},
      // Zeros after the point change nothing, at the ends of a range too.
      {&war, "100.0", 100},
      {&war, "100.00", 100},
      {&war, "0.0", 0},
      {&war, "-0.0", 0},
      {&war, "100.01", std::nullopt},
      {&war, "-0.01", std::nullopt},
      {&shift, "-5.0", -5},
      {&shift, "5.00", 5},
      {&money, "10000.000", 10000},
  };
  for (const auto& c : cases) {
    auto v = parseFieldValue(*c.field, c.text);
    if (c.value) {
      ASSERT_TRUE(v.ok()) << c.text << ": " << v.error().message;
      EXPECT_EQ(*v, *c.value) << c.field->key << " \"" << c.text << '"';
    } else {
      ASSERT_FALSE(v.ok()) << c.field->key << " \"" << c.text << '"';
      EXPECT_EQ(v.error().kind, ErrorKind::Range);
      EXPECT_NE(v.error().message.find(std::string(c.field->label)), std::string::npos) << v.error().message;
      EXPECT_NE(v.error().message.find(std::to_string(c.field->max)), std::string::npos) << v.error().message;
    }
  }
  EXPECT_EQ(parseFieldValue(war, " 101 ").error().message, "무력 값이 범위(0~100)를 벗어났습니다: 101");
  EXPECT_EQ(parseFieldValue(war, "abc").error().message, "무력 값이 숫자가 아닙니다: \"abc\" (범위 0~100)");
}

TEST(FieldValues, StoredNumbersOfScaledFields) {
  const struct {
    const char* text;
    std::optional<std::int64_t> stored;
  } cases[] = {
      {"150", 2},
      {"149", 1},
      {"250", 2},
      {"149.5", 1},
      {"6553500", 65535},
      {"0", 0},
      {"6553501", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const auto& c : cases) {
    auto v = parseStoredValue(population, c.text);
    EXPECT_EQ(v.ok(), c.stored.has_value()) << c.text;
    if (v.ok() && c.stored) {
      EXPECT_EQ(*v, *c.stored) << c.text;
    }
  }
  EXPECT_EQ(*parseStoredValue(war, "5.5"), 6);
  EXPECT_EQ(storedOf(population, 250), 2);
  EXPECT_EQ(storedOf(population, 350), 4);
  EXPECT_EQ(storedOf(war, 42), 42);
}

TEST(FieldTable, ReadsAndWritesByWidthAndSignedness) {
  // The 0xEE filler marks bytes that no field covers, so the loop at the end can detect a write
  // that is too wide or misplaced.
  Bytes r(16, 0xEE);
  writeStored(r, money, -1);
  EXPECT_EQ(r[4], 0xFF);
  EXPECT_EQ(r[5], 0xFF);
  EXPECT_EQ(readField(r, money), -1);
  writeStored(r, population, 65535);
  // readStored returns the raw word, readField the same word times the scale: 65535 * 100 =
  // 6553500.
  EXPECT_EQ(readStored(r, population), 65535);
  EXPECT_EQ(readField(r, population), 6553500);
  writeStored(r, gold, 9999999);
  // Numbers are little-endian: 9999999 is 0x0098967F, so 0x7F comes first.
  EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 12), (Bytes{0x7F, 0x96, 0x98, 0x00}));
  writeStored(r, shift, -5);
  // As a signed byte, -5 is 256 - 5 = 251, or 0xFB; reading it back has to extend the sign.
  EXPECT_EQ(r[12], 0xFB);
  EXPECT_EQ(readField(r, shift), -5);
  writeStored(r, war, 200);
  EXPECT_EQ(readField(r, war), 200);  // stored values are read as they are, not capped
  // Nothing outside the fields was touched.
  for (std::size_t i : {0u, 1u, 3u, 13u, 14u, 15u}) EXPECT_EQ(r[i], 0xEE) << i;

  // storedFits looks at width and signedness, not at the field's range: 255 fits the byte although
  // the maximum is 100.
  EXPECT_TRUE(storedFits(war, 255));
  EXPECT_FALSE(storedFits(war, 256));
  EXPECT_FALSE(storedFits(war, -1));
  EXPECT_TRUE(storedFits(money, -32768));
  EXPECT_FALSE(storedFits(money, 32768));
  EXPECT_TRUE(storedFits(gold, 4294967295));
}

// checkField takes a number already parsed and names the label, the range and the refused number
// in its message.
TEST(FieldTable, RangesAreCheckedAndNeverWrapped) {
  EXPECT_TRUE(checkField(war, 100));
  EXPECT_EQ(checkField(war, 101).error().message, "무력 값이 범위(0~100)를 벗어났습니다: 101");
  EXPECT_EQ(checkField(money, -32769).error().message, "소지금 값이 범위(-32768~10000)를 벗어났습니다: -32769");
  EXPECT_TRUE(checkField(money, -32768));
  // A table whose range reaches past the stored width is refused at the edge, not wrapped.
  const FieldSpec wide{"wide", "넓음", 0, 1, false, 1, 0, 300};
  // Both values lie within 0 to 300, but an unsigned byte ends at 255; 256 would wrap to 0.
  EXPECT_TRUE(checkField(wide, 255));
  EXPECT_FALSE(checkField(wide, 256));
}

// rangeText shows only the maximum when the minimum is merely the lowest value the stored type can
// hold, whereas keyHelp spells out both ends. The shift field keeps its minimum because -5 is
// above a signed byte's -128.
TEST(FieldTable, RangeTextsKeysAndHelp) {
  EXPECT_EQ(rangeText(war), "0~100");
  EXPECT_EQ(rangeText(money), "최대 10000");  // its floor is the stored type's own
  EXPECT_EQ(rangeText(population), "0~6553500");
  EXPECT_EQ(rangeText(shift), "-5~5");
  EXPECT_EQ(findField(kTable, "gold"), &gold);
  // Lookup goes by key alone, so a label finds nothing.
  EXPECT_EQ(findField(kTable, "무력"), nullptr);
  EXPECT_EQ(keyHelp(std::span(kTable).first(2)), "war (무력) 0~100\nmoney (소지금) -32768~10000\n");
}

}  // namespace
}  // namespace ternolk::records
