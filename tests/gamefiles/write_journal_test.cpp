// GameFolder's side of the journal: what it hands over before a write, and
// that a refused entry leaves the file untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "gamefiles/game_folder.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// One call the journal received, in order of arrival. Calls that have no file, areas or note leave
// those fields empty.
struct Call {
  std::string what, file, description, kind;
  std::int64_t reverses = 0;
  std::vector<JournalArea> areas;
  Bytes fileAtCall;  // the game file's bytes when the journal was called
};

class RecordingJournal : public WriteJournal {
public:
  explicit RecordingJournal(fs::path gameFile) : gameFile_(std::move(gameFile)) {}
  std::vector<Call> calls;
  bool refuse = false;
  int locked = 0;  // lock depth now
  int lockedAtBegin = -1;
  std::int64_t groupAtBegin = 0;

  Status lock(const GameFolder&) override {
    ++locked;
    return Status::success();
  }
  void unlock(const GameFolder&) override { --locked; }
  Result<std::int64_t> beginGroup(const GameFolder&, std::string_view description) override {
    calls.push_back({"group", {}, std::string(description), {}, 0, {}, testing::readFile(gameFile_)});
    // A fixed number far above the entry ids of these short tests, so that the two cannot be mixed
    // up in the log.
    return std::int64_t{100};
  }
  Status endGroup(const GameFolder&, std::int64_t group) override {
    calls.push_back({"end group " + std::to_string(group), {}, {}, {}, 0, {}, testing::readFile(gameFile_)});
    return Status::success();
  }
  void dropGroup(const GameFolder&, std::int64_t group) override {
    calls.push_back({"drop group " + std::to_string(group), {}, {}, {}, 0, {}, testing::readFile(gameFile_)});
  }

  Result<std::int64_t> begin(const GameFolder&, std::string_view file, const WriteNote& note,
                             const std::vector<JournalArea>& areas) override {
    calls.push_back({"begin", std::string(file), std::string(note.description), std::string(note.kind), note.reverses,
                     areas, testing::readFile(gameFile_)});
    lockedAtBegin = locked;
    groupAtBegin = note.group;
    // The call is logged before it is refused, so a test can count refused entries as well.
    if (refuse) return Error{ErrorKind::Other, "기록 실패"};
    // The id is the entry's place in the log, counting from 1. An entry begun as the second call
    // gets id 2, and its done or cancel must carry that 2.
    return static_cast<std::int64_t>(calls.size());
  }
  void done(const GameFolder&, std::int64_t id) override {
    calls.push_back({"done " + std::to_string(id), {}, {}, {}, 0, {}, testing::readFile(gameFile_)});
  }
  void cancel(const GameFolder&, std::int64_t id) override {
    calls.push_back({"cancel " + std::to_string(id), {}, {}, {}, 0, {}, testing::readFile(gameFile_)});
  }

private:
  fs::path gameFile_;
};

// Bytes 0, 7, 14, 21 and so on, modulo 256. Neighbours differ, so bytes taken from the wrong
// offset do not pass for the right ones.
Bytes pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
  return b;
}

TEST(WriteJournal, EntryCarriesBeforeAndAfterBytesAndIsDoneOnlyOnceWritten) {
  TempDir dir;
  const Bytes original = pattern(64);
  testing::writeFile(dir / "SVD_02.SAV", original);
  RecordingJournal journal(dir / "SVD_02.SAV");
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);

  // The folder is asked for a lower-case name while the file on disk is in capitals, so the write
  // must find it regardless of case. The second area ends at byte 62 of 64, close to the end but
  // inside.
  ASSERT_TRUE(folder.write("svd_02.sav", {Area{4, {0xAA, 0xBB}}, Area{60, {1, 2, 3}}}, "3번 세이브 · 장수 42 관우"));

  ASSERT_EQ(journal.calls.size(), 2u);
  const Call& begin = journal.calls[0];
  EXPECT_EQ(begin.what, "begin");
  EXPECT_EQ(begin.file, "SVD_02.SAV");  // the name as found in the folder
  EXPECT_EQ(begin.description, "3번 세이브 · 장수 42 관우");
  EXPECT_EQ(begin.kind, "write");
  EXPECT_EQ(begin.fileAtCall, original);  // committed before anything was written
  ASSERT_EQ(begin.areas.size(), 2u);
  EXPECT_EQ(begin.areas[0].offset, 4u);
  EXPECT_EQ(begin.areas[0].before, (Bytes{original[4], original[5]}));
  EXPECT_EQ(begin.areas[0].after, (Bytes{0xAA, 0xBB}));
  EXPECT_EQ(begin.areas[1].before, (Bytes{original[60], original[61], original[62]}));
  EXPECT_EQ(journal.calls[1].what, "done 1");
  // At done the file already holds the new bytes. Together with the check at begin, this puts the
  // write between the two calls.
  EXPECT_EQ(journal.calls[1].fileAtCall, testing::readFile(dir / "SVD_02.SAV"));
  // Exactly the five bytes of the two areas differ, so nothing between or around them was touched.
  EXPECT_EQ(testing::changedOffsets(original, journal.calls[1].fileAtCall),
            (std::vector<std::uint64_t>{4, 5, 60, 61, 62}));
}

