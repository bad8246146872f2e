#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPainter>

#include "app/folder_window.h"
#include "app/main_window_art.h"
#include "app/notice_window.h"
#include "app/open_save_window.h"
#include "app/startup.h"
#include "historyui/history_window.h"
#include "kinds/kind_registry.h"
#include "ui/file_picker.h"
#include "ui/message_box.h"
#include "ui/window_help.h"
#include "ui/question_dialog.h"
#include "ui/theme.h"
#include "app/editor_table.h"
#include "ternolk_version.h"

namespace ternolk::app {
namespace theme = ui::theme;

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  registerEditors(ctx_);  // editor windows open one another through the table
  setObjectName("주화면");
  setWindowTitle(QStringLiteral("Ternolk"));
  setFixedSize(624, 472);
  theme::installBackground(this, {}, [this](QPainter& p) { paintMainBackground(p, size()); });
  삼국지패스 = QString::fromStdString(ctx_.SamPath);

  using I = theme::Icon;
  auto images = [](I icon, const QRect& r) { return insetMedallion(icon, r.size()); };
  const QRect r열기(537, 68, 39, 39), r장수(44, 76, 40, 40), r도시(0, 83, 40, 40), r신장수(573, 44, 38, 38),
      r종료(580, 86, 37, 37), r세력(137, 5, 37, 37), r군단(104, 31, 37, 37);
  열기_업다운 = images(I::Open, r열기);
  장수_업다운 = images(I::Generals, r장수);
  도시_업다운 = images(I::Cities, r도시);
  신장수_업다운 = images(I::NewGenerals, r신장수);
  종료_업다운 = images(I::Quit, r종료);
  세력_업다운 = images(I::Forces, r세력);
  군단_업다운 = images(I::Corps, r군단);

  열기버튼 = makeButton("열기버튼", r열기, 열기_업다운, QStringLiteral("세이브 열기"));
  장수버튼 = makeButton("장수버튼", r장수, 장수_업다운, QStringLiteral("장수 편집"));
  도시버튼 = makeButton("도시버튼", r도시, 도시_업다운, QStringLiteral("도시 편집"));
  신장수버튼 = makeButton("신장수버튼", r신장수, 신장수_업다운, QStringLiteral("신장수 편집"));
  종료버튼 = makeButton("종료버튼", r종료, 종료_업다운, QStringLiteral("종료"));
  세력버튼 = makeButton("세력버튼", r세력, 세력_업다운, QStringLiteral("세력"));
  군단버튼 = makeButton("군단버튼", r군단, 군단_업다운, QStringLiteral("군단"));
  장수버튼->setEnabled(false);
  도시버튼->setEnabled(false);
  // 군단 has no editor: drawn as off, and its tooltip says so.
  군단버튼->setEnabled(false);
  군단버튼->setToolTip(QStringLiteral("군단: 편집기가 없습니다"));

