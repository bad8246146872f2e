// What an import must keep whatever the file holds: every text comes back as
// it was exported, keys and --where numbers are read as typed numbers are,
// the file's encoding faults say what and where, and a flood of refused cells
// is counted instead of collected.
#include <gtest/gtest.h>

#include "gamefiles/city_offsets.h"
#include "gamefiles/item_offsets.h"
#include "cities/city_module.h"
#include "generals/general_fixture.h"
#include "generals/general_module.h"
#include "items/item_fixture.h"
#include "items/item_module.h"
#include "newgenerals/newgeneral_fixture.h"
#include "newgenerals/newgeneral_module.h"
#include "tables/csv.h"
#include "tables/record_table.h"

namespace ternolk::tables {
namespace {

using generals::testfx::GeneralFixture;
using generals::testfx::kSlot;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Texts a spreadsheet would take for formulas, and texts that already begin
// with the guard's "'" (short enough for a 4-byte name part).
const std::vector<std::string> kTrickyTexts = {"'=1", "=1", "'",  "''", "'+x", "+x",  "-", "'-5",
                                               "@a",  "'@", "'a", "a'", "'\t", "\ta", "-5"};

TEST(CsvGuard, EveryTextComesBackAsItWasWritten) {
  for (const std::string& t : kTrickyTexts) {
    EXPECT_EQ(unguardCell(guardCell(t)), t) << t;
    auto rows = parseCsv(writeCsv({{"x", t}}).substr(3));
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_EQ(unguardCell((*rows)[0][1]), t) << t;
  }
  EXPECT_EQ(guardCell("'=1"), "''=1");  // a spreadsheet shows '=1 again
  EXPECT_EQ(guardCell("'a"), "''a");
  EXPECT_EQ(guardCell("a'"), "a'");
}

// Every text a spreadsheet would read as a formula or a signed number gets the
// guard, whatever follows the sign; a cell of a number column never does.
TEST(CsvGuard, TextsThatReadAsFormulasOrSignedNumbersAreGuardedNumbersNever) {
  struct Case {
    std::string text;
    bool guarded;
  };
  const Case cases[] = {
      {"-1", true},  {"+1", true},   {"-", true},   {"=1+1", true}, {"@SUM(A1)", true}, {"\t1", true},
      {"\r1", true}, {"＝1", true},  {"＋1", true}, {"－1", true},  {"＠a", true},      {"'-1", true},
      {"1", false},  {"a-1", false}, {" ", false},  {"  -1", true}, {"조운", false},    {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guardCell(c.text), c.guarded ? "'" + c.text : c.text) << c.text;
    EXPECT_EQ(unguardCell(guardCell(c.text)), c.text) << c.text;
    const std::string csv = writeCsv({{"number", "name"}, {"-1", c.text}}, {true, false});
    auto rows = parseCsv(std::string_view(csv).substr(3));
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_EQ((*rows)[1][0], "-1") << "a number column is never guarded";
    EXPECT_EQ((*rows)[1][1], guardCell(c.text)) << c.text;
  }
}

class CsvRules : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
    g.addNewGeneral(0, "갑", 300, 70);
    g.addNewGeneral(5, "을", 301, 70);
    g.setGeneral({.number = 600, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 3});
    g.setGeneral({.number = 605, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 3});
  }
  std::unique_ptr<RecordTable> generals() {
    auto t = openGenerals(g.folder(), kSlot);
    EXPECT_TRUE(t) << (t ? "" : t.error().message);
    return t ? std::move(*t) : nullptr;
  }
  GeneralFixture g;
};

