#include "ui/picture_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ternolk::ui {

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
}

void PictureButton::setImages(const ButtonImages& images) {
  images_ = images;
  showImage();
}

void PictureButton::showImage() {
  if (!isEnabled() && !images_.disabled.isNull()) setPixmap(images_.disabled);
  else if (down_ && !images_.pressed.isNull()) setPixmap(images_.pressed);
  else setPixmap(images_.normal);
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
  down_ = true;
  showImage();
  e->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDown = down_;
  down_ = false;
  showImage();
  e->accept();
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// Kept here so a drag that starts on a button never moves the window behind it.
void PictureButton::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void PictureButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    down_ = false;
    showImage();
  }
  QLabel::changeEvent(e);
}

}  // namespace ternolk::ui

namespace ternolk::ui {

// Drawn directly: QLabel would fade a disabled button's own disabled image.
void PictureButton::paintEvent(QPaintEvent* e) {
  const QPixmap pm = pixmap();
  if (pm.isNull()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  const QSizeF logical = QSizeF(pm.size()) / pm.devicePixelRatio();
  const QPointF at((width() - logical.width()) / 2.0, (height() - logical.height()) / 2.0);
  p.drawPixmap(at, pm);
}

}  // namespace ternolk::ui
