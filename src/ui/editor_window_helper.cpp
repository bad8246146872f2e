#include "ui/editor_window_helper.h"

#include <QDialog>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QTime>
#include <QTimer>

#include "gamefiles/game_folder.h"
#include "ui/message_box.h"
#include "ui/question_dialog.h"
#include "ui/theme.h"

namespace ternolk::ui {

namespace {
constexpr int kNoteShownMs = 3000;
constexpr int kNoteFadeMs = 800;
}  // namespace

editing::Key editKey(const QKeyEvent& e) {
  using Kind = editing::Key::Kind;
  editing::Key key;
  key.shortcut = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  switch (e.key()) {
    case Qt::Key_Backspace: key.kind = Kind::Backspace; break;
    case Qt::Key_Delete: key.kind = Kind::Delete; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key.kind = Kind::Enter; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: key.kind = Kind::Other; break;
    default: {
      // A key that types: its text holds a printable character.
      const QString text = e.text();
      const bool printable =
          !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
      key.kind = printable ? Kind::Character : Kind::Other;
    }
  }
  return key;
}

editing::LeaveAnswer askLeave(QWidget* parent) {
  SaveQuestion question(parent);
  question.exec();
  return question.answer();
}

EditorWindowHelper::EditorWindowHelper(QDialog* window, editing::ChangeTracking& changes, QString title)
    : QObject(window), window_(window), changes_(changes), title_(std::move(title)) {
  window_->installEventFilter(this);

  note_ = new QLabel(window_);
  note_->setObjectName(QStringLiteral("저장알림_라벨"));
  note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  note_->setFont(theme::font(12, true));
  note_->setStyleSheet(theme::labelStyle(theme::color::savedNote));
  note_->setAttribute(Qt::WA_TransparentForMouseEvents);
  note_->hide();
  // The label takes ownership of the effect, and the fade animates the effect's opacity, not the
  // label itself.
  auto* effect = new QGraphicsOpacityEffect(note_);
  effect->setOpacity(1.0);
  note_->setGraphicsEffect(effect);
  noteFade_ = new QPropertyAnimation(effect, "opacity", this);
  noteFade_->setDuration(kNoteFadeMs);
  noteFade_->setStartValue(1.0);
  noteFade_->setEndValue(0.0);
  connect(noteFade_, &QPropertyAnimation::finished, note_, &QWidget::hide);
  noteTimer_ = new QTimer(this);
  noteTimer_->setSingleShot(true);
  noteTimer_->setInterval(kNoteShownMs);
  connect(noteTimer_, &QTimer::timeout, noteFade_, [this] { noteFade_->start(); });
}

void EditorWindowHelper::showError(const Error& error) const {
  showMessage(window_, title_, QString::fromStdString(error.message));
}

void EditorWindowHelper::setLoadError(Error error) { loadError_ = std::move(error); }

void EditorWindowHelper::reportOnShow(Error error) { showError_ = std::move(error); }

// Runs at every Show event. showError_ is emptied once reported, so a later one can follow;
// loadError_ stays set because mayClose reads it, and loadErrorShown_ keeps it from being reported
// twice.
void EditorWindowHelper::reportLoadError() {
  if (showError_) {
    // Copied because the message appears from the event loop, when showError_ is already empty.
    const Error error = *showError_;
    showError_.reset();
    QTimer::singleShot(0, window_, [this, error] { showError(error); });
  }
  if (!loadError_ || loadErrorShown_) return;
  loadErrorShown_ = true;
  // After the window is on screen, so the message stands over it.
  QTimer::singleShot(0, window_, [this] {
    showError(*loadError_);
    window_->close();
  });
}

void EditorWindowHelper::setSavedNotePlace(const QRect& place) { note_->setGeometry(place); }

// Another program changed the bytes since the window read them: the user
// decides, as before an undo in the change history.
bool askOverwrite(QWidget* parent, const QString& title, const Error& changed) {
  const QString question =
      QString::fromStdString(changed.message) + QStringLiteral(
                                                    "\n\n그래도 저장하시겠습니까? 지금의 내용은 변경 기록에 남아 다시 "
                                                    "되돌릴 수 있습니다.");
  return showMessage(parent, title, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool EditorWindowHelper::save(const std::function<Status()>& save) {
  Status st = save();
  if (!st && st.error().kind == ErrorKind::Changed) {
    if (!askOverwrite(window_, title_, st.error())) return false;
    gamefiles::OverwriteChanged overwrite(session_.get());
    st = save();
  }
  if (!st) {
    showError(st.error());
    return false;
  }
  noteFade_->stop();
  static_cast<QGraphicsOpacityEffect*>(note_->graphicsEffect())->setOpacity(1.0);
  note_->setText(QStringLiteral("저장했습니다 %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
  note_->show();
  note_->raise();
  noteTimer_->start();
  if (saved_) saved_();
  return true;
}

bool EditorWindowHelper::confirmLeave() {
  if (!changes_.mustAskBeforeLeaving()) return true;
  QScopedValueRollback guard(busy_, true);
  const auto answer = askLeave(window_);
  auto result = changes_.leave(answer);
  // "예" over bytes another program changed: asked as 저장 asks.
  if (result.error && result.error->kind == ErrorKind::Changed && askOverwrite(window_, title_, *result.error)) {
    gamefiles::OverwriteChanged overwrite(session_.get());
    result = changes_.leave(editing::LeaveAnswer::Save);
  } else if (result.error && result.error->kind == ErrorKind::Changed) {
    return false;
  }
  if (result.error) showError(*result.error);
  askedAndSaved_ = result.left && answer == editing::LeaveAnswer::Save;
  if (askedAndSaved_ && saved_) saved_();
  return result.left;
}

bool EditorWindowHelper::confirmSwitch() {
  // confirmLeave returns early when there is nothing to ask and then leaves this flag alone, so a
  // yes from an earlier question would still count here.
  askedAndSaved_ = false;
  const bool left = confirmLeave();
  return left && !(stayOnSaved_ && askedAndSaved_);
}

bool EditorWindowHelper::mayClose() {
  // Tested first: even a window whose load failed does not close under an open question.
  if (busy_) return false;
  if (loadError_) return true;
  return confirmLeave();
}

void EditorWindowHelper::watchValueBox(QLineEdit* box, std::function<bool(editing::Key)> key,
                                       std::function<void()> edited) {
  // The defaults capture this; the filter and the connection below both end with the helper.
  if (!key) key = [this](editing::Key k) { return changes_.keyTyped(k); };
  if (!edited) edited = [this] { changes_.textEdited(); };
  boxes_.push_back({box, std::move(key)});
  box->installEventFilter(this);
  // Edits without a counted key (paste, cut, the context menu) are changes too.
  connect(box, &QLineEdit::textEdited, this, [edited = std::move(edited)] { edited(); });
}

bool EditorWindowHelper::eventFilter(QObject* watched, QEvent* e) {
  if (watched == window_) {
    if (e->type() == QEvent::Show) reportLoadError();
    return false;
  }
  if (e->type() != QEvent::KeyPress) return false;
  for (const auto& w : boxes_) {
    if (w.box != watched) continue;
    const auto* ke = static_cast<QKeyEvent*>(e);
    const auto key = editKey(*ke);
    w.key(key);
    // Enter counts as an edit and presses nothing.
    return key.kind == editing::Key::Kind::Enter && !key.shortcut;
  }
  return false;
}

}  // namespace ternolk::ui
