// The PNG chunk walk a card relies on: bounded, CRC-checked, one text chunk.
#include <gtest/gtest.h>

#include <string>

#include "cards/png_chunks.h"

namespace ternolk::cards {
namespace {

// Builds small PNG files byte by byte and checks crc32, withTextChunk, readTextChunk and isUtf8.
// The helpers work in layers: big-endian numbers go into chunks, text data goes into iTXt chunks,
// and chunks go between the signature and IEND. Each refusal case then breaks one property, such
// as the order, a length or the CRC, and the reader must answer with a Range error naming both the
// problem and the file.
void putBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC is taken over type and data together. With
// goodCrc false the lowest bit of the CRC is flipped, so the layout stays whole and only the
// checksum is wrong.
Bytes chunk(const std::string& type, const Bytes& data, bool goodCrc = true) {
  Bytes out;
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  Bytes typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  putBe32(out, crc32(typed) ^ (goodCrc ? 0u : 1u));
  return out;
}

// Five bytes follow the keyword: its closing zero, the compression flag, the compression method,
// and the two zeros that end an empty language tag and an empty translated keyword.
Bytes itxt(const std::string& keyword, const std::string& text, std::uint8_t compressed = 0) {
  Bytes d(keyword.begin(), keyword.end());
  d.insert(d.end(), {0, compressed, 0, 0, 0});
  d.insert(d.end(), text.begin(), text.end());
  return d;
}

// A 1 x 1 PNG (its pixels are never decoded here) with extra chunks before IEND.
Bytes png(const std::vector<Bytes>& extra = {}) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto add = [&](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
  add(chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
  add(chunk("IDAT", {0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0, 0, 0, 4, 0, 1}));
  for (const auto& e : extra) add(e);
  add(chunk("IEND", {}));
  return out;
}

TEST(PngChunks, CrcIsTheStandardOne) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32(Bytes(check.begin(), check.end())), 0xCBF43926u);
}

TEST(PngChunks, WrittenTextReadsBackExactly) {
  const std::string text = "{\"이름\":\"조운\"}";
  auto withText = withTextChunk(png(), "ternolk-general", text);
  ASSERT_TRUE(withText) << withText.error().message;
  auto read = readTextChunk(*withText, "ternolk-general", "a.png");
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, text);
  // The chunk goes before IEND, which stays the last 12 bytes.
  const Bytes iend = chunk("IEND", {});
  EXPECT_TRUE(std::equal(iend.begin(), iend.end(), withText->end() - 12));
  // Another program's text chunks beside ours are no problem.
  auto other = readTextChunk(png({chunk("iTXt", itxt("Comment", "hi")), chunk("iTXt", itxt("ternolk-general", "x"))}),
                             "ternolk-general", "a.png");
  ASSERT_TRUE(other) << other.error().message;
  EXPECT_EQ(*other, "x");
}

TEST(PngChunks, RefusesWhatIsNoCard) {
  Bytes truncated = png({chunk("iTXt", itxt("ternolk-general", "x"))});
  // The cut takes the 12 bytes of IEND and 8 more, namely the text chunk's CRC and the last 4
  // bytes of its data, so the file ends inside that chunk.
  truncated.resize(truncated.size() - 20);
  Bytes huge = png();
  // A chunk of 10 MB: refused by its length alone.
  huge.insert(huge.end() - 12, {0x00, 0xA0, 0x00, 0x00, 't', 'E', 'X', 't'});
  // Adds the data and four zeros in the place of the CRC. Both inserts count back from the current
  // end, so this lands behind the length and type and still before IEND. The expected message is
  // about the size, not the CRC.
  huge.insert(huge.end() - 12, 10u * 1024 * 1024 + 4, 0);
  Bytes noIhdr = png();
  // Keeps the 8 signature bytes and removes the 25 of IHDR: 4 length, 4 type, 13 data and 4 CRC.
  // IDAT then comes first.
  noIhdr.erase(noIhdr.begin() + 8, noIhdr.begin() + 8 + 25);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* says;
  };
  const Case cases[] = {
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "PNG 파일이 아닙니다"},
      {"empty", Bytes{}, "PNG 파일이 아닙니다"},
      {"no chunk", png(), "조각이 없습니다"},
      {"truncated", truncated, "중간에 끝납니다"},
      {"bad CRC", png({chunk("iTXt", itxt("ternolk-general", "x"), false)}), "CRC"},
      {"two chunks", png({chunk("iTXt", itxt("ternolk-general", "a")), chunk("iTXt", itxt("ternolk-general", "b"))}),
       "둘 이상"},
      {"compressed", png({chunk("iTXt", itxt("ternolk-general", "x", 1))}), "압축"},
      {"not UTF-8", png({chunk("iTXt", itxt("ternolk-general", "\xC0\xAF"))}), "UTF-8"},
      {"10 MB chunk", huge, "너무 큽니다"},
      {"IHDR not first", noIhdr, "IHDR"},
  };
  for (const auto& c : cases) {
    auto r = readTextChunk(c.bytes, "ternolk-general", "card.png");
    ASSERT_FALSE(r) << c.what;
    EXPECT_EQ(r.error().kind, ErrorKind::Range) << c.what;
    EXPECT_NE(r.error().message.find(c.says), std::string::npos) << c.what << ": " << r.error().message;
    EXPECT_NE(r.error().message.find("card.png"), std::string::npos) << c.what;
  }
}

TEST(PngChunks, Utf8Check) {
  EXPECT_TRUE(isUtf8("abc 조운 😀"));
  // In turn: a lone continuation byte, an overlong two-byte form, a surrogate, a value above
  // U+10FFFF, an overlong three-byte form, and a sequence that ends too early.
  for (const char* bad : {"\x80", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE0\x80\xAF", "\xE4\xB8"})
    EXPECT_FALSE(isUtf8(bad)) << bad;
}

}  // namespace
}  // namespace ternolk::cards
