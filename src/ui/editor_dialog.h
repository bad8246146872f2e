#pragma once
// The base of every editor window: the window's set-up (name, title, size,
// painted background, style, dragging), its helper (messages, save note,
// leave question), the 저장/닫기 buttons, the close path, the picture service
// and the small controls several editors share. A window built on it makes
// its own controls and binds them to its editor core, nothing else.
#include <QDialog>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ui/app_context.h"
#include "ui/editor_window_helper.h"
#include "ui/picture_button.h"
#include "ui/qt_text.h"

class QFileSystemWatcher;
class QPainter;
class QPushButton;
class QTimer;

namespace ternolk::ui {

// How an editor window looks before its controls are made.
struct WindowLook {
  const char* name;  // objectName
  QString title;     // title bar, plaque on the background and message boxes
  QSize size;
  std::function<void(QPainter&)> paint = {};  // groups and captions on the background
};

// A push button of the editor windows: bold caption, tight padding, never
// pressed by Enter in a value box.
QPushButton* pushButton(QWidget* parent, const QString& text, const char* name, const QRect& r);

// The eight face moves (얼굴이동, index 1..8), left to right in the order
// |< <<< << < > >> >>> >|, the first at `origin`, each `step` further.
std::array<QPushButton*, 8> faceMoveButtons(QWidget* parent, QPoint origin, int step, QSize size);

class EditorDialog : public QDialog {
  Q_OBJECT
public:
  EditorDialog(AppContext& context, const WindowLook& look, QWidget* parent);
  ~EditorDialog() override;

  AppContext& context() { return ctx_; }
  // Shows record `key` of what the window edits (a general's or a city's
  // number, a list position): the one way another window opens it on a record.
  virtual void showRecord(int key) { (void)key; }

  // "다시 불러오기" (Ctrl+R, F5, the background menu): reads the record on show
  // again from its file. Unsaved values are dropped only after the user agrees.
  void reloadFromFile();

public slots:
  // 닫기, Escape, Ctrl+W and the window's close box all ask the same question.
  void reject() override;

protected:
  // Makes the helper around the editor core; call once the core exists.
  void attach(editing::ChangeTracking& changes);
  // 저장_버튼 and 닫음_버튼 with their images, and the save note's place; with
  // them the editors' keys: Ctrl+S saves as 저장 does, Ctrl+F goes to the
  // record search, Ctrl+W closes as Escape does, Ctrl+R and F5 reload.
  void addSaveClose(const QRect& save, const QRect& close, const QRect& notePlace, std::function<void()> onSave);
  // Whether the window may close now (after the leave question); a window
  // with its own conditions adds them.
  virtual bool mayClose() { return helper_->mayClose(); }
  // After the close path ran, whether the window closed or stayed: windows
  // kept hidden redraw what the answer changed.
  virtual void closeAnswered() {}

  // Reads the record on show again from the files and redraws it; the change
  // flag has been cleared before. A window without a record on show does nothing.
  virtual Status reloadShown() { return Status::success(); }
  // The game files (bare names) the window shows. When one of them changes on
  // disk, or the window becomes active again, a window without unsaved values
  // reloads what it shows; one with unsaved values keeps them, and its save
  // asks before writing over the other program's bytes.
  virtual QStringList shownFiles() const { return {}; }
  // Call after the files the window shows changed (another slot, another file).
  void watchShownFiles();

  // Areas (group frames) whose controls Tab visits together; inside each, and
  // for controls outside them, in reading order: row by row, left to right.
  virtual QList<QRect> tabGroups() const { return {}; }
  // Sets the Tab order of the window's controls by their place; runs when the
  // window is first shown.
  void orderTabsByPlace();

  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

  // The picture service of the context, or one of the window's own on the
  // game folder when the program has none.
  pictures::PictureService& pictureService();
  // Small face `face` fitted into `size`; empty without a picture service or picture.
  QPixmap smallFacePixmap(int face, QSize size) const;

  AppContext& ctx_;
  EditorWindowHelper* helper_ = nullptr;
  QString title_;
  ButtonImages 저장_업다운;  // the hidden holders of the buttons' pictures
  ButtonImages 닫음_업다운;
  PictureButton* 저장_버튼 = nullptr;
  PictureButton* 닫음_버튼 = nullptr;

private:
  void addShortcuts();
  void saveShownRecord();
  void refreshFromDisk();

  std::unique_ptr<pictures::PictureService> ownService_;
  std::function<void()> onSave_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  bool tabsOrdered_ = false;
};

}  // namespace ternolk::ui
