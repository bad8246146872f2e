/*
 * Holds either a picture or a note and paints it on a plain ground. Each show method drops the
 * other's content and requests a repaint, and paintEvent works from that stored state alone.
 */
#include "ui/picture_box.h"

#include <QPainter>

#include "ui/theme.h"

namespace ternolk::ui {

PictureBox::PictureBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& ground)
    : QLabel(parent), ground_(ground) {
  setObjectName(QString::fromUtf8(name));
  setGeometry(geometry);
}

void PictureBox::showImage(const QImage& image, bool crossed) {
  image_ = image;
  crossed_ = crossed;
  note_.clear();
  update();
}

void PictureBox::showNote(const QString& note) {
  image_ = QImage();
  crossed_ = false;
  note_ = note;
  setToolTip(note);
  update();
}

// QLabel's own painting is not called, so text or a pixmap set through QLabel would not appear.
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ground_);
  if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);
  if (!note_.isEmpty()) {
    p.setPen(theme::color::ink);
    p.setFont(theme::font(11));
    p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, note_);
  }
  if (crossed_) {
    p.setPen(QPen(theme::color::refusedLine, 1));
    p.drawLine(QPoint(0, 0), QPoint(width() - 1, height() - 1));
  }
}

}  // namespace ternolk::ui
