// 일람 driven as a user would: filter to one force, sort, select, set one
// column for all, save, and the bytes and the one history entry that follow.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/editor_table.h"
#include "general_fixture.h"
#include "generals/general_editor.h"
#include "generals/general_module.h"
#include "generals/general_window.h"
#include "history/history.h"
#include "history/journal.h"
#include "support/window_test.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"

using namespace ternolk;
using generals::testfx::GeneralFixture;
using tables::RosterWindow;
using ternolk::testing::click;
using ternolk::testing::control;
using ternolk::testing::ModalAnswerer;
using ternolk::testing::typeInto;
namespace save = gamefiles::save;

class RosterWindowTest : public QObject {
  Q_OBJECT
private:
  // The game folder of the running test. Its save file has to hold the wanted generals before
  // open() builds a window on it.
  std::unique_ptr<GeneralFixture> g;
  // Windows are built on a reference to this context, so it has to outlive them. In the tests the
  // window is a local and is gone before cleanup runs.
  std::unique_ptr<ui::AppContext> ctx;
  // Holds the folder that XDG_DATA_HOME points into. It is not reset in cleanup; the next init
  // replaces it.
  std::unique_ptr<testing::TempDir> data;
  // Owned here, while the write session in the context is given a bare pointer to it.
  std::unique_ptr<history::Journal> journal;

