// The main window and the game folder: no folder chosen, changing it later from
// the background menu, and the notice about missing or short game files.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QMessageBox>
#include <QTest>
#include <filesystem>

#include "app/main_window.h"
#include "app/startup.h"
#include "support/window_test.h"
#include "cities/city_window.h"
#include "gamefiles/settings.h"
#include "gamefiles/write_session.h"
#include "history/journal.h"
#include "generals/general_window.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "ui/app_context.h"
#include "ui/file_picker.h"
#include "ui/picture_button.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;
namespace fs = std::filesystem;

namespace {

// A game folder with its program file, scenario and slot 1.
struct Game {
  ternolk::testing::FixtureFolder fx;
  Game() {
    fx.writeScenario();
    fx.writeSave(0);
    fx.writeSys();
    fx.writePalette();
    ternolk::testing::writeFile(fx.file("SAM8.EXE"), {'M', 'Z'});
  }
  QString path() const { return QString::fromStdString(fx.path().string()); }
};

QAction* backgroundAction(app::MainWindow& main, const QString& name) {
  QMenu* menu = main.buildBackgroundMenu(&main);
  for (QAction* a : menu->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

// Picks `folder` in the folder window as a user would: open it, select SAM8.EXE, 확인.
void pickInFolderWindow(const QString& folder) {
  onModal("삼국지폴더", [folder](QWidget* w) {
    auto* picker = w->findChild<ui::FilePicker*>();
    QVERIFY(picker && picker->showFolder(folder));
    QVERIFY(picker->selectFile("SAM8.EXE"));
    click(control(w, "OKButton"));
  });
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    settings_ = std::make_unique<ternolk::testing::TempDir>();
    qputenv("TERNOLK_SETTINGS", QByteArray::fromStdString((settings_->path() / "_Sam_.tmx").string()));
  }

  void withoutAFolderTheWindowSaysSoAndOffersOne() {
    Game game;
    ui::AppContext ctx;  // the folder window was closed without a folder
    app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* note = control<QPushButton>(&main, "게임폴더안내");
    QVERIFY(note && note->isVisible());
    QVERIFY(note->text().contains("게임 폴더가 정해지지 않았습니다"));
    QCOMPARE(control<QLabel>(&main, "게임폴더")->toolTip(), QStringLiteral("게임 폴더가 정해지지 않았습니다"));

    // The note itself opens the folder window.
    pickInFolderWindow(game.path());
    click(note);
    QCOMPARE(ctx.SamPath, game.fx.path().string());
    QVERIFY(!note->isVisible());
    QVERIFY(control<QLabel>(&main, "게임폴더")->toolTip().endsWith(QDir::toNativeSeparators(game.path())));
    QCOMPARE(ctx.lists.도시이름.at(0), std::string("도시1"));  // read from the chosen folder
  }

  // 열기 without a folder does not show nine empty slots: it says why and offers the folder window.
  void openWithoutAFolderSaysSoAndOffersTheFolderWindow() {
    Game game;
    ui::AppContext ctx;
    app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QString said;
    int slotWindows = 0, enabledPanels = -1;
    const auto answer = [&](QMessageBox::StandardButton which) {
      onModal("게임폴더없음", [&, which](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        said = box->text();
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("아니오(&N)"));
        box->button(which)->click();
      });
    };
    bool chosen = false;
    // One watcher for both tries: a slot window shown before a folder is chosen is a fault.
    onModal("열기대화상자", [&](QWidget* w) {
      if (!chosen) ++slotWindows;
      enabledPanels = 0;
      for (auto* p : w->findChildren<ui::PictureButton*>("오픈")) enabledPanels += p->isEnabled() ? 1 : 0;
      click(control(w, "취소"));
    });
    answer(QMessageBox::No);
    click(control(&main, "열기버튼"));
    QVERIFY(said.contains("게임 폴더가 정해지지 않아"));
    QTest::qWait(50);
    QCOMPARE(slotWindows, 0);
    QVERIFY(ctx.SamPath.empty());

    // 예: the folder window, then the save slots of the chosen folder.
    said.clear();
    answer(QMessageBox::Yes);
    pickInFolderWindow(game.path());
    chosen = true;
    click(control(&main, "열기버튼"));
    QVERIFY(!said.isEmpty());
    QCOMPARE(ctx.SamPath, game.fx.path().string());
    QCOMPARE(enabledPanels, 1);
  }

  void backgroundMenuChangesTheFolderReloadsAndDropsTheSlot() {
    Game first, second;
    second.fx.setScenarioGeneralName(3, "새", "폴", "더");
    ui::AppContext ctx;
    ctx.SamPath = first.fx.path().string();
    app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    main.show();
    ctx.openSlotFile(0, 3, 200);
    QVERIFY(control(&main, "장수버튼")->isEnabled());
    QVERIFY(!control<QPushButton>(&main, "게임폴더안내")->isVisible());

    QAction* change = backgroundAction(main, "게임폴더바꾸기");
    QVERIFY(change);
    QCOMPARE(change->text(), QStringLiteral("게임 폴더 바꾸기…"));
    QSignalSpy changed(&main, &app::MainWindow::gameFolderChanged);

    // Closing the folder window without a folder changes nothing.
    onModal("삼국지폴더", [](QWidget* w) { w->close(); });
    change->trigger();
    QCOMPARE(ctx.SamPath, first.fx.path().string());
    QCOMPARE(ctx.openSlotDigit(), std::optional<int>(0));
    QCOMPARE(changed.count(), 0);

    // The folder window starts on the folder in use.
    QString shownAtStart;
    onModal("삼국지폴더", [&](QWidget* w) {
      shownAtStart = w->findChild<ui::FilePicker*>()->folder();
      auto* picker = w->findChild<ui::FilePicker*>();
      picker->showFolder(second.path());
      picker->selectFile("SAM8.EXE");
      click(control(w, "OKButton"));
    });
    ternolk::testing::ModalAnswerer answerer;
    change->trigger();
    QCOMPARE(shownAtStart, QDir::toNativeSeparators(first.path()));
    QCOMPARE(ctx.SamPath, second.fx.path().string());
    QCOMPARE(changed.count(), 1);
    QVERIFY(answerer.messages.isEmpty());  // a whole folder: nothing to tell
    // Stored for the next start.
    QCOMPARE(gamefiles::readSettings(gamefiles::settingsFilePath())->value_or(""), second.fx.path().string());
    // Lists read again, open slot dropped, editor buttons off.
    QCOMPARE(ctx.lists.장수이름.at(3), std::string("새폴 더"));
    QVERIFY(!ctx.openSlotDigit());
    QVERIFY(!control(&main, "장수버튼")->isEnabled());
    QVERIFY(!control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("0"));
    QVERIFY(main.generalEditor() == nullptr);
  }

  void menuIsBuiltFromItsEntriesInOrder() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    int ran = 0;
    main.addBackgroundEntry("다른 항목", "다른항목", [&] { ++ran; });
    QMenu* menu = main.buildBackgroundMenu(&main);
    QVERIFY(menu->actions().size() >= 2);
    QCOMPARE(menu->actions().back()->text(), QStringLiteral("다른 항목"));  // in the order added
    QVERIFY(backgroundAction(main, "게임폴더바꾸기"));
    menu->actions().back()->trigger();
    QCOMPARE(ran, 1);

    // A right-click anywhere on the background, buttons included, opens it.
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    for (const QPoint at : {QPoint(300, 400), QPoint(20, 103)}) {
      QWidget* target = main.childAt(at) ? main.childAt(at) : &main;
      QContextMenuEvent ev(QContextMenuEvent::Mouse, target->mapFrom(&main, at), main.mapToGlobal(at));
      QApplication::sendEvent(target, &ev);
      QMenu* shown = nullptr;
      QTRY_VERIFY((shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
      QVERIFY(shown->findChild<QAction*>("게임폴더바꾸기") || [&] {
        for (QAction* a : shown->actions())
          if (a->objectName() == "게임폴더바꾸기") return true;
        return false;
      }());
      shown->close();
    }
  }

  void missingOrShortScenarioIsToldOnceAndEveryWindowUsesTheSameNames_data() {
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing") << true;
    QTest::newRow("short") << false;
  }
  void missingOrShortScenarioIsToldOnceAndEveryWindowUsesTheSameNames() {
    QFETCH(bool, missing);
    Game game;
    if (missing) fs::remove(game.fx.file("D_sce.s8"));
    else fs::resize_file(game.fx.file("D_sce.s8"), 1000);
    ui::AppContext ctx;
    ctx.SamPath = game.fx.path().string();
    const QStringList problems = app::loadSharedData(ctx);
    QCOMPARE(problems.size(), 1);

    app::MainWindow main(ctx);
    main.move(260, 140);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The message stands over the middle of the main window.
    QPoint messageMiddle;
    QStringList messages;
    onModal("파일문제안내", [&](QWidget* w) {
      messageMiddle = w->frameGeometry().center();
      messages << static_cast<QMessageBox*>(w)->text();
      static_cast<QMessageBox*>(w)->accept();
    });
    app::tellLoadProblems(&main, ctx, problems);
    QVERIFY((messageMiddle - main.frameGeometry().center()).manhattanLength() <= 2);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains("D_sce.s8"));
    QVERIFY(messages[0].contains(missing ? "찾을 수 없습니다" : "너무 짧습니다"));

    // The general list and the city editor show the same kind of names.
    ctx.openSlotFile(0, 5, 200);
    generals::GeneralWindow general(ctx, &main);
    auto* generals = control<QComboBox>(&general, "장수리스트_콤보");
    QVERIFY(generals && generals->count() >= 600);
    QVERIFY2(generals->itemText(42).contains("42번 장수"), qPrintable(generals->itemText(42)));
    for (int i = 0; i < 598; ++i) QVERIFY(!generals->itemText(i).trimmed().isEmpty());
    cities::CityWindow city(ctx, &main);
    auto* cityList = control<QComboBox>(&city, "도시이름_콤보");
    QVERIFY(cityList);
    QVERIFY2(cityList->itemText(23).contains("24번 도시"), qPrintable(cityList->itemText(23)));
  }

  // 도시버튼 sits at the window's left edge: its medallion is drawn inside the
  // control with a margin, so no part of it runs into the frame.
  void medallionsAreWholeInsideTheirControls() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    for (const char* name : {"도시버튼", "장수버튼", "군단버튼", "세력버튼", "열기버튼", "신장수버튼", "종료버튼"}) {
      auto* b = control<ui::PictureButton>(&main, QString::fromUtf8(name));
      QVERIFY2(b, name);
      for (const QPixmap& pm : {b->images().normal, b->images().pressed}) {
        const QImage img = pm.toImage();
        const qreal dpr = pm.devicePixelRatio();
        const int w = img.width(), h = img.height();
        const int edge = static_cast<int>(dpr);  // the outermost pixel of the control
        for (const QPoint at : {QPoint(0, h / 2), QPoint(w - edge, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - edge)})
          QVERIFY2(qAlpha(img.pixel(at)) == 0, name);
        QVERIFY2(qAlpha(img.pixel(static_cast<int>(4 * dpr), h / 2)) > 200, name);  // the rim itself
      }
    }
  }

