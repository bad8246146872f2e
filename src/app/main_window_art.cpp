#include "app/main_window_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace ternolk::app {
namespace theme = ui::theme;
namespace {

// One control on a plate, in window pixels. button must equal the geometry given to the real
// widget; a null text means no caption and no painted seat.
struct Spot {
  QRect button;
  QRect caption;
  const char* text;
};

// Where the buttons sit, with the caption plate drawn under each.
const Spot kLeftSpots[] = {
    {{0, 83, 40, 40}, {2, 124, 36, 14}, "도시"},
    {{44, 76, 40, 40}, {46, 117, 36, 14}, "장수"},
    {{104, 31, 37, 37}, {105, 69, 36, 14}, "군단"},
    {{137, 5, 37, 37}, {177, 17, 34, 14}, "세력"},  // right of it: below would touch 군단
};
// The order of entries matters: plate() draws a band from each spot to the next, so reordering
// them changes the plate's shape. The last two are the notice seal and the slot number, not
// medallions.
const Spot kRightSpots[] = {
    {{537, 68, 39, 39}, {540, 108, 34, 14}, "열기"},
    // Written downwards against its own medallion: every other side is taken.
    {{573, 44, 38, 38}, {561, 33, 13, 34}, "신장수"},
    {{580, 86, 37, 37}, {581, 124, 36, 14}, "종료"},
    {{587, 5, 33, 39}, {}, nullptr},
    {{519, 17, 42, 39}, {522, 3, 36, 13}, "슬롯"},
};

// Returns the union of a circle around each button, a rounded box around each caption and a band
// between neighbouring spots.
QPainterPath plate(const Spot* spots, int n) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (int i = 0; i < n; ++i) {
    const QRectF b = spots[i].button;
    // Half the longer side plus a 7 px rim: a 40x40 button gets a radius of 27, and the 33x39 seal
    // gets 26.5.
    const qreal r = qMax(b.width(), b.height()) / 2 + 7;
    QPainterPath c;
    c.addEllipse(b.center(), r, r);
    path = path.united(c);
    if (spots[i].text) {
      QPainterPath cap;
      const QRectF c = spots[i].caption;
      // A downward caption fills the nook between its neighbours, leaving no slivers.
      cap.addRoundedRect(c.height() > c.width() ? c.adjusted(-9, -3, 9, 8) : c.adjusted(-3, -1, 3, 1), 7, 7);
      path = path.united(cap);
    }
    // Stroking the line between two centres turns it into a band 22 px wide, which bridges circles
    // that do not touch. The first spot has no predecessor.
    if (i > 0) {
      QPainterPath link;
      const QPointF a = QRectF(spots[i - 1].button).center();
      const QPointF z = b.center();
      QPainterPathStroker st;
      st.setWidth(22);
      st.setCapStyle(Qt::RoundCap);
      QPainterPath line;
      line.moveTo(a);
      line.lineTo(z);
      path = path.united(st.createStroke(line));
    }
  }
  // Merges the overlapping pieces into one outline; otherwise the gold pen in paintPlate would
  // also trace edges inside the plate.
  return path.simplified();
}

// Draws a shifted shadow, then the gradient body with its gold edge, then a fine inner line.
// bounds only sets where the gradient runs and does not clip anything.
void paintPlate(QPainter& p, const QPainterPath& path, const QRectF& bounds) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x0c, 0x04, 70));
  p.drawPath(path.translated(1.5, 2.5));
  QLinearGradient g(bounds.topLeft(), bounds.bottomRight());
  g.setColorAt(0, theme::color::lacquerLight);
  g.setColorAt(0.5, theme::color::lacquer);
  g.setColorAt(1, theme::color::lacquerDeep);
  p.setBrush(g);
  p.setPen(QPen(theme::color::gold, 1.6));
  p.drawPath(path);
  // A 7 px stroke reaches 3.5 px to each side of the outline. Subtracting it leaves the plate
  // shrunk by 3.5 px, whose edge is the inner line.
  QPainterPathStroker st;
  st.setWidth(7);
  p.setPen(QPen(QColor(0xf2, 0xda, 0x8e, 70), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path.subtracted(st.createStroke(path)));
  p.restore();
}

