// P_main.s8 and G_MAINDY.S8: the portraits and item pictures, drawn in full
// colour and mapped to palettes chosen for them.
#include <algorithm>
#include <system_error>
#include <thread>

#include "demo/demo_art.h"
#include "demo/demo_files.h"
#include "demo/raster.h"
#include "pictures/picture_format.h"

namespace ternolk::demo {

using namespace raster;

namespace {

// Where pictures and palettes go: the picture tables of the program itself.
std::size_t at(pictures::Kind kind, int number) {
  return static_cast<std::size_t>(pictures::pictureOffset(kind, number));
}
const int kFacePalette = pictures::kPaletteChoice[pictures::kFacePaletteIndex];
// Palette block of item picture i.
int itemPaletteBlock(int i) { return pictures::kPaletteChoice[static_cast<std::size_t>(i)]; }

// The large face shows the figure a little closer than the scene; the small
// face closer still, on the head and shoulders.
Canvas largeFaceCanvas() { return Canvas(160, 180, 1.1f, -8, -10); }
Canvas smallFaceCanvas() { return Canvas(64, 80, 0.58f, 32 - 0.58f * 80, -14.5f); }

// Runs part(0) and part(1) side by side when a second thread can be had,
// else one after the other; the parts write disjoint outputs, so the result
// is the same either way.
template <class Part>
void inTwoParts(const Part& part) {
  std::thread other;
  try {
    other = std::thread(part, 1);
  } catch (const std::system_error&) {
    part(1);
  }
  part(0);
  if (other.joinable()) other.join();
}

// work(i) for i in [0, n), in two halves.
template <class Work>
void forEachParallel(int n, const Work& work) {
  inTwoParts([&](int half) {
    for (int i = half ? n / 2 : 0; i < (half ? n : n / 2); ++i) work(i);
  });
}

void putPalette(Bytes& file, int block, const Palette& p) {
  pictures::Palette entries{};
  for (std::size_t e = 0; e < entries.size(); ++e) {
    entries[e][pictures::kRed] = p[e][0];
    entries[e][pictures::kGreen] = p[e][1];
    entries[e][pictures::kBlue] = p[e][2];
  }
  const auto off = static_cast<std::size_t>(pictures::paletteBlockOffset(static_cast<std::uint16_t>(block)));
  pictures::putPaletteBlock(MutableByteSpan(file).subspan(off, pictures::kPaletteBlockBytes), entries);
}

// The other blocks of the palette file hold a plain colour cube and a grey ramp.
Palette plainPalette() {
  Palette p{};
  int e = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p[e++] = {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                  static_cast<std::uint8_t>(b * 51)};
  for (int k = 0; e < 256; ++k, ++e) {
    auto v = static_cast<std::uint8_t>(8 + k * 6);
    p[e] = {v, v, v};
  }
  return p;
}

}  // namespace

PictureFiles buildPictureFiles(const Roster& roster) {
  PictureFiles out;
  out.palette.assign(kPaletteFileSize, 0);
  out.pictures.assign(kPictureFileSize, 0);
  const Palette plain = plainPalette();
  for (int b = 0; b < 331; ++b) putPalette(out.palette, b, plain);

  // Faces: one palette for all of them, chosen from every fourth portrait.
  const int sampled = (kFaceCount + 3) / 4;
  Histogram halves[2];
  inTwoParts([&](int half) {
    for (int i = half ? sampled / 2 : 0; i < (half ? sampled : sampled / 2); ++i) {
      Canvas c = largeFaceCanvas();
      drawFace(c, i * 4, roster.faceOwners[static_cast<std::size_t>(i * 4)]);
      halves[half].add(c);
    }
  });
  halves[0].merge(halves[1]);
  const Palette faces = halves[0].medianCut();
  putPalette(out.palette, kFacePalette, faces);
  const ColourMap faceMap(faces);

  forEachParallel(kFaceCount, [&](int f) {
    Canvas large = largeFaceCanvas();
    drawFace(large, f, roster.faceOwners[static_cast<std::size_t>(f)]);
    Canvas small = smallFaceCanvas();
    resample(large, small);
    faceMap.map(large, out.pictures.data() + at(pictures::Kind::LargeFace, f));
    faceMap.map(small, out.pictures.data() + at(pictures::Kind::SmallFace, f));
  });

  // Items: each of the three item palettes is chosen from the pictures that use it.
  std::vector<Canvas> items(kItemPictureCount, Canvas(120, 120));
  forEachParallel(kItemPictureCount, [&](int i) { drawItem(items[static_cast<std::size_t>(i)], i); });
  for (int block : {328, 329, 330}) {
    Histogram h;
    for (int i = 0; i < kItemPictureCount; ++i)
      if (itemPaletteBlock(i) == block) h.add(items[static_cast<std::size_t>(i)]);
    const Palette p = h.medianCut();
    putPalette(out.palette, block, p);
    const ColourMap map(p);
    for (int i = 0; i < kItemPictureCount; ++i)
      if (itemPaletteBlock(i) == block)
        map.map(items[static_cast<std::size_t>(i)], out.pictures.data() + at(pictures::Kind::Item, i));
  }
  return out;
}

}  // namespace ternolk::demo
