// The journal over real files: entries, originals, undo, restore and the
// settling of writes a stop left unfinished. Each test keeps its database in
// its own XDG_DATA_HOME under a temp dir.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "gamefiles/game_folder.h"
#include "gamefiles/general_offsets.h"
#include "history/history.h"
#include "history/journal.h"
#include "platform/text_path.h"
#include "history/sqlite_db.h"
#include "support/test_support.h"

namespace ternolk::history {
namespace {
namespace fs = std::filesystem;
using gamefiles::Area;
using gamefiles::GameFolder;
using testing::readFile;

constexpr const char* kSlot = "svd_02.sav";
const std::uint64_t kLoyalty = gamefiles::save::generalOffset(42) + 10;

class HistoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    game.writeSave(2);
    testing::setEnv("XDG_DATA_HOME", (data.path() / "xdg"));
    journal = std::make_unique<Journal>();
    session = std::make_shared<gamefiles::WriteSession>(journal.get());
    original = readFile(game.file(kSlot));
  }
  void TearDown() override { testing::unsetEnv("XDG_DATA_HOME"); }
  GameFolder folder() const { return GameFolder(game.path(), session); }
  History history() { return History(*journal, folder()); }
  std::vector<Entry> entries() {
    auto all = history().entries();
    EXPECT_TRUE(all) << (all ? "" : all.error().message);
    return all ? *all : std::vector<Entry>{};
  }
  // Simulates a restart: a new process opens the same database.
  void restart() {
    session.reset();
    journal = std::make_unique<Journal>();
    session = std::make_shared<gamefiles::WriteSession>(journal.get());
  }

  testing::TempDir data;
  testing::FixtureFolder game;
  std::unique_ptr<Journal> journal;
  std::shared_ptr<gamefiles::WriteSession> session;
  Bytes original;
};

TEST_F(HistoryTest, OneSaveMakesOneEntryWhoseBytesAreTheFilesBeforeAndAfter) {
  const std::uint64_t rec = gamefiles::save::generalOffset(42);
  Bytes record(original.begin() + rec, original.begin() + rec + 88);
  record[10] = 99;
  record[2] = 77;
  ASSERT_TRUE(folder().write(kSlot, {Area{rec, record}, Area{gamefiles::save::locationOffset(42), {0x30, 0, 1, 2}}},
                             "3번 세이브 · 장수 42 관우"));
  const Bytes after = readFile(game.file(kSlot));

  auto all = entries();
  ASSERT_EQ(all.size(), 1u);
  const Entry& e = all[0];
  EXPECT_EQ(e.file, kSlot);
  EXPECT_EQ(e.description, "3번 세이브 · 장수 42 관우");
  EXPECT_EQ(e.kind, "write");
  EXPECT_TRUE(e.done());
  EXPECT_EQ(e.undoOf, 0);
  EXPECT_EQ(e.time.size(), 19u);  // 2026-12-14T15:02:11
  ASSERT_EQ(e.areas.size(), 2u);
  for (const auto& a : e.areas) {
    EXPECT_EQ(a.before, Bytes(original.begin() + a.offset, original.begin() + a.offset + a.before.size()));
    EXPECT_EQ(a.after, Bytes(after.begin() + a.offset, after.begin() + a.offset + a.after.size()));
  }
  // The database and the original live under XDG_DATA_HOME/ternolk.
  EXPECT_TRUE(fs::exists(journal->dataDir() / storeKey(game.path()) / "history.sqlite3"));
  EXPECT_EQ(journal->dataDir(), data.path() / "xdg" / "ternolk");
}

TEST_F(HistoryTest, UndoBringsBackTheExactBytesAndCanItselfBeUndone) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "충성"));
  const Bytes changed = readFile(game.file(kSlot));
  const auto first = entries()[0].id;

  ASSERT_TRUE(history().undo(first));
  EXPECT_EQ(readFile(game.file(kSlot)), original);
  auto all = entries();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].kind, "undo");
  EXPECT_EQ(all[0].undoOf, first);
  EXPECT_EQ(history().checkUndo(first).state, UndoState::AlreadyUndone);

  ASSERT_TRUE(history().undo(all[0].id));  // undo the undo: the change is back
  EXPECT_EQ(readFile(game.file(kSlot)), changed);
  EXPECT_EQ(history().checkUndo(first).state, UndoState::Ready);
  ASSERT_TRUE(history().undo(first));
  EXPECT_EQ(readFile(game.file(kSlot)), original);
}