void paintSpots(QPainter& p, const Spot* spots, int n) {
  for (int i = 0; i < n; ++i) {
    const QRectF b = spots[i].button;
    // The slot number is recognised by its caption text, so changing that text in the table
    // without changing it here would give it a round seat instead of the well.
    if (spots[i].text && QString::fromUtf8(spots[i].text) == QStringLiteral("슬롯")) {
      // A sunken well for the slot number.
      QRectF well = b.adjusted(2, 1, -2, -1);
      p.setPen(QPen(theme::color::gold, 1));
      p.setBrush(QColor(0x10, 0x05, 0x03, 200));
      p.drawRoundedRect(well, 6, 6);
    } else if (spots[i].text) {
      // The medallion is drawn 2 px inside its control; this is its dark seat.
      const qreal r = qMax(b.width(), b.height()) / 2 + 0.5;
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x08, 0x02, 0x01, 150));
      p.drawEllipse(b.center(), r, r);
    }
    if (spots[i].text) {
      const QString text = QString::fromUtf8(spots[i].text);
      const QRect c = spots[i].caption;
      p.setPen(theme::color::goldLight);
      // A caption taller than wide is written one character per row. For 신장수, 34 px over three
      // characters gives rows of about 11.3 px.
      if (c.height() > c.width()) {
        p.setFont(theme::font(10, true));
        const qreal step = qreal(c.height()) / text.size();
        for (int k = 0; k < text.size(); ++k)
          p.drawText(QRectF(c.left(), c.top() + k * step, c.width(), step), Qt::AlignCenter, text.mid(k, 1));
      } else {
        p.setFont(theme::font(text.size() > 2 ? 10 : 11, true));
        p.drawText(c, Qt::AlignCenter, text);
      }
    }
  }
}

// Builds a closed hill outline from three sine waves and one bell-shaped peak. The result depends
// only on the arguments, so each repaint shows the same hills. width must not be zero, since x is
// divided by it.
QPainterPath ridge(qreal width, qreal base, qreal amp, int seed, qreal bottom) {
  QPainterPath path;
  path.moveTo(0, bottom);
  for (qreal x = 0; x <= width + 4; x += 4) {
    const qreal t = x / width;
    qreal y = base;
    // The wave weights 0.55, 0.3 and 0.15 add up to 1, so this part stays within amp of base.
    // Subtracting raises the line, because y grows downwards.
    y -= amp * (0.55 * qSin(t * 5.1 + seed) + 0.3 * qSin(t * 11.7 + seed * 2.3) + 0.15 * qSin(t * 23.9 + seed * 0.7));
    // The peak adds up to 0.9 of amp and moves right with the seed: seed 1 centres it at 0.37 of
    // the width, seed 3 at 0.71.
    y -= amp * 0.9 * qExp(-qPow((t - (0.2 + 0.17 * seed)) * 6, 2));
    path.lineTo(x, y);
  }
  path.lineTo(width, bottom);
  path.closeSubpath();
  return path;
}

