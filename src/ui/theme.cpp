/*
 * Paints the shared look of the windows in code: backgrounds, buttons, cards, group frames, icons
 * and the style sheets that go with them. Pixmaps start on a transparent canvas(), and
 * renderButton() runs one drawing function for the states 0 normal, 1 pressed and 2 disabled.
 * Named window backgrounds and the icon and text buttons are kept in static caches; cards and
 * windowBackground() are painted anew on each call. Making pixmaps needs the GUI application to
 * exist. The public functions that paint on a caller's painter wrap their work in save() and
 * restore(), so its pen, brush and font come back unchanged.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRadialGradient>
#include <QScreen>
#include <QWidget>
#include <QtMath>
#include <cstdint>

namespace ternolk::ui::theme {
namespace {

QPixmap canvas(QSize size, qreal dpr) {
  // A ratio of 0 or less asks for the largest screen ratio. Sizes are rounded up so a fraction of
  // a pixel is not cut: 101 wide at 1.5 is 151.5, so 152 device pixels. The fill is needed because
  // a new pixmap has undefined content.
  if (dpr <= 0) dpr = deviceRatio();
  QPixmap pm(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  return pm;
}

// Deterministic specks so every run draws the same paper.
void paperGrain(QPainter& p, const QRectF& r, int seed) {
  // Xorshift generator. A zero state would stay zero for ever, hence the non-zero start that the
  // seed is added to. Each next() moves the state on, so adding, dropping or reordering a call
  // below changes the later specks of the picture.
  std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  p.save();
  p.setPen(Qt::NoPen);
  // One speck for 55 square pixels: 400x300 gives 2181, and the later loop then draws 2181 / 60 =
  // 36 fibres. A very small area gives none.
  const int n = static_cast<int>(r.width() * r.height() / 55);
  for (int i = 0; i < n; ++i) {
    const qreal px = r.left() + (next() % 10000) / 10000.0 * r.width();
    const qreal py = r.top() + (next() % 10000) / 10000.0 * r.height();
    // Opacity runs from 6 to 19 of 255, with 6 more for the light specks, so the grain stays
    // faint. About two in three specks are dark.
    const int a = 6 + static_cast<int>(next() % 14);
    const bool dark = next() % 3 != 0;
    p.setBrush(dark ? QColor(0x6a, 0x4a, 0x20, a) : QColor(255, 255, 240, a + 6));
    const qreal s = 0.6 + (next() % 100) / 100.0 * 1.4;
    p.drawEllipse(QPointF(px, py), s, s * (0.5 + (next() % 100) / 100.0));
  }
  // A few long fibres.
  for (int i = 0; i < n / 60; ++i) {
    const qreal px = r.left() + (next() % 10000) / 10000.0 * r.width();
    const qreal py = r.top() + (next() % 10000) / 10000.0 * r.height();
    const qreal len = 6 + next() % 18;
    const qreal ang = (next() % 628) / 100.0;
    p.setPen(QPen(QColor(0x7a, 0x5a, 0x2a, 18), 0.7));
    p.drawLine(QPointF(px, py), QPointF(px + len * qCos(ang), py + len * qSin(ang)));
  }
  p.restore();
}

void parchmentField(QPainter& p, const QRectF& r, int seed) {
  // The radius is 0.72 of the longer side. In a square field the corners are 0.707 sides from the
  // centre, so they nearly reach the darkest shade; in a 600x400 field they are 361 of 432 away
  // and stay lighter.
  QRadialGradient g(r.center(), qMax(r.width(), r.height()) * 0.72);
  g.setColorAt(0.0, color::parchment.lighter(103));
  g.setColorAt(0.7, color::parchment);
  g.setColorAt(1.0, color::parchmentShade);
  p.fillRect(r, g);
  paperGrain(p, r, seed);
}

void lacquerFill(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0.0, color::lacquerLight);
  g.setColorAt(0.45, color::lacquer);
  g.setColorAt(1.0, color::lacquerDeep);
  p.fillRect(r, g);
}

// Small gold bracket in a corner; sx, sy give the direction into the window.
void cornerBracket(QPainter& p, QPointF c, int sx, int sy, qreal len) {
  // One path holds two L shapes, the outer with arms of len and an inner one 3.5 pixels further in
  // whose arms stop at 0.55 len. At the bottom right both signs are -1, which mirrors it towards
  // the middle.
  QPainterPath path;
  path.moveTo(c + QPointF(sx * len, 0));
  path.lineTo(c);
  path.lineTo(c + QPointF(0, sy * len));
  path.moveTo(c + QPointF(sx * len * 0.55, sy * 3.5));
  path.lineTo(c + QPointF(sx * 3.5, sy * 3.5));
  path.lineTo(c + QPointF(sx * 3.5, sy * len * 0.55));
  p.setPen(QPen(color::goldLight, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(color::gold);
  p.drawEllipse(c + QPointF(sx * 7.5, sy * 7.5), 1.6, 1.6);
}

// Draws a six-sided plate centred at the top edge, 25 high from y 1. It is 56 wider than its text
// but leaves at least 20 pixels free on each side: a 120 pixel title in a 500 wide window gets
// 176, starting at x 162. The title is not shortened when the limit applies.
void titlePlaque(QPainter& p, QSize size, const QString& title) {
  QFont f = titleFont(15);
  QFontMetricsF fm(f);
  const qreal w = qMin<qreal>(size.width() - 40, fm.horizontalAdvance(title) + 56);
  const QRectF r((size.width() - w) / 2.0, 1, w, 25);
  QPainterPath plaque;
  plaque.moveTo(r.left() + 10, r.top());
  plaque.lineTo(r.right() - 10, r.top());
  plaque.lineTo(r.right(), r.center().y());
  plaque.lineTo(r.right() - 10, r.bottom());
  plaque.lineTo(r.left() + 10, r.bottom());
  plaque.lineTo(r.left(), r.center().y());
  plaque.closeSubpath();
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawPath(plaque.translated(0, 1.5));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, color::lacquerLight);
  g.setColorAt(1, color::lacquerDeep);
  p.setBrush(g);
  p.setPen(QPen(color::gold, 1.2));
  p.drawPath(plaque);
  p.setPen(QPen(color::goldDark, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(plaque.translated(0, 0));
  p.setPen(QPen(QColor(0xf2, 0xda, 0x8e, 90), 0.8));
  QRectF inner = r.adjusted(4, 3, -4, -3);
  QPainterPath in;
  in.moveTo(inner.left() + 9, inner.top());
  in.lineTo(inner.right() - 9, inner.top());
  in.lineTo(inner.right(), inner.center().y());
  in.lineTo(inner.right() - 9, inner.bottom());
  in.lineTo(inner.left() + 9, inner.bottom());
  in.lineTo(inner.left(), inner.center().y());
  in.closeSubpath();
  p.drawPath(in);
  p.setFont(f);
  p.setPen(QColor(0, 0, 0, 150));
  p.drawText(r.translated(0, 1), Qt::AlignCenter, title);
  p.setPen(color::goldLight);
  p.drawText(r, Qt::AlignCenter, title);
  p.restore();
}

// Outlines are laid out in a 100 by 100 box that drawIcon() scales to the wanted size, so the
// numbers below are hundredths of the icon.
QPainterPath unitPath(Icon icon) {
  QPainterPath path;
  // With the winding rule, overlapping parts drawn in the same direction stay solid. Under the
  // default odd-even rule a shared area, such as the arrow's shaft and head in Save, would turn
  // into a hole.
  path.setFillRule(Qt::WindingFill);
  switch (icon) {
    case Icon::Open: {
      QPainterPath back;
      back.moveTo(10, 24);
      back.lineTo(36, 24);
      back.lineTo(43, 31);
      back.lineTo(80, 31);
      back.quadTo(84, 31, 84, 35);
      back.lineTo(84, 44);
      back.lineTo(24, 44);
      back.lineTo(10, 74);
      back.closeSubpath();
      path.addPath(back);
      QPainterPath front;
      front.moveTo(25, 49);
      front.lineTo(94, 49);
      front.lineTo(79, 82);
      front.lineTo(8, 82);
      front.closeSubpath();
      path.addPath(front);
      break;
    }
    case Icon::Generals:
    case Icon::NewGenerals: {
      const qreal dx = icon == Icon::NewGenerals ? -8 : 0;
      QPainterPath h;
      // crest plume
      h.moveTo(50 + dx, 6);
      h.cubicTo(58 + dx, 10, 58 + dx, 18, 53 + dx, 24);
      h.lineTo(47 + dx, 24);
      h.cubicTo(43 + dx, 18, 44 + dx, 10, 50 + dx, 6);
      // dome
      h.moveTo(22 + dx, 60);
      h.cubicTo(22 + dx, 36, 35 + dx, 24, 50 + dx, 24);
      h.cubicTo(65 + dx, 24, 78 + dx, 36, 78 + dx, 60);
      h.closeSubpath();
      // brim
      h.addRoundedRect(QRectF(14 + dx, 58, 72, 10), 4, 4);
      // neck guards
      h.moveTo(20 + dx, 68);
      h.lineTo(36 + dx, 68);
      h.lineTo(36 + dx, 82);
      h.lineTo(18 + dx, 94);
      h.closeSubpath();
      h.moveTo(80 + dx, 68);
      h.lineTo(64 + dx, 68);
      h.lineTo(64 + dx, 82);
      h.lineTo(82 + dx, 94);
      h.closeSubpath();
      path.addPath(h);
      if (icon == Icon::NewGenerals) {
        QPainterPath plus;
        plus.setFillRule(Qt::WindingFill);
        plus.addRoundedRect(QRectF(75, 52, 12, 42), 3, 3);
        plus.addRoundedRect(QRectF(60, 67, 42, 12), 3, 3);
        QPainterPath clearance;
        clearance.addRoundedRect(QRectF(55, 47, 52, 52), 8, 8);
        // Order matters: the clearance, 5 wider than the plus on each side, is cut out of the
        // helmet first and the plus joined after it; the other way round would cut the plus away
        // too. simplified() merges its two bars into one outline.
        path = path.subtracted(clearance).united(plus.simplified());
      }
      break;
    }
    case Icon::Cities: {
      // roof with lifted eaves
      path.moveTo(8, 40);
      path.cubicTo(26, 36, 38, 26, 50, 14);
      path.cubicTo(62, 26, 74, 36, 92, 40);
      path.lineTo(84, 46);
      path.lineTo(16, 46);
      path.closeSubpath();
      path.addRect(QRectF(26, 46, 48, 10));  // gate tower
      // wall with crenellations
      QPainterPath wall;
      wall.moveTo(6, 94);
      wall.lineTo(6, 58);
      // Each pass draws a 7 wide tooth at height 58 and an 8.33 wide notch down at 64. The last
      // pass leaves out the climb back to 58, as the wall's right side follows.
      for (int i = 0; i < 6; ++i) {
        const qreal x = 6 + i * 15.33;
        wall.lineTo(x + 7, 58);
        wall.lineTo(x + 7, 64);
        wall.lineTo(x + 15.33, 64);
        if (i < 5) wall.lineTo(x + 15.33, 58);
      }
      wall.lineTo(94, 94);
      wall.closeSubpath();
      QPainterPath gate;
      gate.moveTo(38, 94);
      gate.lineTo(38, 80);
      // Qt counts angles anticlockwise, so from 180 a sweep of -180 runs over the top to the right
      // jamb; +180 would bulge downwards.
      gate.arcTo(QRectF(38, 68, 24, 24), 180, -180);
      gate.lineTo(62, 94);
      gate.closeSubpath();
      path.addPath(wall.subtracted(gate));
      break;
    }
    case Icon::Quit: {
      QPainterPath ring;
      ring.addEllipse(QPointF(50, 54), 36, 36);
      QPainterPath hole;
      hole.addEllipse(QPointF(50, 54), 25, 25);
      QPainterPath gap;
      gap.moveTo(50, 54);
      gap.lineTo(28, 6);
      gap.lineTo(72, 6);
      gap.closeSubpath();
      path.addPath(ring.subtracted(hole).subtracted(gap));
      path.addRoundedRect(QRectF(44, 8, 12, 46), 6, 6);
      break;
    }
    case Icon::Forces: {
      path.addRoundedRect(QRectF(16, 8, 8, 88), 3, 3);
      path.addEllipse(QPointF(20, 8), 6, 6);
      QPainterPath flag;
      flag.moveTo(26, 14);
      flag.cubicTo(46, 8, 64, 20, 88, 14);
      flag.lineTo(76, 34);
      flag.lineTo(88, 54);
      flag.cubicTo(64, 60, 46, 48, 26, 54);
      flag.closeSubpath();
      path.addPath(flag);
      break;
    }
    case Icon::Corps: {
      for (int s : {-1, 1}) {
        QPainterPath spear;
        spear.addRoundedRect(QRectF(-3.5, -30, 7, 78), 3, 3);
        spear.moveTo(0, -50);
        spear.lineTo(9, -30);
        spear.lineTo(0, -24);
        spear.lineTo(-9, -30);
        spear.closeSubpath();
        spear.addRect(QRectF(-11, -32, 22, 5));
        QTransform t;
        // The last call acts on the points first: the upright spear, drawn around 0,0, is turned
        // by 38 degrees either way and then moved to 50,54. Swapped, the move would be rotated too
        // and the spears would land apart.
        t.translate(50, 54);
        t.rotate(s * 38);
        path.addPath(t.map(spear));
      }
      break;
    }
    case Icon::Save: {
      path.addRoundedRect(QRectF(42, 8, 16, 40), 3, 3);
      path.moveTo(24, 44);
      path.lineTo(76, 44);
      path.lineTo(50, 70);
      path.closeSubpath();
      path.moveTo(10, 62);
      path.lineTo(22, 62);
      path.lineTo(22, 80);
      path.lineTo(78, 80);
      path.lineTo(78, 62);
      path.lineTo(90, 62);
      path.lineTo(90, 92);
      path.lineTo(10, 92);
      path.closeSubpath();
      break;
    }
    case Icon::Close: {
      QPainterPath bar;
      bar.addRoundedRect(QRectF(-8, -40, 16, 80), 4, 4);
      for (int a : {45, -45}) {
        QTransform t;
        t.translate(50, 50);
        t.rotate(a);
        path.addPath(t.map(bar));
      }
      break;
    }
    case Icon::Ok: {
      path.moveTo(8, 54);
      path.lineTo(20, 42);
      path.lineTo(40, 62);
      path.lineTo(80, 18);
      path.lineTo(92, 30);
      path.lineTo(40, 86);
      path.closeSubpath();
      break;
    }
    case Icon::Items: {
      QPainterPath s;
      s.moveTo(50, 4);
      s.lineTo(58, 16);
      s.lineTo(56, 66);
      s.lineTo(44, 66);
      s.lineTo(42, 16);
      s.closeSubpath();
      s.addRoundedRect(QRectF(26, 64, 48, 8), 3, 3);
      s.addRect(QRectF(46, 72, 8, 16));
      s.addEllipse(QPointF(50, 92), 6, 6);
      QTransform t;
      // Read from the bottom up: the middle goes to 0,0, the sword turns 35 degrees, and the
      // middle goes back, so it turns about 50,50 and stays in the box.
      t.translate(50, 50);
      t.rotate(35);
      t.translate(-50, -50);
      path.addPath(t.map(s));
      break;
    }
    case Icon::Face: {
      path.addEllipse(QPointF(50, 34), 20, 22);
      path.moveTo(12, 94);
      path.cubicTo(12, 66, 30, 58, 50, 58);
      path.cubicTo(70, 58, 88, 66, 88, 94);
      path.closeSubpath();
      break;
    }
    case Icon::Import: {
      QPainterPath frame;
      frame.addRoundedRect(QRectF(8, 30, 84, 64), 6, 6);
      QPainterPath inner;
      inner.addRect(QRectF(17, 39, 66, 46));
      QPainterPath hill;
      hill.moveTo(20, 84);
      hill.lineTo(40, 60);
      hill.lineTo(52, 72);
      hill.lineTo(62, 64);
      hill.lineTo(80, 84);
      hill.closeSubpath();
      QPainterPath arrow;
      arrow.addRoundedRect(QRectF(44, 2, 12, 28), 3, 3);
      arrow.moveTo(32, 24);
      arrow.lineTo(68, 24);
      arrow.lineTo(50, 44);
      arrow.closeSubpath();
      QPainterPath gapAroundArrow;
      gapAroundArrow.moveTo(26, 20);
      gapAroundArrow.lineTo(74, 20);
      gapAroundArrow.lineTo(50, 50);
      gapAroundArrow.closeSubpath();
      // The gap is a larger triangle than the arrowhead and is cut from the frame alone; hill and
      // arrow are joined afterwards, so neither is cut and the arrow gets a free margin where it
      // crosses the frame.
      path = frame.subtracted(inner).subtracted(gapAroundArrow).united(hill).united(arrow);
      break;
    }
    case Icon::Prev:
      path.moveTo(70, 14);
      path.lineTo(70, 86);
      path.lineTo(22, 50);
      path.closeSubpath();
      break;
    case Icon::Next:
      path.moveTo(30, 14);
      path.lineTo(30, 86);
      path.lineTo(78, 50);
      path.closeSubpath();
      break;
  }
  return path;
}

void medallion(QPainter& p, QSizeF size, Icon icon, int state /*0 normal, 1 pressed, 2 disabled*/) {
  // The shorter side less 1 is the diameter, centred in the given size. On 40x40 that is 39, with
  // a rim of 3.3, a face of 32.4 and an icon of 21.4; below about 23.5 the rim stays at its
  // minimum of 2.
  const qreal d = qMin(size.width(), size.height()) - 1;
  const QRectF ring((size.width() - d) / 2, (size.height() - d) / 2, d, d);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // drop shadow
  if (state != 1) {
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(ring.translated(0.6, 1.0));
  }
  // rim
  QLinearGradient rim(ring.topLeft(), ring.bottomRight());
  if (state == 2) {
    rim.setColorAt(0, QColor(0xc8, 0xc0, 0xb4));
    rim.setColorAt(1, QColor(0x6c, 0x66, 0x5e));
  } else if (state == 1) {
    rim.setColorAt(0, color::goldDark);
    rim.setColorAt(1, color::goldLight);
  } else {
    rim.setColorAt(0, color::goldLight);
    rim.setColorAt(0.5, color::gold);
    rim.setColorAt(1, color::goldDark);
  }
  p.setBrush(rim);
  p.drawEllipse(ring);
  // face
  const qreal rimW = qMax<qreal>(2.0, d * 0.085);
  const QRectF face = ring.adjusted(rimW, rimW, -rimW, -rimW);
  // The light sits a quarter of the face height above the centre. Pressed, the factor is -0.1 and
  // is subtracted, so it moves a tenth below.
  QRadialGradient fg(face.center() - QPointF(0, face.height() * (state == 1 ? -0.1 : 0.25)), face.width() * 0.75);
  if (state == 2) {
    fg.setColorAt(0, QColor(0x76, 0x70, 0x68));
    fg.setColorAt(1, QColor(0x48, 0x44, 0x40));
  } else if (state == 1) {
    fg.setColorAt(0, color::lacquer);
    fg.setColorAt(1, QColor(0x10, 0x06, 0x04));
  } else {
    fg.setColorAt(0, color::lacquerLight.lighter(115));
    fg.setColorAt(0.6, color::lacquer);
    fg.setColorAt(1, color::lacquerDeep);
  }
  p.setBrush(fg);
  p.drawEllipse(face);
  // thin inner gold line
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(state == 2 ? QColor(0x9a, 0x94, 0x8a) : QColor(0xf2, 0xda, 0x8e, 120), 0.7));
  p.drawEllipse(face.adjusted(1.2, 1.2, -1.2, -1.2));
  // icon
  const qreal is = face.width() * 0.66;
  QRectF ir(face.center().x() - is / 2, face.center().y() - is / 2, is, is);
  // The icon sinks a little with the press, when no drop shadow is painted either. The dark copy
  // that follows must come before the icon it lies under, and a disabled button has none.
  if (state == 1) ir.translate(0.5, 0.8);
  if (state != 2) drawIcon(p, icon, ir.translated(0, 0.7), QColor(0, 0, 0, 140));
  drawIcon(p, icon, ir, state == 2 ? QColor(0xb4, 0xae, 0xa4) : (state == 1 ? color::gold : color::goldLight));
  // highlight on the upper face
  if (state == 0) {
    QPainterPath gloss;
    // The ellipse covers the upper part of the face and fades out at the centre line. It is
    // painted after the icon, so the shine lies over it as well.
    gloss.addEllipse(face.adjusted(face.width() * 0.16, 1.5, -face.width() * 0.16, -face.height() * 0.52));
    QLinearGradient gg(face.topLeft(), QPointF(face.left(), face.center().y()));
    gg.setColorAt(0, QColor(255, 240, 210, 60));
    gg.setColorAt(1, QColor(255, 240, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gg);
    p.drawPath(gloss);
  }
}

