// 신장수버튼 of the main window: the editor drops the open save when it is
// loaded, stays loaded after closing, and is made anew after a slot is opened.
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "gamefiles/name_lists.h"
#include "newgeneral_fixture.h"
#include "newgenerals/newgeneral_window.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

using namespace ternolk;

class NewGeneralMainTest : public QObject {
  Q_OBJECT

  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

  // Clicks `button`, and while the modal editor runs calls `inside` with it, then closes it.
  static void runEditor(app::MainWindow& main, const char* button, const std::function<void(QDialog*)>& inside) {
    bool ran = false;
    // The timer has to be set before the click: the click does not return until the editor closes,
    // so the checks can only run from inside the editor's own event loop.
    QTimer::singleShot(50, &main, [&] {
      auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A failed check leaves only the lambda, so `ran` stays false and the check after the click
      // reports it too.
      QVERIFY(editor);
      inside(editor);
      ran = true;
      // Ends the modal loop. A failed check within `inside` returns only from `inside`, so this
      // line is still reached and the test cannot hang.
      editor->reject();
    });
    click(main.findChild<ui::PictureButton*>(button));
    QVERIFY(ran);
  }

private slots:
  void openingDropsTheSlotAndClosingKeepsTheWindow() {
    testing::FixtureFolder fx;
    fx.writeScenario();
    fx.writeSave(2);
    newgenerals::testfx::writeEmptySys(fx);
    newgenerals::testfx::setSystemName(fx, 0, "조", "운", "");
    ui::AppContext ctx;
    ctx.SamPath = fx.path().string();
    QVERIFY(gamefiles::JangsuListRtn(ctx.folder(), ctx.lists));
    app::MainWindow main(ctx);
    main.show();
    ctx.openSlotFile(2, 5, 190);
    auto* generals = main.findChild<ui::PictureButton*>("장수버튼");
    auto* cities = main.findChild<ui::PictureButton*>("도시버튼");
    auto* slotLabel = main.findChild<QLabel*>("보기파일번호");
    QVERIFY(generals->isEnabled() && cities->isEnabled());

    QDialog* first = nullptr;
    runEditor(main, "신장수버튼", [&](QDialog* editor) {
      first = editor;
      QCOMPARE(editor->objectName(), QStringLiteral("신장수대화상자"));
      QCOMPARE(QString::fromStdString(ctx.오픈파일번호), QStringLiteral("X"));
      QVERIFY(!generals->isEnabled());
      QVERIFY(!cities->isEnabled());
      QCOMPARE(slotLabel->text(), QStringLiteral("0"));
      auto* w = static_cast<newgenerals::NewGeneralWindow*>(editor);
      QVERIFY(w->editor().select(600));
      w->SinDataLoadtRtn(600);
    });
    QCOMPARE(main.editorWindow(QStringLiteral("신장수버튼")), first);  // hidden, not discarded
    runEditor(main, "신장수버튼", [&](QDialog* editor) {
      QCOMPARE(editor, first);
      QCOMPARE(static_cast<newgenerals::NewGeneralWindow*>(editor)->editor().shownPosition(), 600);
    });
  }
};

QTEST_MAIN(NewGeneralMainTest)
#include "newgeneral_main_test.moc"
