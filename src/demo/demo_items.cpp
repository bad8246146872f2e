// Item pictures: horses, blades, polearms, bows, maps, books, scrolls, seals,
// treasures and ornaments, each laid on a cloth with a soft shadow.
#include "demo/demo_art.h"
#include "demo/demo_random.h"

namespace ternolk::demo {

using namespace raster;

namespace {

// Each call takes one number from rng, so the order of the calls decides the picture: adding or
// moving a pick changes all later ones. The list must not be empty, as its size is the divisor.
// With seven colours a draw of 16 gives index 2, the third one.
Rgb pickRgb(Rng& rng, std::initializer_list<Rgb> list) {
  auto it = list.begin();
  std::advance(it, static_cast<long>(rng.next() % list.size()));
  return *it;
}

const Rgb kGold = rgb(214, 170, 70), kBronze = rgb(170, 116, 58), kSteel = rgb(170, 180, 192), kWood = rgb(120, 76, 40);
const Rgb kRed = rgb(186, 36, 34), kCream = rgb(236, 224, 194), kJade = rgb(96, 170, 120);

void cloth(Canvas& c, Rng& rng) {
  Rgb base = pickRgb(rng, {rgb(118, 34, 38), rgb(30, 70, 80), rgb(40, 48, 96), rgb(92, 64, 40), rgb(40, 80, 52),
                           rgb(80, 44, 92), rgb(70, 70, 76)});
  auto seed = static_cast<std::uint32_t>(rng.next());
  c.paintAll([&](Vec p) {
    float dx = (p.x - 60) / 85, dy = (p.y - 56) / 85;
    float light = clamp01(1 - (dx * dx + dy * dy));
    float weave = 0.94f + 0.06f * tri(p.x * 0.5f) * tri(p.y * 0.5f);
    float fold = 0.9f + 0.2f * noise(p.x * 0.03f + p.y * 0.01f, p.y * 0.05f, seed);
    return lit(base * (0.45f + 0.75f * light), weave * fold);
  });
}

// Call it before the item's own shapes, or it would darken them.
void shadow(Canvas& c, Vec centre, float rx, float ry) { c.fill(Ellipse{centre, rx, ry}, rgb(0, 0, 0), 0.45f, 9); }

// Down in the picture, whatever the frame.
void tassel(Canvas& c, Vec from, Rgb colour, float length = 24) {
  c.fill(Circle{from, 3.2f}, colour * 0.9f);
  // Five strands fan out as they fall: their ends lie 3k + 2 to the side, so from -4 to +8 around
  // the knot.
  for (int k = -2; k <= 2; ++k)
    c.fill(Curve{from, from + Vec{k * 2.f, length * 0.5f}, from + Vec{k * 3.f + 2, length}, 1.3f, 0.8f, 8},
           [&](Vec p) { return lit(colour, 0.8f + 0.35f * tri(p.x * 0.6f)); });
  // The gold collar comes last because it has to cover the strands where they bunch together.
  c.fill(RoundBox{from + Vec{0, 5}, 2.6f, 2.4f, 1}, kGold);
}

// ---- weapons ---------------------------------------------------------------

void sword(Canvas& c, Rng& rng, bool curved) {
  Frame f{{60, 62}, normalize({1, -1})};
  Rgb blade = pickRgb(rng, {kSteel, rgb(150, 160, 176), rgb(196, 200, 206)});
  Rgb fitting = pickRgb(rng, {kGold, kBronze, rgb(200, 200, 210)});
  Rgb wrap = pickRgb(rng, {rgb(40, 30, 30), rgb(130, 30, 30), rgb(40, 50, 90), rgb(200, 180, 140)});
  shadow(c, {62, 70}, 48, 14);
  if (rng.chance(0.5)) {
    Frame sf{f.scene({0, 15}), f.u};
    Rgb lacquer = pickRgb(rng, {rgb(40, 24, 20), rgb(120, 30, 28), rgb(30, 40, 70)});
    c.fill(inFrame(sf, RoundBox{{12, 0}, 38, 5.5f, 5}), [&](Vec p) {
      Vec l = sf.local(p);
      return lit(lacquer, 1.05f - 0.06f * l.y);
    });
    for (float x : {-22.f, 5.f, 45.f})
      c.fill(inFrame(sf, RoundBox{{x, 0}, 3.5f, 6.2f, 2}),
             [&](Vec p) { return lit(fitting, 1.15f - 0.1f * sf.local(p).y); });
  }
  std::vector<Vec> pts =
      curved ? std::vector<Vec>{{-14, -5}, {40, -5}, {56, -7.5f}, {50, -1.5f}, {38, 3.8f}, {12, 6}, {-14, 5.2f}}
             : std::vector<Vec>{{-14, -4.2f}, {42, -3.6f}, {54, 0}, {42, 3.6f}, {-14, 4.2f}};
  c.fill(inFrame(f, Polygon{pts}), [&](Vec p) {
    Vec l = f.local(p);
    float ridge = curved ? -1.f : 0.f;
    float k = l.y < ridge ? 1.3f - 0.06f * (ridge - l.y) : 0.78f - 0.03f * (l.y - ridge);
    return lit(blade, k + 0.06f * tri(l.x * 0.05f));
  });
  c.fill(inFrame(f, Capsule{{-12, curved ? -3.5f : 0.f}, {curved ? 30.f : 40.f, curved ? -3.5f : 0.f}, 0.45f}),
         lit(blade, 1.4f), 0.6f);
  c.fill(inFrame(f, RoundBox{{-16, 0}, 3.2f, curved ? 9.f : 11.5f, 2.5f}),
         [&](Vec p) { return lit(fitting, 1.2f - 0.08f * f.local(p).y); });
  c.fill(inFrame(f, Circle{{-16, 0}, 3}), lit(fitting, 0.8f));
  c.fill(inFrame(f, RoundBox{{-31, 0}, 13, 3.4f, 2}), [&](Vec p) {
    Vec l = f.local(p);
    return lit(wrap, (0.7f + 0.5f * tri((l.x + l.y) * 0.35f)) * (1.1f - 0.06f * l.y));
  });
  Vec pommel = f.scene({-47, 0});
  if (curved) {
    c.fill(Circle{pommel, 5.5f},
           [&](Vec p) { return std::abs(length(p - pommel) - 5.5f) - 1.6f < 0 ? lit(fitting, 1.1f) : fitting; });
    c.fill(
        Box{pommel.x - 8, pommel.y - 8, pommel.x + 8, pommel.y + 8},
        [&](Vec p) { return std::abs(length(p - pommel) - 5) - 1.5f; },
        [&](Vec p) { return lit(fitting, 1.2f - 0.05f * (p.y - pommel.y)); });
  } else {
    c.fill(Circle{pommel, 4.5f}, [&](Vec p) {
      return lit(fitting, 1.3f - 0.1f * length(p - pommel + Vec{1.5f, 1.5f}));
    });
  }
  tassel(c, pommel + Vec{-1, 5}, pickRgb(rng, {kRed, rgb(220, 190, 80), rgb(40, 110, 70)}), 22);
}

void polearm(Canvas& c, Rng& rng, int type) {
  Frame f{{58, 64}, normalize({1, -1.15f})};
  Rgb shaft = pickRgb(rng, {kWood, rgb(130, 34, 30), rgb(40, 36, 36)});
  Rgb metal = pickRgb(rng, {kSteel, rgb(190, 194, 200), rgb(150, 156, 170)});
  shadow(c, {60, 72}, 50, 12);
  c.fill(inFrame(f, Capsule{{-72, 0}, {30, 0}, 2.6f}), [&](Vec p) {
    Vec l = f.local(p);
    return lit(shaft, (1.2f - 0.15f * l.y) * (0.9f + 0.1f * tri(l.x * 0.2f)));
  });
  for (float x : {-40.f, -8.f}) c.fill(inFrame(f, RoundBox{{x, 0}, 2, 3.2f, 1}), lit(kGold, 1.1f));
  c.fill(inFrame(f, Polygon{{{-72, -2.6f}, {-80, 0}, {-72, 2.6f}}}), lit(metal, 0.9f));
  auto steel = [&](Vec p) {
    Vec l = f.local(p);
    return lit(metal, l.y < 0 ? 1.3f + 0.02f * l.y : 0.8f);
  };
  if (type == 0) {  // spear
    c.fill(inFrame(f, Polygon{{{32, -3.5f}, {44, -6.5f}, {64, 0}, {44, 6.5f}, {32, 3.5f}}}), steel);
  } else if (type == 1) {  // halberd: spear point and a crescent blade
    c.fill(inFrame(f, Polygon{{{32, -3}, {44, -5}, {62, 0}, {44, 5}, {32, 3}}}), steel);
    auto crescent = [](Vec l) {
      float outer = length(l - Vec{38, -9}) - 12;
      float inner = length(l - Vec{41, -14}) - 11;
      return std::max({outer, -inner, l.y + 2});
    };
    c.fill(
        inFrame(f, Polygon{{{24, -24}, {54, -24}, {54, 0}, {24, 0}}}).box(),
        [&](Vec p) { return crescent(f.local(p)); }, steel);
  } else {  // glaive: a broad curved blade
    c.fill(inFrame(f, Polygon{{{28, -3.5f}, {50, -5}, {70, -4}, {80, -10}, {76, 2}, {62, 10}, {40, 10}, {30, 5}}, 1}),
           [&](Vec p) {
             Vec l = f.local(p);
             return lit(metal, l.y < 2 ? 1.25f - 0.02f * l.x * 0.3f : 0.85f);
           });
    c.fill(inFrame(f, Circle{{34, 8}, 3}), lit(kGold, 1.1f));
  }
  c.fill(inFrame(f, RoundBox{{30, 0}, 4.5f, 3.6f, 1.5f}),
         [&](Vec p) { return lit(kBronze, 1.2f - 0.1f * f.local(p).y); });
  tassel(c, f.scene({25, 3}), kRed, 18);
}

void bow(Canvas& c, Rng& rng, bool crossbow) {
  Rgb limb = pickRgb(rng, {rgb(110, 60, 30), rgb(60, 40, 30), rgb(150, 40, 34)});
  shadow(c, {62, 72}, 44, 16);
  // Arrows behind.
  for (int k = 0; k < 2; ++k) {
    Frame a{{60, 60 + k * 8.f}, normalize({1, -0.55f + k * 0.2f})};
    c.fill(inFrame(a, Capsule{{-46, 0}, {40, 0}, 1}),
           [&](Vec p) { return lit(rgb(200, 170, 110), 1.1f - 0.1f * a.local(p).y); });
    c.fill(inFrame(a, Polygon{{{38, -3}, {50, 0}, {38, 3}}}), lit(kSteel, 1.1f));
    for (float s : {-1.f, 1.f})
      c.fill(inFrame(a, Polygon{{{-46, 0}, {-34, 0}, {-38, s * 5}, {-48, s * 5}}}), k == 0 ? kRed : rgb(230, 226, 214));
  }
  if (!crossbow) {
    Vec top{46, 12}, bottom{46, 108}, grip{76, 60};
    c.fill(Capsule{top, bottom, 0.6f}, rgb(230, 220, 190));
    for (float s : {-1.f, 1.f}) {
      Vec end = s < 0 ? top : bottom;
      c.fill(Curve{grip, {78, 60 + s * 34}, end, 3.6f, 1.8f, 12},
             [&](Vec p) { return lit(limb, 1.15f - 0.04f * (p.x - 60)); });
      c.fill(Curve{end, end + Vec{-6, s * 2}, end + Vec{-8, s * 8}, 1.8f, 1.2f, 6}, limb * 0.8f);
    }
    c.fill(RoundBox{grip, 4, 9, 2.5f}, [&](Vec p) { return lit(rgb(60, 40, 30), 0.8f + 0.4f * tri(p.y * 0.5f)); });
    c.fill(RoundBox{grip + Vec{0, -10}, 4.5f, 1.5f, 1}, kGold);
    c.fill(RoundBox{grip + Vec{0, 10}, 4.5f, 1.5f, 1}, kGold);
  } else {
    Frame s{{60, 66}, normalize({1, -0.35f})};
    c.fill(inFrame(s, RoundBox{{0, 0}, 44, 4.5f, 3}), [&](Vec p) { return lit(limb, 1.2f - 0.08f * s.local(p).y); });
    c.fill(inFrame(s, Curve{{30, -30}, {40, 0}, {30, 30}, 2.2f, 2.2f, 12}), lit(rgb(70, 60, 50), 1.1f));
    c.fill(inFrame(s, Capsule{{30, -30}, {14, 0}, 0.5f}), rgb(230, 220, 190));
    c.fill(inFrame(s, Capsule{{30, 30}, {14, 0}, 0.5f}), rgb(230, 220, 190));
    c.fill(inFrame(s, RoundBox{{-8, 7}, 3, 6, 1}), lit(kBronze, 1.1f));
    c.fill(inFrame(s, RoundBox{{12, 0}, 5, 5, 1.5f}), lit(kBronze, 1.15f));
  }
}

// ---- horses ----------------------------------------------------------------

void horse(Canvas& c, Rng& rng) {
  struct Coat {
    Rgb body, mane;
  };
  const Coat coats[] = {{rgb(150, 62, 34), rgb(60, 24, 16)},     {rgb(118, 72, 40), rgb(30, 22, 20)},
                        {rgb(44, 40, 42), rgb(20, 18, 20)},      {rgb(224, 222, 214), rgb(200, 196, 190)},
                        {rgb(206, 168, 96), rgb(236, 228, 200)}, {rgb(140, 140, 146), rgb(50, 50, 56)}};
  const Coat coat = coats[rng.range(0, 5)];
  bool dapple = rng.chance(0.3);
  auto seed = static_cast<std::uint32_t>(rng.next());
  auto hide = [&](Vec p) {
    float k = 1.18f - 0.006f * (p.x - 30) - 0.004f * (p.y - 30);
    if (dapple) k *= 0.9f + 0.2f * noise(p.x * 0.25f, p.y * 0.25f, seed);
    return lit(coat.body, k);
  };
  shadow(c, {78, 116}, 36, 6);
  // Mane on the far side of the crest, then the neck.
  for (int k = 0; k < 9; ++k) {
    float t = k / 8.f;
    Vec root = lerp(Vec{74, 24}, Vec{106, 92}, t) + Vec{0, -2 * t * (1 - t) * 10};
    float shade = 0.75f + 0.3f * ((k * 5) % 9) / 8.f;
    c.fill(Curve{root, root + Vec{12, 4 + 6 * t}, root + Vec{12 + 2 * t, 18 + 4 * t}, 5.5f, 1.5f, 8},
           [&](Vec p) { return lit(coat.mane, shade + 0.1f * clamp01((p.y - root.y) / 20)); });
  }
  c.fill(Polygon{{{70, 26}, {86, 32}, {98, 52}, {106, 88}, {110, 122}, {54, 122}, {58, 96}, {62, 64}}, 3}, hide);
  for (int k = 0; k < 6; ++k) {
    float t = 0.1f + k / 6.f;
    Vec root = lerp(Vec{74, 26}, Vec{104, 84}, t) + Vec{-3, 0};
    c.fill(Curve{root, root + Vec{9, 5}, root + Vec{10, 15}, 4.f, 1.2f, 8},
           [&](Vec p) { return lit(coat.mane, 0.95f + 0.15f * (k % 2) - 0.15f * clamp01((p.y - root.y) / 15)); });
  }
  // The head: broad cheek and forehead tapering to the muzzle.
  c.fill(Capsule{{62, 40}, {32, 76}, 14, 9}, hide);
  c.fill(Circle{{63, 50}, 15}, hide);
  c.fill(Ellipse{{30, 79}, 11, 9.5f},
         [&](Vec p) { return lit(mix(coat.body, rgb(70, 50, 48), 0.3f), 1.12f - 0.01f * (p.x - 22)); });
  c.fill(Curve{{50, 60}, {66, 66}, {76, 52}, 1.2f, 0.6f, 8}, coat.body * 0.6f, 0.45f, 2);
  c.fill(Curve{{20, 77}, {22, 73}, {27, 74}, 1.1f, 0.7f, 6}, rgb(30, 20, 20));
  c.fill(Curve{{22, 86}, {32, 90}, {40, 86}, 0.8f, 0.5f, 6}, rgb(40, 26, 24), 0.7f);
  // Ears and a forelock.
  c.fill(Polygon{{{61, 30}, {64, 9}, {71, 27}}, 1.5f}, [&](Vec p) { return hide(p) * 0.85f; });
  c.fill(Polygon{{{67, 30}, {74, 8}, {79, 30}}, 1.5f}, hide);
  c.fill(Polygon{{{70, 14}, {74, 10}, {75, 26}}}, coat.body * 0.55f, 0.7f);
  for (int k = 0; k < 3; ++k)
    c.fill(Curve{{68, 26}, {60 - k * 3.f, 30}, {56 - k * 2.f, 40 + k * 2.f}, 3, 0.8f, 8},
           lit(coat.mane, 0.85f + 0.12f * k));
  // Eye with a highlight.
  c.fill(TurnedEllipse{{52, 45}, normalize({1, -0.5f}), 3.4f, 2.3f}, rgb(24, 16, 14));
  c.fill(Circle{{51, 44}, 0.9f}, rgb(240, 240, 240));
  // Bridle with gold studs and a red tassel.
  Rgb strap = pickRgb(rng, {rgb(60, 36, 24), rgb(140, 30, 30), rgb(30, 30, 40)});
  c.fill(Curve{{70, 30}, {66, 52}, {56, 66}, 1.7f, 1.7f, 10}, strap);
  c.fill(Curve{{66, 32}, {56, 34}, {46, 42}, 1.5f, 1.5f, 8}, strap);
  c.fill(Curve{{20, 70}, {32, 64}, {44, 74}, 1.9f, 1.9f, 8}, strap);
  c.fill(Curve{{42, 82}, {62, 100}, {96, 104}, 1.4f, 1.4f, 10}, strap);
  for (Vec stud : {Vec{68, 42}, Vec{61, 60}, Vec{44, 73}, Vec{52, 37}})
    c.fill(Circle{stud, 2.2f}, [&](Vec p) { return lit(kGold, 1.3f - 0.15f * length(p - stud)); });
  tassel(c, {60, 66}, kRed, 14);
}

// ---- papers ----------------------------------------------------------------

void mapScroll(Canvas& c, Rng& rng) {
  auto seed = static_cast<std::uint32_t>(rng.next());
  shadow(c, {62, 96}, 50, 8);
  Polygon paper{{{14, 28}, {106, 24}, {108, 92}, {12, 96}}, 1};
  c.fill(paper, [&](Vec p) {
    float stain = noise(p.x * 0.08f, p.y * 0.08f, seed);
    return lit(rgb(226, 204, 158), 0.88f + 0.18f * stain);
  });
  // Land shading, rivers, mountains, cities and a border.
  c.fill(
      Box{14, 28, 106, 94},
      [&](Vec p) { return std::max(paper(p), 0.55f - noise(p.x * 0.04f, p.y * 0.05f, seed + 9)) * 4; },
      rgb(150, 170, 110), 0.35f);
  for (int r = 0; r < 3; ++r) {
    Vec a{20.f + r * 12, 34.f + rng.range(0, 16)}, b{100.f - rng.range(0, 10), 50.f + r * 16},
        k{rng.uniform(40, 80), rng.uniform(30, 90)};
    c.fill(Curve{a, k, b, 0.7f, 1.6f, 14}, rgb(60, 110, 160));
  }
  for (int m = 0; m < 9; ++m) {
    Vec base{rng.uniform(24, 96), rng.uniform(40, 88)};
    c.fill(Polygon{{base + Vec{-5, 0}, base + Vec{0, -7}, base + Vec{5, 0}}},
           [&](Vec p) { return p.x < base.x ? rgb(120, 96, 60) : rgb(90, 70, 44); });
  }
  for (int k = 0; k < 5; ++k) {
    Vec city{rng.uniform(26, 94), rng.uniform(38, 86)};
    c.fill(RoundBox{city, 2.4f, 2.4f, 0.5f}, rgb(180, 40, 36));
  }
  Curve border{{30, 30}, {50, 70}, {40, 94}, 0.5f, 0.5f, 14};
  c.fill(
      border.box(), [&](Vec p) { return std::max(border(p), std::abs(tri(p.y * 0.25f) - 0.5f) - 0.2f); },
      rgb(120, 40, 30), 0.8f);
  for (float x : {12.f, 108.f}) {
    c.fill(RoundBox{{x, 60}, 4.5f, 38, 4}, [&](Vec p) { return lit(kWood, 1.25f - 0.1f * (p.x - x)); });
    for (float y : {20.f, 100.f})
      c.fill(Circle{{x, y}, 4.5f}, [&](Vec p) { return lit(kGold, 1.3f - 0.12f * length(p - Vec{x - 1, y - 1})); });
  }
}

// A thread-bound book lying on its back in a slight perspective.
void book(Canvas& c, Vec at, float w, float h, float lean, Rgb cover, Rng& rng) {
  Vec a = at, b = at + Vec{w, -lean}, d = at + Vec{lean * 0.6f, h}, e = b + (d - a);
  const float thick = 6;
  c.fill(Polygon{{d, e, e + Vec{0, thick}, d + Vec{0, thick}}},
         [&](Vec p) { return lit(kCream, 0.85f + 0.15f * tri(p.y * 1.5f)); });
  c.fill(Polygon{{b, e, e + Vec{0, thick}, b + Vec{0, thick}}},
         [&](Vec p) { return lit(kCream, 0.75f + 0.12f * tri(p.y * 1.5f)); });
  auto seed = static_cast<std::uint32_t>(rng.next());
  c.fill(Polygon{{a, b, e, d}, 0.5f},
         [&](Vec p) { return lit(cover, 0.95f + 0.12f * noise(p.x * 0.3f, p.y * 0.3f, seed) - 0.002f * (p.x - a.x)); });
  // Stitches along the spine (the left edge).
  for (int k = 0; k < 4; ++k) {
    Vec s = lerp(a, d, (k + 0.5f) / 4.f) + Vec{4, 0};
    c.fill(Capsule{s + Vec{-4.5f, 0}, s, 0.7f}, rgb(236, 230, 214));
  }
  // Title slip with a column of marks.
  Vec t0 = lerp(a, b, 0.72f) + (d - a) * 0.1f;
  Polygon slip{{t0, t0 + Vec{7, -0.3f}, t0 + Vec{7, 0} + (d - a) * 0.55f, t0 + (d - a) * 0.55f}};
  c.fill(slip, rgb(238, 228, 200));
  for (int k = 0; k < 4; ++k) {
    Vec m = t0 + Vec{3.5f, 0} + (d - a) * (0.1f + 0.11f * k);
    c.fill(Capsule{m + Vec{-1.6f, 0}, m + Vec{1.6f, 0.4f}, 0.55f}, rgb(40, 30, 30));
  }
}

void books(Canvas& c, Rng& rng, bool medicine) {
  shadow(c, {60, 92}, 48, 10);
  int count = medicine ? 1 : rng.range(1, 3);
  const Rgb covers[] = {rgb(36, 56, 110), rgb(120, 70, 40), rgb(200, 160, 70),
                        rgb(40, 90, 70),  rgb(130, 40, 40), rgb(80, 50, 100)};
  for (int k = 0; k < count; ++k) {
    float y = 44 + (count - 1 - k) * 10.f - (count > 1 ? 6 : 0);
    float x = 18 + k * 5.f - (count > 1 ? 4 : 0);
    book(c, {x, y}, 66 - k * 4.f, 30, 8 + k * 1.5f, covers[(rng.range(0, 5) + k) % 6], rng);
  }
  if (medicine) {
    // A gourd for remedies, with a cord.
    Rgb g = pickRgb(rng, {rgb(206, 140, 60), rgb(180, 110, 50)});
    auto gourd = [&](Vec p) { return lit(g, 1.3f - 0.012f * length(p - Vec{84, 64})); };
    c.fill(Ellipse{{92, 84}, 15, 16}, gourd);
    c.fill(Ellipse{{92, 60}, 9, 10}, gourd);
    c.fill(RoundBox{{92, 70}, 5, 3, 1.5f}, kRed);
    c.fill(RoundBox{{92, 48}, 3, 4, 1}, kWood);
    c.fill(Curve{{92, 70}, {80, 80}, {84, 96}, 1, 1, 8}, kRed);
    for (int k = 0; k < 4; ++k) {
      Vec leaf{26.f + k * 9, 96.f + (k % 2) * 4};
      c.fill(TurnedEllipse{leaf, normalize({1, -0.4f + k * 0.3f}), 6, 2.4f}, lit(rgb(80, 130, 60), 1.0f + 0.05f * k));
    }
  }
}

void scroll(Canvas& c, Rng& rng, bool bamboo) {
  shadow(c, {60, 84}, 50, 10);
  if (bamboo) {
    // Bamboo slips tied with two cords.
    int slats = 11;
    for (int k = 0; k < slats; ++k) {
      float x = 20 + k * 7.8f;
      float top = 28 + 0.005f * (x - 60) * (x - 60), bottom = top + 62;
      Rgb bamboo = k % 3 == 0 ? rgb(206, 176, 110) : rgb(196, 164, 96);
      c.fill(RoundBox{{x, (top + bottom) / 2}, 3.4f, 31, 1},
             [&](Vec p) { return lit(bamboo, 1.15f - 0.06f * std::abs(p.x - x + 1)); });
      for (int m = 0; m < 6; ++m) c.fill(RoundBox{{x, top + 8 + m * 8.5f}, 1.4f, 1.8f, 0.6f}, rgb(50, 36, 30), 0.85f);
    }
    for (float y : {40.f, 76.f})
      c.fill(Curve{{14, y + 2}, {60, y - 2}, {106, y + 2}, 0.9f, 0.9f, 12}, rgb(110, 60, 40));
    return;
  }
  Frame f{{60, 62}, normalize({1, -0.42f})};
  Rgb paper = pickRgb(rng, {kCream, rgb(214, 190, 140), rgb(226, 210, 170)});
  Rgb band = pickRgb(rng, {kRed, rgb(40, 70, 130), rgb(60, 110, 70), kGold});
  c.fill(inFrame(f, RoundBox{{0, 0}, 36, 10, 3}), [&](Vec p) {
    float y = f.local(p).y;
    return lit(paper, 1.15f - 0.04f * y - 0.004f * y * y + 0.04f * tri(f.local(p).x * 0.1f));
  });
  for (float x : {-36.f, 36.f}) {
    c.fill(inFrame(f, Ellipse{{x, 0}, 3.5f, 10}), [&](Vec p) {
      float r = length(f.local(p) - Vec{x, 0});
      return lit(paper, 0.75f + 0.25f * tri(r * 0.6f));
    });
    c.fill(inFrame(f, RoundBox{{x + (x < 0 ? -4.f : 4.f), 0}, 3, 4.5f, 1.5f}), lit(kWood, 1.1f));
  }
  c.fill(inFrame(f, RoundBox{{4, 0}, 3.2f, 10.6f, 1}), [&](Vec p) { return lit(band, 1.15f - 0.04f * f.local(p).y); });
  Vec knot = f.scene({4, 10});
  c.fill(Curve{knot, knot + Vec{-8, 10}, knot + Vec{-4, 22}, 1.4f, 1, 8}, band * 0.9f);
  c.fill(Curve{knot, knot + Vec{8, 8}, knot + Vec{10, 20}, 1.4f, 1, 8}, band * 0.8f);
}

// ---- seals, treasures and ornaments -----------------------------------------

void seal(Canvas& c, Rng& rng) {
  Rgb stone = pickRgb(rng, {kJade, rgb(220, 218, 200), rgb(214, 170, 70), rgb(90, 140, 110)});
  shadow(c, {56, 98}, 36, 8);
  Vec a{30, 62}, b{72, 56}, d{36, 74}, e = b + (d - a);
  const float h = 22;
  auto side = [&](float k) { return [=](Vec) { return lit(stone, k); }; };
  c.fill(Polygon{{d, e, e + Vec{0, h}, d + Vec{0, h}}}, side(0.95f));
  c.fill(Polygon{{b, e, e + Vec{0, h}, b + Vec{0, h}}}, side(0.72f));
  c.fill(Polygon{{a, b, e, d}}, side(1.2f));
  // A tortoise knob.
  Vec t{54, 56};
  c.fill(Ellipse{t + Vec{-13, 6}, 4, 3}, lit(stone, 1.1f));
  for (Vec leg : {Vec{-8, 8}, Vec{8, 8}, Vec{-9, 1}, Vec{9, 0}})
    c.fill(Ellipse{t + leg, 3.5f, 2.6f}, lit(stone, 0.95f));
  c.fill(Ellipse{t, 11, 8}, [&](Vec p) {
    Vec l = p - t;
    float hexes = std::min(tri(l.x * 0.18f + l.y * 0.1f), tri(l.x * 0.18f - l.y * 0.1f));
    return lit(stone, (1.35f - 0.03f * length(l + Vec{3, 3})) * (hexes < 0.12f ? 0.8f : 1));
  });
  tassel(c, t + Vec{10, 8}, kRed, 26);
  // The stamp it makes.
  Vec s{92, 90};
  c.fill(RoundBox{s, 11, 11, 1}, rgb(200, 40, 36));
  for (int k = 0; k < 3; ++k) {
    c.fill(Capsule{s + Vec{-7, -6.f + k * 6}, s + Vec{7, -6.f + k * 6}, 0.9f}, rgb(240, 220, 210));
    c.fill(Capsule{s + Vec{-6.f + k * 6, -7}, s + Vec{-6.f + k * 6, -1}, 0.9f}, rgb(240, 220, 210));
  }
}

// Draws anew on each call. Keep the result where several parts must match, as the bead string
// does; call it per stone for a mixed set.
Rgb gemColour(Rng& rng) {
  return pickRgb(rng, {rgb(200, 30, 50), rgb(40, 80, 200), rgb(30, 160, 90), rgb(140, 60, 180), rgb(230, 180, 40)});
}

void treasure(Canvas& c, Rng& rng, int variant) {
  switch (variant % 6) {
    case 0: {  // a cut gem on a cushion
      Rgb gem = gemColour(rng);
      shadow(c, {60, 92}, 34, 8);
      c.fill(Ellipse{{60, 84}, 38, 14}, [&](Vec p) { return lit(rgb(150, 30, 40), 1.1f - 0.01f * (p.y - 74)); });
      std::vector<Vec> ring;
      const Vec hex[] = {{0, -30}, {24, -14}, {24, 12}, {0, 28}, {-24, 12}, {-24, -14}};
      Vec centre{60, 56};
      for (int k = 0; k < 6; ++k) {
        Vec p0 = centre + hex[k], p1 = centre + hex[(k + 1) % 6];
        float shade = 0.6f + 0.14f * ((k + 3) % 6);
        c.fill(Polygon{{centre + Vec{-2, -4}, p0, p1}}, lit(gem, shade));
      }
      c.fill(Polygon{{centre + Vec{-10, -14}, centre + Vec{8, -14}, centre + Vec{12, 0}, centre + Vec{-2, 8},
                      centre + Vec{-14, 0}}},
             lit(gem, 1.35f));
      c.fill(Circle{centre + Vec{-6, -10}, 3}, rgb(255, 255, 255), 0.8f, 2);
      break;
    }
    case 1: {  // gold ingots
      shadow(c, {60, 94}, 44, 8);
      const Vec at[] = {{40, 80}, {80, 80}, {60, 60}};
      for (Vec o : at) {
        auto gold = [&](Vec p) { return lit(kGold, 1.35f - 0.025f * length(p - o + Vec{6, 6})); };
        c.fill(Polygon{{o + Vec{-20, -6}, o + Vec{20, -6}, o + Vec{14, 10}, o + Vec{-14, 10}}, 3}, gold);
        c.fill(Ellipse{o + Vec{0, -6}, 12, 8}, gold);
        c.fill(Ellipse{o + Vec{0, -7}, 7, 4}, lit(kGold, 1.5f));
      }
      break;
    }
    case 2: {  // a bronze tripod cauldron
      Rgb bronze = mix(kBronze, rgb(70, 130, 110), rng.uniform(0.1f, 0.5f));
      shadow(c, {60, 104}, 40, 7);
      for (float x : {38.f, 60.f, 82.f})
        c.fill(Capsule{{x, 84}, {x + (x - 60) * 0.15f, 104}, 3.5f, 2.5f}, lit(bronze, 0.8f));
      c.fill(Ellipse{{60, 70}, 32, 22},
             [&](Vec p) { return lit(bronze, 1.25f - 0.012f * (p.x - 40) - 0.01f * (p.y - 60)); });
      c.fill(
          Box{28, 50, 92, 70},
          [&](Vec p) {
            return std::max(Ellipse{{60, 70}, 32, 22}(p), std::abs(p.y - 62) - 4);
          },
          [&](Vec p) { return lit(bronze, 0.8f + 0.3f * tri(p.x * 0.3f)); });
      c.fill(RoundBox{{60, 48}, 34, 4, 2}, lit(bronze, 1.1f));
      for (float x : {36.f, 84.f})
        c.fill(
            Box{x - 9, 26, x + 9, 48},
            [&](Vec p) {
              return std::max(RoundBox{{x, 38}, 7, 10, 4}(p), -RoundBox{{x, 38}, 3.5f, 6, 2}(p));
            },
            lit(bronze, 1.05f));
      break;
    }
    case 3: {  // a porcelain vase
      Rgb body = pickRgb(rng, {rgb(232, 234, 236), rgb(150, 190, 160), rgb(196, 60, 50)});
      Rgb pattern = pickRgb(rng, {rgb(40, 70, 150), rgb(40, 90, 60), rgb(200, 160, 60)});
      shadow(c, {60, 108}, 26, 6);
      auto shade = [&](Vec p) { return lit(body, 1.25f - 0.016f * (p.x - 48) - 0.004f * std::abs(p.y - 70)); };
      c.fill(Ellipse{{60, 74}, 26, 30}, shade);
      c.fill(RoundBox{{60, 40}, 8, 14, 3}, shade);
      c.fill(Ellipse{{60, 26}, 12, 4}, shade);
      c.fill(Ellipse{{60, 26}, 8, 2.2f}, body * 0.4f);
      c.fill(RoundBox{{60, 104}, 14, 3, 1}, lit(body, 0.85f));
      c.fill(
          Box{34, 60, 86, 84},
          [&](Vec p) {
            return std::max(Ellipse{{60, 74}, 26, 30}(p), std::abs(p.y - 72) - 9);
          },
          [&](Vec p) {
            return tri((p.x - 60) * 0.12f + 0.08f * (p.y - 72)) < 0.35f ? pattern
                                                                        : lit(body, 1.1f - 0.01f * (p.x - 48));
          });
      for (float y : {62.f, 82.f})
        c.fill(
            Box{34, y - 2, 86, y + 2},
            [&](Vec p) {
              return std::max(Ellipse{{60, 74}, 26, 30}(p), std::abs(p.y - y) - 0.8f);
            },
            pattern);
      c.fill(Ellipse{{50, 62}, 3, 10}, rgb(255, 255, 255), 0.35f, 3);
      break;
    }
    case 4: {  // pearls on a dish
      shadow(c, {60, 92}, 40, 8);
      c.fill(Ellipse{{60, 80}, 40, 14}, [&](Vec p) { return lit(kGold, 1.2f - 0.01f * (p.x - 30)); });
      c.fill(Ellipse{{60, 78}, 34, 10}, lit(kGold, 0.8f));
      const Vec at[] = {{48, 70}, {62, 68}, {74, 72}, {56, 78}, {68, 80}, {60, 58}};
      for (Vec o : at) {
        c.fill(Circle{o, 7}, [&](Vec p) {
          return lit(rgb(230, 226, 222), 1.2f - 0.06f * length(p - o + Vec{2.5f, 2.5f}));
        });
        c.fill(Circle{o + Vec{-2.5f, -2.5f}, 1.6f}, rgb(255, 255, 255), 0.9f);
      }
      break;
    }
    default: {  // a bronze mirror
      Vec m{60, 58};
      shadow(c, {62, 96}, 38, 8);
      c.fill(Circle{m, 38}, [&](Vec p) { return lit(kBronze, 1.2f - 0.008f * (p.x - 30)); });
      c.fill(
          Box{22, 20, 98, 96}, [&](Vec p) { return std::abs(length(p - m) - 30) - 1.2f; }, lit(kBronze, 0.7f));
      c.fill(
          Box{22, 20, 98, 96}, [&](Vec p) { return std::abs(length(p - m) - 20) - 1.2f; }, lit(kBronze, 0.7f));
      for (int k = 0; k < 8; ++k) {
        const Vec dirs[] = {{1, 0},  {0.707f, 0.707f},   {0, 1},  {-0.707f, 0.707f},
                            {-1, 0}, {-0.707f, -0.707f}, {0, -1}, {0.707f, -0.707f}};
        c.fill(Circle{m + dirs[k] * 25, 2.4f}, lit(kBronze, 1.35f));
      }
      c.fill(Circle{m, 7}, [&](Vec p) { return lit(kBronze, 1.4f - 0.08f * length(p - m + Vec{2, 2})); });
      tassel(c, m + Vec{0, 8}, kRed, 30);
      break;
    }
  }
}

void ornament(Canvas& c, Rng& rng, int variant) {
  switch (variant % 5) {
    case 0: {  // a jade disc with a cord
      Rgb jade = pickRgb(rng, {kJade, rgb(220, 224, 200), rgb(70, 140, 110)});
      Vec m{60, 54};
      shadow(c, {62, 92}, 30, 7);
      c.fill(
          Box{26, 20, 94, 88}, [&](Vec p) { return std::max(length(p - m) - 30, 10 - length(p - m)); },
          [&](Vec p) {
            float r = length(p - m);
            float dots = tri((p.x - m.x) * 0.4f) * tri((p.y - m.y) * 0.4f);
            return lit(jade,
                       (1.25f - 0.008f * (p.x + p.y - 2 * m.x + 40)) * (dots > 0.8f && r > 14 && r < 27 ? 0.85f : 1));
          });
      c.fill(Curve{m + Vec{0, -30}, m + Vec{-4, -40}, m + Vec{0, -50}, 1.2f, 1.2f, 8}, kRed);
      tassel(c, m + Vec{0, 30}, kRed, 24);
      break;
    }
    case 1: {  // a string of beads
      Rgb bead = gemColour(rng);
      shadow(c, {60, 88}, 42, 8);
      for (int k = 0; k <= 18; ++k) {
        float t = k / 18.f;
        Vec p = Vec{20, 34} * ((1 - t) * (1 - t)) + Vec{60, 110} * (2 * (1 - t) * t) + Vec{100, 34} * (t * t);
        Rgb col = k % 3 == 1 ? kGold : bead;
        c.fill(Circle{p, k % 3 == 1 ? 3.f : 4.5f}, [&](Vec q) {
          return lit(col, 1.3f - 0.08f * length(q - p + Vec{1.5f, 1.5f}));
        });
      }
      c.fill(Circle{{60, 84}, 8}, [&](Vec q) { return lit(kJade, 1.3f - 0.05f * length(q - Vec{57, 81})); });
      break;
    }
    case 2: {  // a bracelet seen at a slant
      Rgb metal = pickRgb(rng, {kGold, rgb(200, 204, 214), kJade});
      shadow(c, {60, 86}, 38, 10);
      Ellipse outer{{60, 64}, 36, 20}, inner{{60, 64}, 27, 13};
      c.fill(
          outer.box(), [&](Vec p) { return std::max(outer(p), -inner(p)); },
          [&](Vec p) { return lit(metal, p.y < 64 ? 0.85f : 1.3f - 0.01f * std::abs(p.x - 60)); });
      for (int k = 0; k < 5; ++k)
        c.fill(Circle{{36.f + k * 12, 78.f + (k == 0 || k == 4 ? -6 : k == 2 ? 3 : 0)}, 2.6f}, gemColour(rng));
      break;
    }
    case 3: {  // a hairpin with a flower head
      Frame f{{60, 60}, normalize({1, -0.9f})};
      shadow(c, {60, 70}, 44, 10);
      c.fill(inFrame(f, Capsule{{-46, 0}, {28, 0}, 0.8f, 2.2f}),
             [&](Vec p) { return lit(kGold, 1.25f - 0.2f * f.local(p).y); });
      Vec head = f.scene({32, 0});
      Rgb petal = pickRgb(rng, {rgb(220, 110, 140), rgb(230, 230, 240), rgb(120, 140, 220)});
      const Vec dirs[] = {{0, -1}, {0.95f, -0.31f}, {0.59f, 0.81f}, {-0.59f, 0.81f}, {-0.95f, -0.31f}};
      for (Vec d : dirs)
        c.fill(Circle{head + d * 8, 6}, [&](Vec p) { return lit(petal, 1.2f - 0.04f * length(p - head - d * 10)); });
      c.fill(Circle{head, 4}, lit(kGold, 1.3f));
      for (int k = 0; k < 3; ++k) {
        Vec hang = head + Vec{-6.f + k * 6, 8};
        c.fill(Capsule{hang, hang + Vec{0, 14}, 0.5f}, kGold);
        c.fill(Circle{hang + Vec{0, 16}, 2.2f}, gemColour(rng));
      }
      break;
    }
    default: {  // a small gold crown
      shadow(c, {60, 92}, 38, 8);
      auto gold = [&](Vec p) { return lit(kGold, 1.3f - 0.012f * (p.x - 30) - 0.006f * (p.y - 50)); };
      c.fill(Polygon{{{26, 86}, {94, 86}, {98, 50}, {84, 66}, {72, 40}, {60, 62}, {48, 40}, {36, 66}, {22, 50}}, 1},
             gold);
      c.fill(RoundBox{{60, 82}, 36, 5, 2}, lit(kGold, 0.8f));
      for (Vec g : {Vec{40, 82}, Vec{60, 82}, Vec{80, 82}}) c.fill(Circle{g, 3}, gemColour(rng));
      for (Vec g : {Vec{22, 50}, Vec{48, 40}, Vec{72, 40}, Vec{98, 50}})
        c.fill(Circle{g, 3}, lit(rgb(240, 236, 220), 1.1f));
      break;
    }
  }
}

}  // namespace

// The picture number is part of the seed, so the same number gives the same picture on every run,
// whatever was drawn before it. The cloth takes its draws first and the item continues the same
// stream.
void drawItem(Canvas& c, int picture) {
  Rng rng(0x17E4u, static_cast<std::uint64_t>(picture));
  cloth(c, rng);
  // There is no default case: a kind not listed here would leave just the cloth.
  switch (itemPictureKind(picture)) {
    case PictureKind::Horse: horse(c, rng); break;
    // Within a kind the picture number also selects the form: here remainder 1 gives the curved
    // blade, one number in three.
    case PictureKind::Sword: sword(c, rng, picture % 3 == 1); break;
    case PictureKind::Polearm: polearm(c, rng, picture % 3); break;
    // Every fourth number, such as 3 or 7, is a crossbow if its kind is Bow.
    case PictureKind::Bow: bow(c, rng, picture % 4 == 3); break;
    case PictureKind::Map: mapScroll(c, rng); break;
    case PictureKind::Medicine: books(c, rng, true); break;
    case PictureKind::Book: books(c, rng, false); break;
    // Odd numbers give bamboo slips, even ones a paper roll.
    case PictureKind::Scroll: scroll(c, rng, picture % 2 == 1); break;
    case PictureKind::Seal: seal(c, rng); break;
    case PictureKind::Treasure: treasure(c, rng, picture); break;
    case PictureKind::Ornament: ornament(c, rng, picture); break;
  }
}

}  // namespace ternolk::demo
