// The roster tables over synthetic saves: cells as `show` gives them, edits
// checked whole, CSV round trips, and saves that touch exactly the changed
// bytes in one history entry.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <functional>

#include "changes/describers.h"
#include "gamefiles/city_offsets.h"
#include "cities/city_module.h"
#include "gamefiles/cp949.h"
#include "generals/general_fixture.h"
#include "generals/general_module.h"
#include "history/history.h"
#include "history/journal.h"
#include "tables/csv.h"
#include "tables/record_table.h"
#include "kinds/kind_registry.h"

namespace ternolk::tables {
namespace {

using generals::testfx::GeneralFixture;
using generals::testfx::kSlot;
namespace save = gamefiles::save;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

class TableTest : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
    g.addNewGeneral(5, "오", 300, 70);
    g.setGeneral({.number = 605, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 3});
  }
  std::unique_ptr<RecordTable> generals() {
    auto t = openGenerals(g.folder(), kSlot);
    EXPECT_TRUE(t) << (t ? "" : t.error().message);
    return t ? std::move(*t) : nullptr;
  }
  std::unique_ptr<RecordTable> cities() {
    auto t = openCities(g.folder(), kSlot);
    EXPECT_TRUE(t) << (t ? "" : t.error().message);
    return t ? std::move(*t) : nullptr;
  }
  GeneralFixture g;
};

TEST_F(TableTest, RowsAndCellsAreWhatShowGives) {
  auto t = generals();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rowCount(), 601);  // 0..599 and new general 605
  // A row index is not a general's number: 0..599 fill rows 0..599 and 605 follows directly in row
  // 600. Use `rowOf` and `rowKey` to go between them.
  EXPECT_EQ(t->rowKey(600), 605);
  const int r = t->rowOf(42);
  auto at = [&](const char* key) { return t->cell(r, t->columnOf(key)); };
  EXPECT_EQ(at("name"), "장42");
  EXPECT_EQ(at("force"), "12");
  EXPECT_EQ(at("years_in_service"), "11");
  EXPECT_EQ(at("war"), "42");
  EXPECT_EQ(at("money"), "500");
  EXPECT_EQ(at("status"), "일반");
  EXPECT_EQ(at("office"), "사품관");
  EXPECT_EQ(at("city"), "19");
  EXPECT_EQ(at("tactics"), "5,2,5,2,5,2,5,2,5,2,5,2,5,2,5");
  EXPECT_EQ(at("birth_year"), "");
  // The Korean label and the key lead to the same column.
  EXPECT_EQ(t->columnOf("무력"), t->columnOf("war"));
  EXPECT_EQ(t->cell(t->rowOf(12), t->columnOf("force")), "");
  EXPECT_EQ(t->cell(t->rowOf(12), t->columnOf("status")), "재야");

  auto c = cities();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->rowCount(), 50);
  // City rows count from 0 while cities count from 1, so row 2 is city 3 in the save tests.
  EXPECT_EQ(c->cell(0, c->columnOf("name")), "도시1");
}

