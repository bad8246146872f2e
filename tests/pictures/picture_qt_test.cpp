#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "gif_writer.h"
#include "picture_fixture.h"
#include "pictures/picture_qt.h"

namespace ternolk::pictures {
namespace {
using ternolk::testing::writeFile;

Picture samplePicture(Kind kind) {
  const auto& k = kindInfo(kind);
  return Picture{kind, k.width, k.height, testing::ramp(k.bytes(), 17), testing::distinctPalette(3)};
}

QRgb shownColour(const Picture& p, int x, int y) {
  // Rows are stored from the top without padding: (5, 2) in a picture 64 wide is index 2 * 64 + 5
  // = 133. The byte found there selects the palette entry.
  const auto& e = p.palette[p.pixels[static_cast<std::size_t>(y) * p.width + x]];
  return qRgb(e[kRed], e[kGreen], e[kBlue]);
}

TEST(PictureQt, QImageHoldsExactlyThePicturesPixels) {
  for (Kind kind : {Kind::SmallFace, Kind::LargeFace, Kind::Item}) {
    auto p = samplePicture(kind);
    QImage image = toQImage(p);
    // The sizes are asserted first because the loops below run over the Picture's size, and
    // reading a QImage outside its own bounds gives no usable pixel.
    ASSERT_EQ(image.width(), p.width);
    ASSERT_EQ(image.height(), p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Both the index and the resulting colour are checked: correct indices with a wrongly
        // ordered colour table would pass the first check alone.
        ASSERT_EQ(image.pixelIndex(x, y), p.pixels[static_cast<std::size_t>(y) * p.width + x]) << x << "," << y;
        ASSERT_EQ(image.pixel(x, y), shownColour(p, x, y));
      }
  }
}

// The scratch bitmap, as exported, read back by Qt's own BMP reader.
TEST(PictureQt, ExportedBitmapOpensWithTheRightPixels) {
  ternolk::testing::TempDir dir;
  for (Kind kind : {Kind::SmallFace, Kind::LargeFace, Kind::Item}) {
    auto p = samplePicture(kind);
    const auto path = dir / (std::string("export") + std::to_string(static_cast<int>(kind)) + ".bmp");
    writeFile(path, scratchBitmap(p));
    QImageReader reader(QString::fromStdString(path.string()));
    EXPECT_EQ(reader.format(), "bmp");
    QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(p.width, p.height));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) ASSERT_EQ(image.pixel(x, y), shownColour(p, x, y)) << x << "," << y;
  }
}

TEST(PictureQt, SourcePixelsAreTheShownColoursTopRowFirst) {
  QImage wide(320, 80, QImage::Format_RGB32);  // passes the size test of small faces
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 320; ++x) wide.setPixel(x, y, qRgb(x & 0xFF, y, 200));
  auto pixels = sourcePixels(wide, Kind::SmallFace);
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->size(), 64u * 80u);
  EXPECT_EQ((*pixels)[0], 0x00C80000u);             // (0, 0): red 0, green 0, blue 200
  EXPECT_EQ((*pixels)[1 * 64 + 5], 0x00C80105u);    // (5, 1)
  EXPECT_EQ((*pixels)[79 * 64 + 63], 0x00C84F3Fu);  // (63, 79)
  EXPECT_EQ((*pixels)[5], sourceColour(5, 0, 200));

  QImage small(64, 79, QImage::Format_RGB32);
  EXPECT_FALSE(sourcePixels(small, Kind::SmallFace));
}

TEST(PictureQt, ReadsGifFilesThroughQt) {
  ternolk::testing::TempDir dir;
  std::array<std::array<std::uint8_t, 3>, 256> colours{};
  for (int e = 0; e < 256; ++e)
    colours[e] = {static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(255 - e), static_cast<std::uint8_t>(e / 2)};
  const Bytes indices = testing::ramp(120 * 120, 40);
  const auto path = (dir / "item.gif").string();
  writeFile(path, testing::gifBytes(120, 120, colours, indices));
  EXPECT_TRUE(passesSizeTest(Kind::Item, path, ternolk::testing::readFile(path)));

  auto pixels = readUserPicture(path, Kind::Item);
  ASSERT_TRUE(pixels) << pixels.error().message;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const auto& c = colours[indices[i]];
    // Colours are compared, not indices, so the test does not depend on how the GIF decoder
    // numbers its palette.
    ASSERT_EQ((*pixels)[i], sourceColour(c[0], c[1], c[2])) << i;
  }
  auto bad = readUserPicture((dir / "none.gif").string(), Kind::Item);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("none.gif"), std::string::npos);
}

}  // namespace
}  // namespace ternolk::pictures
