// Reads never write: every command that only lists, shows, exports or
// compares leaves the game folder and the change history byte for byte as it
// found them, whatever state the history is in; a history it cannot read is
// named, and the command goes on where it can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "cli/cli_runner.h"
#include "history/sqlite_db.h"
#include "support/test_support.h"

namespace ternolk::history {
namespace {

namespace fs = std::filesystem;

// Every entry under `root`: its kind, mode bits and bytes (a link by its target).
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(root, ec))) return out;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    const auto st = fs::symlink_status(p, ec);
    std::string what =
        std::to_string(static_cast<int>(st.type())) + " " + std::to_string(static_cast<int>(st.permissions())) + ":";
    if (fs::is_symlink(st)) what += fs::read_symlink(p).string();
    else if (fs::is_regular_file(st)) {
      // Size and a hash, so a difference reads as a line, not as the bytes.
      const Bytes b = testing::readFile(p);
      std::uint64_t h = 1469598103934665603ULL;
      for (auto c : b) h = (h ^ c) * 1099511628211ULL;
      what += std::to_string(b.size()) + " bytes, hash " + std::to_string(h);
    }
    out[fs::relative(p, root).string()] = what;
  }
  return out;
}

class CliReadsNeverWrite : public ::testing::Test {
public:
  void SetUp() override {
    testing::setEnv("XDG_DATA_HOME", data.path());
    ASSERT_EQ(testing::runCli({"demo", game().string()}).exitCode, 0);
  }
  fs::path game() const { return games.path() / "game"; }
  fs::path history() const {
    for (const auto& e : fs::directory_iterator(data.path() / "ternolk")) return e.path();
    return {};
  }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", game().string()});
    return testing::runCli(args);
  }
  // Two writes, and a third stopped after its bytes went out: an entry left pending.
  void write() {
    ASSERT_EQ(run({"general", "set", "--slot", "1", "5", "loyalty=77"}).exitCode, 0);
    ASSERT_EQ(run({"city", "set", "--slot", "1", "3", "gold=4321"}).exitCode, 0);
    testing::setEnv("TERNOLK_TEST_STOP_AT", "before-done");
    const auto stopped = run({"general", "set", "--slot", "1", "6", "war=12"});
    testing::unsetEnv("TERNOLK_TEST_STOP_AT");
    ASSERT_EQ(stopped.exitCode, 86) << stopped.err;
  }

  testing::TempDir data, games, out;
};

// The commands that only read, each with the exit it gives over a history it can read.
struct ReadCommand {
  std::vector<std::string> args;
  bool readsHistory;  // lists or compares with the history itself (not only its warning)
};
std::vector<ReadCommand> readCommands(const fs::path& out) {
  return {
      {{"slots", "--json"}, false},
      {{"names", "--json"}, false},
      {{"general", "list", "--slot", "1", "--json"}, false},
      {{"general", "show", "--slot", "1", "5", "--json"}, false},
      {{"city", "show", "--slot", "1", "3"}, false},
      {{"item", "list", "--slot", "1", "--json"}, false},
      {{"newgeneral", "list", "--json"}, false},
      {{"newgeneral", "show", "600", "--json"}, false},
      {{"general", "export", "--slot", "1", (out / "g.csv").string()}, false},
      {{"general", "diff", "--slot", "1", "--with-slot", "2", "--json"}, false},
      {{"general", "diff", "--slot", "1", "--with-original", "--json"}, true},
      {{"history", "--json"}, true},
      {{"history"}, true},
  };
}

// The states a history may be found in.
struct State {
  const char* name;
  std::function<void(CliReadsNeverWrite&)> make;
  bool unreadable;        // the history's database cannot be read: named on stderr
  const char* said = "";  // what stderr says of it then
};
const State kStates[] = {
    {"NeverWritten", [](CliReadsNeverWrite&) {}, false},
    {"WrittenWithOneWriteUnfinished", [](CliReadsNeverWrite& t) { t.write(); }, false},
    {"DatabaseEmptied",
     [](CliReadsNeverWrite& t) {
       t.write();
       fs::resize_file(t.history() / "history.sqlite3", 0);
     },
     false},
    {"DatabaseOfAnotherShape",
     [](CliReadsNeverWrite& t) {
       t.write();
       fs::remove(t.history() / "history.sqlite3");
       auto db = Database::open(t.history() / "history.sqlite3");
       ASSERT_TRUE(db);
       ASSERT_TRUE((*db)->exec("CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('mine')"));
     },
     true, "변경 기록 데이터베이스를 읽을 수 없습니다: "},
    {"OriginalsFolderRemoved",
     [](CliReadsNeverWrite& t) {
       t.write();
       fs::remove_all(t.history() / "originals");
     },
     false},
    {"DatabaseDamaged",
     [](CliReadsNeverWrite& t) {
       t.write();
       testing::writeFile(t.history() / "history.sqlite3", Bytes(4096, 0x5a));
     },
     true, "변경 기록 데이터베이스를 읽을 수 없습니다: "},
    {"DatabaseRemovedOriginalsKept",
     [](CliReadsNeverWrite& t) {
       t.write();
       fs::remove(t.history() / "history.sqlite3");
     },
     true, "변경 기록 데이터베이스가 없습니다"},
};

