// The editor windows by the keyboard, every key sent to the focused widget as
// a keyboard sends it: Ctrl+F to the record search, Ctrl+S saves exactly the
// changed byte, Esc and Ctrl+W close with the save question, Ctrl+R reloads
// after asking. A search that finds nothing says so and never leaves a name in
// the box that is not the record on show. What another program writes shows
// in an editor without unsaved values, and never replaces the user's own.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "demo/demo_game.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/item_offsets.h"
#include "generals/general_record.h"
#include "generals/general_window.h"
#include "items/item_window.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "ui/app_context.h"

using namespace ternolk;
using ternolk::testing::control;
using ternolk::testing::typeText;
namespace save = gamefiles::save;

using ternolk::testing::press;

namespace {

// Presses `key` on whatever has the keyboard focus.
// Answers the next message box with `button`, keeping its text.
class MessageAnswerer : public QObject {
public:
  explicit MessageAnswerer(QMessageBox::StandardButton button) : button_(button) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts << box->text();
      if (QAbstractButton* b = box->button(button_)) b->click();
      else box->reject();
    });
    timer_.start(5);
  }
  QStringList texts;

private:
  QMessageBox::StandardButton button_;
  QTimer timer_;
};

}  // namespace

class EditorKeysTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir;
  std::unique_ptr<ui::AppContext> ctx;

  std::filesystem::path saveFile() const { return dir->path() / "svd_00.sav"; }

  template <class W, class... A>
  std::unique_ptr<W> showWindow(A&&... args) {
    auto w = std::make_unique<W>(*ctx, std::forward<A>(args)...);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
  }
  int generalShown(generals::GeneralWindow& w) { return w.editor().shownGeneral(); }
  QLineEdit* loyaltyBox(QWidget* w) { return control<QLineEdit>(w, "충성_값"); }
  std::uint64_t loyaltyAt(int general) const { return save::generalOffset(general) + generals::plain::loyalty.offset; }

