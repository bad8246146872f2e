// The write path stopped where it hurts. A child process writes through the
// journal and ends on the spot at one step (as a power cut or a kill would);
// a new journal over the same data then runs the start-up check. Whatever the
// step: every area holds exactly its bytes before or after, a change of two
// files is wholly one or the other, the history agrees with the files, the
// database is sound, and the kept original is the file's first state.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>

#include "gamefiles/game_folder.h"
#include "history/history.h"
#include "history/journal.h"
#include "history/sqlite_db.h"
#include "support/test_support.h"

namespace ternolk::history {
namespace {
namespace fs = std::filesystem;
using gamefiles::Area;
using gamefiles::GameFolder;
using testing::readFile;

// The stops run in a forked child, which Windows cannot make.
#ifdef _WIN32
#define SKIP_WITHOUT_FORK() \
  GTEST_SKIP() << "Windows has no fork(); ternolk-cli's own stop hook is tested in the CLI history tests"
#else
#define SKIP_WITHOUT_FORK() static_cast<void>(0)
#endif

constexpr const char* kSave = "svd_02.sav";
constexpr const char* kScenario = "D_sce.s8";

struct Step {
  const char* stop;  // the step named to the hook
  bool group;        // the save writes both files as one change
  bool after;        // the files hold the new bytes once settled
  bool torn;         // the check finds a half-written area and asks the user
};

void PrintTo(const Step& s, std::ostream* os) { *os << (s.group ? "group " : "one file ") << s.stop; }

// The stop of each step and how the files are found afterwards.
const Step kSteps[] = {
    {"original-copied", false, false, false},  // the first original copied, its row not yet committed
    {"committed", false, false, false},        // the entry committed, the file not yet touched
    {"mid-write", false, false, true},         // half of the first area written
    {"before-done", false, true, false},       // the file written and synced, "done" not yet marked
    {"committed", true, false, false},         // the group's first entry committed
    {"group-between", true, false, false},     // the first file written and done, the second not begun
    {"mid-write", true, false, true},          // the first file of the group half written
    {"before-done", true, false, false},       // the first file written and synced, "done" not yet marked
    {"group-end", true, false, false},         // both files written and done, the group not yet finished
};

class FaultTest : public ::testing::TestWithParam<Step> {
protected:
  void SetUp() override {
    game.writeScenario();
    game.writeSave(2);
    firstSave = readFile(game.file(kSave));
    firstScenario = readFile(game.file(kScenario));
    saveAreas = {Area{200, Bytes(40, 0xA5)}, Area{9000, Bytes{1, 2, 3, 4}}};
    scenarioAreas = {Area{1000, Bytes(21, 0x5A)}};
  }
  fs::path dataDir() const { return data.path() / "ternolk"; }

  // The save in a child process told to stop at `step`; its exit status.
  int saveInChild(const Step& step) {
#ifdef _WIN32
    static_cast<void>(step);
    return -1;
#else
    const pid_t pid = ::fork();
    if (pid == 0) {
      testing::setEnv("TERNOLK_TEST_STOP_AT", step.stop);
      Journal journal(dataDir());
      GameFolder folder = GameFolder(game.path()).withJournal(&journal);
      bool ok;
      if (step.group) {
        gamefiles::WriteGroup group(folder, "아이템 정의 · 그림");
        ok = group.status() && folder.write(kSave, saveAreas, "그림") &&
             folder.write(kScenario, scenarioAreas, "아이템 정의") && group.commit();
      } else {
        ok = static_cast<bool>(folder.write(kSave, saveAreas, "장수"));
      }
      std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }

  // Each area of the file holds wholly its bytes before or after; which one.
  enum class Holds { Before, After, Neither };
  Holds holds(const Bytes& file, const Bytes& first, const std::vector<Area>& areas) {
    bool before = true, after = true;
    for (const auto& a : areas) {
      const Bytes now(file.begin() + a.offset, file.begin() + a.offset + a.bytes.size());
      before = before && now == Bytes(first.begin() + a.offset, first.begin() + a.offset + a.bytes.size());
      after = after && now == a.bytes;
    }
    return before ? Holds::Before : after ? Holds::After : Holds::Neither;
  }

  testing::TempDir data;
  testing::FixtureFolder game;
  Bytes firstSave, firstScenario;
  std::vector<Area> saveAreas, scenarioAreas;
};

TEST_P(FaultTest, StopAtEachStepLeavesFilesAndHistoryInAgreement) {
  SKIP_WITHOUT_FORK();
  const Step step = GetParam();
  ASSERT_EQ(saveInChild(step), 86) << "the hook did not stop the save at " << step.stop;

  // The next start.
  Journal journal(dataDir());
  GameFolder folder = GameFolder(game.path()).withJournal(&journal);
  History h(journal, folder);
  auto torn = h.settleUnfinished();
  ASSERT_TRUE(torn) << torn.error().message;
  ASSERT_EQ(torn->size(), step.torn ? 1u : 0u);
  if (step.torn) {
    // The user answers 예: the bytes before go back.
    ASSERT_TRUE(h.repairTorn(torn->front().entry.id));
    ASSERT_TRUE(h.settleUnfinished()->empty());  // and the rest of a group follows
  }

  const Bytes save = readFile(game.file(kSave)), scenario = readFile(game.file(kScenario));
  // Only the named areas changed, each wholly.
  EXPECT_EQ(holds(save, firstSave, saveAreas), step.after ? Holds::After : Holds::Before);
  EXPECT_TRUE(testing::changesOnlyWithin(firstSave, save, {{200, 240}, {9000, 9004}}));
  if (step.group) {
    EXPECT_EQ(holds(scenario, firstScenario, scenarioAreas), step.after ? Holds::After : Holds::Before);
  }
  if (!step.after) {
    EXPECT_EQ(scenario, firstScenario);
  }

  // The history agrees: a change in effect exactly when the files hold it, nothing pending.
  auto all = h.entries();
  ASSERT_TRUE(all);
  const auto effect = inEffect(*all);
  int inEffectWrites = 0;
  for (std::size_t i = 0; i < all->size(); ++i) {
    EXPECT_NE((*all)[i].state, kPending) << "#" << (*all)[i].id;
    if (effect[i] && (*all)[i].kind == "write") ++inEffectWrites;
  }
  EXPECT_EQ(inEffectWrites, step.after ? 1 : 0);

  auto db = Database::open(dataDir() / storeKey(game.path()) / "history.sqlite3");
  ASSERT_TRUE(db);
  auto check = (*db)->prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check.step());
  EXPECT_EQ(check.text(0), "ok");

