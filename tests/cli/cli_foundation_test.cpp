#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "gamefiles/general_offsets.h"
#include "support/test_support.h"
#include "ternolk_version.h"

namespace ternolk::testing {
namespace {
using nlohmann::json;

class CliFoundation : public ::testing::Test {
protected:
  void SetUp() override {
    fx.writeScenario();
    fx.writeSave(0);
    fx.writeSave(3);
    fx.setNewGeneral(3, 1, "신", "장", "", 42);
    testing::writeFile(fx.file("svd_07.sav"), Bytes{});
  }
  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return runCli(args);
  }
  FixtureFolder fx;
};

TEST_F(CliFoundation, SlotsJsonHasNineEntriesInTheContractShape) {
  auto r = run({"slots", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto doc = json::parse(r.out);
  ASSERT_EQ(doc.size(), 9u);
  EXPECT_EQ(doc[0]["slot"], 1);
  EXPECT_EQ(doc[0]["exists"], true);
  EXPECT_EQ(doc[0]["start_year"], 189);
  EXPECT_EQ(doc[0]["year"], 190);
  EXPECT_EQ(doc[0]["month"], 3);
  EXPECT_EQ(doc[0]["level"], "상급");
  EXPECT_EQ(doc[0]["game_type"], "가상");
  EXPECT_EQ(doc[0]["player"], 5);
  EXPECT_EQ(doc[0]["player_name"], "장5");
  EXPECT_TRUE(doc[0]["date"].is_string());
  EXPECT_TRUE(doc[0]["time"].is_string());
  EXPECT_EQ(doc[1], json({{"slot", 2}, {"exists", false}}));
  EXPECT_EQ(doc[7], json({{"slot", 8}, {"exists", true}, {"readable", false}}));
}

TEST_F(CliFoundation, NamesJsonListsNewGeneralsWithTheirBlocks) {
  auto r = run({"names", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto doc = json::parse(r.out);
  EXPECT_EQ(doc["cities"].size(), 50u);
  EXPECT_EQ(doc["generals"].size(), 600u);
  EXPECT_EQ(doc["faces"].size(), 600u);
  EXPECT_EQ(doc["generals"][598], "=========");
  ASSERT_EQ(doc["new_generals"].size(), 9u);
  EXPECT_EQ(doc["new_generals"]["4"], json::parse(R"([{"general":601,"block":1,"name":"신장","face":42}])"));
  EXPECT_EQ(doc["new_generals"]["2"], json::array());
}

// A save whose new generals cannot be read does not hide the other lists: it
// lists none, a warning names it, and the command succeeds.
TEST_F(CliFoundation, NamesSurvivesSavesThatCannotBeRead) {
  // svd_07.sav is zero-length; svd_05.sav ends inside the new-general blocks.
  fx.writeSave(5);
  fx.setNewGeneral(5, 0, "반", "쪽", "", 7);
  const auto shortSize = gamefiles::save::kNewGeneralBlocks + gamefiles::save::kNewGeneralBlockSize;
  auto bytes = testing::readFile(fx.file("svd_05.sav"));
  bytes.resize(shortSize);
  testing::writeFile(fx.file("svd_05.sav"), bytes);

  const auto saves = [&] {
    std::vector<Bytes> out;
    for (const char* f : {"svd_03.sav", "svd_05.sav", "svd_07.sav"}) out.push_back(testing::readFile(fx.file(f)));
    return out;
  };
  const auto before = saves();
  for (bool asJson : {true, false}) {
    auto r = asJson ? run({"names", "--json"}) : run({"names"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("svd_07.sav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("svd_05.sav"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("svd_03.sav"), std::string::npos) << r.err;
    if (!asJson) {
      EXPECT_NE(r.out.find("4번 세이브 신장수 601"), std::string::npos) << r.out;
      continue;
    }
    auto doc = json::parse(r.out);
    EXPECT_EQ(doc["cities"].size(), 50u);
    EXPECT_EQ(doc["generals"].size(), 600u);
    EXPECT_EQ(doc["faces"].size(), 600u);
    ASSERT_EQ(doc["new_generals"].size(), 9u);
    EXPECT_EQ(doc["new_generals"]["4"], json::parse(R"([{"general":601,"block":1,"name":"신장","face":42}])"));
    EXPECT_EQ(doc["new_generals"]["6"], json::array());
    EXPECT_EQ(doc["new_generals"]["8"], json::array());
  }
  EXPECT_EQ(saves(), before);
}

TEST_F(CliFoundation, FileAndUsageErrorsHaveTheirExitCodes) {
  std::filesystem::remove(fx.file("D_sce.s8"));
  for (const char* cmd : {"slots", "names"}) {
    auto r = run({cmd, "--json"});
    EXPECT_EQ(r.exitCode, 1) << cmd;
    EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_EQ(run({"no-such-command"}).exitCode, 2);
  EXPECT_EQ(runCli({"--game"}).exitCode, 2);
}

// Every malformed command line exits 2 with a message and no output, and
// touches no file, whichever part of it is wrong.
TEST_F(CliFoundation, UsageErrorsExitTwoAndWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"no-such-command"},
      {"general"},
      {"general", "move", "--slot", "1", "1"},
      {"general", "show", "1", "--json"},            // --slot missing
      {"general", "show", "--slot", "1", "--json"},  // N missing
      {"general", "show", "--slot", "1", "1", "2"},  // one N too many
      {"general", "show", "--slot", "0", "1"},
      {"general", "show", "--slot", "10", "1"},
      {"general", "show", "--slot", "x", "1"},
      {"general", "show", "--slot", "9.5", "1"},   // above 9 as typed
      {"general", "show", "--slot", "1", "-0.4"},  // below 0 as typed
      {"general", "show", "--slot", "1", "1e1"},
      {"item", "show", "255"},
      {"general", "show", "--slot", "0x1", "1"},
      {"general", "show", "--slot", "1", "-1"},
      {"general", "show", "--slot", "1", "700"},
      {"general", "show", "--slot", "1", "1", "--bogus"},
      {"general", "set", "--slot", "1", "1"},  // no KEY=VALUE
      {"general", "set", "--slot", "1", "1", "war"},
      {"general", "set", "--slot", "1", "1", "=5"},
      {"general", "set", "--slot", "1", "1", "war=5", "loyalty"},
      {"city", "set", "--slot", "1", "0", "gold=1"},
      {"city", "set", "--slot", "1", "51", "gold=1"},
      {"city", "show", "--slot"},
      {"slots", "extra"},
      {"names", "--slot", "1"},
      {"demo"},
      {"picture"},
      {"picture", "export", "small-face", "0"},
      {"picture", "export", "face", "0", "a.bmp"},
      {"picture", "export", "item", "x", "a.bmp"},
      {"picture", "import", "item", "1", "a.bmp", "b.bmp"},
  };
  const auto before = testing::readFile(fx.file("svd_00.sav"));
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fx.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }();
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + ' ';
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 2) << joined << r.err;
    EXPECT_FALSE(r.err.empty()) << joined;
    EXPECT_TRUE(r.out.empty()) << joined << r.out;
  }
  EXPECT_EQ(testing::readFile(fx.file("svd_00.sav")), before);
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(fx.path())) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, files);
}

// --help is answered on every command, exits 0, and runs nothing even when the
// rest of the line would be a complete command.
TEST_F(CliFoundation, HelpOnEveryCommandExitsZero) {
  const Bytes before = testing::readFile(fx.file("svd_00.sav"));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, "general"},
      {{"--help"}, "3 이 프로그램 내부 오류"},
      {{"general", "list", "--help"}, "--slot"},
      {{"city", "list", "--help"}, "--json"},
      {{"item", "show", "--help"}, "I"},
      {{"-h"}, "picture"},
      {{"demo", "--help"}, "DIR"},
      {{"slots", "--help"}, "--json"},
      {{"names", "--help"}, "--json"},
      {{"general", "--help"}, "show"},
      {{"general", "show", "--help"}, "--slot"},
      {{"general", "set", "--help"}, "KEY=VALUE"},
      {{"general", "set", "--slot", "1", "1", "war=7", "--help"}, "loyalty (충성) 0~100"},
      {{"city", "--help"}, "set"},
      {{"city", "show", "--help"}, "--slot"},
      {{"city", "set", "--help"}, "gold (금) 0~9999999"},
      {{"picture", "--help"}, "export"},
      {{"picture", "export", "--help"}, "KIND"},
      {{"picture", "import", "--help"}, "FILE"},
  };
  for (const auto& [args, shown] : cases) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 0) << args.front() << r.err;
    EXPECT_NE(r.out.find(shown), std::string::npos) << args.front() << ": " << r.out;
  }
  EXPECT_EQ(testing::readFile(fx.file("svd_00.sav")), before);
}

