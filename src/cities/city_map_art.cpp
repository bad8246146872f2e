#include "cities/city_map_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "cities/city_record.h"
#include "ui/theme.h"

namespace ternolk::cities {

namespace theme = ui::theme;

const std::array<MapSpot, 50> kMapSpots = {{
    {367, 64, "요동"}, {296, 87, "북평"},  {244, 88, "계"},    {261, 113, "발해"}, {286, 128, "평원"},
    {244, 148, "업"},  {207, 115, "진양"}, {211, 146, "상당"}, {308, 144, "제남"}, {338, 134, "북해"},
    {271, 165, ""},    {238, 181, ""},     {322, 179, ""},     {300, 175, ""},     {284, 194, ""},
    {250, 202, ""},    {271, 222, ""},     {205, 183, ""},     {174, 186, ""},     {135, 187, ""},
    {90, 182, ""},     {65, 157, ""},      {70, 128, ""},      {343, 198, ""},     {309, 227, ""},
    {292, 254, ""},    {336, 230, ""},     {362, 237, ""},     {376, 269, ""},     {314, 285, ""},
    {283, 289, ""},    {209, 209, ""},     {225, 227, ""},     {197, 240, ""},     {161, 228, ""},
    {250, 247, ""},    {215, 266, ""},     {240, 301, ""},     {191, 291, ""},     {246, 339, ""},
    {200, 327, ""},    {126, 215, ""},     {94, 208, ""},      {154, 254, ""},     {104, 240, ""},
    {123, 279, ""},    {79, 278, ""},      {88, 335, ""},      {28, 338, ""},      {46, 379, ""},
}};

// Fills the square with the given colour, then draws a white ring two pixels thick: coordinates 1,
// 2, 11 and 12 on either axis. Pixel 0 and the inner 3 to 10 keep the fill. kMarkerSize must be at
// least 13 for the ring to fit.
QImage markerImage(const QColor& fill) {
  QImage img(kMarkerSize, kMarkerSize, QImage::Format_RGB32);
  img.fill(fill);
  for (int y = 1; y <= 12; ++y)
    for (int x = 1; x <= 12; ++x)
      if (x <= 2 || x >= 11 || y <= 2 || y >= 11) img.setPixelColor(x, y, Qt::white);
  return img;
}

namespace {

using Points = std::initializer_list<QPointF>;

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smooth(const std::vector<QPointF>& pts, bool closed) {
  QPainterPath path;
  const int n = static_cast<int>(pts.size());
  // A curve needs two points; with fewer the caller gets an empty path, which draws nothing.
  if (n < 2) return path;
  // Gives each segment its neighbours beyond the ends. A closed curve wraps round, and the added n
  // is needed because -1 % n is -1 in C++: with n = 5, index -1 becomes 4. An open curve repeats
  // its end point instead.
  auto at = [&](int i) {
    if (closed) return pts[(i % n + n) % n];
    return pts[qBound(0, i, n - 1)];
  };
  path.moveTo(pts[0]);
  // A closed curve has one segment more, the one that runs from the last point back to the first.
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // The control points lie a sixth of the neighbours' distance away, which gives both segments
    // at a point the same tangent. For the open points (0,0), (6,0), (12,6) the first segment has
    // p0 = p1 = (0,0), so its controls are (1,0) and (6,0) - (2,1) = (4,-1).
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
  }
  if (closed) path.closeSubpath();
  return path;
}

// Deterministic noise so every run paints the same map.
struct Noise {
  // The seed must not be zero: the xorshift steps in next() turn zero into zero, and all the noise
  // would then be the same.
  std::uint32_t x;
  std::uint32_t next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  // Yields 0 up to 0.9999 in steps of 0.0001, so 1 itself is not reached.
  qreal unit() { return (next() % 10000) / 10000.0; }
};

QPainterPath landPath() {
  // Clockwise along the coast, from the map's top-left corner; the open sea
  // lies east and south-east.
  const QRectF m = kMapRect;
  std::vector<QPointF> coast = {
      {424, 56},  {413, 64},  {402, 76},  {393, 88},  {381, 97},  {367, 105}, {355, 113}, {348, 105}, {343, 95},
      {334, 88},  {323, 93},  {317, 103}, {310, 114}, {304, 123}, {312, 130}, {326, 130}, {342, 128}, {358, 129},
      {374, 127}, {389, 131}, {398, 138}, {392, 146}, {378, 154}, {366, 160}, {359, 171}, {359, 184}, {364, 196},
      {368, 209}, {371, 221}, {383, 226}, {392, 233}, {398, 243}, {402, 256}, {407, 268}, {404, 286}, {396, 300},
      {382, 314}, {364, 326}, {346, 339}, {330, 353}, {312, 366}, {292, 380}, {270, 394}, {250, 405}, {232, 416},
  };
  QPainterPath coastPath = smooth(coast, false);
  QPainterPath land;
  land.moveTo(m.topLeft());
  land.lineTo(m.topRight());
  land.lineTo(coast.front());
  land.connectPath(coastPath);
  land.lineTo(m.bottomLeft());
  land.closeSubpath();
  return land;
}

QPainterPath river(Points pts) { return smooth(std::vector<QPointF>(pts), false); }

// Strokes the same path three times, widest first: a pale bank, the water, then a thin highlight.
// For width 2.6 the strokes are 5.0, 2.6 and 0.91 wide. The last pen and the empty brush stay set
// on the painter, so the next shape must set its own.
void drawRiver(QPainter& p, const QPainterPath& path, qreal width) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xf4, 0xec, 0xd4, 150), width + 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(QColor(0x3f, 0x6f, 0x8c), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(QColor(0x9c, 0xc4, 0xd4, 160), width * 0.35, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

// An ink-wash peak: a lit western face, a shaded eastern face and an ink ridge.
void drawPeak(QPainter& p, QPointF base, qreal h, Noise& rnd) {
  // The foot is 1.25 to about 1.6 times as wide as the peak is high, and the top leans at most
  // 0.15 h to either side. A peak of height 10 is thus 12.5 to 16 wide, with its top up to 1.5 off
  // centre.
  const qreal w = h * (1.25 + rnd.unit() * 0.35);
  const QPointF top = base + QPointF((rnd.unit() - 0.5) * h * 0.3, -h);
  const QPointF left = base + QPointF(-w / 2, 0), right = base + QPointF(w / 2, 0);
  // The faces meet at a foot point right of the middle, so the lit face has the larger share of
  // the base.
  const QPointF mid = base + QPointF(w * 0.08, 0);
  QPainterPath lit;
  lit.moveTo(left);
  lit.quadTo((left + top) / 2 + QPointF(-1, -1), top);
  lit.lineTo(mid);
  lit.closeSubpath();
  QPainterPath shade;
  shade.moveTo(top);
  shade.quadTo((top + right) / 2 + QPointF(1, -1), right);
  shade.lineTo(mid);
  shade.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xc9, 0xb0, 0x7c));
  p.drawPath(lit);
  p.setBrush(QColor(0x8d, 0x70, 0x45));
  p.drawPath(shade);
  QPainterPath ridge;
  // Repeats the outer curves of both faces, so the ink follows their edges; keep the control
  // offsets the same in all three paths.
  ridge.moveTo(left);
  ridge.quadTo((left + top) / 2 + QPointF(-1, -1), top);
  ridge.quadTo((top + right) / 2 + QPointF(1, -1), right);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x4a, 0x36, 0x1e), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(ridge);
  // a snow or light touch on the highest peaks
  if (h >= 10) {
    // Only main peaks get this touch. drawRange scales its height by up to 1.2, so a range of
    // height 9 can reach 10.8 but one of height 8 stops below 9.6, and even in the tallest range,
    // 12, a shoulder stays under 14.4 * 0.62, about 8.9.
    p.setPen(QPen(QColor(255, 252, 240, 200), 0.8));
    p.drawLine(top + QPointF(-1.2, 2.2), top);
  }
}