TEST_F(TableTest, SortAndFilterByValue) {
  auto t = generals();
  ASSERT_TRUE(t);
  const int war = t->columnOf("war");
  auto all = t->sortedRows(0);
  // Other generals may already stand at 100, so the count is taken first and the edit must raise
  // it by exactly one. The check that 7 is not yet 100 keeps that sum honest.
  const auto hundreds = t->filterRows(war, "=100", all).size();
  ASSERT_NE(t->cell(7, war), "100");
  ASSERT_TRUE(t->setColumn({t->rowOf(7)}, war, "100").empty());
  EXPECT_EQ(t->filterRows(war, "=100", all).size(), hundreds + 1);
  auto sorted = t->sortedRows(war, false);
  // Compared as numbers, since as text "99" would rank above "100".
  for (std::size_t i = 1; i < sorted.size(); ++i)
    EXPECT_GE(std::stoi(t->cell(sorted[i - 1], war)), std::stoi(t->cell(sorted[i], war)));
  // The expected counts come from a plain scan of the cells, independent of the filter. Force is
  // compared as text because a general without one has an empty cell, on which `stoi` would throw.
  std::size_t atLeast = 0, force12 = 0;
  for (int r = 0; r < t->rowCount(); ++r) {
    atLeast += std::stoi(t->cell(r, war)) >= 100;
    force12 += t->cell(r, t->columnOf("force")) == "12";
  }
  EXPECT_EQ(t->filterRows(war, ">=100", all).size(), atLeast);
  EXPECT_EQ(t->filterRows(war, ">= 100", all).size(), atLeast);
  // 42 and 43 both serve force 12. Without this floor, a filter that finds nothing could agree
  // with a scan that finds nothing.
  EXPECT_GE(force12, 2u);
  EXPECT_EQ(t->filterRows(t->columnOf("force"), "12", all).size(), force12);
  // A bare word on a text column matches part of the name: 1 + 10 + 100 = 111. A bare number on
  // the force column, as above, matches only the equal value.
  EXPECT_EQ(t->filterRows(t->columnOf("name"), "장4", all).size(), 111u);  // 장4, 장40..49, 장400..499
}

TEST_F(TableTest, ABatchIsCheckedWholeAndRefusedCellsSayWhy) {
  auto t = generals();
  ASSERT_TRUE(t);
  const int loyalty = t->columnOf("loyalty");
  // 42 and 43 may take 100; money 20000 on 12 is out of range: nothing taken.
  auto faults = t->apply({{t->rowOf(42), loyalty, "100"},
                          {t->rowOf(43), loyalty, "100"},
                          {t->rowOf(12), t->columnOf("money"), "20000"},
                          {t->rowOf(42), t->columnOf("name"), "다른이름"}});
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].key, "money");
  EXPECT_NE(faults[0].message.find("소지금"), std::string::npos) << faults[0].message;
  EXPECT_EQ(faults[1].key, "name");
  EXPECT_FALSE(t->hasChanges());

  // A change of force group needs a status; office only where the status has one.
  faults = t->apply({{t->rowOf(42), t->columnOf("force"), "none"}});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].key, "force");
  EXPECT_TRUE(
      t->apply({{t->rowOf(42), t->columnOf("force"), "none"}, {t->rowOf(42), t->columnOf("status"), "재야"}}).empty());
  EXPECT_EQ(t->cell(t->rowOf(42), t->columnOf("office")), "");
  // birth_year only for new generals.
  EXPECT_EQ(t->apply({{t->rowOf(42), t->columnOf("birth_year"), "180"}}).size(), 1u);
  EXPECT_TRUE(t->apply({{t->rowOf(605), t->columnOf("birth_year"), "180"}}).empty());
}

TEST_F(TableTest, UnchangedSaveWritesNothingAndABatchIsOneEntryOneUndoRestores) {
  testing::TempDir data;
  testing::setEnv("XDG_DATA_HOME", (data.path() / "xdg"));
  history::Journal journal;
  g.session = std::make_shared<gamefiles::WriteSession>(&journal);
  const Bytes before = testing::readFile(g.saveFile());
  {
    auto t = generals();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->save());
    history::History h(journal, g.folder());
    EXPECT_EQ(h.newestId(), 0);

    const int loyalty = t->columnOf("loyalty");
    ASSERT_TRUE(t->setColumn({t->rowOf(42), t->rowOf(43), t->rowOf(605)}, loyalty, "100").empty());
    ASSERT_TRUE(t->apply({{t->rowOf(605), t->columnOf("face"), "301"}}).empty());
    ASSERT_TRUE(t->save());
    EXPECT_FALSE(t->hasChanges());
  }
  const Bytes after = testing::readFile(g.saveFile());
  std::vector<std::uint64_t> expected = {save::generalOffset(42) + 10, save::generalOffset(43) + 10,
                                         save::generalOffset(605) + 10, save::newGeneralBlockOffset(5) + 48};
  EXPECT_EQ(testing::changedOffsets(before, after), expected);
  EXPECT_EQ(after[save::generalOffset(42) + 10], 100);

  history::History h(journal, g.folder());
  auto entries = h.entries();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  // One area per record, yet the words name each record of the batch.
  const auto words = tables::allDescribers().describe(entries->front());
  for (const char* line : {"장수 42 · 충성", "장수 43 · 충성", "장수 605 · 충성", "장수 605 · 얼굴 300 → 301"})
    EXPECT_NE(std::find_if(words.begin(), words.end(), [&](const std::string& w) { return w.starts_with(line); }),
              words.end())
        << line;
  ASSERT_TRUE(h.undo(h.newestId()));
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
  g.session = gamefiles::WriteSession::unjournaled();
  testing::unsetEnv("XDG_DATA_HOME");
}

