// Every searchable list of the editor windows, searched as a user does: a
// click into the list's text, part of a name typed on the keyboard, Enter.
// The keys go to the focused widget, which for an editable list is the combo
// box itself: a search that listened on the text box alone never ran.
#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

#include "cities/city_window.h"
#include "demo/demo_game.h"
#include "generals/general_window.h"
#include "items/item_definition_window.h"
#include "items/item_window.h"
#include "newgenerals/newgeneral_window.h"
#include "support/modal_answerer.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "ui/app_context.h"

using namespace ternolk;
using ternolk::testing::control;

namespace {

using MakeWindow = std::function<QDialog*(ui::AppContext&)>;
// What the window shows once it switched: the name of its record on show.
using ShownName = std::function<QString(QDialog*)>;

struct Row {
  const char* tag;
  MakeWindow make;
  const char* list;  // objectName of the searchable list
  ShownName shown;
};

QString labelText(QDialog* w, const char* name) { return control<QLabel>(w, name)->text(); }

const Row kRows[] = {
    {"general", [](ui::AppContext& c) -> QDialog* { return new generals::GeneralWindow(c); }, "장수리스트_콤보",
     [](QDialog* w) { return labelText(w, "장수이름"); }},
    {"city", [](ui::AppContext& c) -> QDialog* { return new cities::CityWindow(c); }, "도시이름_콤보",
     [](QDialog* w) { return static_cast<cities::CityWindow*>(w)->currentCityName(); }},
    {"item", [](ui::AppContext& c) -> QDialog* { return new items::ItemWindow(c, 222); }, "아이템리스트_콤보",
     [](QDialog* w) {
       auto& ed = static_cast<items::ItemWindow*>(w)->editor();
       return QString::fromStdString(ed.shown().name());
     }},
    {"item definition", [](ui::AppContext& c) -> QDialog* { return new items::ItemDefinitionWindow(c); },
     "아이템리스트_콤보",
     [](QDialog* w) {
       auto& ed = static_cast<items::ItemDefinitionWindow*>(w)->editor();
       return QString::fromStdString(ed.shown().name());
     }},
    {"new general", [](ui::AppContext& c) -> QDialog* { return new newgenerals::NewGeneralWindow(c); },
     "장수리스트_콤보", [](QDialog* w) { return labelText(w, "장수이름"); }},
};

const Row& row(const QString& tag) {
  for (const auto& r : kRows)
    if (tag == QString::fromUtf8(r.tag)) return r;
  return kRows[0];
}

}  // namespace

class SearchListsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir;

private slots:
  void initTestCase() {
    dir = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
  }

  // Part of a name and Enter show the first entry containing it; a text no
  // entry contains leaves the record on show, says so and puts its name back.
  void partOfANameAndEnterShowsTheFirstEntryContainingIt_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("general 추무") << "general"
                                  << "추무"
                                  << "추무 문도";
    QTest::newRow("general 조") << "general"
                                << "조"
                                << "조찬 원고";
    QTest::newRow("city 안") << "city"
                             << "안"
                             << "장안";
    QTest::newRow("item 룡") << "item"
                             << "룡"
                             << "금룡총";
    QTest::newRow("item definition 청풍") << "item definition"
                                          << "청풍"
                                          << "청풍검";
    QTest::newRow("new general 추무") << "new general"
                                      << "추무"
                                      << "추무 문도";
    QTest::newRow("new general 조") << "new general"
                                    << "조"
                                    << "조찬 원고";
    QTest::newRow("new general 구양") << "new general"
                                      << "구양"
                                      << "구양적 충회";
  }
  void partOfANameAndEnterShowsTheFirstEntryContainingIt() {
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    ui::AppContext ctx;
    ctx.SamPath = dir->path().string();
    ctx.lists = gamefiles::loadNameLists(ctx.folder());
    ctx.openSlotFile(0, 222, 185);
    const Row& r = row(window);
    std::unique_ptr<QDialog> w(r.make(ctx));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* list = control<QComboBox>(w.get(), r.list);
    QVERIFY(list);
    if (typed == QStringLiteral("구양")) {
      // Away from the first entry first, so finding it is a switch too.
      testing::searchList(list, QStringLiteral("추무"));
      QCOMPARE(r.shown(w.get()), QStringLiteral("추무 문도"));
    } else {
      QVERIFY(r.shown(w.get()) != found);
    }

    testing::searchList(list, typed);
    QCOMPARE(list->currentText(), found);
    QCOMPARE(r.shown(w.get()), found);

    // Nothing found: said so, and the box names the record on show again.
    {
      testing::ModalAnswerer answers;
      testing::searchList(list, QStringLiteral("없는이름"));
      QCOMPARE(answers.messages, QStringList{QStringLiteral("‘없는이름’을 찾지 못했습니다.")});
    }
    QCOMPARE(r.shown(w.get()), found);
    QCOMPARE(list->currentText(), found);
  }
};

QTEST_MAIN(SearchListsTest)
#include "search_lists_test.moc"
