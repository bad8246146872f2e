// "변경 기록" driven as a user would: pick an entry, press 되돌리기 or
// 원본으로 복원…, answer the question; the file bytes tell the result.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "cities/city_editor.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "generals/general_store.h"
#include "history/history.h"
#include "history/journal.h"
#include "historyui/history_window.h"
#include "support/test_support.h"
#include "ui/app_context.h"
#include "ui/picture_button.h"

using namespace ternolk;
namespace save = gamefiles::save;

namespace {

// Digits count from zero, so 2 is the file svd_02.sav, which the window calls 3번 세이브.
constexpr int kDigit = 2;  // slot 3
// Offset in the whole save file of one byte, ten past the start of general 42's record. The
// history words a change there as 충성 of 장수 42.
const std::uint64_t kLoyalty = save::generalOffset(42) + 10;

// Answers every question box with the chosen button and keeps its text.
class Answerer : public QObject {
public:
  // A click that raises a question does not return until the question is closed, so the answer has
  // to come from a timer running inside the box's own event loop. Create the Answerer before the
  // click.
  explicit Answerer(QMessageBox::StandardButton answer) : answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The active modal widget may be absent, of another kind or not yet shown; the next tick
      // looks again.
      if (!box || !box->isVisible()) return;
      texts << box->text();
      // A box without the chosen button is accepted instead, or the test would hang in its modal
      // loop.
      if (auto* b = box->button(answer_)) b->click();
      else box->accept();
    });
    timer_.start(5);
  }
  // One text for each box answered, so its size is the number of questions asked.
  QStringList texts;

private:
  QMessageBox::StandardButton answer_;
  // Stops with the Answerer, so the braces around one in a test bound the time in which boxes are
  // answered.
  QTimer timer_;
};