  // Tab goes through the buttons that do something, left to right; Enter and
  // Space press the focused one; F1 shows the keys. Every key goes to the
  // focused widget as a keyboard sends it.
  void keyboardMovesThroughTheButtonsAndPressesThem() {
    Game game;
    ui::AppContext ctx;
    ctx.SamPath = game.fx.path().string();
    app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    QCOMPARE(focused(), QStringLiteral("열기버튼"));
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      key(Qt::Key_Tab);
      order << focused();
    }
    // 장수, 도시 and 세력 are off until a save is open; 군단 is always off.
    QCOMPARE(order, (QStringList{"신장수버튼", "종료버튼", "Image1", "변경기록버튼", "열기버튼"}));
    ctx.openSlotFile(0, 3, 200);
    key(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("세력버튼"));
    key(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("장수버튼"));
    key(Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("도시버튼"));

    // Space on the seal opens the notice; Enter on it too.
    while (focused() != QStringLiteral("Image1")) key(Qt::Key_Tab);
    for (int k : {Qt::Key_Space, Qt::Key_Return}) {
      bool shown = false;
      onModal("시작화면", [&](QWidget* w) {
        shown = true;
        w->close();
      });
      key(k);
      QVERIFY(shown);
      main.activateWindow();  // as the window manager does when the notice closes
      QVERIFY(QTest::qWaitForWindowActive(&main));
      QCOMPARE(focused(), QStringLiteral("Image1"));
    }

