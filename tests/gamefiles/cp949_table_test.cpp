// The code page 949 table against what it must agree with: the arrangement of
// every Hangul syllable (the 2,350 of KS X 1001 at B0A1..C8FE, the other 8,822
// after them in the extension area, each group in Unicode order), and, where
// the platform has its own converter, that converter on every two-byte code.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gamefiles/cp949.h"

#if !defined(_WIN32) && __has_include(<iconv.h>)
#include <iconv.h>
#define TERNOLK_TEST_ICONV 1
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace ternolk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The extension area's codes in order: leads 81..C6, trails A..Z, a..z,
// 81..FE (only up to A0 from lead A1 on, where KS X 1001 takes A1..FE).
std::vector<std::uint16_t> extensionCodes() {
  std::vector<std::uint16_t> out;
  for (int lead = 0x81; lead <= 0xC6; ++lead)
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      const bool letter = (trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || trail >= 0x81;
      if (!letter || (lead >= 0xA1 && trail >= 0xA1)) continue;
      out.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
    }
  return out;
}

std::uint16_t codeOf(char32_t c) {
  const auto b = cp949::encode(cp949::toUtf8(std::u32string(1, c)));
  if (!b || b->size() != 2) return 0;
  return static_cast<std::uint16_t>((*b)[0] << 8 | (*b)[1]);
}

char32_t charOf(int lead, int trail) {
  const Bytes in{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
  const auto chars = cp949::decodeChars(in);
  return chars.size() == 1 ? chars[0] : kReplacement;
}

TEST(Cp949Table, EveryHangulSyllableSitsWhereTheCodePagePutsIt) {
  std::vector<char32_t> standard;
  for (int lead = 0xB0; lead <= 0xC8; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) standard.push_back(charOf(lead, trail));
  ASSERT_EQ(standard.size(), 2350u);
  EXPECT_TRUE(std::is_sorted(standard.begin(), standard.end()));
  EXPECT_GE(standard.front(), U'\uAC00');
  EXPECT_LE(standard.back(), U'\uD7A3');

  const auto extension = extensionCodes();
  std::size_t next = 0, syllables = 0;
  for (char32_t s = 0xAC00; s <= 0xD7A3; ++s, ++syllables) {
    const auto code = codeOf(s);
    ASSERT_NE(code, 0) << "U+" << std::hex << static_cast<unsigned>(s);
    EXPECT_EQ(charOf(code >> 8, code & 0xFF), s);
    if (std::binary_search(standard.begin(), standard.end(), s)) {
      EXPECT_GE(code, 0xB0A1);
      continue;
    }
    ASSERT_LT(next, extension.size());
    EXPECT_EQ(code, extension[next]) << "U+" << std::hex << static_cast<unsigned>(s);
    ++next;
  }
  EXPECT_EQ(syllables, 11172u);
  EXPECT_EQ(next, 8822u);
}

// Every two-byte code decodes to one character and encodes back to itself, or
// decodes to a replacement for its first byte and goes on with the second.
TEST(Cp949Table, EveryTwoByteCodeRoundTripsOrIsReplacedByteByByte) {
  int characters = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      const Bytes in{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
      const auto chars = cp949::decodeChars(in);
      if (chars.size() == 1) {
        ++characters;
        EXPECT_EQ(codeOf(chars[0]), lead << 8 | trail);
        continue;
      }
      ASSERT_EQ(chars.size(), 2u);
      EXPECT_EQ(chars[0], kReplacement);
      EXPECT_EQ(chars[1], trail < 0x80 ? char32_t(trail) : kReplacement);
    }
  EXPECT_EQ(characters, 17048);
}

#ifdef TERNOLK_TEST_ICONV
// glibc's converter, as the program used it before it had a table of its own.
TEST(Cp949Table, AgreesWithIconvOnEveryCodeAndEveryCharacter) {
  iconv_t dec = iconv_open("UTF-32LE", "CP949");
  iconv_t enc = iconv_open("CP949", "UTF-32LE");
  ASSERT_NE(dec, reinterpret_cast<iconv_t>(-1));
  ASSERT_NE(enc, reinterpret_cast<iconv_t>(-1));
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char* inp = in;
      size_t inLeft = 2;
      unsigned char out[8];
      char* outp = reinterpret_cast<char*>(out);
      size_t outLeft = sizeof out;
      const size_t rc = iconv(dec, &inp, &inLeft, &outp, &outLeft);
      iconv(dec, nullptr, nullptr, nullptr, nullptr);
      const bool one = rc != static_cast<size_t>(-1) && inLeft == 0 && sizeof out - outLeft == 4;
      const char32_t want = one ? char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24) : kReplacement;
      ASSERT_EQ(charOf(lead, trail), want) << std::hex << lead << ' ' << trail;
    }
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8), 0, 0};
    char* inp = reinterpret_cast<char*>(in);
    size_t inLeft = 4;
    unsigned char out[8];
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    const size_t rc = iconv(enc, &inp, &inLeft, &outp, &outLeft);
    iconv(enc, nullptr, nullptr, nullptr, nullptr);
    const std::uint16_t want = rc != static_cast<size_t>(-1) && sizeof out - outLeft == 2
                                   ? static_cast<std::uint16_t>(out[0] << 8 | out[1])
                                   : 0;
    ASSERT_EQ(codeOf(c), want) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  iconv_close(dec);
  iconv_close(enc);
}
#endif

#ifdef _WIN32
// Windows' own code page 949 on every Hangul syllable, both ways.
TEST(Cp949Table, AgreesWithWindowsOnEveryHangulSyllable) {
  for (char32_t s = 0xAC00; s <= 0xD7A3; ++s) {
    const wchar_t w = static_cast<wchar_t>(s);
    char out[4];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(949, WC_NO_BEST_FIT_CHARS, &w, 1, out, sizeof out, nullptr, &usedDefault);
    ASSERT_EQ(n, 2);
    ASSERT_FALSE(usedDefault);
    EXPECT_EQ(codeOf(s),
              static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1])));
    wchar_t back = 0;
    ASSERT_EQ(MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, out, 2, &back, 1), 1);
    EXPECT_EQ(char32_t(back), s);
  }
}
#endif

}  // namespace
}  // namespace ternolk
