// ternolk-cli export and import where they meet what could go wrong: an export
// named like a game file, a pipe or a full disk; texts that begin like
// formulas; a flood of refused cells; --where values that are no numbers.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/cli_runner.h"
#include "gamefiles/game_folder.h"
#include "generals/general_fixture.h"
#include "history/journal.h"
#include "items/item_fixture.h"

namespace ternolk::tables {
namespace {

namespace fs = std::filesystem;
using generals::testfx::GeneralFixture;
using nlohmann::json;
namespace save = gamefiles::save;

// Every file of a folder with its bytes.
std::map<std::string, Bytes> folderFiles(const fs::path& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && !e.is_symlink()) out[e.path().filename().string()] = testing::readFile(e.path());
  return out;
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class CliCsvSafety : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
  }
  std::vector<std::string> withGame(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    return args;
  }
  testing::CliRun run(std::vector<std::string> args) { return testing::runCli(withGame(std::move(args))); }
  std::string path(const std::string& name) const { return (g.fx.path() / name).string(); }
  void writeText(const std::string& name, const std::string& text) {
    testing::writeFile(g.fx.path() / name, Bytes(text.begin(), text.end()));
  }
  GeneralFixture g;
};

// An export never lands on a game file: not in another letter case, not
// through a link, not by a name the folder does not hold yet.
TEST_F(CliCsvSafety, ExportRefusesEveryGameFileOfTheFolder) {
  writeText("notes.txt", "mine");
  std::vector<std::string> names = {"svd_02.sav", "SVD_02.SAV", "Svd_02.sav", "svd_05.sav",        "svd_sys.sav",
                                    "D_SCE.S8",   "d_sce.s8",   "p_main.s8",  "g_maindy.s8",       "G_MAINDY.S8",
                                    "sam8.exe",   "NOTES.TXT",  "notes.txt",  "sub/../svd_02.sav", "hard.csv"};
#ifndef _WIN32  // Windows lets no ordinary user make a symbolic link
  fs::create_symlink(g.saveFile(), g.fx.path() / "link.csv");
  names.push_back("link.csv");
#endif
  fs::create_hard_link(g.saveFile(), g.fx.path() / "hard.csv");
  fs::create_directories(g.fx.path() / "sub");
  const auto before = folderFiles(g.fx.path());
  for (const std::string& name : names) {
    auto r = run({"general", "export", "--slot", "3", path(name)});
    EXPECT_EQ(r.exitCode, 2) << name << ": " << r.err;
    EXPECT_NE(r.err.find("게임 폴더의 파일에는 내보내지 않습니다"), std::string::npos) << name << ": " << r.err;
    EXPECT_EQ(folderFiles(g.fx.path()), before) << name;
  }
  // Through a relative path from inside the folder too.
  const fs::path cwd = fs::current_path();
  fs::current_path(g.fx.path() / "sub");
  auto r = testing::runCli({"--game", "..", "city", "export", "--slot", "3", "../svd_02.sav"});
  fs::current_path(cwd);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(folderFiles(g.fx.path()), before);

  // A CSV in the game folder is the user's: written, and written again.
  for (int i = 0; i < 2; ++i) {
    r = run({"general", "export", "--slot", "3", path("mine.CSV")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_EQ(testing::readFile(g.saveFile()), before.at("svd_02.sav"));
}

// A pipe with no reader, a device or a folder is refused at once, without
// waiting for the folder's write lock that another program holds.
TEST_F(CliCsvSafety, ExportRefusesPipesDevicesAndFoldersAtOnce) {
  fs::create_directories(g.fx.path() / "folder.csv");
  history::Journal other;
  gamefiles::WriteLock held(g.folder().withJournal(&other));
  ASSERT_TRUE(held.status());
  const struct {
    std::string file;
    const char* says;
  } cases[] = {
      {path("folder.csv"), "폴더입니다"},
#ifndef _WIN32  // Windows has no FIFOs, and its devices have no path in a folder
      {path("pipe.csv"), "파이프(FIFO)"},
      {"/dev/null", "장치 파일"},
#endif
  };
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(path("pipe.csv").c_str(), 0600), 0);
#endif
  for (const auto& c : cases) {
    auto r = run({"general", "export", "--slot", "3", c.file});
    EXPECT_EQ(r.exitCode, 2) << c.file << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("다른 프로그램이"), std::string::npos) << r.err;
  }
}

// Written beside the file and renamed: a write that fails half-way (the file
// size limit stands in for a full disk) leaves the old file as it was.
TEST_F(CliCsvSafety, ExportReplacesAFileWholeOrNotAtAll) {
#ifndef _WIN32  // ulimit (the stand-in for a full disk) and permission bits are POSIX's
  writeText("t.csv", "old,csv\r\n");
  ASSERT_EQ(::chmod(path("t.csv").c_str(), 0640), 0);
  std::string cmd = "trap '' XFSZ; ulimit -f 4; exec " + testing::shellQuote(TERNOLK_CLI);
  for (const auto& a : withGame({"general", "export", "--slot", "3", path("t.csv")}))
    cmd += " " + testing::shellQuote(a);
  cmd += " 2>" + testing::shellQuote(path("err.txt"));
  const int status = std::system(("sh -c " + testing::shellQuote(cmd)).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const Bytes err = testing::readFile(path("err.txt"));
  EXPECT_NE(std::string(err.begin(), err.end()).find("t.csv"), std::string::npos);
  fs::remove(path("err.txt"));
  EXPECT_EQ(testing::readFile(path("t.csv")), Bytes({'o', 'l', 'd', ',', 'c', 's', 'v', '\r', '\n'}));
  for (const auto& e : fs::directory_iterator(g.fx.path()))
    EXPECT_EQ(e.path().filename().string().find(".ternolk-"), std::string::npos) << e.path();

  // Without the limit the file is replaced and keeps its permissions.
  auto r = run({"general", "export", "--slot", "3", path("t.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(fs::file_size(path("t.csv")), 10000u);
  struct stat st {};
  ASSERT_EQ(::stat(path("t.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif

  // A read-only file is not replaced behind its mode (on Windows: its
  // read-only attribute), whoever runs the export: the superuser included,
  // whom the system's own check lets through.
  writeText("ro.csv", "keep");
  fs::permissions(path("ro.csv"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    auto r = run({"general", "export", "--slot", "3", path("ro.csv")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("ro.csv"), std::string::npos) << r.err;
    EXPECT_EQ(testing::readFile(path("ro.csv")), Bytes({'k', 'e', 'e', 'p'}));
  }
}

// A text that begins with "'" survives the round trip: set, export, import
// changes and records nothing more.
TEST(CliCsvGuard, ATextBeginningWithTheGuardComesBackUnchanged) {
  items::testing::ItemFolder fx;
  fx.writeAll();
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return testing::runCli(args);
  };
  for (const std::string name : {"'=1", "''", "'abc", "-1", "+1", " -1", "＝1"}) {
    auto r = run({"item", "set", "3", "name=" + name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Bytes scenario = testing::readFile(fx.scenarioFile());
    const std::size_t entries = json::parse(run({"history", "--json"}).out).size();
    const std::string csv = (fx.path() / "items.csv").string();
    r = run({"item", "export", "--slot", "3", csv});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Guarded in the file: a spreadsheet keeps it as text, not the number −1.
    const Bytes file = testing::readFile(csv);
    EXPECT_NE(std::string(file.begin(), file.end()).find(",'" + name + ","), std::string::npos) << name;
    r = run({"item", "import", "--slot", "3", csv, "--json"});
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(json::parse(r.out), json::array()) << name;
    EXPECT_EQ(testing::readFile(fx.scenarioFile()), scenario) << name;
    EXPECT_EQ(json::parse(run({"history", "--json"}).out).size(), entries) << name;
  }
}

// 9,999 rows of 256 cells in columns without a header: the answer is the
// first 100 refusals and a count of the rest, not millions of lines.
TEST_F(CliCsvSafety, AFloodOfRefusedCellsPrintsABoundedList) {
  std::string row = "1";
  for (int c = 1; c < 256; ++c) row += ",x";
  row += "\r\n";
  std::string csv = "number" + std::string(255, ',') + "\r\n";
  csv.reserve(csv.size() + row.size() * 9999);
  for (int r = 0; r < 9999; ++r) csv += row;
  writeText("flood.csv", csv);
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "import", "--slot", "3", path("flood.csv")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(lineCount(r.err), 101u);
  // 255 cells a row without a header, and 9,998 rows naming general 1 again.
  const std::size_t refused = 9999u * 255u + 9998u;
  EXPECT_NE(r.err.find("\n… 외 " + std::to_string(refused - 100) + "칸\n"), std::string::npos) << r.err.substr(0, 300);
  EXPECT_TRUE(r.err.starts_with("행 2, 열 2: 머리글이 없는 열에 값이 있습니다\n")) << r.err.substr(0, 300);
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
}

// --where reads numbers as set does, and a value or a --where that is none
// exits 2 with nothing written.
TEST_F(CliCsvSafety, WhereValuesAreTypedNumbersOrRefused) {
  auto r = run({"general", "set", "--slot", "3", "--where", "number=42,war=42.0", "loyalty=99"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("맞는 장수 1개"), std::string::npos) << r.out;
  EXPECT_EQ(testing::readFile(g.saveFile())[save::generalOffset(42) + 10], 99);
  const Bytes before = testing::readFile(g.saveFile());
  const std::size_t entries = json::parse(run({"history", "--json"}).out).size();
  const std::vector<std::vector<std::string>> refused = {
      {"--where", "war=５", "loyalty=1"}, {"--where", "war==42", "loyalty=1"}, {"--where", "war=abc", "loyalty=1"},
      {"--where", "war=", "loyalty=1"},   {"--where", "", "42", "loyalty=1"},  {"--where", "wat=1", "loyalty=1"},
      {"--where", "war", "loyalty=1"},
  };
  for (const auto& args : refused) {
    std::vector<std::string> all = {"general", "set", "--slot", "3"};
    all.insert(all.end(), args.begin(), args.end());
    r = run(all);
    EXPECT_EQ(r.exitCode, 2) << args[1] << ": " << r.err;
    EXPECT_EQ(testing::readFile(g.saveFile()), before) << args[1];
  }
  EXPECT_EQ(json::parse(run({"history", "--json"}).out).size(), entries);
}

// The merchant (-1) as export writes it: matched and set through --where.
TEST(CliItemOwners, TheMerchantIsMatchedAndSetAsExportWritesIt) {
  items::testing::ItemFolder fx;
  fx.writeAll();  // items 200.. are the merchant's
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", fx.path().string()});
    return testing::runCli(args);
  };
  auto r = run({"item", "set", "--slot", "3", "--where", "owner=-1", "power=1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("맞는 아이템 55개"), std::string::npos) << r.out;
  r = run({"item", "set", "--slot", "3", "--where", "position=7", "owner=-1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(fx.owner(7), -1);
  r = run({"item", "set", "--slot", "3", "--where", "position=7", "owner=-2"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(fx.owner(7), -1);
}

}  // namespace
}  // namespace ternolk::tables
