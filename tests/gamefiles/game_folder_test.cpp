#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamefiles/game_folder.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

TEST(GameFolder, FindsFilesWhateverTheirLetterCase) {
  TempDir dir;
  testing::writeFile(dir / "D_SCE.S8", Bytes(10, 1));
  testing::writeFile(dir / "svd_03.SAV", Bytes{});
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
  for (const char* name : {"D_sce.s8", "d_sce.s8", "D_SCE.S8"}) {
    auto p = folder.find(name);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->filename(), "D_SCE.S8");
  }
  EXPECT_TRUE(folder.slotExists(*Slot::fromDigit(3)));  // a zero-length save counts as existing
  EXPECT_FALSE(folder.slotExists(*Slot::fromDigit(2)));
  EXPECT_FALSE(Slot::fromDigit(9));  // there is no tenth slot
  EXPECT_FALSE(Slot::fromDigit(-1));
}

TEST(GameFolder, ReadsAreasAndNamesTheFileOnFailure) {
  TempDir dir;
  testing::writeFile(dir / "a.bin", Bytes{1, 2, 3, 4, 5});
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
  auto r = folder.read("a.bin", 1, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (Bytes{2, 3, 4}));

  struct Case {
    const char* name;
    std::uint64_t offset;
    std::size_t length;
    ErrorKind kind;
  } cases[] = {
      {"missing.bin", 0, 1, ErrorKind::Missing},
      {"a.bin", 3, 3, ErrorKind::Short},
      {"a.bin", 100, 1, ErrorKind::Short},
  };
  for (const auto& c : cases) {
    auto bad = folder.read(c.name, c.offset, c.length);
    ASSERT_FALSE(bad) << c.name;
    EXPECT_EQ(bad.error().kind, c.kind);
    EXPECT_NE(bad.error().message.find(c.name), std::string::npos) << bad.error().message;
  }
}

TEST(GameFolder, WriteChangesOnlyTheNamedBytes) {
  TempDir dir;
  Bytes original(64);
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i);
  testing::writeFile(dir / "SVD_00.SAV", original);
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
  ASSERT_TRUE(folder.write("svd_00.sav", {Area{4, {0xAA, 0xBB}}, Area{60, {0xCC, 0xDD, 0xEE, 0xFF}}}));
  Bytes after = testing::readFile(dir / "SVD_00.SAV");
  ASSERT_EQ(after.size(), original.size());
  EXPECT_EQ(testing::changedOffsets(original, after), (std::vector<std::uint64_t>{4, 5, 60, 61, 62, 63}));
  // Wrote the existing file, made no new one (listed: Windows finds "svd_00.sav" in "SVD_00.SAV").
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SVD_00.SAV"});
}

TEST(GameFolder, RefusesToExtendCreateOrWriteReadOnlyFilesAndWritesNothing) {
  TempDir dir;
  Bytes original(16, 7);
  testing::writeFile(dir / "f.bin", original);
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());

  // The second area would extend the file: the first must not be written either.
  auto st = folder.write("f.bin", {Area{0, {1}}, Area{15, {1, 2}}});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Short);
  EXPECT_EQ(testing::readFile(dir / "f.bin"), original);

  st = folder.write("new.bin", 0, Bytes{1});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Missing);
  EXPECT_FALSE(fs::exists(dir / "new.bin"));

  fs::permissions(dir / "f.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  st = folder.write("f.bin", 0, Bytes{1});
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::ReadOnly);
  EXPECT_NE(st.error().message.find("f.bin"), std::string::npos);
  EXPECT_EQ(testing::readFile(dir / "f.bin"), original);
}

TEST(GameFolder, ScratchFilesMayBeCreatedAndExtended) {
  TempDir dir;
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
  ASSERT_TRUE(folder.writeScratch("_pic1_.bmp", 2, Bytes{9, 9}));
  EXPECT_EQ(testing::readFile(dir / "_pic1_.bmp"), (Bytes{0, 0, 9, 9}));
  ASSERT_TRUE(folder.writeScratch("_PIC1_.BMP", 0, Bytes{1}));  // finds the same file
  EXPECT_EQ(testing::readFile(dir / "_pic1_.bmp"), (Bytes{1, 0, 9, 9}));
}

// Two names of the game that reach one file: a write through either would
// change the other unseen (svd_sys.sav's new generals landing in D_sce.s8, slot
// 1's save changing slot 2's). Refused naming both, both files as they were.
TEST(GameFolder, RefusesToWriteAGameFileThatAnotherGameFileNameReaches) {
  struct Case {
    const char* what;
    const char* target;  // the file that exists
    const char* link;    // the name made to reach it
    const char* written;
    bool hard;
  };
  const Case cases[] = {
      {"hard link between two saves", "svd_01.sav", "svd_00.sav", "svd_00.sav", true},
#ifndef _WIN32  // symbolic links need privileges there
      {"symbolic link, write through the link", "D_sce.s8", "svd_sys.sav", "svd_sys.sav", false},
      {"symbolic link, write to its target", "D_sce.s8", "svd_sys.sav", "D_sce.s8", false},
      {"link in another letter case", "SVD_01.SAV", "Svd_00.Sav", "svd_01.sav", false},
      {"scratch bitmap linked to a game file", "G_MAINDY.S8", "_pic1_.bmp", "_pic1_.bmp", false},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Bytes original(64, 7);
    testing::writeFile(dir / c.target, original);
    if (c.hard) fs::create_hard_link(dir / c.target, dir / c.link);
    else fs::create_symlink(c.target, dir / c.link);
    GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
    const bool scratch = std::string_view(c.written) == "_pic1_.bmp";
    const Status st =
        scratch ? folder.writeScratch(c.written, 0, Bytes{1, 2}) : folder.write(c.written, 0, Bytes{1, 2});
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().message.find(c.target), std::string::npos) << st.error().message;
    EXPECT_NE(st.error().message.find(c.link), std::string::npos) << st.error().message;
    EXPECT_EQ(testing::readFile(dir / c.target), original);
    if (scratch) continue;
    EXPECT_FALSE(folder.replaceWhole(c.target, Bytes(64, 1), WriteNote{}));
    EXPECT_EQ(testing::readFile(dir / c.target), original);
  }
#ifndef _WIN32
  // A link from outside the folder to one game file alone is just that file.
  TempDir dir, elsewhere;
  testing::writeFile(elsewhere / "scenario.bin", Bytes(64, 7));
  fs::create_symlink(elsewhere / "scenario.bin", dir / "D_sce.s8");
  EXPECT_TRUE(ternolk::testing::unjournaledFolder(dir.path()).write("D_sce.s8", 0, Bytes{1, 2}));
#endif
}

// The file an error is about travels as a field, not only inside its words.
TEST(GameFolder, AnErrorNamesItsFileAsAField) {
  TempDir dir;
  testing::writeFile(dir / "svd_01.sav", Bytes(4, 0));
  GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
  EXPECT_EQ(folder.read("D_sce.s8", 0, 1).error().file, "D_sce.s8");
  EXPECT_EQ(folder.read("svd_01.sav", 2, 4).error().file, "svd_01.sav");
  EXPECT_EQ(folder.write("svd_01.sav", 3, Bytes{1, 2}).error().file, "svd_01.sav");
}

}  // namespace
}  // namespace ternolk::gamefiles
