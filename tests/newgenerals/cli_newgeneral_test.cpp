// ternolk-cli newgeneral list/show/set on a synthetic folder.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "newgeneral_fixture.h"

namespace ternolk::newgenerals {
namespace {

using nlohmann::json;
using testfx::systemOffset;

// Drives the command line's newgeneral list, show and set against a synthetic game folder and
// judges it by exit code, output and the bytes left on disk. SetUp writes both files afresh for
// each test, so edits do not carry from one test to another. Positions 0 to 597 are scenario
// generals, 598 and 599 are separators, and system records follow from 600. Only record 2 of the
// system file has a name, so it is position 600 and the list ends there. Exit code 2 stands for a
// refused request and 1 for a file problem.
class CliNewGeneral : public ::testing::Test {
protected:
  void SetUp() override {
    fx.writeScenario();
    testfx::writeEmptySys(fx);
    testfx::setSystemName(fx, 2, "조", "운", "자룡");  // records 0 and 1 stay empty
    // The eight bytes from 62 are four abilities and then their experience: war 90 is at 62, charm
    // 80 at 65, war_exp 11 at 66 and charm_exp 14 at 69.
    testfx::setSystemBytes(fx, 2, 62, {90, 70, 60, 80, 11, 12, 13, 14});
    testfx::setScenarioBytes(fx, 9, 45, {55, 66, 77, 88});
  }
  // Puts the game folder option before the command, so the tests pass only the command and its own
  // arguments.
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return testing::runCli(args);
  }
  // Reads the file from disk at each call, so a copy taken before a command can be compared with
  // one taken after it.
  Bytes sys() const { return testing::readFile(fx.file("svd_sys.sav")); }
  Bytes scenario() const { return testing::readFile(fx.file("D_sce.s8")); }
  testing::FixtureFolder fx;
};

// The array index and the position part ways after the scenario generals: separators are left out
// of the output but still take up positions 598 and 599, so element 598 carries position 600.
TEST_F(CliNewGeneral, ListGivesPositionsAndRecordNumbers) {
  auto r = run({"newgeneral", "list", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto d = json::parse(r.out);
  ASSERT_EQ(d.size(), 599u);  // 598 scenario generals and one system record; no separators
  EXPECT_EQ(d[9], json({{"position", 9}, {"table", "scenario"}, {"record", 9}, {"name", "장9"}}));
  EXPECT_EQ(d[598], json({{"position", 600}, {"table", "system"}, {"record", 2}, {"name", "조운 자룡"}}));
}

TEST_F(CliNewGeneral, ShowGivesTheEditorsValues) {
  auto r = run({"newgeneral", "show", "600", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto d = json::parse(r.out);
  EXPECT_EQ(d["record"], 2);
  EXPECT_EQ(d["surname"], "조");
  EXPECT_EQ(d["courtesy_name"], "자룡");
  EXPECT_EQ(d["war"], 90);
  EXPECT_EQ(d["charm_exp"], 14);
  EXPECT_EQ(d["birth_year"], 182);
  EXPECT_EQ(d["face"], 602);
  EXPECT_EQ(d["tactics"].size(), 15u);

  // A scenario general has the same abilities (charm 88 is the fourth byte SetUp wrote from offset
  // 45) but no experience, so the key must be absent rather than zero.
  r = run({"newgeneral", "show", "9", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  d = json::parse(r.out);
  EXPECT_EQ(d["table"], "scenario");
  EXPECT_EQ(d["charm"], 88);
  EXPECT_FALSE(d.contains("war_exp"));
}

// The check lists exact offsets, so a rewrite of any other byte fails it. War is stored twice in a
// system record, at 62 and as a copy at 37, and both must follow an edit. The birth byte at 36
// holds the year less 100, so 190 is stored as 90.
TEST_F(CliNewGeneral, SetWritesOnlyTheNamedFields) {
  const Bytes before = sys();
  auto r = run({"newgeneral", "set", "600", "war=99", "birth_year=190"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes after = sys();
  const auto off = systemOffset(2);
  EXPECT_EQ(testing::changedOffsets(before, after), (std::vector<std::uint64_t>{off + 36, off + 37, off + 62}));
  EXPECT_EQ(after[off + 62], 99);
  EXPECT_EQ(after[off + 37], 99);
  EXPECT_EQ(after[off + 36], 90);

  const Bytes scenBefore = scenario();
  r = run({"newgeneral", "set", "9", "skills=신산", "given_name=비"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto soff = gamefiles::scenario::generalOffset(9);
  // The given name takes four bytes from 18 and the skills four bytes from 59, and the rest of the
  // file must stay as it was.
  EXPECT_TRUE(testing::changesOnlyWithin(scenBefore, scenario(), {{soff + 18, soff + 22}, {soff + 59, soff + 63}}));
  EXPECT_EQ(scenario()[soff + 62], 2);
}

TEST_F(CliNewGeneral, RefusalsAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {{"newgeneral", "set", "600", "war=101"}, 2},
      {{"newgeneral", "set", "600", "birth_year=99"}, 2},
      {{"newgeneral", "set", "600", "face=746"}, 2},
      {{"newgeneral", "set", "9", "war_exp=5"}, 2},  // scenario generals have no experience
      {{"newgeneral", "set", "598", "war=5"}, 2},    // a separator
      {{"newgeneral", "set", "601", "war=5"}, 2},    // past the list
      {{"newgeneral", "set", "600", "tactics=1,2"}, 2},
      {{"newgeneral", "set", "600", "skills=없는특기"}, 2},
      {{"newgeneral", "set", "600", "colour=red"}, 2},
      {{"newgeneral", "show", "599", "--json"}, 2},
  };
  const Bytes sysBefore = sys(), scenBefore = scenario();
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[2] << " " << c.args[3] << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_EQ(sys(), sysBefore);
  EXPECT_EQ(scenario(), scenBefore);

  std::filesystem::resize_file(fx.file("svd_sys.sav"), systemOffset(2) + 10);
  const Bytes shortBefore = sys();
  auto r = run({"newgeneral", "set", "600", "war=5"});
  EXPECT_EQ(r.exitCode, 2) << "the short file no longer lists record 2: " << r.err;
  std::filesystem::remove(fx.file("D_sce.s8"));
  r = run({"newgeneral", "list", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos) << r.err;
  EXPECT_EQ(sys(), shortBefore);
}

// svd_sys.sav that cannot be read is a file problem naming it (exit 1), not
// a position past the list; nothing is written.
TEST_F(CliNewGeneral, SystemPositionsWithoutAReadableSystemFileNameIt) {
  const auto file = fx.file("svd_sys.sav");
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"missing", [&] { std::filesystem::remove(file); }},
      {"empty", [&] { testing::writeFile(file, Bytes{}); }},
      {"a folder", [&] { std::filesystem::create_directory(file); }},
      {"unreadable",
       [&] {
         testfx::writeEmptySys(fx);
         std::filesystem::permissions(file, std::filesystem::perms::none);
       }},
  };
  const Bytes scenBefore = scenario();
  for (const auto& c : cases) {
    if (std::string(c.what) == "unreadable" && !testing::canMakeUnreadable()) continue;
    std::filesystem::remove_all(file);
    c.make();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"newgeneral", "show", "600", "--json"},
                                                 std::vector<std::string>{"newgeneral", "set", "600", "war=5"},
                                                 std::vector<std::string>{"newgeneral", "show", "650"}}) {
      auto r = run(args);
      EXPECT_EQ(r.exitCode, 1) << c.what << " " << args[1] << ": " << r.err;
      EXPECT_NE(r.err.find("svd_sys.sav"), std::string::npos) << c.what << ": " << r.err;
      EXPECT_TRUE(r.out.empty()) << c.what;
    }
    EXPECT_EQ(scenario(), scenBefore) << c.what;
  }
  std::filesystem::remove_all(file);
  testing::writeFile(file, Bytes{});
  EXPECT_EQ(testing::readFile(file), Bytes{}) << "an empty file stays empty";
}

// The command line refuses a name part its 4-byte field would cut (the
// window cuts it and says so); a part that fits is stored as typed.
TEST_F(CliNewGeneral, NamePartsThatDoNotFitAreRefused) {
  const struct {
    const char* position;
    const char* assignment;
    bool fits;
    const char* says = "";  // a refusal names the field by its label
  } cases[] = {
      {"600", "surname=가나다", false, "성 값이 칸"},
      {"600", "given_name=abcde", false, "명 값이 칸"},
      {"9", "courtesy_name=가나다", false, "자 값이 칸"},
      {"9", "surname=가a나", false, "성 값이 칸"},
      {"600", "surname=가나", true},
      {"9", "given_name=abcd", true},
      {"600", "courtesy_name=", true},
  };
  for (const auto& c : cases) {
    const Bytes sysBefore = sys(), scenBefore = scenario();
    auto r = run({"newgeneral", "set", c.position, c.assignment});
    if (!c.fits) {
      EXPECT_EQ(r.exitCode, 2) << c.assignment << ": " << r.err;
      EXPECT_NE(r.err.find("들어가지 않습니다"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(sys(), sysBefore) << c.assignment;
      EXPECT_EQ(scenario(), scenBefore) << c.assignment;
      continue;
    }
    ASSERT_EQ(r.exitCode, 0) << c.assignment << ": " << r.err;
    const std::string text = c.assignment;
    const std::string key = text.substr(0, text.find('=')), value = text.substr(text.find('=') + 1);
    auto shown = run({"newgeneral", "show", c.position, "--json"});
    EXPECT_EQ(json::parse(shown.out)[key], value) << c.assignment;
  }
}

// Control characters are refused in every name part, of either table, with
// the field's name; nothing is written. (A tab or a line break in a name
// breaks every list, table and CSV file it is shown in.)
TEST_F(CliNewGeneral, ControlCharactersInNamesAreRefusedNamingTheField) {
  const struct {
    const char* position;
    std::string assignment;
    const char* says;
  } cases[] = {
      {"600", "surname=a\x01", "성에 제어 문자를 쓸 수 없습니다: U+0001"},
      {"600", "given_name=\t", "명에 제어 문자를 쓸 수 없습니다: U+0009"},
      {"9", "courtesy_name=a\nb", "자에 제어 문자를 쓸 수 없습니다: U+000A"},
      {"9", "surname=\x7f", "성에 제어 문자를 쓸 수 없습니다: U+007F"},
      {"600", "courtesy_name=\r", "자에 제어 문자를 쓸 수 없습니다: U+000D"},
      {"9", "given_name=a\xC2\x85", "명에 제어 문자를 쓸 수 없습니다: U+0085"},
  };
  for (const auto& c : cases) {
    const Bytes sysBefore = sys(), scenBefore = scenario();
    auto r = run({"newgeneral", "set", c.position, c.assignment});
    EXPECT_EQ(r.exitCode, 2) << c.assignment << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(sys(), sysBefore) << c.assignment;
    EXPECT_EQ(scenario(), scenBefore) << c.assignment;
  }
}

}  // namespace
}  // namespace ternolk::newgenerals
