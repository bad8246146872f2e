// The window background behind a widget's own drawing, cached per window.
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "ui/theme.h"
#include "ui/theme_paint.h"

namespace ternolk::ui::theme {
namespace {

using paint::canvas;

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

void installBackground(QWidget* window, const QString& title, std::function<void(QPainter&)> decorate) {
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, color::lacquer);
  window->setPalette(pal);
  window->installEventFilter(new BackgroundPainter(window, title, std::move(decorate)));
  window->update();
}

}  // namespace ternolk::ui::theme