// What the programs can get without a journal: a folder made without a
// session, with a session that has none, or a copy of one in a session of its
// own. Each refuses every write of a game file and the file stays as it was;
// the same folder with a journal writes. Only a test build's own session
// writes without one.
TEST(WriteJournal, AFolderWithoutAJournalWritesNothing) {
  TempDir dir;
  const Bytes original = pattern(64);
  testing::writeFile(dir / "SVD_02.SAV", original);
  const GameFolder made(dir.path());
  const struct {
    const char* name;
    GameFolder folder;
  } folders[] = {
      {"made without a session", made},
      {"a session without a journal", GameFolder(dir.path(), std::make_shared<WriteSession>(nullptr, true))},
      {"a copy in a new session",
       ternolk::testing::unjournaledFolder(dir.path()).withSession(std::make_shared<WriteSession>())},
      {"a journal taken away", made.withJournal(nullptr)},
  };
  const Bytes changed(8, 0xEE);
  Bytes whole = original;
  std::copy(changed.begin(), changed.end(), whole.begin() + 8);
  for (const auto& f : folders) {
    SCOPED_TRACE(f.name);
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(way == 0 ? "write" : "replaceWhole");
      auto st = way == 0 ? f.folder.write("svd_02.sav", 8, changed, "장수")
                         : f.folder.replaceWhole("svd_02.sav", whole, WriteNote{"장수"});
      ASSERT_FALSE(st);
      EXPECT_EQ(st.error().message, "변경 기록 없이 열린 폴더라 쓰지 않습니다: svd_02.sav");
      EXPECT_EQ(testing::readFile(dir / "SVD_02.SAV"), original);
    }
  }
  RecordingJournal journal(dir / "SVD_02.SAV");
  ASSERT_TRUE(made.withJournal(&journal).write("svd_02.sav", 8, changed, "장수"));
  EXPECT_EQ(testing::readFile(dir / "SVD_02.SAV")[8], 0xEE);
  ASSERT_TRUE(ternolk::testing::unjournaledFolder(dir.path()).write("svd_02.sav", 8, Bytes{1}, "장수"));
  EXPECT_EQ(testing::readFile(dir / "SVD_02.SAV")[8], 1);
}

TEST(WriteJournal, RefusedEntryMeansNothingIsWrittenAndTheReasonComesBack) {
  TempDir dir;
  const Bytes original = pattern(32);
  testing::writeFile(dir / "f.bin", original);
  RecordingJournal journal(dir / "f.bin");
  journal.refuse = true;
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);

  // Offsets 3 and 4 hold 21 and 28, so writing 9 there is a real change and does reach the
  // journal.
  auto st = folder.write("f.bin", 3, Bytes{9, 9});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().message, "기록 실패");
  EXPECT_EQ(testing::readFile(dir / "f.bin"), original);

  // Replacing a whole file goes through the same gate as writing areas, so a refusal must stop it
  // too.
  st = folder.replaceWhole("f.bin", Bytes(32, 0), WriteNote{"복원"});
  ASSERT_FALSE(st);
  EXPECT_EQ(testing::readFile(dir / "f.bin"), original);
  ASSERT_EQ(journal.calls.size(), 2u);  // two begins, no done
}

TEST(WriteJournal, WritesThatChangeNothingOrFailTheirChecksAreNotJournaled) {
  TempDir dir;
  const Bytes original = pattern(32);
  testing::writeFile(dir / "f.bin", original);
  RecordingJournal journal(dir / "f.bin");
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);

  EXPECT_TRUE(folder.write("f.bin", 2, Bytes{original[2], original[3]}));  // same bytes again
  // Bytes 30 to 32 would need a file of 33 bytes and this one has 32. Game files keep their
  // length, so the write fails before the journal is asked.
  EXPECT_FALSE(folder.write("f.bin", 30, Bytes{1, 2, 3}));                 // would extend
  EXPECT_FALSE(folder.write("missing.bin", 0, Bytes{1}));
  EXPECT_TRUE(folder.replaceWhole("f.bin", original, WriteNote{}));
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_TRUE(folder.writeScratch("_pic1_.bmp", 0, Bytes{1, 2}));  // the program's own bitmaps are never journaled
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_EQ(testing::readFile(dir / "f.bin"), original);
}

