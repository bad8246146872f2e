// Message boxes: the program's words on the standard buttons, and their place
// over the window they belong to.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ui/message_box.h"

using namespace ternolk;

namespace {

// What the box showed while it was open. Empty buttons or an invalid frame mean that no box was
// found.
struct Seen {
  QStringList buttons;
  QRect frame;
};

// Shows a box with Yes and No over `parent`, notes what it shows and answers No.
Seen showAndAnswerNo(QWidget* parent) {
  Seen seen;
  // Queued before the call below, which blocks in the box's own event loop; the timer fires inside
  // that loop and ends it by clicking No.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    seen.frame = box->frameGeometry();
    box->button(QMessageBox::No)->click();
  });
  const auto answer = ui::showMessage(parent, "t", "물음", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
  // A wrong answer is turned into an empty list, so the caller's comparison fails.
  if (answer != QMessageBox::No) seen.buttons.clear();
  // The order of buttons differs between platforms, so the texts are sorted.
  seen.buttons.sort();
  return seen;
}

// Allows for centres rounded to whole pixels: one pixel off both ways makes 2.
bool near(QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; }

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT

private slots:
  // Installed before the first box, since the button texts under test come from it.
  void initTestCase() { ui::installKoreanTranslations(); }

  void buttonsReadAsTheProgramsOwnQuestions() {
    const Seen seen = showAndAnswerNo(nullptr);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("아니오(&N)"), QStringLiteral("예(&Y)")}));
  }

  void boxStandsOverTheMiddleOfItsWindow() {
    QDialog window;
    window.resize(500, 400);
    window.move(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget inside the window counts for its window.
    auto* inside = new QWidget(&window);
    // Set in a corner, so a box centred on this widget would land far from the window's middle.
    inside->setGeometry(10, 10, 20, 20);
    const Seen seen = showAndAnswerNo(inside);
    QVERIFY(seen.frame.isValid());
    QVERIFY2(near(seen.frame.center(), window.frameGeometry().center()),
             qPrintable(QStringLiteral("%1,%2").arg(seen.frame.center().x()).arg(seen.frame.center().y())));
  }

  void withoutAShownWindowTheBoxStandsOverTheScreen() {
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    QWidget hidden;
    hidden.setGeometry(0, 0, 100, 100);
    // No parent and a parent that is not shown must both fall back to the screen.
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &hidden}) {
      const Seen seen = showAndAnswerNo(parent);
      QVERIFY(near(seen.frame.center(), middle));
    }
  }

  void placeOverMovesAWindowThatIsNotShownYet() {
    QWidget w;
    w.resize(600, 470);
    ui::placeOver(&w, nullptr);
    // Uses `geometry()`, as a window not yet shown has no frame to measure.
    QVERIFY(near(w.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center()));
  }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
