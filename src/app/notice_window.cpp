#include "app/notice_window.h"
#include "ternolk_version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui/theme.h"

namespace ternolk::app {
namespace theme = ui::theme;

NoticeWindow::NoticeWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("시작화면");
  setWindowTitle(QString());
  setModal(true);
  setFixedSize(400, 260);
  theme::installBackground(this, {}, [](QPainter& p) {
    theme::drawOrnament(p, QPointF(200, 104), 300);
    theme::drawGroup(p, QRect(40, 126, 320, 78));
  });
  auto label = [this](const char* name, const QString& text, const QFont& font, const QRect& r,
                      const QColor& colour = theme::color::ink) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(theme::labelStyle(colour));
    l->setGeometry(r);
    return l;
  };
  label("Label1", QStringLiteral("Ternolk"), theme::titleFont(40), QRect(20, 30, 360, 52), theme::color::lacquer);
  label("Label2", QStringLiteral("Ver ") + QString::fromUtf8(kVersion), theme::font(13, true), QRect(20, 80, 360, 18),
        theme::color::inkSoft);
  label("Label3", QStringLiteral("- 주의 - "), theme::font(14, true), QRect(50, 134, 300, 20), theme::color::seal);
  label("Label4", QStringLiteral("신장수 파일과 1개 이상의 세이브 파일이 존재해야합니다."), theme::font(13),
        QRect(50, 156, 300, 40));
  label("Label5", QStringLiteral("클릭"), theme::font(12), QRect(20, 220, 360, 18), theme::color::inkSoft);
}

void NoticeWindow::mousePressEvent(QMouseEvent* e) {
  e->accept();
  close();
}

void NoticeWindow::keyPressEvent(QKeyEvent* e) {
  // Letters, digits and space close the notice. Escape carries a control character, so it goes on
  // to QDialog, which rejects the dialog. Keys without text, such as Shift alone, are passed on as
  // well.
  if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace ternolk::app