TEST(WriteJournal, CopiesOfAFolderShareTheirSessionAndItsJournal) {
  TempDir dir;
  testing::writeFile(dir / "f.bin", pattern(8));
  RecordingJournal one(dir / "f.bin"), other(dir / "f.bin");
  const GameFolder folder = GameFolder(dir.path()).withJournal(&one);
  const GameFolder copy = folder;
  EXPECT_TRUE(copy.write("f.bin", 0, Bytes{0xFF}));
  EXPECT_TRUE(GameFolder(dir.path(), folder.session()).write("f.bin", 1, Bytes{0xFF}));
  EXPECT_TRUE(folder.withJournal(&other).write("f.bin", 2, Bytes{0xFF}));
  EXPECT_FALSE(GameFolder(dir.path()).write("f.bin", 3, Bytes{0xFF}));  // a session of its own, no journal
  EXPECT_EQ(one.calls.size(), 4u);
  EXPECT_EQ(other.calls.size(), 2u);
}

TEST(WriteJournal, ReplaceWholeSwapsTheFileAtOnceAndRecordsOnlyTheDifferingRanges) {
  TempDir dir;
  const Bytes original = pattern(4096);
  testing::writeFile(dir / "G_MAINDY.S8", original);
  fs::permissions(dir / "G_MAINDY.S8", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // As the system keeps them (Windows has only the read-only attribute).
  const auto perms = fs::status(dir / "G_MAINDY.S8").permissions();
  RecordingJournal journal(dir / "G_MAINDY.S8");
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);

  Bytes replacement = original;
  replacement[10] ^= 1;
  replacement[20] ^= 1;    // within the gap of the first: one area
  replacement[3000] ^= 1;  // far away: an area of its own
  ASSERT_TRUE(folder.replaceWhole("g_maindy.s8", replacement, WriteNote{"원본으로 복원", 0, "restore"}));

  EXPECT_EQ(testing::readFile(dir / "G_MAINDY.S8"), replacement);
  ASSERT_EQ(journal.calls.size(), 2u);
  EXPECT_EQ(journal.calls[0].kind, "restore");
  ASSERT_EQ(journal.calls[0].areas.size(), 2u);
  EXPECT_EQ(journal.calls[0].areas[0].offset, 10u);
  EXPECT_EQ(journal.calls[0].areas[0].before.size(), 11u);
  EXPECT_EQ(journal.calls[0].areas[1].offset, 3000u);
  EXPECT_EQ(journal.calls[0].areas[1].after, Bytes{replacement[3000]});
  // Nothing left behind; the file keeps its permissions.
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"G_MAINDY.S8"});
  EXPECT_EQ(fs::status(dir / "G_MAINDY.S8").permissions(), perms);

  auto st = folder.replaceWhole("G_MAINDY.S8", Bytes(10, 0), WriteNote{});  // never a different length
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("G_MAINDY.S8"), std::string::npos);
  EXPECT_EQ(testing::readFile(dir / "G_MAINDY.S8"), replacement);
}

// Differences 31 equal bytes apart are one area; 32 apart, two.
TEST(WriteJournal, DifferingAreasJoinAcrossAGapOf31AndSplitAt32) {
  for (std::size_t gap : {31u, 32u}) {
    Bytes a(100, 0), b(100, 0);
    b[10] = 1;
    // The 1 steps over the first differing byte. With a gap of 31 the second difference is at 42
    // and bytes 11 to 41 are equal; with 32 it is at 43.
    b[10 + 1 + gap] = 1;
    EXPECT_EQ(differingAreas(a, b).size(), gap == 31 ? 1u : 2u) << gap;
  }
}