void barButton(QPainter& p, QSizeF size, Icon* icon, const QString& label, int state) {
  p.setRenderHint(QPainter::Antialiasing);
  // The height gives up 1.5 so the shadow, one pixel lower, still fits: at 30 high the plate ends
  // at 29 and the shadow at 30. A pressed plate drops by 0.8 in place of the shadow.
  QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1.5);
  const qreal rad = qMin<qreal>(5, r.height() / 4);
  p.setPen(Qt::NoPen);
  if (state != 1) {
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawRoundedRect(r.translated(0, 1), rad, rad);
  } else {
    r.translate(0, 0.8);
  }
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  if (state == 2) {
    g.setColorAt(0, QColor(0x8a, 0x84, 0x7c));
    g.setColorAt(1, QColor(0x5c, 0x57, 0x50));
  } else if (state == 1) {
    g.setColorAt(0, QColor(0x18, 0x08, 0x05));
    g.setColorAt(1, color::lacquer);
  } else {
    g.setColorAt(0, color::lacquerLight);
    g.setColorAt(0.5, color::lacquer);
    g.setColorAt(1, color::lacquerDeep);
  }
  p.setBrush(g);
  p.setPen(QPen(state == 2 ? QColor(0xa8, 0xa2, 0x98) : color::gold, 1.2));
  p.drawRoundedRect(r, rad, rad);
  p.setPen(QPen(state == 2 ? QColor(0xb8, 0xb2, 0xa8, 80) : QColor(0xf2, 0xda, 0x8e, state == 1 ? 40 : 90), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(2.2, 2.2, -2.2, -2.2), rad - 1.5, rad - 1.5);

  const QColor fg = state == 2 ? QColor(0xc8, 0xc2, 0xb8) : (state == 1 ? color::gold : color::buttonText);
  // 46 percent of the height, held between 11 and 18 pixels: 30 high gives 28.5 * 0.46 = 13, and
  // 20 high would give 8 and is raised to 11. A long label is not shrunk to the width.
  const int px = qBound(11, static_cast<int>(r.height() * 0.46), 18);
  QFont f = font(px, true);
  QFontMetricsF fm(f);
  const qreal textW = fm.horizontalAdvance(label);
  const qreal iconS = icon ? qMin(r.height() * 0.56, 22.0) : 0;
  const qreal gap = icon && !label.isEmpty() ? 6 : 0;
  const qreal total = iconS + gap + textW;
  // Icon and label are centred as one group. On a 100x30 button with 40 of text, icon 16, gap 6
  // and text make 62, so it starts at x 19. A null icon takes no room, and the gap counts only
  // when there are both an icon and a label.
  qreal x = r.center().x() - total / 2;
  if (icon) {
    QRectF ir(x, r.center().y() - iconS / 2, iconS, iconS);
    if (state != 2) drawIcon(p, *icon, ir.translated(0, 0.8), QColor(0, 0, 0, 130));
    drawIcon(p, *icon, ir, state == 2 ? fg : (state == 1 ? color::gold : color::goldLight));
    x += iconS + gap;
  }
  if (!label.isEmpty()) {
    p.setFont(f);
    QRectF tr(x, r.top(), textW + 2, r.height());
    if (state != 2) {
      p.setPen(QColor(0, 0, 0, 160));
      p.drawText(tr.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    p.setPen(fg);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, label);
  }
}

ButtonImages renderButton(QSize size, qreal dpr, const std::function<void(QPainter&, int)>& draw) {
  ButtonImages out;
  // This order ties the state numbers passed to draw to the three pictures, so it must match what
  // the drawing functions take 0, 1 and 2 to mean.
  QPixmap* targets[3] = {&out.normal, &out.pressed, &out.disabled};
  for (int s = 0; s < 3; ++s) {
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    draw(p, s);
    p.end();
    *targets[s] = pm;
  }
  return out;
}

// Event filter that paints the window's background ahead of the window's own painting. It is a
// child of the window and is deleted with it. Each instance keeps the last picture for quick
// repaints, and background() shares pictures between instances.
class BackgroundPainter : public QObject {
public:
  BackgroundPainter(QWidget* w, QString title, std::function<void(QPainter&)> decorate)
      : QObject(w), title_(std::move(title)), decorate_(std::move(decorate)) {}

  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(obj);
      const qreal dpr = w->devicePixelRatioF();
      if (cache_.isNull() || cacheSize_ != w->size() || !qFuzzyCompare(cache_.devicePixelRatio(), dpr)) {
        cache_ = background(w, dpr);
        cacheSize_ = w->size();
      }
      // The painter lives in this block, so it has ended when the event goes on; a widget takes
      // one painter at a time. Returning false below lets the window's own paint handling run and
      // draw on top.
      QPainter p(w);
      p.drawPixmap(0, 0, cache_);
    }
    return false;
  }