// Each base carries a main peak with a lower shoulder peak behind it.
void drawRange(QPainter& p, Points peaks, qreal h, Noise& rnd) {
  for (const auto& base : peaks) {
    // Heights vary from 0.8 to 1.2 of h, and the shoulder falls to the left or right with even
    // odds. It is drawn first, so the main peak covers the part where they overlap.
    const qreal mh = h * (0.8 + rnd.unit() * 0.4);
    const qreal side = rnd.unit() < 0.5 ? -1 : 1;
    drawPeak(p, base + QPointF(side * mh * 0.55, -1.5), mh * 0.62, rnd);
    drawPeak(p, base, mh, rnd);
  }
}

// Each wave is two arcs, 12 units long in all. Columns are 19 apart and the jitter adds less than
// 5, so neighbours in a row keep a gap of more than 2 and do not run into each other.
void drawWaves(QPainter& p, const QRectF& r, Noise& rnd) {
  p.setBrush(Qt::NoBrush);
  for (qreal y = r.top() + 8; y < r.bottom(); y += 11) {
    for (qreal x = r.left() + (static_cast<int>(y) % 22 ? 0 : 9); x < r.right(); x += 19) {
      const qreal jx = x + rnd.unit() * 5, jy = y + rnd.unit() * 3;
      QPainterPath wave;
      wave.moveTo(jx, jy);
      wave.quadTo(jx + 3, jy - 3, jx + 6, jy);
      wave.quadTo(jx + 9, jy - 3, jx + 12, jy);
      p.setPen(QPen(QColor(0xe8, 0xf1, 0xee, 95), 0.9));
      p.drawPath(wave);
    }
  }
}

