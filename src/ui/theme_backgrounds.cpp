// Window backgrounds (lacquer frame, gold trim, parchment) and the static
// drawing on them: group frames, insets, text, ornaments.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdint>

#include "ui/theme_draw.h"
#include "ui/theme_paint.h"

namespace ternolk::ui::theme {
namespace paint {

// Turns a size, a title and an optional drawing callback into a finished window backdrop, built in
// layers on a transparent pixmap. An event filter hung on the window looks in its own cached
// pixmap first, then in a table shared by all the filters, and only then draws the layers and runs
// the callback. The result is painted before the window's own paint code, so controls and text
// land on top. Coordinates are logical pixels throughout; the pixmap's pixel ratio does the
// scaling. The public drawing helpers restore the painter they are given, so a callback can call
// them in sequence.
QPixmap canvas(QSize size, qreal dpr) {
  if (dpr <= 0) dpr = deviceRatio();
  QPixmap pm(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  return pm;
}

// Deterministic specks so every run draws the same paper.
void paperGrain(QPainter& p, const QRectF& r, int seed) {
  // The generator's state must not be zero, because shifting and xoring zero yields zero for ever;
  // the added constant keeps a seed of 0 working.
  std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  p.save();
  p.setPen(Qt::NoPen);
  // One speck per 55 square pixels, so cost grows with area: a 506 x 386 field gets 3551 specks
  // and 59 fibres.
  const int n = static_cast<int>(r.width() * r.height() / 55);
  for (int i = 0; i < n; ++i) {
    // Each speck takes its numbers from one running sequence, so adding, removing or reordering a
    // next() call changes every speck and fibre after it.
    const qreal px = r.left() + (next() % 10000) / 10000.0 * r.width();
    const qreal py = r.top() + (next() % 10000) / 10000.0 * r.height();
    const int a = 6 + static_cast<int>(next() % 14);
    // Two out of three specks are dark, with alpha 6 to 19; the light ones get 6 more.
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
}  // namespace paint

namespace {
using paint::canvas;
using paint::paperGrain;

void parchmentField(QPainter& p, const QRectF& r, int seed) {
  // The radius is 0.72 of the longer side, so the darkest shade sits just beyond the corners. In a
  // 506 x 386 field the radius is about 364 and a corner lies about 318 from the centre, 0.87 of
  // the way out.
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
  QPainterPath path;
  path.moveTo(c + QPointF(sx * len, 0));
  path.lineTo(c);
  path.lineTo(c + QPointF(0, sy * len));
  // The second, inner angle is inset by 3.5 pixels and its arms end at 55% of the length: 14.3 for
  // a length of 26.
  path.moveTo(c + QPointF(sx * len * 0.55, sy * 3.5));
  path.lineTo(c + QPointF(sx * 3.5, sy * 3.5));
  path.lineTo(c + QPointF(sx * 3.5, sy * len * 0.55));
  p.setPen(QPen(color::goldLight, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  // Pen and brush are left changed here; the save and restore in paintWindowBackground undo it.
  p.setPen(Qt::NoPen);
  p.setBrush(color::gold);
  p.drawEllipse(c + QPointF(sx * 7.5, sy * 7.5), 1.6, 1.6);
}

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

}  // namespace
// A 520 x 400 window yields a 506 x 386 rectangle at (7, 7).
QRect contentRect(QSize size) { return QRect(QPoint(0, 0), size).adjusted(kFrame, kFrame, -kFrame, -kFrame); }

// The order is bottom to top: lacquer over everything, parchment over all but the frame, then
// shadow, trim, brackets and plaque. Moving a fill later would hide what was drawn before it.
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
  // The seed comes from the size alone (520 x 400 gives 16520), so equal sizes get identical
  // grain.
  parchmentField(p, field, size.width() * 31 + size.height());
  // inner shadow along the field's edge
  for (int i = 0; i < 5; ++i) {
    // Five nested outlines fade inwards with alpha 46, 37, 28, 19 and 10; the half-pixel offset
    // centres each line on a pixel row.
    p.setPen(QPen(QColor(0x3a, 0x20, 0x10, 46 - i * 9), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
  }
  // gold trim: a bright line around the field and a thin one in the frame
  p.setPen(QPen(color::gold, 1.3));
  // Relies on the empty brush left by the shadow loop; a filled rectangle would cover the
  // parchment.
  p.drawRect(field.adjusted(-0.7, -0.7, 0.7, 0.7));
  p.setPen(QPen(QColor(0xc9, 0xa2, 0x4c, 150), 0.8));
  p.drawRect(all.adjusted(2.5, 2.5, -2.5, -2.5));
  // A sixth of the shorter side, capped at 26: a side of 120 gives 20, a side of 400 gives 26.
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

void drawGroup(QPainter& p, const QRect& rect, const QString& caption) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9a, 0x7a, 0x40, 22));
  p.drawRoundedRect(r, 4, 4);
  // engraved double line: dark groove with a light edge below it
  p.setBrush(Qt::NoBrush);
  // The light line is drawn first, slightly down and right, so that the dark one on top leaves
  // only a thin highlight.
  p.setPen(QPen(QColor(255, 250, 235, 170), 1));
  p.drawRoundedRect(r.translated(0.8, 0.8), 4, 4);
  p.setPen(QPen(color::parchmentDark, 1));
  p.drawRoundedRect(r, 4, 4);
  if (!caption.isEmpty()) {
    QFont f = font(12, true);
    QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(caption) + 18;
    // The caption tab straddles the top edge, so callers must leave 9 pixels free above the frame.
    // A group at y = 44 has its tab from 35.5 to 53.5.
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

void drawInset(QPainter& p, const QRect& rect) {
  p.save();
  const QRectF r = QRectF(rect);
  p.fillRect(r, QColor(0x2a, 0x18, 0x0e, 30));
  // Dark top and left edges with light bottom and right ones make the area look sunken; swapping
  // them would make it look raised.
  p.setPen(QPen(QColor(0x5a, 0x3e, 0x20, 170), 1));
  p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
  p.drawLine(r.topLeft() + QPointF(0.5, 0), r.bottomLeft() + QPointF(0.5, 0));
  p.setPen(QPen(QColor(255, 250, 235, 200), 1));
  p.drawLine(r.bottomLeft() + QPointF(0, -0.5), r.bottomRight() + QPointF(0, -0.5));
  p.drawLine(r.topRight() + QPointF(-0.5, 0), r.bottomRight() + QPointF(-0.5, 0));
  p.restore();
}

void drawText(QPainter& p, const QRect& r, const QString& text, int pixelSize, bool bold, int flags, const QColor& c) {
  p.save();
  p.setFont(font(pixelSize, bold));
  p.setPen(c);
  p.drawText(r, flags, text);
  p.restore();
}

void drawOrnament(QPainter& p, const QPointF& c, qreal width) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal half = width / 2;
  QLinearGradient g(c - QPointF(half, 0), c + QPointF(half, 0));
  // The transparent ends use the same gold with alpha 0, so the line fades without changing hue.
  g.setColorAt(0, QColor(0xc9, 0xa2, 0x4c, 0));
  g.setColorAt(0.3, color::gold);
  g.setColorAt(0.7, color::gold);
  g.setColorAt(1, QColor(0xc9, 0xa2, 0x4c, 0));
  p.setPen(QPen(QBrush(g), 1.2));
  // The middle 24 pixels stay free for the curls and diamond, whose size is fixed, so the width
  // should be well above that. A width of 200 draws lines from 100 to 12 pixels out on each side.
  p.drawLine(c - QPointF(half, 0), c - QPointF(12, 0));
  p.drawLine(c + QPointF(12, 0), c + QPointF(half, 0));
  // a small cloud curl on each side of a diamond
  QPainterPath curl;
  // The sign mirrors one curl to both sides: it arches up from 12 to 20 pixels out, then hooks
  // back below the line.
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
}  // namespace ternolk::ui::theme