private:
  // A window's background depends only on the window (its name), its title,
  // size and pixel ratio; the paper grain makes it costly, so every window
  // opened again reuses the one drawn the first time.
  QPixmap background(QWidget* w, qreal dpr) const {
    static QHash<QString, QPixmap> drawn;
    // A window without an object name gets an empty key, which is neither looked up nor stored, as
    // two unnamed windows could not be told apart. The decoration is not in the key: windows that
    // share name, title, size and ratio must decorate alike, or the second shows the first one's
    // picture.
    const QString key = w->objectName().isEmpty()
                            ? QString()
                            : QStringLiteral("%1|%2|%3x%4|%5")
                                  .arg(w->objectName(), title_)
                                  .arg(w->width())
                                  .arg(w->height())
                                  .arg(dpr);
    if (!key.isEmpty())
      if (auto it = drawn.constFind(key); it != drawn.constEnd()) return *it;
    QPixmap pm = canvas(w->size(), dpr);
    QPainter p(&pm);
    paintWindowBackground(p, w->size(), title_);
    if (decorate_) {
      p.setRenderHint(QPainter::Antialiasing);
      // Runs when the picture is drawn, not at each repaint, so a decoration must not depend on
      // anything that changes while the window is open.
      decorate_(p);
    }
    p.end();
    if (!key.isEmpty()) drawn.insert(key, pm);
    return pm;
  }

  QString title_;
  std::function<void(QPainter&)> decorate_;
  QPixmap cache_;
  QSize cacheSize_;
};

}  // namespace