void drawCompass(QPainter& p, QPointF c, qreal r) {
  p.save();
  p.setPen(QPen(QColor(0x4a, 0x36, 0x1e, 170), 0.8));
  p.setBrush(QColor(0xf1, 0xe4, 0xc4, 120));
  p.drawEllipse(c, r * 0.62, r * 0.62);
  for (int i = 0; i < 8; ++i) {
    // Screen y grows downwards, so subtracting a quarter turn makes i = 0 point up. The eight
    // points lie 45 degrees apart, and the even ones are long: with r = 17 they reach 17, the
    // others 9.35.
    const qreal a = i * M_PI / 4 - M_PI / 2;
    const qreal len = i % 2 == 0 ? r : r * 0.55;
    const QPointF tip = c + QPointF(qCos(a), qSin(a)) * len;
    // l and rr are the two side corners of the point, at right angles to its axis. Each half gets
    // its own colour, which makes the point look folded.
    const QPointF l = c + QPointF(qCos(a - M_PI / 2), qSin(a - M_PI / 2)) * (r * 0.14);
    const QPointF rr = c + QPointF(qCos(a + M_PI / 2), qSin(a + M_PI / 2)) * (r * 0.14);
    QPainterPath half1, half2;
    half1.moveTo(c);
    half1.lineTo(l);
    half1.lineTo(tip);
    half1.closeSubpath();
    half2.moveTo(c);
    half2.lineTo(rr);
    half2.lineTo(tip);
    half2.closeSubpath();
    const bool north = i == 0;
    p.setPen(Qt::NoPen);
    p.setBrush(north ? theme::color::seal : QColor(0x4a, 0x36, 0x1e));
    p.drawPath(half1);
    p.setBrush(north ? theme::color::seal.lighter(140) : QColor(0xe8, 0xd8, 0xb0));
    p.drawPath(half2);
    p.setPen(QPen(QColor(0x4a, 0x36, 0x1e), 0.6));
    p.setBrush(Qt::NoBrush);
    // Outlining the union leaves out the seam that the two halves share along the axis.
    p.drawPath(half1.united(half2));
  }
  p.setFont(theme::titleFont(10));
  p.setPen(theme::color::seal);
  // The text box ends two units above the tip of the north point, since it starts at r + 14 above
  // the centre and is 12 high.
  p.drawText(QRectF(c.x() - 8, c.y() - r - 14, 16, 12), Qt::AlignCenter, QStringLiteral("北"));
  p.restore();
}

