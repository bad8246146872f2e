#include <gtest/gtest.h>

#include "pictures/picture_format.h"

namespace ternolk::pictures {
namespace {

TEST(BitmapHeader, KindHeadersAreTheTemplateWithWidthHeightAndSize) {
  // Large face written out field by field.
  const Bytes large = {'B', 'M', 0xB6, 0x74, 0,   0, 0,    0,    0, 0, 0x36, 0x04, 0, 0, 40, 0, 0, 0,
                       160, 0,   0,    0,    180, 0, 0,    0,    1, 0, 8,    0,    0, 0, 0,  0, 0, 0,
                       0,   0,   0x12, 0x0B, 0,   0, 0x12, 0x0B, 0, 0, 0,    0,    0, 0, 0,  0, 0, 0};
  auto h = kindHeader(Kind::LargeFace);
  EXPECT_EQ(Bytes(h.begin(), h.end()), large);

  struct Case {
    Kind kind;
    std::uint32_t fileSize;
    std::uint32_t width, height;
  } cases[] = {{Kind::SmallFace, 6198, 64, 80}, {Kind::LargeFace, 29878, 160, 180}, {Kind::Item, 15478, 120, 120}};
  for (const auto& c : cases) {
    auto k = kindHeader(c.kind);
    EXPECT_EQ(getU32(k, 2), c.fileSize);
    EXPECT_EQ(getU32(k, 18), c.width);
    EXPECT_EQ(getU32(k, 22), c.height);
    // Everything else is the template.
    auto t = headerTemplate();
    for (std::size_t i = 0; i < kHeaderBytes; ++i)
      if (!(i >= 2 && i < 6) && i != 18 && i != 22) {
        EXPECT_EQ(k[i], t[i]) << i;
      }
  }
  // Until a kind is set, size, width and height are 0.
  auto t = headerTemplate();
  EXPECT_EQ(getU32(t, 2), 0u);
  EXPECT_EQ(getU32(t, 18), 0u);
  EXPECT_EQ(getU32(t, 22), 0u);
}

TEST(PaletteChoice, ItemsUseTheirOwnIndexAndFacesBlockFour) {
  EXPECT_EQ(kPaletteChoice[80], 4);
  // 1604 bytes come before the blocks, and block 4 starts 4 x 1024 further on: 5700.
  EXPECT_EQ(paletteBlockOffset(kPaletteChoice[80]), 5700u);
  EXPECT_EQ(kPaletteChoice[0], 330);
  EXPECT_EQ(kPaletteChoice[7], 328);
  EXPECT_EQ(kPaletteChoice[57], 329);
  EXPECT_EQ(kPaletteChoice[79], 329);
  // The test fixture fills exactly these three item blocks, so an item choice outside them would
  // read zeros there.
  for (int i = 0; i < 80; ++i) EXPECT_TRUE(kPaletteChoice[i] >= 328 && kPaletteChoice[i] <= 330) << i;
}

// A block holds red, green, blue, extra; a palette blue, green, red, extra.
TEST(PaletteBlock, WritingPutsRedFirstAndReadsBackTheSamePalette) {
  // The channels follow different formulas, so swapping two of them cannot go unnoticed over the
  // whole palette.
  Palette p{};
  for (std::size_t e = 0; e < p.size(); ++e) {
    const auto v = static_cast<std::uint8_t>(e);
    p[e][kBlue] = v;
    p[e][kGreen] = static_cast<std::uint8_t>(v ^ 0x55);
    p[e][kRed] = static_cast<std::uint8_t>(255 - v);
    p[e][kExtra] = static_cast<std::uint8_t>(v & 7);
  }
  // The filler differs from zero, so a byte that putPaletteBlock failed to write is not mistaken
  // for a written 0.
  Bytes block(kPaletteBlockBytes, 0xEE);
  putPaletteBlock(block, p);
  // Entry 3 by hand: red 255 - 3 = 252, green 3 ^ 0x55 = 86, blue 3, extra 3 & 7 = 3.
  EXPECT_EQ(Bytes(block.begin() + 4 * 3, block.begin() + 4 * 4), (Bytes{252, 3 ^ 0x55, 3, 3}));
  EXPECT_EQ(paletteFromBlock(block), p);
}

TEST(PictureBanks, LargeFacesEndOneByteBeforeSmallFaces) {
  // 746 large faces of 28800 bytes from 8263 end at 21493063, and the small faces start at
  // 21493064.
  EXPECT_EQ(pictureOffset(Kind::LargeFace, kMaxFaceNumber) + kindInfo(Kind::LargeFace).bytes(),
            kindInfo(Kind::SmallFace).bank - 1);
  EXPECT_EQ(pictureOffset(Kind::SmallFace, 2), 21493064u + 2 * 5120u);
  EXPECT_EQ(pictureOffset(Kind::Item, 79) + 14400u, 54187932u);  // the last item picture ends the file
}

// Fills in just the signature and the two 32-bit sizes at offsets 18 and 22. A height of -80 is
// stored as 0xFFFFFFB0, whose low byte is 176, so it does not pass as 80.
Bytes bmpHead(int width, int height) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  putU32(b, 18, static_cast<std::uint32_t>(width));
  putU32(b, 22, static_cast<std::uint32_t>(height));
  return b;
}

// Just the 13 bytes before the colour table, with 16-bit sizes at offsets 6 and 8. A width of 320
// gives the bytes 0x40 and 0x01, so the high byte is visible to the size test.
Bytes gifHead(int width, int height) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0xF7, 0, 0};
  putU16(b, 6, static_cast<std::uint16_t>(width));
  putU16(b, 8, static_cast<std::uint16_t>(height));
  return b;
}

