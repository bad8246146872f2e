// A card's JSON: what is written reads back exactly, and anything else is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cards/card.h"

namespace ternolk::cards {
namespace {

using nlohmann::json;

// Checks base64, cardJson and parseCard, the text form of a card, in both directions. The sample
// card built here fills the values and both pictures with patterns, either with experience or
// without it. One test writes it to JSON, reads it back and compares field by field. The refusal
// test copies a good document, spoils it in one place and parses it again, expecting an error that
// mentions the spoiled part.
Card sampleCard(bool withExperience) {
  Card c;
  c.withExperience = withExperience;
  auto& v = c.values;
  v.names = {"조", "운", "자룡"};
  // The form without experience may hold a year such as -5; with experience even 99 is refused
  // further down.
  v.birthYear = withExperience ? 168 : -5;
  v.abilities = {96, 76, 65, 81};
  if (withExperience) v.experience = {10, 0, 100, 7};
  v.skills[3] = v.skills[25] = true;
  // Fifteen entries, the only length accepted, using every level from 0 to 6; a 7 is refused
  // below.
  v.tactics = {6, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 1};
  c.largeFace.resize(160 * 180);
  c.smallFace.resize(64 * 80);
  // The product is cut to its low byte, so i = 9 gives 279 - 256 = 23. As 31 is odd, the pattern
  // passes through all 256 values before it repeats, and a picture shifted by one byte would not
  // compare equal.
  for (std::size_t i = 0; i < c.largeFace.size(); ++i) c.largeFace[i] = static_cast<std::uint8_t>(i * 31);
  for (std::size_t i = 0; i < c.smallFace.size(); ++i) c.smallFace[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return c;
}

TEST(Base64, RoundTripsEveryTailLength) {
  for (std::size_t n = 0; n < 7; ++n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(0xF0 + i * 5);
    auto back = unbase64(base64(b));
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, b) << n;
  }
  EXPECT_EQ(base64(Bytes{'M', 'a', 'n'}), "TWFu");
  for (const char* bad : {"TWF", "TW=u", "T===", "TWFu\n", "TW-u", "=WFu", "TW==TWFu"})
    EXPECT_FALSE(unbase64(bad)) << bad;
  EXPECT_TRUE(unbase64("TWFuTW=="));
}

TEST(CardJson, WrittenCardReadsBackExactly) {
  for (bool system : {true, false}) {
    const Card c = sampleCard(system);
    const std::string text = cardJson(c);
    const json doc = json::parse(text);
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["general"]["surname"], "조");
    EXPECT_EQ(doc["general"]["skills"].size(), 2u);
    EXPECT_EQ(doc["general"].contains("war_exp"), system);
    // The card holds no face number, because the importer chooses one for the target folder.
    EXPECT_FALSE(doc["general"].contains("face"));
    EXPECT_FALSE(doc["general"].contains("name"));
    auto back = parseCard(text, "c.png");
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->withExperience, system);
    EXPECT_EQ(back->values.names, c.values.names);
    EXPECT_EQ(back->values.birthYear, c.values.birthYear);
    EXPECT_EQ(back->values.abilities, c.values.abilities);
    EXPECT_EQ(back->values.experience, c.values.experience);
    EXPECT_EQ(back->values.skills, c.values.skills);
    EXPECT_EQ(back->values.tactics, c.values.tactics);
    EXPECT_EQ(back->largeFace, c.largeFace);
    EXPECT_EQ(back->smallFace, c.smallFace);
  }
}

