/*
 * Gives a window an event filter that turns a mouse move with the left button held into a window
 * move carried out by the platform.
 */
#include "ui/window_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace ternolk::ui {
namespace {

class DragFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(e);
      auto* w = static_cast<QWidget*>(obj);
      // The comparison is exact, so a second button held down stops the drag; windowHandle() is
      // null until the native window exists.
      if (me->buttons() == Qt::LeftButton && w->windowHandle()) {
        w->windowHandle()->startSystemMove();
        return true;
      }
    }
    return false;
  }
};

}  // namespace

// The window is the filter's parent and deletes it; call once per window.
void enableBackgroundDrag(QWidget* window) { window->installEventFilter(new DragFilter(window)); }

}  // namespace ternolk::ui
