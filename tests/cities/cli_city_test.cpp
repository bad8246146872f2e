#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cities/city_editor.h"
#include "cli_runner.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "support/test_support.h"

namespace ternolk::testing {
namespace {
using nlohmann::json;
namespace save = gamefiles::save;

// GoogleTest builds a new fixture object for each test, so the folder in fx is never shared
// between them.
class CliCity : public ::testing::Test {
protected:
  void SetUp() override {
    fx.writeScenario();
    fx.writeSave(4);  // slot 5
  }
  std::filesystem::path saveFile() const { return fx.file("svd_04.sav"); }
  // Takes the arguments by value because it puts the --game option in front of them, which points
  // the command at the fixture folder.
  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return runCli(args);
  }
  FixtureFolder fx;
};

TEST_F(CliCity, ShowPrintsTheDecodedRecord) {
  cities::CityRecord r{};
  r[0] = 12;
  putStoredValue(r, cities::cityRow("population"), 65535);
  for (int i = 1; i <= 5; ++i) putStoredValue(r, cities::developmentField(i), static_cast<std::uint32_t>(i * 11));
  putStoredValue(r, cities::cityRow("gold"), 9999999);
  putStoredValue(r, cities::cityRow("food"), 3000000000u);
  putStoredValue(r, cities::cityRow("soldiers"), 7);
  patchFile(saveFile(), save::cityOffset(3), Bytes(r.begin(), r.end()));
  patchFile(saveFile(), save::ownerEntryOffset(12) + 3, Bytes{21});

  auto res = run({"city", "show", "--slot", "5", "3", "--json"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  EXPECT_EQ(json::parse(res.out), json::parse(R"({"number":3,"name":"도시3","owner":12,"force":21,
      "population":6553500,"development":11,"commerce":22,"order":33,"defence":44,"technology":55,
      "gold":9999999,"food":3000000000,"soldiers":7})"));

  patchFile(saveFile(), save::cityOffset(3), Bytes{68});
  res = run({"city", "show", "--slot", "5", "3", "--json"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  EXPECT_TRUE(json::parse(res.out)["force"].is_null());
}

TEST_F(CliCity, SetWritesWhatTheWindowWouldAndNothingElse) {
  const Bytes before = readFile(saveFile());
  auto res = run({"city", "set", "--slot", "5", "50", "population=250", "commerce=2.5", "gold=9999999", "support=max"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  const Bytes after = readFile(saveFile());

  // The same edit made through the editor on a copy of the file gives the same bytes.
  FixtureFolder other;
  other.writeSave(4);
  cities::CityEditor editor(ternolk::testing::unjournaledFolder(other.path()), *gamefiles::Slot::fromDigit(4));
  ASSERT_TRUE(editor.ColorLoadtRtn().ok());
  ASSERT_TRUE(editor.DataLoadtRtn(50).ok());
  editor.setText(cities::cityRow("population"), "250");
  editor.setText(cities::cityRow("commerce"), "2.5");
  editor.setText(cities::cityRow("gold"), "9999999");
  editor.toggleSupport();
  ASSERT_TRUE(editor.SaveDosiRTN(50).ok());
  EXPECT_EQ(after, readFile(other.file("svd_04.sav")));

  const auto city = save::cityOffset(50);
  EXPECT_EQ(after[city + 6], 2);
  EXPECT_EQ(after[city + 10], 2);
  std::vector<Range> allowed = {{city + 6, city + 8}, {city + 10, city + 12}, {city + 36, city + 40}};
  for (int k = 1; k <= 8; ++k) allowed.push_back({save::supportBlockOffset(k), save::supportBlockOffset(k) + 188});
  EXPECT_TRUE(changesOnlyWithin(before, after, allowed));
}

// The one number rule: `general set` answers the same texts the same way (cli_general_test.cpp).
TEST_F(CliCity, SetReadsNumbersByTheOneNumberRule) {
  const struct {
    // -0.4 and 65535.2 would round to 0 and 65535, but the range is checked before rounding, so
    // both are refused.
    const char* text;
    int stored;  // -1: refused with exit 2
  } cases[] = {{" 5", 5}, {"5.0", 5}, {"5.5", 6}, {"2.5", 2}, {"+7", 7}, {"-0.4", -1}, {"65535.2", -1}, {"1e2", -1}};
  const auto at = save::cityOffset(3) + 8;  // 개발
  for (const auto& c : cases) {
    // Read anew for each case, because the accepted cases before it have changed the file.
    const Bytes before = readFile(saveFile());
    auto res = run({"city", "set", "--slot", "5", "3", std::string("development=") + c.text});
    if (c.stored < 0) {
      EXPECT_EQ(res.exitCode, 2) << c.text;
      EXPECT_NE(res.err.find("개발"), std::string::npos) << res.err;
      EXPECT_EQ(readFile(saveFile()), before) << c.text;
    } else {
      ASSERT_EQ(res.exitCode, 0) << c.text << ": " << res.err;
      EXPECT_EQ(getU16(readFile(saveFile()), at), c.stored) << c.text;
    }
  }
}

// All arguments are checked before the first write: in the line with soldiers=1 and gold=10000000
// the good value must not be stored either. The file is compared after the whole list has run.
TEST_F(CliCity, RefusesBadInputBeforeWritingAnything) {
  const Bytes before = readFile(saveFile());
  const std::vector<std::vector<std::string>> bad = {
      {"city", "set", "--slot", "5", "1", "gold=-5"},
      {"city", "set", "--slot", "5", "1", "population=6553501"},
      {"city", "set", "--slot", "5", "1", "defence=65536"},
      {"city", "set", "--slot", "5", "1", "food=abc"},
      {"city", "set", "--slot", "5", "1", "soldiers=1", "gold=10000000"},
      {"city", "set", "--slot", "5", "1", "support=min"},
      {"city", "set", "--slot", "5", "1", "owner=3"},
      {"city", "set", "--slot", "5", "1", "gold"},
      {"city", "set", "--slot", "5", "1"},
      {"city", "set", "--slot", "5", "51", "gold=1"},
      {"city", "set", "--slot", "10", "1", "gold=1"},
      {"city", "show", "1"},
      {"city", "move", "--slot", "5", "1"},
  };
  for (const auto& args : bad) {
    auto res = run(args);
    std::string joined;
    for (const auto& a : args) joined += a + ' ';
    EXPECT_EQ(res.exitCode, 2) << joined << res.err;
    EXPECT_FALSE(res.err.empty()) << joined;
  }
  EXPECT_EQ(readFile(saveFile()), before);
  auto res = run({"city", "set", "--slot", "5", "1", "gold=-5"});
  EXPECT_NE(res.err.find("금"), std::string::npos) << res.err;
}

TEST_F(CliCity, FileProblemsExitWithOneNamingTheFile) {
  // The fixture wrote only the save with digit 4, so slot 2, which is svd_01.sav, does not exist.
  // Standard output must stay empty, so that a reader of the JSON gets no half answer.
  auto res = run({"city", "show", "--slot", "2", "1", "--json"});
  EXPECT_EQ(res.exitCode, 1);
  EXPECT_NE(res.err.find("svd_01.sav"), std::string::npos) << res.err;
  EXPECT_TRUE(res.out.empty());

  std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read);
  const Bytes before = readFile(saveFile());
  res = run({"city", "set", "--slot", "5", "1", "gold=1"});
  EXPECT_EQ(res.exitCode, 1);
  EXPECT_NE(res.err.find("svd_04.sav"), std::string::npos) << res.err;
  EXPECT_EQ(readFile(saveFile()), before);
}

// `city set --help` names every key the command takes with the range it accepts.
TEST_F(CliCity, SetHelpListsEveryKeyWithItsRange) {
  auto res = run({"city", "set", "--help"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  for (const char* line :
       {"population (인구) 0~6553500", "development (개발) 0~65535", "commerce (상업) 0~65535", "order (치안) 0~65535",
        "defence (방어) 0~65535", "technology (기술) 0~65535", "gold (금) 0~9999999", "food (군량) 0~9999999",
        "soldiers (병사) 0~9999999", "support (민심) max"})
    EXPECT_NE(res.out.find(line), std::string::npos) << line << "\n" << res.out;
}

}  // namespace
}  // namespace ternolk::testing
