#include "pictures/nearest_colour.h"

#include <algorithm>
#include <cstdlib>

namespace ternolk::pictures {

std::uint8_t nearestPaletteIndex(const Palette& palette, SourceColour colour) {
  const int red = static_cast<int>(colour & 0xFF);
  const int green = static_cast<int>((colour >> 8) & 0xFF);
  const int blue = static_cast<int>((colour >> 16) & 0xFF);
  int best = 256;
  int index = 0;
  for (int e = 0; e < 256; ++e) {
    const int dB = std::abs(blue - palette[e][kBlue]);
    const int dG = std::abs(green - palette[e][kGreen]);
    const int dR = std::abs(red - palette[e][kRed]);
    if (dB <= best && dG <= best && dR <= best) {
      best = std::max({dB, dG, dR});
      index = e;
      if (best == 0) break;
    }
  }
  return static_cast<std::uint8_t>(index);
}

Bytes convertPlain(const Palette& palette, std::span<const SourceColour> pixels) {
  Bytes out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = nearestPaletteIndex(palette, pixels[i]);
  return out;
}

// The colour space is cut into cubes of kCell^3 colours. For a cube, an entry
// can only be nearest to some colour inside it when its smallest possible
// distance to the cube is no larger than the largest possible distance of the
// best entry. Every entry at the smallest distance of any colour in the cube is
// therefore in the cube's list, and the list keeps palette order, so running
// the plain scan's rule over it gives the plain scan's answer, ties included.
namespace {
constexpr int kCellBits = 3;
constexpr int kCell = 1 << kCellBits;
constexpr int kCellsPerAxis = 256 / kCell;
constexpr int kCellCount = kCellsPerAxis * kCellsPerAxis * kCellsPerAxis;
constexpr std::uint32_t kNotBuilt = 0xFFFFFFFFu;
}  // namespace

struct NearestColourMapper::Impl {
  // Channels split out so the per-cube pass runs over plain arrays.
  std::array<std::uint8_t, 256> red{}, green{}, blue{};
  std::vector<std::uint32_t> cellStart = std::vector<std::uint32_t>(kCellCount, kNotBuilt);
  std::vector<std::uint16_t> cellCount = std::vector<std::uint16_t>(kCellCount, 0);
  std::vector<std::uint8_t> pool;  // candidate entries of every built cube, back to back
  SourceColour lastColour = 0xFFFFFFFFu;
  std::uint8_t lastIndex = 0;

  static int spanMin(int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); }
  static int spanMax(int v, int lo, int hi) { return std::max(std::abs(v - lo), std::abs(v - hi)); }

  void buildCell(int cell, int cr, int cg, int cb) {
    const int r0 = cr * kCell, g0 = cg * kCell, b0 = cb * kCell;
    const int r1 = r0 + kCell - 1, g1 = g0 + kCell - 1, b1 = b0 + kCell - 1;
    std::array<std::uint8_t, 256> nearDist{};
    int bound = 256;
    for (int e = 0; e < 256; ++e) {
      const int far = std::max({spanMax(red[e], r0, r1), spanMax(green[e], g0, g1), spanMax(blue[e], b0, b1)});
      bound = std::min(bound, far);
      nearDist[e] = static_cast<std::uint8_t>(
          std::max({spanMin(red[e], r0, r1), spanMin(green[e], g0, g1), spanMin(blue[e], b0, b1)}));
    }
    cellStart[cell] = static_cast<std::uint32_t>(pool.size());
    for (int e = 0; e < 256; ++e)
      if (nearDist[e] <= bound) pool.push_back(static_cast<std::uint8_t>(e));
    cellCount[cell] = static_cast<std::uint16_t>(pool.size() - cellStart[cell]);
  }

  std::uint8_t map(SourceColour colour) {
    if (colour == lastColour) return lastIndex;
    const int r = static_cast<int>(colour & 0xFF);
    const int g = static_cast<int>((colour >> 8) & 0xFF);
    const int b = static_cast<int>((colour >> 16) & 0xFF);
    const int cr = r >> kCellBits, cg = g >> kCellBits, cb = b >> kCellBits;
    const int cell = (cr * kCellsPerAxis + cg) * kCellsPerAxis + cb;
    if (cellStart[cell] == kNotBuilt) buildCell(cell, cr, cg, cb);
    const std::uint8_t* list = pool.data() + cellStart[cell];
    const int n = cellCount[cell];
    int best = 256;
    int index = 0;
    for (int i = 0; i < n; ++i) {
      const int e = list[i];
      const int d = std::max({std::abs(b - blue[e]), std::abs(g - green[e]), std::abs(r - red[e])});
      if (d <= best) {
        best = d;
        index = e;
        if (best == 0) break;
      }
    }
    lastColour = colour;
    lastIndex = static_cast<std::uint8_t>(index);
    return lastIndex;
  }
};

NearestColourMapper::NearestColourMapper(const Palette& palette) : impl_(std::make_unique<Impl>()) {
  for (int e = 0; e < 256; ++e) {
    impl_->red[e] = palette[e][kRed];
    impl_->green[e] = palette[e][kGreen];
    impl_->blue[e] = palette[e][kBlue];
  }
}

NearestColourMapper::~NearestColourMapper() = default;

std::uint8_t NearestColourMapper::operator()(SourceColour colour) { return impl_->map(colour); }

Bytes convertFast(const Palette& palette, std::span<const SourceColour> pixels) {
  NearestColourMapper mapper(palette);
  Bytes out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = mapper(pixels[i]);
  return out;
}

}  // namespace ternolk::pictures
