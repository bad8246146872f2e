#pragma once
// Synthetic game folders for picture tests. G_MAINDY.S8 is made at full size as
// a sparse file (seek and write) so that every bank lies where the game has it
// without the tests paying for 54 MB of disk writes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "pictures/picture_format.h"
#include "support/test_support.h"

namespace ternolk::pictures::testing {

inline constexpr std::uint64_t kFullPictureFileSize = 54187932;

// 256 different colours, each entry's extra byte different from its neighbours'.
inline Palette distinctPalette(int seed = 0) {
  Palette p{};
  for (int e = 0; e < 256; ++e) {
    p[e][kRed] = static_cast<std::uint8_t>(e);
    p[e][kGreen] = static_cast<std::uint8_t>(255 - e + seed);
    p[e][kBlue] = static_cast<std::uint8_t>(e * 7 + seed);
    p[e][kExtra] = static_cast<std::uint8_t>(e ^ 0x5A);
  }
  return p;
}

// Bytes 0, 1, .., 255, 0, 1, .. of the given length.
inline Bytes ramp(std::size_t n, int start = 0) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i + static_cast<std::size_t>(start));
  return b;
}

inline Bytes readRange(const std::filesystem::path& p, std::uint64_t offset, std::size_t length) {
  std::ifstream in(p, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  Bytes b(length);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(length));
  b.resize(static_cast<std::size_t>(in.gcount()));
  return b;
}

// A digest of the file's bytes outside [begin, end) and of its length: equal
// digests before and after an operation show it changed nothing else.
inline std::size_t digestOutside(const std::filesystem::path& p, std::uint64_t begin, std::uint64_t end) {
  std::ifstream in(p, std::ios::binary);
  std::size_t h = std::filesystem::file_size(p);
  std::string chunk(1 << 20, '\0');
  std::uint64_t pos = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::uint64_t>(in.gcount());
    for (std::uint64_t from = pos; from < pos + got;) {
      // Parts of this chunk before and after the excluded range.
      std::uint64_t to = pos + got;
      if (from < begin) to = std::min(to, begin);
      else if (from < end) {
        from = std::min(end, pos + got);
        continue;
      }
      std::string_view piece(chunk.data() + (from - pos), static_cast<std::size_t>(to - from));
      h = h * 1000003u ^ std::hash<std::string_view>{}(piece) ^ from;
      from = to;
    }
    pos += got;
  }
  return h;
}

struct PictureFolder {
  ternolk::testing::TempDir dir;
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  // P_main.s8 long enough for every palette block the choice table names.
  void writePaletteFile() { ternolk::testing::writeFile(file(kPaletteFile), Bytes(1604 + 1024 * 331, 0)); }
  void setPaletteBlock(std::uint16_t block, const Palette& palette) {
    Bytes b(1024);
    for (int e = 0; e < 256; ++e) {
      b[4 * e + 0] = palette[e][kRed];
      b[4 * e + 1] = palette[e][kGreen];
      b[4 * e + 2] = palette[e][kBlue];
      b[4 * e + 3] = palette[e][kExtra];
    }
    ternolk::testing::patchFile(file(kPaletteFile), paletteBlockOffset(block), b);
  }

  void writePictureFile(std::uint64_t size = kFullPictureFileSize) {
    ternolk::testing::writeFile(file(kPictureFile), Bytes{});
    std::filesystem::resize_file(file(kPictureFile), size);
  }
  void setPicture(Kind kind, int number, const Bytes& pixels) {
    ternolk::testing::patchFile(file(kPictureFile), pictureOffset(kind, number), pixels);
  }
  Bytes picture(Kind kind, int number) const {
    return readRange(file(kPictureFile), pictureOffset(kind, number), kindInfo(kind).bytes());
  }

  // Palette file with the face palette and the three item palettes set, and a full-size picture file.
  void writeStandard() {
    writePaletteFile();
    setPaletteBlock(4, distinctPalette(0));
    for (std::uint16_t b : {328, 329, 330}) setPaletteBlock(b, distinctPalette(b - 327));
    writePictureFile();
  }
};

}  // namespace ternolk::pictures::testing