void paintMap(QPainter& p) {
  const QRectF m = kMapRect;
  Noise rnd{0x2f6b1d35u};

  // sea
  QLinearGradient sea(m.topRight(), m.bottomLeft());
  sea.setColorAt(0, QColor(0x7f, 0xa8, 0xa6));
  sea.setColorAt(1, QColor(0x5f, 0x8d, 0x92));
  p.fillRect(m, sea);
  drawWaves(p, m, rnd);

  const QPainterPath land = landPath();
  // shallow water along the coast
  p.save();
  p.setClipRect(m);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xa6, 0xc8, 0xbf, 200), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(land);
  p.setPen(QPen(QColor(0xc4, 0xdc, 0xd0, 210), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(land);
  p.restore();

  // land: plains green-gold in the east, highland ochre in the west
  p.save();
  p.setClipPath(land);
  QLinearGradient ground(m.topLeft(), m.topRight());
  ground.setColorAt(0.0, QColor(0xd8, 0xc2, 0x8f));
  ground.setColorAt(0.3, QColor(0xe4, 0xd4, 0xa4));
  ground.setColorAt(0.7, QColor(0xe6, 0xdd, 0xb0));
  ground.setColorAt(1.0, QColor(0xdd, 0xd9, 0xa8));
  p.fillRect(m, ground);
  // the southern lands greener, the northern steppe paler
  QRadialGradient south(QPointF(250, 360), 190);
  south.setColorAt(0, QColor(0x9c, 0xb0, 0x6c, 90));
  south.setColorAt(1, QColor(0x9c, 0xb0, 0x6c, 0));
  p.fillRect(m, south);
  QRadialGradient steppe(QPointF(150, 40), 160);
  steppe.setColorAt(0, QColor(0xf4, 0xe6, 0xbc, 140));
  steppe.setColorAt(1, QColor(0xf4, 0xe6, 0xbc, 0));
  p.fillRect(m, steppe);
  QRadialGradient plateau(QPointF(10, 250), 120);
  plateau.setColorAt(0, QColor(0xa8, 0x86, 0x58, 110));
  plateau.setColorAt(1, QColor(0xa8, 0x86, 0x58, 0));
  p.fillRect(m, plateau);
  // paper specks
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 900; ++i) {
    const QPointF at(m.left() + rnd.unit() * m.width(), m.top() + rnd.unit() * m.height());
    p.setBrush(QColor(0x6a, 0x4a, 0x20, 8 + static_cast<int>(rnd.next() % 14)));
    p.drawEllipse(at, 0.7, 0.7);
  }
  // desert dots inside the great northern bend of the Yellow River
  p.setBrush(QColor(0x9a, 0x7a, 0x40, 90));
  for (int i = 0; i < 70; ++i) {
    const QPointF at(128 + rnd.unit() * 54, 64 + rnd.unit() * 46);
    p.drawEllipse(at, 0.6, 0.6);
  }

  // lakes
  p.setPen(QPen(QColor(0x3f, 0x6f, 0x8c), 0.8));
  p.setBrush(QColor(0x88, 0xb2, 0xbc));
  p.drawEllipse(QPointF(342, 217), 5, 3.2);    // on the Huai
  p.drawEllipse(QPointF(250, 266), 6, 3.6);    // Dongting
  p.drawEllipse(QPointF(296, 272), 5.5, 3.4);  // Poyang
  p.drawEllipse(QPointF(375, 252), 4.5, 3.2);  // Tai
  // rivers: the Yellow River with the Wei, the Yangtze with the Han, the Huai
  drawRiver(p, river({{14, 178},  {34, 172},  {56, 160},  {76, 150},  {90, 128},  {100, 104}, {112, 80},  {126, 64},
                      {150, 56},  {174, 58},  {188, 70},  {192, 92},  {194, 120}, {196, 150}, {199, 172}, {207, 179},
                      {222, 178}, {240, 174}, {256, 167}, {268, 155}, {277, 142}, {282, 130}, {292, 123}, {306, 120}}),
            2.4);
  drawRiver(p, river({{104, 206}, {128, 209}, {156, 209}, {178, 206}, {192, 197}, {199, 182}}), 1.3);
  drawRiver(p, river({{14, 296},  {34, 306},  {56, 316},  {78, 318},  {100, 310}, {118, 302}, {140, 298}, {160, 288},
                      {178, 280}, {196, 282}, {212, 288}, {232, 290}, {248, 284}, {262, 274}, {278, 278}, {296, 280},
                      {312, 274}, {326, 262}, {340, 254}, {357, 243}, {364, 231}, {376, 223}}),
            2.6);
  drawRiver(
      p,
      river(
          {{122, 236}, {146, 236}, {160, 225}, {180, 226}, {200, 233}, {218, 237}, {228, 252}, {240, 264}, {262, 274}}),
      1.4);
  drawRiver(
      p,
      river(
          {{232, 214}, {246, 221}, {262, 223}, {282, 216}, {302, 219}, {320, 219}, {342, 217}, {356, 222}, {370, 218}}),
      1.3);

  // mountains, drawn north to south so nearer ranges overlap farther ones
  drawRange(p, {{30, 120}, {48, 108}, {22, 100}, {60, 92}, {40, 84}}, 10, rnd);                         // Qilian
  drawRange(p, {{214, 80}, {230, 74}, {276, 76}, {292, 70}, {318, 70}, {200, 86}, {254, 70}}, 9, rnd);  // Yan
  drawRange(p, {{234, 106}, {237, 122}, {234, 138}}, 9, rnd);                                           // Taihang
  drawRange(p, {{334, 170}}, 7, rnd);                                                                   // Tai
  drawRange(p, {{26, 216}, {44, 232}, {22, 254}, {46, 266}, {28, 286}, {62, 240}, {30, 196}, {66, 214}}, 12,
            rnd);                                                                                  // western plateau
  drawRange(p, {{152, 226}, {168, 222}, {186, 224}, {200, 222}}, 9, rnd);                          // Qinling
  drawRange(p, {{136, 254}, {148, 266}}, 8, rnd);                                                  // Daba
  drawRange(p, {{66, 356}, {78, 404}, {118, 372}, {104, 394}, {30, 380}}, 9, rnd);                 // southwest uplands
  drawRange(p, {{150, 344}, {172, 356}, {196, 364}, {222, 374}, {136, 362}, {160, 396}}, 9, rnd);  // Nanling
  drawRange(p, {{300, 332}, {318, 320}, {288, 350}}, 8, rnd);                                      // Wuyi
  p.restore();

  // coastline in ink
  p.save();
  p.setClipRect(m);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x4a, 0x3a, 0x24), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(land);
  // islands
  p.setBrush(QColor(0xe4, 0xd8, 0xa8));
  for (const auto& [c, rx, ry] : std::initializer_list<std::tuple<QPointF, qreal, qreal>>{{{379, 119}, 2.4, 1.4},
                                                                                          {{387, 116}, 1.6, 1.1},
                                                                                          {{414, 262}, 3.2, 1.8},
                                                                                          {{418, 272}, 2, 1.3},
                                                                                          {{360, 340}, 2.2, 1.4}})
    p.drawEllipse(c, rx, ry);
  p.restore();

  drawCompass(p, QPointF(392, 382), 17);

  // frame: ink line, gold fillet, a soft shadow into the map
  p.save();
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(QColor(0x20, 0x12, 0x08, 60 - i * 14), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
  }
  p.setPen(QPen(theme::color::lacquer, 2));
  p.drawRect(m.adjusted(-1, -1, 1, 1));
  p.setPen(QPen(theme::color::gold, 1));
  p.drawRect(m.adjusted(-2.5, -2.5, 2.5, 2.5));
  p.restore();

  // the plate that carries the name of the city under the mouse
  p.save();
  const QRectF plate(24, 58, 82, 26);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(plate.translated(1, 1.5), 4, 4);
  QLinearGradient g(plate.topLeft(), plate.bottomLeft());
  g.setColorAt(0, theme::color::parchment);
  g.setColorAt(1, theme::color::parchmentShade);
  p.setBrush(g);
  p.setPen(QPen(theme::color::goldDark, 1));
  p.drawRoundedRect(plate, 4, 4);
  p.setPen(QPen(theme::color::gold, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(plate.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
  p.restore();
}

// The caption of a value field is the field table's label.
void drawValueLabel(QPainter& p, int x, int y, int w, CityRow field) {
  const std::string_view text = fieldSpec(field).label;
  theme::drawText(p, QRect(x, y - 1, w, 20), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), 13,
                  true, Qt::AlignRight | Qt::AlignVCenter);
}

// A dark well behind a value field, so the field reads as sunk into the panel.
void drawFieldWell(QPainter& p, int x, int y, int w, int h) {
  p.save();
  p.setPen(Qt::NoPen);
  // The light rectangle goes down first, half a unit right of and below the gold one of equal
  // size. Only a thin light edge stays visible at the right and bottom, and that makes the well
  // look sunk.
  p.setBrush(QColor(255, 250, 235, 190));
  p.drawRoundedRect(QRectF(x - 1.5, y - 1.5, w + 4, h + 4), 3, 3);
  p.setBrush(theme::color::goldDark);
  p.drawRoundedRect(QRectF(x - 2, y - 2, w + 4, h + 4), 3, 3);
  p.restore();
}

}  // namespace