  Image1 = new ui::PictureButton(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(587, 5, 33, 39);
  Image1->setImages(noticeSeal(QSize(33, 39)));
  Image1->setToolTip(QStringLiteral("안내"));

  보기파일번호 = new QLabel(QStringLiteral("0"), this);
  보기파일번호->setObjectName("보기파일번호");
  보기파일번호->setGeometry(519, 17, 42, 39);
  보기파일번호->setAlignment(Qt::AlignCenter);
  보기파일번호->setFont(theme::titleFont(26));
  보기파일번호->setStyleSheet(theme::labelStyle(theme::color::goldLight));
  보기파일번호->setToolTip(QStringLiteral("열린 세이브 슬롯"));

  Label1 = new QLabel(QStringLiteral("Ver ") + QString::fromUtf8(kVersion), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(530, 444, 80, 18);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1->setFont(theme::font(12, true));
  Label1->setStyleSheet(theme::labelStyle(theme::color::captionOnLacquer));

  게임폴더 = new ui::PathLabel(this);
  게임폴더->setObjectName("게임폴더");
  게임폴더->setGeometry(14, 444, 500, 18);
  게임폴더->setFont(theme::font(11));

  게임폴더안내 = new QPushButton(this);
  게임폴더안내->setObjectName("게임폴더안내");
  게임폴더안내->setGeometry(158, 258, 308, 48);
  게임폴더안내->setCursor(Qt::PointingHandCursor);
  게임폴더안내->setFont(theme::font(12, true));
  게임폴더안내->setText(
      QStringLiteral("게임 폴더가 정해지지 않았습니다.\n여기를 누르거나 바탕을 오른쪽 클릭해 고르십시오."));
  게임폴더안내->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid %2; border-radius: 6px; }"
                     "QPushButton:hover { background: %3; }"
                     "QPushButton:pressed { background: %4; }")
          .arg(theme::color::parchment.name(), theme::color::seal.name(), theme::color::parchmentLight.name(),
               theme::color::parchmentPressed.name()));
  connect(게임폴더안내, &QPushButton::clicked, this, &MainWindow::changeGameFolder);

  // The change history: a small button, and the background menu's first entry.
  auto* 변경기록버튼 = new ui::PictureButton(this);
  변경기록버튼->setObjectName("변경기록버튼");
  변경기록버튼->setGeometry(526, 414, 90, 24);
  변경기록버튼->setImages(theme::textButton(QStringLiteral("변경 기록"), {90, 24}));
  변경기록버튼->setToolTip(QStringLiteral("게임 파일에 쓴 변경: 되돌리기, 원본으로 복원"));
  connect(변경기록버튼, &ui::PictureButton::clicked, this, [this] { historyui::showHistoryWindow(ctx_, this); });
  addBackgroundEntry(QStringLiteral("변경 기록…"), QStringLiteral("변경기록"),
                     [this] { historyui::showHistoryWindow(ctx_, this); });
  addBackgroundEntry(QStringLiteral("게임 폴더 바꾸기…"), QStringLiteral("게임폴더바꾸기"),
                     [this] { changeGameFolder(); });
  // The tables of every record kind (the save's kinds need an open slot).
  for (const tables::KindModule* kind : tables::kindModules()) {
    const QString word = QString::fromStdString(std::string(kind->word()));
    addBackgroundEntry(
        word + QStringLiteral(" 일람…"), word + QStringLiteral("일람"),
        [this, kind] {
          auto* w = makeRosterWindow(ctx_, *kind, this);
          w->setAttribute(Qt::WA_DeleteOnClose);
          w->show();
        },
        kind->slot != tables::SlotUse::None);
  }

  connect(열기버튼, &ui::PictureButton::clicked, this, &MainWindow::openClicked);
  const auto& table = editorTable();
  editors_.resize(table.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    auto* button = findChild<ui::PictureButton*>(QString::fromUtf8(table[row].button));
    if (button) connect(button, &ui::PictureButton::clicked, this, [this, row] { showEditor(row); });
  }
  connect(종료버튼, &ui::PictureButton::clicked, this, &MainWindow::quitClicked);
  connect(Image1, &ui::PictureButton::clicked, this, &MainWindow::noticeClicked);

  ctx_.openSlotChanged = [this] { showOpenSlot(); };
  // After an undo or a restored original the lists and the open slot's editors
  // are made again from what the files now hold, as when the slot was opened.
  ctx_.gameFilesChanged[this] = [this](const std::string&) {
    (void)loadSharedData(ctx_);  // missing files were told at start
    // The editor on screen may be the one whose save told this (일람 tells
    // after every save), still running: it reads the files again itself.
    discardEditors(KeepShown::Yes);
    if (ctx_.openSlotDigit()) {
      const auto& table = editorTable();
      for (std::size_t row = 0; row < table.size(); ++row)
        if (table[row].madeWhenSlotOpens && !editors_[row]) editors_[row] = table[row].make(ctx_, this);
    }
  };
  showOpenSlot();
  showGameFolder();
  addShortcuts();
}

