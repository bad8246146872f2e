// What only Windows does to the game's files: another program may keep a file
// open without sharing it, a file may carry the read-only attribute, a lock is
// mandatory and held by another process, folder names are wide text (a Korean
// name must stay itself), and letter case does not tell two folders apart.
#include <gtest/gtest.h>

#include <process.h>
#include <windows.h>

#include <chrono>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "gamefiles/game_folder.h"
#include "generals/general_fixture.h"
#include "history/history.h"
#include "history/journal.h"
#include "platform/files.h"
#include "platform/text_path.h"

namespace ternolk::windows {
namespace {
namespace fs = std::filesystem;
using gamefiles::GameFolder;
using nlohmann::json;
using ternolk::ErrorKind;
using namespace std::chrono_literals;

// The holder program (holder.cpp) keeping a file or a folder's lock while this lives.
class Holder {
public:
  explicit Holder(std::vector<std::wstring> args) {
    static int count = 0;
    const fs::path base = dir_.path() / ("holder-" + std::to_string(count++));
    ready_ = base;
    ready_ += ".ready";
    stop_ = base;
    stop_ += ".stop";
    args.push_back(ready_.wstring());
    args.push_back(stop_.wstring());
    // _wspawnv joins the arguments with spaces as they are: each is quoted here
    // (a backslash before the closing quote doubled, or it would escape it).
    std::vector<std::wstring> quoted{L"holder"};
    for (const auto& a : args) quoted.push_back(L"\"" + a + (a.ends_with(L'\\') ? L"\\" : L"") + L"\"");
    std::vector<const wchar_t*> argv;
    for (const auto& a : quoted) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const std::wstring program = fs::absolute(platform::pathFromUtf8(TERNOLK_HOLDER)).make_preferred().wstring();
    process_ = _wspawnv(_P_NOWAIT, program.c_str(), argv.data());
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (process_ != -1 && !fs::exists(ready_) && std::chrono::steady_clock::now() < until &&
           WaitForSingleObject(reinterpret_cast<HANDLE>(process_), 0) == WAIT_TIMEOUT)
      std::this_thread::sleep_for(10ms);
  }
  ~Holder() { release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool holding() {
    if (process_ != -1 && fs::exists(ready_)) return true;
    ADD_FAILURE() << "the holder did not hold; it ended with " << release();
    return false;
  }
  // Lets go and waits until the holder has ended; its exit code.
  int release() {
    if (process_ == -1) return exitCode_;
    std::ofstream(stop_) << "stop\n";
    _cwait(&exitCode_, process_, 0);
    process_ = -1;
    return exitCode_;
  }

private:
  testing::TempDir dir_;
  fs::path ready_, stop_;
  intptr_t process_ = -1;
  int exitCode_ = -1;
};

class WindowsFiles : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    original = testing::readFile(g.saveFile());
  }
  testing::CliRun run(const fs::path& game, std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", platform::utf8Path(game)});
    return testing::runCli(args);
  }
  json historyOf(const fs::path& game) {
    auto r = run(game, {"history", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? json::parse(r.out) : json::array();
  }

  generals::testfx::GeneralFixture g;
  Bytes original;
  const std::string save = gamefiles::slotFileName(generals::testfx::kDigit);
};

// The game (or a backup program) keeps the save open and shares it with no
// one: reading and writing it fail naming the file, and nothing is written.
TEST_F(WindowsFiles, ASaveAnotherProgramKeepsOpenIsNamedAndLeftAsItWas) {
  Holder holder({L"open", g.saveFile().wstring()});
  ASSERT_TRUE(holder.holding());
  for (const auto& args : {std::vector<std::string>{"general", "show", "--slot", "3", "42", "--json"},
                           std::vector<std::string>{"general", "set", "--slot", "3", "42", "war=77"}}) {
    auto r = run(g.fx.path(), args);
    EXPECT_EQ(r.exitCode, 1) << args[3] << ": " << r.err;
    EXPECT_NE(r.err.find(save), std::string::npos) << r.err;
  }
  EXPECT_EQ(holder.release(), 0);
  EXPECT_EQ(testing::readFile(g.saveFile()), original);
  // Nothing was recorded as written, and with the file free the write goes ahead.
  for (const auto& e : historyOf(g.fx.path())) EXPECT_FALSE(e["done"].get<bool>()) << e.dump();
  auto r = run(g.fx.path(), {"general", "set", "--slot", "3", "42", "war=77"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(testing::readFile(g.saveFile()), original);
}

// A spreadsheet keeps the CSV open: the export is refused naming the file,
// which keeps its bytes, and no file of ours is left beside it.
TEST_F(WindowsFiles, AnExportOverACsvAnotherProgramKeepsOpenLeavesItWhole) {
  const fs::path csv = g.fx.path() / platform::pathFromUtf8("장수.csv");
  testing::writeFile(csv, Bytes{'o', 'l', 'd', '\r', '\n'});
  Holder holder({L"open", csv.wstring()});
  ASSERT_TRUE(holder.holding());
  auto r = run(g.fx.path(), {"general", "export", "--slot", "3", platform::utf8Path(csv)});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("장수.csv"), std::string::npos) << r.err;
  EXPECT_EQ(holder.release(), 0);
  EXPECT_EQ(testing::readFile(csv), (Bytes{'o', 'l', 'd', '\r', '\n'}));
  for (const auto& e : fs::directory_iterator(g.fx.path()))
    EXPECT_EQ(platform::utf8Path(e.path().filename()).find(".ternolk-"), std::string::npos) << e.path();
  // Let go, the same export replaces it.
  r = run(g.fx.path(), {"general", "export", "--slot", "3", platform::utf8Path(csv)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(fs::file_size(csv), 1000u);
}

// The read-only attribute (Explorer's "읽기 전용"; a copy from a CD has it):
// every write is refused naming the file, for the core and the CLI alike.
TEST_F(WindowsFiles, TheReadOnlyAttributeRefusesEveryWrite) {
  fs::permissions(g.saveFile(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_TRUE(platform::markedReadOnly(g.saveFile()));
  testing::TempDir data;
  history::Journal journal(data.path());
  auto st = g.folder().withJournal(&journal).write(save, 100, Bytes{1, 2, 3}, "장수");
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::ReadOnly);
  EXPECT_NE(st.error().message.find(save), std::string::npos) << st.error().message;
  auto r = run(g.fx.path(), {"general", "set", "--slot", "3", "42", "war=77"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(save), std::string::npos) << r.err;
  EXPECT_EQ(testing::readFile(g.saveFile()), original);
  // Reading is not writing: a read-only save is shown as ever.
  EXPECT_EQ(run(g.fx.path(), {"general", "show", "--slot", "3", "42", "--json"}).exitCode, 0);

  fs::permissions(g.saveFile(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(platform::markedReadOnly(g.saveFile()));
  EXPECT_EQ(run(g.fx.path(), {"general", "set", "--slot", "3", "42", "war=77"}).exitCode, 0);
}

// Another editor holds the folder's write lock (Windows' locks are mandatory):
// a writer waits its while, then gives up saying so, whatever letter case or
// trailing separator it spells the folder with; the lock let go, it writes.
TEST_F(WindowsFiles, AWriteLockAnotherProcessHoldsMakesTheWriterGiveUp) {
  testing::TempDir data;
  const fs::path root = g.fx.path();
  std::wstring upper = root.wstring();
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  Holder holder({L"lock", data.path().wstring(), root.wstring()});
  ASSERT_TRUE(holder.holding());
  history::Journal journal(data.path());
  journal.setLockWait(200ms);
  for (const fs::path& spelled : {root, fs::path(root.wstring() + L"\\"), fs::path(upper)}) {
    auto st = journal.lock(GameFolder(spelled));
    ASSERT_FALSE(st) << spelled;
    EXPECT_EQ(st.error().kind, ErrorKind::Busy) << st.error().message;
  }
  auto st = g.folder().withJournal(&journal).write(save, 100, Bytes{1, 2, 3}, "장수");
  EXPECT_FALSE(st);
  EXPECT_EQ(testing::readFile(g.saveFile()), original);
  EXPECT_EQ(holder.release(), 0);
  ASSERT_TRUE(journal.lock(GameFolder(root)));
  journal.unlock(GameFolder(root));
  EXPECT_TRUE(g.folder().withJournal(&journal).write(save, 100, Bytes{1, 2, 3}, "장수"));
}

// A game folder with a Korean name (as the game's own installer names it)
// is that folder for the core, the CLI's --game and the history alike.
TEST_F(WindowsFiles, AKoreanFolderNameStaysItself) {
  testing::TempDir top;
  const std::string name = "삼국지8 세이브";
  const fs::path game = top.path() / platform::pathFromUtf8(name);
  fs::create_directory(game);
  for (const auto& e : fs::directory_iterator(g.fx.path())) fs::copy_file(e.path(), game / e.path().filename());
  // The folder on disk carries the name as typed, not another one.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(top.path())) names.push_back(platform::utf8Path(e.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(platform::utf8Path(game), platform::utf8Path(top.path()) + "\\" + name);

  EXPECT_TRUE(GameFolder(game).find(save));
  auto r = run(game, {"general", "set", "--slot", "3", "42", "war=77"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = run(game, {"general", "show", "--slot", "3", "42", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["war"], 77);
  const json h = historyOf(game);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["file"], save);
  // A message names the file inside it.
  fs::remove(game / "D_sce.s8");
  r = run(game, {"slots", "--json"});
  EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos) << r.err;
  EXPECT_EQ(testing::readFile(g.saveFile()), original);  // the copy was written, not the fixture
}

// Letter case does not tell two folders apart on Windows: every spelling of
// the folder is one key, one history and one lock, and a file is found under
// the name it has on disk.
TEST_F(WindowsFiles, LetterCaseVariantsOfTheFolderPathAreOneFolder) {
  const fs::path root = g.fx.path();
  std::wstring upper = root.wstring(), lower = root.wstring();
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  const std::vector<fs::path> spellings = {root, fs::path(upper), fs::path(lower), fs::path(lower + L"\\"),
                                           fs::path(upper + L"\\.")};
  for (const auto& p : spellings) EXPECT_EQ(GameFolder(p).key(), GameFolder(root).key()) << p;

  auto found = GameFolder(fs::path(upper)).find("SVD_02.SAV");
  ASSERT_TRUE(found);
  EXPECT_EQ(platform::utf8Path(found->filename()), save);

  ASSERT_EQ(run(fs::path(upper), {"general", "set", "--slot", "3", "42", "war=77"}).exitCode, 0);
  ASSERT_EQ(run(fs::path(lower + L"\\"), {"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  for (const auto& p : spellings) {
    const json h = historyOf(p);
    ASSERT_EQ(h.size(), 2u) << p;
    EXPECT_EQ(h[0]["file"], save);
    EXPECT_EQ(h[1]["file"], save);
  }
  // The undo of an entry made through one spelling, through another.
  auto r = run(root, {"history", "undo", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace ternolk::windows