TEST(CardJson, RefusesAnythingElse) {
  const json good = json::parse(cardJson(sampleCard(true)));
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"version 2", [](json& d) { d["version"] = 2; }, "version"},
      {"version as text", [](json& d) { d["version"] = "1"; }, "version"},
      {"unknown top key", [](json& d) { d["path"] = "/etc/passwd"; }, "알 수 없는 키"},
      {"unknown general key", [](json& d) { d["general"]["face"] = 3; }, "알 수 없는 키"},
      {"missing key", [](json& d) { d["general"].erase("charm"); }, "charm"},
      {"three of four experience", [](json& d) { d["general"].erase("charm_exp"); }, "charm_exp"},
      {"ability above 100", [](json& d) { d["general"]["war"] = 101; }, "무력"},
      {"negative ability", [](json& d) { d["general"]["charm"] = -1; }, "매력"},
      {"ability as text", [](json& d) { d["general"]["war"] = "90"; }, "정수"},
      {"ability as fraction", [](json& d) { d["general"]["war"] = 90.5; }, "정수"},
      {"system birth year below 100", [](json& d) { d["general"]["birth_year"] = 99; }, "출생"},
      {"experience above 100", [](json& d) { d["general"]["politics_exp"] = 300; }, "경험치"},
      {"name too long", [](json& d) { d["general"]["given_name"] = "자룡운"; }, "명 값이 칸"},
      {"tab in a name", [](json& d) { d["general"]["surname"] = "조\t"; }, "성에 제어 문자를 쓸 수 없습니다: U+0009"},
      {"line break in a name", [](json& d) { d["general"]["courtesy_name"] = "자\n"; }, "자에 제어 문자"},
      {"DEL in a name", [](json& d) { d["general"]["given_name"] = "\x7f"; }, "명에 제어 문자"},
      {"U+0001 in a name", [](json& d) { d["general"]["given_name"] = "\x01"; }, "명에 제어 문자"},
      {"unknown skill", [](json& d) { d["general"]["skills"] = {"비행"}; }, "특기"},
      {"two skills in one name", [](json& d) { d["general"]["skills"] = {"화공,신산"}; }, "특기"},
      {"14 tactics", [](json& d) { d["general"]["tactics"].erase(0); }, "15"},
      {"tactic level 7", [](json& d) { d["general"]["tactics"][3] = 7; }, "레벨"},
      {"large face too small", [](json& d) { d["large_face"] = base64(Bytes(160 * 179)); }, "크기"},
      {"small face too large", [](json& d) { d["small_face"] = base64(Bytes(64 * 81)); }, "크기"},
      {"face not base64", [](json& d) { d["small_face"] = "@@@@"; }, "BASE64"},
      {"no faces", [](json& d) { d.erase("large_face"); }, "large_face"},
      {"not an object",
       [](json& d) {
         d = json::array({1, 2});
       },
       "JSON 객체"},
  };
  for (const auto& c : cases) {
    json d = good;
    c.spoil(d);
    auto r = parseCard(d.dump(), "c.png");
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error().kind, ErrorKind::Range) << c.what;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << c.what << ": " << r.error().message;
  }
  for (const std::string& bad :
       std::vector<std::string>{"", "{", "null", std::string(5000, '[') + std::string(5000, ']'), "{\"version\":1}"})
    EXPECT_FALSE(parseCard(bad, "c.png")) << bad.substr(0, 20);
}

TEST(CardJson, ScenarioCardKeepsTheScenarioBirthRange) {
  // A scenario general's year is stored whole; a card of one born early is valid.
  json d = json::parse(cardJson(sampleCard(false)));
  // The sample has no experience, and that selects the wider birth range; a card with experience
  // is refused even at 99.
  d["general"]["birth_year"] = 50;
  auto r = parseCard(d.dump(), "c.png");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->values.birthYear, 50);
}

// A card's numbers are read as the numbers they are: one that fits no field is
// refused naming the number the card holds, never a wrapped one (2^64 − 1 read
// as a signed number is −1, which the refusal would then name).
TEST(CardJson, NumbersAreReadAsWrittenAndRefusedNamingThem) {
  const std::string good = cardJson(sampleCard(true));
  struct Case {
    const char* field;  // as the card writes it, with its value
    const char* written;
    const char* says;
  };
  const Case cases[] = {
      {"\"birth_year\":168", "18446744073709551615", "18446744073709551615"},
      {"\"war\":96", "18446744073709551615", "18446744073709551615"},
      {"\"war\":96", "9223372036854775808", "9223372036854775808"},
      {"\"war\":96", "4294967296", "4294967296"},
      {"\"war\":96", "-9223372036854775808", "-9223372036854775808"},
      {"\"war\":96", "100000000000000000000", "범위"},
      {"\"war\":96", "-100000000000000000000", "범위"},
      {"\"charm_exp\":7", "18446744073709551616", "범위"},
      {"\"tactics\":[6", "18446744073709551615", "18446744073709551615"},
  };
  for (const auto& c : cases) {
    std::string text = good;
    const auto at = text.find(c.field);
    ASSERT_NE(at, std::string::npos) << c.field << " in " << good.substr(0, 300);
    const std::string field(c.field);
    const auto colon = field.find(field.back() == '6' && field.find('[') != std::string::npos ? '[' : ':');
    text.replace(at, field.size(), field.substr(0, colon + 1) + c.written);
    auto r = parseCard(text, "c.png");
    ASSERT_FALSE(r) << c.field << " = " << c.written;
    EXPECT_EQ(r.error().kind, ErrorKind::Range) << c.written;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << c.written << ": " << r.error().message;
    EXPECT_EQ(r.error().message.find(": -1)"), std::string::npos) << r.error().message;
  }
}

}  // namespace
}  // namespace ternolk::cards