TEST_F(HistoryTest, UndoUnderALaterOverlappingChangeIsRefusedUntilTheLaterOneIsUndone) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{50}, "첫째"));
  ASSERT_TRUE(folder().write(kSlot, kLoyalty - 1, Bytes{1, 60}, "둘째"));  // overlaps the first
  ASSERT_TRUE(folder().write(kSlot, 100, Bytes{7}, "떨어진 곳"));          // does not
  const Bytes now = readFile(game.file(kSlot));
  auto all = entries();
  const auto first = all[2].id, second = all[1].id;

  auto check = history().checkUndo(first);
  EXPECT_EQ(check.state, UndoState::LaterChanges);
  EXPECT_EQ(check.later, std::vector<std::int64_t>{second});
  EXPECT_NE(check.message.find("#" + std::to_string(second)), std::string::npos) << check.message;
  auto st = history().undo(first);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Other);
  EXPECT_EQ(readFile(game.file(kSlot)), now);
  EXPECT_EQ(entries().size(), 3u);

  ASSERT_TRUE(history().undo(second));
  ASSERT_TRUE(history().undo(first));
  Bytes expected = original;
  expected[100] = 7;
  EXPECT_EQ(readFile(game.file(kSlot)), expected);
}

// A save writes a record's whole area. Its undo puts back only the bytes it
// changed: another program's change elsewhere in the record, and a later save
// of another field of it, stay; a change of the same byte stops the undo.
TEST_F(HistoryTest, UndoPutsBackOnlyTheBytesTheEntryChanged) {
  const auto g42 = gamefiles::save::generalOffset(42);
  auto recordNow = [&] {
    const Bytes file = readFile(game.file(kSlot));
    return Bytes(file.begin() + g42, file.begin() + g42 + 88);
  };
  Bytes loyalty = recordNow();
  loyalty[10] = static_cast<std::uint8_t>(original[kLoyalty] ^ 0x21);
  ASSERT_TRUE(folder().write(kSlot, g42, loyalty, "충성"));
  const auto id = entries()[0].id;
  testing::patchFile(game.file(kSlot), g42 + 38, Bytes{1, 0});  // another program: 명성
  Bytes war = recordNow();
  war[2] = static_cast<std::uint8_t>(war[2] ^ 0x11);
  ASSERT_TRUE(folder().write(kSlot, g42, war, "무력"));  // a later save of another field
  const Bytes before = readFile(game.file(kSlot));

  EXPECT_EQ(history().checkUndo(id).state, UndoState::Ready) << history().checkUndo(id).message;
  ASSERT_TRUE(history().undo(id));
  Bytes expected = before;
  expected[kLoyalty] = original[kLoyalty];
  EXPECT_EQ(readFile(game.file(kSlot)), expected);

  // Redone, then the same byte changed by another program: refused, nothing written.
  ASSERT_TRUE(folder().write(kSlot, g42, loyalty, "충성"));
  const auto again = entries()[0].id;
  testing::patchFile(game.file(kSlot), kLoyalty, Bytes{3});
  const Bytes outside = readFile(game.file(kSlot));
  EXPECT_EQ(history().checkUndo(again).state, UndoState::ChangedOutside);
  EXPECT_FALSE(history().undo(again));
  EXPECT_EQ(readFile(game.file(kSlot)), outside);
}

TEST_F(HistoryTest, UndoOverBytesChangedOutsideIsRefusedUnlessTheUserAgreed) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "충성"));
  const auto id = entries()[0].id;
  testing::patchFile(game.file(kSlot), kLoyalty, Bytes{12});  // another program
  const Bytes outside = readFile(game.file(kSlot));

  EXPECT_EQ(history().checkUndo(id).state, UndoState::ChangedOutside);
  EXPECT_FALSE(history().undo(id));
  EXPECT_EQ(readFile(game.file(kSlot)), outside);
  ASSERT_TRUE(history().undo(id, true));
  EXPECT_EQ(readFile(game.file(kSlot)), original);
  auto all = entries();
  EXPECT_EQ(all[0].areas[0].before, Bytes{12});  // what was overwritten is kept
}

