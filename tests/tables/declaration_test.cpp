// The kind declarations and the one presenter: every table's columns are its
// declaration's rows, references read as people read them and filters match
// what a cell shows; a row added to a declaration reaches the table, its
// saves and CSV with no other edit.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "changes/describers.h"
#include "cities/city_module.h"
#include "cities/city_kind.h"
#include "cities/city_record.h"
#include "gamefiles/city_offsets.h"
#include "generals/general_fixture.h"
#include "generals/general_keys.h"
#include "generals/general_kind.h"
#include "generals/general_module.h"
#include "items/item_kind.h"
#include "newgenerals/newgeneral_keys.h"
#include "newgenerals/newgeneral_kind.h"
#include "records/presenter.h"
#include "tables/csv.h"
#include "kinds/kind_registry.h"
#include "tables/record_table.h"

namespace ternolk::tables {
namespace {

using generals::testfx::GeneralFixture;
using generals::testfx::kSlot;
using records::KeyRow;
using records::Refers;
namespace save = gamefiles::save;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

records::Presenter samplePresenter() {
  records::Presenter p;
  p.setRulers({{12, "장11"}, {2, "배달 공열"}});
  p.setForces({2, 12, 5, 68});
  p.setCityNames({"낙양", "계", "허창"});
  p.setGeneralNames({{42, "조운"}});
  p.setOwnerForces({{3, 12}, {4, 68}});
  return p;
}

TEST(Presenter, ReferencesReadAsPeopleReadThem) {
  constexpr std::array<records::NamedValue, 2> words = {{{"scenario", "시나리오"}, {"system", "신장수"}}};
  const KeyRow force{.key = "force", .number = true, .refers = Refers::Force, .noneAllowed = true};
  const KeyRow city{.key = "city", .number = true, .refers = Refers::City};
  const KeyRow owner{.key = "owner", .number = true, .refers = Refers::Owner};
  const KeyRow general{.key = "owner", .number = true, .refers = Refers::General};
  const KeyRow table{.key = "table", .refers = Refers::Named, .words = words};
  const KeyRow plain{.key = "war", .number = true};
  const auto p = samplePresenter();
  const struct {
    const KeyRow& row;
    const char* cell;
    const char* shown;
  } cases[] = {
      {force, "12", "12 · 장11"},
      {force, "5", "5"},
      {force, "", "없음"},
      {force, "68", "없음"},
      {city, "2", "2 · 계"},
      {city, "19", "19"},
      {owner, "3", "3 · 장11"},
      {owner, "68", "없음"},
      {owner, "4", "4"},
      {general, "42", "42 · 조운"},
      {general, "-1", "상인"},
      {general, "7", "7"},
      {table, "scenario", "시나리오"},
      {table, "system", "신장수"},
      {table, "other", "other"},
      {plain, "68", "68"},
  };
  for (const auto& c : cases) EXPECT_EQ(p.shown(c.row, c.cell), c.shown) << c.row.key << "=" << c.cell;
}

TEST(Presenter, AFilterMatchesTheNumberOrAnyPartOfTheWords) {
  const struct {
    const char* cell;
    const char* shown;
    const char* filter;
    bool number;
    bool match;
  } cases[] = {
      {"2", "2 · 배달 공열", "배달", true, true},
      {"2", "2 · 배달 공열", "2", true, true},
      {"12", "12 · 장11", "2", true, false},
      {"12", "12 · 장11", "장1", true, true},
      {"12", "12 · 장11", ">=10", true, true},
      {"12", "12 · 장11", "10-11", true, false},
      {"", "없음", "없음", true, true},
      {"", "없음", ">=0", true, false},
      {"19", "19 · 낙양", "낙양", true, true},
      {"scenario", "시나리오", "시나리오", false, true},
      {"scenario", "시나리오", "scen", false, true},
      {"50", "50", "40-60", true, true},
      // Ranges over negative numbers (money below zero): the dash between
      // the bounds is the first one after a bound's own sign.
      {"-3", "-3", "-5--1", true, true},
      {"-3", "-3", "-5-10", true, true},
      {"-3", "-3", "-2--1", true, false},
      {"-6", "-6", "-5-10", true, false},
      {"11", "11", "-5-10", true, false},
      {"-5", "-5", "-5--1", true, true},
      {"-1", "-1", "-5 - -1", true, true},
      {"-3", "-3", "-3", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(records::Presenter::matches(c.cell, c.shown, c.filter, c.number), c.match)
        << c.cell << " / " << c.shown << " ~ " << c.filter;
}

TEST(Presenter, ChoosersOfferTheShownWordsWithNoneWhereAllowed) {
  const auto p = samplePresenter();
  const KeyRow force{.key = "force", .number = true, .refers = Refers::Force, .noneAllowed = true};
  EXPECT_EQ(p.choices(force),
            (std::vector<records::Choice>{{"없음", "없음"}, {"2", "2 · 배달 공열"}, {"12", "12 · 장11"}, {"5", "5"}}));
  KeyRow strict = force;
  strict.noneAllowed = false;
  EXPECT_EQ(p.choices(strict).front(), (records::Choice{"2", "2 · 배달 공열"}));
  const KeyRow city{.key = "city", .number = true, .refers = Refers::City};
  EXPECT_EQ(p.choices(city).back(), (records::Choice{"3", "3 · 허창"}));
  EXPECT_TRUE(p.choices(KeyRow{.key = "war", .number = true}).empty());
}

// Keys and labels name one row each; a row's bytes lie inside the record; a
// plain row's range fits its bytes; help names every key `set` takes.
TEST(KindDeclaration, EveryKindIsConsistent) {
  for (const KindModule* k : kindModules()) {
    const auto& d = k->kind();
    SCOPED_TRACE(std::string(d.command));
    EXPECT_EQ(kindOfCommand(d.command), k);
    std::set<std::string_view> keys, labels;
    for (const auto& r : d.rows) {
      EXPECT_TRUE(keys.insert(r.key).second) << r.key;
      EXPECT_TRUE(labels.insert(r.label).second) << r.label;
      EXPECT_LE(r.offset + r.width, d.recordSize) << r.key;
      if (r.plain) {
        EXPECT_EQ(r.offset, r.plain->offset) << r.key;
        EXPECT_TRUE(records::storedFits(*r.plain, records::storedOf(*r.plain, r.plain->min))) << r.key;
        EXPECT_TRUE(records::storedFits(*r.plain, records::storedOf(*r.plain, r.plain->max))) << r.key;
      }
      if (r.refers == Refers::Named) {
        EXPECT_FALSE(r.words.empty()) << r.key;
      }
      const std::string help = d.keyHelp();
      EXPECT_EQ(help.find(std::string(r.key) + " (" + std::string(r.label) + ") ") != std::string::npos, !r.readOnly)
          << r.key;
    }
  }
}

// `set` reads every key through its declaration row: each row it takes names
// one field of its own, a bad value is refused as that key's value (never as
// an unknown key), and a good one marks exactly the row's field.
TEST(KindDeclaration, SetReadsEveryKeyThroughItsRow) {
  const generals::KeyContext ctx{.curYear = 250, .forces = {12, 68}};
  const auto& general = generals::generalKind();
  // Values each key takes on a new general (600) of force 12 as 일반.
  const std::map<std::string_view, std::string> good = {
      {"force", "12"},
      {"years_in_service", "3"},
      {"status", "일반"},
      {"office", "구품관"},
      {"skills", std::string(gamefiles::kSkillNames[0]) + "," + std::string(gamefiles::kSkillNames[25])},
      {"tactics", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"city", "19"},
      {"birth_year", "190"},
      {"face", "700"}};
  std::set<int> seen;
  for (const auto& row : general.rows) {
    SCOPED_TRACE(std::string(row.key));
    // The field a key writes is its row.
    const generals::GeneralRow self{static_cast<std::size_t>(&row - general.rows.data())};
    if (row.readOnly) {
      EXPECT_TRUE(generals::fieldsOfKey(row.key).none());
      continue;
    }
    generals::GeneralValues v{};
    v.force = 12;
    v.status = 4;
    generals::FieldSet fields;
    const std::string key(row.key);
    auto faults = generals::applyGeneralKeys(600, ctx, {{key, "잘못된값입니다"}}, v, fields);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].key, key);
    EXPECT_EQ(faults[0].error.key, key);  // the error itself names the key as a field
    EXPECT_FALSE(faults[0].error.unknownKey) << faults[0].error.message;

    const std::string text = row.plain ? std::to_string(row.plain->min) : good.at(row.key);
    v = {};
    v.force = 12;
    v.status = 4;
    fields.reset();
    faults = generals::applyGeneralKeys(600, ctx, {{key, text}}, v, fields);
    ASSERT_TRUE(faults.empty()) << faults[0].error.message;
    EXPECT_EQ(fields, generals::fieldsOfKey(row.key));
    EXPECT_EQ(fields.count(), 1u);
    EXPECT_TRUE(fields[generals::bit(self)]);
  }

  const auto& newGeneral = newgenerals::newGeneralKind();
  seen.clear();
  for (const auto& row : newGeneral.rows) {
    SCOPED_TRACE(std::string(row.key));
    if (row.readOnly) continue;
    newgenerals::NewGeneralValues v{};
    newgenerals::FieldSet fields;
    auto st = newgenerals::applyNewGeneralKey(newgenerals::Table::System, v, fields, row.key, "잘못된값입니다");
    ASSERT_FALSE(st);
    EXPECT_FALSE(st.error().unknownKey) << st.error().message;
    EXPECT_TRUE(fields.none());
    // The field a key writes is its row.
    const newgenerals::NewGeneralRow self{static_cast<std::size_t>(&row - newGeneral.rows.data())};
    const std::string good = row.plain              ? std::to_string(row.plain->min)
                             : row.key == "tactics" ? "0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"
                                                    : "";
    st = newgenerals::applyNewGeneralKey(newgenerals::Table::System, v, fields, row.key, good);
    ASSERT_TRUE(st) << st.error().message;
    EXPECT_EQ(fields, newgenerals::FieldSet().set(newgenerals::bit(self)));
  }
  for (const char* key : {"number", "name", "이름", "무력", "nonsense"}) {
    generals::GeneralValues v{};
    generals::FieldSet fields;
    const auto faults = generals::applyGeneralKeys(600, ctx, {{key, "1"}}, v, fields);
    ASSERT_EQ(faults.size(), 1u) << key;
    EXPECT_EQ(faults[0].error.message, std::string("알 수 없는 키입니다: ") + key);
    EXPECT_TRUE(faults[0].error.unknownKey);
    EXPECT_EQ(faults[0].error.key, key);
    newgenerals::NewGeneralValues nv{};
    newgenerals::FieldSet nf;
    const auto st = newgenerals::applyNewGeneralKey(newgenerals::Table::System, nv, nf, key, "1");
    ASSERT_FALSE(st);
    EXPECT_TRUE(st.error().unknownKey);
    EXPECT_EQ(st.error().key, key);
  }
}

// A row without the codec a surface calls would crash that surface (a cell,
// `set`, a save), so every kind's rows have what their place needs, and each
// declaration lists its coded rows in their order.
template <class Coded>
void expectCodecs(const records::KindDeclaration& kind, const Coded& rows) {
  ASSERT_EQ(kind.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i].row;
    SCOPED_TRACE(std::string(kind.command) + " " + std::string(row.key));
    EXPECT_EQ(kind.rows[i].key, row.key);
    ASSERT_TRUE(rows[i].codec);
    EXPECT_TRUE(rows[i].codec->format);
    // A key `set` takes is parsed by its row; a read-only one never is.
    EXPECT_EQ(static_cast<bool>(rows[i].codec->parse), !row.readOnly);
  }
}

TEST(KindDeclaration, EveryRowCarriesItsCodec) {
  expectCodecs(generals::generalKind(), generals::kGeneralRows);
  expectCodecs(cities::cityKind(), cities::kCityRows);
  expectCodecs(items::itemKind(), items::kItemRows);
  expectCodecs(newgenerals::newGeneralKind(), newgenerals::kNewGeneralRows);
  // The new general's editor and history reach a plain number by its row.
  for (auto r : newgenerals::kPlainRows) EXPECT_TRUE(newgenerals::codecOf(r).number) << newgenerals::keyRow(r).key;
}

class DeclaredTables : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 11,
                  .force = 12,
                  .statusClass = 0,
                  .statusCode = 0,
                  .officeGrade = 6});  // the 군주 of force 12: 장11
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
  }
  GeneralFixture g;
};

