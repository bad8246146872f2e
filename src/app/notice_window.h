#pragma once
// 시작화면: the program's notice. A click on it or a character key closes it.
#include <QDialog>

namespace ternolk::app {

class NoticeWindow : public QDialog {
  Q_OBJECT
public:
  explicit NoticeWindow(QWidget* parent = nullptr);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace ternolk::app
