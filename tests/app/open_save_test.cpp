// The open-save window through the main window: panels, opening a slot, cancel.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui/app_context.h"
#include "app/main_window.h"
#include "app/open_save_window.h"
#include "ui/picture_button.h"
#include "support/window_test.h"
#include "gamefiles/name_lists.h"
#include "generals/general_window.h"
#include "gamefiles/save_header_offset.h"
#include "support/test_support.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;

namespace {

QString text(QWidget* root, const char* name, int k) {
  if (auto* l = control<QLabel>(root, QString::fromUtf8(name), k)) return l->text();
  if (auto* e = control<QLineEdit>(root, QString::fromUtf8(name), k)) return e->text();
  return QStringLiteral("<missing>");
}

ui::PictureButton* panel(QWidget* root, int k) { return control<ui::PictureButton>(root, "오픈", k); }

// Slots 1, 3 and 6 hold saves, slot 8 is a zero-length file.
struct Game {
  ternolk::testing::FixtureFolder fx;
  ui::AppContext ctx;
  Game() {
    fx.writeScenario();
    fx.writeSys();
    for (int d : {0, 2, 5}) fx.writeSave(d);
    ternolk::testing::writeFile(fx.file("svd_07.sav"), {});
    load();
  }
  void load() {
    ctx.SamPath = fx.path().string();
    ctx.lists = gamefiles::loadNameLists(ctx.folder());
  }
};

// Opens the open-save window from the main window and runs `act` in it.
void throughOpenButton(app::MainWindow& main, std::function<void(QWidget*)> act) {
  onModal("열기대화상자", std::move(act));
  click(control(&main, "열기버튼"));
}

}  // namespace

class OpenSaveTest : public QObject {
  Q_OBJECT
private slots:
  void panelsShowTheSlotSummaries() {
    Game g;
    app::OpenSaveWindow w(g.ctx);
    for (int k : {1, 3, 6}) {
      QVERIFY(panel(&w, k)->isEnabled());
      QCOMPARE(text(&w, "시작", k), QStringLiteral("189"));
      QCOMPARE(text(&w, "년", k), QStringLiteral("190"));
      QCOMPARE(text(&w, "월", k), QStringLiteral("3"));
      QCOMPARE(text(&w, "이름", k), QStringLiteral("장5"));
      QCOMPARE(text(&w, "급수", k), QStringLiteral("상급"));
      QCOMPARE(text(&w, "게임타입", k), QStringLiteral("가상"));
      QVERIFY(!text(&w, "날짜", k).isEmpty() && text(&w, "날짜", k).size() <= 8);
      QVERIFY(!text(&w, "시간", k).isEmpty() && text(&w, "시간", k).size() <= 20);
      QCOMPARE(w.playerList[k - 1], 5);
    }
    for (int k : {2, 4, 5, 7, 8, 9}) {
      QVERIFY2(!panel(&w, k)->isEnabled(), qPrintable(QString::number(k)));
      // Missing and unreadable slots keep their design texts, out of sight.
      QCOMPARE(text(&w, "년", k), QStringLiteral("198"));
      QVERIFY(!control(&w, "이름", k)->isVisibleTo(&w));
    }
    // The zero-length save shows that it cannot be read, not that it is empty.
    QVERIFY(panel(&w, 8)->images().disabled.cacheKey() != panel(&w, 9)->images().disabled.cacheKey());
    QVERIFY(panel(&w, 8)->toolTip().contains("svd_07.sav"));
    QVERIFY(panel(&w, 9)->toolTip().isEmpty());
    QCOMPARE(panel(&w, 9)->images().disabled.cacheKey(), panel(&w, 2)->images().disabled.cacheKey());
  }

  void headerBitsAndNewGeneralPlayer() {
    Game g;
    // Slot 3: level and type bits clear, month in the high nibble only, player
    // is new general 601 (block 1; block 0 is empty).
    const auto h = gamefiles::save::kHeader;
    ternolk::testing::patchFile(g.fx.file("svd_02.sav"), h + 0, {0});
    ternolk::testing::patchFile(g.fx.file("svd_02.sav"), h + 5, {0xD7});
    ternolk::testing::patchFile(g.fx.file("svd_02.sav"), h + 6, {0x59, 0x02});
    ternolk::testing::patchFile(g.fx.file("svd_02.sav"), h + 15, {0xCF});
    g.fx.setNewGeneral(2, 1, "신", "장수", "", 7);
    g.load();
    app::OpenSaveWindow w(g.ctx);
    QCOMPARE(text(&w, "급수", 3), QStringLiteral("초급"));
    QCOMPARE(text(&w, "게임타입", 3), QStringLiteral("사실"));
    QCOMPARE(text(&w, "년", 3), QStringLiteral("100"));
    QCOMPARE(text(&w, "월", 3), QStringLiteral("12"));
    QCOMPARE(text(&w, "이름", 3), QStringLiteral("신장수"));
    QCOMPARE(w.playerList[2], 601);
  }

  void clickOnPanelThreeOpensSlotDigitTwo() {
    Game g;
    app::MainWindow main(g.ctx);
    main.show();
    QVERIFY(!control(&main, "장수버튼")->isEnabled());
    QVERIFY(!control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("0"));

    throughOpenButton(main, [](QWidget* w) { click(panel(w, 3)); });
    QCOMPARE(g.ctx.오픈파일번호, std::string("2"));
    QCOMPARE(g.ctx.선택장수, 5);
    QCOMPARE(g.ctx.CurYear, 190);
    QVERIFY(control(&main, "장수버튼")->isEnabled());
    QVERIFY(control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("3"));
    // The window is discarded after a slot opens; the general editor waits hidden.
    QVERIFY(!control(&main, "열기대화상자"));
    QVERIFY(main.generalEditor());
    QVERIFY(!main.generalEditor()->isVisible());
  }

