// Which user files the import takes as whole pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "gif_writer.h"
#include "picture_fixture.h"
#include "pictures/picture_service.h"
#include "pictures/user_picture_file.h"

namespace ternolk::pictures {
namespace {

// Removes bytes from the end. The caller must keep drop no larger than the size, or the end
// iterator falls before the beginning.
Bytes cut(const Bytes& b, std::size_t drop) { return Bytes(b.begin(), b.end() - static_cast<std::ptrdiff_t>(drop)); }

TEST(UserPictureFile, DataEndingBeforeTheDeclaredSizeIsRefused) {
  Picture face{Kind::SmallFace, 64, 80, testing::ramp(5120), testing::distinctPalette()};
  const Bytes bmp = scratchBitmap(face);
  std::array<std::array<std::uint8_t, 3>, 256> colours{};
  const Bytes gif = testing::gifBytes(64, 80, colours, testing::ramp(5120));
  Bytes rle = testing::rle4Bitmap(64, 80, 16, 3);
  Bytes rleUndeclared = rle;
  // Bytes 34 to 37 of a BMP hold the size of the image data; zero means it is not stated.
  std::fill(rleUndeclared.begin() + 34, rleUndeclared.begin() + 38, 0);  // no stream size given
  Bytes topDown = bmp;
  const std::int32_t minus80 = -80;
  // The height is a signed 32-bit number at offset 22, and a negative one means the top row comes
  // first. The size check must use its absolute value, 80 rows.
  std::memcpy(topDown.data() + 22, &minus80, 4);

  // A file counts as whole when it holds all the data it declares. An RLE bitmap with no declared
  // size gives nothing to measure against, so a shortened one passes. A GIF ends with a zero
  // terminator and a trailer byte: losing the trailer is accepted, losing both is not. Data of
  // neither format is let through.
  struct Case {
    const char* what;
    Bytes data;
    bool whole;
  } cases[] = {
      {"bitmap", bmp, true},
      {"bitmap one byte short", cut(bmp, 1), false},
      {"bitmap without pixels", Bytes(bmp.begin(), bmp.begin() + kPixelDataOffset), false},
      {"bitmap header only", Bytes(bmp.begin(), bmp.begin() + 20), false},
      {"top-down bitmap", topDown, true},
      {"top-down bitmap short", cut(topDown, 64), false},
      {"RLE bitmap", rle, true},
      {"RLE bitmap short", cut(rle, 2), false},
      {"RLE bitmap without a declared size", cut(rleUndeclared, 2), true},
      {"GIF", gif, true},
      {"GIF without its trailer", cut(gif, 1), true},
      {"GIF without the data terminator", cut(gif, 2), false},
      {"GIF half", Bytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(gif.size() / 2)), false},
      {"GIF screen descriptor only", Bytes(gif.begin(), gif.begin() + 13), false},
      {"other data", Bytes{1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    const auto s = checkUserPictureComplete(c.data, "x.bmp");
    EXPECT_EQ(static_cast<bool>(s), c.whole) << c.what;
    if (!s) {
      EXPECT_NE(s.error().message.find("x.bmp"), std::string::npos) << c.what;
    }
  }
}

TEST(UserPictureFile, OnlyRegularFilesAreRead) {
  ternolk::testing::TempDir dir;
  const auto file = (dir / "a.bmp").string(), missing = (dir / "m.bmp").string();
  ternolk::testing::writeFile(file, Bytes{1, 2, 3});
  EXPECT_EQ(*readUserFile(file), (Bytes{1, 2, 3}));
  std::vector<std::string> refused = {dir.path().string(), missing};
#ifndef _WIN32  // Windows has no FIFOs, and its devices have no path in a folder
  const auto fifo = (dir / "p.bmp").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  refused.push_back(fifo);
  refused.push_back("/dev/null");
#endif
  for (const auto& p : refused) {
    auto r = readUserFile(p);
    ASSERT_FALSE(r) << p;
    EXPECT_NE(r.error().message.find(p), std::string::npos) << r.error().message;
  }
#ifndef _WIN32
  PictureService service{ternolk::testing::unjournaledFolder(dir.path())};
  EXPECT_FALSE(service.RGBHeaderOX(Kind::SmallFace, fifo));
#endif
}

}  // namespace
}  // namespace ternolk::pictures
