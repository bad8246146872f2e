#include <gtest/gtest.h>

#include "gamefiles/cp949.h"

namespace ternolk {
namespace {

// Takes ints so that the tables can list byte values without a cast for each one.
Bytes bytes(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
  return b;
}

TEST(Cp949, DecodesStandardAndExtendedHangul) {
  struct Case {
    Bytes in;
    std::string out;
  } cases[] = {
      {bytes({0xB0, 0xA1}), "가"},
      {bytes({0x81, 0x41}), "갂"},  // extended range: IBM-949 gets this one wrong
      {bytes({0xC6, 0xFE}), "퐁"},
      {bytes({0x41, 0xB0, 0xA1, 0x42}), "A가B"},
      {bytes({0xC1, 0xB6, 0xC1, 0xB6}), "조조"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp949::decode(c.in), c.out);
}

TEST(Cp949, InvalidAndTruncatedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(cp949::decode(bytes({0xB0})), "\xEF\xBF\xBD");
  EXPECT_EQ(cp949::decode(bytes({0xFF, 0x41})),
            "\xEF\xBF\xBD"
            "A");
}

TEST(Cp949, DecodeZStopsAtFirstZero) { EXPECT_EQ(cp949::decodeZ(bytes({0xB0, 0xA1, 0, 0xB3, 0xAA})), "가"); }

TEST(Cp949, EncodeFieldPadsAndNeverSplitsACharacter) {
  bool cut = false;
  auto f = cp949::encodeField("가나다", 5, &cut);
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, bytes({0xB0, 0xA1, 0xB3, 0xAA, 0}));  // 다 would need bytes 4 and 5
  EXPECT_TRUE(cut);
  f = cp949::encodeField("A가", 4, &cut);
  EXPECT_EQ(*f, bytes({0x41, 0xB0, 0xA1, 0}));
  // cut was still true from the call before, so encodeField has to reset it when the text fits.
  EXPECT_FALSE(cut);
  f = cp949::encodeField("갂", 2, &cut);
  // A text that fills the field exactly leaves no room for a terminating zero, and that is no cut.
  EXPECT_EQ(*f, bytes({0x81, 0x41}));
  // Nothing after the cut, not even a character that would still fit.
  f = cp949::encodeField("가나다A", 5, &cut);
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, bytes({0xB0, 0xA1, 0xB3, 0xAA, 0}));
  EXPECT_TRUE(cut);
}

TEST(Cp949, EncodeRefusesCharactersWithoutACode) {
  EXPECT_FALSE(cp949::encode("😀"));
  EXPECT_FALSE(cp949::encodeField("가😀", 4));
}

TEST(Cp949, RoundTripsAllHangulSyllables) {
  // Every precomposed syllable U+AC00..U+D7A3 has a UHC code.
  for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) {
    std::string s = cp949::toUtf8(std::u32string(1, c));
    auto enc = cp949::encode(s);
    // Stops at the first syllable without a code, since the result is dereferenced next.
    ASSERT_TRUE(enc) << static_cast<int>(c);
    ASSERT_EQ(enc->size(), 2u);
    ASSERT_EQ(cp949::decode(*enc), s);
  }
}

}  // namespace
}  // namespace ternolk
