// ternolk-cli's writes under faults and a second writer: another program
// changing the save between a command's read and its write (the command
// refuses, the other program's bytes stay), and a stop in the middle of a
// batch over two files (both files or neither, once the next command ran).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "cli/cli_runner.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "generals/general_fixture.h"
#include "items/item_record.h"

namespace ternolk::tables {
namespace {

using generals::testfx::GeneralFixture;
using nlohmann::json;
namespace save = gamefiles::save;

// Sets environment variables for the commands run while it lives.
class Env {
public:
  Env(std::initializer_list<std::pair<const char*, std::string>> vars) {
    for (const auto& [name, value] : vars) {
      testing::setEnv(name, value);
      names_.push_back(name);
    }
  }
  ~Env() {
    for (const char* n : names_) testing::unsetEnv(n);
  }

private:
  std::vector<const char*> names_;
};

class CliWriteFaults : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
  }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    return testing::runCli(args);
  }
  std::string path(const std::string& name) const { return (g.fx.path() / name).string(); }
  void writeText(const std::string& name, const std::string& text) {
    testing::writeFile(g.fx.path() / name, Bytes(text.begin(), text.end()));
  }
  // A shell command that writes one byte into the save, as the game would (no lock).
  std::string patchSpec(std::uint64_t offset, std::uint8_t value) const {
    return patchSpec(g.saveFile(), offset, value);
  }
  // Another program's write of one byte, as the test hook lands it: FILE:OFFSET:HEX.
  static std::string patchSpec(const std::filesystem::path& file, std::uint64_t offset, std::uint8_t value) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", value);
    return file.string() + ":" + std::to_string(offset) + ":" + hex;
  }
  json history() {
    auto r = run({"history", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);
  }
  GeneralFixture g;
};

