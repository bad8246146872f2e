#include "ui/picture_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ternolk::ui {

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  // A control like any other: Tab reaches it where it stands.
  setFocusPolicy(Qt::StrongFocus);
  setAlignment(Qt::AlignCenter);
}

void PictureButton::setImages(const ButtonImages& images) {
  images_ = images;
  showImage();
}

// A disabled image outranks a pressed one, and a missing image falls through to the next choice,
// ending at normal.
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
  // Any mouse button shows the pressed image, but only a left release inside the rectangle clicks,
  // so dragging off cancels. The signal goes out last, when down_ and the pixmap are already up to
  // date.
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// Kept here so a drag that starts on a button never moves the window behind it.
void PictureButton::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void PictureButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // A disabled widget receives no mouse release, so a press cut short here would otherwise leave
    // down_ set.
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
  if (hasFocus()) {
    // Seen at once on every face: a wide ring of jade, a colour no face of
    // lacquer, gold or parchment carries, edged dark so it stands off each.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(0x10, 0x05, 0x03), 4.5));
    p.drawRoundedRect(ring, 3, 3);
    p.setPen(QPen(QColor(0x4c, 0xf0, 0xd0), 2.5));
    p.drawRoundedRect(ring, 3, 3);
  }
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // The keypad flag is masked out so the keypad's Enter counts, while Ctrl+Enter goes on to
  // QLabel.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
      !(e->modifiers() & ~Qt::KeypadModifier) && isEnabled()) {
    e->accept();
    // Repeats are accepted but emit nothing, so a held key clicks once.
    if (!e->isAutoRepeat()) emit clicked();
    return;
  }
  QLabel::keyPressEvent(e);
}

void PictureButton::focusInEvent(QFocusEvent* e) {
  QLabel::focusInEvent(e);
  update();
}

void PictureButton::focusOutEvent(QFocusEvent* e) {
  QLabel::focusOutEvent(e);
  update();
}

}  // namespace ternolk::ui