TEST_F(TableTest, CitiesSaveOnlyTheChangedField) {
  const Bytes before = testing::readFile(g.saveFile());
  auto c = cities();
  ASSERT_TRUE(c);
  auto faults = c->apply({{2, c->columnOf("gold"), "12345"}, {3, c->columnOf("population"), "-1"}});
  // The refused population holds back the gold as well, which is why the gold is applied again by
  // itself.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].key, "population");
  ASSERT_TRUE(c->apply({{2, c->columnOf("gold"), "12345"}}).empty());
  ASSERT_TRUE(c->save());
  const Bytes after = testing::readFile(g.saveFile());
  // Gold takes four bytes from +36. Some of them may already equal those of 12345 (0x3039), so the
  // test bounds the offsets instead of listing them.
  for (auto off : testing::changedOffsets(before, after)) {
    EXPECT_GE(off, save::cityOffset(3) + 36);
    EXPECT_LT(off, save::cityOffset(3) + 40);
  }
  EXPECT_EQ(getU32(after, save::cityOffset(3) + 36), 12345u);
}

// Another program writes between the table's read and its save, as between
// an import's read and its write: a field only it changed stays; one the
// import changes too refuses the save, naming the field with both values,
// and nothing is written, unless the user agreed.
TEST_F(TableTest, ASaveKeepsAnotherProgramsFieldAndRefusesOneItChangesToo) {
  const std::uint64_t g42 = save::generalOffset(42), c3 = save::cityOffset(3);
  const struct Case {
    const char* name;
    std::function<std::unique_ptr<RecordTable>()> open;
    std::string csv;
    std::uint64_t theirs;  // a field the import leaves alone
    std::uint64_t same;    // the field it changes; the other program writes 10 there
    Bytes ten;
    std::string line;
  } cases[] = {
      {"generals",
       [&] { return generals(); },
       "number,loyalty\r\n42,77\r\n",
       g42 + 2,
       g42 + 10,
       {10},
       "장수 42 충성: 파일 10, 고친 값 77"},
      {"cities",
       [&] { return cities(); },
       "number,gold\r\n3,77\r\n",
       c3 + 40,
       c3 + 36,
       {10, 0, 0, 0},
       "도시 3 금: 파일 10, 고친 값 77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes start = testing::readFile(g.saveFile());
    auto t = c.open();
    ASSERT_TRUE(t);
    testing::patchFile(g.saveFile(), c.theirs, Bytes{99});  // another program
    testing::patchFile(g.saveFile(), c.same, c.ten);
    const Bytes theirs = testing::readFile(g.saveFile());
    const auto imported = importCsv(*t, bytesOf(c.csv));
    ASSERT_TRUE(imported.faults.empty());
    const Status refused = t->save();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Changed);
    EXPECT_NE(refused.error().message.find(c.line), std::string::npos) << refused.error().message;
    EXPECT_EQ(testing::readFile(g.saveFile()), theirs);
    {
      gamefiles::OverwriteChanged yes(g.session.get());
      const Status saved = t->save();
      ASSERT_TRUE(saved.ok()) << saved.error().message;
    }
    EXPECT_EQ(testing::changedOffsets(theirs, testing::readFile(g.saveFile())), std::vector<std::uint64_t>{c.same});
    testing::writeFile(g.saveFile(), start);
  }
}