TEST(WriteJournal, DifferingAreasJoinCloseRunsAndCoverEveryDifference) {
  Bytes a(200, 0), b(200, 0);
  for (std::size_t i : {0u, 5u, 100u, 199u}) b[i] = 1;
  // With a gap of 8, bytes 0 and 5 join, as only four equal bytes lie between them. 100 and 199
  // stay apart. 199 is the last byte, so an area still open at the end of the data must be closed
  // there.
  auto areas = differingAreas(a, b, 8);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].offset, 0u);
  EXPECT_EQ(areas[0].after.size(), 6u);
  EXPECT_EQ(areas[1].offset, 100u);
  EXPECT_EQ(areas[2].offset, 199u);
  // Laying the new bytes over the old must give the new file exactly; a difference left out of the
  // areas would be missing from the journal and could not be put back.
  Bytes rebuilt = a;
  for (const auto& r : areas) std::copy(r.after.begin(), r.after.end(), rebuilt.begin() + r.offset);
  EXPECT_EQ(rebuilt, b);
  EXPECT_TRUE(differingAreas(a, a).empty());
}

TEST(WriteJournal, TheLockIsHeldFromTheReadOfTheBytesBeforeUntilDone) {
  TempDir dir;
  testing::writeFile(dir / "svd_00.sav", pattern(32));
  RecordingJournal journal(dir / "svd_00.sav");
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);
  ASSERT_TRUE(folder.write("svd_00.sav", 3, Bytes{9}));
  // Depth 1 at begin shows that the lock was taken before the entry, not by it, and just once.
  EXPECT_EQ(journal.lockedAtBegin, 1);
  EXPECT_EQ(journal.locked, 0);  // and let go afterwards
}

// What an editor read minutes ago is compared with the file under the lock:
// bytes another program changed are not overwritten unless the user said so.
TEST(WriteJournal, BytesChangedByAnotherProgramSinceTheyWereReadStopTheWrite) {
  TempDir dir;
  const Bytes original = pattern(64);
  testing::writeFile(dir / "svd_00.sav", original);
  RecordingJournal journal(dir / "svd_00.sav");
  GameFolder folder(dir.path(), std::make_shared<WriteSession>(&journal, true));
  ASSERT_TRUE(folder.read("svd_00.sav", 8, 16));
  ASSERT_TRUE(folder.write("svd_00.sav", 10, Bytes{1, 2}));  // its own write is no outside change
  testing::patchFile(dir / "svd_00.sav", 20, Bytes{0xEE});   // another program
  const Bytes theirs = testing::readFile(dir / "svd_00.sav");

  auto st = folder.write("svd_00.sav", 18, Bytes{5, 5, 5, 5});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Changed);
  EXPECT_NE(st.error().message.find("svd_00.sav"), std::string::npos);
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav"), theirs);
  EXPECT_TRUE(folder.write("svd_00.sav", 40, Bytes{7}));  // bytes never read are not in question
  {
    OverwriteChanged yes(folder.session().get());
    EXPECT_TRUE(folder.write("svd_00.sav", 18, Bytes{5, 5, 5, 5}));
  }
  folder.session()->setRememberReads(false);

  // The same through bytes the writer names.
  const Bytes now = testing::readFile(dir / "svd_00.sav");
  const std::vector<Bytes> stale{Bytes{0, 0}};
  WriteNote note{"저장"};
  note.expected = stale;
  st = folder.write("svd_00.sav", {Area{0, {1, 1}}}, note);
  EXPECT_EQ(st.error().kind, ErrorKind::Changed);
  const std::vector<Bytes> right{Bytes{now[0], now[1]}};
  note.expected = right;
  EXPECT_TRUE(folder.write("svd_00.sav", {Area{0, {1, 1}}}, note));
}

// The compared range ends where the read and the write end: a change of
// only its last byte is caught, whether the bytes were remembered or named.
TEST(WriteJournal, AnOutsideChangeOfTheLastByteOfTheRangeIsCaught) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "remembered");
    TempDir dir;
    const Bytes original = pattern(64);
    testing::writeFile(dir / "svd_00.sav", original);
    RecordingJournal journal(dir / "svd_00.sav");
    // The session remembers in one round and not in the other, so each way of detecting a change
    // is tested without help from the other.
    GameFolder folder(dir.path(), std::make_shared<WriteSession>(&journal, !named));
    auto read = folder.read("svd_00.sav", 8, 16);
    ASSERT_TRUE(read);
    // The read covers bytes 8 to 23, and 23 is its last. A comparison one byte short would miss
    // this change.
    testing::patchFile(dir / "svd_00.sav", 23, Bytes{0xEE});  // another program
    const Bytes theirs = testing::readFile(dir / "svd_00.sav");
    // The edit still holds the old byte 23, so letting it through would silently undo the other
    // program's change.
    Bytes mine = *read;
    mine[0] ^= 1;  // the user's change, at the range's start
    WriteNote note{"저장"};
    const std::vector<Bytes> expected{*read};
    if (named) note.expected = expected;
    auto st = folder.write("svd_00.sav", {Area{8, mine}}, note);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().kind, ErrorKind::Changed);
    EXPECT_EQ(testing::readFile(dir / "svd_00.sav"), theirs);
  }
}