TEST_F(DeclaredTables, ColumnsAreTheDeclarationsRowsAndCellsReadThroughThePresenter) {
  auto t = openTable(generalModule(), g.folder(), kSlot);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  const auto& d = generalModule().kind();
  ASSERT_EQ(tb.columnCount(), static_cast<int>(d.rows.size()));
  for (int c = 0; c < tb.columnCount(); ++c) {
    EXPECT_EQ(tb.columns()[c].key, d.rows[c].key);
    EXPECT_EQ(tb.columns()[c].label, d.rows[c].label);
  }
  const int force = tb.columnOf("force"), city = tb.columnOf("city");
  const int r42 = tb.rowOf(42), r12 = tb.rowOf(12);
  EXPECT_EQ(tb.displayText(r42, force), "12 · 장11");
  EXPECT_EQ(tb.displayText(r12, force), "없음");
  EXPECT_EQ(tb.displayText(r42, city), "19 · 도시19");
  EXPECT_EQ(tb.recordCaption(r42), "장수 42 장42");
  // Typing the ruler's name finds the same rows as the number.
  std::vector<int> all(tb.rowCount());
  for (int r = 0; r < tb.rowCount(); ++r) all[r] = r;
  EXPECT_EQ(tb.filterRows(force, "장11", all), tb.filterRows(force, "12", all));
  EXPECT_EQ(tb.filterRows(city, "도시19", all), tb.filterRows(city, "19", all));
  EXPECT_FALSE(tb.filterRows(force, "없음", all).empty());
  // The force chooser offers 없음 and the forces by their rulers.
  const auto choices = tb.choices(force);
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices.front(), (records::Choice{"없음", "없음"}));
  EXPECT_NE(std::find(choices.begin(), choices.end(), records::Choice{"12", "12 · 장11"}), choices.end());
  // What a choice sets is what the cell takes: 42 leaves his force (with a status of the no-force group).
  const auto faults = tb.apply({{r42, force, choices.front().stored}, {r42, tb.columnOf("status"), "재야"}});
  ASSERT_TRUE(faults.empty()) << faults.front().message;
  EXPECT_EQ(tb.cell(r42, force), "");
  EXPECT_EQ(tb.displayText(r42, force), "없음");
  // Moving out without a status is refused in Korean words, naming no key.
  const auto refused = tb.apply({{tb.rowOf(11), force, "없음"}});
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused.front().message, "세력이 없어지면 신분을 함께 정해야 합니다 (두령, 동지, 재야, 사망, 미발견)");

  // The cities' table names owners, forces and cities.
  g.setOwnerForce(4, 12);
  auto c = openTable(cityModule(), g.folder(), kSlot);
  ASSERT_TRUE(c) << c.error().message;
  EXPECT_EQ((**c).recordWord(), "도시");
  testing::patchFile(g.saveFile(), save::cityOffset(3), Bytes{4});
  c = openTable(cityModule(), g.folder(), kSlot);
  ASSERT_TRUE(c);
  RecordTable& ct2 = **c;
  EXPECT_EQ(ct2.displayText(2, ct2.columnOf("owner")), "4 · 장11");
  EXPECT_EQ(ct2.displayText(2, ct2.columnOf("force")), "12 · 장11");
  EXPECT_EQ(ct2.displayText(2, ct2.columnOf("number")), "3 · 도시3");
  // Without a slot, a kind that needs one does not open.
  EXPECT_FALSE(openTable(generalModule(), g.folder(), std::nullopt));
}

