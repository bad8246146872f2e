// The window background behind a widget's own drawing, cached per window.
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <list>
#include <optional>
#include <utility>

#include "ui/theme.h"
#include "ui/theme_paint.h"

namespace ternolk::ui::theme {
namespace {

using paint::canvas;

// Drawn backgrounds by key, newest use last. A background only the cache
// holds belongs to no open window; those are let go as the next is drawn.
class BackgroundCache {
public:
  std::optional<QPixmap> find(const QString& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != key) continue;
      entries_.splice(entries_.end(), entries_, it);
      return entries_.back().second;
    }
    return std::nullopt;
  }
  void insert(const QString& key, const QPixmap& pm) {
    entries_.emplace_back(key, pm);
    int unused = 0;
    for (auto it = entries_.end(); it != entries_.begin();) {
      --it;
      if (!it->second.isDetached()) continue;  // an open window shows it
      if (++unused > kKeptClosed) it = entries_.erase(it);
    }
  }

  // Lets go of every background no window shows any more.
  void dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = it->second.isDetached() ? entries_.erase(it) : std::next(it);
  }

private:
  static constexpr int kKeptClosed = 0;
  std::list<std::pair<QString, QPixmap>> entries_;
};

BackgroundCache& drawnBackgrounds() {
  static BackgroundCache drawn;
  return drawn;
}

class BackgroundPainter : public QObject {
public:
  BackgroundPainter(QWidget* w, QString title, std::function<void(QPainter&)> decorate)
      : QObject(w), title_(std::move(title)), decorate_(std::move(decorate)) {}

  // Only the window the user works in holds its background: one that is
  // hidden, or covered by a modal window, lets go of it (its backing store
  // holds what it shows) and draws it again should it paint. A background is
  // megabytes, and the windows under the open one would hold theirs for as
  // long as it stays open.
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Paint: {
        auto* w = static_cast<QWidget*>(obj);
        const qreal dpr = w->devicePixelRatioF();
        if (cache_.isNull() || cacheSize_ != w->size() || !qFuzzyCompare(cache_.devicePixelRatio(), dpr)) {
          cache_ = background(w, dpr);
          cacheSize_ = w->size();
        }
        {
          QPainter p(w);
          p.drawPixmap(0, 0, cache_);
        }
        if (blocked_ || !w->isVisible()) release();
        break;
      }
      case QEvent::WindowBlocked:
        blocked_ = true;
        release();
        break;
      case QEvent::WindowUnblocked: blocked_ = false; break;
      case QEvent::Hide: release(); break;
      default: break;
    }
    return false;
  }

private:
  // A window's background depends only on the window (its name), its title,
  // size and pixel ratio; the paper grain makes it costly, so a window opened
  // again reuses the one drawn before, until another window's is drawn. Only
  // the backgrounds windows paint from are kept beyond that: each is
  // megabytes, and keeping every one ever drawn made memory grow with each
  // window opened.
  QPixmap background(QWidget* w, qreal dpr) const {
    BackgroundCache& drawn = drawnBackgrounds();
    const QString key =
        w->objectName().isEmpty()
            ? QString()
            : QStringLiteral("%1|%2|%3x%4|%5").arg(w->objectName(), title_).arg(w->width()).arg(w->height()).arg(dpr);
    if (!key.isEmpty())
      if (auto found = drawn.find(key)) return *found;
    drawn.dropUnused();  // before drawing, so the two are never held at once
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

  void release() { cache_ = QPixmap(); }

  QString title_;
  std::function<void(QPainter&)> decorate_;
  QPixmap cache_;
  QSize cacheSize_;
  bool blocked_ = false;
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
