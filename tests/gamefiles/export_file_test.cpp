#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <map>

#include "gamefiles/export_file.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// The file beside the target has a short name of its own: a target whose
// name is as long as a file name may be is still written, and nothing else is
// left in its folder.
TEST(ExportRule, ALongFileNameIsWrittenAndNothingIsLeftBeside) {
  TempDir dir;
  for (const auto* kind : {&kCsvExport, &kCardExport, &kPictureExport, &kDemoExport}) {
    SCOPED_TRACE(std::string(kind->word));
    std::string name(240, 'a');
    name.replace(name.size() - 4, 4, ".png");
    const fs::path file = dir / name;
    ASSERT_TRUE(writeExport(*kind, file, Bytes{1, 2, 3}));
    EXPECT_EQ(testing::readFile(file), (Bytes{1, 2, 3}));
    ASSERT_TRUE(writeExport(*kind, file, Bytes{4}));  // and replaced whole
    EXPECT_EQ(testing::readFile(file), (Bytes{4}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    fs::remove(file);
  }
}

// A file of the export's own kind in the game folder may be replaced; every
// other file there is the game's, in any letter case.
TEST(ExportRule, OnlyFilesOfTheExportsOwnKindInTheGameFolderMayBeReplaced) {
  TempDir dir;
  for (const char* name : {"SAM8.EXE", "D_sce.s8", "notes.txt", "old.csv", "face.png", "_pic2_.bmp"})
    testing::writeFile(dir / name, Bytes{9});
  const GameFolder folder(dir.path());
  struct Case {
    const ExportKind* kind;
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {&kCsvExport, "old.csv", true},   {&kCsvExport, "OLD.CSV", true},         {&kCsvExport, "new.csv", true},
      {&kCsvExport, "face.png", false}, {&kCsvExport, "Notes.TXT", false},      {&kCsvExport, "sam8.exe", false},
      {&kCardExport, "face.png", true}, {&kCardExport, "old.csv", false},       {&kCardExport, "d_SCE.s8", false},
      {&kPictureExport, "x.bmp", true}, {&kPictureExport, "_PIC2_.BMP", false}, {&kPictureExport, "face.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind->word) + " " + c.name);
    const auto st = checkExportTarget(*c.kind, folder, dir / c.name);
    EXPECT_EQ(st.ok(), c.allowed) << (st ? "" : st.error().message);
    if (!st) {
      EXPECT_EQ(st.error().kind, ErrorKind::Range);
    }
  }
}

// Every entry under `dir`: its kind and permissions, and a regular file's bytes.
std::map<std::string, std::pair<Bytes, unsigned>> snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<Bytes, unsigned>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto st = fs::symlink_status(e.path());
    out[fs::relative(e.path(), dir).string()] = {
        fs::is_regular_file(st) ? testing::readFile(e.path()) : Bytes{},
        static_cast<unsigned>(st.permissions()) | static_cast<unsigned>(st.type()) << 16};
  }
  return out;
}

// A scratch bitmap is written only as a regular file of its own: never
// through a link to SAM8.EXE, a game file or anything else, never a folder,
// FIFO or read-only file (the suite runs as root, whom the system's check lets
// by). Each is refused naming the file, as the folder's error, with every
// file of the folder and outside it as it was, and no file left beside.
TEST(ScratchRule, AScratchBitmapThatIsNotARegularFileOfItsOwnIsRefusedWithNothingChanged) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& game, const fs::path& outside)> make;  // makes game/_pic1_.bmp
    const char* reason;
  };
  const Case cases[] = {
#ifndef _WIN32  // symbolic links need privileges there, and there are no FIFOs
      {"symbolic link to SAM8.EXE", [](auto& g, auto&) { fs::create_symlink("SAM8.EXE", g / "_PIC1_.BMP"); },
       "링크입니다: SAM8.EXE"},
      {"symbolic link to a game file", [](auto& g, auto&) { fs::create_symlink(g / "D_sce.s8", g / "_pic1_.bmp"); },
       "링크입니다"},
      {"symbolic link out of the folder",
       [](auto& g, auto& o) { fs::create_symlink(o / "mine.bmp", g / "_pic1_.bmp"); }, "링크입니다"},
      {"dangling symbolic link", [](auto& g, auto& o) { fs::create_symlink(o / "none.bmp", g / "_pic1_.bmp"); },
       "링크입니다"},
      {"FIFO", [](auto& g, auto&) { ::mkfifo((g / "_pic1_.bmp").c_str(), 0644); }, "파이프(FIFO)입니다"},
#endif
      {"hard link to SAM8.EXE", [](auto& g, auto&) { fs::create_hard_link(g / "SAM8.EXE", g / "_pic1_.bmp"); },
       "같은 파일입니다: SAM8.EXE"},
      {"hard link to a game file", [](auto& g, auto&) { fs::create_hard_link(g / "D_sce.s8", g / "_Pic1_.bmp"); },
       "같은 파일입니다: D_sce.s8"},
      {"hard link to another scratch bitmap",
       [](auto& g, auto&) { fs::create_hard_link(g / "_pic2_.bmp", g / "_pic1_.bmp"); }, "같은 파일입니다: _pic2_.bmp"},
      {"read-only file",
       [](auto& g, auto&) {
         testing::writeFile(g / "_pic1_.bmp", Bytes(64, 3));
         fs::permissions(g / "_pic1_.bmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "읽기 전용 파일입니다"},
      {"folder", [](auto& g, auto&) { fs::create_directory(g / "_pic1_.bmp"); }, "폴더입니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir game, outside;
    for (const char* name : {"SAM8.EXE", "D_sce.s8", "G_MAINDY.S8", "_pic2_.bmp"})
      testing::writeFile(game / name, Bytes(100, static_cast<std::uint8_t>(name[0])));
    testing::writeFile(outside / "mine.bmp", Bytes(100, 'm'));
    c.make(game.path(), outside.path());
    const auto gameBefore = snapshot(game.path()), outsideBefore = snapshot(outside.path());
    const GameFolder folder(game.path());
    const Status checked = checkScratchTarget(folder, "_pic1_.bmp");
    EXPECT_FALSE(checked);
    for (std::uint64_t offset : {0, 1078}) {
      const Status st = folder.writeScratch("_pic1_.bmp", offset, Bytes(6198 - offset, 0x42));
      ASSERT_FALSE(st);
      EXPECT_EQ(st.error().kind, ErrorKind::ReadOnly);
      EXPECT_NE(st.error().message.find("그림 임시 파일을 쓸 수 없습니다: "), std::string::npos) << st.error().message;
      EXPECT_NE(st.error().message.find(c.reason), std::string::npos) << st.error().message;
      EXPECT_EQ(st.error().file, "_pic1_.bmp");
    }
    EXPECT_EQ(snapshot(game.path()), gameBefore);
    EXPECT_EQ(snapshot(outside.path()), outsideBefore);
    // Windows removes no file that carries the read-only attribute.
    for (const auto& e : fs::directory_iterator(game.path()))
      if (!fs::is_symlink(e.symlink_status())) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  }
}

// What the rule writes: a new bitmap, part of one with the rest kept, and a
// bitmap that a file outside the folder shares (a hard link) replaced by a
// file of its own, the outside file untouched. Nothing is left beside it.
TEST(ScratchRule, AScratchBitmapIsWrittenWholeAsAFileOfItsOwn) {
  TempDir game, outside;
  const GameFolder folder(game.path());
  ASSERT_TRUE(folder.writeScratch("_pic1_.bmp", 0, Bytes{1, 2, 3, 4}));
  ASSERT_TRUE(folder.writeScratch("_PIC1_.BMP", 2, Bytes{9}));  // the same file in another letter case
  EXPECT_EQ(testing::readFile(game / "_pic1_.bmp"), (Bytes{1, 2, 9, 4}));
  ASSERT_TRUE(folder.writeScratch("_pic1_.bmp", 0, Bytes{7, 7}));  // the header alone keeps the pixels
  EXPECT_EQ(testing::readFile(game / "_pic1_.bmp"), (Bytes{7, 7, 9, 4}));

  testing::writeFile(outside / "kept.bmp", Bytes(8, 5));
  fs::create_hard_link(outside / "kept.bmp", game / "_pic2_.bmp");
  ASSERT_TRUE(folder.writeScratch("_pic2_.bmp", 4, Bytes{6}));
  EXPECT_EQ(testing::readFile(game / "_pic2_.bmp"), (Bytes{5, 5, 5, 5, 6, 5, 5, 5}));
  EXPECT_EQ(testing::readFile(outside / "kept.bmp"), Bytes(8, 5));
  EXPECT_FALSE(fs::equivalent(outside / "kept.bmp", game / "_pic2_.bmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(game.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace ternolk::gamefiles
