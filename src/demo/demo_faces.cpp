// Portraits: a head-and-shoulders figure in armour or robes, built from
// ellipses and strokes, varied by the archetype and age of the general who
// wears the face.
#include "demo/demo_art.h"
#include "demo/demo_random.h"

namespace ternolk::demo {

using namespace raster;

namespace {

// Turns a face number and its owner into a painted portrait in two stages. makeStyle makes all the
// random choices and stores them in a FaceStyle, then drawFace hands that style, read-only, to
// painters that each lay shapes over what is already on the canvas. Nothing erases, so the order
// of calls decides what covers what: background, back hair, body, ears, face, features, beard,
// headwear, earrings. The painters share no other state, but they place everything relative to the
// same head centre and radii, and y grows downwards. Shapes are distance functions, negative
// inside, so max intersects two of them and min joins them.
enum class Headwear { Bare, Topknot, Helmet, Kerchief, OfficialCap, WingedCap, Crown, Headband, Bun };
enum class BodyKind { Armour, Robe };
// Full and Long also get a moustache in beard(), while Stubble is only a faint tint and gets
// nothing else.
enum class Beard { None, Stubble, Moustache, Goatee, MoustacheGoatee, Full, Long };

// Holds each choice for one portrait. Random draws belong in makeStyle; the painters take their
// variation from these fields and from noise keyed on seed.
struct FaceStyle {
  std::uint32_t seed = 0;
  bool female = false;
  float age = 30;
  Rgb skin, hair, beardColour, iris, lip;
  Rgb bgTop, bgBottom;
  Headwear headwear = Headwear::Topknot;
  // hat colours the kerchief only, since the official caps and the crown paint their own black.
  // plume also colours the headband and the scarf of men in armour.
  Rgb hat, trim, plume;
  BodyKind body = BodyKind::Robe;
  Rgb cloth, clothTrim, inner, metal;
  bool mirror = true;
  Beard beard = Beard::None;
  // cx and hy are the centre of the head and rx and ry its half width and half height, so the chin
  // sits at hy + ry. The body, ears, hair and headwear are all offset from these, so moving the
  // head moves the whole figure.
  float cx = 80, hy = 84, rx = 33, ry = 42, jawNarrow = 0.25f, jawSquare = 0.2f;
  // eyeY shifts the eye line below hy, and the nose, mouth and beard hang from that line too. look
  // moves both irises sideways by the same amount.
  float eyeDx = 13.5f, eyeRx = 6, eyeRy = 2.8f, eyeY = 0, look = 0;
  // A higher browFierce lowers the inner brow ends and lifts the outer ones; a negative value does
  // the reverse. A larger browGap extends the inner ends towards the nose, which brings the brows
  // closer together.
  float browFierce = 0, browThick = 2.2f, browGap = 0;
  // A positive mouthCurve lowers the corners of the mouth and a negative one raises them, because
  // y grows downwards.
  float noseLen = 17, noseWidth = 4, mouthW = 11, mouthCurve = 0;
  bool wrinkles = false, scar = false, earrings = false;
};

// The list must not be empty, since its size is the divisor. Each call uses exactly one draw,
// however long the list is.
Rgb pickRgb(Rng& rng, std::initializer_list<Rgb> list) {
  auto it = list.begin();
  std::advance(it, static_cast<long>(rng.next() % list.size()));
  return *it;
}

// Picks a choice with a chance proportional to its weight; the weights need not add up to 100.
// With the hair weights 8, 6, 2, 1 the total is 17, and r = 9 fails against 8, drops to 1, and
// then falls under 6, giving the second colour.
template <class T>
T weighted(Rng& rng, std::initializer_list<std::pair<T, int>> choices) {
  int total = 0;
  for (const auto& c : choices) total += c.second;
  int r = rng.range(0, total - 1);
  for (const auto& c : choices) {
    if (r < c.second) return c.first;
    r -= c.second;
  }
  // Reached only if r was not used up by the weights; it also gives the compiler a value on every
  // path.
  return choices.begin()->first;
}

FaceStyle makeStyle(int face, const Roster::FaceOwner& owner) {
  Rng rng(0xFACEu, static_cast<std::uint64_t>(face));
  FaceStyle s;
  s.seed = static_cast<std::uint32_t>(rng.next());
  s.female = owner.female;
  s.age = std::clamp(20.0f + static_cast<float>(207 - owner.birth) * 0.8f, 19.f, 76.f);

  // Skin: from fair to weathered and ruddy; warriors see more sun.
  bool outdoors = owner.type == Archetype::Warrior || owner.type == Archetype::Commander;
  s.skin = s.female   ? pickRgb(rng, {rgb(240, 208, 182), rgb(234, 196, 166), rgb(228, 190, 160)})
           : outdoors ? pickRgb(rng, {rgb(214, 164, 124), rgb(200, 146, 106), rgb(188, 128, 92), rgb(170, 112, 80),
                                      rgb(196, 122, 96), rgb(222, 176, 138), rgb(150, 100, 72)})
                      : pickRgb(rng, {rgb(236, 198, 164), rgb(226, 184, 146), rgb(218, 172, 134), rgb(206, 160, 122),
                                      rgb(230, 190, 158)});

  Rgb black = rgb(28, 24, 26), dark = rgb(48, 36, 30), brown = rgb(82, 56, 38), auburn = rgb(96, 48, 30);
  s.hair = weighted<Rgb>(rng, {{black, 8}, {dark, 6}, {brown, 2}, {auburn, 1}});
  float grey = smoothstep(42, 68, s.age);
  s.hair = mix(s.hair, rgb(214, 212, 206), grey * 0.9f);
  s.beardColour = mix(s.hair, rgb(226, 224, 218), smoothstep(45, 60, s.age) * 0.35f);
  s.iris = pickRgb(rng, {rgb(46, 30, 22), rgb(60, 40, 26), rgb(30, 24, 22)});
  s.lip = s.female ? pickRgb(rng, {rgb(196, 60, 70), rgb(180, 70, 80), rgb(206, 90, 96)}) : tint(s.skin, -0.28f);

  const Rgb backgrounds[][2] = {
      {rgb(58, 72, 108), rgb(20, 24, 44)},  {rgb(52, 100, 100), rgb(14, 38, 42)},  {rgb(116, 52, 48), rgb(44, 14, 18)},
      {rgb(104, 100, 58), rgb(40, 38, 18)}, {rgb(84, 62, 110), rgb(30, 20, 46)},   {rgb(160, 118, 66), rgb(70, 44, 24)},
      {rgb(52, 92, 60), rgb(16, 36, 22)},   {rgb(100, 106, 118), rgb(38, 40, 50)}, {rgb(130, 84, 54), rgb(48, 26, 20)},
  };
  int bg = rng.range(0, 8);
  s.bgTop = backgrounds[bg][0];
  s.bgBottom = backgrounds[bg][1];

  s.metal = pickRgb(rng, {rgb(150, 160, 172), rgb(96, 102, 114), rgb(176, 128, 66), rgb(204, 166, 80), rgb(60, 60, 70),
                          rgb(140, 56, 46)});
  s.trim = pickRgb(rng, {rgb(212, 172, 74), rgb(190, 150, 70), rgb(176, 48, 40), rgb(200, 196, 188)});
  s.plume = pickRgb(rng, {rgb(196, 40, 36), rgb(220, 200, 170), rgb(40, 40, 44), rgb(60, 90, 170)});
  s.cloth = pickRgb(rng, {rgb(44, 64, 130), rgb(40, 104, 74), rgb(96, 52, 118), rgb(128, 40, 52), rgb(32, 104, 114),
                          rgb(172, 124, 52), rgb(200, 198, 190), rgb(40, 40, 46), rgb(116, 78, 46), rgb(150, 30, 36)});
  s.clothTrim =
      pickRgb(rng, {rgb(214, 176, 80), rgb(30, 30, 36), rgb(230, 226, 214), rgb(150, 34, 40), rgb(40, 60, 110)});
  s.inner = pickRgb(rng, {rgb(236, 230, 214), rgb(220, 206, 170), rgb(186, 50, 46)});
  s.hat = pickRgb(rng, {rgb(30, 30, 36), rgb(36, 46, 80), rgb(26, 60, 62), rgb(70, 40, 30)});

  switch (owner.type) {
    case Archetype::Warrior:
      s.body = rng.chance(0.88) ? BodyKind::Armour : BodyKind::Robe;
      s.headwear = weighted<Headwear>(
          rng, {{Headwear::Helmet, 45}, {Headwear::Headband, 20}, {Headwear::Topknot, 25}, {Headwear::Bare, 10}});
      s.beard = weighted<Beard>(rng, {{Beard::Full, 34},
                                      {Beard::MoustacheGoatee, 18},
                                      {Beard::Long, 8},
                                      {Beard::Stubble, 22},
                                      {Beard::Moustache, 12},
                                      {Beard::None, 6}});
      s.browFierce = rng.uniform(0.5f, 1.0f);
      s.browThick = rng.uniform(2.4f, 3.2f);
      break;
    case Archetype::Commander:
      s.body = rng.chance(0.72) ? BodyKind::Armour : BodyKind::Robe;
      s.headwear = weighted<Headwear>(
          rng,
          {{Headwear::Helmet, 40}, {Headwear::Topknot, 30}, {Headwear::OfficialCap, 15}, {Headwear::Headband, 15}});
      s.beard = weighted<Beard>(rng, {{Beard::Long, 24},
                                      {Beard::MoustacheGoatee, 30},
                                      {Beard::Full, 20},
                                      {Beard::Moustache, 16},
                                      {Beard::None, 10}});
      s.browFierce = rng.uniform(0.3f, 0.8f);
      s.browThick = rng.uniform(2.2f, 2.9f);
      break;
    case Archetype::Strategist:
      s.body = rng.chance(0.95) ? BodyKind::Robe : BodyKind::Armour;
      s.headwear =
          weighted<Headwear>(rng, {{Headwear::Kerchief, 45}, {Headwear::OfficialCap, 30}, {Headwear::Topknot, 25}});
      s.beard = weighted<Beard>(
          rng, {{Beard::MoustacheGoatee, 45}, {Beard::Long, 15}, {Beard::Moustache, 15}, {Beard::None, 25}});
      s.browFierce = rng.uniform(-0.3f, 0.3f);
      s.browThick = rng.uniform(1.6f, 2.2f);
      break;
    case Archetype::Administrator:
      s.body = rng.chance(0.9) ? BodyKind::Robe : BodyKind::Armour;
      s.headwear = weighted<Headwear>(
          rng,
          {{Headwear::OfficialCap, 35}, {Headwear::WingedCap, 20}, {Headwear::Topknot, 25}, {Headwear::Kerchief, 20}});
      s.beard = weighted<Beard>(rng, {{Beard::MoustacheGoatee, 40},
                                      {Beard::Moustache, 20},
                                      {Beard::Long, 15},
                                      {Beard::None, 15},
                                      {Beard::Full, 10}});
      s.browFierce = rng.uniform(-0.2f, 0.4f);
      s.browThick = rng.uniform(1.7f, 2.4f);
      break;
    case Archetype::Ruler:
      s.body = rng.chance(0.55) ? BodyKind::Robe : BodyKind::Armour;
      s.headwear = weighted<Headwear>(
          rng, {{Headwear::Crown, 35}, {Headwear::Helmet, 20}, {Headwear::OfficialCap, 30}, {Headwear::Topknot, 15}});
      s.beard = weighted<Beard>(rng, {{Beard::MoustacheGoatee, 35},
                                      {Beard::Long, 20},
                                      {Beard::Full, 20},
                                      {Beard::Moustache, 15},
                                      {Beard::None, 10}});
      s.browFierce = rng.uniform(0.1f, 0.6f);
      s.browThick = rng.uniform(2.0f, 2.7f);
      s.trim = rgb(218, 178, 76);
      if (s.body == BodyKind::Armour) s.metal = pickRgb(rng, {rgb(204, 166, 80), rgb(176, 128, 66), rgb(60, 60, 70)});
      break;
    case Archetype::Balanced:
      s.body = rng.chance(0.5) ? BodyKind::Armour : BodyKind::Robe;
      s.headwear = weighted<Headwear>(rng, {{Headwear::Topknot, 35},
                                            {Headwear::Helmet, 20},
                                            {Headwear::Headband, 15},
                                            {Headwear::Kerchief, 15},
                                            {Headwear::OfficialCap, 15}});
      s.beard = weighted<Beard>(rng, {{Beard::MoustacheGoatee, 28},
                                      {Beard::Moustache, 20},
                                      {Beard::Full, 16},
                                      {Beard::Stubble, 14},
                                      {Beard::None, 14},
                                      {Beard::Long, 8}});
      s.browFierce = rng.uniform(-0.1f, 0.7f);
      s.browThick = rng.uniform(1.9f, 2.8f);
      break;
  }
  if (s.age < 25 && (s.beard == Beard::Full || s.beard == Beard::Long))
    s.beard = rng.chance(0.5) ? Beard::Stubble : Beard::None;
  if (s.age < 22 && s.beard != Beard::None) s.beard = rng.chance(0.6) ? Beard::None : Beard::Moustache;

  s.cx = 80 + rng.uniform(-1.5f, 1.5f);
  s.hy = 84 + rng.uniform(-2.f, 2.f);
  s.rx = rng.uniform(30.5f, 35.f);
  s.ry = rng.uniform(39.f, 44.f);
  s.jawNarrow = rng.uniform(0.12f, 0.34f);
  s.jawSquare = outdoors ? rng.uniform(0.2f, 0.5f) : rng.uniform(0.0f, 0.3f);
  s.eyeDx = rng.uniform(12.5f, 14.5f);
  s.eyeRx = rng.uniform(5.2f, 6.4f);
  s.eyeRy = rng.uniform(2.3f, 3.2f);
  s.eyeY = rng.uniform(-0.5f, 2.5f);
  s.look = rng.uniform(-1.0f, 1.0f);
  s.browGap = rng.uniform(-1.f, 1.5f);
  s.noseLen = rng.uniform(15.5f, 19.f);
  s.noseWidth = rng.uniform(3.4f, 4.8f);
  s.mouthW = rng.uniform(9.f, 13.f);
  s.mouthCurve = rng.uniform(-1.4f, 1.0f);
  s.wrinkles = s.age > 50;
  s.scar = owner.type == Archetype::Warrior && rng.chance(0.1);

  if (s.female) {
    s.headwear = Headwear::Bun;
    s.beard = Beard::None;
    s.body = rng.chance(0.25) ? BodyKind::Armour : BodyKind::Robe;
    s.cloth = pickRgb(rng, {rgb(196, 70, 96), rgb(120, 150, 200), rgb(214, 150, 170), rgb(110, 60, 140),
                            rgb(60, 140, 130), rgb(220, 200, 150)});
    s.hair = mix(black, dark, rng.uniform(0, 1));
    s.rx = rng.uniform(29.f, 31.5f);
    s.ry = rng.uniform(38.f, 41.f);
    s.jawNarrow = rng.uniform(0.3f, 0.42f);
    s.jawSquare = 0;
    s.eyeRx = rng.uniform(6.f, 6.8f);
    s.eyeRy = rng.uniform(3.0f, 3.6f);
    s.browFierce = rng.uniform(-0.3f, 0.2f);
    s.browThick = 1.3f;
    s.noseLen = rng.uniform(14.f, 16.f);
    s.noseWidth = 3.2f;
    s.mouthW = rng.uniform(7.5f, 9.f);
    s.mouthCurve = rng.uniform(-1.f, 0.f);
    s.wrinkles = false;
    s.earrings = true;
  }
  return s;
}

// ---- parts -----------------------------------------------------------------

void background(Canvas& c, const FaceStyle& s) {
  // The gradient reaches its lower colour at y = 180. The glow is centred 10 above the head centre
  // and fades to nothing 95 away; squaring it keeps the light close to the head. The noise then
  // mottles the result, keyed on the seed so that each face keeps its own pattern.
  c.paintAll([&](Vec p) {
    Rgb col = mix(s.bgTop, s.bgBottom, clamp01(p.y / 180));
    float dx = (p.x - s.cx) / 95, dy = (p.y - s.hy + 10) / 95;
    float glow = clamp01(1 - (dx * dx + dy * dy));
    col = mix(col, tint(s.bgTop, 0.3f), glow * glow * 0.55f);
    float n = noise(p.x * 0.06f, p.y * 0.06f, s.seed);
    return col * (0.9f + 0.2f * n);
  });
}

// The head outline: an ellipse whose lower half narrows (and squares) into a jaw.
struct Head {
  float cx, hy, rx, ry, narrow, square;
  // Zero on the outline, negative inside. Below the centre, dividing u narrows the jaw: with
  // narrow = 0.25 the width at v = 0.7 is scaled by 1 - 0.25 * 0.49 = 0.88. Blending v squared
  // into its fourth power makes the jaw fuller, yet both are 1 at v = 1, so the chin stays at ry.
  // The halves agree at v = 0, so no seam shows. The divisor must stay positive; with the largest
  // narrow, 0.42, it does so up to v of about 1.5, well past the chin.
  float field(Vec p) const {
    float u = (p.x - cx) / rx, v = (p.y - hy) / ry;
    if (v > 0) {
      u /= 1 - narrow * v * v;
      return u * u + (1 - square) * v * v + square * v * v * v * v - 1;
    }
    return u * u + v * v - 1;
  }
  // The raw field is measured in units of the radii, while callers combine the result with pixel
  // offsets such as tip + 4 - p.y, so it is converted to a distance first.
  float operator()(Vec p) const {
    return implicitDistance([this](Vec q) { return field(q); }, p);
  }
  Box box() const { return around({cx, hy}, rx + 2, ry + 2); }
};

// Light comes from the upper left. At u = v = -0.5 the factor is 0.93 + 0.16 * 0.725 = 1.05, and
// at u = v = 0.5 it is 0.96. The rim term darkens the edge so the head looks round. Ears use the
// same function with a lower base, so their tone follows the face.
Rgb skinShade(const FaceStyle& s, Vec p, float base = 1) {
  float u = (p.x - s.cx) / s.rx, v = (p.y - s.hy) / s.ry;
  float light = 0.45f - 0.35f * u - 0.2f * v;
  float rim = smoothstep(0.55f, 1.1f, u * u + v * v);
  return lit(s.skin, base * (0.93f + 0.16f * light - 0.2f * rim));
}

void neckAndBody(Canvas& c, const FaceStyle& s) {
  const float cx = s.cx, ys = s.hy + 52;
  // Neck, darker under the jaw.
  RoundBox neck{{cx, s.hy + 38}, s.female ? 11.f : 14.f, 26, 8};
  c.fill(neck, [&](Vec p) {
    float k = 0.62f + 0.2f * smoothstep(s.hy + 22, s.hy + 48, p.y) - 0.1f * clamp01((p.x - cx) / 14);
    return s.skin * k;
  });

  Polygon torso({{cx - 20, ys - 9},
                 {cx + 20, ys - 9},
                 {cx + 60, ys + 1},
                 {cx + 78, ys + 22},
                 {cx + 84, 186},
                 {cx - 84, 186},
                 {cx - 78, ys + 22},
                 {cx - 60, ys + 1}},
                4);
  auto acrossLight = [&](Vec p) { return 1.08f - 0.28f * clamp01((p.x - (cx - 70)) / 150); };

  if (s.body == BodyKind::Armour) {
    // Lamellar plates in staggered rows.
    auto plates = [&](Vec p, Rgb metal, float rowH, float colW) {
      float row = (p.y - ys) / rowH;
      float ri = static_cast<float>(floorInt(row)), v = row - ri;
      float col = (p.x - cx) / colW + (static_cast<int>(ri) % 2 ? 0.5f : 0.f);
      float u = col - static_cast<float>(floorInt(col));
      float k = 0.74f + 0.36f * (1 - v) - 0.16f * std::abs(u - 0.5f);
      if (v > 0.84f || u < 0.07f) k *= 0.55f;
      return lit(metal, k * acrossLight(p));
    };
    c.fill(torso, [&](Vec p) { return plates(p, s.metal, 7, 9); });
    // Belly band and cloth under the pauldrons.
    c.fill(RoundBox{{cx, ys + 46}, 70, 4, 2}, [&](Vec p) { return lit(s.trim, 0.9f * acrossLight(p)); });
    for (int side : {-1, 1}) {
      Vec pc{cx + side * 57.f, ys + 15};
      c.fill(Ellipse{pc, 29, 19}, [&](Vec p) { return lit(s.trim, 0.8f * acrossLight(p)); });
      c.fill(Ellipse{pc, 26.5f, 16.5f}, [&](Vec p) {
        float bend = (p.x - pc.x) * (p.x - pc.x) * 0.012f;
        float row = (p.y - (pc.y - 16) - bend) / 6.5f;
        float v = row - static_cast<float>(floorInt(row));
        float k = 0.78f + 0.38f * (1 - v);
        if (v > 0.86f) k *= 0.55f;
        float hl = 1 - clamp01(length(p - Vec{pc.x - 8, pc.y - 8}) / 30) * 0.25f;
        return lit(s.metal, k * hl * acrossLight(p));
      });
    }
    if (s.mirror) {
      Vec m{cx, ys + 30};
      c.fill(Circle{m, 13}, s.trim * 0.85f);
      c.fill(Circle{m, 10.5f}, [&](Vec p) {
        float d = length(p - Vec{m.x - 3.5f, m.y - 3.5f}) / 14;
        return lit(s.metal, 1.45f - 0.7f * d);
      });
    }
    // A cloth scarf at the throat.
    Rgb scarf = s.female ? s.cloth : s.plume;
    c.fill(Ellipse{{cx, ys - 4}, 25, 9}, [&](Vec p) {
      float fold = tri((p.x - cx) * 0.12f);
      return scarf * (0.75f + 0.25f * fold);
    });
  } else {
    c.fill(torso, [&](Vec p) {
      float fold = tri((p.x - cx) * 0.04f + noise(p.x * 0.05f, p.y * 0.03f, s.seed + 5) * 0.6f);
      float k = (0.84f + 0.14f * fold) * acrossLight(p);
      return lit(s.cloth, k);
    });
    // Crossed collars over the under-robe, left over right.
    c.fill(Polygon{{{cx - 17, ys - 10}, {cx + 17, ys - 10}, {cx + 3, ys + 32}}}, s.inner);
    c.fill(Capsule{{cx + 17, ys - 10}, {cx + 1, ys + 22}, 4.6f},
           [&](Vec p) { return lit(s.clothTrim, 0.85f * acrossLight(p)); });
    c.fill(Capsule{{cx - 17, ys - 10}, {cx + 4, ys + 31}, 5}, [&](Vec p) { return lit(s.clothTrim, acrossLight(p)); });
    c.fill(Capsule{{cx + 4, ys + 31}, {cx + 21, 188}, 5}, [&](Vec p) { return lit(s.clothTrim, acrossLight(p)); });
    // Fold shadows on the shoulders.
    for (int side : {-1, 1})
      c.fill(Curve{{cx + side * 40.f, ys + 4}, {cx + side * 52.f, ys + 26}, {cx + side * 50.f, 182}, 2.5f, 1.f},
             s.cloth * 0.55f, 0.5f, 3);
  }
}

void ears(Canvas& c, const FaceStyle& s) {
  for (int side : {-1, 1}) {
    // Centred just inside the head's edge. drawFace paints the face afterwards, and that covers
    // the inner part of each ear.
    Vec e{s.cx + side * (s.rx - 1.5f), s.hy + 5};
    c.fill(Ellipse{e, 6, 10}, [&](Vec p) { return skinShade(s, p, 0.92f); });
    c.fill(Ellipse{{e.x + side * 1.2f, e.y + 0.5f}, 3, 6}, s.skin * 0.62f, 0.6f, 1.5f);
  }
}

void eyes(Canvas& c, const FaceStyle& s) {
  const float ey = s.hy + s.eyeY;
  for (int side : {-1, 1}) {
    Vec e{s.cx + side * s.eyeDx, ey};
    // Socket shadow, then the eye.
    c.fill(Ellipse{{e.x, e.y - 1}, s.eyeRx + 3, s.eyeRy + 3}, s.skin * 0.7f, 0.35f, 3);
    Ellipse white{e, s.eyeRx, s.eyeRy};
    c.fill(white, rgb(232, 226, 214));
    Vec ic{e.x + s.look, e.y + 0.3f};
    float ir = s.eyeRy * 1.08f;
    c.fill(
        white.box(),
        [&](Vec p) {
          return std::max(Circle{ic, ir}(p), white(p));
        },
        [&](Vec p) { return mix(s.iris, s.iris * 0.4f, clamp01(length(p - ic) / ir)); });
    c.fill(Circle{{ic.x - 0.9f, ic.y - 0.9f}, 0.8f}, rgb(250, 250, 245), 0.9f);
    // Upper lid line, heavier towards the outer corner.
    Ellipse lid{e, s.eyeRx + 0.5f, s.eyeRy + 0.6f};
    c.fill(
        lid.box(),
        [&](Vec p) { return std::max(std::abs(lid(p)) - 0.75f - 0.25f * side * (p.x - e.x) / s.eyeRx, p.y - e.y); },
        rgb(40, 26, 22));
    c.fill(Capsule{{e.x + side * (s.eyeRx - 0.5f), e.y},
                   {e.x + side * (s.eyeRx + 1.6f), e.y - 0.6f + s.browFierce * 0.6f},
                   0.7f,
                   0.3f},
           rgb(40, 26, 22));
    // Lower lid and a crease above.
    c.fill(
        lid.box(), [&](Vec p) { return std::max(std::abs(lid(p)) - 0.4f, e.y + 0.8f - p.y); }, s.skin * 0.55f, 0.45f);
    Ellipse crease{{e.x, e.y - 1.8f}, s.eyeRx + 0.5f, s.eyeRy + 1.2f};
    c.fill(
        crease.box(), [&](Vec p) { return std::max(std::abs(crease(p)) - 0.35f, p.y - (e.y - 1.8f)); }, s.skin * 0.6f,
        0.35f);
    if (s.wrinkles) {
      for (int k = 0; k < 2; ++k)
        c.fill(Capsule{{e.x + side * (s.eyeRx + 1.5f), e.y + 0.5f + k * 1.8f},
                       {e.x + side * (s.eyeRx + 4.5f), e.y + 1.5f + k * 2.6f},
                       0.35f},
               s.skin * 0.55f, 0.5f);
      Ellipse bag{{e.x, e.y + 2.5f}, s.eyeRx, s.eyeRy + 1};
      c.fill(
          bag.box(), [&](Vec p) { return std::max(std::abs(bag(p)) - 0.35f, e.y + 2.5f - p.y); }, s.skin * 0.6f, 0.4f);
    }
  }
  // Brows: thick inner ends; fierce brows slant down towards the nose.
  for (int side : {-1, 1}) {
    float bx = s.cx + side * s.eyeDx, by = ey - 7.5f;
    Vec inner{bx - side * (7.5f + s.browGap * 0.5f), by + 1.2f + s.browFierce * 2.2f};
    Vec mid{bx + side * 1.5f, by - 1.2f - s.browFierce * 0.4f};
    Vec outer{bx + side * 8.5f, by + 0.8f - s.browFierce * 1.2f};
    Rgb brow = mix(s.hair, s.skin, 0.1f);
    c.fill(Curve{inner, mid, outer, s.browThick, s.browThick * 0.45f, 8},
           [&](Vec p) { return brow * (0.85f + 0.3f * tri((p.x + p.y * 0.6f) * 0.7f)); });
  }
}

void noseAndMouth(Canvas& c, const FaceStyle& s) {
  const float cx = s.cx, ey = s.hy + s.eyeY;
  float tip = ey + s.noseLen;
  // Shade down the right side of the bridge, light on the tip.
  c.fill(Capsule{{cx + 3.5f, ey + 2}, {cx + s.noseWidth * 0.8f, tip - 1}, 2.2f, 2.8f}, s.skin * 0.72f,
         s.female ? 0.22f : 0.45f, 3);
  c.fill(Capsule{{cx - 1.5f, ey + 5}, {cx - 1.2f, tip - 2}, 1.4f}, lit(s.skin, 1.12f), 0.4f, 2);
  c.fill(Ellipse{{cx - 0.5f, tip}, s.noseWidth * 0.75f, 3}, lit(s.skin, 1.1f), 0.35f, 2);
  for (int side : {-1, 1}) {
    c.fill(Curve{{cx + side * (s.noseWidth - 0.5f), tip - 3},
                 {cx + side * (s.noseWidth + 1.6f), tip + 0.5f},
                 {cx + side * 1.5f, tip + 2.2f},
                 0.6f,
                 0.4f,
                 6},
           s.skin * 0.5f, 0.6f);
    c.fill(Ellipse{{cx + side * 2.6f, tip + 1.6f}, 1.5f, 0.9f}, rgb(60, 30, 26), 0.75f);
  }
  c.fill(Ellipse{{cx + 1, tip + 4}, 5, 1.6f}, s.skin * 0.7f, 0.3f, 2);

  float my = tip + (s.female ? 7.5f : 9.f);
  float w = s.mouthW, curve = s.mouthCurve;
  if (s.female) {
    c.fill(Curve{{cx - w * 0.8f, my + 0.3f}, {cx, my - 2.6f}, {cx + w * 0.8f, my + 0.3f}, 1.3f, 1.3f, 8}, s.lip * 0.9f);
    c.fill(Ellipse{{cx, my + 1.9f}, w * 0.5f, 2.0f}, s.lip);
    c.fill(Ellipse{{cx - 1.2f, my + 1.5f}, w * 0.2f, 0.7f}, tint(s.lip, 0.35f), 0.7f);
  }
  float mw = s.female ? w * 0.85f : w;
  c.fill(Curve{{cx - mw, my + curve},
               {cx, my - 0.6f - curve * 0.3f},
               {cx + mw, my + curve},
               s.female ? 0.7f : 1.05f,
               0.6f,
               10},
         rgb(84, 38, 34));
  if (!s.female) {
    c.fill(Ellipse{{cx, my + 3.2f}, w * 0.55f, 1.8f}, tint(s.lip, 0.12f), 0.55f, 1.5f);
    c.fill(Ellipse{{cx, my + 6.5f}, w * 0.5f, 1.6f}, s.skin * 0.72f, 0.35f, 2);
  }
  // Folds from the nose to the mouth; deeper with age.
  float depth = s.female ? 0.12f : 0.18f + smoothstep(30, 65, s.age) * 0.3f;
  for (int side : {-1, 1})
    c.fill(Curve{{cx + side * (s.noseWidth + 2), tip - 1},
                 {cx + side * (w + 2), my - 3},
                 {cx + side * (w + 1.5f), my + 3},
                 0.8f,
                 0.4f,
                 8},
           s.skin * 0.6f, depth, 1.5f);
  if (s.wrinkles) {
    float fy = s.hy - s.ry * 0.32f;
    for (int k = 0; k < 3; ++k)
      c.fill(
          Curve{
              {cx - 12, fy + k * 3.5f + 1}, {cx, fy + k * 3.5f - 1.5f}, {cx + 12, fy + k * 3.5f + 1}, 0.45f, 0.45f, 8},
          s.skin * 0.62f, 0.4f);
  }
  if (s.scar) c.fill(Capsule{{cx + 16, ey + 6}, {cx + 8, ey + 20}, 0.9f, 0.5f}, tint(s.skin, -0.35f), 0.7f);
  // Cheeks.
  for (int side : {-1, 1})
    c.fill(Ellipse{{cx + side * s.rx * 0.55f, tip + 1}, 8, 5}, s.female ? rgb(230, 120, 120) : rgb(200, 100, 80),
           s.female ? 0.22f : 0.1f, 6);
}

// Shades hair with thin streaks whose lean is set by along; a negative value leans them the other
// way. The noise bends the streaks so they do not look ruled. A highlight of up to 22 percent sits
// at the upper left of the crown and fades out 45 away from it.
Rgb strands(const FaceStyle& s, Vec p, Rgb base, float along = 0.12f) {
  float t = tri((p.x - s.cx) * 0.55f + p.y * along + noise(p.x * 0.2f, p.y * 0.2f, s.seed + 3) * 1.5f);
  float n = noise(p.x * 0.5f, p.y * 0.09f, s.seed + 11);
  float hl = 1 + 0.22f * clamp01(1 - length(p - Vec{s.cx - 12, s.hy - s.ry}) / 45);
  return lit(base, (0.8f + 0.12f * t + 0.16f * n) * hl);
}

void beard(Canvas& c, const FaceStyle& s) {
  const float cx = s.cx, ey = s.hy + s.eyeY;
  const float tip = ey + s.noseLen, my = tip + 9;
  Head head{s.cx, s.hy, s.rx, s.ry, s.jawNarrow, s.jawSquare};
  Rgb col = s.beardColour;
  auto paint = [&](Vec p) { return strands(s, p, col, 0.05f); };

  if (s.beard == Beard::Stubble) {
    c.fill(
        head.box(), [&](Vec p) { return std::max(head(p), tip + 4 - p.y); }, col, 0.2f, 3);
    return;
  }
  bool full = s.beard == Beard::Full || s.beard == Beard::Long;
  if (full) {
    // Sideburns down the jaw to a rounded chin beard, with the mouth left open.
    float chin = s.hy + s.ry + (s.beard == Beard::Long ? 10 : 6);
    Ellipse mass{{cx, s.hy + 10}, s.rx + 1.5f, chin - s.hy - 10};
    Ellipse mouth{{cx, my + 0.5f}, s.mouthW + 1.5f, 3.6f};
    auto top = [&](float x) {
      float t = smoothstep(0.45f, 1.0f, std::abs(x - cx) / s.rx);
      return my - 1 + (s.hy + 8 - (my - 1)) * t * t;
    };
    c.fill(
        mass.box(),
        [&](Vec p) {
          return std::max({mass(p), top(p.x) - p.y, -mouth(p)});
        },
        paint);
    if (s.beard == Beard::Long)
      c.fill(Polygon{{{cx - 14, chin - 12},
                      {cx + 14, chin - 12},
                      {cx + 6, chin + 38},
                      {cx + 1, chin + 46},
                      {cx - 5, chin + 36}},
                     3},
             paint);
  }
  bool moustache = s.beard == Beard::Moustache || s.beard == Beard::MoustacheGoatee || full;
  if (moustache) {
    for (int side : {-1, 1}) {
      c.fill(Curve{{cx + side * 1.5f, tip + 3.2f},
                   {cx + side * (s.mouthW * 0.8f), tip + 3.5f},
                   {cx + side * (s.mouthW + 3), my + 5},
                   2.1f,
                   0.6f,
                   10},
             paint);
    }
  }
  if (s.beard == Beard::Goatee || s.beard == Beard::MoustacheGoatee) {
    float chin = s.hy + s.ry;
    c.fill(Polygon{{{cx - 4.5f, my + 4},
                    {cx + 4.5f, my + 4},
                    {cx + 5, chin - 2},
                    {cx + 1, chin + 12},
                    {cx - 2, chin + 10},
                    {cx - 5, chin - 2}},
                   1.5f},
           paint);
  }
}

// The hair mass over the crown, down to a hairline that reaches the ears at the sides.
void hairCap(Canvas& c, const FaceStyle& s, float recede) {
  Ellipse cap{{s.cx, s.hy - 3}, s.rx + 2.5f, s.ry + 2};
  auto hairline = [&](float x) {
    float t = (x - s.cx) / s.rx;
    return s.hy - s.ry * (0.42f + recede) + s.ry * 0.55f * t * t * t * t;
  };
  c.fill(
      cap.box(), [&](Vec p) { return std::max(cap(p), p.y - hairline(p.x)); },
      [&](Vec p) { return strands(s, p, s.hair, 0.28f); });
}

void topknot(Canvas& c, const FaceStyle& s) {
  Vec k{s.cx + 1, s.hy - s.ry - 4};
  c.fill(Ellipse{k, 10, 9}, [&](Vec p) { return strands(s, p, s.hair, 0.5f); });
  c.fill(RoundBox{{k.x, k.y + 7}, 9.5f, 2.6f, 1.5f}, s.trim);
  c.fill(Capsule{{k.x - 17, k.y + 1}, {k.x + 17, k.y - 2}, 1.2f}, lit(s.trim, 1.1f));
  c.fill(Circle{{k.x - 17, k.y + 1}, 2}, lit(s.trim, 1.2f));
}

void helmet(Canvas& c, const FaceStyle& s) {
  const float brim = s.hy - s.ry * 0.3f;
  auto metalAt = [&](Vec p) {
    float u = (p.x - s.cx) / (s.rx + 6);
    float k = 1.05f - 0.35f * u + 0.4f * clamp01(1 - std::abs(u + 0.4f) * 4);
    return lit(s.metal, k);
  };
  Ellipse dome{{s.cx, s.hy - 6}, s.rx + 6, s.ry + 5};
  c.fill(
      dome.box(), [&](Vec p) { return std::max(dome(p), p.y - brim); }, metalAt);
  // Ribs of the dome.
  for (int i = -2; i <= 2; ++i) {
    if (i == 0) continue;
    c.fill(Curve{{s.cx + i * 6.f, s.hy - s.ry - 2},
                 {s.cx + i * 13.f, s.hy - s.ry * 0.8f},
                 {s.cx + i * 16.f, brim},
                 0.8f,
                 1.1f,
                 8},
           s.metal * 0.55f, 0.7f);
  }
  c.fill(Capsule{{s.cx, s.hy - s.ry - 4}, {s.cx, brim}, 2.4f},
         [&](Vec p) { return lit(s.trim, 1.05f - 0.3f * (p.x - s.cx) / 3); });
  c.fill(Curve{{s.cx - s.rx - 8, brim - 1}, {s.cx, brim + 5}, {s.cx + s.rx + 8, brim - 1}, 3.6f, 3.6f, 12},
         [&](Vec p) { return lit(s.trim, 1.1f - 0.3f * (p.x - s.cx) / s.rx - 0.25f * std::abs(p.y - brim) / 4); });
  c.fill(Circle{{s.cx, brim - 6}, 4.2f}, lit(s.trim, 1.15f));
  c.fill(Circle{{s.cx, brim - 6}, 2.2f}, s.plume);
  // Spike and a flowing tassel.
  Vec top{s.cx, s.hy - s.ry - 6};
  for (int k = 0; k < 5; ++k) {
    float spread = -10.f + k * 7.f;
    c.fill(Curve{top + Vec{0, -10}, top + Vec{spread * 0.7f + 6, -26},
                 top + Vec{spread + 18, -2 + std::abs(spread) * 0.3f}, 3.2f, 0.8f, 10},
           [&](Vec p) { return s.plume * (0.7f + 0.4f * tri(p.x * 0.3f + p.y * 0.1f)); });
  }
  c.fill(Capsule{top + Vec{0, 2}, top + Vec{0, -12}, 2.8f, 1.4f}, lit(s.trim, 1.1f));
}

// drawFace paints these before the face, so the face overlaps their inner edges and they seem to
// wrap around it.
void cheekGuards(Canvas& c, const FaceStyle& s) {
  for (int side : {-1, 1}) {
    Vec g{s.cx + side * (s.rx + 1), s.hy + 8};
    c.fill(RoundBox{g, 8.5f, 22, 5}, [&](Vec p) {
      float row = (p.y - g.y) / 6;
      float v = row - static_cast<float>(floorInt(row));
      float k = (0.75f + 0.35f * (1 - v)) * (1.0f - 0.25f * side);
      if (v > 0.85f) k *= 0.6f;
      return lit(s.metal, k);
    });
  }
}

void capBase(Canvas& c, const FaceStyle& s, Rgb colour) {
  Ellipse cap{{s.cx, s.hy - 4}, s.rx + 3, s.ry + 3};
  float edge = s.hy - s.ry * 0.36f;
  c.fill(
      cap.box(), [&](Vec p) { return std::max(cap(p), p.y - edge - 0.004f * (p.x - s.cx) * (p.x - s.cx)); },
      [&](Vec p) { return lit(colour, 0.9f + 0.25f * tri((p.x - s.cx) * 0.2f) * 0.5f - 0.25f * (p.x - s.cx) / s.rx); });
}

void kerchief(Canvas& c, const FaceStyle& s) {
  capBase(c, s, s.hat);
  c.fill(Ellipse{{s.cx + 3, s.hy - s.ry - 1}, s.rx * 0.7f, 12},
         [&](Vec p) { return lit(s.hat, 0.95f + 0.1f * tri((p.x - s.cx) * 0.16f) - 0.25f * (p.x - s.cx) / s.rx); });
  float edge = s.hy - s.ry * 0.36f;
  c.fill(Curve{{s.cx - s.rx - 2, edge + 2}, {s.cx, edge - 3}, {s.cx + s.rx + 2, edge + 2}, 2.2f, 2.2f, 10},
         lit(s.hat, 1.25f));
}

void officialCap(Canvas& c, const FaceStyle& s, bool wings) {
  Rgb black = rgb(26, 26, 30);
  capBase(c, s, black);
  if (wings)
    for (int side : {-1, 1})
      c.fill(RoundBox{{s.cx + side * (s.rx + 14), s.hy - s.ry * 0.55f}, 16, 2.2f, 2}, lit(black, 1.3f));
  c.fill(Polygon{{{s.cx - 15, s.hy - s.ry + 3},
                  {s.cx + 15, s.hy - s.ry + 3},
                  {s.cx + 11, s.hy - s.ry - 19},
                  {s.cx - 7, s.hy - s.ry - 24}},
                 3},
         [&](Vec p) { return lit(black, 1.12f - 0.12f * (p.x - s.cx) / 15 + 0.08f * tri(p.x * 0.25f)); });
  c.fill(Capsule{{s.cx - 23, s.hy - s.ry - 7}, {s.cx + 23, s.hy - s.ry - 10}, 1.3f}, lit(s.trim, 1.1f));
  c.fill(Circle{{s.cx - 23, s.hy - s.ry - 7}, 2.2f}, lit(s.trim, 1.2f));
}

void crown(Canvas& c, const FaceStyle& s) {
  Rgb black = rgb(28, 26, 30);
  capBase(c, s, black);
  float top = s.hy - s.ry;
  c.fill(RoundBox{{s.cx, top - 6}, 14, 12, 3}, [&](Vec p) { return lit(black, 1.12f - 0.12f * (p.x - s.cx) / 14); });
  c.fill(RoundBox{{s.cx, top + 2}, 15, 2.5f, 1}, s.trim);
  Polygon board{{{s.cx - 40, top - 18}, {s.cx + 40, top - 21}, {s.cx + 40, top - 16}, {s.cx - 40, top - 13}}, 1};
  c.fill(board, [&](Vec p) { return lit(black, 1.1f - 0.1f * (p.x - s.cx) / 40); });
  c.fill(Capsule{{s.cx - 40, top - 12.5f}, {s.cx + 40, top - 15.5f}, 1.1f}, s.trim);
  const Rgb beads[] = {rgb(70, 160, 110), rgb(200, 50, 44), rgb(236, 230, 210), lit(s.trim, 1.1f)};
  for (int i = -3; i <= 3; ++i) {
    // The board rises slightly to the right, so each string starts about 0.4 higher than its left
    // neighbour and stays attached to the board's lower border.
    float x = s.cx + i * 10.5f, y0 = top - 14 - i * 0.04f * 10.5f;
    c.fill(Capsule{{x, y0}, {x, y0 + 24}, 0.45f}, rgb(60, 50, 40));
    // The sum b + i can be as low as -3, and adding 8 keeps the index from going negative without
    // changing the colour cycle. Neighbouring strings are one colour apart, which gives diagonal
    // bands.
    for (int b = 0; b < 5; ++b) c.fill(Circle{{x, y0 + 4 + b * 4.6f}, 1.7f}, beads[(b + i + 8) % 4]);
  }
}

void headband(Canvas& c, const FaceStyle& s) {
  Head head{s.cx, s.hy, s.rx + 1, s.ry + 1, s.jawNarrow, s.jawSquare};
  float by = s.hy - s.ry * 0.34f;
  Rgb band = s.plume;
  c.fill(
      head.box(),
      [&](Vec p) { return std::max(head(p), std::abs(p.y - by - 0.006f * (p.x - s.cx) * (p.x - s.cx)) - 3.6f); },
      [&](Vec p) { return lit(band, 1.05f - 0.3f * (p.x - s.cx) / s.rx); });
  Vec knot{s.cx + s.rx - 1, by + 5};
  c.fill(Curve{knot, knot + Vec{10, 12}, knot + Vec{13, 32}, 3.f, 1.6f, 8}, band * 0.85f);
  c.fill(Curve{knot, knot + Vec{16, 6}, knot + Vec{20, 24}, 2.6f, 1.4f, 8}, band * 0.75f);
  c.fill(Circle{knot, 3.6f}, band * 0.95f);
}

void femaleHairBack(Canvas& c, const FaceStyle& s) {
  Ellipse back{{s.cx, s.hy - 2}, s.rx + 8, s.ry + 7};
  RoundBox fall{{s.cx, s.hy + 36}, s.rx + 9, 40, 16};
  c.fill(
      unite(back.box(), fall.box()), [&](Vec p) { return std::min(back(p), fall(p)); },
      [&](Vec p) { return strands(s, p, s.hair, 0.02f) * 0.85f; });
}

void femaleHairFront(Canvas& c, const FaceStyle& s) {
  Ellipse cap{{s.cx, s.hy - 3}, s.rx + 3, s.ry + 2};
  auto hairline = [&](float x) {
    float t = (x - s.cx) / s.rx;
    return s.hy - s.ry * 0.5f + s.ry * 0.95f * t * t + 3 * std::abs(t);
  };
  c.fill(
      cap.box(), [&](Vec p) { return std::max(cap(p), p.y - hairline(p.x)); },
      [&](Vec p) {
        Rgb h = strands(s, p, s.hair, 0.5f);
        return std::abs(p.x - s.cx + 2) < 0.9f ? h * 0.6f : h;
      });
  // Two buns, pins and a flower of jade and gold.
  Vec bun{s.cx + 2, s.hy - s.ry - 7};
  c.fill(Ellipse{bun + Vec{-9, 2}, 11, 9}, [&](Vec p) { return strands(s, p, s.hair, 0.6f); });
  c.fill(Ellipse{bun + Vec{8, -2}, 12, 10}, [&](Vec p) { return strands(s, p, s.hair, -0.6f); });
  c.fill(Capsule{bun + Vec{-24, 8}, bun + Vec{10, -8}, 1.1f}, rgb(222, 184, 84));
  Vec flower = bun + Vec{14, 6};
  for (int k = 0; k < 5; ++k) {
    const Vec petals[] = {{0, -3.2f}, {3, -1}, {1.9f, 2.6f}, {-1.9f, 2.6f}, {-3, -1}};
    c.fill(Circle{flower + petals[k], 2.3f}, rgb(226, 120, 150));
  }
  c.fill(Circle{flower, 1.6f}, rgb(240, 210, 90));
  c.fill(Curve{flower + Vec{1, 2}, flower + Vec{4, 10}, flower + Vec{2, 18}, 0.6f, 0.6f, 6}, rgb(222, 184, 84));
  c.fill(Circle{flower + Vec{2, 19}, 1.6f}, rgb(90, 170, 120));
}

}  // namespace

void drawFace(Canvas& c, int face, const Roster::FaceOwner& owner) {
  const FaceStyle s = makeStyle(face, owner);
  background(c, s);
  if (s.headwear == Headwear::Bun) femaleHairBack(c, s);
  if (s.headwear == Headwear::Kerchief) {
    Vec r{s.cx + s.rx - 4, s.hy - s.ry * 0.4f};
    c.fill(Curve{r, r + Vec{14, 20}, r + Vec{12, 62}, 3.2f, 2.4f, 10}, lit(s.hat, 0.9f));
  }
  neckAndBody(c, s);
  if (s.headwear != Headwear::Bun) ears(c, s);
  if (s.headwear == Headwear::Helmet) cheekGuards(c, s);
  Head head{s.cx, s.hy, s.rx, s.ry, s.jawNarrow, s.jawSquare};
  c.fill(head, [&](Vec p) { return skinShade(s, p); });
  c.fill(
      head.box(), [&](Vec p) { return std::abs(head(p) + 0.4f) - 0.5f; }, s.skin * 0.45f, 0.5f);
  eyes(c, s);
  noseAndMouth(c, s);
  if (s.beard != Beard::None) beard(c, s);
  switch (s.headwear) {
    case Headwear::Bare: hairCap(c, s, s.wrinkles ? 0.12f : 0); break;
    case Headwear::Topknot:
      hairCap(c, s, s.wrinkles ? 0.1f : 0);
      topknot(c, s);
      break;
    case Headwear::Helmet: helmet(c, s); break;
    case Headwear::Kerchief:
      hairCap(c, s, 0);
      kerchief(c, s);
      break;
    case Headwear::OfficialCap:
    case Headwear::WingedCap:
      hairCap(c, s, 0);
      officialCap(c, s, s.headwear == Headwear::WingedCap);
      break;
    case Headwear::Crown:
      hairCap(c, s, 0);
      crown(c, s);
      break;
    case Headwear::Headband:
      hairCap(c, s, 0);
      topknot(c, s);
      headband(c, s);
      break;
    case Headwear::Bun: femaleHairFront(c, s); break;
  }
  if (s.earrings)
    for (int side : {-1, 1}) {
      Vec e{s.cx + side * (s.rx - 0.5f), s.hy + 14};
      c.fill(Capsule{e, e + Vec{0, 7}, 0.5f}, rgb(222, 184, 84));
      c.fill(Circle{e + Vec{0, 9}, 2.2f}, rgb(90, 170, 120));
    }
}

}  // namespace ternolk::demo