  // Writing goes on, and the kept original is the file's first state.
  ASSERT_TRUE(folder.write(kSave, 50, Bytes{0x77}, "다음 저장"));
  ASSERT_TRUE(h.restoreOriginal(kSave));
  EXPECT_EQ(readFile(game.file(kSave)), firstSave);
  EXPECT_FALSE(fs::exists(dataDir() / storeKey(game.path()) / "originals" / (std::string(kSave) + ".part")));
}

std::string stepName(const ::testing::TestParamInfo<Step>& info) {
  std::string name = std::string(info.param.group ? "Group_" : "One_") + info.param.stop;
  for (auto& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Steps, FaultTest, ::testing::ValuesIn(kSteps), stepName);

// The first lock a program takes settles what a stop left: a plain write
// after a stop at "before-done" goes ahead, and the old entry counts as done.
TEST_F(FaultTest, APlainWriteAfterAStopBeforeDoneSettlesTheOldEntryFirst) {
  SKIP_WITHOUT_FORK();
  ASSERT_EQ(saveInChild({"before-done", false, true, false}), 86);
  Journal journal(dataDir());
  GameFolder folder = GameFolder(game.path()).withJournal(&journal);
  auto st = folder.write(kSave, 50, Bytes{0x77}, "다음 저장");
  ASSERT_TRUE(st) << st.error().message;
  auto all = History(journal, folder).entries();
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_TRUE((*all)[1].done());
  EXPECT_EQ(holds(readFile(game.file(kSave)), firstSave, saveAreas), Holds::After);
}

// A group a stop cut after its first file: the start-up check puts that file
// back, unless another program changed it since; then it is left alone.
TEST_F(FaultTest, TheFirstFileOfACutGroupChangedSinceIsLeftAlone) {
  SKIP_WITHOUT_FORK();
  ASSERT_EQ(saveInChild({"group-between", true, false, false}), 86);
  testing::patchFile(game.file(kSave), 200, Bytes{0x11});  // another program, inside the written area
  const Bytes theirs = readFile(game.file(kSave));
  Journal journal(dataDir());
  History h(journal, GameFolder(game.path()).withJournal(&journal));
  ASSERT_TRUE(h.settleUnfinished());
  EXPECT_EQ(readFile(game.file(kSave)), theirs);
  EXPECT_EQ(readFile(game.file(kScenario)), firstScenario);
}

TEST_F(FaultTest, LeftoverCopyOfAnOriginalIsClearedAtTheNextStart) {
  Journal journal(dataDir());
  GameFolder folder = GameFolder(game.path()).withJournal(&journal);
  ASSERT_TRUE(folder.write(kSave, 10, Bytes{1}, "첫 저장"));
  const fs::path part = dataDir() / storeKey(game.path()) / "originals" / "D_sce.s8.part";
  testing::writeFile(part, Bytes(10, 0));
  Journal next(dataDir());
  ASSERT_TRUE(GameFolder(game.path()).withJournal(&next).write(kSave, 11, Bytes{2}, "다음 저장"));
  EXPECT_FALSE(fs::exists(part));
}

}  // namespace
}  // namespace ternolk::history
