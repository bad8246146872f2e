// 세이브비교대화상자 by objectName: two saves, a file and its kept original.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "compare/ui/compare_window.h"
#include "cities/city_module.h"
#include "demo/demo_game.h"
#include "gamefiles/name_lists.h"
#include "generals/general_module.h"
#include "history/journal.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "tables/record_table.h"

using namespace ternolk;
using namespace ternolk::testing;
using gamefiles::Slot;
namespace fs = std::filesystem;

class CompareWindowTest : public QObject {
  Q_OBJECT

private:
  // Declared before ctx so that it is destroyed after it: the write session in ctx is given this
  // journal as a raw pointer.
  std::unique_ptr<history::Journal> programJournal;
  std::unique_ptr<TempDir> game;
  std::unique_ptr<ui::AppContext> ctx;
  std::vector<ui::AppContext::EditorRequest> opened;

  std::map<std::string, Bytes> files() const {
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::directory_iterator(game->path())) out[e.path().filename().string()] = readFile(e.path());
    return out;
  }
  // Rows shown under every kind, as the user sees them.
  static QStringList shownRows(QTreeView* view) {
    QStringList rows;
    // The model is a tree of two levels, with kinds at the top and their records below, so the
    // rows are counted under each kind's own index.
    auto* m = view->model();
    for (int k = 0; k < m->rowCount(); ++k)
      for (int r = 0; r < m->rowCount(m->index(k, 0)); ++r) rows << m->index(r, 0, m->index(k, 0)).data().toString();
    return rows;
  }

private slots:
  void initTestCase() {
    programJournal = std::make_unique<history::Journal>();  // sets through the table are recorded, originals kept
    game = std::make_unique<TempDir>();
    QVERIFY(demo::writeDemoFolder(game->path()));
  }
  void init() {
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = game->path().string();
    // The session gets the journal here, so saves made through a context can be recorded in it.
    ctx->writeSession = std::make_shared<gamefiles::WriteSession>(programJournal.get());
    ctx->lists = gamefiles::loadNameLists(ctx->folder());
    opened.clear();
    ctx->openEditor = [this](const ui::AppContext::EditorRequest& r, QWidget*) { opened.push_back(r); };
  }

  void twoSavesListTheirDifferencesByKindAndFilter() {
    const auto before = files();
    compare::CompareWindow w(*ctx);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.compareSlots(*Slot::fromNumber(1), *Slot::fromNumber(2));
    QVERIFY(w.recordCount() > 0);
    auto* view = control<QTreeView>(w, "차이_목록");
    QCOMPARE(shownRows(view).size(), w.recordCount());
    for (const auto& d : w.diffs()) QVERIFY(d.presence != compare::Presence::Both || !d.fields.empty());

    // Only the cities.
    auto* kinds = control<QComboBox>(w, "종류_콤보");
    choose(kinds, kinds->findText(QStringLiteral("도시")));
    const QStringList cities = shownRows(view);
    QVERIFY(!cities.isEmpty());
    for (const auto& row : cities) QVERIFY2(row.startsWith(QStringLiteral("도시 ")), qPrintable(row));
    QCOMPARE(w.shownCount(), cities.size());

    // Every kind again, and a general's name typed into the search.
    choose(kinds, 0);
    const auto& first = *std::find_if(w.diffs().begin(), w.diffs().end(),
                                      [](const compare::RecordDiff& d) { return d.kind == &tables::generalModule(); });
    auto* search = control<QLineEdit>(w, "찾기_칸");
    typeInto(search, QString::fromStdString(first.name));
    const QStringList found = shownRows(view);
    QVERIFY(found.contains(QString::fromStdString(first.words())));
    for (const auto& row : found) QVERIFY(row.contains(QString::fromStdString(first.name)));
    // A kind's header counts what the filter shows, of all it has.
    const int generals =
        static_cast<int>(std::count_if(w.diffs().begin(), w.diffs().end(), [](const compare::RecordDiff& d) {
          return d.kind == &tables::generalModule();
        }));
    QVERIFY(found.size() < generals);
    QStringList headers;
    for (int k = 0; k < view->model()->rowCount(); ++k) headers << view->model()->index(k, 0).data().toString();
    QVERIFY2(headers.contains(QStringLiteral("장수 · %1 / %2개 다름").arg(found.size()).arg(generals)),
             qPrintable(headers.join(" | ")));

    // A double-click opens the record in its editor, once this side's save is open.
    const QModelIndex row = view->model()->index(0, 0, view->model()->index(0, 0));
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());  // the user picks it first
    {
      ModalAnswerer answerer;
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
      QTRY_VERIFY(!answerer.messages.isEmpty());
      QVERIFY(opened.empty());  // slot 1 is not open: the window says so instead
      QVERIFY(!answerer.messages.isEmpty());
      QVERIFY(answerer.messages[0].contains(QStringLiteral("1번")));
    }
    ctx->openSlotFile(0, 0, 200);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    QCOMPARE(opened.size(), std::size_t(1));
    QVERIFY(opened[0].editor == ui::Editor::General);
    QCOMPARE(opened[0].general, static_cast<int>(first.key));
    QCOMPARE(files(), before);  // comparing writes nothing
  }

  void fileAgainstItsOriginalShowsExactlyTheChange() {
    const auto slot = Slot::fromNumber(3);
    auto t = tables::openTable(tables::cityModule(), ctx->folder(), slot);
    QVERIFY(t);
    const int row = (*t)->rowOf(11);
    QVERIFY((*t)->apply({{row, (*t)->columnOf("gold"), "4321"}}).empty());
    QVERIFY((*t)->save());
    const auto before = files();

    compare::CompareWindow w(*ctx);
    w.show();
    w.compareOriginal("svd_02.sav");
    QCOMPARE(w.recordCount(), 1);
    const QStringList rows = shownRows(control<QTreeView>(w, "차이_목록"));
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].startsWith(QStringLiteral("도시 11 ")) && rows[0].endsWith(QStringLiteral(" → 4321")),
             qPrintable(rows[0]));
    QVERIFY(control<QLabel>(w, "비교_라벨")->text().contains(QStringLiteral("svd_02.sav")));
    QCOMPARE(files(), before);
  }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