  // The keyboard alone, each key to the focused widget: the main window's
  // Ctrl+O; the digit of a slot, arrows between the panels that open (the
  // others are passed over), Enter opens; Esc cancels.
  void keysChooseAndOpenASlot() {
    Game g;  // slots 1, 3 and 6
    app::MainWindow main(g.ctx);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The keys go to the focused widget of the window on top, as a window
    // manager gives the keyboard to a modal window (the offscreen platform
    // leaves the application's focus on the window below).
    auto focused = [] {
      QWidget* top = QApplication::activeModalWidget();
      return top && top->focusWidget() ? top->focusWidget() : QApplication::focusWidget();
    };
    auto focusedPanel = [&] {
      QWidget* f = focused();
      return f && f->objectName() == QStringLiteral("오픈") ? f->property("index").toInt() : 0;
    };
    auto key = [&](int k) { QTest::keyClick(focused(), Qt::Key(k)); };
    QList<int> seen;
    auto activate = [](QWidget* w) { w->activateWindow(); };
    onModal("열기대화상자", [&](QWidget* w) {
      activate(w);
      seen << focusedPanel();  // the first panel that opens
      key(Qt::Key_Right);
      seen << focusedPanel();  // 2 is empty: 3
      key(Qt::Key_Down);
      seen << focusedPanel();  // 6
      key(Qt::Key_Left);
      seen << focusedPanel();  // 5 and 4 are empty: stays on 6
      key(Qt::Key_2);
      seen << focusedPanel();  // an empty slot is not chosen
      key(Qt::Key_3);
      seen << focusedPanel();
      key(Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(seen, (QList<int>{1, 3, 6, 6, 6, 3}));
    QCOMPARE(g.ctx.오픈파일번호, std::string("2"));
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("3"));

    // Esc leaves slot 3 open; the window starts on the open slot's panel.
    int startedOn = 0;
    main.activateWindow();  // as the window manager does when the open window closes
    QVERIFY(QTest::qWaitForWindowActive(&main));
    onModal("열기대화상자", [&](QWidget* w) {
      activate(w);
      startedOn = focusedPanel();
      key(Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(startedOn, 3);
    QCOMPARE(g.ctx.오픈파일번호, std::string("2"));
  }

  void cancelKeepsThePreviousSlotAndReusesTheWindow() {
    Game g;
    app::MainWindow main(g.ctx);
    main.show();
    throughOpenButton(main, [](QWidget* w) { click(panel(w, 1)); });
    QCOMPARE(g.ctx.오픈파일번호, std::string("0"));

    QWidget* kept = nullptr;
    throughOpenButton(main, [&](QWidget* w) {
      kept = w;
      click(control(w, "취소"));
    });
    QVERIFY(kept);
    QCOMPARE(g.ctx.오픈파일번호, std::string("0"));
    QVERIFY(control(&main, "장수버튼")->isEnabled());
    QVERIFY(control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("1"));
    QVERIFY(main.generalEditor());  // re-created for the slot still open
    QCOMPARE(control(&main, "열기대화상자"), kept);

    // A save made meanwhile does not show: the hidden window is reused as it was.
    g.fx.writeSave(3);
    bool newSlotShown = true;
    throughOpenButton(main, [&](QWidget* w) {
      QCOMPARE(w, kept);
      newSlotShown = panel(w, 4)->isEnabled();
      click(panel(w, 6));
    });
    QVERIFY(!newSlotShown);
    QCOMPARE(g.ctx.오픈파일번호, std::string("5"));
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("6"));

    // After an opening the window is made anew, so slot 4 now shows.
    throughOpenButton(main, [&](QWidget* w) {
      newSlotShown = panel(w, 4)->isEnabled();
      click(control(w, "취소"));
    });
    QVERIFY(newSlotShown);
  }

  void noSavesLeavesEveryPanelDisabled() {
    ternolk::testing::FixtureFolder fx;
    fx.writeScenario();
    ui::AppContext ctx;
    ctx.SamPath = fx.path().string();
    ctx.lists = gamefiles::loadNameLists(ctx.folder());
    app::MainWindow main(ctx);
    main.show();
    int enabled = -1;
    throughOpenButton(main, [&](QWidget* w) {
      enabled = 0;
      for (int k = 1; k <= 9; ++k) enabled += panel(w, k)->isEnabled() ? 1 : 0;
      // A click on a disabled panel does nothing.
      click(panel(w, 1));
      QVERIFY(w->isVisible());
      click(control(w, "취소"));
    });
    QCOMPARE(enabled, 0);
    QVERIFY(!ctx.openSlotDigit());
    QVERIFY(!control(&main, "장수버튼")->isEnabled());
    QVERIFY(!control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("0"));
  }

  void droppingTheOpenSlotDisablesTheEditorButtons() {
    Game g;
    app::MainWindow main(g.ctx);
    main.show();
    throughOpenButton(main, [](QWidget* w) { click(panel(w, 6)); });
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("6"));
    g.ctx.dropOpenSlot();
    QCOMPARE(g.ctx.오픈파일번호, std::string("X"));
    QVERIFY(!control(&main, "장수버튼")->isEnabled());
    QVERIFY(!control(&main, "도시버튼")->isEnabled());
    QCOMPARE(control<QLabel>(&main, "보기파일번호")->text(), QStringLiteral("0"));
  }
};

QTEST_MAIN(OpenSaveTest)
#include "open_save_test.moc"