// Whatever the names hold, an unchanged export is no change for any kind.
TEST_F(CsvRules, AnUnchangedExportIsNoChangeForEveryKindWhateverItsTexts) {
  for (std::size_t i = 0; i < kTrickyTexts.size(); ++i) {
    g.fx.setScenarioGeneralName(static_cast<int>(i) + 1, kTrickyTexts[i], kTrickyTexts[i], "");
    const Bytes name = testing::cp949Field(kTrickyTexts[i], 12);
    testing::patchFile(g.fx.file("D_sce.s8"),
                       gamefiles::scenario::kCityNames + gamefiles::scenario::kCityNameRecordSize * i + 2, name);
  }
  auto check = [](RecordTable& t, const char* kind) {
    const auto r = importCsv(t, bytesOf(exportCsv(t)));
    EXPECT_TRUE(r.faults.empty()) << kind << ": " << r.faults.front();
    EXPECT_TRUE(r.changes.empty()) << kind;
    EXPECT_FALSE(t.hasChanges()) << kind;
  };
  auto t = generals();
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->cell(1, t->columnOf("name")).starts_with("'=")) << t->cell(1, t->columnOf("name"));
  check(*t, "general");
  auto c = openCities(g.folder(), kSlot);
  ASSERT_TRUE(c) << c.error().message;
  ASSERT_EQ((*c)->cell(0, (*c)->columnOf("name")), "'=1");
  check(**c, "city");
  newgenerals::testfx::writeEmptySys(g.fx);
  for (std::size_t i = 0; i < 6; ++i)
    newgenerals::testfx::setSystemName(g.fx, static_cast<int>(i), kTrickyTexts[i], kTrickyTexts[i + 6], "");
  auto n = openNewGenerals(g.folder());
  ASSERT_TRUE(n) << n.error().message;
  check(**n, "newgeneral");

  items::testing::ItemFolder fx;
  fx.writeAll();
  for (std::size_t i = 0; i < kTrickyTexts.size(); ++i) {
    auto definition = items::testing::ItemSpec{static_cast<int>(i), kTrickyTexts[i], 1, 1, 200, 5, 255, 100, 150};
    fx.setItem(static_cast<int>(i), definition);
  }
  auto it = openItems(ternolk::testing::unjournaledFolder(fx.path()), items::testing::kSlot);
  ASSERT_TRUE(it) << it.error().message;
  ASSERT_EQ((*it)->cell(0, (*it)->columnOf("name")), "'=1");
  check(**it, "item");
}

// The key column reads numbers by the one rule of typed numbers, and a key
// between two records of the table is no record (never the next one).
TEST_F(CsvRules, KeysAreTypedNumbersAndAKeyInAGapIsNoRecord) {
  const struct {
    const char* key;
    std::int64_t record;  // -1: refused
    const char* says;
  } cases[] = {
      {"42", 42, ""},
      {" 42", 42, ""},
      {"+42", 42, ""},
      {"42.0", 42, ""},
      {"042", 42, ""},
      {"007", 7, ""},
      {"600", 600, ""},
      {"605", 605, ""},
      {"601", -1, "행 2, 열 1 (number): 이 표에 없는 장수입니다: 601"},
      {"604", -1, "이 표에 없는 장수입니다: 604"},
      {"700", -1, "이 표에 없는 장수입니다: 700"},
      {"-1", -1, "이 표에 없는 장수입니다: -1"},
      {"42.5", -1, "행 2, 열 1 (number): 장수 번호가 아닙니다: \"42.5\""},
      {"４２", -1, "장수 번호가 아닙니다"},
      {"x", -1, "장수 번호가 아닙니다"},
  };
  for (const auto& c : cases) {
    auto t = generals();
    ASSERT_TRUE(t);
    const auto r = importCsv(*t, bytesOf(std::string("number,war\r\n") + c.key + ",77\r\n"));
    if (c.record < 0) {
      ASSERT_EQ(r.faults.size(), 1u) << c.key;
      EXPECT_TRUE(r.faults[0].starts_with(c.says) || r.faults[0].find(c.says) != std::string::npos) << r.faults[0];
      EXPECT_FALSE(t->hasChanges()) << c.key;
      continue;
    }
    ASSERT_TRUE(r.faults.empty()) << c.key << ": " << r.faults.front();
    ASSERT_EQ(r.changes.size(), 1u) << c.key;
    EXPECT_EQ(t->rowKey(r.changes[0].row), c.record) << c.key;
  }
}