// The other program writes between the store's read and its write: the
// command names the file and, when the other program changed a field the
// command sets, the record and that field with the file's value and the
// command's (as a conflict found at the read is said), for every kind; it
// exits 1 and writes and records nothing.
TEST_F(CliWriteFaults, AnotherProgramWritingBetweenReadAndWriteStopsTheCommand) {
  writeText("c.csv", "number,loyalty\r\n42,77\r\n");
  writeText("i.csv", "position,power\r\n5,77\r\n");
  const auto record = save::generalOffset(42);
  const auto scenario = g.fx.file("D_sce.s8");
  const auto item5 = gamefiles::scenario::itemOffset(5), sc12 = gamefiles::scenario::generalOffset(12);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::filesystem::path file;  // the file the command writes
    std::uint64_t theirOffset;   // the byte the other program changes
    const char* field;           // the line naming the field both changed; none for another field
  } cases[] = {
      {"import, same field",
       {"general", "import", "--slot", "3", path("c.csv")},
       g.saveFile(),
       record + 10,
       "장수 42 충성: 파일 "},
      {"import, another field of the record",
       {"general", "import", "--slot", "3", path("c.csv")},
       g.saveFile(),
       record + 2,
       nullptr},
      {"set --where",
       {"general", "set", "--slot", "3", "--where", "number=42", "loyalty=77"},
       g.saveFile(),
       record + 10,
       "장수 42 충성: 파일 "},
      {"set", {"general", "set", "--slot", "3", "42", "loyalty=77"}, g.saveFile(), record + 2, nullptr},
      {"set, same field",
       {"general", "set", "--slot", "3", "42", "loyalty=77"},
       g.saveFile(),
       record + 10,
       "장수 42 충성: 파일 "},
      {"city set, same field",
       {"city", "set", "--slot", "3", "3", "gold=77"},
       g.saveFile(),
       save::cityOffset(3) + 36,
       "도시 3 금: 파일 "},
      {"item set, same field", {"item", "set", "5", "power=77"}, scenario, item5 + items::kPowerOffset, " 능력: 파일 "},
      {"item set, another field", {"item", "set", "5", "power=77"}, scenario, item5 + items::kSkillOffset, nullptr},
      {"item import, same field",
       {"item", "import", "--slot", "3", path("i.csv")},
       scenario,
       item5 + items::kPowerOffset,
       " 능력: 파일 "},
      {"item give, same owner",
       {"item", "give", "--slot", "3", "5", "77"},
       g.saveFile(),
       save::itemOwnerOffset(5),
       "아이템 5 소유: 파일 "},
      {"newgeneral set, same field",
       {"newgeneral", "set", "12", "war=77"},
       scenario,
       sc12 + 45,
       "시나리오 장수 12 무력: 파일 "},
      {"newgeneral set, another field", {"newgeneral", "set", "12", "war=77"}, scenario, sc12 + 46, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = testing::readFile(c.file);
    std::uint8_t theirValue = static_cast<std::uint8_t>(before[c.theirOffset] ^ 0x21);
    if (theirValue == 77) theirValue ^= 0x42;  // not the command's own value
    testing::CliRun r;
    {
      Env env{{"TERNOLK_TEST_PATCH_AT", "write"}, {"TERNOLK_TEST_PATCH", patchSpec(c.file, c.theirOffset, theirValue)}};
      r = run(c.args);
    }
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string name = c.file.filename().string() == "D_sce.s8" ? "D_sce.s8" : "svd_02.sav";
    EXPECT_EQ(r.err.rfind("불러온 뒤에 다른 프로그램이 " + name + " 파일의 같은 자리를 바꾸었습니다.\n", 0), 0u)
        << r.err;
    // The field both changed, with the file's value and the command's, as a conflict at the read is said.
    if (c.field) {
      EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(", 고친 값 77"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err.find(": 파일 "), std::string::npos) << r.err;
    }
    Bytes theirs = before;
    theirs[c.theirOffset] = theirValue;
    EXPECT_EQ(testing::readFile(c.file), theirs);
    EXPECT_EQ(history(), json::array());
    testing::writeFile(c.file, before);
  }
  // Without the other program the same import goes ahead.
  auto r = run({"general", "import", "--slot", "3", path("c.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(testing::readFile(g.saveFile())[record + 10], 77);
}

// The other program wrote, between the command's read and its write, the very
// value the command writes: nothing of theirs would be lost, so the command
// succeeds and the byte holds the value both meant.
TEST_F(CliWriteFaults, AnotherProgramWritingTheSameValueFirstIsNoConflict) {
  writeText("c.csv", "number,loyalty\r\n42,77\r\n");
  const auto loyalty = save::generalOffset(42) + 10;
  const auto power = gamefiles::scenario::kItems + gamefiles::scenario::kItemSize * 3 + 17;
  const std::filesystem::path scenario = g.fx.file("D_sce.s8");
  // Writes checked against the bytes they name, and a write checked against
  // the bytes the command remembers reading (item set).
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::filesystem::path file;
    std::uint64_t offset;
  } cases[] = {
      {"set", {"general", "set", "--slot", "3", "42", "loyalty=77"}, g.saveFile(), loyalty},
      {"set --where", {"general", "set", "--slot", "3", "--where", "number=42", "loyalty=77"}, g.saveFile(), loyalty},
      {"import", {"general", "import", "--slot", "3", path("c.csv")}, g.saveFile(), loyalty},
      {"item set", {"item", "set", "3", "power=77"}, scenario, power},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = testing::readFile(c.file);
    ASSERT_NE(before[c.offset], 77);
    testing::CliRun r;
    {
      Env env{{"TERNOLK_TEST_PATCH_AT", "write"}, {"TERNOLK_TEST_PATCH", patchSpec(c.file, c.offset, 77)}};
      r = run(c.args);
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Bytes theirs = before;
    theirs[c.offset] = 77;
    EXPECT_EQ(testing::readFile(c.file), theirs);
    testing::patchFile(c.file, c.offset, Bytes{before[c.offset]});  // as it was, for the next case
  }
}

// An item import that changes definitions and owners writes two files as one
// change. Stopped anywhere before the change finished, the next command finds
// both files as they were.
// Every command that writes records goes through its kind's store, which
// reads the file again under the write lock. Another program writing between
// the command's own read and that one: a field the command does not set stays
// as the other program wrote it and the command succeeds; the field it sets
// refuses the command (exit 1) naming the field, and nothing is written.
TEST_F(CliWriteFaults, AnotherProgramsFieldIsKeptAndTheSameFieldRefusesTheCommand) {
  writeText("c.csv", "number,loyalty\r\n42,77\r\n");
  const auto scenario = g.fx.file("D_sce.s8");
  const auto g42 = save::generalOffset(42), c3 = save::cityOffset(3);
  const auto item5 = gamefiles::scenario::itemOffset(5), sc12 = gamefiles::scenario::generalOffset(12);
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    std::filesystem::path file;
    std::uint64_t theirs;  // a byte of a field the command leaves alone
    std::uint64_t same;    // a byte of the field it sets to 77
    std::string label;     // how the refusal names that field
  } cases[] = {
      {"general set",
       {"general", "set", "--slot", "3", "42", "loyalty=77"},
       g.saveFile(),
       g42 + 2,
       g42 + 10,
       "장수 42 충성: 파일 "},
      {"general set --where",
       {"general", "set", "--slot", "3", "--where", "number=42", "loyalty=77"},
       g.saveFile(),
       g42 + 2,
       g42 + 10,
       "장수 42 충성: 파일 "},
      {"general import",
       {"general", "import", "--slot", "3", path("c.csv")},
       g.saveFile(),
       g42 + 2,
       g42 + 10,
       "장수 42 충성: 파일 "},
      {"city set", {"city", "set", "--slot", "3", "3", "gold=77"}, g.saveFile(), c3 + 40, c3 + 36, "도시 3 금: 파일 "},
      {"item set",
       {"item", "set", "5", "power=77"},
       scenario,
       item5 + items::kSkillOffset,
       item5 + items::kPowerOffset,
       " 능력: 파일 "},
      {"item give",
       {"item", "give", "--slot", "3", "5", "77"},
       g.saveFile(),
       save::itemOwnerOffset(6),
       save::itemOwnerOffset(5),
       "아이템 5 소유: 파일 "},
      {"newgeneral set",
       {"newgeneral", "set", "12", "war=77"},
       scenario,
       sc12 + 46,
       sc12 + 45,
       "시나리오 장수 12 무력: 파일 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes start = testing::readFile(c.file);
    auto value = [&](std::uint64_t at) {
      std::uint8_t v = static_cast<std::uint8_t>(start[at] ^ 0x21);
      return v == 77 ? static_cast<std::uint8_t>(v ^ 0x42) : v;
    };
    testing::CliRun r;
    {
      Env env{{"TERNOLK_TEST_PATCH_AT", "store"}, {"TERNOLK_TEST_PATCH", patchSpec(c.file, c.theirs, value(c.theirs))}};
      r = run(c.args);
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Bytes after = testing::readFile(c.file);
    EXPECT_EQ(after[c.theirs], value(c.theirs));  // the other program's byte stays
    EXPECT_EQ(after[c.same], 77);

    testing::writeFile(c.file, start);
    const auto entries = history().size();
    {
      Env env{{"TERNOLK_TEST_PATCH_AT", "store"}, {"TERNOLK_TEST_PATCH", patchSpec(c.file, c.same, value(c.same))}};
      r = run(c.args);
    }
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.label), std::string::npos) << r.err;
    Bytes theirs = start;
    theirs[c.same] = value(c.same);
    EXPECT_EQ(testing::readFile(c.file), theirs);
    EXPECT_EQ(history().size(), entries);
    testing::writeFile(c.file, start);
  }
}

TEST_F(CliWriteFaults, AStopInABatchOverTwoFilesLeavesNeitherChanged) {
  const auto scenarioFile = g.fx.file("D_sce.s8");
  for (const char* step : {"committed", "before-done", "group-between", "group-end"}) {
    SCOPED_TRACE(step);
    writeText("i.csv", "position,power,owner\r\n3,77,43\r\n");
    auto dry = run({"item", "import", "--slot", "3", path("i.csv"), "--dry-run", "--json"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    std::set<std::string> keys;
    for (const auto& c : json::parse(dry.out)) keys.insert(c["key"].get<std::string>());
    ASSERT_TRUE(keys.count("power") && keys.count("owner")) << dry.out;  // both files change
    const Bytes save = testing::readFile(g.saveFile()), scenario = testing::readFile(scenarioFile);
    testing::CliRun r;
    {
      Env env{{"TERNOLK_TEST_STOP_AT", step}};
      r = run({"item", "import", "--slot", "3", path("i.csv")});
    }
    ASSERT_EQ(r.exitCode, 86) << "the import did not stop at " << step << ": " << r.err;
    // A read settles nothing: the files stay as the stop left them.
    const Bytes stoppedSave = testing::readFile(g.saveFile()), stoppedScenario = testing::readFile(scenarioFile);
    auto shown = run({"item", "list", "--slot", "3", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(testing::readFile(g.saveFile()), stoppedSave);
    EXPECT_EQ(testing::readFile(scenarioFile), stoppedScenario);
    // The next command that may write settles first.
    auto next = run({"item", "import", "--slot", "3", path("i.csv"), "--dry-run"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(testing::readFile(g.saveFile()), save);
    EXPECT_EQ(testing::readFile(scenarioFile), scenario);
    // Nothing of it is in effect, nothing waits, and the import runs whole afterwards.
    for (const auto& e : history()) EXPECT_NE(e["state"], "pending") << e.dump();
    r = run({"item", "import", "--slot", "3", path("i.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(testing::readFile(g.saveFile()), save);
    EXPECT_NE(testing::readFile(scenarioFile), scenario);
    // Back to the start for the next step.
    auto h = history();
    ASSERT_FALSE(h.empty());
    r = run({"history", "undo", std::to_string(h[0]["id"].get<long long>())});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testing::readFile(g.saveFile()), save);
    EXPECT_EQ(testing::readFile(scenarioFile), scenario);
  }
}

}  // namespace
}  // namespace ternolk::tables