TEST(WriteJournal, AGroupIsOneChangeAndPutsBackWhatItWroteWhenNotCommitted) {
  TempDir dir;
  const Bytes a0 = pattern(32), b0(32, 3);
  testing::writeFile(dir / "svd_00.sav", a0);
  testing::writeFile(dir / "D_sce.s8", b0);
  RecordingJournal journal(dir / "svd_00.sav");
  GameFolder folder = GameFolder(dir.path()).withJournal(&journal);
  {
    WriteGroup group(folder, "아이템 정의 · 그림");
    ASSERT_TRUE(group.status());
    ASSERT_TRUE(folder.write("svd_00.sav", 1, Bytes{9, 9}));
    EXPECT_EQ(journal.groupAtBegin, 100);
    ASSERT_TRUE(GameFolder(dir.path() / ".", folder.session()).write("D_sce.s8", 4, Bytes{8}));  // any spelling
    EXPECT_EQ(journal.groupAtBegin, 100);
    // not committed: both files go back, the entries and the group are dropped
  }
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav"), a0);
  EXPECT_EQ(testing::readFile(dir / "D_sce.s8"), b0);
  std::vector<std::string> what;
  for (const auto& c : journal.calls) what.push_back(c.what);
  EXPECT_EQ(what, (std::vector<std::string>{"group", "begin", "done 2", "begin", "done 4", "cancel 4", "cancel 2",
                                            "drop group 100"}));
  EXPECT_EQ(journal.locked, 0);

  {
    WriteGroup group(folder, "두 파일");
    ASSERT_TRUE(folder.write("svd_00.sav", 1, Bytes{9, 9}));
    ASSERT_TRUE(group.commit());
  }
  EXPECT_EQ(journal.calls.back().what, "end group 100");
  {
    // Committed but still alive: later writes are no part of it.
    WriteGroup group(folder, "두 파일");
    ASSERT_TRUE(folder.write("svd_00.sav", 2, Bytes{6}));
    EXPECT_EQ(journal.groupAtBegin, 100);
    ASSERT_TRUE(group.commit());
    ASSERT_TRUE(folder.write("svd_00.sav", 3, Bytes{6}));
    EXPECT_EQ(journal.groupAtBegin, 0);
  }
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav")[3], 6);
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav")[1], 9);
  ASSERT_TRUE(folder.write("svd_00.sav", 5, Bytes{4}));
  EXPECT_EQ(journal.groupAtBegin, 0);  // after the group, writes stand alone again

  // Without a journal (a test's own session) a group still puts back what it wrote.
  GameFolder plain = ternolk::testing::unjournaledFolder(dir.path());
  const Bytes a1 = testing::readFile(dir / "svd_00.sav");
  {
    WriteGroup group(plain, "두 파일");
    ASSERT_TRUE(plain.write("svd_00.sav", 0, Bytes{1, 2, 3}));
    ASSERT_TRUE(group.rollback());
  }
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav"), a1);
}

TEST(WriteJournal, AFailedWriteSaysWhatTheSystemSaid) {
  const struct {
    int err;
    const char* words;
  } cases[] = {{EIO, "입출력 오류"},
               {ENOSPC, "디스크 공간 부족"},
               {EROFS, "읽기 전용 파일 시스템"},
               {EACCES, "읽기 전용이거나 다른 프로그램이 사용 중"}};
  for (const auto& c : cases) {
    const auto e = writeError("svd_00.sav", c.err);
    EXPECT_EQ(e.kind, ErrorKind::ReadOnly);
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("svd_00.sav"), std::string::npos);
  }
}

TEST(WriteJournal, OnlyTheGamesOwnFileNamesCountAsGameFiles) {
  for (const char* ok : {"svd_00.sav", "SVD_08.SAV", "svd_sys.sav", "d_sce.s8", "G_MAINDY.S8", "P_main.s8"})
    EXPECT_TRUE(isGameFileName(ok)) << ok;
  for (const char* bad :
       {"../svd_00.sav", "/etc/passwd", "svd_09.sav", "sub/D_sce.s8", "", "_pic1_.bmp", "svd_00.sav/"})
    EXPECT_FALSE(isGameFileName(bad)) << bad;
}

}  // namespace
}  // namespace ternolk::gamefiles
