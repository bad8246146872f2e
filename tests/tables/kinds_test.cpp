// The item and new-general tables: an unchanged round trip writes nothing, a
// changed cell writes exactly its field in the file it belongs to.
#include <gtest/gtest.h>

#include <filesystem>

#include "items/item_fixture.h"
#include "items/item_module.h"
#include "newgenerals/newgeneral_fixture.h"
#include "newgenerals/newgeneral_module.h"
#include "newgenerals/newgeneral_record.h"
#include "tables/csv.h"
#include "tables/record_table.h"

namespace ternolk::tables {
namespace {

// Drives the item and new-general tables the way a user's spreadsheet would: CSV text goes through
// importCsv, save() follows, and the game files are read back. Each test builds its files in a
// fixture folder and copies their bytes before it opens the table. The bytes on disk are then
// compared with those copies, so a stray write anywhere in a file shows up, not just a wrong value
// in the edited field. Imports that must be refused run before the good one on the same table, and
// its byte comparison also shows that nothing from them was saved.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(ItemTable, DefinitionsAndOwnersGoToTheirOwnFiles) {
  items::testing::ItemFolder fx;
  fx.writeAll();
  const gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(fx.path());
  const Bytes scenBefore = testing::readFile(fx.scenarioFile()), saveBefore = testing::readFile(fx.saveFile());

  auto t = openItems(folder, items::testing::kSlot);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  EXPECT_EQ(tb.rowCount(), items::kItemCount);
  EXPECT_EQ(tb.cell(5, tb.columnOf("name")), "보물5");
  EXPECT_EQ(tb.cell(5, tb.columnOf("owner")), "5");
  EXPECT_EQ(tb.cell(5, tb.columnOf("owner_name")), "장5");
  EXPECT_EQ(tb.cell(2, tb.columnOf("skill")), "");  // none

  // Unchanged export: nothing changes, nothing is written.
  auto same = importCsv(tb, bytesOf(exportCsv(tb)));
  EXPECT_TRUE(same.faults.empty());
  EXPECT_FALSE(tb.hasChanges());

  auto r = importCsv(tb, bytesOf("position,능력,owner,kind_name\r\n5,77,300,\r\n6,,,명마\r\n"));
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_TRUE(r.faults[0].starts_with("행 3, 열 4 (kind_name): ")) << r.faults[0];
  r = importCsv(tb, bytesOf("position,능력,owner\r\n5,77,300\r\n7,101,\r\n"));
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_TRUE(r.faults[0].starts_with("행 3, 열 2 (power): 능력")) << r.faults[0];
  r = importCsv(tb, bytesOf("position,능력,owner\r\n5,77,300\r\n"));
  ASSERT_TRUE(r.faults.empty()) << r.faults[0];
  ASSERT_TRUE(tb.save());
  EXPECT_EQ(testing::changedOffsets(scenBefore, testing::readFile(fx.scenarioFile())),
            std::vector<std::uint64_t>{gamefiles::scenario::itemOffset(5) + items::kPowerOffset});
  const auto owner = gamefiles::save::itemOwnerOffset(5);
  EXPECT_EQ(testing::changedOffsets(saveBefore, testing::readFile(fx.saveFile())),
            (std::vector<std::uint64_t>{owner, owner + 1}));
  EXPECT_EQ(fx.owner(5), 300);

  // Without a slot there are no owner columns.
  auto defs = openItems(folder, std::nullopt);
  ASSERT_TRUE(defs);
  EXPECT_EQ((*defs)->columnOf("owner"), -1);
}

// A definition and an owner saved together: when the save file cannot be
// written, the scenario file's record is put back too.
TEST(ItemTable, DefinitionsAndOwnersAreWrittenBothOrNeither) {
  items::testing::ItemFolder fx;
  fx.writeAll();
  const gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(fx.path());
  const Bytes scenBefore = testing::readFile(fx.scenarioFile()), saveBefore = testing::readFile(fx.saveFile());
  auto t = openItems(folder, items::testing::kSlot);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  auto r = importCsv(tb, bytesOf("position,power,owner\r\n5,77,300\r\n"));
  ASSERT_TRUE(r.faults.empty()) << r.faults[0];
  std::filesystem::permissions(fx.saveFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const Status st = tb.save();
  std::filesystem::permissions(fx.saveFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find(fx.saveFile().filename().string()), std::string::npos) << st.error().message;
  EXPECT_EQ(testing::readFile(fx.scenarioFile()), scenBefore);
  EXPECT_EQ(testing::readFile(fx.saveFile()), saveBefore);
}

TEST(NewGeneralTable, ScenarioAndSystemRowsWriteTheirOwnRecords) {
  testing::FixtureFolder fx;
  fx.writeScenario();
  newgenerals::testfx::writeEmptySys(fx);
  newgenerals::testfx::setSystemName(fx, 3, "조", "운", "자룡");
  const gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(fx.path());
  const Bytes scenBefore = testing::readFile(fx.file("D_sce.s8")),
              sysBefore = testing::readFile(fx.file("svd_sys.sav"));

  auto t = openNewGenerals(folder);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  EXPECT_EQ(tb.rowCount(), 599);  // 598 scenario generals and system record 3
  const int sys = tb.rowOf(600);
  ASSERT_GE(sys, 0);
  EXPECT_EQ(tb.cell(sys, tb.columnOf("table")), "system");
  EXPECT_EQ(tb.cell(sys, tb.columnOf("surname")), "조");
  EXPECT_EQ(tb.cell(0, tb.columnOf("war_exp")), "");  // system records only

  EXPECT_TRUE(importCsv(tb, bytesOf(exportCsv(tb))).faults.empty());
  EXPECT_FALSE(tb.hasChanges());
  auto r = importCsv(tb, bytesOf("position,war_exp\r\n10,5\r\n"));
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_NE(r.faults[0].find("신장수(system)에만"), std::string::npos) << r.faults[0];

  r = importCsv(tb, bytesOf("position,war\r\n10,99\r\n600,98\r\n"));
  ASSERT_TRUE(r.faults.empty()) << r.faults[0];
  ASSERT_TRUE(tb.save());
  using newgenerals::newGeneralRow;
  using newgenerals::Table;
  const auto scenWar =
      gamefiles::scenario::generalOffset(10) + newgenerals::fieldOf(Table::Scenario, newGeneralRow("war"))->offset;
  EXPECT_EQ(testing::changedOffsets(scenBefore, testing::readFile(fx.file("D_sce.s8"))),
            std::vector<std::uint64_t>{scenWar});
  const auto sysRec = newgenerals::testfx::systemOffset(3);
  const auto changed = testing::changedOffsets(sysBefore, testing::readFile(fx.file("svd_sys.sav")));
  ASSERT_FALSE(changed.empty());
  for (auto off : changed) {
    EXPECT_GE(off, sysRec);
    EXPECT_LT(off, sysRec + newgenerals::kSystemRecordSize);
  }
  EXPECT_EQ(testing::readFile(
                fx.file("svd_sys.sav"))[sysRec + newgenerals::fieldOf(Table::System, newGeneralRow("war"))->offset],
            98);
}

}  // namespace
}  // namespace ternolk::tables
