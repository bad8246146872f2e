// The general's rows: each field is one row with its codec, and the rules
// that tie fields together hold whatever order the keys come in.
#include <gtest/gtest.h>

#include "generals/general_fixture.h"
#include "generals/general_keys.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"
#include "generals/general_store.h"

namespace ternolk::generals {
namespace {

// A row without the codec a surface calls would crash that surface (the
// table's cells, `set`, a save), so every row has what its place needs.
TEST(GeneralRows, EveryRowHasTheCodecItsSurfacesCall) {
  const auto& kind = generalKind();
  ASSERT_EQ(kind.rows.size(), kGeneralRowCount);
  for (GeneralRow r : allGeneralRows()) {
    const records::KeyRow& row = keyRow(r);
    SCOPED_TRACE(std::string(row.key));
    EXPECT_EQ(kind.rows[r.index].key, row.key);  // the declaration lists the rows in their order
    EXPECT_EQ(generalRowOf(row.key), r);
    const GeneralCodec& c = codecOf(r);
    EXPECT_TRUE(c.format);
    if (row.readOnly) {
      EXPECT_FALSE(c.parse);
      EXPECT_FALSE(c.write);
      EXPECT_TRUE(fieldsOfKey(row.key).none());
    } else {
      EXPECT_TRUE(c.parse);
      EXPECT_TRUE(c.read);
      EXPECT_TRUE(c.write);
      EXPECT_EQ(fieldsOfKey(row.key), FieldSet().set(bit(r)));
    }
  }
}

struct Applied {
  std::vector<KeyFault> faults;
  GeneralValues values;
  FieldSet fields;
};

Applied apply(int number, GeneralValues v, const std::vector<std::pair<std::string, std::string>>& texts) {
  const KeyContext ctx{.curYear = 250, .forces = {12, 68}};
  Applied a;
  a.values = std::move(v);
  a.faults = applyGeneralKeys(number, ctx, texts, a.values, a.fields);
  return a;
}

GeneralValues officer() {
  GeneralValues v;
  v.force = 12;
  v.status = kOfficerEntry;
  v.office = 3;
  return v;
}

int entryOf(bool withForce, std::string_view name) {
  const auto& names = statusList(withForce);
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// A status is read against the force group the general ends up in, and an
// office against the status, in whichever order the keys are given.
TEST(GeneralRows, StatusAndOfficeAreReadAfterTheFieldsTheyDependOn) {
  const std::string freeName(statusList(false)[kFreeEntry]);
  for (const auto& texts : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"status", freeName}, {"force", "none"}},
           {{"force", "none"}, {"status", freeName}},
       }) {
    const auto a = apply(42, officer(), texts);
    ASSERT_TRUE(a.faults.empty()) << a.faults[0].error.message;
    EXPECT_EQ(a.values.force, kNoForce);
    EXPECT_EQ(a.values.status, entryOf(false, freeName));
    EXPECT_TRUE(a.fields[bit(generalRow("force"))] && a.fields[bit(generalRow("status"))]);
  }

  // Joining a force as 일반 with an office: the office comes first in the keys.
  GeneralValues free;
  free.force = kNoForce;
  free.status = kFreeEntry;
  const std::string officerName(statusList(true)[kOfficerEntry]);
  const std::string office(kOfficeNames[2]);
  const auto a = apply(42, free, {{"office", office}, {"status", officerName}, {"force", "12"}});
  ASSERT_TRUE(a.faults.empty()) << a.faults[0].error.message;
  EXPECT_EQ(a.values.status, kOfficerEntry);
  EXPECT_EQ(a.values.office, 2);

  // An office for a status that has none is refused by the office's own rule.
  const auto ruler = apply(42, free, {{"office", office}});
  ASSERT_EQ(ruler.faults.size(), 1u);
  EXPECT_EQ(ruler.faults[0].key, "office");
  EXPECT_EQ(ruler.faults[0].error.message, "이 신분에는 직위가 없습니다: " + office);
}

TEST(GeneralRows, AMoveBetweenTheGroupsNeedsAStatus) {
  const auto a = apply(42, officer(), {{"force", "none"}});
  ASSERT_EQ(a.faults.size(), 1u);
  EXPECT_EQ(a.faults[0].key, "force");
  EXPECT_EQ(a.faults[0].needs, "status");
  // Within the group no status is needed.
  GeneralValues other = officer();
  other.force = 68;
  other.status = kFreeEntry;
  EXPECT_TRUE(apply(42, other, {{"war", "5"}}).faults.empty());
}

// Only a new general's save block holds a birth year and a face.
TEST(GeneralRows, BirthAndFaceOnlyForNewGenerals) {
  for (const char* key : {"birth_year", "face"}) {
    SCOPED_TRACE(key);
    const auto old = apply(599, officer(), {{key, "200"}});
    ASSERT_EQ(old.faults.size(), 1u);
    EXPECT_EQ(old.faults[0].error.message, std::string(key) + "는 600번 이상의 신장수만 바꿀 수 있습니다");
    EXPECT_TRUE(old.fields.none());
    const auto fresh = apply(600, officer(), {{key, "200"}});
    EXPECT_TRUE(fresh.faults.empty());
    EXPECT_TRUE(fresh.fields[bit(*generalRowOf(key))]);
  }
}

// A question about a field another program changed too names the values as
// a person reads them: no force is 없음, not an empty text.
TEST(GeneralRows, AConflictNamesTheValuesByTheirWords) {
  testfx::GeneralFixture g;
  g.setGeneral({.number = 42, .force = 12, .statusCode = 1});
  auto read = readGeneral(g.folder(), testfx::kSlot, 42);
  ASSERT_TRUE(read);
  GeneralRecord other = g.record(42);
  other[kForceOffset] = kNoForce;  // another program
  g.setRecord(42, other);
  const Bytes before = testing::readFile(g.saveFile());

  GeneralValues v = decodeGeneral(*read, testfx::kCurYear);
  v.force = 7;
  const GeneralStore store(g.folder(), testfx::kSlot, testfx::kCurYear);
  auto saved = store.save({*read, v, FieldSet().set(bit(generalRow("force")))}, "test");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, ErrorKind::Changed);
  EXPECT_NE(saved.error().message.find("장수 42 세력: 파일 없음, 고친 값 7"), std::string::npos)
      << saved.error().message;
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
}

}  // namespace
}  // namespace ternolk::generals
