#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "item_fixture.h"
#include "items/item_editor.h"

namespace ternolk::items::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class CliItem : public ::testing::Test {
protected:
  void SetUp() override { fx.writeAll(); }
  // Puts --game and the scratch folder in front, so the cases give only the command and its own
  // arguments.
  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return runCli(args);
  }
  ItemFolder fx;
};

TEST_F(CliItem, ListGivesEveryDefinitionAndWithSlotTheOwnerOfItsNumber) {
  // The values are number, name, kind, picture, an unknown byte, power, skill and two more unknown
  // bytes. Position 3 holds number 77 on purpose.
  fx.setItem(3, {77, "청룡도", 1, 5, 0, 7, 0, 0, 0});
  fx.setItem(4, {4, "옥", 12, 6, 0, 9, 40, 0, 0});
  fx.setOwner(77, -1);
  // A decoy: looking the owner up by list position would give 12 where number 77 gives -1, the
  // merchant.
  fx.setOwner(3, 12);

  auto res = run({"item", "list", "--json"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  auto doc = json::parse(res.out);
  ASSERT_EQ(doc.size(), 255u);
  EXPECT_EQ(doc[3], json::parse(R"({"position":3,"number":77,"name":"청룡도","kind":1,"kind_name":"무기",
      "picture":5,"power":7,"skill":"용맹"})"));
  // Kind 12 and skill 40 lie outside their tables and come out as null, not as a made-up name.
  EXPECT_TRUE(doc[4]["kind_name"].is_null());
  EXPECT_TRUE(doc[4]["skill"].is_null());
  EXPECT_FALSE(doc[3].contains("owner"));

  res = run({"item", "list", "--slot", "3", "--json"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  doc = json::parse(res.out);
  EXPECT_EQ(doc[3]["owner"], -1);
  EXPECT_EQ(doc[3]["owner_name"], "상인");
  EXPECT_EQ(doc[5]["owner"], 5);
  EXPECT_EQ(doc[5]["owner_name"], "장5");
}

TEST_F(CliItem, SetWritesTheNamedFieldsAtTheListPositionAsTheEditorDoes) {
  fx.setItem(20, {90, "보물20", 13, 20, 220, 20, 20, 106, 152});
  const Bytes before = readFile(fx.scenarioFile());
  auto res = run({"item", "set", "20", "name=청룡도", "power=7", "skill=없음"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  const Bytes after = readFile(fx.scenarioFile());

  // The item-definition editor on a copy of the folder makes the same bytes.
  ItemFolder other;
  other.writeAll();
  other.setItem(20, {90, "보물20", 13, 20, 220, 20, 20, 106, 152});
  ItemDefinitionEditor ed(ternolk::testing::unjournaledFolder(other.path()), nullptr);
  ASSERT_TRUE(ed.ItemListRtn());
  ASSERT_TRUE(ed.ItemLoadRtn(20));
  ed.setName("청룡도");
  ed.setPowerText("7");
  ed.selectSkill(kNoSkillEntry);
  ASSERT_TRUE(ed.save());
  EXPECT_EQ(after, readFile(other.scenarioFile()));
  EXPECT_TRUE(changesOnlyWithin(before, after, {{itemOffset(20), itemOffset(20) + kRecordSize}}));
  EXPECT_EQ(after[itemOffset(20) + kKindOffset], 13);  // the unknown kind is kept
  EXPECT_EQ(after[itemOffset(20) + kSkillOffset], 255);
}

TEST_F(CliItem, GiveWritesTwoBytesOfTheSaveAndLeavesTheScenarioAlone) {
  const Bytes save = readFile(fx.saveFile()), scenario = readFile(fx.scenarioFile());
  auto res = run({"item", "give", "--slot", "3", "201", "650"});
  ASSERT_EQ(res.exitCode, 0) << res.err;
  // The owner is a 16-bit value; 650 is 0x028A and needs both bytes.
  const auto off = gamefiles::save::itemOwnerOffset(201);
  EXPECT_TRUE(changesOnlyWithin(save, readFile(fx.saveFile()), {{off, off + 2}}));
  EXPECT_EQ(fx.owner(201), 650);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenario);
}

TEST_F(CliItem, BadValuesExitTwoAndFileProblemsExitOneWritingNothing) {
  const Bytes save = readFile(fx.saveFile()), scenario = readFile(fx.scenarioFile());
  // Most rows sit just past a limit: power 101, kind 12, position 255, item number 256, general
  // 700. The row with power=3 and kind=99 shows that one bad value also stops the good one beside
  // it.
  const std::vector<std::vector<std::string>> usage = {
      {"item", "set", "5", "power=101"},
      {"item", "set", "5", "power=-1"},
      {"item", "set", "5", "kind=12"},
      {"item", "set", "5", "name=일곱글자의이름"},
      {"item", "set", "5", "skill=검술"},
      {"item", "set", "5", "colour=3"},
      {"item", "set", "255", "power=3"},
      {"item", "set", "5", "power=3", "kind=99"},
      {"item", "give", "--slot", "3", "256", "5"},
      {"item", "give", "--slot", "3", "5", "700"},
      {"item", "give", "--slot", "10", "5", "5"},
  };
  for (const auto& args : usage) {
    auto res = run(args);
    EXPECT_EQ(res.exitCode, 2) << args.back() << ": " << res.err;
    EXPECT_FALSE(res.err.empty());
  }
  EXPECT_EQ(readFile(fx.saveFile()), save);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenario);

  fs::permissions(fx.saveFile(), fs::perms::owner_read);
  auto res = run({"item", "give", "--slot", "3", "5", "6"});
  // Write permission returns before the checks, so a failed one does not leave the file read-only.
  fs::permissions(fx.saveFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(res.exitCode, 1);
  EXPECT_NE(res.err.find("svd_02.sav"), std::string::npos) << res.err;
  EXPECT_EQ(readFile(fx.saveFile()), save);

  res = run({"item", "list", "--slot", "4", "--json"});  // no svd_03.sav
  EXPECT_EQ(res.exitCode, 1);
  EXPECT_NE(res.err.find("svd_03.sav"), std::string::npos) << res.err;

  fs::remove(fx.scenarioFile());
  res = run({"item", "set", "5", "power=3"});
  EXPECT_EQ(res.exitCode, 1);
  EXPECT_NE(res.err.find("D_sce.s8"), std::string::npos) << res.err;
}

TEST_F(CliItem, HelpListsTheKeysWithTheirRanges) {
  auto res = run({"item", "set", "--help"});
  EXPECT_EQ(res.exitCode, 0);
  for (const char* text : {"name", "kind", "0~11", "power", "0~100", "skill", "없음"})
    EXPECT_NE(res.out.find(text), std::string::npos) << text;
}

TEST_F(CliItem, ControlCharactersInTheNameAreRefused) {
  for (const std::string name : {"a\x01", "\tb", "a\nb", "\x7f", "c\r"}) {
    const Bytes before = readFile(fx.scenarioFile());
    auto r = run({"item", "set", "3", "name=" + name});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("아이템 이름에 제어 문자를 쓸 수 없습니다: U+00"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(fx.scenarioFile()), before);
  }
}

}  // namespace
}  // namespace ternolk::items::testing
