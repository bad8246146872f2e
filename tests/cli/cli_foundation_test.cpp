#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "gamefiles/save_map.h"
#include "support/test_support.h"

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
  ASSERT_EQ(r.exitCode, 1) << "a zero-length save cannot give its new generals";
  EXPECT_NE(r.err.find("svd_07.sav"), std::string::npos);

  std::filesystem::remove(fx.file("svd_07.sav"));
  r = run({"names", "--json"});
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

}  // namespace
}  // namespace ternolk::testing
