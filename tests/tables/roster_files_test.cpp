// 일람 against other writers: another program writes between the window's read
// and its save, an undo of the history runs while the window is open. The
// window shows and exports what the files hold, keeps the user's unsaved cells
// over it, and asks before saving over a cell another program changed. Every
// edit and command arrives as keys at the focused widget.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "general_fixture.h"
#include "gamefiles/settings.h"
#include "generals/general_module.h"
#include "history/history.h"
#include "history/journal.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"
#include "ui/window_memory.h"

using namespace ternolk;
using generals::testfx::GeneralFixture;
using tables::RosterWindow;
using ternolk::testing::control;
namespace save = gamefiles::save;

namespace {
constexpr std::uint64_t kWar = 2, kLoyalty = 10;  // offsets in a general's record

// Keys as a keyboard gives them: each to whichever widget has the focus then.
void typeKeys(const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QVERIFY(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
// A question closed: the window manager gives the window back its activation
// (the offscreen platform does not), and with it the focus it had.
void backTo(QWidget* window) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// Answers the next message box with `button` and keeps its text.
struct Answer {
  QStringList texts;
  QTimer timer;
  explicit Answer(QMessageBox::StandardButton button) {
    QObject::connect(&timer, &QTimer::timeout, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      texts << box->text();
      if (QAbstractButton* b = box->button(button)) b->click();
      else box->accept();
    });
    timer.start(5);
  }
};
}  // namespace

class RosterFilesTest : public QObject {
  Q_OBJECT
private:
  std::unique_ptr<GeneralFixture> g;
  std::unique_ptr<ui::AppContext> ctx;
  std::unique_ptr<testing::TempDir> data;
  std::unique_ptr<history::Journal> journal;

  std::unique_ptr<RosterWindow> open() {
    auto w = std::make_unique<RosterWindow>(*ctx, tables::generalModule());
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
  }
  // Puts the cursor on a cell with the arrow keys' destination and types over it, then Enter.
  static void editCell(RosterWindow& w, int general, const char* column, const QString& text) {
    tables::RecordTable& t = *w.table();
    const QModelIndex at =
        w.filter()->mapFromSource(w.filter()->sourceModel()->index(t.rowOf(general), t.columnOf(column)));
    QVERIFY(at.isValid());
    w.view()->setFocus();
    w.view()->setCurrentIndex(at);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.view()));
    typeKeys(text);
    QVERIFY(QApplication::focusWidget() != w.view());  // the cell's editor took the keys
    press(Qt::Key_Return);
    // The view closes its editor once the key is handled.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.view()));
  }
  static std::string cellOf(RosterWindow& w, int general, const char* column) {
    tables::RecordTable& t = *w.table();
    return t.cell(t.rowOf(general), t.columnOf(column));
  }
  std::uint8_t fileByte(int general, std::uint64_t field) const {
    return testing::readFile(g->saveFile())[save::generalOffset(general) + field];
  }
  void otherProgramWrites(int general, std::uint64_t field, std::uint8_t value) {
    testing::patchFile(g->saveFile(), save::generalOffset(general) + field, Bytes{value});
  }