// The buttons take the keyboard in the order they stand, left to right (군단
// is off and passed over, as are the editors a closed save leaves off); the
// shortcuts work wherever the focus is in this window.
void MainWindow::addShortcuts() {
  for (QWidget* w :
       std::initializer_list<QWidget*>{도시버튼, 장수버튼, 세력버튼, 게임폴더안내, 열기버튼, 신장수버튼, 종료버튼,
                                       Image1, findChild<QWidget*>(QStringLiteral("변경기록버튼"))})
    w->setFocusPolicy(Qt::StrongFocus);
  setTabOrder(도시버튼, 장수버튼);
  setTabOrder(장수버튼, 군단버튼);
  setTabOrder(군단버튼, 세력버튼);
  setTabOrder(세력버튼, 게임폴더안내);
  setTabOrder(게임폴더안내, 열기버튼);
  setTabOrder(열기버튼, 신장수버튼);
  setTabOrder(신장수버튼, 종료버튼);
  setTabOrder(종료버튼, Image1);
  setTabOrder(Image1, findChild<QWidget*>(QStringLiteral("변경기록버튼")));
  열기버튼->setFocus();

  auto shortcut = [this](const char* name, const QKeySequence& keys, auto act) {
    auto* a = new QAction(this);
    a->setObjectName(QString::fromUtf8(name));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, act);
    addAction(a);
  };
  shortcut("열기단축키", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { openClicked(); });
  shortcut("종료단축키", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { quitClicked(); });
  shortcut("변경기록단축키", QKeySequence(Qt::CTRL | Qt::Key_H), [this] { historyui::showHistoryWindow(ctx_, this); });
  shortcut("도움말단축키", QKeySequence(Qt::Key_F1), [this] { showHelp(); });
}

void MainWindow::showHelp() { ui::showWindowHelp(this); }

// The context is held by reference and must outlive this window. Its callbacks capture this, so
// they are cleared here; a later slot or file change would otherwise call into a destroyed object.
MainWindow::~MainWindow() {
  ctx_.openSlotChanged = nullptr;
  ctx_.gameFilesChanged.erase(this);
}

// Searches the table by button name and returns the pointer of the same row. The result is null
// both for an unknown name and for a window not made yet or already deleted.
QDialog* MainWindow::editorWindow(const QString& button) const {
  const auto& table = editorTable();
  for (std::size_t row = 0; row < table.size(); ++row)
    if (QString::fromUtf8(table[row].button) == button) return editors_[row].data();
  return nullptr;
}

ui::PictureButton* MainWindow::makeButton(const char* name, const QRect& r, ui::ButtonImages& holder,
                                          const QString& tip) {
  auto* b = new ui::PictureButton(this);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(r);
  b->setImages(holder);
  b->setToolTip(tip);
  return b;
}

// The editor buttons and the shown slot number follow the open slot.
void MainWindow::showOpenSlot() {
  // The digit counts from zero and is empty when no save is open, so slot 0 must still enable the
  // buttons; hence has_value() and not the number itself.
  const auto digit = ctx_.openSlotDigit();
  for (const auto& entry : editorTable())
    if (entry.needsOpenSlot)
      if (auto* button = findChild<ui::PictureButton*>(QString::fromUtf8(entry.button)))
        button->setEnabled(digit.has_value());
  // Only the reset to 0 happens here. The number of an open slot is written by openClicked.
  if (!digit) 보기파일번호->setText(QStringLiteral("0"));
}

void MainWindow::showGameFolder() {
  const bool chosen = !ctx_.SamPath.empty();
  게임폴더->setFullText(chosen ? QStringLiteral("게임 폴더: ") +
                                     QDir::toNativeSeparators(QString::fromStdString(ctx_.SamPath))
                               : QStringLiteral("게임 폴더가 정해지지 않았습니다"));
  게임폴더->setStyleSheet(chosen ? theme::labelStyle(theme::color::captionOnLacquer)
                                 : theme::labelStyle(theme::color::warningOnLacquer) +
                                       QStringLiteral(" font-weight: bold;"));
  게임폴더안내->setVisible(!chosen);
}

void MainWindow::addBackgroundEntry(const QString& text, const QString& name, std::function<void()> act,
                                    bool needsOpenSlot) {
  backgroundEntries_.push_back({text, name, std::move(act), needsOpenSlot});
}

// Whether a slot is open is tested while the menu is being built, so a menu fits only the state of
// that moment and contextMenuEvent builds a new one for each right click.
QMenu* MainWindow::buildBackgroundMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName("바탕메뉴");
  menu->setToolTipsVisible(true);  // says why an entry is off
  for (const BackgroundEntry& e : backgroundEntries_) {
    QAction* a = menu->addAction(e.text);
    a->setObjectName(e.name);
    if (e.needsOpenSlot && !ctx_.openSlotDigit()) {
      a->setEnabled(false);
      a->setToolTip(QStringLiteral("세이브를 먼저 여십시오"));
    }
    // The connection stores its own copy of the function, so a triggered action does not reach
    // back into backgroundEntries_.
    connect(a, &QAction::triggered, this, e.act);
  }
  return menu;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = buildBackgroundMenu(this);
  // popup() returns while the menu is still showing, so the menu lives on the heap and frees
  // itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
  e->accept();
}