TEST_F(HistoryTest, UnknownIdsAndUnreadableFilesAreRefusedWithMessages) {
  auto st = history().undo(12345);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Range);
  EXPECT_NE(st.error().message.find("12345"), std::string::npos);

  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}));
  const auto id = entries()[0].id;
  fs::rename(game.file(kSlot), game.file("moved.sav"));
  auto check = history().checkUndo(id);
  EXPECT_EQ(check.state, UndoState::FileProblem);
  EXPECT_NE(check.message.find(kSlot), std::string::npos);
}

TEST_F(HistoryTest, FailedJournalCommitPreventsTheGameFileWrite) {
  // A data folder that cannot be made (its parent is a file) fails even for root.
  testing::writeFile(data.path() / "blocked", Bytes{1});
  testing::setEnv("XDG_DATA_HOME", (data.path() / "blocked"));
  restart();
  auto st = folder().write(kSlot, kLoyalty, Bytes{99}, "충성");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("변경 기록"), std::string::npos) << st.error().message;
  EXPECT_NE(st.error().message.find(kSlot), std::string::npos) << st.error().message;
  EXPECT_EQ(readFile(game.file(kSlot)), original);
  EXPECT_FALSE(folder().replaceWhole(kSlot, Bytes(original.size(), 0), {}));
  EXPECT_EQ(readFile(game.file(kSlot)), original);
}

TEST_F(HistoryTest, FailedDatabaseWriteAfterOpeningPreventsTheGameFileWrite) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{1}));
  const Bytes before = readFile(game.file(kSlot));
  // The database becomes unwritable while open: its folder turns into a file's place.
  const fs::path store = journal->dataDir() / storeKey(game.path());
  restart();
  fs::remove_all(store);
  testing::writeFile(store, Bytes{1});
  auto st = folder().write(kSlot, kLoyalty, Bytes{2});
  ASSERT_FALSE(st);
  EXPECT_EQ(readFile(game.file(kSlot)), before);
}

TEST_F(HistoryTest, TheOriginalIsKeptOnceAndNeverReplacedByLaterWrites) {
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{static_cast<std::uint8_t>(i)}));
  restart();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(folder().write(kSlot, 100 + i, Bytes{0xEE}));
  auto files = history().originals();
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, std::vector<std::string>{kSlot});
  const fs::path kept = journal->dataDir() / storeKey(game.path()) / "originals" / kSlot;
  EXPECT_EQ(readFile(kept), original);
  EXPECT_EQ(entries().size(), 30u);

  // Even when the database is lost (a power cut before its commit reached the
  // disk), the copy made before the first write stays the original.
  restart();
  for (const char* f : {"history.sqlite3", "history.sqlite3-wal", "history.sqlite3-shm"})
    fs::remove(journal->dataDir() / storeKey(game.path()) / f);
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{0x77}));
  EXPECT_EQ(readFile(kept), original);
  ASSERT_TRUE(history().restoreOriginal(kSlot));
  EXPECT_EQ(readFile(game.file(kSlot)), original);
}

TEST_F(HistoryTest, RestoringTheOriginalGivesTheExactFileAndCanBeUndone) {
  game.writeSys();
  const Bytes sysOriginal = readFile(game.file("svd_sys.sav"));
  for (std::uint64_t off : {0u, 500u, 14000u}) ASSERT_TRUE(folder().write("SVD_SYS.SAV", off, Bytes{1, 2, 3}));
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}));
  const Bytes edited = readFile(game.file("svd_sys.sav"));

  ASSERT_TRUE(history().restoreOriginal("svd_sys.sav"));
  EXPECT_EQ(readFile(game.file("svd_sys.sav")), sysOriginal);
  EXPECT_NE(readFile(game.file(kSlot)), original);  // other files stay as they are
  auto all = entries();
  EXPECT_EQ(all[0].kind, "restore");
  EXPECT_EQ(all[0].file, "svd_sys.sav");
  EXPECT_EQ(all[0].areas.size(), 3u);  // only the ranges that differed

  ASSERT_TRUE(history().undo(all[0].id));
  EXPECT_EQ(readFile(game.file("svd_sys.sav")), edited);
  ASSERT_TRUE(history().restoreOriginal("svd_sys.sav"));
  EXPECT_EQ(readFile(game.file("svd_sys.sav")), sysOriginal);

  auto st = history().restoreOriginal("D_sce.s8");  // never written: no original kept
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Missing);
}

