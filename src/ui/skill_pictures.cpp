#include "ui/skill_pictures.h"

#include <QHash>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui/theme.h"
#include "gamefiles/game_terms.h"

namespace ternolk::ui {

namespace theme = ui::theme;
namespace color = ui::theme::color;

namespace {

QPixmap canvas(QSize size) {
  const qreal dpr = theme::deviceRatio();
  // Rounding up keeps a fraction of a pixel from being cut: 50 wide at ratio 1.25 is 62.5, so 63
  // device pixels. Callers still paint in logical units.
  QPixmap pm(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)));
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  return pm;
}

// Tries sizes from start down to 8 and takes the first whose text leaves 6 pixels of the width
// free; a 44 wide tablet allows 38. Text that fits at no size still gets 8. Height is not looked
// at.
int fittingPixelSize(const QString& text, QSize size, int start) {
  for (int px = start; px > 7; --px) {
    QFontMetricsF fm(theme::font(px, true));
    if (fm.horizontalAdvance(text) <= size.width() - 6) return px;
  }
  return 8;
}

// A lacquer tablet with gold lettering when on; a faded paper tablet when off.
QPixmap drawTablet(QSize size, const QString& text, bool on, bool seal) {
  QPixmap pm = canvas(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  if (on) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, seal ? color::seal.lighter(115) : color::lacquerLight);
    g.setColorAt(1, seal ? color::seal.darker(150) : color::lacquerDeep);
    p.setBrush(g);
    p.setPen(QPen(color::gold, 1));
  } else {
    p.setBrush(color::skillOff);
    p.setPen(QPen(color::parchmentDark, 1, Qt::DashLine));
  }
  p.drawRoundedRect(r, 3, 3);
  if (on) {  // a thin inner highlight like the bar buttons
    p.setBrush(Qt::NoBrush);
    QColor highlight = color::goldLight;
    highlight.setAlpha(70);
    p.setPen(QPen(highlight, 0.8));
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  }
  p.setFont(theme::font(fittingPixelSize(text, size, 13), true));
  p.setPen(on ? color::goldLight : color::inkSoft.lighter(135));
  p.drawText(r, Qt::AlignCenter, text);
  return pm;
}

// The same few dozen tablets serve every editor window that opens: drawn once.
QPixmap tablet(QSize size, const QString& text, bool on, bool seal = false) {
  static QHash<QString, QPixmap> drawn;
  const QString key = QStringLiteral("%1x%2|%3|%4%5|%6")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(text)
                          .arg(int(on))
                          .arg(int(seal))
                          .arg(theme::deviceRatio());
  auto it = drawn.constFind(key);
  if (it == drawn.constEnd()) it = drawn.insert(key, drawTablet(size, text, on, seal));
  return *it;
}

}  // namespace

OnOffPictures skillPictures(int skill) {
  const QString name = QString::fromUtf8(gamefiles::kSkillNames[skill].data(), gamefiles::kSkillNames[skill].size());
  const bool hidden = name == QStringLiteral("귀모") || name == QStringLiteral("신산") ||
                      name == QStringLiteral("전능") || name == QStringLiteral("신안");
  return {tablet(kSkillPictureSize, name, true),
          tablet(kSkillPictureSize, hidden ? QStringLiteral("??") : name, false)};
}

OnOffPictures tacticPictures(int tactic) {
  // Tactics count from 1 and the table from 0, so tactic 1 reads entry 0; tactic 0 is outside the
  // range.
  const auto n = gamefiles::kTacticNames[tactic - 1];
  QString name = QString::fromUtf8(n.data(), n.size());
  if (tactic == 4) name = QStringLiteral("기습");  // the game letters tactic 4 as 기습
  return {tablet(kTacticPictureSize, name, true), tablet(kTacticPictureSize, name, false)};
}

// Levels above the maximum fall through to the last line, so 7 reads Lv7 in the plain on look.
QPixmap levelPicture(int level) {
  if (level <= 0) return tablet(kLevelPictureSize, QStringLiteral("미"), false);
  if (level == gamefiles::kMaxTacticLevel) return tablet(kLevelPictureSize, QStringLiteral("완"), true, true);
  return tablet(kLevelPictureSize, QStringLiteral("Lv%1").arg(level), true);
}

}  // namespace ternolk::ui
