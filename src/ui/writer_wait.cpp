#include "ui/writer_wait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "ui/theme.h"

namespace ternolk::ui {

namespace {
QPointer<QLabel> line;
}  // namespace

void showWaitingForWriter(bool waiting) {
  if (!waiting) {
    if (line) {
      QApplication::restoreOverrideCursor();
      delete line.data();
    }
    return;
  }
  if (line) return;
  QWidget* front = QApplication::activeModalWidget();
  if (!front) front = QApplication::activeWindow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  line = new QLabel(QStringLiteral("다른 프로그램이 쓰는 중입니다…"), front);
  line->setObjectName(QStringLiteral("쓰기기다림"));
  if (!front) line->setWindowFlag(Qt::ToolTip);
  line->setFont(theme::font(13, true));
  line->setStyleSheet(theme::busyNoticeStyle() + QStringLiteral(" padding: 4px 10px;"));
  line->adjustSize();
  if (front) line->move((front->width() - line->width()) / 2, front->height() - line->height() - 8);
  line->show();
  line->raise();
  line->repaint();
}

QLabel* writerWaitLine() { return line.data(); }

}  // namespace ternolk::ui