TEST_F(CsvRules, RefusedCellsAreListedUpToALimitAndTheRestCounted) {
  // Values refused by their field, and values in columns without a header.
  auto tooHigh = [](int rows) {
    std::string csv = "number,war\r\n";
    for (int r = 0; r < rows; ++r) csv += std::to_string(r) + ",999\r\n";  // no stored byte reads as 999
    return csv;
  };
  auto unnamed = [](int rows) {
    std::string csv = "number,,,\r\n";
    for (int r = 0; r < rows; ++r) csv += std::to_string(r) + ",x,x,x\r\n";
    return csv;
  };
  const struct {
    std::string csv;
    std::size_t more;
    const char* last;  // the 100th line
  } cases[] = {
      {tooHigh(100), 0, "행 101, 열 2 (war): 무력 값이 범위(0~100)를 벗어났습니다: 999"},
      {tooHigh(101), 1, "행 101, 열 2 (war)"},
      {tooHigh(600), 500, "행 101, 열 2 (war)"},
      {unnamed(300), 800, "행 35, 열 2: 머리글이 없는 열에 값이 있습니다"},
  };
  for (const auto& c : cases) {
    auto t = generals();
    ASSERT_TRUE(t);
    const auto r = importCsv(*t, bytesOf(c.csv));
    ASSERT_EQ(r.faults.size(), 100u);
    EXPECT_EQ(r.moreFaults, c.more);
    EXPECT_TRUE(r.faults.back().starts_with(c.last)) << r.faults.back();
    EXPECT_TRUE(r.faults.front().starts_with("행 2, 열 2")) << r.faults.front();
    const auto lines = faultLines(r);
    ASSERT_EQ(lines.size(), c.more ? 101u : 100u);
    if (c.more) {
      EXPECT_EQ(lines.back(), "… 외 " + std::to_string(c.more) + "칸");
    }
    EXPECT_FALSE(t->hasChanges());
  }
}

TEST(CsvText, EncodingFaultsSayWhatAndWhere) {
  const struct {
    std::string bytes;
    std::vector<const char*> says;
  } cases[] = {
      {"\xEF\xBB\xBF\xEF\xBB\xBFnumber\r\n1\r\n", {"UTF-8 표시(BOM)가 두 번 있습니다", "4번째 바이트"}},
      {"\xEF\xBB\xBFnumber\r\n1,\xC0\x80\r\n", {"UTF-8이 아닌 바이트", "14번째 바이트 (0xC0, 2번째 줄)"}},
      {"\xEF\xBB\xBFnumber\r\n1,\xED\xA0\x80\r\n", {"UTF-8이 아닌 바이트", "14번째 바이트 (0xED"}},
      {"number\r\n1,\x80\x80\r\n", {"UTF-8도 CP949도 아닌", "11번째 바이트 (0x80, 2번째 줄)"}},
      {std::string("\xFE\xFF\0n\0u", 6), {"UTF-16"}},
      {std::string("\xFF\xFEn\0u\0", 6), {"UTF-16"}},
      {std::string("\xFF\xFE\0\0n\0\0\0", 8), {"UTF-32"}},
      {std::string("number\r\n1\0", 10), {"텍스트 파일이 아닙니다", "10번째 바이트"}},
  };
  for (const auto& c : cases) {
    auto text = decodeCsvText(bytesOf(c.bytes));
    ASSERT_FALSE(text) << c.says.front();
    for (const char* part : c.says)
      EXPECT_NE(text.error().message.find(part), std::string::npos) << part << " / " << text.error().message;
  }
  // One mark is no fault, and CP949 without a mark is read.
  auto one = decodeCsvText(bytesOf("\xEF\xBB\xBFnumber\r\n"));
  ASSERT_TRUE(one);
  EXPECT_EQ(*one, "number\r\n");
}

