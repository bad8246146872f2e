// Button pictures: round medallions, lacquer bars with icon and text, and the
// parchment cards of clickable panels; drawn once per look and size.
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

#include "ui/theme.h"
#include "ui/theme_paint.h"

namespace ternolk::ui::theme {
namespace {
using paint::canvas;
using paint::paperGrain;

// Paints from back to front: shadow, rim, face, thin gold line, icon, gloss. The circle takes the
// shorter side less one and is centred, so a 40 x 30 size gives d = 29 and a ring at (5.5, 0.5).
void medallion(QPainter& p, QSizeF size, Icon icon, int state /*0 normal, 1 pressed, 2 disabled*/) {
  const qreal d = qMin(size.width(), size.height()) - 1;
  const QRectF ring((size.width() - d) / 2, (size.height() - d) / 2, d, d);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // drop shadow
  if (state != 1) {
    // The shadow goes down before the rim covers it, so just its offset edge shows; a pressed
    // button has none and looks sunk.
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(ring.translated(0.6, 1.0));
  }
  // rim
  QLinearGradient rim(ring.topLeft(), ring.bottomRight());
  if (state == 2) {
    rim.setColorAt(0, QColor(0xc8, 0xc0, 0xb4));
    rim.setColorAt(1, QColor(0x6c, 0x66, 0x5e));
  } else if (state == 1) {
    // Pressed swaps the two ends of the gradient, so the rim seems lit from the lower right.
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
  // The rim is 8.5% of the diameter but at least 2: d = 29 gives about 2.47, while d = 20 would
  // give 1.7 and is raised to 2.
  const QRectF face = ring.adjusted(rimW, rimW, -rimW, -rimW);
  // The offset is subtracted, so 0.25 puts the bright spot a quarter of the face above the centre,
  // and -0.1 puts it a tenth below when pressed.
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
  // The pressed icon moves with the face; its dark copy is derived from this same rectangle and
  // follows along.
  if (state == 1) ir.translate(0.5, 0.8);
  if (state != 2) drawIcon(p, icon, ir.translated(0, 0.7), QColor(0, 0, 0, 140));
  drawIcon(p, icon, ir, state == 2 ? QColor(0xb4, 0xae, 0xa4) : (state == 1 ? color::gold : color::goldLight));
  // highlight on the upper face
  if (state == 0) {
    QPainterPath gloss;
    // The ellipse ends at 48% of the face height, just short of the centre where the gradient
    // reaches zero alpha, so the gloss fades out without a visible lower edge.
    gloss.addEllipse(face.adjusted(face.width() * 0.16, 1.5, -face.width() * 0.16, -face.height() * 0.52));
    QLinearGradient gg(face.topLeft(), QPointF(face.left(), face.center().y()));
    gg.setColorAt(0, QColor(255, 240, 210, 60));
    gg.setColorAt(1, QColor(255, 240, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gg);
    p.drawPath(gloss);
  }
}

// Uses the same state numbers as medallion. A null icon means text alone. The label is neither
// shortened nor scaled down to fit, so the size must leave room for icon, gap and text together.
void barButton(QPainter& p, QSizeF size, Icon* icon, const QString& label, int state) {
  p.setRenderHint(QPainter::Antialiasing);
  // The bottom edge lies at height - 1, so the shadow, moved down by 1, ends exactly at the
  // picture's edge.
  QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1.5);
  // A quarter of the height caps the corner radius on low bars: 16 high gives 14.5 / 4, about 3.6,
  // while 30 high keeps 5.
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
  // The inner line has a smaller radius than the border, so that its corners follow the outer
  // ones.
  p.drawRoundedRect(r.adjusted(2.2, 2.2, -2.2, -2.2), rad - 1.5, rad - 1.5);

  const QColor fg = state == 2 ? QColor(0xc8, 0xc2, 0xb8) : (state == 1 ? color::gold : color::buttonText);
  // The text size follows the bar height within 11 to 18 pixels: a 30 high bar gives 28.5 * 0.46 =
  // 13.1, cut to 13.
  const int px = qBound(11, static_cast<int>(r.height() * 0.46), 18);
  QFont f = font(px, true);
  QFontMetricsF fm(f);
  const qreal textW = fm.horizontalAdvance(label);
  const qreal iconS = icon ? qMin(r.height() * 0.56, 22.0) : 0;
  // The gap counts only when both icon and label are there; otherwise the single part would sit
  // off centre.
  const qreal gap = icon && !label.isEmpty() ? 6 : 0;
  const qreal total = iconS + gap + textW;
  // Icon, gap and text are centred as one block; x then walks from the left end of that block past
  // the icon to the text.
  qreal x = r.center().x() - total / 2;
  if (icon) {
    QRectF ir(x, r.center().y() - iconS / 2, iconS, iconS);
    if (state != 2) drawIcon(p, *icon, ir.translated(0, 0.8), QColor(0, 0, 0, 130));
    drawIcon(p, *icon, ir, state == 2 ? fg : (state == 1 ? color::gold : color::goldLight));
    x += iconS + gap;
  }
  if (!label.isEmpty()) {
    p.setFont(f);
    // The extra 2 is slack over the measured advance, so the last glyph is not cut at the
    // rectangle's edge.
    QRectF tr(x, r.top(), textW + 2, r.height());
    if (state != 2) {
      p.setPen(QColor(0, 0, 0, 160));
      p.drawText(tr.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    p.setPen(fg);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, label);
  }
}

// Calls draw once for each state, on a fresh transparent canvas. The order of targets defines the
// state numbers that the drawing functions test: 0 normal, 1 pressed, 2 disabled.
ButtonImages renderButton(QSize size, qreal dpr, const std::function<void(QPainter&, int)>& draw) {
  ButtonImages out;
  QPixmap* targets[3] = {&out.normal, &out.pressed, &out.disabled};
  for (int s = 0; s < 3; ++s) {
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    draw(p, s);
    // The painter must be finished before the pixmap is handed on, since a pixmap still being
    // painted on cannot simply be shared.
    p.end();
    *targets[s] = pm;
  }
  return out;
}
}  // namespace

namespace {
ButtonImages drawIconButton(Icon icon, QSize size, const QString& label, qreal dpr);
ButtonImages drawTextButton(const QString& text, QSize size, qreal dpr);

// Button pictures are drawn once per look and size; windows opened again reuse them.
ButtonImages cachedButton(const QString& key, const std::function<ButtonImages()>& draw) {
  // Entries stay until the program ends, so memory grows with the number of different keys. The
  // table has no lock; call this from the GUI thread, where pixmaps belong.
  static QHash<QString, ButtonImages> drawn;
  auto it = drawn.constFind(key);
  // draw() runs only on a miss, and it runs before this function returns, so callers may pass
  // lambdas that capture their arguments by reference.
  if (it == drawn.constEnd()) it = drawn.insert(key, draw());
  return *it;
}
// Whatever changes the picture must be part of the key, or two looks would share one entry. Icon
// value 3 at 90 x 30 with label OK and ratio 2 gives "icon|3|90x30|OK|2". A dpr of 0 is resolved
// to the real ratio first, so a later change of ratio leads to a new picture.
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
// An empty label selects the round medallion, any other label the bar with icon and text.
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

// Renders three new pictures on each call, without going through cachedButton. disabledText
// appears on the disabled picture only.
ButtonImages cardImages(QSize size, const QString& disabledText, qreal dpr) {
  return renderButton(size, dpr, [&](QPainter& p, int s) {
    p.setRenderHint(QPainter::Antialiasing);
    // The margins at the right and bottom hold the shadow: the card ends at width - 1.5 and height
    // - 2, and the shadow's shift of 1.2 and 1.6 still stays inside.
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
    // The fills, grain and hatching below are square-cornered or run past the card; the clip cuts
    // them to its rounded shape.
    p.setClipPath(card);
    if (s == 2) {
      p.fillRect(r, QColor(0xd6, 0xcf, 0xc0));
      paperGrain(p, r, 11);
      // diagonal hatching says "nothing here"
      p.setPen(QPen(QColor(0x8c, 0x84, 0x78, 40), 1));
      // Lines rise at 45 degrees, so the first starts one card height left of the edge; starting
      // at the edge would leave the upper left corner bare.
      for (qreal x = r.left() - r.height(); x < r.right(); x += 9)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
      // Painted after the hatching, so the band covers it and stays plain.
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
    // Drops the clip before the border is drawn; otherwise the outer half of its stroke would be
    // cut away.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s == 2 ? QColor(0xa8, 0xa2, 0x98) : (s == 1 ? color::goldLight : color::gold), s == 1 ? 1.8 : 1.3));
    p.drawRoundedRect(r, 5, 5);
    if (s == 2 && !disabledText.isEmpty()) {
      p.setFont(font(13, true));
      p.setPen(QColor(0x7a, 0x72, 0x66));
      // Centred in the part right of the band, not in the whole card.
      p.drawText(r.adjusted(kCardBand, 0, 0, 0), Qt::AlignCenter, disabledText);
    }
  });
}
}  // namespace ternolk::ui::theme
