// A kind the program does not have, declared here and added to the registry
// with one line, reaches every surface with nothing else written for it: the
// command line's show, set, export, import and diff, 일람, the history's words
// and the comparison.
#include <QApplication>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "changes/describers.h"
#include "cli_common.h"
#include "compare/compare.h"
#include "demo/demo_game.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/owner_offsets.h"
#include "history/history.h"
#include "history/journal.h"
#include "records/kind.h"
#include "support/test_support.h"
#include "support/window_test.h"
#include "kinds/kind_registry.h"
#include "tables/ui/roster_window.h"
#include "ui/app_context.h"

using namespace ternolk;
using nlohmann::json;
using ternolk::testing::typeText;

namespace {

namespace fs = std::filesystem;

// Eight records of eight bytes in the first save, where no kind of the
// program reads or words them: gold (a word) and troops (a byte); the other
// bytes are carried.
constexpr const char* kFile = "svd_00.sav";
constexpr std::uint64_t kBase = gamefiles::save::kOwnerTable;
constexpr std::uint64_t kSize = 8;
constexpr records::FieldSpec kGold{"gold", "금", 0, 2, false, 1, 0, 60000};
constexpr records::FieldSpec kTroops{"troops", "병력", 2, 1, false, 1, 0, 200};

const records::KindDeclaration& forceKind() {
  static const std::vector<records::KeyRow> rows = {
      {.key = "number", .label = "번호", .readOnly = true, .number = true},
      records::plainRow(kGold),
      records::plainRow(kTroops),
  };
  static const records::KindDeclaration kind{.command = "force",
                                             .word = "군세",
                                             .file = kFile,
                                             .base = kBase,
                                             .recordSize = kSize,
                                             .recordCount = 8,
                                             .rows = rows};
  return kind;
}

const tables::KindModule& forceModule() {
  static const tables::KindModule module{
      .declaration = forceKind,
      .slot = tables::SlotUse::None,
      .open = [](const gamefiles::GameFolder& f,
                 std::optional<gamefiles::Slot>) { return tables::openDeclared(f, forceKind()); },
      .files = [](std::optional<gamefiles::Slot>) { return std::vector<std::string>{kFile}; },
      .fileOf = [](std::int64_t, std::string_view, std::optional<gamefiles::Slot>) { return std::string(kFile); },
      .describe = [](const auto& areas, auto& w,
                     changes::FolderNames*) { changes::describeDeclared(areas, w, forceKind()); },
  };
  return module;
}

}  // namespace

class NewKindTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::TempDir> dir, other, data;
  std::unique_ptr<history::Journal> journal;
  std::unique_ptr<tables::KindRegistration> registration;

  struct Run {
    int exit = -1;
    std::string out, err;
  };
  // ternolk-cli in this process, so it sees the kind registered here.
  Run cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", dir->path().string()});
    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    const int code = cli::run(args, journal.get());
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {code, out.str(), err.str()};
  }
  Bytes file() const { return testing::readFile(dir->path() / kFile); }
  static int gold(const Bytes& b, int n) { return b[kBase + kSize * n] | b[kBase + kSize * n + 1] << 8; }
  static int troops(const Bytes& b, int n) { return b[kBase + kSize * n + 2]; }
  // Values other than those the file holds, in range.
  static int otherThan(int v) { return v == 77 ? 78 : 77; }
  std::vector<std::string> newestWords() {
    auto entries = history::History(*journal, gamefiles::GameFolder(dir->path())).entries();
    if (!entries || entries->empty()) return {};
    return tables::allDescribers().describe(entries->front());
  }