// --version answers on stdout with the project version and runs no command
// (the manual page and the package are made for that version).
TEST_F(CliFoundation, VersionPrintsProjectVersion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"},
        std::vector<std::string>{"--version", "demo", (fx.path() / "new").string()}}) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string("ternolk-cli ") + kVersion + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(fx.path() / "new"));
}

// Every file of the folder, by name, to show that a refused command wrote nothing.
std::map<std::string, Bytes> folderBytes(const std::filesystem::path& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().filename().string()] = testing::readFile(e.path());
  return out;
}

// Every record kind answers list, show and set; a list is the array of the
// show documents (item: show is the list entry).
TEST_F(CliFoundation, ListIsTheArrayOfTheShowDocuments) {
  auto list = run({"general", "list", "--slot", "4", "--json"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  auto generals = json::parse(list.out);
  ASSERT_EQ(generals.size(), 601u);  // 0..599 and the one new general of block 1
  EXPECT_EQ(generals[600]["number"], 601);
  EXPECT_EQ(generals[600]["name"], "신장");
  for (int at : {0, 42, 598, 600}) {
    auto show = run({"general", "show", "--slot", "4", std::to_string(generals[at]["number"].get<int>()), "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(json::parse(show.out), generals[at]) << at;
  }

  list = run({"city", "list", "--slot", "4", "--json"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  auto cities = json::parse(list.out);
  ASSERT_EQ(cities.size(), 50u);
  for (int n : {1, 27, 50}) {
    auto show = run({"city", "show", "--slot", "4", std::to_string(n), "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(json::parse(show.out), cities[n - 1]) << n;
  }

  for (const std::vector<std::string>& slot : {std::vector<std::string>{}, std::vector<std::string>{"--slot", "4"}}) {
    std::vector<std::string> args = {"item", "list", "--json"};
    args.insert(args.end(), slot.begin(), slot.end());
    list = run(args);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    auto items = json::parse(list.out);
    ASSERT_EQ(items.size(), 255u);
    for (int i : {0, 17, 254}) {
      args = {"item", "show", std::to_string(i), "--json"};
      args.insert(args.end(), slot.begin(), slot.end());
      auto show = run(args);
      ASSERT_EQ(show.exitCode, 0) << show.err;
      EXPECT_EQ(json::parse(show.out), items[i]) << i;
    }
  }

  // A missing slot is a file problem for list as for show.
  auto missing = run({"general", "list", "--slot", "2", "--json"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("svd_01.sav"), std::string::npos) << missing.err;
  EXPECT_TRUE(missing.out.empty());
  missing = run({"city", "list", "--slot", "2", "--json"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.empty());
}

// Positional numbers are read as every value is: spaces, a sign, a fraction
// that rounds; checked as typed.
TEST_F(CliFoundation, PositionalNumbersFollowTheOneNumberRule) {
  const struct {
    std::vector<std::string> args;
    std::string key;
    int expected;
  } cases[] = {
      {{"general", "show", "--slot", "4.0", "42.0", "--json"}, "number", 42},
      {{"general", "show", "--slot", " 4", "+7", "--json"}, "number", 7},
      {{"general", "show", "--slot", "4", "2.5", "--json"}, "number", 2},
      {{"general", "show", "--slot", "4", "010", "--json"}, "number", 10},
      {{"city", "show", "--slot", "4", "3.0", "--json"}, "number", 3},
      {{"item", "show", " 17 ", "--json"}, "position", 17},
      {{"newgeneral", "show", "9.0", "--json"}, "position", 9},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args[1] << " " << r.err;
    EXPECT_EQ(json::parse(r.out)[c.key], c.expected) << c.args[1];
  }
}

// A key given twice is a usage error in every set command: which value was
// meant is a guess, so nothing is written.
TEST_F(CliFoundation, AKeyGivenTwiceIsRefusedBySetCommands) {
  const auto before = folderBytes(fx.path());
  const std::vector<std::vector<std::string>> cases = {
      {"general", "set", "--slot", "4", "42", "war=50", "war=60"},
      {"general", "set", "--slot", "4", "42", "war=50", "loyalty=1", "war=50"},
      {"city", "set", "--slot", "4", "3", "gold=1", "gold=2"},
      {"city", "set", "--slot", "4", "3", "support=max", "support=max"},
      {"item", "set", "3", "power=1", "power=2"},
      {"newgeneral", "set", "9", "war=1", "war=2"},
  };
  for (const auto& args : cases) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << r.err;
    EXPECT_NE(r.err.find("두 번"), std::string::npos) << r.err;
  }
  EXPECT_EQ(folderBytes(fx.path()), before);
  // The same keys once each are accepted.
  EXPECT_EQ(run({"general", "set", "--slot", "4", "42", "war=50", "loyalty=1"}).exitCode, 0);
}

// A settings file that cannot be read is a file problem naming it, for every
// command that reads it; a command that needs no game folder is not stopped.
TEST(CliSettings, UnreadableSettingsFileIsNamedByEveryCommand) {
  TempDir dir;
  const auto settings = dir / "_Sam_.tmx";
  std::filesystem::create_directory(settings);
  testing::setEnv("TERNOLK_SETTINGS", settings);
  const std::vector<std::vector<std::string>> cases = {
      {"slots"},
      {"names", "--json"},
      {"general", "list", "--slot", "1"},
      {"general", "set", "--slot", "1", "1", "war=5"},
      {"city", "show", "--slot", "1", "1"},
      {"item", "list"},
      {"newgeneral", "show", "600"},
      {"picture", "export", "item", "1", (dir / "a.bmp").string()},
      {"history"},
  };
  for (const auto& args : cases) {
    auto r = runCli(args);
    EXPECT_EQ(r.exitCode, 1) << args[0] << r.err;
    EXPECT_NE(r.err.find("설정 파일"), std::string::npos) << args[0] << r.err;
    EXPECT_NE(r.err.find(settings.string()), std::string::npos) << args[0] << r.err;
    EXPECT_EQ(r.err.find("basic_filebuf"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  // --game needs no settings file; demo writes its own folder.
  FixtureFolder fx;
  fx.writeScenario();
  EXPECT_EQ(runCli({"--game", fx.path().string(), "names", "--json"}).exitCode, 0);
  // (a demo folder under a file fails at once, by its own message)
  testing::writeFile(dir / "file", Bytes{1});
  auto demo = runCli({"demo", (dir / "file" / "demo").string()});
  EXPECT_EQ(demo.err.find("설정 파일"), std::string::npos) << demo.err;
  EXPECT_NE(demo.err.find("demo"), std::string::npos) << demo.err;
  testing::unsetEnv("TERNOLK_SETTINGS");
}

// A name that is no game folder is said as such, naming it, and gets no
// change history of its own (no history folder, no write.lock).
TEST(CliSettings, NoGameFolderIsSaidAsSuchAndLeavesNoHistoryBehind) {
  TempDir dir, data;
  setEnv("XDG_DATA_HOME", data.path());
  testing::writeFile(dir / "notes.txt", Bytes{'h', 'i'});
  std::filesystem::create_directory(dir / "게임");
  std::filesystem::create_directory(dir / "empty");
  const auto settings = dir / "_Sam_.tmx";
  struct Case {
    const char* what;
    std::string settingsLine;  // bytes of the settings file's line; empty: --game names the folder
    std::string game;
    std::string shown;  // the folder the message names
  };
  const std::string file = (dir / "notes.txt").string();
  const Case cases[] = {
      {"--game names a file", "", file, file},
      {"the settings line names a file", file, "", file},
#ifndef _WIN32  // (Windows' settings line is its own matter)
      // UTF-8 bytes of an existing folder read as CP949 name another, absent folder.
      {"a UTF-8 settings line", (dir / "게임").string(), "", dir.path().string() + "/"},
#endif
      {"a folder without the game's files", "", (dir / "empty").string(), (dir / "empty").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> prefix;
    if (!c.game.empty()) prefix = {"--game", c.game};
    else {
      testing::writeFile(settings, Bytes(c.settingsLine.begin(), c.settingsLine.end()));
      setEnv("TERNOLK_SETTINGS", settings);
    }
    auto with = [&](std::vector<std::string> args) {
      args.insert(args.begin(), prefix.begin(), prefix.end());
      return runCli(args);
    };
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"general", "set", "--slot", "1", "5", "loyalty=1"}, {"history", "undo", "1"}, {"slots", "--json"}}) {
      const auto r = with(args);
      EXPECT_EQ(r.exitCode, 1) << args[0] << r.err;
      EXPECT_NE(r.err.find("게임 폴더가 아닙니다: " + c.shown), std::string::npos) << args[0] << r.err;
      EXPECT_EQ(r.err.find("D_sce.s8"), std::string::npos) << r.err;
      EXPECT_TRUE(std::filesystem::is_empty(data.path())) << args[0];
    }
    unsetEnv("TERNOLK_SETTINGS");
  }
  unsetEnv("XDG_DATA_HOME");
}

#ifdef __linux__
// The program the package ships links no Qt Widgets: a card is drawn with QtGui.
TEST(CliProgram, LinksNoQtWidgets) {
  FILE* p = ::popen(("ldd " + shellQuote(TERNOLK_CLI) + " 2>&1").c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  ASSERT_NE(out.find("libQt6Gui"), std::string::npos) << out;  // ldd did read it
  EXPECT_EQ(out.find("libQt6Widgets"), std::string::npos) << out;
}
#endif

// A key the record does not have is a usage error that points to the keys,
// for every set command (decided by the error's fields, not its words).
TEST_F(CliFoundation, AnUnknownKeyPointsToTheKeyList) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"general", "set", "--slot", "4", "42", "nonsense=1"}, "ternolk-cli general set --help"},
      {{"item", "set", "3", "nonsense=1"}, "ternolk-cli item set --help"},
      {{"newgeneral", "set", "5", "nonsense=1"}, "ternolk-cli newgeneral set --help"},
  };
  for (const auto& [args, hint] : cases) {
    const auto r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << r.err;
    EXPECT_NE(r.err.find("알 수 없는 키입니다: nonsense"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("키 목록: " + hint), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace ternolk::testing