    QString help;
    onModal("도움말", [&](QWidget* w) {
      help = static_cast<QMessageBox*>(w)->text();
      static_cast<QMessageBox*>(w)->accept();
    });
    key(Qt::Key_F1);
    for (const char* k : {"Ctrl+O", "Ctrl+S", "Ctrl+F", "Esc", "1~9"}) QVERIFY2(help.contains(QString::fromUtf8(k)), k);
  }

  // The roster entries of the save's kinds are off with no save open, as the
  // editor buttons are; the new generals' roster needs none.
  void rosterEntriesThatNeedASaveAreOffUntilOneIsOpen() {
    Game game;
    ui::AppContext ctx;
    ctx.SamPath = game.fx.path().string();
    app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    for (const char* name : {"장수일람", "도시일람", "아이템일람"}) {
      QAction* a = backgroundAction(main, QString::fromUtf8(name));
      QVERIFY2(a && !a->isEnabled(), name);
      QCOMPARE(a->toolTip(), QStringLiteral("세이브를 먼저 여십시오"));
    }
    QVERIFY(backgroundAction(main, "신장수일람")->isEnabled());
    ctx.openSlotFile(0, 3, 200);
    for (const char* name : {"장수일람", "도시일람", "아이템일람"})
      QVERIFY2(backgroundAction(main, QString::fromUtf8(name))->isEnabled(), name);
  }

  // 일람 opened from the main window and saved there: its save tells the other
  // windows, and the main window makes the slot's other editors again from the
  // files, but not the one on screen, which goes on (it had been deleted under
  // its own save).
  void rosterSavedFromTheMainWindowStaysOpen() {
    Game game;
    ternolk::testing::TempDir data;
    ternolk::testing::setEnv("XDG_DATA_HOME", data.path() / "xdg");
    history::Journal journal;
    ui::AppContext ctx;
    ctx.SamPath = game.fx.path().string();
    app::loadSharedData(ctx);
    ctx.writeSession = std::make_shared<gamefiles::WriteSession>(&journal, true);
    app::MainWindow main(ctx);
    main.show();
    ctx.openSlotFile(0, 3, 200);
    const fs::path saveFile = game.fx.file("svd_00.sav");
    const Bytes before = ternolk::testing::readFile(saveFile);

    QPointer<QWidget> roster;
    bool open = false, otherEditorMade = false;
    onModal("일람", [&](QWidget* w) {
      roster = w;
      QAbstractItemModel* m = control<QTableView>(w, "일람표")->model();
      int loyalty = -1;
      for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("충성")) loyalty = c;
      QVERIFY(loyalty >= 0);
      const QModelIndex cell = m->index(0, loyalty);
      QVERIFY(m->setData(cell, cell.data(Qt::EditRole).toInt() == 70 ? 71 : 70));
      click(control<QPushButton>(w, "저장"));
      open = roster && roster->isVisible();
      otherEditorMade = main.generalEditor() != nullptr;
      if (roster) roster->close();
    });
    click(control(&main, "세력버튼"));
    QVERIFY(open);
    QVERIFY(otherEditorMade);
    QCOMPARE(ternolk::testing::changedOffsets(before, ternolk::testing::readFile(saveFile)).size(), std::size_t{1});
    ternolk::testing::unsetEnv("XDG_DATA_HOME");
  }

  // The button plates stop inside the frame: its outer gold line runs on past
  // 도시 at the left edge, 세력 at the top and the notice seal at the right.
  void buttonPlatesStayInsideTheFrame() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QImage shot = main.grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    auto gold = [&](int x, int y) {
      const QRgb c = shot.pixel(QPoint(x, y) * dpr);
      return qRed(c) > 90 && qGreen(c) - qBlue(c) > 30;  // gold over lacquer; the lacquer itself is not
    };
    for (int y = 70; y < 140; y += 3)
      QVERIFY2(gold(2, y) || gold(3, y), qPrintable(QStringLiteral("left, y %1").arg(y)));
    for (int x = 130; x < 180; x += 3)
      QVERIFY2(gold(x, 2) || gold(x, 3), qPrintable(QStringLiteral("top, x %1").arg(x)));
    for (int y = 8; y < 40; y += 3)
      QVERIFY2(gold(620, y) || gold(621, y), qPrintable(QStringLiteral("right, y %1").arg(y)));
  }

  void nothingToldWithoutProblemsOrWithoutAFolder() {
    ternolk::testing::ModalAnswerer answerer;
    ui::AppContext ctx;
    app::tellLoadProblems(nullptr, ctx, {"파일을 찾을 수 없습니다: D_sce.s8"});  // no folder chosen
    ctx.SamPath = "/somewhere";
    app::tellLoadProblems(nullptr, ctx, {});
    QTest::qWait(30);
    QVERIFY(answerer.messages.isEmpty());
  }

private:
  std::unique_ptr<ternolk::testing::TempDir> settings_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
