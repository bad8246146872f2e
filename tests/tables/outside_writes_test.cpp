// A table's save against another program's write into the same records
// between the table's read and its save: a field only the other program
// changed keeps its new value, a field both changed is refused unasked.
#include <gtest/gtest.h>

#include "demo/demo_game.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "items/item_module.h"
#include "items/item_record.h"
#include "newgenerals/newgeneral_module.h"
#include "support/test_support.h"
#include "kinds/kind_registry.h"

namespace ternolk::tables {
namespace {

namespace fs = std::filesystem;
namespace gf = gamefiles;

class OutsideWrites : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    demo_ = new testing::TempDir;
    ASSERT_TRUE(demo::writeDemoFolder(demo_->path()));
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  // The demo's files as they were.
  void fresh() {
    // Removed first: mingw's copy_file refuses to overwrite ("File exists").
    for (const char* f : {"D_sce.s8", "svd_sys.sav", "svd_00.sav"}) {
      fs::remove(dir / f);
      fs::copy_file(demo_->path() / f, dir / f);
    }
  }
  std::unique_ptr<RecordTable> open(const KindModule* kind) {
    auto t = openTable(*kind, ternolk::testing::unjournaledFolder(dir.path()), gf::Slot::fromNumber(1));
    EXPECT_TRUE(t) << t.error().message;
    return t ? std::move(*t) : nullptr;
  }
  static testing::TempDir* demo_;
  testing::TempDir dir;
};
testing::TempDir* OutsideWrites::demo_ = nullptr;

TEST_F(OutsideWrites, AFieldOnlyAnotherProgramChangedIsKeptAndOneBothChangedIsRefused) {
  struct Case {
    const char* what;
    const KindModule* kind;
    std::int64_t key;
    const char* mine;  // the key the table saves
    const char* value;
    const char* theirs;    // the key the other program wrote
    std::uint64_t offset;  // of the record in `file`
    const char* file;
    std::size_t at;  // their byte inside the record
    std::uint8_t byte;
    const char* shown;  // their byte as the table shows it
  };
  const std::uint64_t item3 = gf::scenario::kItems + gf::scenario::kItemSize * 3;
  const std::vector<Case> cases = {
      {"system record: charm saved, war written outside", &newGeneralModule(), 600, "charm", "7", "war", 0,
       "svd_sys.sav", 62, 33, "33"},
      {"scenario record: charm saved, war written outside", &newGeneralModule(), 5, "charm", "7", "war", 0, "D_sce.s8",
       45, 34, "34"},
      {"item: power saved, kind written outside", &itemModule(), 3, "power", "9", "kind", item3, "D_sce.s8",
       items::kKindOffset, 2, "2"},
      {"system record: charm saved and written outside", &newGeneralModule(), 600, "charm", "7", "charm", 0,
       "svd_sys.sav", 65, 55, ""},
      {"item: power saved and written outside", &itemModule(), 3, "power", "9", "power", item3, "D_sce.s8",
       items::kPowerOffset, 55, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    auto t = open(c.kind);
    ASSERT_TRUE(t);
    const int row = t->rowOf(c.key);
    ASSERT_GE(row, 0);
    std::uint64_t offset = c.offset;
    if (c.kind == &newGeneralModule()) {
      const int record = std::stoi(t->cell(row, t->columnOf("record")));
      offset = std::string(c.file) == "svd_sys.sav" ? gf::sysfile::kRecords + gf::sysfile::kRecordSize * record
                                                    : gf::scenario::generalOffset(record);
    }
    ASSERT_NE(t->cell(row, t->columnOf(c.mine)), c.value);
    ASSERT_TRUE(t->apply({{row, t->columnOf(c.mine), c.value}}).empty());
    testing::patchFile(dir / c.file, offset + c.at, Bytes{c.byte});  // another program
    const Bytes theirs = testing::readFile(dir / c.file);
    auto st = t->save();
    if (std::string(c.mine) == c.theirs) {
      ASSERT_FALSE(st);
      EXPECT_EQ(st.error().kind, ErrorKind::Changed) << st.error().message;
      EXPECT_EQ(testing::readFile(dir / c.file), theirs);
    } else {
      ASSERT_TRUE(st) << st.error().message;
      auto back = open(c.kind);
      ASSERT_TRUE(back);
      const int r = back->rowOf(c.key);
      EXPECT_EQ(back->cell(r, back->columnOf(c.mine)), c.value);
      EXPECT_EQ(back->cell(r, back->columnOf(c.theirs)), c.shown);
    }
  }
}

}  // namespace
}  // namespace ternolk::tables