// A field is one row of its declaration: a city declaration with one row more
// (an uninterpreted word at record offset 20) gives a column, its cells, a
// checked set that writes exactly its bytes, and CSV in both directions.
TEST_F(DeclaredTables, ARowAddedToADeclarationReachesTheTableSavesAndCsv) {
  static constexpr records::FieldSpec kTrial{"trial", "시험", 20, 2, false, 1, 0, 1000};
  const auto& city = cityModule().kind();
  std::vector<KeyRow> rows(city.rows.begin(), city.rows.end());
  rows.push_back(records::plainRow(kTrial));
  records::KindDeclaration extended = city;
  extended.rows = rows;

  testing::patchFile(g.saveFile(), save::cityOffset(3) + 20, Bytes{0x2C, 0x01});  // 300
  const Bytes before = testing::readFile(g.saveFile());
  auto t = openCities(g.folder(), kSlot, extended);
  ASSERT_TRUE(t) << t.error().message;
  RecordTable& tb = **t;
  const int trial = tb.columnOf("시험");
  ASSERT_GE(trial, 0);
  EXPECT_EQ(tb.columns()[trial].key, "trial");
  EXPECT_EQ(tb.cell(2, trial), "300");
  EXPECT_NE(extended.keyHelp().find("trial (시험) 0~1000"), std::string::npos);

  const std::string csv = exportCsv(tb);
  EXPECT_NE(csv.find(",trial\r\n"), std::string::npos);
  // Out of its range: refused with the field's label and range.
  auto refused = tb.apply({{2, trial, "1001"}});
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].message.find("시험"), std::string::npos) << refused[0].message;
  EXPECT_NE(refused[0].message.find("0~1000"), std::string::npos) << refused[0].message;
  auto r = importCsv(tb, bytesOf("number,시험\r\n3,513\r\n"));
  ASSERT_TRUE(r.faults.empty()) << r.faults.front();
  ASSERT_TRUE(tb.save());
  const Bytes after = testing::readFile(g.saveFile());
  EXPECT_EQ(testing::changedOffsets(before, after),
            (std::vector<std::uint64_t>{save::cityOffset(3) + 20, save::cityOffset(3) + 21}));
  EXPECT_EQ(getU16(after, save::cityOffset(3) + 20), 513);

  // The history's words over the same declaration name the new field.
  const auto at = save::cityOffset(3);
  const history::AreaChange area{"svd_02.sav", at, ByteSpan(before).subspan(at, save::kCitySize),
                                 ByteSpan(after).subspan(at, save::kCitySize)};
  history::ChangeWords words;
  changes::describeSaveCities({area}, words, extended);
  EXPECT_EQ(words.lines(), std::vector<std::string>{"도시 3 · 시험 300 → 513"});
  EXPECT_TRUE(words.isNamed(at + 20) && words.isNamed(at + 21));
}

}  // namespace
}  // namespace ternolk::tables
