#include "pictures/picture_format.h"

#include <algorithm>

namespace ternolk::pictures {

const KindInfo& kindInfo(Kind kind) {
  // Rows follow the enumerators, which start at 1: Item (3) reads row 2. A new kind needs its row
  // at the matching place.
  static const KindInfo kinds[3] = {
      {64, 80, 21493064, "_pic1_.bmp"},
      {160, 180, 8263, "_pic2_.bmp"},
      {120, 120, 53035932, "_pic3_.bmp"},
  };
  return kinds[static_cast<int>(kind) - 1];
}

std::uint64_t paletteBlockOffset(std::uint16_t block) {
  constexpr std::uint64_t kPaletteBase = 1604;  // the first block of P_main.s8
  return kPaletteBase + static_cast<std::uint64_t>(kPaletteBlockBytes) * block;
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::SmallFace: return "작은 얼굴";
    case Kind::LargeFace: return "큰 얼굴";
    case Kind::Item: return "아이템 그림";
  }
  return "그림";
}

// clang-format off
const std::array<std::uint16_t, kPaletteChoiceCount> kPaletteChoice = {
    330, 329, 328, 328, 330, 329, 329, 328, 329, 328,
    329, 329, 329, 328, 328, 329, 329, 328, 328, 329,
    330, 329, 328, 328, 329, 328, 330, 330, 330, 329,
    329, 328, 328, 329, 329, 330, 328, 330, 328, 329,
    328, 330, 329, 328, 328, 330, 329, 330, 330, 330,
    328, 329, 328, 328, 330, 328, 330, 329, 328, 328,
    330, 328, 329, 328, 328, 330, 330, 330, 329, 329,
    328, 329, 328, 328, 328, 329, 328, 330, 330, 329,
    4,
};
// clang-format on

Palette paletteFromBlock(ByteSpan block) {
  Palette p{};
  // The block must hold 1024 bytes, as the last entry reads up to byte 1023. Entry 2 lies at bytes
  // 8 to 11, and its red at 8 goes to p[2][2].
  for (std::size_t e = 0; e < p.size(); ++e) {
    p[e][kBlue] = block[4 * e + 2];
    p[e][kGreen] = block[4 * e + 1];
    p[e][kRed] = block[4 * e + 0];
    p[e][kExtra] = block[4 * e + 3];
  }
  return p;
}

void putPaletteBlock(MutableByteSpan block, const Palette& p) {
  for (std::size_t e = 0; e < p.size(); ++e) {
    block[4 * e + 0] = p[e][kRed];
    block[4 * e + 1] = p[e][kGreen];
    block[4 * e + 2] = p[e][kBlue];
    block[4 * e + 3] = p[e][kExtra];
  }
}

// The banks' order in the file is not the enumerators' order: large faces start at 8263, small
// faces at 21493064 and items at 53035932.
std::optional<std::uint64_t> bankEnd(Kind kind) {
  switch (kind) {
    case Kind::LargeFace: return kindInfo(Kind::SmallFace).bank;
    case Kind::SmallFace: return kindInfo(Kind::Item).bank;
    case Kind::Item: return std::nullopt;
  }
  return std::nullopt;
}

BitmapHeader headerTemplate() {
  BitmapHeader h{};
  h[0] = 'B';
  h[1] = 'M';
  putU32(h, 10, static_cast<std::uint32_t>(kPixelDataOffset));
  putU32(h, 14, 40);
  putU16(h, 26, 1);
  putU16(h, 28, 8);
  putU32(h, 38, 2834);
  putU32(h, 42, 2834);
  return h;
}

void setHeaderKind(BitmapHeader& header, Kind kind) {
  const auto& k = kindInfo(kind);
  // For a small face this is 1078 + 64 * 80 = 6198.
  putU32(header, 2, static_cast<std::uint32_t>(kPixelDataOffset + k.bytes()));
  // Width and height are single bytes; the bytes above them stay as they are (0).
  header[18] = static_cast<std::uint8_t>(k.width);
  header[22] = static_cast<std::uint8_t>(k.height);
}

BitmapHeader kindHeader(Kind kind) {
  auto h = headerTemplate();
  setHeaderKind(h, kind);
  return h;
}

Bytes flipRows(ByteSpan pixels, int width, int height) {
  Bytes out(pixels.size());
  const auto w = static_cast<std::size_t>(width);
  for (int r = 0; r < height; ++r) {
    auto src = pixels.subspan(static_cast<std::size_t>(r) * w, w);
    // Row 0 of 80 lands in row 79. Flipping twice restores the input, so one function serves both
    // directions.
    std::copy(src.begin(), src.end(), out.begin() + static_cast<std::ptrdiff_t>((height - 1 - r) * w));
  }
  return out;
}

Bytes bmpPaletteBytes(const Palette& palette) {
  Bytes out;
  out.reserve(kBmpPaletteBytes);
  for (const auto& e : palette) out.insert(out.end(), e.begin(), e.end());
  return out;
}

Bytes scratchBitmapBytes(const BitmapHeader& header, const Palette& palette, ByteSpan topRowFirst, int width,
                         int height) {
  Bytes out(header.begin(), header.end());
  auto pal = bmpPaletteBytes(palette);
  out.insert(out.end(), pal.begin(), pal.end());
  // BMP rows are padded to multiples of four bytes; the widths 64, 160 and 120 already are, so the
  // rows follow without padding.
  auto rows = flipRows(topRowFirst, width, height);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

bool passesSizeTest(Kind kind, std::string_view fileName, ByteSpan head) {
  auto at = [&](std::size_t i) -> std::uint8_t { return i < head.size() ? head[i] : 0; };
  const auto& k = kindInfo(kind);
  const auto w = static_cast<std::uint8_t>(k.width);
  const auto h = static_cast<std::uint8_t>(k.height);
  if (fileName.size() < 3) return false;
  const auto ext = fileName.substr(fileName.size() - 3);
  if (ext == "bmp") return at(0) == 'B' && at(1) == 'M' && at(18) == w && at(22) == h;
  // A GIF's high size bytes, at 7 and 9, must be 0 too, so a width of 320 (0x140) does not pass
  // for 64.
  if (ext == "gif") return at(0) == 'G' && at(1) == 'I' && at(7) == 0 && at(9) == 0 && at(6) == w && at(8) == h;
  return false;
}

}  // namespace ternolk::pictures