TEST(CsvText, ColumnsUpToTheLimitAreRead) {
  auto rowOf = [](int cells) {
    std::string line = "number";
    for (int c = 1; c < cells; ++c) line += ",c" + std::to_string(c);
    return line + "\r\n";
  };
  auto at = parseCsv(rowOf(256));
  ASSERT_TRUE(at) << at.error().message;
  EXPECT_EQ((*at)[0].size(), 256u);
  auto over = parseCsv(rowOf(257));
  ASSERT_FALSE(over);
  EXPECT_NE(over.error().message.find("행 1, 열 257: 열이 너무 많습니다 (최대 256열)"), std::string::npos)
      << over.error().message;
}

// Grade 8, the last office, is a cell like any other grade.
TEST_F(CsvRules, TheHighestOfficeGradeIsItsName) {
  g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 8, .location = 18});
  g.setGeneral({.number = 43, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 7, .location = 18});
  auto t = generals();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->cell(42, t->columnOf("office")), "일품관");
  EXPECT_EQ(t->cell(43, t->columnOf("office")), "이품관");
}

// --where compares numbers as typed numbers are read, and refuses a value
// that is no number instead of matching nothing.
TEST_F(CsvRules, WhereReadsNumbersByTheOneRule) {
  auto t = generals();
  ASSERT_TRUE(t);
  auto plain = t->rowsWhere({{"war", "42"}, {"number", "42"}});
  ASSERT_TRUE(plain);
  ASSERT_EQ(*plain, std::vector<int>{42});
  for (const char* same : {"42.0", " 42 ", "+42", "042", "42.00"}) {
    auto rows = t->rowsWhere({{"war", same}, {"number", "42"}});
    ASSERT_TRUE(rows) << same << ": " << rows.error().message;
    EXPECT_EQ(*rows, *plain) << same;
  }
  for (const char* bad : {"４２", "=42", "abc", "", "4 2", "42,43"}) {
    auto rows = t->rowsWhere({{"war", bad}});
    ASSERT_FALSE(rows) << bad;
    EXPECT_NE(rows.error().message.find("war 값이 숫자가 아닙니다"), std::string::npos) << rows.error().message;
  }
  for (const char* none : {"none", "없음"}) {
    auto noForce = t->rowsWhere({{"force", none}, {"number", "12"}});
    ASSERT_TRUE(noForce) << none;
    EXPECT_EQ(*noForce, std::vector<int>{12}) << none;
  }
  auto unknown = t->rowsWhere({{"wat", "1"}});
  EXPECT_FALSE(unknown);
}

// An item's owner -1 (상인) is read back from text wherever the table shows it.
TEST(ItemOwners, TheMerchantIsAnOwnerFromText) {
  items::testing::ItemFolder fx;
  fx.writeAll();  // items 200.. belong to no general
  const gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(fx.path());
  const Bytes before = testing::readFile(fx.saveFile());
  auto t = openItems(folder, items::testing::kSlot);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  EXPECT_EQ(tb.cell(210, tb.columnOf("owner")), "-1");
  auto merchants = tb.rowsWhere({{"owner", "-1"}});
  ASSERT_TRUE(merchants);
  EXPECT_EQ(merchants->size(), 55u);  // 200..254
  EXPECT_EQ(merchants->front(), 200);

  auto r = importCsv(tb, bytesOf("position,owner\r\n5,-1\r\n6,-2\r\n"));
  ASSERT_EQ(r.faults.size(), 1u);
  EXPECT_TRUE(r.faults[0].starts_with("행 3, 열 2 (owner): 소유 장수 번호 값이 범위(-1~699)")) << r.faults[0];
  r = importCsv(tb, bytesOf("position,owner\r\n5,-1\r\n210,7\r\n"));
  ASSERT_TRUE(r.faults.empty()) << r.faults.front();
  ASSERT_TRUE(tb.save());
  EXPECT_EQ(fx.owner(5), -1);
  EXPECT_EQ(fx.owner(210), 7);
  const auto o5 = gamefiles::save::itemOwnerOffset(5), o210 = gamefiles::save::itemOwnerOffset(210);
  EXPECT_EQ(testing::changedOffsets(before, testing::readFile(fx.saveFile())),
            (std::vector<std::uint64_t>{o5, o5 + 1, o210, o210 + 1}));
}

}  // namespace
}  // namespace ternolk::tables