TEST(SizeTest, FollowsTheExtensionAndTheLowBytesOfTheSize) {
  struct Case {
    const char* name;
    Bytes head;
    bool small, large, item;
  } cases[] = {
      {"face.bmp", bmpHead(64, 80), true, false, false},
      {"face.BMP", bmpHead(64, 80), false, false, false},  // upper-case extensions are not recognised
      {"face.Bmp", bmpHead(64, 80), false, false, false},
      {"big.bmp", bmpHead(160, 180), false, true, false},
      {"item.bmp", bmpHead(120, 120), false, false, true},
      {"wide.bmp", bmpHead(320, 80), true, false, false},  // 320 = 0x140: low byte 64
      {"tall.bmp", bmpHead(64, 336), true, false, false},  // 336 = 0x150: low byte 80
      {"flipped.bmp", bmpHead(64, -80), false, false, false},
      {"face.gif", gifHead(64, 80), true, false, false},
      {"wide.gif", gifHead(320, 80), false, false, false},  // the high byte must be 0
      {"tall.gif", gifHead(64, 336), false, false, false},
      {"big.gif", gifHead(160, 180), false, true, false},
      {"item.gif", gifHead(120, 120), false, false, true},
      {"face.GIF", gifHead(64, 80), false, false, false},
      {"gif.bmp", gifHead(64, 80), false, false, false},  // content must match the extension
      {"bmp.gif", bmpHead(64, 80), false, false, false},
      {"face.png", bmpHead(64, 80), false, false, false},
      {"bmp", bmpHead(64, 80), true, false, false},  // only the last three characters count
      {"short.bmp", Bytes{'B', 'M'}, false, false, false},
      {"empty.gif", Bytes{}, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(passesSizeTest(Kind::SmallFace, c.name, c.head), c.small) << c.name;
    EXPECT_EQ(passesSizeTest(Kind::LargeFace, c.name, c.head), c.large) << c.name;
    EXPECT_EQ(passesSizeTest(Kind::Item, c.name, c.head), c.item) << c.name;
  }
  // Only the first 23 bytes of a BMP are needed; bytes beyond them do not matter.
  auto head = bmpHead(64, 80);
  head.resize(kSizeTestHeadBytes);
  EXPECT_TRUE(passesSizeTest(Kind::SmallFace, "x.bmp", head));
}

TEST(ScratchBitmap, HoldsHeaderPaletteAndRowsBottomUp) {
  Palette p{};
  // The first channel carries the entry's number, so a byte in the file shows which entry it came
  // from.
  for (int e = 0; e < 256; ++e) p[e] = {static_cast<std::uint8_t>(e), 1, 2, 3};
  Bytes pixels(64 * 80);
  // Each pixel holds its row number, so one byte at the start of a stored row tells which row it
  // is.
  for (int r = 0; r < 80; ++r)
    for (int x = 0; x < 64; ++x) pixels[r * 64 + x] = static_cast<std::uint8_t>(r);
  auto bytes = scratchBitmapBytes(kindHeader(Kind::SmallFace), p, pixels, 64, 80);
  ASSERT_EQ(bytes.size(), 6198u);
  EXPECT_EQ(bytes[54 + 4 * 9 + 0], 9);  // blue, green, red, extra
  EXPECT_EQ(bytes[54 + 4 * 9 + 3], 3);
  EXPECT_EQ(bytes[1078], 79);           // first stored row is the picture's last
  EXPECT_EQ(bytes[1078 + 64 * 79], 0);  // last stored row is its first
  // Flipping twice restores the picture, so the same function converts in both directions.
  EXPECT_EQ(flipRows(flipRows(pixels, 64, 80), 64, 80), pixels);
}

}  // namespace
}  // namespace ternolk::pictures
