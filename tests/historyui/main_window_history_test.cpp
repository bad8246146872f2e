// "변경 기록" from the main window: the background menu opens it, and after an
// undo the open slot's editors are made again from what the file now holds.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "support/window_test.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "gamefiles/general_offsets.h"
#include "history/history.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "support/test_support.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

using namespace ternolk;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::onModal;

class MainWindowHistoryTest : public QObject {
  Q_OBJECT

  // A game folder with save 2, and a context on it writing through the run's journal.
  void prepare(testing::FixtureFolder& fx, ui::AppContext& ctx) {
    fx.writeScenario();
    fx.writeSave(2);
    fx.writeSys();
    fx.writePalette();
    testing::writeFile(fx.file("SAM8.EXE"), {'M', 'Z'});
    ctx.SamPath = fx.path().string();
    ctx.writeSession = std::make_shared<gamefiles::WriteSession>(programJournal.get());
  }

private slots:
  // One journal for the run, as the program has.
  void initTestCase() { programJournal = std::make_unique<history::Journal>(); }

  void undoFromTheBackgroundMenuReloadsTheOpenSlotsEditors() {
    testing::FixtureFolder fx;
    ui::AppContext ctx;
    prepare(fx, ctx);
    (void)app::loadSharedData(ctx);
    app::MainWindow main(ctx);
    main.show();

    onModal("열기대화상자", [](QWidget* w) { click(control(w, "오픈", 3)); });
    click(control(&main, "열기버튼"));
    QTRY_VERIFY(ctx.openSlotDigit() == 2);
    QPointer<QDialog> editor = main.generalEditor();
    QVERIFY(editor);

    const Bytes original = testing::readFile(fx.file("svd_02.sav"));
    const auto loyalty = gamefiles::save::generalOffset(5) + 10;
    QVERIFY(ctx.folder().write("svd_02.sav", loyalty, Bytes{99}, "충성"));

    QAction* open = nullptr;
    for (QAction* a : main.buildBackgroundMenu(&main)->actions())
      if (a->objectName() == "변경기록") open = a;
    QVERIFY(open);
    QCOMPARE(open->text(), QStringLiteral("변경 기록…"));

    // Inside the window: pick the entry, 되돌리기, answer 예, close.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (box->isVisible()) box->button(QMessageBox::Yes)->click();
    });
    answer.start(5);
    onModal("변경기록", [](QWidget* w) {
      auto* window = qobject_cast<historyui::HistoryWindow*>(w);
      QVERIFY(window && window->selectEntry(1));
      click(control(w, "되돌리기버튼"));
      click(control(w, "닫기버튼"));
    });
    open->trigger();

    QCOMPARE(testing::readFile(fx.file("svd_02.sav")), original);
    QVERIFY(!editor);               // the old editor is gone ...
    QVERIFY(main.generalEditor());  // ... and one made from the file as it is now
    QCOMPARE(ctx.openSlotDigit(), std::optional<int>(2));
  }

  // A write a stop left unfinished makes what an editor shows suspect: the
  // editor says so once when it opens, naming the entry and how to settle it.
  void anUnfinishedWriteIsToldOnceWhenAnEditorOpens() {
    testing::FixtureFolder fx;
    ui::AppContext ctx;
    prepare(fx, ctx);
    ctx.unfinishedWrites = [&ctx] { return historyui::unfinishedWritesWarning(ctx); };
    (void)app::loadSharedData(ctx);

    // As a stop between the journal and the file leaves it.
    const auto loyalty = gamefiles::save::generalOffset(5) + 10;
    const Bytes before = testing::readFile(fx.file("svd_02.sav"));
    auto id = programJournal->begin(ctx.folder(), "svd_02.sav", gamefiles::WriteNote{"멈춘 충성 쓰기"},
                                    {{loyalty, Bytes{before[loyalty]}, Bytes{77}}});
    QVERIFY(id);

    app::MainWindow main(ctx);
    main.show();
    onModal("열기대화상자", [](QWidget* w) { click(control(w, "오픈", 3)); });
    click(control(&main, "열기버튼"));
    QTRY_VERIFY(ctx.openSlotDigit() == 2);

    // Answers message boxes; closes the editor once it has stood a while.
    QStringList told;
    int editorPolls = 0;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        if (box->isVisible()) {
          told << box->text();
          box->accept();
        }
      } else if (w && w->objectName() == QStringLiteral("장수대화상자") && w->isVisible() && ++editorPolls > 30) {
        editorPolls = 0;
        w->close();
      }
    });
    user.start(5);
    click(control(&main, "장수버튼"));
    QVERIFY2(told.size() == 1, qPrintable(told.join(QStringLiteral("\n----\n"))));
    const QString entry = QStringLiteral("#%1 svd_02.sav 멈춘 충성 쓰기").arg(*id);
    QVERIFY2(told[0].contains(entry), qPrintable(told[0]));
    QVERIFY(told[0].contains(QStringLiteral("history repair %1").arg(*id)));

    // Each opening tells it once while the entry stays unfinished ...
    click(control(&main, "장수버튼"));
    QCOMPARE(told.size(), 2);
    QVERIFY(told[1].contains(entry));
    // ... and nothing once it is settled (here the file still holds the bytes
    // before it, so the start-up check settles it quietly).
    auto settled = history::History(*programJournal, ctx.folder()).settleUnfinished();
    QVERIFY(settled && settled->empty());
    click(control(&main, "장수버튼"));
    QCOMPARE(told.size(), 2);
  }

  void theSmallButtonOpensTheWindowToo() {
    ui::AppContext ctx;
    app::MainWindow main(ctx);
    main.show();
    bool shown = false;
    onModal("변경기록", [&shown](QWidget* w) {
      shown = true;
      click(control(w, "닫기버튼"));
    });
    click(control(&main, "변경기록버튼"));
    QVERIFY(shown);
  }

private:
  std::unique_ptr<history::Journal> programJournal;
};

QTEST_MAIN(MainWindowHistoryTest)
#include "main_window_history_test.moc"
