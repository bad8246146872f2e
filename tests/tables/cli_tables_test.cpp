// ternolk-cli export, import and set --where over a synthetic save.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "generals/general_fixture.h"
#include "tables/csv.h"

namespace ternolk::tables {
namespace {

using generals::testfx::GeneralFixture;
using nlohmann::json;
namespace save = gamefiles::save;

class CliTables : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 44, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
  }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    return testing::runCli(args);
  }
  std::string csvPath(const std::string& name) const { return (g.fx.path() / name).string(); }
  void writeText(const std::string& name, const std::string& text) {
    testing::writeFile(g.fx.path() / name, Bytes(text.begin(), text.end()));
  }
  GeneralFixture g;
};

TEST_F(CliTables, ExportThenImportUnchangedWritesNothing) {
  const Bytes before = testing::readFile(g.saveFile());
  for (const char* kind : {"general", "city"}) {
    auto r = run({kind, "export", "--slot", "3", csvPath("t.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bytes csv = testing::readFile(g.fx.path() / "t.csv");
    ASSERT_GE(csv.size(), 3u);
    // 0xEF is the first byte of the UTF-8 mark; the size check above keeps this index valid.
    EXPECT_EQ(csv[0], 0xEF);
    r = run({kind, "import", "--slot", "3", csvPath("t.csv"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json::parse(r.out), json::array());
  }
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
  // An import that changes nothing must not leave a history entry either.
  auto h = run({"history", "--json"});
  EXPECT_EQ(json::parse(h.out), json::array());
}

TEST_F(CliTables, DryRunListsChangesAndImportWritesExactlyThem) {
  writeText("c.csv", "number,war,loyalty\r\n42,99,\r\n43,,77\r\n");
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "import", "--slot", "3", csvPath("c.csv"), "--dry-run", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::parse(R"([{"row":2,"number":42,"key":"war","before":42,"after":99},
                            {"row":3,"number":43,"key":"loyalty","before":50,"after":77}])"));
  EXPECT_EQ(testing::readFile(g.saveFile()), before);

  r = run({"general", "import", "--slot", "3", csvPath("c.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::uint64_t> expected = {save::generalOffset(42) + 2, save::generalOffset(43) + 10};
  EXPECT_EQ(testing::changedOffsets(before, testing::readFile(g.saveFile())), expected);
  EXPECT_EQ(json::parse(run({"history", "--json"}).out).size(), 1u);
}

TEST_F(CliTables, RefusedCellsExitTwoWithRowAndColumnAndWriteNothing) {
  // The first data row is valid on its own, yet its 99 must not be written, because the later rows
  // are refused.
  writeText("bad.csv", "number,war,loyalty\r\n42,99,\r\n43,,101\r\n999,1,1\r\n");
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "import", "--slot", "3", csvPath("bad.csv")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("행 4, 열 1 (number)"), std::string::npos) << r.err;
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
}

// The CSV is the user's file: one that cannot be read is a bad argument
// (exit 2) and names the file; nothing is written.
TEST_F(CliTables, ACsvThatCannotBeReadExitsTwoNamingIt) {
  // A folder with a CSV name exists but has no contents to read, a different failure from a
  // missing path.
  std::filesystem::create_directories(g.fx.path() / "folder.csv");
  const Bytes before = testing::readFile(g.saveFile());
  for (const char* name : {"missing.csv", "folder.csv"}) {
    for (bool dryRun : {false, true}) {
      std::vector<std::string> args = {"general", "import", "--slot", "3", csvPath(name)};
      if (dryRun) args.push_back("--dry-run");
      auto r = run(args);
      EXPECT_EQ(r.exitCode, 2) << name;
      EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
  EXPECT_EQ(json::parse(run({"history", "--json"}).out), json::array());
  // So is a CSV that cannot be written.
  auto r = run({"general", "export", "--slot", "3", csvPath("no-such-folder/t.csv")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("t.csv"), std::string::npos) << r.err;
}

// Skills and tactics before and after as `show` gives them: arrays.
TEST_F(CliTables, DryRunJsonGivesSkillsAndTacticsAsShowDoes) {
  auto shown = run({"general", "show", "--slot", "3", "42", "--json"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const json show = json::parse(shown.out);
  ASSERT_TRUE(show["skills"].is_array());
  ASSERT_TRUE(show["tactics"].is_array());
  const json skills =
      show["skills"] == json::array({"용맹", "의술"}) ? json::array({"지낭"}) : json::array({"용맹", "의술"});
  json tactics = show["tactics"];
  tactics[0] = tactics[0] == 3 ? 2 : 3;
  tactics[14] = 0;
  std::string levels;
  for (const auto& t : tactics) levels += (levels.empty() ? "" : ",") + std::to_string(t.get<int>());
  std::string names;
  for (const auto& n : skills) names += (names.empty() ? "" : ",") + n.get<std::string>();
  writeText("s.csv", "number,skills,tactics\r\n42,\"" + names + "\",\"" + levels + "\"\r\n");
  auto r = run({"general", "import", "--slot", "3", csvPath("s.csv"), "--dry-run", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json out = json::parse(r.out);
  ASSERT_EQ(out.size(), 2u) << out.dump();
  EXPECT_EQ(out[0]["key"], "skills");
  EXPECT_EQ(out[0]["before"], show["skills"]);
  EXPECT_EQ(out[0]["after"], skills);
  EXPECT_EQ(out[1]["key"], "tactics");
  EXPECT_EQ(out[1]["before"], show["tactics"]);
  EXPECT_EQ(out[1]["after"], tactics);
}

TEST_F(CliTables, SetWhereChangesEveryMatchInOneEntry) {
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "set", "--slot", "3", "--where", "force=12,status=일반", "loyalty=100", "war=88"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes after = testing::readFile(g.saveFile());
  EXPECT_NE(r.out.find("맞는 장수"), std::string::npos) << r.out;
  // Two records times two fields are changed; these checks sample one field from each record.
  EXPECT_EQ(after[save::generalOffset(42) + 10], 100);
  EXPECT_EQ(after[save::generalOffset(43) + 2], 88);
  EXPECT_EQ(after[save::generalOffset(44) + 10], before[save::generalOffset(44) + 10]);
  EXPECT_EQ(json::parse(run({"history", "--json"}).out).size(), 1u);

  // A refused value on any match writes nothing; no match writes nothing.
  r = run({"general", "set", "--slot", "3", "--where", "force=12", "loyalty=101"});
  // 100 was accepted above and 101 is refused, which pins the upper limit of loyalty.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("충성"), std::string::npos);
  r = run({"general", "set", "--slot", "3", "--where", "number=5000", "loyalty=1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Comparing once with `after` covers both the refused run and the one without a match.
  EXPECT_EQ(testing::readFile(g.saveFile()), after);
  // The single-record form still works beside it.
  r = run({"general", "set", "--slot", "3", "44", "war=1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(testing::readFile(g.saveFile())[save::generalOffset(44) + 2], 1);
}

}  // namespace
}  // namespace ternolk::tables

namespace ternolk::tables {
namespace {

// A cell as export writes the value `list --json` or `show --json` gives.
std::string cellOf(const json& v) {
  if (v.is_null()) return "";
  // Taken raw, because `dump()` would put quotes around the text.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_array()) {
    std::string out;
    // A list becomes one comma-joined cell: [3,0] gives "3,0".
    for (const auto& x : v) out += (out.empty() ? "" : ",") + cellOf(x);
    return out;
  }
  return v.dump();
}

// For every kind, over the demo folder, `list --json` (or `show --json` where
// the list gives only the entries) and `export` agree in every cell.
TEST(CliKinds, ListJsonAndExportGiveTheSameValueInEveryCell) {
  testing::TempDir dir;
  // The game gets its own subfolder, so the exported CSV lies outside it.
  const std::string game = (dir.path() / "game").string();
  ASSERT_EQ(testing::runCli({"demo", game}).exitCode, 0);
  struct Kind {
    const char* command;
    bool slot;
    const char* key;
  };
  for (const Kind k : {Kind{"general", true, "number"}, Kind{"city", true, "number"}, Kind{"item", true, "position"},
                       Kind{"item", false, "position"}, Kind{"newgeneral", false, "position"}}) {
    SCOPED_TRACE(std::string(k.command) + (k.slot ? " --slot 1" : ""));
    std::vector<std::string> slot = k.slot ? std::vector<std::string>{"--slot", "1"} : std::vector<std::string>{};
    auto args = [&](std::vector<std::string> a) {
      a.insert(a.begin(), {"--game", game, k.command});
      // Three items now stand before the verb, so index 4 is just after it: --game, folder,
      // general, export, --slot, 1, file. `a` must therefore hold at least the verb.
      a.insert(a.begin() + 4, slot.begin(), slot.end());
      return a;
    };
    const std::string csvFile = (dir.path() / "t.csv").string();
    auto ex = testing::runCli(args({"export", csvFile}));
    ASSERT_EQ(ex.exitCode, 0) << ex.err;
    const Bytes bytes = testing::readFile(csvFile);
    // Skips the three-byte mark. The view points into `bytes`, which must stay alive while it is
    // parsed.
    auto rows = parseCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).substr(3));
    ASSERT_TRUE(rows) << rows.error().message;
    auto list = testing::runCli(args({"list", "--json"}));
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const json docs = json::parse(list.out);
    const auto& header = rows->front();
    ASSERT_EQ(docs.size() + 1, rows->size());
    ASSERT_EQ(header.front(), k.key);
    int compared = 0;
    for (std::size_t r = 0; r < docs.size(); ++r) {
      json doc = docs[r];
      // The new-general list names its entries; their values are what `show` gives.
      const bool shown = std::string(k.command) == "newgeneral" && (r % 97 == 0 || r + 1 == docs.size());
      if (shown) {
        auto s = testing::runCli(args({"show", std::to_string(doc[k.key].get<int>()), "--json"}));
        ASSERT_EQ(s.exitCode, 0) << s.err;
        doc = json::parse(s.out);
      }
      // Row 0 is the header. Pairing by position relies on both commands listing records in the
      // same order.
      const auto& cells = (*rows)[r + 1];
      ASSERT_EQ(cells.size(), header.size());
      for (std::size_t c = 0; c < header.size(); ++c) {
        // Only the new-general documents may lack a column; for other kinds a missing field is a
        // failure.
        if (!doc.contains(header[c])) {
          EXPECT_EQ(std::string(k.command), "newgeneral") << header[c];
          continue;
        }
        // Export puts an extra ' before some texts, so the cell ''=1 must be read back as '=1
        // before comparing.
        EXPECT_EQ(unguardCell(cells[c]), cellOf(doc[header[c]])) << "row " << r + 1 << " " << header[c];
        ++compared;
      }
    }
    // Without this, an empty list or one with all columns skipped would pass unnoticed.
    EXPECT_GT(compared, 0);
  }
}

}  // namespace
}  // namespace ternolk::tables

namespace ternolk::tables {
namespace {

// list and show read their documents from the kinds' tables; the scenario
// file they name the records by is still required, as before (exit 1 naming it).
TEST(CliDocuments, WithoutTheScenarioFileListAndShowSayItIsMissing) {
  generals::testfx::GeneralFixture g;
  g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
  std::filesystem::remove(g.fx.path() / "D_sce.s8");
  const std::vector<std::vector<std::string>> commands = {
      {"general", "list", "--slot", "3", "--json"},
      {"general", "show", "--slot", "3", "42", "--json"},
      {"city", "list", "--slot", "3", "--json"},
      {"city", "show", "--slot", "3", "5", "--json"},
  };
  for (auto args : commands) {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    const auto r = testing::runCli(args);
    EXPECT_EQ(r.exitCode, 1) << args[2] << " " << args[3] << ": " << r.out;
    EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
}  // namespace ternolk::tables
