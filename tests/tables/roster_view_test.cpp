// 일람 as a player reads and works it on the demo folder, every key sent to
// the focused widget: edited rows stay in view until saved, "고친 줄만" shows
// them alone, the title carries the unsaved mark; separators are no rows;
// tactics read by name and level, a city's words stand once; an export says
// what it writes and lets the player choose rows and header; an import over
// unsaved cells is refused before any file is picked.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "demo/demo_game.h"
#include "cities/city_module.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "generals/general_module.h"
#include "history/journal.h"
#include "items/item_module.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "tables/csv.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"

using namespace ternolk;
using tables::RosterWindow;
using ternolk::testing::control;
using ternolk::testing::onModal;
using ternolk::testing::press;
using ternolk::testing::typeText;

namespace {

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace

class RosterViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir;
  std::unique_ptr<testing::TempDir> data;
  std::unique_ptr<ui::AppContext> ctx;
  std::unique_ptr<history::Journal> journal;

  std::unique_ptr<RosterWindow> open(const tables::KindModule& kind = tables::generalModule()) {
    auto w = std::make_unique<RosterWindow>(*ctx, kind);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()) || !w->loaded()) return nullptr;
    return w;
  }
  // The view row of source row `row`; -1 when it is not shown.
  static int viewRow(RosterWindow& w, int row) {
    return w.filter()->mapFromSource(w.filter()->sourceModel()->index(row, 0)).row();
  }
  // Types `value` into a cell as a player does: the cell made current, the
  // digits typed on the view, Enter in the cell's editor.
  static void typeIntoCell(RosterWindow& w, int row, int column, const QString& value) {
    QTableView* view = w.view();
    view->setFocus();
    view->setCurrentIndex(w.filter()->index(viewRow(w, row), column));
    // The first key opens the cell's editor, which takes the rest.
    for (QChar c : value) typeText(QApplication::focusWidget(), QString(c));
    press(Qt::Key_Return);
    // The cell's editor hands its text on once the event loop runs.
    QCoreApplication::processEvents();
  }
  static void filterBy(RosterWindow& w, const QString& label, const QString& filter) {
    auto* box = control<QLineEdit>(w, QStringLiteral("거름_") + label);
    QVERIFY2(box, qPrintable(label));
    box->setFocus();
    box->selectAll();
    typeText(box, filter);
  }

