#pragma once
// Answers modal windows while a window test's action runs: the save question
// with the chosen button, message boxes with OK (or 예 where they ask, when
// `yes` is set). Counts what it saw.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace ternolk::testing {

class ModalAnswerer : public QObject {
public:
  explicit ModalAnswerer(const char* saveAnswer = "OKButton") : answer_(saveAnswer) {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(5);
  }
  int questions = 0;
  QStringList messages;
  bool yes = false;

private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (w->objectName() == "저장대화상자") {
      if (auto* b = w->findChild<QAbstractButton*>(answer_)) {
        ++questions;
        b->click();
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
      messages << box->text();
      if (auto* b = box->button(QMessageBox::Yes); b && yes) b->click();
      else box->accept();
    }
  }
  QString answer_;
  QTimer timer_;
};

}  // namespace ternolk::testing
