#pragma once
// A tiny anti-aliased rasteriser for the demo pictures: shapes are signed
// distance functions in scene units (negative inside), painted with a colour
// function onto an RGB canvas, which is then mapped to a 256-colour palette.
// Only + - * / and sqrt are used, so the pictures come out the same everywhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace ternolk::demo::raster {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }
inline Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Lighter towards white (k > 0) or darker towards black (k < 0).
inline Rgb tint(Rgb c, float k) { return k >= 0 ? mix(c, rgb(255, 255, 255), k) : c * (1 + k); }
// Shading factor k: below 1 darkens; above 1 goes towards white, as on polished metal.
inline Rgb lit(Rgb c, float k) {
  return k <= 1 ? c * k : mix(c, rgb(255, 250, 240), (k - 1) * 1.4f > 1 ? 1 : (k - 1) * 1.4f);
}

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
inline float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec normalize(Vec a) {
  float l = length(a);
  return l > 0 ? a * (1 / l) : Vec{1, 0};
}
inline Vec lerp(Vec a, Vec b, float t) { return a + (b - a) * t; }

inline int floorInt(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}
inline float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline float smoothstep(float a, float b, float v) {
  float t = clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}
// A triangle wave of period 1 in 0..1, for stripes and strands.
inline float tri(float v) {
  float f = v - static_cast<float>(floorInt(v));
  return f < 0.5f ? 2 * f : 2 - 2 * f;
}
// A hash in 0..1 of integer cell coordinates, for speckles and texture.
inline float hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}
// Smooth value noise in 0..1.
inline float noise(float x, float y, std::uint32_t seed) {
  int ix = floorInt(x), iy = floorInt(y);
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed), c = hash2(ix, iy + 1, seed),
        d = hash2(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Box {
  float x0, y0, x1, y1;
};
inline Box around(Vec c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
inline Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// ---- shapes ----------------------------------------------------------------

struct Circle {
  Vec c;
  float r;
  float operator()(Vec p) const { return length(p - c) - r; }
  Box box() const { return around(c, r, r); }
};

// Axis-aligned ellipse; the distance is a good approximation near the edge.
struct Ellipse {
  Vec c;
  float rx, ry;
  float operator()(Vec p) const {
    float px = (p.x - c.x), py = (p.y - c.y);
    float k0 = std::sqrt((px / rx) * (px / rx) + (py / ry) * (py / ry));
    float k1 = std::sqrt((px / (rx * rx)) * (px / (rx * rx)) + (py / (ry * ry)) * (py / (ry * ry)));
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  }
  Box box() const { return around(c, rx, ry); }
};

// Ellipse turned so that its rx axis points along `axis` (a unit vector).
struct TurnedEllipse {
  Vec c, axis;
  float rx, ry;
  float operator()(Vec p) const {
    Vec d = p - c;
    Vec local{dot(d, axis), d.x * -axis.y + d.y * axis.x};
    return Ellipse{{0, 0}, rx, ry}(local);
  }
  Box box() const {
    float r = std::max(rx, ry);
    return around(c, r, r);
  }
};

// A segment with round ends whose radius runs from ra to rb.
struct Capsule {
  Vec a, b;
  float ra, rb;
  Capsule(Vec a_, Vec b_, float r) : a(a_), b(b_), ra(r), rb(r) {}
  Capsule(Vec a_, Vec b_, float r0, float r1) : a(a_), b(b_), ra(r0), rb(r1) {}
  float operator()(Vec p) const {
    Vec pa = p - a, ba = b - a;
    float l2 = dot(ba, ba);
    float t = l2 > 0 ? clamp01(dot(pa, ba) / l2) : 0;
    return length(pa - ba * t) - (ra + (rb - ra) * t);
  }
  Box box() const {
    float r = std::max(ra, rb);
    return unite(around(a, r, r), around(b, r, r));
  }
};

// Rounded rectangle centred at c with half sizes hx, hy and corner radius r.
struct RoundBox {
  Vec c;
  float hx, hy, r;
  float operator()(Vec p) const {
    float qx = std::abs(p.x - c.x) - hx + r, qy = std::abs(p.y - c.y) - hy + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
  }
  Box box() const { return around(c, hx, hy); }
};

// Closed polygon, exact distance; `round` grows it with rounded corners.
struct Polygon {
  std::vector<Vec> v;
  float round = 0;
  Polygon(std::initializer_list<Vec> pts, float r = 0) : v(pts), round(r) {}
  Polygon(std::vector<Vec> pts, float r = 0) : v(std::move(pts)), round(r) {}
  float operator()(Vec p) const {
    float d = dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      Vec e = v[j] - v[i], w = p - v[i];
      float l2 = dot(e, e);
      Vec b = w - e * (l2 > 0 ? clamp01(dot(w, e) / l2) : 0);
      d = std::min(d, dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1 : 1) * std::sqrt(d) - round;
  }
  Box box() const {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (auto q : v) b = unite(b, {q.x, q.y, q.x, q.y});
    return {b.x0 - round, b.y0 - round, b.x1 + round, b.y1 + round};
  }
};

// A stroke along a quadratic curve from a through control k to b, radius ra to rb.
struct Curve {
  std::vector<Capsule> parts;
  Curve(Vec a, Vec k, Vec b, float ra, float rb, int steps = 10) {
    Vec prev = a;
    for (int i = 1; i <= steps; ++i) {
      float t = float(i) / steps, u = 1 - t;
      Vec q = a * (u * u) + k * (2 * u * t) + b * (t * t);
      float r0 = ra + (rb - ra) * (float(i - 1) / steps), r1 = ra + (rb - ra) * t;
      parts.emplace_back(prev, q, r0, r1);
      prev = q;
    }
  }
  float operator()(Vec p) const {
    float d = 1e9f;
    for (const auto& c : parts) d = std::min(d, c(p));
    return d;
  }
  Box box() const {
    Box b = parts[0].box();
    for (const auto& c : parts) b = unite(b, c.box());
    return b;
  }
};

// A turned coordinate frame: origin o, unit axis u; local y runs along (-u.y, u.x).
struct Frame {
  Vec o, u;
  Vec local(Vec p) const {
    Vec d = p - o;
    return {dot(d, u), d.x * -u.y + d.y * u.x};
  }
  Vec scene(Vec l) const { return o + u * l.x + Vec{-u.y, u.x} * l.y; }
};

// A shape given in a frame's local coordinates.
template <class S>
struct InFrame {
  Frame f;
  S s;
  float operator()(Vec p) const { return s(f.local(p)); }
  Box box() const {
    Box b = s.box();
    Vec c[4] = {f.scene({b.x0, b.y0}), f.scene({b.x1, b.y0}), f.scene({b.x0, b.y1}), f.scene({b.x1, b.y1})};
    Box out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto q : c) out = unite(out, {q.x, q.y, q.x, q.y});
    return out;
  }
};
template <class S>
InFrame<S> inFrame(Frame f, S s) {
  return {f, std::move(s)};
}

// Distance from an implicit function f (negative inside) by its numeric gradient.
template <class F>
float implicitDistance(const F& f, Vec p) {
  const float h = 0.35f;
  float v = f(p);
  float gx = (f({p.x + h, p.y}) - f({p.x - h, p.y})) / (2 * h);
  float gy = (f({p.x, p.y + h}) - f({p.x, p.y - h})) / (2 * h);
  float g = std::sqrt(gx * gx + gy * gy);
  return g > 1e-6f ? v / g : v * 1e3f;
}

// ---- canvas ----------------------------------------------------------------

class Canvas {
public:
  // A scene point p lands on device pixel p * scale + offset.
  Canvas(int w, int h, float scale = 1, float ox = 0, float oy = 0)
      : w_(w), h_(h), scale_(scale), ox_(ox), oy_(oy), px_(static_cast<std::size_t>(w * h)) {}

  int width() const { return w_; }
  Vec toDevice(Vec scene) const { return {scene.x * scale_ + ox_, scene.y * scale_ + oy_}; }
  Vec toScene(Vec device) const { return {(device.x - ox_) / scale_, (device.y - oy_) / scale_}; }
  int height() const { return h_; }
  float scale() const { return scale_; }
  const std::vector<Rgb>& pixels() const { return px_; }
  Rgb& at(int x, int y) { return px_[static_cast<std::size_t>(y * w_ + x)]; }

  // Paints `paint(p)` where `dist(p)` covers, inside the scene box `box`.
  // `feather` (scene units) softens the edge for shading; 0 is a crisp edge.
  template <class Dist, class Paint>
  void fill(Box box, const Dist& dist, const Paint& paint, float opacity = 1, float feather = 0) {
    float edge = std::max(1.0f, feather * scale_);
    float grow = feather + 1.5f / scale_;
    int x0 = std::max(0, static_cast<int>(std::floor((box.x0 - grow) * scale_ + ox_)));
    int y0 = std::max(0, static_cast<int>(std::floor((box.y0 - grow) * scale_ + oy_)));
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil((box.x1 + grow) * scale_ + ox_)));
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil((box.y1 + grow) * scale_ + oy_)));
    // Tiles far from the edge are wholly inside or outside. The distances are
    // not exact (approximations, max() of fields steeper than 1), so the test
    // keeps a wide margin.
    constexpr int kTile = 4;
    const float margin = 3.0f * 0.71f * kTile + edge;
    for (int ty = y0; ty <= y1; ty += kTile) {
      for (int tx = x0; tx <= x1; tx += kTile) {
        int ex = std::min(tx + kTile - 1, x1), ey = std::min(ty + kTile - 1, y1);
        float dc = dist(toScene({(tx + ex + 1) * 0.5f, (ty + ey + 1) * 0.5f})) * scale_;
        if (dc > margin) continue;
        bool inside = dc < -margin;
        for (int y = ty; y <= ey; ++y) {
          for (int x = tx; x <= ex; ++x) {
            Vec p{(x + 0.5f - ox_) / scale_, (y + 0.5f - oy_) / scale_};
            float cover = inside ? opacity : clamp01(0.5f - dist(p) * scale_ / edge) * opacity;
            if (cover <= 0) continue;
            Rgb& dst = at(x, y);
            if constexpr (std::is_same_v<Paint, Rgb>) dst = mix(dst, paint, cover);
            else dst = mix(dst, paint(p), cover);
          }
        }
      }
    }
  }
  template <class Shape, class Paint>
  void fill(const Shape& shape, const Paint& paint, float opacity = 1, float feather = 0) {
    fill(shape.box(), shape, paint, opacity, feather);
  }
  // Every pixel, by its scene point.
  template <class Paint>
  void paintAll(const Paint& paint) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) at(x, y) = paint(Vec{(x + 0.5f - ox_) / scale_, (y + 0.5f - oy_) / scale_});
  }