// QVERIFY returns from this helper alone: a missing button is recorded as a failure, but the
// calling test goes on to its next line.
void click(ui::PictureButton* b) {
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace

class HistoryWindowTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<testing::FixtureFolder> fx;
  std::unique_ptr<ui::AppContext> ctx;
  // Kept across tests while fx and ctx are made anew. Write sessions get a plain pointer to it, so
  // it must exist for as long as they write.
  std::unique_ptr<history::Journal> programJournal;
  Bytes original;
  QStringList changedFiles;

  std::filesystem::path saveFile() const { return fx->file(gamefiles::slotFileName(kDigit)); }
  Bytes file() const { return testing::readFile(saveFile()); }
  gamefiles::GameFolder folder() const { return ctx->folder(); }

  void saveCityGold(int city, const std::string& gold) {
    cities::CityEditor editor(folder(), *gamefiles::Slot::fromDigit(kDigit));
    QVERIFY(editor.ColorLoadtRtn());
    QVERIFY(editor.DataLoadtRtn(city));
    editor.setText(cities::cityRow("gold"), gold);
    QVERIFY(editor.SaveDosiRTN(city));
  }
  void saveLoyalty(std::uint8_t v) {
    QVERIFY(folder().write(gamefiles::slotFileName(kDigit), kLoyalty, Bytes{v}, "충성"));
  }

  static QTreeWidget* tree(historyui::HistoryWindow& w) { return w.findChild<QTreeWidget*>("기록목록"); }
  static ui::PictureButton* button(historyui::HistoryWindow& w, const char* name) {
    return w.findChild<ui::PictureButton*>(name);
  }

private slots:
  // One journal for the run, as the program has.
  void initTestCase() { programJournal = std::make_unique<history::Journal>(); }

  // The session is set before a test writes, since only writes through it reach the journal; the
  // fixture's own files leave no entries. The snapshot comes last, when the save is complete.
  void init() {
    fx = std::make_unique<testing::FixtureFolder>();
    fx->writeScenario();
    fx->writeSave(kDigit);
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = fx->path().string();
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(programJournal.get());
    changedFiles.clear();
    // Collects what the history window announces. The plain saves of the tests do not arrive here:
    // the undo test still finds the list empty after two of them.
    ctx->gameFilesChanged[this] = [this](const std::string& f) { changedFiles << QString::fromStdString(f); };
    original = file();
  }

  void listsEntriesNewestFirstWithTheirChanges() {
    saveLoyalty(99);
    saveCityGold(5, "12345");
    historyui::HistoryWindow w(*ctx);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("변경 기록"));
    auto* t = tree(w);
    QVERIFY(t);
    QCOMPARE(t->topLevelItemCount(), 2);
    QTreeWidgetItem* city = t->topLevelItem(0);
    QCOMPARE(city->text(2), QStringLiteral("svd_02.sav"));
    QCOMPARE(city->text(3), QStringLiteral("3번 세이브 · 도시 5"));
    QCOMPARE(city->childCount(), 1);
    QVERIFY2(city->child(0)->text(0).startsWith(QStringLiteral("도시 5 도시5 · 금 ")) &&
                 city->child(0)->text(0).endsWith(QStringLiteral(" → 12345")),
             qPrintable(city->child(0)->text(0)));
    QCOMPARE(t->topLevelItem(1)->text(3), QStringLiteral("충성"));
    QCOMPARE(t->topLevelItem(1)->child(0)->text(0),
             QStringLiteral("장수 42 장42 · 충성 %1 → 99").arg(original[kLoyalty]));
    QCOMPARE(w.findChild<QComboBox*>("원본파일")->currentText(), QStringLiteral("svd_02.sav"));
  }

  void undoAsksThenPutsTheBytesBackAndTellsTheOtherWindows() {
    saveLoyalty(99);
    const Bytes afterLoyalty = file();
    saveCityGold(5, "12345");
    const Bytes afterCity = file();
    historyui::HistoryWindow w(*ctx);
    w.show();
    QVERIFY(w.selectEntry(2));
    {
      Answerer no(QMessageBox::No);
      click(button(w, "되돌리기버튼"));
      QCOMPARE(no.texts.size(), 1);
    }
    QCOMPARE(file(), afterCity);  // "아니오": nothing written
    QVERIFY(changedFiles.isEmpty());
    {
      Answerer yes(QMessageBox::Yes);
      click(button(w, "되돌리기버튼"));
      QCOMPARE(yes.texts.size(), 1);
      QVERIFY2(yes.texts[0].contains(QStringLiteral("3번 세이브 · 도시 5")), qPrintable(yes.texts[0]));
    }
    QCOMPARE(file(), afterLoyalty);
    QCOMPARE(changedFiles, QStringList{QStringLiteral("svd_02.sav")});
    QCOMPARE(tree(w)->topLevelItemCount(), 3);
    QVERIFY(tree(w)->topLevelItem(0)->text(3).startsWith(QStringLiteral("되돌리기 #2")));
    QVERIFY(tree(w)->topLevelItem(1)->text(3).contains(
        QStringLiteral("되돌려짐")));  // The particle fits the number as it is read: #2 (이) takes 를.
    QCOMPARE(w.findChild<QLabel*>("기록안내")->text(), QStringLiteral("#2를 되돌렸습니다."));
  }

  // Another program changed the city's 금 (which the entry wrote) and its
  // 군량 (which it did not) since the save: the undo names 금 with the value the
  // save left and the file's value now; 예 puts back 금 alone and keeps 군량.
  void undoNamesTheFieldsAnotherProgramChangedAndKeepsTheOthers() {
    const auto gold = save::cityOffset(5) + cities::fieldSpec(cities::cityRow("gold")).offset;
    const auto food = save::cityOffset(5) + cities::fieldSpec(cities::cityRow("food")).offset;
    saveCityGold(5, "12345");
    testing::patchFile(saveFile(), gold, Bytes{0x09, 0x03, 0, 0});  // another program: 777
    testing::patchFile(saveFile(), food, Bytes{0x2a, 0, 0, 0});
    const Bytes theirs = file();
    historyui::HistoryWindow w(*ctx);
    w.show();
    QVERIFY(w.selectEntry(1));
    {
      Answerer no(QMessageBox::No);
      click(button(w, "되돌리기버튼"));
      QCOMPARE(no.texts.size(), 1);
      QVERIFY2(no.texts[0].contains(QStringLiteral("도시 5 도시5 · 금 12345 → 777")), qPrintable(no.texts[0]));
      QVERIFY(!no.texts[0].contains(QStringLiteral("군량")));
    }
    QCOMPARE(file(), theirs);
    {
      Answerer yes(QMessageBox::Yes);
      click(button(w, "되돌리기버튼"));
    }
    Bytes expected = theirs;
    std::copy_n(original.begin() + gold, 4, expected.begin() + gold);
    QCOMPARE(file(), expected);
  }

  // A save of two files (an item's picture and record) is one line and one undo.
  void aChangeOfTwoFilesIsOneLineAndOneUndo() {
    const Bytes scenario = testing::readFile(fx->file("D_sce.s8"));
    {
      // Writes made while the group is open belong to it. Its title replaces their own notes, 그림
      // and 충성, in the list.
      gamefiles::WriteGroup group(folder(), "아이템 정의 · 청룡도 · 그림");
      QVERIFY(folder().write("D_sce.s8", 700, Bytes{1, 2, 3}, "그림"));
      saveLoyalty(99);
      QVERIFY(group.commit());
    }
    historyui::HistoryWindow w(*ctx);
    w.show();
    auto* t = tree(w);
    QCOMPARE(t->topLevelItemCount(), 1);
    QCOMPARE(t->topLevelItem(0)->text(3), QStringLiteral("아이템 정의 · 청룡도 · 그림"));
    // Every file of the group in full: one to a line, and all of them in the tip.
    QCOMPARE(t->topLevelItem(0)->text(2), QStringLiteral("svd_02.sav\nD_sce.s8"));
    QCOMPARE(t->topLevelItem(0)->toolTip(2), QStringLiteral("svd_02.sav, D_sce.s8"));
    const QRect cell = t->visualItemRect(t->topLevelItem(0));
    QVERIFY(cell.height() >= 2 * t->fontMetrics().height());  // both lines shown
    {
      // Nothing is selected by hand here, so the button must act on the line the window chose when
      // it opened.
      Answerer yes(QMessageBox::Yes);
      click(button(w, "되돌리기버튼"));
      QCOMPARE(yes.texts.size(), 1);
    }
    QCOMPARE(file(), original);
    QCOMPARE(testing::readFile(fx->file("D_sce.s8")), scenario);
    QCOMPARE(tree(w)->topLevelItemCount(), 2);
    QVERIFY(tree(w)->topLevelItem(1)->text(3).contains(QStringLiteral("되돌려짐")));
    // Sorted because the order in which the two files are announced does not matter.
    changedFiles.sort();
    QCOMPARE(changedFiles, (QStringList{QStringLiteral("D_sce.s8"), QStringLiteral("svd_02.sav")}));
  }

  void undoUnderLaterChangesOffersToUndoThemFirst() {
    saveLoyalty(90);
    saveLoyalty(91);
    saveLoyalty(92);
    historyui::HistoryWindow w(*ctx);
    w.show();
    QVERIFY(w.selectEntry(1));
    Answerer yes(QMessageBox::Yes);
    click(button(w, "되돌리기버튼"));
    QCOMPARE(yes.texts.size(), 1);
    QVERIFY2(yes.texts[0].contains(QStringLiteral("#3")) && yes.texts[0].contains(QStringLiteral("#2")),
             qPrintable(yes.texts[0]));
    // The question names what must be undone first, not the entry chosen.
    QVERIFY2(yes.texts[0].contains(QStringLiteral("먼저 되돌려야 할 변경: #3, #2")), qPrintable(yes.texts[0]));
    // Each of them once.
    QCOMPARE(yes.texts[0].count(QStringLiteral("#3")), 1);
    QCOMPARE(yes.texts[0].count(QStringLiteral("#2")), 1);
    QCOMPARE(file(), original);
    QCOMPARE(tree(w)->topLevelItemCount(), 6);  // three writes, three undos
  }

  // A window like every other: a frame with a title and a close box, it
  // resizes, and it reads the history again when another program (the command
  // line) writes while it is open, keeping the chosen entry.
  void aFramedResizableWindowThatFollowsOutsideWrites() {
    saveLoyalty(90);
    historyui::HistoryWindow w(*ctx);
    w.show();
    QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(w.minimumSize() != w.maximumSize());
    w.resize(1000, 700);
    QTRY_VERIFY(tree(w)->width() > 900);
    QVERIFY(w.selectEntry(1));
    saveLoyalty(91);  // another writer's entry, through the same history
    // Nothing tells the window of the write; QTRY_COMPARE keeps the event loop running until the
    // window has noticed by itself.
    QTRY_COMPARE(tree(w)->topLevelItemCount(), 2);
    // The new entry pushed the chosen one from row 0 to row 1, so the selection has to be kept by
    // entry number.
    QCOMPARE(w.selectedEntry(), std::optional<std::int64_t>(1));
  }

  void restoringTheOriginalGivesTheExactFile() {
    saveLoyalty(99);
    saveCityGold(7, "1");
    historyui::HistoryWindow w(*ctx);
    w.show();
    Answerer yes(QMessageBox::Yes);
    click(button(w, "원본복원버튼"));
    QCOMPARE(yes.texts.size(), 1);
    QVERIFY(yes.texts[0].contains(QStringLiteral("svd_02.sav")));
    QCOMPARE(file(), original);
    QCOMPARE(changedFiles, QStringList{QStringLiteral("svd_02.sav")});
    QVERIFY(tree(w)->topLevelItem(0)->text(3).startsWith(QStringLiteral("원본으로 복원")));
    QCOMPARE(w.findChild<QLabel*>("기록안내")->text(), QStringLiteral("svd_02.sav를 원본으로 복원했습니다."));
  }

  void aFolderWithoutHistorySaysSo() {
    historyui::HistoryWindow w(*ctx);
    w.show();
    QCOMPARE(tree(w)->topLevelItemCount(), 0);
    QVERIFY(!w.findChild<QLabel*>("기록안내")->text().isEmpty());
    QVERIFY(!button(w, "원본복원버튼")->isEnabled());
  }

  void anUnfinishedWriteIsOfferedAtStartAndPutBack() {
    auto& journal = *programJournal;
    const Bytes before(original.begin() + kLoyalty, original.begin() + kLoyalty + 2);
    auto id =
        journal.begin(folder(), "svd_02.sav", gamefiles::WriteNote{"멈춘 쓰기"}, {{kLoyalty, before, {0xA1, 0xA2}}});
    QVERIFY(id);
    testing::patchFile(saveFile(), kLoyalty, Bytes{0xA1, static_cast<std::uint8_t>(before[1] ^ 0x5A)});
    {
      Answerer yes(QMessageBox::Yes);
      historyui::askAboutUnfinishedWrites(*ctx, nullptr);
      QCOMPARE(yes.texts.size(), 1);
      QVERIFY(yes.texts[0].contains(QStringLiteral("멈춘 쓰기")));
    }
    QCOMPARE(file(), original);
    QCOMPARE(changedFiles, QStringList{QStringLiteral("svd_02.sav")});
    Answerer none(QMessageBox::Yes);
    historyui::askAboutUnfinishedWrites(*ctx, nullptr);  // settled: not asked again
    QCOMPARE(none.texts.size(), 0);
  }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it for its
// slots to be found.
QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
