#pragma once
// Synthetic face pictures: a warm palette ramp in P_main.s8 and a sparse
// G_MAINDY.S8 holding simple drawn faces at the given numbers.
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "gamefiles/game_files.h"
#include "pictures/picture_format.h"
#include "pictures/picture_service.h"
#include "support/test_support.h"

namespace ternolk::generals::testfx {

inline void writeFacePictures(const testing::FixtureFolder& fx, std::initializer_list<int> faces) {
  Bytes palette(testing::kPaletteFileSize, 0);
  const std::size_t base = pictures::paletteBlockOffset(0);
  for (std::size_t off = base; off + 4 <= palette.size(); off += 4) {
    const int e = static_cast<int>(((off - base) / 4) % 256);
    palette[off + 0] = static_cast<std::uint8_t>(e);
    palette[off + 1] = static_cast<std::uint8_t>(e * 85 / 100);
    palette[off + 2] = static_cast<std::uint8_t>(e * 70 / 100);
  }
  testing::writeFile(fx.file(gamefiles::kPaletteFile), palette);

  const auto& k = pictures::kindInfo(pictures::Kind::SmallFace);
  const auto pictureFile = fx.file(gamefiles::kPictureFile);
  testing::writeFile(pictureFile, Bytes{});
  std::filesystem::resize_file(pictureFile, pictures::kindInfo(pictures::Kind::Item).bank + 120 * 120);
  for (int face : faces) {
    Bytes px(k.bytes());
    for (int y = 0; y < k.height; ++y)
      for (int x = 0; x < k.width; ++x) {
        const double dx = (x - 32) / 20.0, dy = (y - 34) / 26.0;
        const double head = dx * dx + dy * dy;
        const double bx = (x - 32) / 30.0, by = (y - 80) / 18.0;
        int v = 40 + (face * 37) % 60;                                                       // background
        if (bx * bx + by * by < 1.0) v = 90;                                                 // shoulders
        if (head < 1.0) v = static_cast<int>(235 - 60 * head);                               // face
        if (y < 20 && head < 1.3) v = 30;                                                    // hair
        if ((std::abs(x - 24) < 3 || std::abs(x - 40) < 3) && std::abs(y - 34) < 2) v = 20;  // eyes
        px[static_cast<std::size_t>(y * k.width + x)] = static_cast<std::uint8_t>(v);
      }
    testing::patchFile(pictureFile, k.bank + k.bytes() * static_cast<std::uint64_t>(face), px);
  }
}

}  // namespace ternolk::generals::testfx
