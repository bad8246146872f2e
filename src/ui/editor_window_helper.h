#pragma once
// What every editor window does the same way around its core: the error box,
// the load error, save with its short confirmation, the save question before
// leaving the record on show or closing, and the key rule of the value boxes.
// The window owns one helper and routes these events through it.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "editing/change_rule.h"
#include "gamefiles/result.h"
#include "gamefiles/write_session.h"

class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QTimer;

namespace ternolk::ui {

// The shared key rule, from a Qt key event.
editing::Key editKey(const QKeyEvent& e);

// Asks 저장대화상자 and maps its three answers.
editing::LeaveAnswer askLeave(QWidget* parent);

// Another program changed what a save would write (ErrorKind::Changed, its
// message naming the fields with the file's and the typed values): asks
// whether to save anyway; true for 예. Every window that saves records asks this.
bool askOverwrite(QWidget* parent, const QString& title, const Error& changed);

class EditorWindowHelper : public QObject {
  Q_OBJECT
public:
  // `title` names the window in its message boxes.
  EditorWindowHelper(QDialog* window, editing::ChangeTracking& changes, QString title);

  void showError(const Error& error) const;
  editing::ChangeTracking& changes() { return changes_; }

  // A load that failed when the window was made: reported once the window is
  // shown, after which the window closes without a question.
  void setLoadError(Error error);
  bool hasLoadError() const { return loadError_.has_value(); }
  // A load that failed but leaves the window usable (another table or file
  // may still be edited): reported once, when the window is next shown.
  void reportOnShow(Error error);

  // Runs after every successful save through this helper, the leave
  // question's 예 included (a window that tells its owner what it wrote).
  void setSavedHook(std::function<void()> saved) { saved_ = std::move(saved); }
  // After 예 in the question before switching records, the saved record
  // stays on show instead of the one chosen (kept windows keep their place).
  void setStayOnSavedRecord(bool stay) { stayOnSaved_ = stay; }

  // The write session the window's saves go through: a yes to overwriting
  // what another program changed is given to it.
  void setWriteSession(std::shared_ptr<gamefiles::WriteSession> session) { session_ = std::move(session); }

  // Runs `save`; on success a short "저장했습니다 HH:mm:ss" note appears in the
  // window and fades; a failure shows its message box. True when it saved.
  bool save(const std::function<Status()>& save);
  // Where the confirmation note stands (window coordinates).
  void setSavedNotePlace(const QRect& place);
  QLabel* savedNote() const { return note_; }

  // The leave rule: asks the save question when values changed and applies
  // the answer. False when the window must stay on the record on show (취소,
  // or a save that failed; its message has been shown).
  bool confirmLeave();
  // The leave rule before switching to another record: confirmLeave, and
  // false after a save when the window stays on the saved record.
  bool confirmSwitch();
  // True while a question or a switch runs: events that would leave must wait.
  bool busy() const { return busy_; }

  // The close path (닫음_버튼, Escape, the frame): true when the window may
  // close. A window whose load failed closes without a question.
  bool mayClose();

  // Value boxes: every key by the shared rule, every user edit of the text.
  // `key` and `edited` default to the change tracker; an editor with per-box
  // rules passes its own. Enter in a value box counts and presses nothing.
  void watchValueBox(QLineEdit* box, std::function<bool(editing::Key)> key = {}, std::function<void()> edited = {});

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void reportLoadError();

  QDialog* window_;
  editing::ChangeTracking& changes_;
  QString title_;
  std::optional<Error> loadError_;
  bool loadErrorShown_ = false;
  std::optional<Error> showError_;
  std::function<void()> saved_;
  bool stayOnSaved_ = false;
  bool askedAndSaved_ = false;
  std::shared_ptr<gamefiles::WriteSession> session_;
  bool busy_ = false;

  struct Watched {
    QLineEdit* box;
    std::function<bool(editing::Key)> key;
  };
  std::vector<Watched> boxes_;

  QLabel* note_ = nullptr;
  QTimer* noteTimer_ = nullptr;
  QPropertyAnimation* noteFade_ = nullptr;
};

}  // namespace ternolk::ui
