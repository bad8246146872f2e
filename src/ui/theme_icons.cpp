// The icons of the picture buttons, drawn as filled paths on a 100 x 100 grid.
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "ui/theme.h"

namespace ternolk::ui::theme {
namespace {

// Builds the outline in grid units with y growing downwards; drawIcon scales it. The switch has no
// default, so a value without a case yields an empty path and nothing is drawn.
QPainterPath unitPath(Icon icon) {
  QPainterPath path;
  // Winding fill keeps overlapping parts solid, where the default odd-even rule would punch holes.
  // Overlapping outlines must run the same way round, or their windings cancel.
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
      // The front starts at y 49 while the back's upper part ends at 44; in a single colour, this
      // gap is what tells the two apart.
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
      // Both icons share the helmet; the one with the plus moves it 8 to the left, so the dome
      // spans 14 to 70 instead of 22 to 78.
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
        // The two bars cross, and winding fill keeps the crossing solid; simplified() then turns
        // them into one outline for the union.
        plus.setFillRule(Qt::WindingFill);
        plus.addRoundedRect(QRectF(75, 52, 12, 42), 3, 3);
        plus.addRoundedRect(QRectF(60, 67, 42, 12), 3, 3);
        QPainterPath clearance;
        // The plus covers 60 to 102 by 52 to 94; this box is 5 larger on each side and leaves an
        // empty margin between helmet and plus.
        clearance.addRoundedRect(QRectF(55, 47, 52, 52), 8, 8);
        // The cut must come before the union, or it would remove the plus as well.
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
      // Each turn draws a tooth 7 wide at y 58 and a notch 8.33 wide at y 64. The second starts at
      // 6 + 15.33 = 21.33. The last turn stays at the notch level, from where the outline runs
      // down to the wall's foot.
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
      // Starts at the left end of the circle and sweeps clockwise over the top to (62, 80), which
      // makes the round arch of the gate.
      gate.arcTo(QRectF(38, 68, 24, 24), 180, -180);
      gate.lineTo(62, 94);
      gate.closeSubpath();
      // The gate is subtracted because adding it as another outline could leave it filled under
      // the winding rule.
      path.addPath(wall.subtracted(gate));
      break;
    }
    case Icon::Quit: {
      QPainterPath ring;
      ring.addEllipse(QPointF(50, 54), 36, 36);
      QPainterPath hole;
      hole.addEllipse(QPointF(50, 54), 25, 25);
      // A wedge from the ring's centre, 44 wide at y 6, opens the top of the ring so that the
      // upright bar stands free in it.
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
      // One spear, drawn upright around the origin, is used twice with mirrored angles.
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
        // Qt applies the last call to the points first: the spear turns about its own origin, then
        // moves to (50, 54). With s = 1 the tip at (0, -50) lands near (81, 15).
        t.translate(50, 54);
        t.rotate(s * 38);
        path.addPath(t.map(spear));
      }
      break;
    }
    case Icon::Save: {
      // The shaft reaches down to 48, into the arrow head that begins at 44, so no seam shows
      // between them.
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
      // The bar is centred on the origin, so turning it by 45 degrees either way makes a
      // symmetrical cross around (50, 50).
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
      // The sword is drawn in grid coordinates, not around the origin, so it is first moved by
      // -50, turned by 35 degrees, and moved back; without the last translate it would swing about
      // the grid's corner.
      t.translate(50, 50);
      t.rotate(35);
      t.translate(-50, -50);
      path.addPath(t.map(s));
      break;
    }
    case Icon::Face: {
      // The head ends at y 56 and the shoulders begin at 58, which leaves a thin gap between them.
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
      // A triangle larger than the arrow head, cut from the frame so that a strip stays empty
      // around the head: at y 30 it spans 34 to 66, the head about 37 to 63.
      gapAroundArrow.moveTo(26, 20);
      gapAroundArrow.lineTo(74, 20);
      gapAroundArrow.lineTo(50, 50);
      gapAroundArrow.closeSubpath();
      // Both cuts come first and the unions last; in another order the cuts would also take away
      // the hill or the arrow.
      path = frame.subtracted(inner).subtracted(gapAroundArrow).united(hill).united(arrow);
      break;
    }
    case Icon::Prev:
      path.moveTo(70, 14);
      path.lineTo(70, 86);
      path.lineTo(22, 50);
      path.closeSubpath();
      break;
    // The mirror image of Prev, each x replaced by 100 - x.
    case Icon::Next:
      path.moveTo(30, 14);
      path.lineTo(30, 86);
      path.lineTo(78, 50);
      path.closeSubpath();
      break;
  }
  return path;
}
}  // namespace

// Maps the 100 x 100 grid onto r, so a rectangle that is not square stretches the icon. Nothing is
// clipped to r: a shape reaching past 100 paints a little outside. The painter's pen, brush and
// hints are restored, so callers can go on with their own.
void drawIcon(QPainter& p, Icon icon, const QRectF& r, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QTransform t;
  t.translate(r.left(), r.top());
  t.scale(r.width() / 100.0, r.height() / 100.0);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(t.map(unitPath(icon)));
  p.restore();
}

// Draws in 16 x 16 logical units whatever the ratio: at ratio 2 the pixmap has 32 x 32 pixels, and
// the grid's centre (50, 50) still falls on (8, 8).
QIcon buttonIcon(Icon icon) {
  const qreal dpr = deviceRatio();
  QPixmap pm(QSize(16, 16) * dpr);
  pm.setDevicePixelRatio(dpr);
  // A new pixmap has undefined content, so it must be cleared before the icon is drawn over it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawIcon(p, icon, QRectF(1, 1, 14, 14), color::goldLight);
  p.end();
  return QIcon(pm);
}
}  // namespace ternolk::ui::theme