// A stop between commit and done leaves a pending entry; the next start
// compares the file with the entry's bytes.
TEST_F(HistoryTest, UnfinishedWritesAreFoundAtStartAndSettled) {
  struct Case {
    const char* name;
    Bytes fileHolds;  // at kLoyalty..+2 after the "stop"
    bool reported;    // offered to the user
    bool kept;        // entry remains
  } cases[] = {
      {"never written", {}, false, false},
      {"fully written", {0xA1, 0xA2, 0xA3}, false, true},
      {"half written", {0xA1, 0xA2, 0x00}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeFile(game.file(kSlot), original);
    const Bytes before(original.begin() + kLoyalty, original.begin() + kLoyalty + 3);
    // The journal commits as GameFolder::write would, then the program "stops".
    auto id = journal->begin(folder(), kSlot, gamefiles::WriteNote{c.name}, {{kLoyalty, before, {0xA1, 0xA2, 0xA3}}});
    ASSERT_TRUE(id);
    Bytes holds = c.fileHolds;
    if (holds.empty()) holds = before;
    holds.resize(3, 0);
    if (std::string(c.name) == "half written") holds[2] = static_cast<std::uint8_t>(before[2] + 1);
    testing::patchFile(game.file(kSlot), kLoyalty, holds);
    restart();

    auto torn = history().settleUnfinished();
    ASSERT_TRUE(torn);
    ASSERT_EQ(torn->size(), c.reported ? 1u : 0u);
    auto all = entries();
    const bool present = !all.empty() && all[0].id == *id;
    EXPECT_EQ(present, c.kept);
    if (!c.reported) {
      if (present) {
        EXPECT_TRUE(all[0].done());
      }
      continue;
    }
    EXPECT_EQ((*torn)[0].entry.id, *id);
    ASSERT_TRUE(history().repairTorn(*id));
    EXPECT_EQ(readFile(game.file(kSlot)), original);
    all = entries();
    EXPECT_EQ(all[0].kind, "repair");
    EXPECT_EQ(all[0].undoOf, *id);
    EXPECT_EQ(all[1].state, kTorn);
    auto again = history().settleUnfinished();  // settled: not asked again
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
  }
}

TEST_F(HistoryTest, ATornWriteCanBeKeptAsFound) {
  const Bytes before(original.begin() + kLoyalty, original.begin() + kLoyalty + 2);
  auto id = journal->begin(folder(), kSlot, gamefiles::WriteNote{"x"}, {{kLoyalty, before, {0xA1, 0xA2}}});
  ASSERT_TRUE(id);
  testing::patchFile(game.file(kSlot), kLoyalty, Bytes{0xA1, static_cast<std::uint8_t>(before[1] ^ 0xFF)});
  const Bytes torn = readFile(game.file(kSlot));
  restart();
  auto found = history().settleUnfinished();
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  ASSERT_TRUE(history().keepTorn(*id));
  EXPECT_EQ(readFile(game.file(kSlot)), torn);
  EXPECT_TRUE(history().settleUnfinished()->empty());
  EXPECT_EQ(history().checkUndo(*id).state, UndoState::NotFinished);
}

TEST_F(HistoryTest, EachGameFolderHasItsOwnHistory) {
  testing::FixtureFolder other;
  other.writeSave(2);
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{1}));
  ASSERT_TRUE(GameFolder(other.path(), session).write(kSlot, kLoyalty, Bytes{2}));
  ASSERT_TRUE(GameFolder(other.path(), session).write(kSlot, kLoyalty, Bytes{3}));
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(History(*journal, GameFolder(other.path())).entries()->size(), 2u);
  EXPECT_NE(storeKey(game.path()), storeKey(other.path()));
  EXPECT_EQ(storeKey(game.path()), storeKey(game.path() / "." / ""));
}

