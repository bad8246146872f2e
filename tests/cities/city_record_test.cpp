#include <gtest/gtest.h>

#include "cities/city_record.h"

namespace ternolk::cities {
namespace {

struct RuleCase {
  CityRow field;
  const char* typed;
  const char* shown;
};

TEST(CityFieldRule, CorrectsTextThatIsNotANumberOrAboveTheLimit) {
  const RuleCase cases[] = {
      {cityRow("population"), "7000000", "6553500"},
      {cityRow("population"), "abc", "0"},
      {cityRow("population"), "", "0"},
      {cityRow("population"), "6553500", "6553500"},
      {cityRow("population"), "6553500.5", "6553500"},
      {cityRow("population"), "0006553501", "6553500"},
      {cityRow("development"), "65536", "65535"},
      {cityRow("development"), "3.5", "3.5"},
      {cityRow("development"), "12a", "0"},
      {cityRow("development"), "1e3", "0"},
      // A sign being typed stays, as in every editor's boxes; the save refuses it.
      {cityRow("development"), "-", "-"},
      {cityRow("development"), ".", "0"},
      {cityRow("gold"), "10000000", "9999999"},
      {cityRow("gold"), "3000000000", "9999999"},
      {cityRow("gold"), "99999999999999999999999", "9999999"},
      // Negative numbers pass the rule; the save refuses them.
      {cityRow("gold"), "-5", "-5"},
      {cityRow("food"), " 12 ", " 12 "},
      {cityRow("soldiers"), "+7", "+7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(records::applyTypingRule(fieldSpec(c.field), c.typed), c.shown)
        << fieldSpec(c.field).label << " \"" << c.typed << '"';
}

struct EncodeCase {
  CityRow field;
  const char* text;
  std::uint32_t stored;
};

TEST(CityFieldEncode, RoundsToNearestWithHalvesToEven) {
  const EncodeCase cases[] = {
      {cityRow("population"), "6553500", 65535}, {cityRow("population"), "150", 2},
      {cityRow("population"), "149", 1},         {cityRow("population"), "250", 2},
      {cityRow("population"), "350", 4},         {cityRow("population"), "151", 2},
      {cityRow("population"), "50", 0},          {cityRow("population"), "50.01", 1},
      {cityRow("population"), "0", 0},           {cityRow("population"), "-0", 0},
      {cityRow("development"), "3.5", 4},        {cityRow("development"), "2.5", 2},
      {cityRow("development"), "2.50000001", 3}, {cityRow("development"), "65534.5", 65534},
      {cityRow("development"), "65535", 65535},  {cityRow("gold"), "9999999", 9999999},
      {cityRow("food"), " 0012 ", 12},           {cityRow("soldiers"), ".5", 0},
  };
  for (const auto& c : cases) {
    auto v = encodeFieldText(c.field, c.text);
    ASSERT_TRUE(v.ok()) << c.text << ": " << v.error().message;
    EXPECT_EQ(*v, c.stored) << fieldSpec(c.field).label << " \"" << c.text << '"';
  }
}

TEST(CityFieldEncode, RefusesValuesWithoutAStoredFormNamingTheField) {
  const std::pair<CityRow, const char*> cases[] = {
      {cityRow("gold"), "-5"},           {cityRow("gold"), "-0.4"},    {cityRow("population"), "6553501"},
      {cityRow("development"), "65536"}, {cityRow("soldiers"), "abc"}, {cityRow("food"), "10000000"},
  };
  for (const auto& [field, text] : cases) {
    auto v = encodeFieldText(field, text);
    ASSERT_FALSE(v.ok()) << text;
    EXPECT_EQ(v.error().kind, ErrorKind::Range);
    EXPECT_NE(v.error().message.find(fieldSpec(field).label), std::string::npos) << v.error().message;
    EXPECT_NE(v.error().message.find(std::to_string(fieldSpec(field).max)), std::string::npos) << v.error().message;
  }
}

TEST(CityRecordFields, ReadAndWriteLittleEndianAtTheirOffsets) {
  CityRecord r{};
  putStoredValue(r, cityRow("gold"), 9999999);
  EXPECT_EQ(r[36], 0x7F);
  EXPECT_EQ(r[37], 0x96);
  EXPECT_EQ(r[38], 0x98);
  EXPECT_EQ(r[39], 0x00);
  putStoredValue(r, cityRow("population"), 65535);
  EXPECT_EQ(r[6], 0xFF);
  EXPECT_EQ(r[7], 0xFF);
  EXPECT_EQ(shownText(r, cityRow("population")), "6553500");
  // Values of 2^31 and more are shown as the unsigned number they are.
  r[44] = 0x00, r[45] = 0x5E, r[46] = 0xD0, r[47] = 0xB2;
  EXPECT_EQ(shownText(r, cityRow("soldiers")), "3000000000");
  EXPECT_EQ(cityRowOf("defence"), cityRow("defence"));
  EXPECT_EQ(fieldSpec(developmentField(3)).offset, 12u);
  EXPECT_FALSE(cityRowOf("support").has_value());
}

// A missing owner outweighs the force: force 2 is red for owner 3 but white without an owner. A
// force that has no colour gives an empty result instead of a default colour.
TEST(CityColours, OwnerSixtyEightIsWhiteAndForceTwentyFiveMatchesTwentyThree) {
  EXPECT_EQ(cityColour(kNoOwner, 2), (Rgb{255, 255, 255}));
  EXPECT_EQ(cityColour(3, 2), (Rgb{200, 0, 0}));
  EXPECT_EQ(cityColour(3, 25), cityColour(3, 23));
  EXPECT_EQ(cityColour(3, 31), (Rgb{50, 0, 0}));
  EXPECT_EQ(cityColour(3, 68), (Rgb{255, 255, 255}));
  for (int force : {26, 29, 32, 67, 69, 255}) EXPECT_FALSE(cityColour(3, force).has_value()) << force;
}

TEST(CitySearch, FindsTheFirstCityWhoseNameContainsTheText) {
  std::vector<std::string> names;
  for (int n = 1; n <= 50; ++n) names.push_back("도시" + std::to_string(n));
  // Index 6 is city 7, because findCity answers with numbers counted from 1. Cities 7 and 20 both
  // contain 양, so the lower number must win.
  names[6] = "진양";
  names[19] = "양평";
  names[29] = "Xiangyang";
  EXPECT_EQ(findCity(names, "양"), 7);
  EXPECT_EQ(findCity(names, "평"), 20);
  EXPECT_EQ(findCity(names, "xIANG"), 30);
  EXPECT_EQ(findCity(names, ""), 1);
  EXPECT_EQ(findCity(names, "시5"), 5);
  EXPECT_FALSE(findCity(names, "낙").has_value());
}

}  // namespace
}  // namespace ternolk::cities
