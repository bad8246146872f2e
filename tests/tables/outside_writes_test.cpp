// A table's save against another program's write into the same records
// between the table's read and its save: a field only the other program
// changed keeps its new value, a field both changed is refused unasked.
#include <gtest/gtest.h>

#include "cities/city_module.h"
#include "demo/demo_game.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "generals/general_module.h"
#include "items/item_module.h"
#include "items/item_record.h"
#include "newgenerals/newgeneral_module.h"
#include "records/kind.h"
#include "support/test_support.h"
#include "kinds/kind_registry.h"

namespace ternolk::tables {
namespace {

namespace fs = std::filesystem;
namespace gf = gamefiles;

// A kind declared by its rows alone (eight records of eight bytes the
// program's own kinds do not read), saved through the declared kinds' store.
constexpr records::FieldSpec kGold{"gold", "금", 0, 2, false, 1, 0, 60000};
const records::KindDeclaration& declaredKind() {
  static const std::vector<records::KeyRow> rows = {
      {.key = "number", .label = "번호", .readOnly = true, .number = true},
      records::plainRow(kGold),
  };
  static const records::KindDeclaration kind{.command = "force",
                                             .word = "군세",
                                             .file = "svd_00.sav",
                                             .base = gf::save::kOwnerTable,
                                             .recordSize = 8,
                                             .recordCount = 8,
                                             .rows = rows};
  return kind;
}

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
  // A kind of the registry, or (nullptr) the declared kind above.
  std::unique_ptr<RecordTable> open(const KindModule* kind) {
    auto t = kind ? openTable(*kind, ternolk::testing::unjournaledFolder(dir.path()), gf::Slot::fromNumber(1))
                  : openDeclared(ternolk::testing::unjournaledFolder(dir.path()), declaredKind());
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

// Another program writes into a field the roster saves after the store read
// the file and before its write (the lock does not stop a program that takes
// none): the save is refused, nothing is written, and the question names the
// record and the field with the file's value and the typed one, for every kind.
TEST_F(OutsideWrites, AWriteBetweenTheStoresReadAndItsWriteIsNamedByTheField) {
  struct Case {
    const char* what;
    const KindModule* kind;
    std::int64_t key;
    const char* column;
    const char* value;  // typed
    const char* file;
    Bytes theirs;      // what the other program writes into the field (13, as long as the field)
    const char* line;  // how the question names the field
  };
  const std::vector<Case> cases = {
      {"general", &generalModule(), 42, "loyalty", "77", "svd_00.sav", {13}, "장수 42 충성: 파일 13, 고친 값 77"},
      {"city", &cityModule(), 3, "gold", "77", "svd_00.sav", {13, 0}, "도시 3 금: 파일 13, 고친 값 77"},
      {"item definition", &itemModule(), 3, "power", "9", "D_sce.s8", {13}, " 능력: 파일 13, 고친 값 9"},
      {"item owner", &itemModule(), 3, "owner", "77", "svd_00.sav", {13, 0}, " 소유: 파일 13, 고친 값 77"},
      {"new general, system record",
       &newGeneralModule(),
       600,
       "charm",
       "7",
       "svd_sys.sav",
       {13},
       " 매력: 파일 13, 고친 값 7"},
      {"new general, scenario record",
       &newGeneralModule(),
       5,
       "war",
       "7",
       "D_sce.s8",
       {13},
       " 무력: 파일 13, 고친 값 7"},
      {"a declared kind", nullptr, 3, "gold", "77", "svd_00.sav", {13, 0}, "군세 3 금: 파일 13, 고친 값 77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    auto t = open(c.kind);
    ASSERT_TRUE(t);
    const int row = t->rowOf(c.key), column = t->columnOf(c.column);
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    ASSERT_NE(t->cell(row, column), c.value);
    // Where the field lies in its file.
    std::uint64_t at = 0;
    if (!c.kind) at = gf::save::kOwnerTable + 8 * 3;
    else if (c.kind == &generalModule()) at = gf::save::generalOffset(42) + 10;
    else if (c.kind == &cityModule()) at = gf::save::cityOffset(3) + 36;
    else if (std::string(c.column) == "power") at = gf::scenario::itemOffset(3) + items::kPowerOffset;
    else if (std::string(c.column) == "owner")
      at = gf::save::itemOwnerOffset(std::stoi(t->cell(row, t->columnOf("number"))));
    else {
      const int record = std::stoi(t->cell(row, t->columnOf("record")));
      at = std::string(c.file) == "svd_sys.sav" ? gf::sysfile::kRecords + gf::sysfile::kRecordSize * record + 65
                                                : gf::scenario::generalOffset(record) + 45;
    }
    ASSERT_TRUE(t->apply({{row, column, c.value}}).empty());
    const Bytes start = testing::readFile(dir / c.file);
    Bytes theirs = start;
    for (std::size_t i = 0; i < c.theirs.size(); ++i) theirs[at + i] = c.theirs[i];
    Status st = Status::success();
    {
      testing::WriteUnderTheSave other(dir / c.file, at, c.theirs);
      st = t->save();
    }
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().kind, ErrorKind::Changed);
    EXPECT_NE(st.error().message.find(c.line), std::string::npos) << st.error().message;
    EXPECT_EQ(testing::readFile(dir / c.file), theirs);
  }
}

}  // namespace
}  // namespace ternolk::tables
