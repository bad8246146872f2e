#pragma once
// The two yes/no questions. Each answers through a public variable that the
// asking window reads after the modal show returns: 1 for "예", 0 otherwise.
// The variable is set to 0 only when the window is created, so a window that
// is hidden and shown again keeps its last answer until a button sets it; a
// close through the frame leaves it unchanged.
#include <QDialog>
#include <QStringList>

#include "editing/change_rule.h"

class QLabel;
class QPushButton;

namespace ternolk::ui {

class QuestionDialog : public QDialog {
  Q_OBJECT
public:
  QuestionDialog(const QString& objectName, const QString& title, const QStringList& lines, QWidget* parent);

  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

protected:
  virtual void setAnswer(int value) = 0;
  void keyPressEvent(QKeyEvent* e) override;

private:
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// 종료대화상자: asked by the main window's quit button; kept for the whole run.
class ExitQuestion : public QuestionDialog {
  Q_OBJECT
public:
  explicit ExitQuestion(QWidget* parent = nullptr);
  int ProgExit = 0;

protected:
  void setAnswer(int value) override { ProgExit = value; }
};

// 저장대화상자: asked by an editor before it drops changed values. Besides
// "예" and "아니오" it offers "취소", which keeps the editor where it is; so
// does closing the question or Escape.
class SaveQuestion : public QuestionDialog {
  Q_OBJECT
public:
  explicit SaveQuestion(QWidget* parent = nullptr);
  int ProgSave = 0;

  editing::LeaveAnswer answer() const {
    if (!answered_) return editing::LeaveAnswer::Stay;
    return ProgSave == 1 ? editing::LeaveAnswer::Save : editing::LeaveAnswer::Discard;
  }

protected:
  void setAnswer(int value) override {
    ProgSave = value;
    answered_ = true;
  }

private:
  QPushButton* stay_ = nullptr;
  bool answered_ = false;
};

}  // namespace ternolk::ui