TEST_F(HistoryTest, ReadingTheHistoryOfAFolderNeverWrittenCreatesNothing) {
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(history().originals()->empty());
  EXPECT_TRUE(history().settleUnfinished()->empty());
  EXPECT_EQ(history().checkUndo(1).state, UndoState::Unknown);
  EXPECT_EQ(history().undo(1).error().kind, ErrorKind::Range);
  EXPECT_EQ(history().restoreOriginal(kSlot).error().kind, ErrorKind::Missing);
  EXPECT_FALSE(fs::exists(journal->dataDir()));
}

// A row naming a kept copy that a power cut lost: the copy is made again
// while the file is still the original, and never once a write finished.
TEST_F(HistoryTest, AKeptCopyThatIsGoneIsMadeAgainOnlyWhileTheFileIsStillTheOriginal) {
  const fs::path kept = journal->dataDir() / storeKey(game.path()) / "originals" / kSlot;
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{1}, "충성"));
  const auto first = entries()[0].id;
  // As if the write had never finished: the file as before, its entry dropped by the start-up check.
  testing::patchFile(game.file(kSlot), kLoyalty, Bytes{original[kLoyalty]});
  {
    auto s = journal->store(folder());
    ASSERT_TRUE((*s)->setState(first, kPending));
  }
  fs::remove(kept);
  restart();
  ASSERT_TRUE(history().settleUnfinished()->empty());
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{2}, "충성"));
  EXPECT_EQ(readFile(kept), original);

  // Now a write is done: a copy that goes missing or is cut short is lost, and
  // restoring says so instead of putting back something else.
  testing::writeFile(kept, Bytes(10, 0));
  restart();
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{3}, "충성"));
  EXPECT_EQ(readFile(kept), Bytes(10, 0));
  auto st = history().restoreOriginal(kSlot);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("원본을 잃었습니다"), std::string::npos) << st.error().message;
  fs::remove(kept);
  EXPECT_FALSE(history().restoreOriginal(kSlot));
  EXPECT_EQ(readFile(game.file(kSlot))[kLoyalty], 3);
}

// A second writer of the same folder waits a moment, then is told; nothing is written.
TEST_F(HistoryTest, ASecondWriterWaitsBrieflyThenIsToldAndWritesNothing) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{1}));
  Journal other;  // another program: its own lock file descriptor
  other.setLockWait(std::chrono::milliseconds(200));
  const Bytes before = readFile(game.file(kSlot));
  {
    gamefiles::WriteLock held(folder());  // this process is in the middle of a save
    ASSERT_TRUE(held.status());
    auto st = folder().withJournal(&other).write(kSlot, kLoyalty, Bytes{2});
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().kind, ErrorKind::Busy);
    EXPECT_NE(st.error().message.find("다른 프로그램이 이 게임 폴더의 파일을 쓰고 있어"), std::string::npos);
    EXPECT_EQ(readFile(game.file(kSlot)), before);
  }
  EXPECT_TRUE(folder().withJournal(&other).write(kSlot, kLoyalty, Bytes{2}));
}

// One game folder, however the user spelled it (a trailing separator; on
// Windows the letter case and either separator), has one history and one
// lock; and a file asked for in another letter case is recorded under the
// name it has on disk.
TEST_F(HistoryTest, OneFolderWhateverItsSpellingHasOneHistoryAndOneLock) {
  std::vector<fs::path> spellings = {game.path() / "", game.path() / "." / "", game.path() / "sub" / ".."};
#ifdef _WIN32
  std::string upper = platform::utf8Path(game.path());
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  spellings.push_back(platform::pathFromUtf8(upper + "\\"));
  spellings.push_back(platform::pathFromUtf8(upper + "/"));
#endif
  fs::create_directory(game.path() / "sub");
  Journal other;  // another program
  other.setLockWait(std::chrono::milliseconds(100));
  for (const auto& spelling : spellings) {
    EXPECT_EQ(storeKey(spelling), storeKey(game.path())) << spelling;
    EXPECT_EQ(GameFolder(spelling).key(), GameFolder(game.path()).key()) << spelling;
    gamefiles::WriteLock held(folder());
    ASSERT_TRUE(held.status());
    auto st = GameFolder(spelling).withJournal(&other).write(kSlot, kLoyalty, Bytes{7});
    ASSERT_FALSE(st) << spelling;
    EXPECT_EQ(st.error().kind, ErrorKind::Busy) << spelling;
  }
  EXPECT_EQ(readFile(game.file(kSlot)), original);

  const auto found = folder().find("SVD_02.SAV");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), fs::path(kSlot));
  ASSERT_TRUE(GameFolder(game.path() / "", session).write("SVD_02.SAV", kLoyalty, Bytes{9}));
  const auto all = entries();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].file, kSlot);
  EXPECT_EQ(History(other, GameFolder(spellings.back())).entries()->size(), 1u);
}

