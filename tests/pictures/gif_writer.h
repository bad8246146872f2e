#pragma once
// A minimal GIF89a writer for test pictures: one frame, a 256-colour global
// table, LZW data sent as plain 9-bit literals with a clear code often enough
// that the code size never grows.
#include <array>
#include <cstdint>
#include <vector>

#include "gamefiles/bytes.h"

namespace ternolk::pictures::testing {

// `colours` are (r, g, b) per table entry; `indices` are width x height, top row first.
inline Bytes gifBytes(int width, int height, const std::array<std::array<std::uint8_t, 3>, 256>& colours,
                      const Bytes& indices) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  auto u16 = [&](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  u16(width);
  u16(height);
  out.insert(out.end(), {0xF7, 0, 0});
  for (const auto& c : colours) out.insert(out.end(), c.begin(), c.end());
  out.push_back(0x2C);
  u16(0);
  u16(0);
  u16(width);
  u16(height);
  out.push_back(0);
  out.push_back(8);  // LZW minimum code size

  Bytes data;
  std::uint32_t acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    acc |= static_cast<std::uint32_t>(c) << bits;
    bits += 9;
    while (bits >= 8) {
      data.push_back(static_cast<std::uint8_t>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 250 == 0) code(256);
    code(indices[i]);
  }
  code(257);
  if (bits > 0) data.push_back(static_cast<std::uint8_t>(acc & 0xFF));
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const auto n = std::min<std::size_t>(255, data.size() - i);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
               data.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

// A 4-bit RLE bitmap of width x height (width at most 255) whose colour table
// has `tableSize` entries and whose every pixel is palette index `index`, which
// may lie past the table.
inline Bytes rle4Bitmap(int width, int height, int tableSize, std::uint8_t index) {
  Bytes data;
  for (int y = 0; y < height; ++y) {
    data.insert(data.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(index << 4 | index)});
    data.insert(data.end(), {0, 0});  // end of row
  }
  data.insert(data.end(), {0, 1});  // end of bitmap
  const std::uint32_t pixelsAt = 14 + 40 + 4 * static_cast<std::uint32_t>(tableSize);
  Bytes out;
  auto u = [&](std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  out.insert(out.end(), {'B', 'M'});
  u(pixelsAt + static_cast<std::uint32_t>(data.size()), 4);
  u(0, 4);
  u(pixelsAt, 4);
  u(40, 4);
  u(static_cast<std::uint32_t>(width), 4);
  u(static_cast<std::uint32_t>(height), 4);
  u(1, 2);
  u(4, 2);
  u(2, 4);  // RLE4
  u(static_cast<std::uint32_t>(data.size()), 4);
  u(2835, 4);
  u(2835, 4);
  u(static_cast<std::uint32_t>(tableSize), 4);
  u(0, 4);
  for (int e = 0; e < tableSize; ++e) u(0x00FFFFFFu - static_cast<std::uint32_t>(e) * 0x101010u, 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace ternolk::pictures::testing