private slots:
  void init() {
    dir = std::make_unique<testing::TempDir>();
    other = std::make_unique<testing::TempDir>();
    data = std::make_unique<testing::TempDir>();
    QVERIFY(demo::writeDemoFolder(dir->path()).ok());
    journal = std::make_unique<history::Journal>(data->path() / "ternolk");
    registration = std::make_unique<tables::KindRegistration>(forceModule());
  }
  void cleanup() {
    registration.reset();
    journal.reset();
  }

  void theCommandLineShowsAndSetsIt() {
    Bytes expected = file();
    auto r = cli({"force", "show", "3", "--json"});
    QCOMPARE(r.exit, 0);
    QCOMPARE(json::parse(r.out).dump(),
             (json{{"number", 3}, {"gold", gold(expected, 3)}, {"troops", troops(expected, 3)}}).dump());
    r = cli({"force", "list", "--json"});
    QCOMPARE(r.exit, 0);
    QCOMPARE(json::parse(r.out).size(), std::size_t(8));

    const int oldGold = gold(expected, 3);
    const int newGold = oldGold == 1234 ? 1235 : 1234;
    r = cli({"force", "set", "3", "gold=" + std::to_string(newGold)});
    QVERIFY2(r.exit == 0, r.err.c_str());
    expected[kBase + kSize * 3] = newGold & 0xff;
    expected[kBase + kSize * 3 + 1] = newGold >> 8;
    QCOMPARE(file(), expected);  // the two bytes of the field, nothing else
    QCOMPARE(newestWords(),
             std::vector<std::string>{"군세 3 · 금 " + std::to_string(oldGold) + " → " + std::to_string(newGold)});

    r = cli({"force", "set", "4", "troops=201"});  // out of range: exit 2, nothing written
    QCOMPARE(r.exit, 2);
    QVERIFY2(r.err.find("병력") != std::string::npos, r.err.c_str());
    QCOMPARE(file(), expected);
    r = cli({"force", "set", "--where", "number=5", "troops=" + std::to_string(otherThan(troops(expected, 5)))});
    QCOMPARE(r.exit, 0);
    expected[kBase + kSize * 5 + 2] = static_cast<std::uint8_t>(otherThan(troops(expected, 5)));
    QCOMPARE(file(), expected);
  }

  void csvAndCompareTakeItAsTheyTakeEveryKind() {
    const std::string csv = (data->path() / "f.csv").string();
    auto r = cli({"force", "export", csv});
    QVERIFY2(r.exit == 0, r.err.c_str());
    const Bytes written = testing::readFile(csv);
    const std::string text(written.begin() + 3, written.end());  // after the byte-order mark
    const Bytes b = file();
    const std::string first = "0," + std::to_string(gold(b, 0)) + "," + std::to_string(troops(b, 0)) + "\r\n";
    QVERIFY2(text.starts_with("number,gold,troops\r\n" + first), text.c_str());

    // The other folder: a copy with record 6's troops changed through CSV.
    for (const auto& e : fs::directory_iterator(dir->path()))
      fs::copy_file(e.path(), other->path() / e.path().filename());
    const int was = troops(b, 6), now = otherThan(was);
    const std::string g = "number,troops\n6," + std::to_string(now) + "\n";
    testing::writeFile(data->path() / "g.csv", Bytes(g.begin(), g.end()));
    r = cli({"force", "import", (data->path() / "g.csv").string()});
    QVERIFY2(r.exit == 0, r.err.c_str());
    QCOMPARE(troops(file(), 6), now);

    auto d = compare::compareKind(forceModule(), {gamefiles::GameFolder(dir->path()), std::nullopt},
                                  {gamefiles::GameFolder(other->path()), std::nullopt});
    QVERIFY2(d, d ? "" : d.error().message.c_str());
    QCOMPARE(d->size(), std::size_t(1));
    QCOMPARE(d->front().words(), "군세 6: 병력 " + std::to_string(was) + " → " + std::to_string(now));
    r = cli({"force", "diff", "--with-folder", other->path().string(), "--json"});
    QVERIFY2(r.exit == 0, r.err.c_str());
    QCOMPARE(json::parse(r.out).dump(),
             (json::array({{{"number", 6}, {"name", ""}, {"key", "troops"}, {"before", was}, {"after", now}}})).dump());
  }

  void rosterEditsAndSavesIt() {
    ui::AppContext ctx;
    ctx.SamPath = dir->path().string();
    ctx.lists = gamefiles::loadNameLists(ctx.folder());
    ctx.writeSession = std::make_shared<gamefiles::WriteSession>(journal.get(), true);
    tables::RosterWindow w(ctx, forceModule());
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w) && w.loaded());
    QCOMPARE(w.windowTitle().startsWith(QStringLiteral("군세 일람")), true);
    QTableView* view = w.view();
    QCOMPARE(view->model()->rowCount(), 8);
    QCOMPARE(view->model()->columnCount(), 3);
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString().startsWith(QStringLiteral("금")), true);

    Bytes expected = file();
    const int was = troops(expected, 2), now = otherThan(was);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, 2));
    const QString typed = QString::number(now);
    typeText(view, typed.left(1));
    typeText(QApplication::focusWidget(), typed.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    expected[kBase + kSize * 2 + 2] = static_cast<std::uint8_t>(now);
    QTRY_COMPARE(file(), expected);
    QCOMPARE(newestWords(),
             std::vector<std::string>{"군세 2 · 병력 " + std::to_string(was) + " → " + typed.toStdString()});
  }
};

QTEST_MAIN(NewKindTest)
#include "new_kind_test.moc"