void paintLandscape(QPainter& p, const QRectF& field) {
  p.save();
  p.setClipRect(field);
  // The sun, as a seal-red disc behind the hills.
  QRadialGradient sun(QPointF(526, 276), 40);
  sun.setColorAt(0, QColor(0xc8, 0x3a, 0x24, 200));
  sun.setColorAt(0.8, QColor(0xb0, 0x2e, 0x1f, 170));
  sun.setColorAt(1, QColor(0xb0, 0x2e, 0x1f, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(526, 276), 40, 40);

  struct Layer {
    qreal base, amp;
    int seed;
    QColor top, bottom;
  };
  // Listed from far to near and painted in that order. Nearer layers sit lower and are more
  // opaque, so they cover the feet of those behind.
  const Layer layers[] = {
      {322, 40, 1, QColor(0x6a, 0x58, 0x48, 80), QColor(0x6a, 0x58, 0x48, 10)},
      {360, 46, 2, QColor(0x4a, 0x3a, 0x2c, 120), QColor(0x4a, 0x3a, 0x2c, 20)},
      {408, 38, 3, QColor(0x2a, 0x1e, 0x16, 190), QColor(0x2a, 0x1e, 0x16, 90)},
      {446, 20, 0, QColor(0x1c, 0x12, 0x0c, 235), QColor(0x1c, 0x12, 0x0c, 215)},
  };
  for (const auto& l : layers) {
    // The gradient starts near the highest point a ridge can reach: for the first layer, 322 - 40
    // * 1.8 = 250.
    QLinearGradient g(QPointF(0, l.base - l.amp * 1.8), QPointF(0, field.bottom()));
    g.setColorAt(0, l.top);
    g.setColorAt(1, l.bottom);
    p.setBrush(g);
    // The outline runs past the field to the right and below, and the clip set above cuts off the
    // excess.
    p.drawPath(ridge(field.right() + 8, l.base, l.amp, l.seed, field.bottom() + 2));
  }
  // Geese across the sky.
  p.setPen(QPen(QColor(0x3a, 0x2a, 0x1e, 150), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF birds[] = {{452, 262}, {464, 254}, {476, 260}, {440, 270}, {488, 250}};
  for (const QPointF& b : birds) {
    QPainterPath w;
    w.moveTo(b + QPointF(-4.5, -1.5));
    w.quadTo(b + QPointF(-2, -2.5), b);
    w.quadTo(b + QPointF(2, -2.5), b + QPointF(4.5, -1.5));
    p.drawPath(w);
  }
  p.restore();
}

}  // namespace

void paintMainBackground(QPainter& p, QSize size) {
  const QRectF field = QRectF(theme::contentRect(size));
  paintLandscape(p, field);

  // Title between the two button plates.
  p.save();
  p.setFont(theme::titleFont(50));
  const QRectF titleRect(180, 26, 330, 62);
  // The title is drawn twice: a translucent gold copy shifted by 1.5 px first, then the dark one
  // over it.
  p.setPen(QColor(0xc9, 0xa2, 0x4c, 150));
  p.drawText(titleRect.translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("Ternolk"));
  p.setPen(theme::color::lacquer);
  p.drawText(titleRect, Qt::AlignCenter, QStringLiteral("Ternolk"));
  p.restore();
  theme::drawText(p, QRect(180, 88, 330, 20), QStringLiteral("삼국지8 세이브 · 데이터 편집기"), 14, true,
                  Qt::AlignCenter, theme::color::inkSoft);
  theme::drawOrnament(p, QPointF(345, 122), 250);

  // How to begin, for a first-time user.
  theme::drawGroup(p, QRect(158, 150, 308, 92), QStringLiteral("사용법"));
  const char* steps[] = {"열기 — 편집할 세이브 슬롯을 고릅니다", "장수 · 도시 — 열린 세이브를 편집합니다",
                         "신장수 — 신장수와 시나리오 장수를 편집합니다"};
  // The count must match steps. Rows are 22 px apart, so the dots start at y 168, 190 and 212 and
  // stay inside the box, which ends at 242.
  for (int i = 0; i < 3; ++i) {
    const QRectF dot(174, 168 + i * 22, 16, 16);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color::seal);
    p.drawEllipse(dot);
    p.restore();
    theme::drawText(p, dot.toRect(), QString::number(i + 1), 11, true, Qt::AlignCenter, theme::color::sealInk);
    theme::drawText(p, QRect(198, 167 + i * 22, 262, 18), QString::fromUtf8(steps[i]), 12, false,
                    Qt::AlignLeft | Qt::AlignVCenter);
  }

  constexpr int nl = sizeof(kLeftSpots) / sizeof(kLeftSpots[0]);
  constexpr int nr = sizeof(kRightSpots) / sizeof(kRightSpots[0]);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The plates stop inside the frame's outer gold line, which runs on unbroken:
  // cut off by the window's edge they looked clipped.
  QPainterPath inside;
  inside.addRect(QRectF(3, 3, size.width() - 6, size.height() - 6));
  paintPlate(p, plate(kLeftSpots, nl).intersected(inside), QRectF(0, 0, 190, 140));
  paintPlate(p, plate(kRightSpots, nr).intersected(inside), QRectF(500, 0, 124, 140));
  p.setClipPath(inside);  // the buttons' seats too
  paintSpots(p, kLeftSpots, nl);
  paintSpots(p, kRightSpots, nr);
  p.restore();
}

// Asks for the icon 4 px smaller in both directions and draws it 2 px in from the top left, which
// leaves an equal margin on every side.
ui::ButtonImages insetMedallion(theme::Icon icon, QSize size) {
  const ui::ButtonImages inner = theme::iconButton(icon, size - QSize(4, 4));
  auto place = [size](const QPixmap& src) {
    // A missing state image stays null instead of turning into a blank but valid pixmap.
    if (src.isNull()) return src;
    const qreal dpr = src.devicePixelRatio();
    // Allocated in device pixels but painted in logical ones: at a ratio of 2, a 39x39 control
    // gets 78x78 pixels while the offset below remains 2.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(QPointF(2, 2), src);
    return pm;
  };
  return {place(inner.normal), place(inner.pressed), place(inner.disabled)};
}

ui::ButtonImages noticeSeal(QSize size) {
  ui::ButtonImages out;
  const qreal dpr = theme::deviceRatio();
  // Pass 0 makes the normal image and pass 1 the pressed one, which is darker, shifted down and
  // right, and has no shadow. The disabled image is left unset.
  for (int s = 0; s < 2; ++s) {
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the shadow and the pressed shift: at 33x39 the seal ends at 31 by
    // 36.5, its shadow at 32 by 38.
    QRectF r(1.5, 1.5, size.width() - 3.5, size.height() - 4);
    if (s == 1) r.translate(0.8, 1.2);
    p.setPen(Qt::NoPen);
    if (s == 0) {
      p.setBrush(QColor(0, 0, 0, 90));
      p.drawRoundedRect(r.translated(1, 1.5), 4, 4);
    }
    p.setBrush(s == 1 ? theme::color::seal.darker(125) : theme::color::seal);
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(theme::color::sealInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 2.5, 2.5);
    p.setFont(theme::titleFont(12));
    p.setPen(theme::color::sealInk);
    p.drawText(QRectF(r.left(), r.top() + 3, r.width(), r.height() / 2 - 2), Qt::AlignCenter, QStringLiteral("안"));
    p.drawText(QRectF(r.left(), r.center().y() - 1, r.width(), r.height() / 2 - 2), Qt::AlignCenter,
               QStringLiteral("내"));
    // The painter has to finish before the pixmap is copied into the result.
    p.end();
    (s == 0 ? out.normal : out.pressed) = pm;
  }
  return out;
}

}  // namespace ternolk::app