// Two files written as one change: one undo puts both back, as one group.
TEST_F(HistoryTest, AGroupOfTwoFilesIsUndoneAsOne) {
  game.writeScenario();
  const Bytes scenario = readFile(game.file("D_sce.s8"));
  {
    gamefiles::WriteGroup group(folder(), "아이템 정의 · 그림");
    ASSERT_TRUE(folder().write("D_sce.s8", 500, Bytes{1, 2, 3}, "그림"));
    ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "아이템 정의"));
    ASSERT_TRUE(group.commit());
  }
  auto all = entries();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].group, all[1].group);
  EXPECT_NE(all[0].group, 0);
  EXPECT_EQ(all[0].groupDescription, "아이템 정의 · 그림");

  // Either entry names the change; both files go back.
  ASSERT_TRUE(history().undo(all[1].id)) << history().checkUndo(all[1].id).message;
  EXPECT_EQ(readFile(game.file(kSlot)), original);
  EXPECT_EQ(readFile(game.file("D_sce.s8")), scenario);
  all = entries();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].group, all[1].group);
  EXPECT_NE(all[0].group, all[2].group);
  EXPECT_EQ(all[0].kind, "undo");
  EXPECT_EQ(history().checkUndo(all[3].id).state, UndoState::AlreadyUndone);
}

// Records side by side but apart: an outside change to the first is not
// blamed on the second, which only touches it.
TEST_F(HistoryTest, AnAreaThatOnlyTouchesAnotherIsNoLaterChangeOfIt) {
  const auto g42 = gamefiles::save::generalOffset(42), g43 = gamefiles::save::generalOffset(43);
  ASSERT_EQ(g43, g42 + 88);
  ASSERT_TRUE(folder().write(kSlot, g42, Bytes(88, 0x42), "장수 42"));
  ASSERT_TRUE(folder().write(kSlot, g43, Bytes(88, 0x43), "장수 43"));
  const auto first = entries()[1].id;
  testing::patchFile(game.file(kSlot), g42 + 87, Bytes{0x99});  // another program, the last byte of 42
  const auto check = history().checkUndo(first);
  EXPECT_EQ(check.state, UndoState::ChangedOutside) << check.message;
  EXPECT_TRUE(check.later.empty());
}

// A later change that was itself undone cancels out with its undo: what stands
// between #1 and its undo is then only what another program wrote, and that is
// what the refusal names, not the undo (#3) as a change to undo first.
TEST_F(HistoryTest, AnUndoneLaterChangeIsNotBlamedForAnOutsideChange) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{50}, "첫째"));
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{60}, "둘째"));
  const auto first = entries()[1].id, second = entries()[0].id;
  ASSERT_TRUE(history().undo(second));
  const auto third = entries()[0].id;
  ASSERT_EQ(entries()[0].undoOf, second);
  EXPECT_EQ(history().checkUndo(first).state, UndoState::Ready);  // #2 and #3 cancel out

  testing::patchFile(game.file(kSlot), kLoyalty, Bytes{12});  // another program
  const auto check = history().checkUndo(first);
  EXPECT_EQ(check.state, UndoState::ChangedOutside) << check.message;
  EXPECT_TRUE(check.later.empty());
  EXPECT_NE(check.message.find("다른 프로그램"), std::string::npos) << check.message;
  EXPECT_EQ(check.message.find("#" + std::to_string(third)), std::string::npos) << check.message;
  const Bytes outside = readFile(game.file(kSlot));
  EXPECT_FALSE(history().undo(first));
  EXPECT_EQ(readFile(game.file(kSlot)), outside);
}