private slots:
  void init() {
    g = std::make_unique<GeneralFixture>();
    g->setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g->setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g->setGeneral({.number = 44, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = g->fx.path().string();
    ctx->lists = g->lists();
    ctx->오픈파일번호 = std::to_string(generals::testfx::kDigit);
    data = std::make_unique<testing::TempDir>();
    testing::setEnv("XDG_DATA_HOME", data->path() / "xdg");
    // The settings of this run only, whoever runs the test.
    testing::setEnv("TERNOLK_SETTINGS", data->path() / "_Sam_.tmx");
    journal = std::make_unique<history::Journal>();
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(journal.get(), true);
  }
  void cleanup() {
    ctx.reset();
    journal.reset();
    testing::unsetEnv("XDG_DATA_HOME");
    testing::unsetEnv("TERNOLK_SETTINGS");
    ctx.reset();
    g.reset();
  }

  // Another program writes the byte under an unsaved edit: the cell is marked,
  // 저장 asks the editors' question naming the file and the cell; 아니오 writes
  // nothing, 예 writes the user's value. `waitForWatcher` false: 저장 comes
  // before the window noticed the change on its own.
  void anotherWriterBetweenLoadAndSave_data() {
    QTest::addColumn<bool>("waitForWatcher");
    QTest::addColumn<bool>("yes");
    QTest::newRow("noticed, 아니오") << true << false;
    QTest::newRow("noticed, 예") << true << true;
    QTest::newRow("at save, 아니오") << false << false;
    QTest::newRow("at save, 예") << false << true;
  }
  void anotherWriterBetweenLoadAndSave() {
    QFETCH(bool, waitForWatcher);
    QFETCH(bool, yes);
    auto w = open();
    QVERIFY(w);
    editCell(*w, 42, "loyalty", QStringLiteral("60"));
    QCOMPARE(cellOf(*w, 42, "loyalty"), std::string("60"));
    editCell(*w, 44, "war", QStringLiteral("9"));  // a second edit nobody else touched
    otherProgramWrites(42, kLoyalty, 55);
    const Bytes theirs = testing::readFile(g->saveFile());
    if (waitForWatcher) {
      QTRY_VERIFY(!w->conflicts().empty());
      tables::RecordTable& t = *w->table();
      QCOMPARE(t.original(t.rowOf(42), t.columnOf("loyalty")), std::string("55"));
      QCOMPARE(cellOf(*w, 42, "loyalty"), std::string("60"));  // the edit stays, over the fresh row
      const QModelIndex cell = w->filter()->sourceModel()->index(t.rowOf(42), t.columnOf("loyalty"));
      QVERIFY(cell.data(Qt::ToolTipRole).toString().contains(QStringLiteral("다른 프로그램")));
    }
    Answer answer(yes ? QMessageBox::Yes : QMessageBox::No);
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answer.texts.size(), 1);
    QVERIFY(answer.texts[0].contains(
        QStringLiteral("불러온 뒤에 다른 프로그램이 svd_02.sav 파일의 같은 자리를 바꾸었습니다")));
    QVERIFY(answer.texts[0].contains(QStringLiteral("장수 42 충성")));
    QVERIFY(!answer.texts[0].contains(QStringLiteral("장수 44")));
    if (!yes) {
      QCOMPARE(testing::readFile(g->saveFile()), theirs);
      QVERIFY(w->table()->hasChanges());  // still there to save or take back
      return;
    }
    QCOMPARE(testing::changedOffsets(theirs, testing::readFile(g->saveFile())),
             (std::vector<std::uint64_t>{save::generalOffset(42) + kLoyalty, save::generalOffset(44) + kWar}));
    QCOMPARE(fileByte(42, kLoyalty), 60);
    QVERIFY(w->conflicts().empty());
  }

  // The other program changed a field the user did not touch, or wrote the
  // very value the user typed: no conflict, the save writes only the user's
  // byte and keeps theirs.
  void aChangeBesideTheEditIsShownAndKept() {
    auto w = open();
    QVERIFY(w);
    editCell(*w, 42, "loyalty", QStringLiteral("60"));
    editCell(*w, 43, "loyalty", QStringLiteral("61"));
    otherProgramWrites(42, kWar, 33);
    otherProgramWrites(43, kLoyalty, 61);
    QTRY_COMPARE(cellOf(*w, 42, "war"), std::string("33"));
    QVERIFY(w->conflicts().empty());
    const Bytes theirs = testing::readFile(g->saveFile());
    Answer none(QMessageBox::No);
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(none.texts, QStringList());
    QCOMPARE(testing::changedOffsets(theirs, testing::readFile(g->saveFile())),
             std::vector<std::uint64_t>{save::generalOffset(42) + kLoyalty});
    QCOMPARE(fileByte(42, kWar), 33);
  }

  // An undo of the history from outside the window (as the command line does)
  // while the window is open: the rows show the undone values, the unsaved
  // cell of another row stays, and CSV export writes what the file holds.
  void anUndoOutsideShowsInTheRowsAndTheExport() {
    auto w = open();
    QVERIFY(w);
    const std::uint8_t first = fileByte(42, kLoyalty);
    editCell(*w, 42, "loyalty", QStringLiteral("97"));
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileByte(42, kLoyalty), 97);
    editCell(*w, 44, "war", QStringLiteral("9"));

    history::History h(*journal, g->folder());
    QVERIFY(h.undo(h.newestId()));
    QCOMPARE(fileByte(42, kLoyalty), first);
    QTRY_COMPARE(cellOf(*w, 42, "loyalty"), std::to_string(first));
    QCOMPARE(cellOf(*w, 44, "war"), std::string("9"));
    tables::RecordTable& t = *w->table();
    QVERIFY(!t.changed(t.rowOf(42), t.columnOf("loyalty")));

    // The export straight after another outside write, before the window heard of it.
    otherProgramWrites(43, kLoyalty, 59);
    const QString csv = QString::fromStdString((g->fx.path() / "out.csv").string());
    QVERIFY(w->exportTo(csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    const QStringList header = lines[0].split(',');
    auto row = [&](int general) {
      for (const auto& line : lines)
        if (line.startsWith(QString::number(general) + ',')) return line.split(',');
      return QStringList();
    };
    const int loyalty = static_cast<int>(header.indexOf(QStringLiteral("loyalty")));
    const int war = static_cast<int>(header.indexOf(QStringLiteral("war")));
    QVERIFY(loyalty > 0 && war > 0);
    QCOMPARE(row(42).value(loyalty), QString::number(first));
    QCOMPARE(row(43).value(loyalty), QStringLiteral("59"));
    QCOMPARE(row(44).value(war), QStringLiteral("9"));  // the marked edit
  }

  // Ctrl+Z takes back the last unsaved edit and Ctrl+Shift+Z / Ctrl+Y put it
  // back; after a save, Ctrl+Z offers the history's undo of that save.
  void undoAndRedoByKeys() {
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    QVERIFY(w);
    const std::string war = cellOf(*w, 42, "war");
    editCell(*w, 42, "war", QStringLiteral("11"));
    editCell(*w, 42, "war", QStringLiteral("12"));
    editCell(*w, 43, "loyalty", QStringLiteral("13"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->view()));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cellOf(*w, 43, "loyalty"), w->table()->original(w->table()->rowOf(43), w->table()->columnOf("loyalty")));
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cellOf(*w, 42, "war"), std::string("11"));
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cellOf(*w, 42, "war"), std::string("12"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cellOf(*w, 43, "loyalty"), std::string("13"));
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cellOf(*w, 42, "war"), war);
    QVERIFY(!w->table()->hasChanges());
    press(Qt::Key_Z, Qt::ControlModifier);  // nothing saved yet: nothing to offer
    QVERIFY(!w->table()->hasChanges());

    editCell(*w, 42, "war", QStringLiteral("12"));
    press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileByte(42, kWar), 12);
    {
      Answer no(QMessageBox::No);
      press(Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(no.texts.size(), 1);
      QVERIFY(no.texts[0].contains(QStringLiteral("되돌리시겠습니까")));
      QCOMPARE(fileByte(42, kWar), 12);
    }
    backTo(w.get());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->view()));
    Answer yes(QMessageBox::Yes);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(yes.texts.size(), 1);
    QCOMPARE(testing::readFile(g->saveFile()), before);
    QCOMPARE(cellOf(*w, 42, "war"), war);
  }

  // Ctrl+F: the first filter box; typed words of what a cell shows filter.
  // Ctrl+W: closes, with the save question when cells are unsaved.
  void findAndCloseByKeys() {
    g->setGeneral({.number = 11,
                   .force = 12,
                   .statusClass = 0,
                   .statusCode = 0,
                   .officeGrade = 6});  // the ruler of force 12: 장11
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    w->view()->setFocus();
    press(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QLineEdit>(*w, "거름_번호")));

    // Words of a force and of a city find the same rows as their numbers.
    auto count = [&](const char* column, const std::string& value) {
      int n = 0;
      for (int r = 0; r < t.rowCount(); ++r) n += t.cell(r, t.columnOf(column)) == value ? 1 : 0;
      return n;
    };
    control<QLineEdit>(*w, "거름_세력")->setFocus();
    typeKeys(QStringLiteral("장11"));
    QCOMPARE(w->filter()->rowCount(), count("force", "12"));
    QVERIFY(w->filter()->rowCount() >= 3);
    press(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("12"));
    QCOMPARE(w->filter()->rowCount(), count("force", "12"));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    // The column scrolled into view, as its box shows only there.
    w->view()->scrollTo(w->filter()->index(0, t.columnOf("city")));
    control<QLineEdit>(*w, "거름_소재")->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QLineEdit>(*w, "거름_소재")));
    typeKeys(QStringLiteral("도시19"));
    QCOMPARE(w->filter()->rowCount(), count("city", "19"));
    QVERIFY(w->filter()->rowCount() > 0);

    editCell(*w, 42, "war", QStringLiteral("3"));
    testing::ModalAnswerer answer("CancelButton");  // 아니오
    press(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(answer.questions, 1);
    QVERIFY(!w->isVisible());
  }

  // The window resizes and maximises; its size and column widths come back
  // in the next run from the program's own settings, the game-folder setting
  // file untouched.
  void sizeAndColumnWidthsAreRemembered() {
    const auto settings = gamefiles::settingsFilePath();
    testing::writeFile(settings, Bytes{'x', '\r', '\n'});
    auto w = open();
    QVERIFY(w);
    QVERIFY(w->minimumSize() != w->maximumSize());
    w->resize(1180, 760);
    QTRY_COMPARE(w->size(), QSize(1180, 760));
    QVERIFY(w->view()->width() > 1000);  // the table takes the room
    const int war = w->table()->columnOf("war");
    w->view()->horizontalHeader()->resizeSection(war, 151);
    press(Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    w = open();
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(1180, 760));
    QCOMPARE(w->view()->horizontalHeader()->sectionSize(war), 151);
    QCOMPARE(testing::readFile(settings), (Bytes{'x', '\r', '\n'}));
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
  }
};

QTEST_MAIN(RosterFilesTest)
#include "roster_files_test.moc"
