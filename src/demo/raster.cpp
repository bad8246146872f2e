/*
 * Turns float RGB canvases into bytes that index a 256-colour palette. Pixels are counted in a
 * histogram with 32 levels per channel, medianCut splits the occupied colour space into boxes
 * whose mean colours become the palette, and ColourMap tabulates the nearest entry for each bin.
 * Histogram and ColourMap share one bin numbering, so a change to it must suit both. A palette is
 * a snapshot: colours added or merged after medianCut do not reach it. resample stands apart and
 * only redraws one canvas at another's scale.
 */
#include "demo/raster.h"

namespace ternolk::demo::raster {

namespace {

int channelBin(float v) {
  // Each bin is 8 wide, so 255 gives 31.875 and lands in bin 31. The clamp below matters for
  // dithered values, which can fall outside 0..255.
  int i = static_cast<int>(v * (32.0f / 256.0f));
  return i < 0 ? 0 : i > 31 ? 31 : i;
}
// Each argument must be 0..31 to keep its own five bits: (1, 2, 3) gives 1024 + 64 + 3 = 1091.
int binIndex(int r, int g, int b) { return (r << 10) | (g << 5) | b; }

struct CutBox {
  // Bin bounds per channel in r, g, b order, both ends inclusive.
  int lo[3], hi[3];
  std::uint64_t count = 0;
};

}  // namespace

void resample(const Canvas& src, Canvas& dst) {
  const auto& px = src.pixels();
  auto sample = [&](Vec d) {
    // Pixel centres lie at half coordinates, hence the shift by 0.5; the clamp repeats the border
    // pixels for points outside the source.
    float fx = std::clamp(d.x - 0.5f, 0.f, static_cast<float>(src.width() - 1));
    float fy = std::clamp(d.y - 0.5f, 0.f, static_cast<float>(src.height() - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, src.width() - 1), y1 = std::min(y0 + 1, src.height() - 1);
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * src.width() + x)]; };
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
  };
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x) {
      Rgb sum;
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          Vec scene = dst.toScene({x + 0.25f + 0.5f * i, y + 0.25f + 0.5f * j});
          sum = sum + sample(src.toDevice(scene));
        }
      dst.at(x, y) = sum * 0.25f;
    }
}

void Histogram::add(Rgb c, std::uint32_t weight) {
  float r = std::clamp(c.r, 0.f, 255.f), g = std::clamp(c.g, 0.f, 255.f), b = std::clamp(c.b, 0.f, 255.f);
  int i = binIndex(channelBin(r), channelBin(g), channelBin(b));
  count_[static_cast<std::size_t>(i)] += weight;
  // The sums take the rounded 8-bit value, while the bin comes from the unrounded one: 7.6 counts
  // in bin 0 but adds 8. Integer sums make the result independent of the order of adds and merges.
  sum_[static_cast<std::size_t>(i) * 3 + 0] += static_cast<std::uint64_t>(r + 0.5f) * weight;
  sum_[static_cast<std::size_t>(i) * 3 + 1] += static_cast<std::uint64_t>(g + 0.5f) * weight;
  sum_[static_cast<std::size_t>(i) * 3 + 2] += static_cast<std::uint64_t>(b + 0.5f) * weight;
}

void Histogram::merge(const Histogram& other) {
  for (std::size_t i = 0; i < count_.size(); ++i) count_[i] += other.count_[i];
  for (std::size_t i = 0; i < sum_.size(); ++i) sum_[i] += other.sum_[i];
}

void Histogram::add(const Canvas& c) {
  for (const auto& p : c.pixels()) add(p, 1);
}