private slots:
  void init() {
    dir = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
    ctx = std::make_unique<ui::AppContext>();
    ctx->writeSession = gamefiles::WriteSession::unjournaled();  // a synthetic folder without a history
    ctx->SamPath = dir->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->openSlotFile(0, 222, 185);
  }
  void cleanup() {
    ctx.reset();
    dir.reset();
  }

  // Ctrl+F, a name, Enter; a value typed; Ctrl+S writes that one byte; Esc
  // closes without a question since nothing is left unsaved.
  void findChangeSaveAndCloseByKeyboard() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    press(Qt::Key_F, Qt::ControlModifier);
    auto* list = control<QComboBox>(w.get(), "장수리스트_콤보");
    QVERIFY(QApplication::focusWidget() == list || QApplication::focusWidget() == list->lineEdit());
    QVERIFY(list->lineEdit()->hasSelectedText());  // typing replaces the shown name
    typeText(QApplication::focusWidget(), QStringLiteral("추무"));
    press(Qt::Key_Return);
    QCOMPARE(control<QLabel>(w.get(), "장수이름")->text(), QStringLiteral("추무 문도"));
    const int general = generalShown(*w);

    const Bytes before = testing::readFile(saveFile());
    loyaltyBox(w.get())->setFocus();
    loyaltyBox(w.get())->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("77"));
    press(Qt::Key_S, Qt::ControlModifier);
    const Bytes after = testing::readFile(saveFile());
    QCOMPARE(testing::changedOffsets(before, after), std::vector<std::uint64_t>{loyaltyAt(general)});
    QCOMPARE(int(after[loyaltyAt(general)]), 77);
    QCOMPARE(w->JangsuEditing(), 0);

    testing::ModalAnswerer answers;
    press(Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(answers.questions, 0);
  }

  // Ctrl+W closes as Esc does: with an unsaved value it asks first, and
  // 아니오 closes without writing.
  void ctrlWAsksAboutUnsavedValuesLikeEscape() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    const Bytes before = testing::readFile(saveFile());
    loyaltyBox(w.get())->setFocus();
    loyaltyBox(w.get())->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("5"));
    testing::ModalAnswerer no("CancelButton");
    press(Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(no.questions, 1);
    QCOMPARE(testing::readFile(saveFile()), before);
  }

  // The item-owner editor: a name no item has is refused with a message and
  // the box shows the item on show again; typed without Enter, 저장 (or
  // Ctrl+S) still gives the item on show, and the box names it again.
  void searchThatFindsNothingSaysSoAndTheSaveActsOnTheShownItem() {
    auto w = showWindow<items::ItemWindow>(222);
    QVERIFY(w);
    auto* list = control<QComboBox>(w.get(), "아이템리스트_콤보");
    testing::searchList(list, QStringLiteral("룡"));
    const QString shown = QString::fromStdString(w->editor().shown().name());
    QCOMPARE(list->currentText(), shown);
    {
      testing::ModalAnswerer answers;
      testing::searchList(list, QStringLiteral("없는이름"));
      QCOMPARE(answers.messages, QStringList{QStringLiteral("‘없는이름’을 찾지 못했습니다.")});
    }
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(QString::fromStdString(w->editor().shown().name()), shown);
    w->activateWindow();  // as the window manager does when the message closes
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(QApplication::focusWidget() == list || QApplication::focusWidget() == list->lineEdit());

    // Typed, no Enter, then saved from the keyboard.
    const int item = w->editor().shown().number();
    const Bytes before = testing::readFile(saveFile());
    list->lineEdit()->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("없는이름"));
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(list->currentText(), shown);
    const Bytes after = testing::readFile(saveFile());
    for (std::uint64_t at : testing::changedOffsets(before, after))
      QVERIFY2(at >= save::itemOwnerOffset(item) && at < save::itemOwnerOffset(item) + save::kItemOwnerSize,
               qPrintable(QString::number(at)));
    QCOMPARE(w->editor().owner(), 222);
  }

  // Another program writes the general on show: without unsaved values the
  // window shows the file's value; with one it keeps the user's value.
  void anOutsideChangeShowsUnlessTheUserHasUnsavedValues() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    const int general = generalShown(*w);
    testing::patchFile(saveFile(), loyaltyAt(general), Bytes{61});
    QTRY_COMPARE(loyaltyBox(w.get())->text(), QStringLiteral("61"));
    QCOMPARE(w->JangsuEditing(), 0);

    loyaltyBox(w.get())->setFocus();
    loyaltyBox(w.get())->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("33"));
    testing::patchFile(saveFile(), loyaltyAt(general), Bytes{62});
    QTest::qWait(500);
    QCOMPARE(loyaltyBox(w.get())->text(), QStringLiteral("33"));
    QCOMPARE(w->JangsuEditing(), 1);
  }

  // Tab follows the boxes as they stand: down the 소속 group to 임관, then
  // across each row of 능력 (a value, then its experience).
  void tabFollowsTheVisualOrder() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    auto chainFrom = [&](QWidget* start, int steps) {
      start->setFocus(Qt::TabFocusReason);
      QStringList names;
      for (int i = 0; i < steps; ++i) {
        press(Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        const QVariant index = f->property("index");
        names << f->objectName() + (index.isValid() ? QString::number(index.toInt()) : QString());
      }
      return names;
    };
    QStringList affiliation{"소재_콤보", "신분_콤보"};
    if (control(w.get(), "직위_콤보")->isEnabled()) affiliation << "직위_콤보";
    affiliation << "임관_값";
    QCOMPARE(chainFrom(control(w.get(), "세력_콤보"), affiliation.size()), affiliation);
    QCOMPARE(chainFrom(control(w.get(), "능력치", 1), 3), (QStringList{"경험치1", "능력치2", "경험치2"}));
  }

  // 다시 불러오기 (Ctrl+R): asks before dropping unsaved values; 아니오 keeps
  // them, 예 shows the file's values.
  void reloadAsksBeforeDroppingUnsavedValues() {
    auto w = showWindow<generals::GeneralWindow>();
    QVERIFY(w);
    const QString stored = loyaltyBox(w.get())->text();
    loyaltyBox(w.get())->setFocus();
    loyaltyBox(w.get())->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("1"));
    {
      MessageAnswerer no(QMessageBox::No);
      press(Qt::Key_R, Qt::ControlModifier);
      QCOMPARE(no.texts.size(), 1);
    }
    QCOMPARE(loyaltyBox(w.get())->text(), QStringLiteral("1"));
    w->activateWindow();  // as the window manager does when the question closes
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    {
      MessageAnswerer yes(QMessageBox::Yes);
      press(Qt::Key_F5);
      QCOMPARE(yes.texts.size(), 1);
    }
    QCOMPARE(loyaltyBox(w.get())->text(), stored);
    QCOMPARE(w->JangsuEditing(), 0);
  }
};

QTEST_MAIN(EditorKeysTest)
#include "editor_keys_test.moc"
