#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "gamefiles/save_map.h"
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
      {"general", "show", "1", "--json"},                         // --slot missing
      {"general", "show", "--slot", "1", "--json"},               // N missing
      {"general", "show", "--slot", "1", "1", "2"},               // one N too many
      {"general", "show", "--slot", "0", "1"},
      {"general", "show", "--slot", "10", "1"},
      {"general", "show", "--slot", "x", "1"},
      {"general", "show", "--slot", "1.5", "1"},
      {"general", "show", "--slot", "0x1", "1"},
      {"general", "show", "--slot", "1", "-1"},
      {"general", "show", "--slot", "1", "700"},
      {"general", "show", "--slot", "1", "1", "--bogus"},
      {"general", "set", "--slot", "1", "1"},                     // no KEY=VALUE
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
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                               std::vector<std::string>{"--version", "demo", (fx.path() / "new").string()}}) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string("ternolk-cli ") + kVersion + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(fx.path() / "new"));
}

}  // namespace
}  // namespace ternolk::testing