private slots:
  void init() {
    dir = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
    data = std::make_unique<testing::TempDir>();
    testing::setEnv("XDG_DATA_HOME", data->path() / "xdg");
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = dir->path().string();
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    ctx->openSlotFile(0, 222, 185);
    journal = std::make_unique<history::Journal>();
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(journal.get(), true);
  }
  void cleanup() {
    ctx.reset();
    journal.reset();
    testing::unsetEnv("XDG_DATA_HOME");
    data.reset();
    dir.reset();
  }

  // Every kind's row opens in its module's editor: an item in the definition
  // editor, at the row's list position.
  void anItemRowOpensTheDefinitionEditorAtItsPosition() {
    std::vector<ui::AppContext::EditorRequest> requests;
    ctx->openEditor = [&](const ui::AppContext::EditorRequest& request, QWidget*) { requests.push_back(request); };
    auto w = open(tables::itemModule());
    QVERIFY(w);
    const QModelIndex at = w->filter()->index(7, 1);
    w->view()->scrollTo(at);
    const QRect r = w->view()->visualRect(at);
    QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(requests.size(), std::size_t{1});
    QVERIFY(requests[0].editor == ui::Editor::ItemDefinition);
    QCOMPARE(requests[0].record, static_cast<int>(w->table()->rowKey(w->filter()->mapToSource(at).row())));
  }

  // A row edited out of the filters stays, in italics, until 저장; the switch
  // shows only edited rows; the title carries the unsaved mark meanwhile.
  void editedRowsStayInViewUntilSaved() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    const int war = t.columnOf("war");
    filterBy(*w, QStringLiteral("무력"), QStringLiteral(">=60"));
    const int shown = w->filter()->rowCount();
    QVERIFY(shown > 1);
    const int row = w->filter()->mapToSource(w->filter()->index(0, 0)).row();
    QVERIFY(!w->isWindowModified());

    typeIntoCell(*w, row, war, QStringLiteral("10"));
    QCOMPARE(t.cell(row, war), std::string("10"));
    QCOMPARE(w->filter()->rowCount(), shown);
    QVERIFY(viewRow(*w, row) >= 0);
    QVERIFY(w->filter()->index(viewRow(*w, row), 1).data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(w->isWindowModified());
    QVERIFY(control<QLabel>(*w, "상태")->text().contains(QStringLiteral("저장하지 않은 칸 1개")));

    // 고친 줄만, by Space on the focused switch.
    auto* only = control<QCheckBox>(*w, "고친줄만");
    QVERIFY(only);
    only->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(only->isChecked());
    QCOMPARE(w->filter()->rowCount(), 1);
    press(Qt::Key_Space);
    QCOMPARE(w->filter()->rowCount(), shown);

    // Saved: the row no longer matches and leaves the view; the mark goes.
    w->view()->setFocus();
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!t.hasChanges());
    QCOMPARE(w->filter()->rowCount(), shown - 1);
    QCOMPARE(viewRow(*w, row), -1);
    QVERIFY(!w->isWindowModified());
  }

  // The name list's separators (598, 599) are no generals: never a row of
  // the view, nor counted among its rows.
  void separatorsAreNoRows() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    int separators = 0;
    for (int r = 0; r < t.rowCount(); ++r)
      if (tables::separatorRow(t, r)) {
        ++separators;
        QCOMPARE(viewRow(*w, r), -1);
      }
    QCOMPARE(separators, 2);
    QCOMPARE(t.cell(t.rowOf(598), t.columnOf("name")), std::string(gamefiles::kSeparatorName));
    QCOMPARE(w->filter()->rowCount(), t.rowCount() - 2);
    QVERIFY(control<QLabel>(*w, "상태")->text().startsWith(QStringLiteral("%1 / %1줄").arg(t.rowCount() - 2)));
  }

  // Tactics read by name and level, filtered by name; the CSV cell keeps the levels.
  void tacticsReadByNameAndLevel() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    const int tactics = t.columnOf("tactics");
    QVERIFY(t.apply({{t.rowOf(42), tactics, "0,3,0,0,0,0,0,0,0,0,0,0,0,0,6"}}).empty());
    w->filter()->invalidate();
    const QModelIndex cell = w->filter()->sourceModel()->index(t.rowOf(42), tactics);
    const QString second = QString::fromUtf8(gamefiles::kTacticNames[1].data(), gamefiles::kTacticNames[1].size());
    const QString last = QString::fromUtf8(gamefiles::kTacticNames[14].data(), gamefiles::kTacticNames[14].size());
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), second + QStringLiteral(" 3, ") + last + QStringLiteral(" 6"));
    QCOMPARE(cell.data(Qt::EditRole).toString(), QStringLiteral("0,3,0,0,0,0,0,0,0,0,0,0,0,0,6"));
    filterBy(*w, QStringLiteral("전법"), last + QStringLiteral(" 6"));
    QVERIFY(viewRow(*w, t.rowOf(42)) >= 0);
    t.revert();
  }

  // The cities' table says each thing once: the number bare beside the
  // name, the owner entry bare beside the force that reads with its ruler.
  void aCityReadsEachWordOnce() {
    auto w = open(tables::cityModule());
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    const int row = t.rowOf(1);
    auto shown = [&](const char* key) {
      return w->filter()->sourceModel()->index(row, t.columnOf(key)).data(Qt::DisplayRole).toString();
    };
    QCOMPARE(shown("number"), QStringLiteral("1"));
    QCOMPARE(shown("owner"), QString::fromStdString(t.cell(row, t.columnOf("owner"))));
    QVERIFY(!shown("name").isEmpty());
    const QString name = shown("name");
    for (int c = 0; c < t.columnCount(); ++c)
      if (t.columns()[c].key != "name")
        QVERIFY2(!w->filter()->sourceModel()->index(row, c).data().toString().contains(name),
                 t.columns()[c].key.c_str());
  }

  // 내보내기: the window says how many rows there are and how many are
  // shown; the player picks by keys, and the status line says what was written.
  void exportSaysWhatItWritesAndLetsThePlayerChoose() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    filterBy(*w, QStringLiteral("번호"), QStringLiteral("40-44"));
    QCOMPARE(w->filter()->rowCount(), 5);
    const auto out = dir->path() / "out.csv";
    QStringList said;
    bool askedFirst = false;
    onModal(QStringLiteral("내보내기선택"), [&](QWidget* ask) {
      for (auto* r : ask->findChildren<QRadioButton*>()) said << r->text();
      // All rows, by arrow keys from the shown-rows choice that has the focus.
      QVERIFY(QTest::qWaitForWindowActive(ask));
      QTRY_VERIFY(control<QRadioButton>(ask, "보이는줄")->hasFocus());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
      QVERIFY(control<QRadioButton>(ask, "모든줄")->isChecked());
      askedFirst = true;
      onModal(
          QStringLiteral("파일저장"),
          [&](QWidget* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            dialog->selectFile(QString::fromStdString(out.string()));
            QMetaObject::invokeMethod(dialog, "accept");
          },
          15000);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    testing::click(control<QPushButton>(*w, "CSV내보내기"));
    QVERIFY(askedFirst);
    QVERIFY(said.contains(QStringLiteral("모든 줄 %1줄 (번호 차례)").arg(t.rowCount())));
    QVERIFY(said.contains(QStringLiteral("보이는 줄 5줄 (보이는 차례)")));
    const std::string csv = text(testing::readFile(out));
    // Korean labels by default; every row of the table.
    QVERIFY2(csv.find("번호,이름,세력") != std::string::npos, csv.substr(0, 80).c_str());
    QCOMPARE(static_cast<int>(std::count(csv.begin(), csv.end(), '\n')), t.rowCount() + 1);
    QCOMPARE(control<QLabel>(*w, "상태")->text(), QStringLiteral("%1줄을 out.csv에 썼습니다").arg(t.rowCount()));

    // The Korean header reads back; so do the keys.
    ternolk::testing::ModalAnswerer answers;
    QVERIFY(w->importFrom(QString::fromStdString(out.string()), true));
    QCOMPARE(answers.messages, QStringList{QStringLiteral("바뀌는 칸이 없습니다")});
    QVERIFY(w->exportTo(QString::fromStdString(out.string()), {.allRows = false, .header = tables::CsvHeader::Keys}));
    const std::string keys = text(testing::readFile(out));
    QVERIFY(keys.find("number,name,force") != std::string::npos);
    QCOMPARE(static_cast<int>(std::count(keys.begin(), keys.end(), '\n')), 6);
  }

  // Unsaved cells: 가져오기 says so before any file dialog opens.
  void importOverUnsavedCellsIsRefusedBeforeTheFileDialog() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    typeIntoCell(*w, t.rowOf(42), t.columnOf("war"), QStringLiteral("11"));
    QVERIFY(t.hasChanges());
    bool fileDialog = false;
    onModal(QStringLiteral("파일열기"), [&](QWidget* d) {
      fileDialog = true;
      d->close();
    });
    ternolk::testing::ModalAnswerer answers;
    auto* importButton = control<QPushButton>(*w, "CSV가져오기");
    importButton->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QTRY_COMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages[0].startsWith(QStringLiteral("저장하지 않은 칸이 있습니다")));
    QTest::qWait(100);
    QVERIFY(!fileDialog);
  }

  // The close button reads 닫기, as in every other window.
  void theCloseButtonSaysClose() {
    auto w = open();
    QVERIFY(w);
    auto* close = control<QPushButton>(*w, "닫기");
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("닫기"));
  }

  // The 저장했습니다 note follows the buttons when the window grows, on their
  // row, covering no control (it once lay over the batch row's 고른 줄에 적용).
  void theSaveNoteFollowsTheWindow() {
    auto w = open();
    QVERIFY(w);
    tables::RecordTable& t = *w->table();
    const int height = w->height();
    w->resize(w->width() + 200, height + 150);
    QTRY_COMPARE(w->height(), height + 150);
    typeIntoCell(*w, t.rowOf(42), t.columnOf("war"), QStringLiteral("12"));
    press(Qt::Key_S, Qt::ControlModifier);
    auto* note = w->findChild<QLabel*>(QStringLiteral("저장알림_라벨"));
    QVERIFY(note && note->isVisible());
    const QRect save = control<QPushButton>(*w, "저장")->geometry();
    QVERIFY(qAbs(note->geometry().center().y() - save.center().y()) <= 1);
    QVERIFY(!note->geometry().intersects(w->view()->geometry()));
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (!c->isVisible() || c->parentWidget() != w.get() || c == note) continue;
      if (!qobject_cast<QPushButton*>(c) && !qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c)) continue;
      QVERIFY2(!note->geometry().intersects(c->geometry()), qPrintable(c->objectName()));
    }
  }
};

QTEST_MAIN(RosterViewTest)
#include "roster_view_test.moc"