// Permission to overwrite what another program changed is no permission to
// skip later changes or to undo twice.
TEST_F(HistoryTest, UndoWithOverwritePermissionStillRefusesLaterChangesAndSecondUndos) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{50}, "첫째"));
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{60}, "둘째"));
  ASSERT_TRUE(folder().write(kSlot, 100, Bytes{7}, "셋째"));
  auto all = entries();
  const auto first = all[2].id, third = all[0].id;
  ASSERT_TRUE(history().undo(third));
  const struct {
    std::int64_t id;
    UndoState state;
  } cases[] = {{first, UndoState::LaterChanges}, {third, UndoState::AlreadyUndone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const Bytes now = readFile(game.file(kSlot));
    EXPECT_EQ(history().checkUndo(c.id).state, c.state);
    EXPECT_FALSE(history().undo(c.id, true));
    EXPECT_EQ(readFile(game.file(kSlot)), now);
  }
}

// Two writes a stop left half done are offered oldest first, and a write is
// refused naming the oldest.
TEST_F(HistoryTest, TornWritesAreSettledOldestFirst) {
  auto store = journal->store(folder());
  ASSERT_TRUE(store);
  std::vector<std::int64_t> ids;
  for (std::uint64_t at : {kLoyalty, kLoyalty + 200}) {
    const Bytes before(original.begin() + at, original.begin() + at + 2);
    auto id = (*store)->begin(folder(), kSlot, gamefiles::WriteNote{"멈춘 쓰기"}, {{at, before, {0xA1, 0xA2}}});
    ASSERT_TRUE(id);
    ids.push_back(*id);
    testing::patchFile(game.file(kSlot), at, Bytes{0xA1, static_cast<std::uint8_t>(before[1] ^ 0xFF)});
  }
  restart();
  auto torn = history().settleUnfinished();
  ASSERT_TRUE(torn);
  ASSERT_EQ(torn->size(), 2u);
  EXPECT_EQ((*torn)[0].entry.id, ids[0]);
  EXPECT_EQ((*torn)[1].entry.id, ids[1]);
  auto st = folder().write(kSlot, 50, Bytes{1});
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("#" + std::to_string(ids[0]) + " "), std::string::npos) << st.error().message;
}

// A write that fails once its entry was committed leaves no entry waiting
// for the user: the file is known to be as before.
TEST_F(HistoryTest, AWriteThatFailsAfterItsEntryBeganLeavesNoPendingEntry) {
  ASSERT_TRUE(folder().write(kSlot, 100, Bytes{1}, "앞서"));
  const Bytes before = readFile(game.file(kSlot));
  testing::setEnv("TERNOLK_TEST_FAIL_AT", "write");
  auto st = folder().write(kSlot, kLoyalty, Bytes{99}, "실패할 쓰기");
  testing::unsetEnv("TERNOLK_TEST_FAIL_AT");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find(kSlot), std::string::npos) << st.error().message;
  EXPECT_EQ(readFile(game.file(kSlot)), before);
  auto unfinished = history().unfinished();
  ASSERT_TRUE(unfinished);
  EXPECT_TRUE(unfinished->empty());
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "다시"));
}

// The system refusing to put the bytes on the disk fails the write, and the
// bytes before are put back: a write is only done once it is on the disk.
TEST_F(HistoryTest, AWriteWhoseSyncFailsFailsAndPutsTheBytesBack) {
  ASSERT_TRUE(folder().write(kSlot, 100, Bytes{1}, "앞서"));
  const Bytes before = readFile(game.file(kSlot));
  testing::setEnv("TERNOLK_TEST_FAIL_AT", "sync");
  auto st = folder().write(kSlot, kLoyalty, Bytes{99}, "디스크에 닿지 못할 쓰기");
  testing::unsetEnv("TERNOLK_TEST_FAIL_AT");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find(kSlot), std::string::npos) << st.error().message;
  EXPECT_EQ(readFile(game.file(kSlot)), before);
  // Nothing of it counts as done: no entry but the first one is done.
  auto all = entries();
  for (const auto& e : all) {
    if (e.description == "앞서") continue;
    EXPECT_NE(e.state, "done") << e.description;
  }
  EXPECT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "다시"));
}

