#include <gtest/gtest.h>

#include <filesystem>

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
      {&kCsvExport, "old.csv", true},     {&kCsvExport, "OLD.CSV", true},      {&kCsvExport, "new.csv", true},
      {&kCsvExport, "face.png", false},   {&kCsvExport, "Notes.TXT", false},  {&kCsvExport, "sam8.exe", false},
      {&kCardExport, "face.png", true},   {&kCardExport, "old.csv", false},   {&kCardExport, "d_SCE.s8", false},
      {&kPictureExport, "x.bmp", true},   {&kPictureExport, "_PIC2_.BMP", false}, {&kPictureExport, "face.png", true},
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

}  // namespace
}  // namespace ternolk::gamefiles
