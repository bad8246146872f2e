#pragma once
// 주화면: the first window and the last to close. It offers one picture button
// per task and shows every editor modally, so only one editor acts at a time.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/app_context.h"
#include "ui/picture_button.h"

class QLabel;
class QMenu;
class QPushButton;

class QDialog;

namespace ternolk::ui {
class ExitQuestion;
class PathLabel;
}  // namespace ternolk::ui

namespace ternolk::app {

using ui::AppContext;

class OpenSaveWindow;

class MainWindow : public QWidget {
  Q_OBJECT
public:
  explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Copy of SamPath made at start; nothing reads it back.
  QString 삼국지패스;

  // The editor window of the table row opened by `button`, while it exists.
  QDialog* editorWindow(const QString& button) const;
  // The general editor created (hidden) for the open slot, if any.
  QDialog* generalEditor() const { return editorWindow(QStringLiteral("장수버튼")); }

  // The right-click menu of the window's background, built from its entries in
  // the order they were added. `name` becomes the action's objectName.
  // An entry that needs an open save is disabled while none is open.
  void addBackgroundEntry(const QString& text, const QString& name, std::function<void()> act,
                          bool needsOpenSlot = false);
  QMenu* buildBackgroundMenu(QWidget* parent);

  // "게임 폴더 바꾸기…": the folder window; a confirmed folder is stored, the
  // name lists are read again and the open slot is dropped.
  void changeGameFolder();

  // F1: the keys of the program and what each window does.
  void showHelp();

signals:
  void gameFolderChanged();

protected:
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  ui::PictureButton* makeButton(const char* name, const QRect& r, ui::ButtonImages& holder, const QString& tip);
  void openClicked();
  void showEditor(std::size_t row);
  void quitClicked();
  void noticeClicked();
  void showOpenSlot();
  void showGameFolder();
  enum class KeepShown { No, Yes };
  void discardEditors(KeepShown keep = KeepShown::No);

  void addShortcuts();

  struct BackgroundEntry {
    QString text, name;
    std::function<void()> act;
    bool needsOpenSlot = false;  // disabled while no save is open
  };
  std::vector<BackgroundEntry> backgroundEntries_;

  AppContext& ctx_;

  ui::PictureButton* 열기버튼 = nullptr;
  ui::PictureButton* 장수버튼 = nullptr;
  ui::PictureButton* 도시버튼 = nullptr;
  ui::PictureButton* 신장수버튼 = nullptr;
  ui::PictureButton* 종료버튼 = nullptr;
  ui::PictureButton* 세력버튼 = nullptr;
  ui::PictureButton* 군단버튼 = nullptr;
  ui::PictureButton* Image1 = nullptr;
  QLabel* 보기파일번호 = nullptr;
  QLabel* Label1 = nullptr;
  ui::PathLabel* 게임폴더 = nullptr;    // the game folder, or that none is chosen
  QPushButton* 게임폴더안내 = nullptr;  // shown while no game folder is chosen

  // Holders of the buttons' normal and pressed images.
  ui::ButtonImages 열기_업다운, 장수_업다운, 도시_업다운, 신장수_업다운, 종료_업다운, 세력_업다운, 군단_업다운;

  // The windows of the editor table's rows, by row; null while not made.
  std::vector<QPointer<QDialog>> editors_;
  QPointer<OpenSaveWindow> 열기대화상자_;
  QPointer<ui::ExitQuestion> 종료대화상자_;
};

}  // namespace ternolk::app