void paintCityBackground(QPainter& p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  paintMap(p);

  // right panel
  theme::drawGroup(p, QRect(431, 42, 164, 104), QStringLiteral("도시"));
  theme::drawGroup(p, QRect(431, 166, 164, 138), QStringLiteral("내정"));
  theme::drawGroup(p, QRect(431, 322, 164, 88), QStringLiteral("군비"));
  drawValueLabel(p, 440, 118, 44, cityRow("population"));
  drawFieldWell(p, 490, 118, 88, 18);
  const struct {
    int y;
    CityRow field;
  } rows[] = {{181, cityRow("development")},
              {205, cityRow("commerce")},
              {229, cityRow("technology")},
              {253, cityRow("defence")},
              {277, cityRow("order")}};
  for (const auto& r : rows) {
    drawValueLabel(p, 444, r.y, 52, r.field);
    drawFieldWell(p, 504, r.y, 69, 18);
  }
  const struct {
    int y;
    CityRow field;
  } money[] = {{336, cityRow("gold")}, {360, cityRow("food")}, {383, cityRow("soldiers")}};
  // Seven digits each: as wide as 인구's box, so the largest value stands whole.
  for (const auto& r : money) {
    drawValueLabel(p, 440, r.y, 44, r.field);
    drawFieldWell(p, 490, r.y, 88, 18);
  }

  // seal behind the slot number
  const QRectF seal(15, 423, 32, 42);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(seal.translated(1, 1.5), 4, 4);
  QLinearGradient sg(seal.topLeft(), seal.bottomRight());
  sg.setColorAt(0, theme::color::seal.lighter(115));
  sg.setColorAt(1, theme::color::seal.darker(125));
  p.setBrush(sg);
  p.setPen(QPen(theme::color::goldDark, 1));
  p.drawRoundedRect(seal, 4, 4);
  p.setPen(QPen(QColor(0xf2, 0xda, 0x8e, 150), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(seal.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
  p.restore();
}

}  // namespace ternolk::cities