// ---- CSV

TEST(Csv, WritesRfc4180WithBomCrlfAndGuardsFormulas) {
  const std::string out = writeCsv({{"number", "name", "skills"},
                                    {"1", "=========", "용맹,귀모"},
                                    {"-2", "say \"hi\"", "-"},
                                    {"3", "+x", "-5"},
                                    {"4", "@a", "a\nb"}},
                                   {true, false, false});
  EXPECT_EQ(out,
            "\xEF\xBB\xBFnumber,name,skills\r\n"
            "1,'=========,\"용맹,귀모\"\r\n"
            "-2,\"say \"\"hi\"\"\",'-\r\n"
            "3,'+x,'-5\r\n"
            "4,'@a,\"a\nb\"\r\n");
  for (std::string cell : {"=========", "+x", "@a", "\tx", "-", "-5", "plain", "'quoted"})
    EXPECT_EQ(unguardCell(guardCell(cell)), cell);
  auto rows = parseCsv(out.substr(3));
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[2][1], "say \"hi\"");
  EXPECT_EQ((*rows)[4][2], "a\nb");
}

TEST(Csv, RefusesWhatIsNotCsvInBoundedMemory) {
  const struct {
    // The UTF-16 case passes its length of 6, since a plain literal would end at its first zero
    // byte.
    std::string bytes;
    const char* says;
  } cases[] = {
      {"number,name\r\n1,\"open", "행 2"},
      {"number,na\"me\r\n", "행 1"},
      {std::string("number\r\n1,") + std::string(10000, 'x') + "\r\n", "행 2, 열 2"},
      {std::string("\xFF\xFEn\0u\0", 6), "UTF-16"},
      {"number\r\n\x80\x80\x80\r\n", "CP949"},
  };
  for (const auto& c : cases) {
    auto text = decodeCsvText(bytesOf(c.bytes));
    std::string message;
    // A file may be refused while decoding or while parsing, and the first error counts. If both
    // steps accept it, the message stays empty and the search below fails.
    if (!text) message = text.error().message;
    else if (auto rows = parseCsv(*text); !rows) message = rows.error().message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.says << " / " << message;
  }
  std::string many = "number\r\n";
  for (int i = 0; i < 100000; ++i) many += "1\r\n";
  auto rows = parseCsv(many);
  ASSERT_FALSE(rows);
  EXPECT_NE(rows.error().message.find("행이 너무 많습니다"), std::string::npos);
}

TEST_F(TableTest, UnchangedExportImportsAsNoChange) {
  auto t = generals();
  ASSERT_TRUE(t);
  const std::string csv = exportCsv(*t);
  auto t2 = generals();
  // The export carries the name column, whose cells cannot be edited, so a cell equal to the
  // table's must pass without a fault.
  auto r = importCsv(*t2, bytesOf(csv));
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  EXPECT_TRUE(r.changes.empty());
  EXPECT_FALSE(t2->hasChanges());
  auto c = cities();
  auto rc = importCsv(*c, bytesOf(exportCsv(*c)));
  EXPECT_TRUE(rc.faults.empty());
  EXPECT_FALSE(c->hasChanges());
}