class EveryRead : public CliReadsNeverWrite, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryRead, LeavesTheGameFolderAndTheHistoryAsTheyWere) {
  const State& state = kStates[GetParam()];
  state.make(*this);
  const auto gameBefore = snapshot(game()), historyBefore = snapshot(data.path());
  for (const auto& c : readCommands(out.path())) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto r = run(c.args);
    EXPECT_EQ(snapshot(game()), gameBefore);
    EXPECT_EQ(snapshot(data.path()), historyBefore);
    if (state.unreadable) {
      // Named, whatever the command; a command that needs the history itself fails.
      EXPECT_NE(r.err.find("history.sqlite3"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(state.said), std::string::npos) << r.err;
      // A history it cannot read is never taken for one that lost its entries.
      EXPECT_EQ(r.err.find("비어 있었지만"), std::string::npos) << r.err;
      EXPECT_EQ(r.exitCode, c.readsHistory ? 1 : 0) << r.err;
    } else {
      // Comparing with originals that are not there is exit 1; everything else reads.
      const bool noOriginal = c.args.size() > 4 && c.args[4] == "--with-original" &&
                              std::string_view(state.name) != "WrittenWithOneWriteUnfinished";
      EXPECT_EQ(r.exitCode, noOriginal ? 1 : 0) << r.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HistoryStates, EveryRead, ::testing::Range<std::size_t>(0, std::size(kStates)),
                         [](const auto& info) { return std::string(kStates[info.param].name); });

// The damaged database's reason is said in Korean, SQLite's words after it.
TEST_F(CliReadsNeverWrite, ADamagedHistoryIsNamedInKoreanWithSQLitesWordsAfter) {
  write();
  testing::writeFile(history() / "history.sqlite3", Bytes(4096, 0x5a));
  const auto r = run({"history"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("변경 기록 데이터베이스를 읽을 수 없습니다: " + (history() / "history.sqlite3").string() +
                       " (데이터베이스 파일이 아닙니다 — SQLite: file is not a database)"),
            std::string::npos)
      << r.err;
}

// Another program's database in the history's place (tables, none of the
// history's) is no history: said as one that cannot be read, naming it.
TEST_F(CliReadsNeverWrite, ADatabaseOfAnotherShapeIsNamedAsNoChangeHistory) {
  write();
  fs::remove(history() / "history.sqlite3");
  {
    auto db = Database::open(history() / "history.sqlite3");
    ASSERT_TRUE(db);
    ASSERT_TRUE((*db)->exec("CREATE TABLE foo(x TEXT)"));
  }
  const auto r = run({"history"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("변경 기록 데이터베이스를 읽을 수 없습니다: " + (history() / "history.sqlite3").string() +
                       " (변경 기록의 표가 없는 다른 데이터베이스입니다)"),
            std::string::npos)
      << r.err;
}

// A stopped write is named by every read of its file, and settled by the next write alone.
TEST_F(CliReadsNeverWrite, AnUnfinishedWriteIsNamedByReadsAndSettledByTheNextWrite) {
  write();
  const auto shown = run({"general", "show", "--slot", "1", "6", "--json"});
  ASSERT_EQ(shown.exitCode, 0);
  EXPECT_NE(shown.err.find("끝나지 않은 쓰기"), std::string::npos) << shown.err;
  const auto listed = run({"history"});
  ASSERT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("(끝나지 않음)"), std::string::npos) << listed.out;
  ASSERT_EQ(run({"general", "set", "--slot", "1", "7", "war=13"}).exitCode, 0);
  const auto after = run({"history"});
  EXPECT_EQ(after.out.find("(끝나지 않음)"), std::string::npos) << after.out;
  EXPECT_EQ(run({"general", "show", "--slot", "1", "6", "--json"}).err, "");
}

}  // namespace
}  // namespace ternolk::history