// Sizes are in pixels, not points, so text keeps its proportion to boxes laid out in pixels
// whatever the screen's dpi. The style hint steers Qt to another sans serif face when this one is
// not installed.
QFont font(int pixelSize, bool bold) {
  QFont f(QStringLiteral("NanumGothic"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
  return f;
}

QFont titleFont(int pixelSize, bool bold) {
  QFont f(QStringLiteral("NanumMyeongjo"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setStyleHint(QFont::Serif, QFont::PreferAntialias);
  return f;
}

// The largest ratio of the connected screens and at least 1: with screens at 1 and 1.5 it is 1.5,
// so pictures are scaled down on the coarser screen and not blown up on the finer. Without an
// application object the answer is 1.
qreal deviceRatio() {
  qreal r = 1.0;
  if (qGuiApp) {
    for (QScreen* s : QGuiApplication::screens()) r = qMax(r, s->devicePixelRatio());
  }
  return r;
}

void applyApplicationStyle() {
  QApplication::setFont(font(12));
  QPalette pal = QApplication::palette();
  pal.setColor(QPalette::Window, color::lacquer);
  pal.setColor(QPalette::WindowText, color::ink);
  pal.setColor(QPalette::Base, QColor(0xfb, 0xf4, 0xe2));
  pal.setColor(QPalette::AlternateBase, color::parchment);
  pal.setColor(QPalette::Text, color::ink);
  pal.setColor(QPalette::Button, color::parchmentShade);
  pal.setColor(QPalette::ButtonText, color::ink);
  pal.setColor(QPalette::Highlight, color::lacquer);
  pal.setColor(QPalette::HighlightedText, color::goldLight);
  pal.setColor(QPalette::ToolTipBase, color::parchment);
  pal.setColor(QPalette::ToolTipText, color::ink);
  QApplication::setPalette(pal);
}

QString styleSheet() {
  // The colours are written out here and not taken from color::, so a change to the theme's
  // constants has to be repeated by hand. Where rules weigh the same the later one wins, so their
  // order counts.
  return QStringLiteral(R"(
QListWidget, QListView, QTreeView, QTableView, QPlainTextEdit, QTextEdit {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px;
  selection-background-color: #6e2416; selection-color: #f6e6b4; outline: 0;
}
QListWidget::item, QListView::item { padding: 1px 3px; }
QListWidget::item:selected, QListView::item:selected { background: #6e2416; color: #f6e6b4; }
QLineEdit, QSpinBox {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px;
  padding: 0px 3px; selection-background-color: #6e2416; selection-color: #f6e6b4;
}
QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border: 1px solid #c9a24c; }
QLineEdit:disabled, QComboBox:disabled, QListWidget:disabled { background: #e4dccb; color: #8c8478; }
QLineEdit[readOnly="true"] { background: #efe5cc; }
QComboBox {
  background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21; border-radius: 2px; padding: 0px 4px;
}
QComboBox QAbstractItemView { background: #fbf4e2; color: #2a1c12; border: 1px solid #7a5a21;
  selection-background-color: #6e2416; selection-color: #f6e6b4; }
QCheckBox, QRadioButton { color: #2a1c12; spacing: 4px; background: transparent; }
QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #7a5a21; background: #fbf4e2; border-radius: 2px; }
QCheckBox::indicator:checked { background: #6e2416; border: 1px solid #c9a24c; }
QCheckBox::indicator:disabled { background: #e4dccb; border-color: #a8a298; }
QPushButton {
  color: #f6e6b4; border: 1px solid #c9a24c; border-radius: 4px; padding: 3px 12px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7c2b1b, stop:0.5 #4a1710, stop:1 #1c0d0a);
}
QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #180805, stop:1 #4a1710); color: #c9a24c; }
QPushButton:disabled { color: #c8c2b8; border-color: #a8a298; background: #6f6a63; }
QScrollBar:vertical { background: #e8dcc0; width: 12px; margin: 0; border-left: 1px solid #c6ae7c; }
QScrollBar::handle:vertical { background: #8a3a26; min-height: 20px; border-radius: 3px; margin: 2px; }
QScrollBar:horizontal { background: #e8dcc0; height: 12px; margin: 0; border-top: 1px solid #c6ae7c; }
QScrollBar::handle:horizontal { background: #8a3a26; min-width: 20px; border-radius: 3px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QToolTip { background: #f1e4c4; color: #2a1c12; border: 1px solid #7a5a21; }
QMessageBox { background: #f1e4c4; }
QMessageBox QLabel { color: #2a1c12; }
)");
}

void applyStyle(QWidget* window) { window->setStyleSheet(styleSheet()); }

// The area inside the frame, kFrame less on each side. A size smaller than two frames gives an
// invalid rectangle.
QRect contentRect(QSize size) { return QRect(QPoint(0, 0), size).adjusted(kFrame, kFrame, -kFrame, -kFrame); }

// Layers from the bottom up: lacquer, sheen, parchment field, shadow, gold trim, corners, title.
// The title plate comes last because it can reach over the frame and the field's edge.
void paintWindowBackground(QPainter& p, QSize size, const QString& title) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF all(0, 0, size.width(), size.height());
  lacquerFill(p, all);
  // faint lacquer sheen
  QLinearGradient sheen(all.topLeft(), all.topRight());
  sheen.setColorAt(0, QColor(255, 255, 255, 0));
  sheen.setColorAt(0.5, QColor(255, 220, 180, 18));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(all, sheen);

  const QRectF field = QRectF(contentRect(size));
  // The seed comes from the size, 400x300 giving 12700, so a window of one size has the same grain
  // at each drawing.
  parchmentField(p, field, size.width() * 31 + size.height());
  // inner shadow along the field's edge
  for (int i = 0; i < 5; ++i) {
    // Five one pixel rings, each further in and fainter: opacity 46, 37, 28, 19, 10. The empty
    // brush set here also holds for the two trim rectangles below; with a filled one they would
    // cover the field.
    p.setPen(QPen(QColor(0x3a, 0x20, 0x10, 46 - i * 9), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
  }
  // gold trim: a bright line around the field and a thin one in the frame
  p.setPen(QPen(color::gold, 1.3));
  p.drawRect(field.adjusted(-0.7, -0.7, 0.7, 0.7));
  p.setPen(QPen(QColor(0xc9, 0xa2, 0x4c, 150), 0.8));
  p.drawRect(all.adjusted(2.5, 2.5, -2.5, -2.5));
  const qreal len = qMin<qreal>(26, qMin(size.width(), size.height()) / 6.0);
  const qreal in = kFrame + 3;
  cornerBracket(p, QPointF(in, in), 1, 1, len);
  cornerBracket(p, QPointF(size.width() - in, in), -1, 1, len);
  cornerBracket(p, QPointF(in, size.height() - in), 1, -1, len);
  cornerBracket(p, QPointF(size.width() - in, size.height() - in), -1, -1, len);
  if (!title.isEmpty()) titlePlaque(p, size, title);
  p.restore();
}

QPixmap windowBackground(QSize size, const QString& title, qreal dpr) {
  QPixmap pm = canvas(size, dpr);
  QPainter p(&pm);
  paintWindowBackground(p, size, title);
  return pm;
}

// Call it once for a window. Each call adds another filter, and Qt runs the newest first, so an
// older one would paint its background over the newer. The window owns the filter.
void installBackground(QWidget* window, const QString& title, std::function<void(QPainter&)> decorate) {
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, color::lacquer);
  window->setPalette(pal);
  window->installEventFilter(new BackgroundPainter(window, title, std::move(decorate)));
  window->update();
}

// Paints a framed group. The caption tab starts about 9 pixels above the rectangle and 10 in from
// its left, so leave that room free above; an empty caption draws no tab.
void drawGroup(QPainter& p, const QRect& rect, const QString& caption) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9a, 0x7a, 0x40, 22));
  p.drawRoundedRect(r, 4, 4);
  // engraved double line: dark groove with a light edge below it
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 250, 235, 170), 1));
  p.drawRoundedRect(r.translated(0.8, 0.8), 4, 4);
  p.setPen(QPen(color::parchmentDark, 1));
  p.drawRoundedRect(r, 4, 4);
  if (!caption.isEmpty()) {
    QFont f = font(12, true);
    QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(caption) + 18;
    QRectF tab(r.left() + 10, r.top() - 9, w, 18);
    QLinearGradient g(tab.topLeft(), tab.bottomLeft());
    g.setColorAt(0, color::lacquerLight);
    g.setColorAt(1, color::lacquer);
    p.setPen(QPen(color::gold, 1));
    p.setBrush(g);
    p.drawRoundedRect(tab, 3, 3);
    p.setFont(f);
    p.setPen(color::goldLight);
    p.drawText(tab, Qt::AlignCenter, caption);
  }
  p.restore();
}

// Dark lines at the top and left and light ones at the bottom and right make the area look sunk,
// as if lit from the top left. The half pixel shifts put the one pixel lines inside the rectangle.
void drawInset(QPainter& p, const QRect& rect) {
  p.save();
  const QRectF r = QRectF(rect);
  p.fillRect(r, QColor(0x2a, 0x18, 0x0e, 30));
  p.setPen(QPen(QColor(0x5a, 0x3e, 0x20, 170), 1));
  p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
  p.drawLine(r.topLeft() + QPointF(0.5, 0), r.bottomLeft() + QPointF(0.5, 0));
  p.setPen(QPen(QColor(255, 250, 235, 200), 1));
  p.drawLine(r.bottomLeft() + QPointF(0, -0.5), r.bottomRight() + QPointF(0, -0.5));
  p.drawLine(r.topRight() + QPointF(-0.5, 0), r.bottomRight() + QPointF(-0.5, 0));
  p.restore();
}

void drawText(QPainter& p, const QRect& r, const QString& text, int pixelSize, bool bold, int flags,
              const QColor& c) {
  p.save();
  p.setFont(font(pixelSize, bold));
  p.setPen(c);
  p.drawText(r, flags, text);
  p.restore();
}

// The lines leave 12 pixels free on either side of the centre for the diamond, and the curls sit
// on their inner ends from 12 to 20. At a width of 100 each line is 38 long; the width must be
// over 24 for the lines to run outwards.
void drawOrnament(QPainter& p, const QPointF& c, qreal width) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal half = width / 2;
  QLinearGradient g(c - QPointF(half, 0), c + QPointF(half, 0));
  g.setColorAt(0, QColor(0xc9, 0xa2, 0x4c, 0));
  g.setColorAt(0.3, color::gold);
  g.setColorAt(0.7, color::gold);
  g.setColorAt(1, QColor(0xc9, 0xa2, 0x4c, 0));
  p.setPen(QPen(QBrush(g), 1.2));
  p.drawLine(c - QPointF(half, 0), c - QPointF(12, 0));
  p.drawLine(c + QPointF(12, 0), c + QPointF(half, 0));
  // a small cloud curl on each side of a diamond
  QPainterPath curl;
  for (int s : {-1, 1}) {
    curl.moveTo(c + QPointF(s * 12, 0));
    curl.cubicTo(c + QPointF(s * 12, -6), c + QPointF(s * 20, -6), c + QPointF(s * 20, 0));
    curl.cubicTo(c + QPointF(s * 20, 3), c + QPointF(s * 16, 4), c + QPointF(s * 15, 1));
  }
  p.setPen(QPen(color::gold, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curl);
  QPainterPath diamond;
  diamond.moveTo(c + QPointF(0, -5));
  diamond.lineTo(c + QPointF(5, 0));
  diamond.lineTo(c + QPointF(0, 5));
  diamond.lineTo(c + QPointF(-5, 0));
  diamond.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color::seal);
  p.drawPath(diamond);
  p.restore();
}

void drawIcon(QPainter& p, Icon icon, const QRectF& r, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QTransform t;
  // Scaling acts first, then the move: with a 20 wide target at x 10, the icon's 50 lands at 10 +
  // 50 * 0.2 = 20. Width and height scale on their own, so a target that is not square stretches
  // the icon.
  t.translate(r.left(), r.top());
  t.scale(r.width() / 100.0, r.height() / 100.0);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(t.map(unitPath(icon)));
  p.restore();
}

namespace {
ButtonImages drawIconButton(Icon icon, QSize size, const QString& label, qreal dpr);
ButtonImages drawTextButton(const QString& text, QSize size, qreal dpr);

// Button pictures are drawn once per look and size; windows opened again reuse them.
ButtonImages cachedButton(const QString& key, const std::function<ButtonImages()>& draw) {
  static QHash<QString, ButtonImages> drawn;
  auto it = drawn.constFind(key);
  if (it == drawn.constEnd()) it = drawn.insert(key, draw());
  return *it;
}
// A ratio of 0 or less is replaced by the one canvas() would use, so a default call and one naming
// that ratio share an entry. The kind keeps a text button apart from an icon button with the same
// label, as in text|0|80x28|OK|1.5.
QString buttonKey(const char* kind, int detail, QSize size, const QString& label, qreal dpr) {
  return QStringLiteral("%1|%2|%3x%4|%5|%6")
      .arg(QLatin1String(kind))
      .arg(detail)
      .arg(size.width())
      .arg(size.height())
      .arg(label)
      .arg(dpr > 0 ? dpr : deviceRatio());
}
}  // namespace

ButtonImages iconButton(Icon icon, QSize size, const QString& label, qreal dpr) {
  return cachedButton(buttonKey("icon", static_cast<int>(icon), size, label, dpr),
                      [&] { return drawIconButton(icon, size, label, dpr); });
}

ButtonImages textButton(const QString& text, QSize size, qreal dpr) {
  return cachedButton(buttonKey("text", 0, size, text, dpr), [&] { return drawTextButton(text, size, dpr); });
}

namespace {
ButtonImages drawIconButton(Icon icon, QSize size, const QString& label, qreal dpr) {
  if (label.isEmpty()) {
    return renderButton(size, dpr, [&](QPainter& p, int s) { medallion(p, QSizeF(size), icon, s); });
  }
  return renderButton(size, dpr, [&](QPainter& p, int s) {
    Icon i = icon;
    barButton(p, QSizeF(size), &i, label, s);
  });
}

ButtonImages drawTextButton(const QString& text, QSize size, qreal dpr) {
  return renderButton(size, dpr, [&](QPainter& p, int s) { barButton(p, QSizeF(size), nullptr, text, s); });
}
}  // namespace

ButtonImages cardImages(QSize size, const QString& disabledText, qreal dpr) {
  return renderButton(size, dpr, [&](QPainter& p, int s) {
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the shadow and the pressed shift: on 200x60 the card ends at 198.5 and 58,
    // its shadow at 199.7 and 59.6, the pressed card at 199.3 and 59.2.
    QRectF r(1, 1, size.width() - 2.5, size.height() - 3);
    if (s == 1) r.translate(0.8, 1.2);
    p.setPen(Qt::NoPen);
    if (s != 1) {
      p.setBrush(QColor(0x20, 0x10, 0x04, 70));
      p.drawRoundedRect(r.translated(1.2, 1.6), 5, 5);
    }
    QPainterPath card;
    card.addRoundedRect(r, 5, 5);
    p.save();
    // Keeps fills, grain, hatching and band inside the rounded corners. The restore() further down
    // lifts the clip before the border is drawn; under it the outer half of that line would be cut
    // off.
    p.setClipPath(card);
    if (s == 2) {
      p.fillRect(r, QColor(0xd6, 0xcf, 0xc0));
      paperGrain(p, r, 11);
      // diagonal hatching says "nothing here"
      p.setPen(QPen(QColor(0x8c, 0x84, 0x78, 40), 1));
      // Starts one card height left of the card, because each line leans right by that height;
      // starting at the left edge would leave the upper left corner bare.
      for (qreal x = r.left() - r.height(); x < r.right(); x += 9)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
      QRectF band(r.left(), r.top(), kCardBand, r.height());
      p.fillRect(band, QColor(0xa8, 0xa0, 0x94));
      p.setPen(QPen(QColor(0x8c, 0x84, 0x78), 1));
      p.drawLine(band.topRight() + QPointF(0.5, 0), band.bottomRight() + QPointF(0.5, 0));
    } else {
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, s == 1 ? color::parchmentShade : QColor(0xfa, 0xf1, 0xda));
      g.setColorAt(1, s == 1 ? color::parchmentDark.lighter(112) : color::parchmentShade);
      p.fillRect(r, g);
      paperGrain(p, r, 5);
      // lacquer band on the left carries the slot number
      QRectF band(r.left(), r.top(), kCardBand, r.height());
      QLinearGradient bg(band.topLeft(), band.topRight());
      bg.setColorAt(0, color::lacquerLight);
      bg.setColorAt(1, color::lacquer);
      p.fillRect(band, bg);
      p.setPen(QPen(color::gold, 1));
      p.drawLine(band.topRight() + QPointF(0.5, 0), band.bottomRight() + QPointF(0.5, 0));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s == 2 ? QColor(0xa8, 0xa2, 0x98) : (s == 1 ? color::goldLight : color::gold), s == 1 ? 1.8 : 1.3));
    p.drawRoundedRect(r, 5, 5);
    if (s == 2 && !disabledText.isEmpty()) {
      p.setFont(font(13, true));
      p.setPen(QColor(0x7a, 0x72, 0x66));
      p.drawText(r.adjusted(kCardBand, 0, 0, 0), Qt::AlignCenter, disabledText);
    }
  });
}

QString labelStyle(const QColor& text) {
  // name() gives #rrggbb, so a translucent colour loses its alpha here.
  return QStringLiteral("background: transparent; color: %1;").arg(text.name());
}

QString pictureWellStyle() { return QStringLiteral("background: %1;").arg(color::ink.name()); }

QString busyNoticeStyle() {
  return QStringLiteral("color: %1; background: %2; border-radius: 3px;")
      .arg(color::busyText.name(), color::lacquer.name());
}

QString darkFieldStyle() {
  // One arg() call fills the six places together, and %1 serves twice, as background and as the
  // colour of selected text.
  return QStringLiteral(
             "QLineEdit { background: %1; color: %2; border: none; border-radius: 2px; padding: 0 4px;"
             " selection-background-color: %3; selection-color: %1; }"
             "QLineEdit:focus { background: %4; }"
             "QLineEdit:disabled { background: %5; color: %6; }")
      .arg(color::lacquerDeep.name(), color::buttonText.name(), color::gold.name(), color::fieldFocus.name(),
           color::fieldDisabled.name(), color::fieldDisabledText.name());
}

}  // namespace ternolk::ui::theme