void MainWindow::changeGameFolder() {
  FolderWindow window(ctx_, this);
  if (!ctx_.SamPath.empty()) window.showFolder(QString::fromStdString(ctx_.SamPath));
  window.exec();
  if (!window.confirmed()) return;  // closed without a folder: everything stays as it was

  // Nothing of the old folder may be edited any more.
  discardEditors();
  // The kept dialog was made for the old folder. Deleting it clears the QPointer, so openClicked
  // makes a new one; if there is none, deleting null does nothing.
  delete 열기대화상자_.data();
  ctx_.dropOpenSlot();
  삼국지패스 = QString::fromStdString(ctx_.SamPath);
  const QStringList problems = loadSharedData(ctx_);
  showGameFolder();
  emit gameFolderChanged();
  tellLoadProblems(this, ctx_, problems);
  // Writes a stop left unfinished in this folder are settled before anything is edited in it.
  historyui::askAboutUnfinishedWrites(ctx_, this);
}

void MainWindow::discardEditors(KeepShown keep) {
  for (auto& window : editors_)
    if (!(keep == KeepShown::Yes && window && window->isVisible())) delete window.data();
}

void MainWindow::openClicked() {
  // Without a game folder there is no save to show: say so, and offer the folder window.
  if (ctx_.SamPath.empty() || gameFolderMissing(ctx_)) {
    const QString why = ctx_.SamPath.empty()
                            ? QStringLiteral("게임 폴더가 정해지지 않아 열 수 있는 세이브가 없습니다.\n")
                            : QStringLiteral("게임 폴더가 없어 열 수 있는 세이브가 없습니다:\n") +
                                  QDir::toNativeSeparators(QString::fromStdString(ctx_.SamPath)) + QStringLiteral("\n");
    ui::MessageBox box(QMessageBox::Question, QStringLiteral("열기"),
                       why + QStringLiteral("게임 폴더를 지금 고르시겠습니까?"), QMessageBox::Yes | QMessageBox::No,
                       this);
    box.setObjectName("게임폴더없음");
    if (box.exec() != QMessageBox::Yes) return;
    changeGameFolder();
    if (ctx_.SamPath.empty() || gameFolderMissing(ctx_)) return;
  }
  // The editors reload from the save opened next.
  discardEditors();
  if (!열기대화상자_) 열기대화상자_ = new OpenSaveWindow(ctx_, this);
  열기대화상자_->exec();
  // Kept only after 취소, so the next open shows it again without a new load.
  if (열기대화상자_ && !열기대화상자_->cancelled()) delete 열기대화상자_.data();

  if (const auto digit = ctx_.openSlotDigit()) {
    const auto& table = editorTable();
    for (std::size_t row = 0; row < table.size(); ++row)
      if (table[row].madeWhenSlotOpens) editors_[row] = table[row].make(ctx_, this);
    보기파일번호->setText(QString::number(*digit + 1));
  }
  showOpenSlot();
}

void MainWindow::showEditor(std::size_t row) {
  const EditorEntry& entry = editorTable()[row];
  if (entry.needsOpenSlot && !ctx_.openSlotDigit()) return;
  // The window is made on first use and reused on later clicks, unless its entry asks for
  // discardAfterClose or discardEditors has removed it.
  if (!editors_[row]) editors_[row] = entry.make(ctx_, this);
  editors_[row]->exec();
  if (entry.discardAfterClose) delete editors_[row].data();
}

void MainWindow::quitClicked() {
  // The question dialog is made once and kept. Its answer is read from ProgExit after exec()
  // returns, and only the value 1 ends the program.
  if (!종료대화상자_) 종료대화상자_ = new ui::ExitQuestion(this);
  종료대화상자_->exec();
  if (종료대화상자_->ProgExit == 1) {
    close();
    QApplication::quit();
  }
}

void MainWindow::noticeClicked() {
  NoticeWindow notice(this);
  notice.exec();
}

// Reached from the window frame as well as from close() in quitClicked; the exit question belongs
// to quitClicked alone.
void MainWindow::closeEvent(QCloseEvent* e) {
  // Closing the main window ends the program, hidden windows included.
  e->accept();
  QApplication::quit();
}

}  // namespace ternolk::app