private:
  int w_, h_;
  float scale_, ox_, oy_;
  std::vector<Rgb> px_;
};

// Draws `src` onto `dst` where both show the same scene at different scales,
// averaging a 2 x 2 grid of bilinear samples per destination pixel.
void resample(const Canvas& src, Canvas& dst);

// ---- palettes --------------------------------------------------------------

using Palette = std::array<std::array<std::uint8_t, 3>, 256>;

// Colour counts at 5 bits per channel, with exact sums for the box means.
class Histogram {
public:
  Histogram() : count_(kBins, 0), sum_(kBins * 3, 0) {}
  void add(const Canvas& c);
  void add(Rgb c, std::uint32_t weight);
  void merge(const Histogram& other);
  // Median cut down to `colours` entries, sorted dark to light.
  Palette medianCut(int colours = 256) const;

  static constexpr int kBins = 32 * 32 * 32;

private:
  std::vector<std::uint32_t> count_;
  std::vector<std::uint64_t> sum_;
};

// Nearest palette entry for every 5-bit colour, with a light ordered dither
// (half a bin: enough to break up bands, not enough to show as grain).
class ColourMap {
public:
  explicit ColourMap(const Palette& palette);
  std::uint8_t index(Rgb c, int x, int y) const;
  void map(const Canvas& c, std::uint8_t* out) const;

private:
  std::vector<std::uint8_t> lut_;
};

}  // namespace ternolk::demo::raster