  std::unique_ptr<RosterWindow> open() {
    auto w = std::make_unique<RosterWindow>(*ctx, tables::generalModule());
    w->show();
    return w;
  }
  // Empties a box as a user does: select all, Backspace.
  static void clear(QLineEdit* e) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
  }
  static void chooseData(QComboBox* c, const QVariant& data) {
    const int i = c->findData(data);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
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
    journal = std::make_unique<history::Journal>();
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(journal.get(), true);
  }
  void cleanup() {
    ctx.reset();
    journal.reset();
    testing::unsetEnv("XDG_DATA_HOME");
    ctx.reset();
    g.reset();
  }

  // A force reads with its ruler and a city with its name in the window; CSV,
  // filters and sorting keep the numbers.
  void forcesShowTheirRulersNames() {
    g->setGeneral({.number = 11,
                   .force = 12,
                   .statusClass = 0,
                   .statusCode = 0,
                   .officeGrade = 6});  // the 군주 of force 12: 장11
    auto w = open();
    QVERIFY(w->loaded());
    tables::RecordTable& t = *w->table();
    const int force = t.columnOf("force"), number = t.columnOf("number");
    int row = -1;
    for (int r = 0; r < t.rowCount(); ++r)
      if (t.cell(r, number) == "42") row = r;
    QVERIFY(row >= 0);
    QCOMPARE(t.cell(row, force), std::string("12"));
    const QModelIndex i = w->filter()->sourceModel()->index(row, force);
    QCOMPARE(i.data(Qt::DisplayRole).toString(), QStringLiteral("12 · 장11"));
    QCOMPARE(i.data(Qt::EditRole).toString(), QStringLiteral("12"));
    auto* chooser = control<QComboBox>(*w, "세력거름");
    QCOMPARE(chooser->itemText(chooser->findData(QStringLiteral("=12"))), QStringLiteral("세력 12 · 장11"));
    // A city likewise reads with its name.
    const int city = t.columnOf("city");
    QCOMPARE(t.cell(row, city), std::string("19"));
    QCOMPARE(w->filter()->sourceModel()->index(row, city).data(Qt::DisplayRole).toString(),
             QStringLiteral("19 · 도시19"));
  }

  void filterSortSelectSetAndSaveIsOneEntry() {
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    QVERIFY(w->loaded());
    tables::RecordTable& t = *w->table();
    const int force = t.columnOf("force"), loyalty = t.columnOf("loyalty"), war = t.columnOf("war");

    chooseData(control<QComboBox>(*w, "세력거름"), QStringLiteral("=12"));
    // These are row indices of the table, not of the view. Filtering and sorting happen in the
    // proxy, so they still point at the same generals after the sort below.
    std::vector<int> twelve;
    for (int r = 0; r < t.rowCount(); ++r)
      if (t.cell(r, force) == "12") twelve.push_back(r);
    QCOMPARE(w->filter()->rowCount(), static_cast<int>(twelve.size()));

    // Sort by 무력, highest first, by the header as a user clicks it.
    QHeaderView* header = w->view()->horizontalHeader();
    // The click lands 5 pixels inside the left edge of the 무력 section. The order a click leaves
    // depends on the header's state, so the call after it fixes the order as descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(war) + 5, 5));
    w->view()->sortByColumn(war, Qt::DescendingOrder);
    // Compares each row with the one above it. Equal values are allowed, as several generals may
    // share a 무력.
    for (int r = 1; r < w->filter()->rowCount(); ++r)
      QVERIFY(w->filter()->index(r - 1, war).data().toInt() >= w->filter()->index(r, war).data().toInt());

    // Selecting all in the view takes in just the rows the filter lets through, so the batch value
    // reaches force 12 and leaves the other forces alone.
    w->view()->selectAll();
    chooseData(control<QComboBox>(*w, "일괄열"), loyalty);
    typeInto(control<QLineEdit>(*w, "일괄값"), QStringLiteral("100"));
    click(control<QPushButton>(*w, "일괄적용"));
    for (int r : twelve) QVERIFY(t.cell(r, loyalty) == "100" || t.original(r, loyalty) == "100");
    QVERIFY(t.hasChanges());
    QCOMPARE(testing::readFile(g->saveFile()), before);  // nothing written before 저장

    click(control<QPushButton>(*w, "저장"));
    QVERIFY(!t.hasChanges());
    const Bytes after = testing::readFile(g->saveFile());
    // The loyalty byte sits 10 bytes into a general's record, so general 42 is expected at
    // generalOffset(42) + 10. Generals who already had 100 are left out, because their byte does
    // not change. The comparison depends on order: the offsets are gathered in table row order and
    // must come out in the order changedOffsets gives.
    std::vector<std::uint64_t> expected;
    for (int r : twelve)
      if (before[save::generalOffset(static_cast<int>(t.rowKey(r))) + 10] != 100)
        expected.push_back(save::generalOffset(static_cast<int>(t.rowKey(r))) + 10);
    QVERIFY(!expected.empty());
    QCOMPARE(testing::changedOffsets(before, after), expected);

    // Many cells were changed, but one press of 저장 has to make one entry. Undoing that entry must
    // therefore bring back the whole file, byte for byte.
    history::History h(*journal, g->folder());
    auto entries = h.entries();
    QVERIFY(entries);
    QCOMPARE(entries->size(), std::size_t{1});
    QVERIFY(h.undo(h.newestId()));
    QCOMPARE(testing::readFile(g->saveFile()), before);
  }

  // Each column has its own box under its header; the boxes and the force
  // chooser all hold at once.
  void everyColumnFiltersInItsOwnBoxAndAllCombine() {
    auto w = open();
    tables::RecordTable& t = *w->table();
    const int force = t.columnOf("force"), war = t.columnOf("war"), number = t.columnOf("number");
    auto* warBox = control<QLineEdit>(*w, "거름_무력");
    auto* numberBox = control<QLineEdit>(*w, "거름_번호");
    QVERIFY(warBox && numberBox);
    QCOMPARE(static_cast<int>(w->columnFilters()->findChildren<QLineEdit*>().size()), t.columnCount());

    // Each box stands under its own column and follows it when it is resized.
    QHeaderView* header = w->view()->horizontalHeader();
    auto left = [&](QWidget* box) { return box->mapTo(w.get(), QPoint()).x(); };
    auto sectionLeft = [&](int c) {
      return header->viewport()->mapTo(w.get(), QPoint(header->sectionViewportPosition(c), 0)).x();
    };
    QCOMPARE(left(warBox), sectionLeft(war));
    QCOMPARE(warBox->width(), header->sectionSize(war));
    header->resizeSection(number, header->sectionSize(number) + 40);
    QCOMPARE(left(warBox), sectionLeft(war));
    // Scrolled to the far right: the last column's box is under it, a column
    // scrolled out of sight has its box hidden.
    QScrollBar* bar = w->view()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int lastColumn = t.columnCount() - 1;
    QLineEdit* lastBox = w->columnFilters()->box(lastColumn);
    QCOMPARE(left(lastBox), sectionLeft(lastColumn));
    QCOMPARE(lastBox->width(), header->sectionSize(lastColumn));
    QVERIFY(!w->columnFilters()->box(number)->isVisible());
    bar->setValue(0);
    QCOMPARE(left(warBox), sectionLeft(war));

    auto expected = [&](auto keep) {
      int n = 0;
      for (int r = 0; r < t.rowCount(); ++r) n += keep(r) && !tables::separatorRow(t, r) ? 1 : 0;
      return n;
    };
    auto value = [&](int r, int c) { return std::atoi(t.cell(r, c).c_str()); };
    typeInto(warBox, QStringLiteral(">=20"));
    const int strong = expected([&](int r) { return value(r, war) >= 20; });
    QVERIFY(strong > 0 && strong < t.rowCount());
    QCOMPARE(w->filter()->rowCount(), strong);
    typeInto(numberBox, QStringLiteral("40-43"));
    const int both =
        expected([&](int r) { return value(r, war) >= 20 && value(r, number) >= 40 && value(r, number) <= 43; });
    QCOMPARE(w->filter()->rowCount(), both);
    chooseData(control<QComboBox>(*w, "세력거름"), QStringLiteral("=12"));
    const int all = expected([&](int r) {
      return value(r, war) >= 20 && value(r, number) >= 40 && value(r, number) <= 43 && t.cell(r, force) == "12";
    });
    QVERIFY(all > 0 && all < both);
    QCOMPARE(w->filter()->rowCount(), all);
    // The force column's own box and the chooser do not replace each other.
    typeInto(control<QLineEdit>(*w, "거름_세력"), QStringLiteral("7"));
    QCOMPARE(w->filter()->rowCount(), 0);
    clear(control<QLineEdit>(*w, "거름_세력"));
    QCOMPARE(w->filter()->rowCount(), all);
    // A text column: a part of the text.
    const int name = t.columnOf("name");
    const std::string part = t.cell(t.rowOf(42), name).substr(0, 3);
    if (!part.empty()) {
      typeInto(control<QLineEdit>(*w, "거름_이름"), QString::fromStdString(part));
      for (int r = 0; r < w->filter()->rowCount(); ++r)
        QVERIFY(w->filter()->index(r, name).data().toString().contains(QString::fromStdString(part)));
    }
  }

  void saveShowsTheEditorsNoteThatFades() {
    auto w = open();
    tables::RecordTable& t = *w->table();
    // An empty result from apply means that no cell was refused. Without an accepted change there
    // would be nothing for 저장 to write.
    QVERIFY(t.apply({{t.rowOf(44), t.columnOf("war"), "3"}}).empty());
    click(control<QPushButton>(*w, "저장"));
    auto* note = w->findChild<QLabel*>(QStringLiteral("저장알림_라벨"));
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QVERIFY(note->text().startsWith(QStringLiteral("저장했습니다 ")));
    // The wait keeps the event loop running so that the note's timer can fire, and ends as soon as
    // the label is hidden. The text is checked before this, while the note is still up.
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 6000);
  }

  void aRefusedEditShowsWhyAndKeepsTheValue() {
    auto w = open();
    tables::RecordTable& t = *w->table();
    const int loyalty = t.columnOf("loyalty");
    const int row = t.rowOf(42);
    const QString old = QString::fromStdString(t.cell(row, loyalty));
    // Has to exist before the edit, so that the message box finds someone to close it.
    ModalAnswerer answerer;
    // The edit goes through the proxy, as one from the view does, so the table's index is mapped
    // first. 101 is one above the 100 that the batch test sets with success.
    QVERIFY(!w->filter()->setData(w->filter()->mapFromSource(w->filter()->sourceModel()->index(row, loyalty)),
                                  QStringLiteral("101"), Qt::EditRole));
    // The message may come up only after setData has returned, so the count is waited for, not
    // read once.
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(answerer.messages[0].contains(QStringLiteral("충성")));
    QCOMPARE(QString::fromStdString(t.cell(row, loyalty)), old);
    QVERIFY(!t.hasChanges());
  }

  // An export never lands on a game file, in whatever letter case it is
  // named; the file is left byte for byte and no file is made beside it. A
  // CSV file beside them is written whole.
  void exportRefusesTheGameFilesAndWritesACsvFile() {
    auto w = open();
    const std::string name = gamefiles::slotFileName(generals::testfx::kDigit);
    std::string lower = name, upper = name;
    // The cast to unsigned char is needed because tolower and toupper are undefined for negative
    // values, which a plain char may hold.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Bytes before = testing::readFile(g->saveFile());
    for (const std::string& target : {name, lower, upper}) {
      const auto path = g->fx.path() / target;
      // Noted per name, because on a file system that tells letter case apart the lower or upper
      // form may not exist. The refused export must leave that as it was: no file made and none
      // removed.
      const bool existed = std::filesystem::exists(path);
      // A new answerer for each name, so the message count starts from zero and one message is
      // expected each time.
      ModalAnswerer answerer;
      QVERIFY2(!w->exportTo(QString::fromStdString(path.string())), target.c_str());
      QTRY_COMPARE(answerer.messages.size(), 1);
      QCOMPARE(std::filesystem::exists(path), existed);
      QCOMPARE(testing::readFile(g->saveFile()), before);
    }
    const auto out = g->fx.path() / "out.csv";
    // The target already has text, so an export that added to the file instead of replacing it
    // would leave this line to be found.
    const std::string old = "old text that is longer than nothing at all\r\n";
    testing::writeFile(out, Bytes(old.begin(), old.end()));
    QVERIFY(w->exportTo(QString::fromStdString(out.string())));
    const Bytes written = testing::readFile(out);
    const std::string text(written.begin(), written.end());
    QVERIFY2(text.find("number") != std::string::npos, text.c_str());
    QVERIFY(text.find("old text") == std::string::npos);
    QCOMPARE(testing::readFile(g->saveFile()), before);
  }

  // A refusal lists the first refused cells and counts the rest, as the
  // command line does.
  void aRefusedImportListsTheFirstCellsAndCountsTheRest() {
    auto w = open();
    tables::RecordTable& t = *w->table();
    const int number = t.columnOf("number");
    QVERIFY(t.rowCount() >= 105);
    std::string csv = "number,loyalty\r\n";
    // The numbers come from the table itself, so each row matches a general and the loyalty of 101
    // is what gets refused. That makes 105 refused cells, five more than the 100 the message
    // lists.
    for (int r = 0; r < 105; ++r) csv += t.cell(r, number) + ",101\r\n";
    testing::writeFile(g->fx.path() / "in.csv", Bytes(csv.begin(), csv.end()));
    const Bytes before = testing::readFile(g->saveFile());
    ModalAnswerer answerer;
    QVERIFY(!w->importFrom(QString::fromStdString((g->fx.path() / "in.csv").string()), true));
    QTRY_COMPARE(answerer.messages.size(), 1);
    const QString m = answerer.messages[0];
    // Each listed cell starts with its row, so counting that word with its space counts the listed
    // cells.
    QCOMPARE(m.count(QStringLiteral("행 ")), 100);
    // Past the listed ones, the rest only counted.
    const auto more = QRegularExpression(QStringLiteral("\n… 외 (\\d+)칸$")).match(m);
    QVERIFY2(more.hasMatch(), qPrintable(m.right(80)));
    QVERIFY(more.captured(1).toInt() >= 1);
    QVERIFY(!t.hasChanges());
    QCOMPARE(testing::readFile(g->saveFile()), before);
  }

  // The second argument of importFrom stands for the answer to the preview: false gives the
  // changes up, true takes them. Left out, the preview dialog opens, as in the tests below. An
  // accepted import changes the table alone; the file follows at saveChanges, where general 42
  // differs in one byte, the 무력 at offset 2 of his record.
  void importShowsThePreviewAndKeepsOnlyWhatIsAccepted() {
    const QString path = QString::fromStdString((g->fx.path() / "in.csv").string());
    const std::string csv = "number,war\r\n42,99\r\n";
    testing::writeFile(g->fx.path() / "in.csv", Bytes(csv.begin(), csv.end()));
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    tables::RecordTable& t = *w->table();
    QVERIFY(!w->importFrom(path, false));
    QVERIFY(!t.hasChanges());
    QVERIFY(w->importFrom(path, true));
    QCOMPARE(t.cell(t.rowOf(42), t.columnOf("war")), std::string("99"));
    QCOMPARE(testing::readFile(g->saveFile()), before);
    QVERIFY(w->saveChanges());
    QCOMPARE(testing::changedOffsets(before, testing::readFile(g->saveFile())),
             std::vector<std::uint64_t>{save::generalOffset(42) + 2});
  }

  // A file with a good row and a refused one: the preview lists both, and
  // on 저장 only the good row's bytes change.
  void importKeepsThePassingRowsAndListsTheRefusedOnes() {
    const std::string csv = "number,war\r\n42,99\r\n43,101\r\n";
    testing::writeFile(g->fx.path() / "in.csv", Bytes(csv.begin(), csv.end()));
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    tables::RecordTable& t = *w->table();
    const std::string war43 = t.cell(t.rowOf(43), t.columnOf("war"));
    QStringList changed, refused;
    // Registered before the import, because importFrom does not return while the preview is open.
    // The texts are copied out here, as the lists belong to the dialog.
    testing::onModal(QStringLiteral("가져오기미리보기"), [&](QWidget* preview) {
      auto* list = preview->findChild<QListWidget*>(QStringLiteral("바뀔칸"));
      for (int i = 0; i < list->count(); ++i) changed << list->item(i)->text();
      auto* bad = preview->findChild<QListWidget*>(QStringLiteral("거부된칸"));
      // The list of refused cells is allowed to be missing. The null check then leaves refused
      // empty, and the size check below reports it instead of a crash.
      for (int i = 0; bad && i < bad->count(); ++i) refused << bad->item(i)->text();
      // Closing the dialog is what lets importFrom go on, and accepting it is what makes the call
      // return true.
      static_cast<QDialog*>(preview)->accept();
    });
    QVERIFY(w->importFrom(QString::fromStdString((g->fx.path() / "in.csv").string())));
    QCOMPARE(changed.size(), 1);
    QVERIFY2(changed[0].contains(QStringLiteral("장수 42")), qPrintable(changed[0]));
    QCOMPARE(refused.size(), 1);
    // Rows are counted with the header line as row 1, so 42,99 is row 2 and 43,101 is row 3. The
    // 무력 is the second column.
    QVERIFY2(refused[0].startsWith(QStringLiteral("행 3, 열 2")), qPrintable(refused[0]));
    QCOMPARE(testing::readFile(g->saveFile()), before);
    QVERIFY(w->saveChanges());
    QCOMPARE(t.cell(t.rowOf(43), t.columnOf("war")), war43);
    QCOMPARE(testing::changedOffsets(before, testing::readFile(g->saveFile())),
             std::vector<std::uint64_t>{save::generalOffset(42) + 2});
  }

  // The preview lists the changes in the order of the file's rows, under a
  // header drawn dark on the paper.
  void thePreviewListsChangesInTheFilesOrder() {
    // General 44 stands before 42 on purpose: a list sorted by number would turn them round and
    // fail the checks below.
    const std::string csv = "number,war\r\n44,99\r\n42,98\r\n";
    testing::writeFile(g->fx.path() / "in.csv", Bytes(csv.begin(), csv.end()));
    auto w = open();
    QStringList lines;
    QColor ink, paper;
    testing::onModal(QStringLiteral("가져오기미리보기"), [&](QWidget* preview) {
      auto* list = preview->findChild<QListWidget*>(QStringLiteral("바뀔칸"));
      for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
      auto* header = preview->findChild<QLabel*>(QStringLiteral("바뀔칸안내"));
      // The colours are read while the dialog is still there. They come from the palette roles the
      // widgets use, so no picture has to be taken.
      ink = header->palette().color(header->foregroundRole());
      paper = preview->palette().color(preview->backgroundRole());
      static_cast<QDialog*>(preview)->reject();
    });
    QVERIFY(!w->importFrom(QString::fromStdString((g->fx.path() / "in.csv").string())));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral("장수 44")), qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QStringLiteral("장수 42")), qPrintable(lines[1]));
    // Lightness runs from 0 to 255 and the paper must be lighter by more than 120: paper at 240
    // and ink at 40 differ by 200 and pass. Ink lighter than the paper gives a negative number and
    // fails.
    QVERIFY2(paper.lightness() - ink.lightness() > 120, qPrintable(ink.name() + QStringLiteral(" on ") + paper.name()));
  }

  void doubleClickOpensTheRecordThroughTheContextThenReadsTheTableAgain() {
    auto w = open();
    // Held as a pointer, not a reference, because it is fetched again after the double-click, when
    // the window has read its table anew.
    tables::RecordTable* t = w->table();
    std::vector<ui::AppContext::EditorRequest> requests;
    QWidget* over = nullptr;
    // Takes the place of the real editor: it records the request and the parent window, then
    // writes 7 into the 무력 byte of the requested general. The table can show that 7 only by
    // reading the file again.
    ctx->openEditor = [&](const ui::AppContext::EditorRequest& request, QWidget* parent) {
      requests.push_back(request);
      over = parent;
      // What the record's editor would save.
      testing::patchFile(g->saveFile(), save::generalOffset(request.general) + 2, Bytes{7});
    };
    const QModelIndex at = w->filter()->mapFromSource(w->filter()->sourceModel()->index(t->rowOf(42), 1));
    w->view()->scrollTo(at);
    // Measured after scrollTo, since the rectangle is in viewport coordinates and a row out of
    // sight would put the click outside the viewport.
    const QRect r = w->view()->visualRect(at);
    // A double-click as the system delivers it: a press first, then the double-click.
    QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(requests.size(), std::size_t{1});
    QVERIFY(requests[0].editor == ui::Editor::General);
    QCOMPARE(requests[0].general, 42);
    QCOMPARE(over, static_cast<QWidget*>(w.get()));
    t = w->table();
    QCOMPARE(t->cell(t->rowOf(42), t->columnOf("war")), std::string("7"));
  }

  // The program's own opener (the main window's table): the general editor
  // shows the general of the row.
  void doubleClickShowsTheRowsGeneralInTheGeneralEditor() {
    app::registerEditors(*ctx);
    auto w = open();
    tables::RecordTable& t = *w->table();
    const QModelIndex at = w->filter()->mapFromSource(w->filter()->sourceModel()->index(t.rowOf(43), 1));
    w->view()->scrollTo(at);
    int shown = -1;
    QTimer poll;
    // The double-click does not return while the modal editor is open, so the check runs from a
    // timer inside the editor's own event loop. It notes the general shown and closes the editor,
    // which lets the double-click return. Later ticks find no editor and do nothing. If none ever
    // opened, shown stays -1 and the last check fails.
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* editor = qobject_cast<generals::GeneralWindow*>(QApplication::activeModalWidget());
      if (!editor || !editor->isVisible()) return;
      shown = editor->editor().shownGeneral();
      editor->reject();
    });
    poll.start(5);
    const QPoint p = w->view()->visualRect(at).center();
    QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(shown, 43);
  }

  // A reference cell is edited with a chooser of the words the cells show,
  // by keys: F2 opens it on the cell, Down moves, Enter takes the choice.
  void aCityCellIsChosenByItsName() {
    auto w = open();
    w->activateWindow();
    // Keys are sent to the application's focus widget, and there is none until a window is active.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    tables::RecordTable& t = *w->table();
    const int city = t.columnOf("city"), row = t.rowOf(42);
    QCOMPARE(t.cell(row, city), std::string("19"));
    w->view()->setFocus();
    w->view()->setCurrentIndex(w->filter()->mapFromSource(w->filter()->sourceModel()->index(row, city)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // After F2 the focus is in the cell's editor. The cast gives null if that is not a chooser,
    // which the next line catches.
    auto* chooser = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(chooser);
    QCOMPARE(chooser->currentText(), QStringLiteral("19 · 도시19"));
    QCOMPARE(chooser->itemText(chooser->currentIndex() + 1), QStringLiteral("20 · 도시20"));
    QTest::keyClick(chooser, Qt::Key_Down);
    QTest::keyClick(chooser, Qt::Key_Return);
    // The focus returning to the view shows that the cell's editor has closed, so the value is
    // read after the choice was handed over.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->view()));
    QCOMPARE(t.cell(row, city), std::string("20"));
    QVERIFY(t.changed(row, city));
  }

  // 없음 chosen in a 세력 cell asks for a status that fits a general without a
  // force and makes force and status one edit (one Ctrl+Z); the saved bytes
  // are the general editor's for the same change. The batch row does the
  // same for many rows; a CSV row without the status is refused in words.
  void aGeneralLeavesHisForceInOneEditAsTheGeneralEditorWritesIt() {
    GeneralFixture other;
    other.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    other.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    other.setGeneral({.number = 44, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    QCOMPARE(testing::readFile(other.saveFile()), testing::readFile(g->saveFile()));
    auto w = open();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    tables::RecordTable& t = *w->table();
    const int force = t.columnOf("force"), status = t.columnOf("status"), row = t.rowOf(44);
    const std::string statusBefore = t.cell(row, status);
    w->view()->setFocus();
    w->view()->setCurrentIndex(w->filter()->mapFromSource(w->filter()->sourceModel()->index(row, force)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* chooser = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(chooser);
    QCOMPARE(chooser->itemText(0), QStringLiteral("없음"));
    QStringList offered;
    testing::onModal(QStringLiteral("신분고르기"), [&](QWidget* dialog) {
      auto* statuses = dialog->findChild<QComboBox*>();
      for (int i = 0; i < statuses->count(); ++i) offered << statuses->itemText(i);
      dialog->activateWindow();  // the window manager's part, which the offscreen platform leaves out
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(statuses));
      // The status the general editor gives a general leaving his force stands first.
      QCOMPARE(statuses->currentText(), QStringLiteral("재야"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(chooser, Qt::Key_Home);
    QTest::keyClick(chooser, Qt::Key_Return);
    QTRY_COMPARE(t.cell(row, status), std::string("재야"));
    QCOMPARE(offered, (QStringList{"두령", "동지", "재야", "사망", "미발견"}));
    QCOMPARE(t.cell(row, force), std::string());
    QVERIFY(t.changed(row, force) && t.changed(row, status));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);  // both cells back at once
    QCOMPARE(t.cell(row, force), std::string("7"));
    QCOMPARE(t.cell(row, status), statusBefore);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(t.cell(row, status), std::string("재야"));
    QVERIFY(w->saveChanges());

    auto lists = other.lists();
    generals::GeneralEditor e({other.folder(), &lists, generals::testfx::kSlot, generals::testfx::kCurYear});
    QVERIFY(e.open(44).ok());
    e.clickForce(static_cast<int>(e.forceTexts().size()) - 1);  // 없음, the last entry
    QVERIFY(!e.withForce());
    e.clickStatus(2);  // 재야
    QVERIFY(e.SaveJangsuRTN(44).ok());
    const Bytes viaRoster = testing::readFile(g->saveFile()), viaEditor = testing::readFile(other.saveFile());
    for (auto off : testing::changedOffsets(viaRoster, viaEditor))
      qWarning() << "offset" << off << "roster" << viaRoster[off] << "editor" << viaEditor[off];
    QVERIFY(viaRoster == viaEditor);

    // The batch row: 세력 없음 for 42 and 43 asks once for the status.
    w->view()->selectionModel()->clearSelection();
    for (int general : {42, 43})
      w->view()->selectionModel()->select(
          w->filter()->mapFromSource(w->filter()->sourceModel()->index(t.rowOf(general), 0)),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    chooseData(control<QComboBox>(*w, "일괄열"), force);
    typeInto(control<QLineEdit>(*w, "일괄값"), QStringLiteral("없음"));
    int asked = 0;
    testing::onModal(QStringLiteral("신분고르기"), [&](QWidget* dialog) {
      ++asked;
      dialog->activateWindow();
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->findChild<QComboBox*>()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // 동지
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    click(control<QPushButton>(*w, "일괄적용"));
    QCOMPARE(asked, 1);
    for (int general : {42, 43}) {
      QCOMPARE(t.cell(t.rowOf(general), force), std::string());
      QCOMPARE(t.cell(t.rowOf(general), status), std::string("동지"));
    }
    w->saveChanges();

    // A CSV row that moves a general into a force without his status: refused in words.
    const std::string csv = "number,force\r\n44,12\r\n";
    testing::writeFile(g->fx.path() / "in.csv", Bytes(csv.begin(), csv.end()));
    ModalAnswerer answerer;
    QVERIFY(!w->importFrom(QString::fromStdString((g->fx.path() / "in.csv").string()), true));
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY2(answerer.messages[0].contains(QStringLiteral("신분을 함께 정해야 합니다")),
             qPrintable(answerer.messages[0]));
    QVERIFY(!answerer.messages[0].contains(QStringLiteral("status")));
  }

  void closingWithChangesAsksTheSaveQuestion() {
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    tables::RecordTable& t = *w->table();
    QVERIFY(t.apply({{t.rowOf(44), t.columnOf("war"), "1"}}).empty());
    {
      // 아니오: the window closes, nothing written.
      ModalAnswerer answerer("CancelButton");
      click(control<QPushButton>(*w, "닫기"));
      QCOMPARE(answerer.questions, 1);
      QVERIFY(!w->isVisible());
      QCOMPARE(testing::readFile(g->saveFile()), before);
    }
    w = open();
    tables::RecordTable& again = *w->table();
    QVERIFY(again.apply({{again.rowOf(44), again.columnOf("war"), "1"}}).empty());
    {
      // 예 by Escape as by the close box: saved, then closed.
      ModalAnswerer answerer("OKButton");
      QTest::keyClick(w.get(), Qt::Key_Escape);
      QCOMPARE(answerer.questions, 1);
      QVERIFY(!w->isVisible());
    }
    QCOMPARE(testing::changedOffsets(before, testing::readFile(g->saveFile())),
             std::vector<std::uint64_t>{save::generalOffset(44) + 2});
  }
};

// Makes the application object and runs the private slots as tests; open, clear and chooseData are
// not slots and so are not run. The moc file is included below because the Q_OBJECT class is
// declared in a source file, not in a header.
QTEST_MAIN(RosterWindowTest)
#include "roster_window_test.moc"