Palette Histogram::medianCut(int colours) const {
  auto countOf = [&](int r, int g, int b) { return count_[static_cast<std::size_t>(binIndex(r, g, b))]; };
  // Shrinks a box to the bins it really holds and counts them.
  auto tighten = [&](CutBox& box) {
    int lo[3] = {32, 32, 32}, hi[3] = {-1, -1, -1};
    box.count = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
      for (int g = box.lo[1]; g <= box.hi[1]; ++g)
        for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
          std::uint32_t n = countOf(r, g, b);
          if (!n) continue;
          box.count += n;
          int v[3] = {r, g, b};
          for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
    if (box.count)
      for (int k = 0; k < 3; ++k) box.lo[k] = lo[k], box.hi[k] = hi[k];
  };

  std::vector<CutBox> boxes(1, CutBox{{0, 0, 0}, {31, 31, 31}, 0});
  tighten(boxes[0]);
  if (!boxes[0].count) boxes.clear();
  while (static_cast<int>(boxes.size()) < colours && !boxes.empty()) {
    // Split the box where most pixels meet the widest spread (green counts most to the eye).
    int pick = -1;
    double best = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& b = boxes[i];
      int side = std::max({(b.hi[0] - b.lo[0]) * 3, (b.hi[1] - b.lo[1]) * 4, (b.hi[2] - b.lo[2]) * 2});
      // A box of a single bin cannot be split.
      if (side == 0) continue;
      double score = static_cast<double>(b.count) * side;
      if (score > best) best = score, pick = static_cast<int>(i);
    }
    if (pick < 0) break;
    CutBox box = boxes[static_cast<std::size_t>(pick)];
    int spans[3] = {(box.hi[0] - box.lo[0]) * 3, (box.hi[1] - box.lo[1]) * 4, (box.hi[2] - box.lo[2]) * 2};
    int axis = spans[1] >= spans[0] && spans[1] >= spans[2] ? 1 : spans[0] >= spans[2] ? 0 : 2;
    std::uint64_t along[32] = {};
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
      for (int g = box.lo[1]; g <= box.hi[1]; ++g)
        for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
          int v[3] = {r, g, b};
          along[v[axis]] += countOf(r, g, b);
        }
    std::uint64_t half = box.count / 2, run = 0;
    int cut = box.lo[axis];
    // Stopping before hi keeps the upper part non-empty, since a tightened box holds pixels in
    // both its end slices. With counts 7, 0, 3 half is 5, so the cut falls after the first slice
    // and the upper part shrinks to the third.
    for (int i = box.lo[axis]; i < box.hi[axis]; ++i) {
      run += along[i];
      cut = i;
      if (run >= half) break;
    }
    CutBox a = box, b = box;
    a.hi[axis] = cut;
    b.lo[axis] = cut + 1;
    tighten(a);
    tighten(b);
    boxes[static_cast<std::size_t>(pick)] = a;
    if (b.count) boxes.push_back(b);
  }

  std::vector<std::array<std::uint8_t, 3>> entries;
  for (const auto& box : boxes) {
    std::uint64_t s[3] = {0, 0, 0}, n = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
      for (int g = box.lo[1]; g <= box.hi[1]; ++g)
        for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
          std::size_t i = static_cast<std::size_t>(binIndex(r, g, b));
          n += count_[i];
          for (int k = 0; k < 3; ++k) s[k] += sum_[i * 3 + static_cast<std::size_t>(k)];
        }
    if (!n) continue;
    // Adding n / 2 rounds the mean to nearest: a sum of 5 over 2 pixels gives 3.
    entries.push_back({static_cast<std::uint8_t>((s[0] + n / 2) / n), static_cast<std::uint8_t>((s[1] + n / 2) / n),
                       static_cast<std::uint8_t>((s[2] + n / 2) / n)});
  }
  // Too few colours in the pictures: the rest is a grey ramp.
  for (int i = 0; static_cast<int>(entries.size()) < 256; ++i) {
    // 37 is odd, so 256 steps visit each grey once (0, 37, 74 ... 222, 3); an empty histogram
    // therefore yields the full grey scale after sorting.
    auto v = static_cast<std::uint8_t>((i * 37) % 256);
    entries.push_back({v, v, v});
  }
  entries.resize(256);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    int la = a[0] * 3 + a[1] * 6 + a[2], lb = b[0] * 3 + b[1] * 6 + b[2];
    if (la != lb) return la < lb;
    // Equal brightness falls back to comparing r, g, b, which keeps the order reproducible.
    return a < b;
  });
  Palette p{};
  std::copy(entries.begin(), entries.end(), p.begin());
  return p;
}

ColourMap::ColourMap(const Palette& palette) : lut_(Histogram::kBins) {
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < 32; ++g)
      for (int b = 0; b < 32; ++b) {
        // The bin's centre stands for all its colours; ties keep the lower index.
        int cr = r * 8 + 4, cg = g * 8 + 4, cb = b * 8 + 4;
        int best = 0, bestD = 1 << 30;
        for (int e = 0; e < 256; ++e) {
          int dr = cr - palette[e][0], dg = cg - palette[e][1], db = cb - palette[e][2];
          int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
          if (d < bestD) bestD = d, best = e;
        }
        lut_[static_cast<std::size_t>(binIndex(r, g, b))] = static_cast<std::uint8_t>(best);
      }
}

std::uint8_t ColourMap::index(Rgb c, int x, int y) const {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Offsets run from -1.875 to 1.875 in steps of 0.25 and average zero. A channel of 7 thus
  // becomes 8.875 (bin 1) at one pixel and 5.125 (bin 0) at another. All three channels share the
  // offset, so greys stay grey.
  float d = (static_cast<float>(bayer[y & 3][x & 3]) + 0.5f) / 16.0f * 4.0f - 2.0f;
  return lut_[static_cast<std::size_t>(binIndex(channelBin(c.r + d), channelBin(c.g + d), channelBin(c.b + d)))];
}

void ColourMap::map(const Canvas& c, std::uint8_t* out) const {
  const auto& px = c.pixels();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Rows are packed top to bottom without padding, so out needs width * height bytes.
      std::size_t i = static_cast<std::size_t>(y * c.width() + x);
      out[i] = index(px[i], x, y);
    }
}

}  // namespace ternolk::demo::raster
