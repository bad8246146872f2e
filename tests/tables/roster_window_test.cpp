// 일람 driven as a user would: filter to one force, sort, select, set one
// column for all, save, and the bytes and the one history entry that follow.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "general_fixture.h"
#include "history/history.h"
#include "history/journal.h"
#include "support/modal_answerer.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"

using namespace ternolk;
using generals::testfx::GeneralFixture;
using tables::RosterWindow;
using ternolk::testing::ModalAnswerer;
namespace save = gamefiles::save;

class RosterWindowTest : public QObject {
  Q_OBJECT
private:
  std::unique_ptr<GeneralFixture> g;
  std::unique_ptr<ui::AppContext> ctx;
  std::unique_ptr<testing::TempDir> data;
  std::unique_ptr<history::Journal> journal;

  std::unique_ptr<RosterWindow> open() {
    auto w = std::make_unique<RosterWindow>(*ctx, tables::Kind::Generals);
    w->show();
    return w;
  }
  template <class T>
  static T* control(RosterWindow& w, const char* name) {
    return w.findChild<T*>(QString::fromUtf8(name));
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
  static void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  static void chooseData(QComboBox* c, const QVariant& data) {
    const int i = c->findData(data);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
  }

private slots:
  void init() {
    g = std::make_unique<GeneralFixture>();
    g->setGeneral(42, 12, 1, 0, 5, 18);
    g->setGeneral(43, 12, 1, 0, 5, 18);
    g->setGeneral(44, 7, 1, 0, 5, 18);
    ctx = std::make_unique<ui::AppContext>();
    ctx->SamPath = g->fx.path().string();
    ctx->lists = g->lists();
    ctx->오픈파일번호 = std::to_string(generals::testfx::kDigit);
    data = std::make_unique<testing::TempDir>();
    setenv("XDG_DATA_HOME", (data->path() / "xdg").c_str(), 1);
    journal = std::make_unique<history::Journal>();
    gamefiles::installWriteJournal(journal.get());
  }
  void cleanup() {
    gamefiles::installWriteJournal(nullptr);
    journal.reset();
    unsetenv("XDG_DATA_HOME");
    ctx.reset();
    g.reset();
  }

  void filterSortSelectSetAndSaveIsOneEntry() {
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    QVERIFY(w->loaded());
    tables::RecordTable& t = *w->table();
    const int force = t.columnOf("force"), loyalty = t.columnOf("loyalty"), war = t.columnOf("war");

    chooseData(control<QComboBox>(*w, "세력거름"), QStringLiteral("=12"));
    std::vector<int> twelve;
    for (int r = 0; r < t.rowCount(); ++r)
      if (t.cell(r, force) == "12") twelve.push_back(r);
    QCOMPARE(w->filter()->rowCount(), static_cast<int>(twelve.size()));

    // Sort by 무력, highest first, by the header as a user clicks it.
    QHeaderView* header = w->view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(war) + 5, 5));
    w->view()->sortByColumn(war, Qt::DescendingOrder);
    for (int r = 1; r < w->filter()->rowCount(); ++r)
      QVERIFY(w->filter()->index(r - 1, war).data().toInt() >= w->filter()->index(r, war).data().toInt());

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
    std::vector<std::uint64_t> expected;
    for (int r : twelve)
      if (before[save::generalOffset(static_cast<int>(t.rowKey(r))) + 10] != 100)
        expected.push_back(save::generalOffset(static_cast<int>(t.rowKey(r))) + 10);
    QVERIFY(!expected.empty());
    QCOMPARE(testing::changedOffsets(before, after), expected);

    history::History h(*journal, g->folder());
    auto entries = h.entries();
    QVERIFY(entries);
    QCOMPARE(entries->size(), std::size_t{1});
    QVERIFY(h.undo(h.newestId()));
    QCOMPARE(testing::readFile(g->saveFile()), before);
  }

  void aRefusedEditShowsWhyAndKeepsTheValue() {
    auto w = open();
    tables::RecordTable& t = *w->table();
    const int loyalty = t.columnOf("loyalty");
    const int row = t.rowOf(42);
    const QString old = QString::fromStdString(t.cell(row, loyalty));
    ModalAnswerer answerer;
    QVERIFY(!w->filter()->setData(w->filter()->mapFromSource(w->filter()->sourceModel()->index(row, loyalty)),
                                  QStringLiteral("101"), Qt::EditRole));
    QTRY_COMPARE(answerer.messages.size(), 1);
    QVERIFY(answerer.messages[0].contains(QStringLiteral("충성")));
    QCOMPARE(QString::fromStdString(t.cell(row, loyalty)), old);
    QVERIFY(!t.hasChanges());
  }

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

  void doubleClickOpensTheRecordThenReadsTheTableAgain() {
    auto w = open();
    tables::RecordTable* t = w->table();
    std::int64_t opened = -1;
    w->setOpenRecord([&](std::int64_t key) {
      opened = key;
      // What the record's editor would save.
      testing::patchFile(g->saveFile(), save::generalOffset(static_cast<int>(key)) + 2, Bytes{7});
    });
    const QModelIndex at = w->filter()->mapFromSource(w->filter()->sourceModel()->index(t->rowOf(42), 1));
    w->view()->scrollTo(at);
    const QRect r = w->view()->visualRect(at);
    // A double-click as the system delivers it: a press first, then the double-click.
    QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(opened, std::int64_t{42});
    t = w->table();
    QCOMPARE(t->cell(t->rowOf(42), t->columnOf("war")), std::string("7"));
  }

  void closingWithChangesAsksTheSaveQuestion() {
    const Bytes before = testing::readFile(g->saveFile());
    auto w = open();
    tables::RecordTable& t = *w->table();
    QVERIFY(t.apply({{t.rowOf(44), t.columnOf("war"), "1"}}).empty());
    ModalAnswerer answerer("OKButton");
    w->close();
    QCOMPARE(answerer.questions, 1);
    QCOMPARE(testing::changedOffsets(before, testing::readFile(g->saveFile())),
             std::vector<std::uint64_t>{save::generalOffset(44) + 2});
  }
};

QTEST_MAIN(RosterWindowTest)
#include "roster_window_test.moc"