// The database is data: areas whose sides do not fit together, or offsets
// no file has, are listed as damaged and never written back. Messages name
// the entry and the database, not the game file.
TEST_F(HistoryTest, DamagedEntriesAreNotedAndNeverUndone) {
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {
      {"before emptied", "UPDATE areas SET before = x''"},
      {"after longer", "UPDATE areas SET after = x'010203'"},
      {"negative offset", "UPDATE areas SET offset = -1"},
      {"offset at the end of numbers", "UPDATE areas SET offset = 9223372036854775807"},
      {"no areas", "DELETE FROM areas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::writeFile(game.file(kSlot), original);
    restart();
    fs::remove_all(journal->dataDir());
    restart();
    ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}, "충성"));
    const auto id = entries()[0].id;
    const fs::path db = journal->dataDir() / storeKey(game.path()) / "history.sqlite3";
    {
      auto d = Database::open(db);
      ASSERT_TRUE(d);
      ASSERT_TRUE((*d)->exec(c.sql));
    }
    restart();
    const Bytes now = readFile(game.file(kSlot));
    auto all = entries();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0].damage.empty());
    const auto check = history().checkUndo(id);
    EXPECT_EQ(check.state, UndoState::Damaged);
    EXPECT_NE(check.message.find("#" + std::to_string(id)), std::string::npos) << check.message;
    EXPECT_NE(check.message.find(db.string()), std::string::npos) << check.message;
    EXPECT_EQ(check.message.find(kSlot), std::string::npos) << check.message;
    EXPECT_FALSE(history().undo(id, true));
    EXPECT_EQ(readFile(game.file(kSlot)), now);
  }
}

// A database cut to nothing while kept originals show it held entries is
// never taken for a history that is merely empty.
TEST_F(HistoryTest, ADatabaseFoundEmptiedNextToKeptOriginalsIsSaidSo) {
  ASSERT_TRUE(folder().write(kSlot, kLoyalty, Bytes{99}));
  EXPECT_EQ(history().lostEntries(), "");
  const fs::path dir = journal->dataDir() / storeKey(game.path());
  restart();
  fs::resize_file(dir / "history.sqlite3", 0);
  for (const char* f : {"history.sqlite3-wal", "history.sqlite3-shm"}) fs::remove(dir / f);
  restart();
  EXPECT_TRUE(entries().empty());
  const auto note = history().lostEntries();
  EXPECT_NE(note.find(kSlot), std::string::npos) << note;
  EXPECT_NE(note.find("history.sqlite3"), std::string::npos) << note;
  restart();
  EXPECT_EQ(history().lostEntries(), note);  // and at every later look

  // A new folder's history is empty without a word.
  testing::FixtureFolder other;
  other.writeSave(2);
  ASSERT_TRUE(GameFolder(other.path(), session).write(kSlot, kLoyalty, Bytes{1}));
  EXPECT_EQ(History(*journal, GameFolder(other.path())).lostEntries(), "");
}

TEST(HistoryDataDirectory, FollowsXdgDataHomeElseHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string keepXdg = savedXdg ? savedXdg : "";
#ifdef _WIN32
  testing::setEnv("XDG_DATA_HOME", "C:\\xdg-here");
  EXPECT_EQ(dataDirectory(), fs::path("C:\\xdg-here\\ternolk"));
  testing::setEnv("XDG_DATA_HOME", "");
  testing::setEnv("LOCALAPPDATA", "C:\\Users\\someone\\AppData\\Local");
  EXPECT_EQ(dataDirectory(), fs::path("C:\\Users\\someone\\AppData\\Local\\Ternolk"));
#else
  testing::setEnv("XDG_DATA_HOME", "/tmp/xdg-here");
  EXPECT_EQ(dataDirectory(), fs::path("/tmp/xdg-here/ternolk"));
  testing::setEnv("XDG_DATA_HOME", "");
  testing::setEnv("HOME", "/home/someone");
  EXPECT_EQ(dataDirectory(), fs::path("/home/someone/.local/share/ternolk"));
#endif
  if (savedXdg) testing::setEnv("XDG_DATA_HOME", keepXdg);
  else testing::unsetEnv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace ternolk::history
