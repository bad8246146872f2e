#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pictures/nearest_colour.h"
#include "picture_fixture.h"

namespace ternolk::pictures {
namespace {

Palette uniformPalette(int r, int g, int b) {
  Palette p{};
  for (auto& e : p) e = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
  return p;
}
void setEntry(Palette& p, int e, int r, int g, int b) {
  p[e] = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
}

// Both the reference scan and the fast mapper must give these answers.
std::vector<std::uint8_t> bothWays(const Palette& p, SourceColour c) {
  NearestColourMapper fast(p);
  return {nearestPaletteIndex(p, c), fast(c)};
}

TEST(NearestColour, TieRules) {
  struct Case {
    std::string what;
    Palette palette;
    SourceColour colour;
    int expected;
  };
  std::vector<Case> cases;
  {
    // Entries 5 and 9 both 10 away (largest channel difference), every other entry farther.
    auto p = uniformPalette(200, 200, 200);
    setEntry(p, 5, 110, 100, 100);
    setEntry(p, 9, 95, 90, 104);
    cases.push_back({"equal distance above 0: the higher entry", p, sourceColour(100, 100, 100), 9});
  }
  {
    auto p = uniformPalette(200, 200, 200);
    setEntry(p, 5, 50, 60, 70);
    setEntry(p, 9, 50, 60, 70);
    cases.push_back({"exact match of both: the first", p, sourceColour(50, 60, 70), 5});
  }
  {
    auto p = uniformPalette(200, 200, 200);
    setEntry(p, 5, 100, 100, 101);
    setEntry(p, 9, 100, 100, 103);
    cases.push_back({"nearer entry first beats a farther later one", p, sourceColour(100, 100, 100), 5});
  }
  {
    auto p = uniformPalette(200, 200, 200);
    setEntry(p, 5, 100, 100, 100);
    setEntry(p, 9, 100, 100, 101);
    cases.push_back({"exact match stops the search", p, sourceColour(100, 100, 100), 5});
  }
  {
    // The distance is the largest channel difference, not a sum: entry 5 is
    // 12 + 12 + 12 away in sum but 12 by the rule, entry 9 is 13 + 0 + 0.
    auto p = uniformPalette(200, 200, 200);
    setEntry(p, 5, 112, 112, 112);
    setEntry(p, 9, 113, 100, 100);
    cases.push_back({"largest channel difference", p, sourceColour(100, 100, 100), 5});
  }
  cases.push_back({"all entries equal and far: the last", uniformPalette(0, 0, 0), sourceColour(9, 9, 9), 255});
  cases.push_back({"all entries equal to the colour: the first", uniformPalette(9, 9, 9), sourceColour(9, 9, 9), 0});

  for (const auto& c : cases) {
    auto got = bothWays(c.palette, c.colour);
    EXPECT_EQ(got[0], c.expected) << "plain: " << c.what;
    EXPECT_EQ(got[1], c.expected) << "fast: " << c.what;
  }
}

// The fast mapper against the plain scan over palettes that make ties and
// near-ties likely: few distinct colours, duplicates, clusters, a grey ramp.
TEST(NearestColour, FastMapperGivesThePlainScansAnswers) {
  std::mt19937 rng(12345);
  auto byte = [&] { return static_cast<int>(rng() & 0xFF); };
  std::vector<std::pair<std::string, Palette>> palettes;
  palettes.emplace_back("distinct", testing::distinctPalette());
  {
    Palette p{};
    for (int e = 0; e < 256; ++e) setEntry(p, e, byte(), byte(), byte());
    palettes.emplace_back("random", p);
  }
  {
    Palette p{};
    for (int e = 0; e < 256; ++e) setEntry(p, e, e, e, e);
    palettes.emplace_back("grey ramp", p);
  }
  {
    Palette p{};  // 16 colours, each repeated 16 times in scattered places
    for (int e = 0; e < 256; ++e) setEntry(p, e, (e * 5 % 16) * 16, (e * 3 % 16) * 8, 255 - (e * 5 % 16) * 16);
    palettes.emplace_back("duplicates", p);
  }
  {
    Palette p{};  // tight cluster and a few outliers
    for (int e = 0; e < 256; ++e) setEntry(p, e, 120 + e % 7, 60 + e % 5, 30 + e % 3);
    setEntry(p, 17, 0, 0, 0);
    setEntry(p, 200, 255, 255, 255);
    palettes.emplace_back("cluster", p);
  }
  {
    Palette p{};  // a coarse lattice: many colours exactly between two entries
    for (int e = 0; e < 256; ++e) setEntry(p, e, (e & 7) * 32, ((e >> 3) & 7) * 32, (e >> 6) * 64);
    palettes.emplace_back("lattice", p);
  }

  for (const auto& [name, p] : palettes) {
    std::vector<SourceColour> colours;
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 17)
        for (int b = 0; b < 256; b += 15) colours.push_back(sourceColour(r, g, b));
    for (int i = 0; i < 8000; ++i) colours.push_back(sourceColour(byte(), byte(), byte()));
    for (int e = 0; e < 256; ++e)  // on and right next to the entries, and on cube edges
      for (int d : {-1, 0, 1, 8}) {
        auto clamp = [](int v) { return std::min(255, std::max(0, v)); };
        colours.push_back(sourceColour(clamp(p[e][kRed] + d), clamp(p[e][kGreen] - d), clamp(p[e][kBlue] + d)));
        colours.push_back(sourceColour(clamp(p[e][kRed] & ~7), clamp((p[e][kGreen] | 7) + d), p[e][kBlue]));
      }
    // The fast path remembers the previous colour; repeats must not disturb it.
    colours.push_back(colours.back());
    auto fast = convertFast(p, colours);
    auto plain = convertPlain(p, colours);
    for (std::size_t i = 0; i < colours.size(); ++i)
      ASSERT_EQ(fast[i], plain[i]) << name << ": colour 0x" << std::hex << colours[i];
  }
}

}  // namespace
}  // namespace ternolk::pictures