TEST_F(TableTest, ImportTakesWhatSpreadsheetsGiveBack) {
  const Bytes before = testing::readFile(g.saveFile());
  // LF ends, Korean labels, columns out of order, trailing empty column and rows.
  const std::string utf8 = "무력,number,충성,\n99,42,,\n,43,77,\n,,,\n\n";
  for (bool cp949 : {false, true}) {
    // Opened anew for each encoding: the first round's 99 was never saved, so `before` reads 42
    // again.
    auto t = generals();
    ASSERT_TRUE(t);
    Bytes file = cp949 ? *cp949::encode(utf8) : bytesOf(utf8);
    auto r = importCsv(*t, file);
    ASSERT_TRUE(r.faults.empty()) << r.faults.front();
    // An empty cell means "leave as it is": 42 changes only its war and 43 only its loyalty. Blank
    // rows are skipped.
    ASSERT_EQ(r.changes.size(), 2u);
    // File rows count from 1 with the header as row 1.
    EXPECT_EQ(r.changes[0].fileRow, 2);
    EXPECT_EQ(r.changes[0].before, "42");
    EXPECT_EQ(r.changes[0].after, "99");
    EXPECT_EQ(r.changes[1].after, "77");
  }
  auto t = generals();
  ASSERT_TRUE(importCsv(*t, bytesOf(utf8)).faults.empty());
  ASSERT_TRUE(t->save());
  std::vector<std::uint64_t> expected = {save::generalOffset(42) + 2, save::generalOffset(43) + 10};
  EXPECT_EQ(testing::changedOffsets(before, testing::readFile(g.saveFile())), expected);
}

TEST_F(TableTest, ImportListsEveryRefusedCellWithRowAndColumn) {
  const struct {
    std::string csv;
    std::vector<std::string> faults;
  } cases[] = {
      {"number,war,name\r\n42,101,장42\r\n43,50,바뀐이름\r\n",
       {"행 2, 열 2 (war): 무력 값이 범위(0~100)를 벗어났습니다: 101", "행 3, 열 3 (name): "}},
      {"number,war\r\n999,5\r\n", {"행 2, 열 1 (number): 이 표에 없는 장수입니다: 999"}},
      {"number,war,무력\r\n1,2,3\r\n", {"행 1, 열 3 (war): 같은 열이 두 번 있습니다"}},
      {"war\r\n5\r\n", {"행 1: 열 number(번호)이 없습니다"}},
      {"number,wat\r\n1,2\r\n", {"행 1, 열 2: 알 수 없는 열입니다: wat"}},
      {"number,war\r\n1,2\r\n1,3\r\n", {"행 3, 열 1 (number): 같은 장수(1)이 두 번 있습니다 (행 2)"}},
      {"number,war\r\n1,2,7\r\n", {"행 2, 열 3: 머리글이 없는 열에 값이 있습니다"}},
  };
  for (const auto& c : cases) {
    auto t = generals();
    ASSERT_TRUE(t);
    auto r = importCsv(*t, bytesOf(c.csv));
    ASSERT_EQ(r.faults.size(), c.faults.size()) << c.csv;
    for (std::size_t i = 0; i < c.faults.size(); ++i) EXPECT_TRUE(r.faults[i].starts_with(c.faults[i])) << r.faults[i];
    EXPECT_FALSE(t->hasChanges()) << c.csv;
  }
}

TEST_F(TableTest, GuardedNamesComeBackAsTheyWere) {
  g.fx.setScenarioGeneralName(3, "=", "==", "");
  auto t = generals();
  ASSERT_TRUE(t);
  // Column 1 holds the name, here one that a spreadsheet would take for a formula.
  const std::string name = t->cell(3, 1);
  ASSERT_TRUE(name.starts_with("="));
  const std::string csv = exportCsv(*t, {3});
  // The apostrophe must be in the file, and the import must strip it again: left in place, it
  // would make the name differ and be refused.
  EXPECT_NE(csv.find(",'" + name + ","), std::string::npos) << csv;
  EXPECT_TRUE(importCsv(*t, bytesOf(csv)).faults.empty());
  EXPECT_FALSE(t->hasChanges());
}

}  // namespace
}  // namespace ternolk::tables
