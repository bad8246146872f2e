// Comparing two sources of the same records: exactly the fields that differ,
// in words, whatever the kind.
#include <gtest/gtest.h>

#include "compare/compare.h"
#include "cities/city_module.h"
#include "demo/demo_game.h"
#include "gamefiles/city_offsets.h"
#include "generals/general_module.h"
#include "items/item_module.h"
#include "newgenerals/newgeneral_module.h"
#include "support/test_support.h"

namespace ternolk::compare {
namespace {

namespace fs = std::filesystem;
using gamefiles::Slot;

// Copies one level only, and copy_file throws if the target already has a file of that name, so
// the target must start out empty.
void copyFolder(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

class Compare : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    demo_ = new testing::TempDir;
    ASSERT_TRUE(demo::writeDemoFolder(demo_->path()));
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  void SetUp() override { copyFolder(demo_->path(), other.path()); }

  // Sets cells of one record in the other folder through its table, as a user would.
  void set(const tables::KindModule& kind, std::optional<Slot> slot, std::int64_t key,
           const std::vector<std::pair<std::string, std::string>>& cells) {
    auto t = tables::openTable(kind, ternolk::testing::unjournaledFolder(other.path()), slot);
    ASSERT_TRUE(t) << t.error().message;
    const int row = (*t)->rowOf(key);
    ASSERT_GE(row, 0);
    std::vector<tables::CellEdit> edits;
    for (const auto& [k, v] : cells) edits.push_back({row, (*t)->columnOf(k), v});
    ASSERT_TRUE((*t)->apply(edits).empty());
    ASSERT_TRUE((*t)->save());
  }
  std::string cell(const tables::KindModule& kind, const fs::path& dir, std::optional<Slot> slot, std::int64_t key,
                   const std::string& k) {
    auto t = tables::openTable(kind, ternolk::testing::unjournaledFolder(dir), slot);
    return (*t)->cell((*t)->rowOf(key), (*t)->columnOf(k));
  }

  static testing::TempDir* demo_;
  testing::TempDir other;
  // Both sides name slot 1, so their folders are the only thing that sets them apart.
  Source here() const { return {gamefiles::GameFolder(demo_->path()), Slot::fromNumber(1)}; }
  Source there() const { return {gamefiles::GameFolder(other.path()), Slot::fromNumber(1)}; }
};
testing::TempDir* Compare::demo_ = nullptr;

TEST_F(Compare, EqualSourcesDifferInNothing) {
  for (const auto* kind : tables::kindModules()) {
    auto d = compareKind(*kind, here(), there());
    ASSERT_TRUE(d) << d.error().message;
    EXPECT_TRUE(d->empty()) << kind->word() << ": " << (d->empty() ? "" : d->front().words());
  }
}

TEST_F(Compare, GivesExactlyTheChangedFieldsInWords) {
  const auto slot = Slot::fromNumber(1);
  const std::string war = cell(tables::generalModule(), demo_->path(), slot, 42, "war");
  const std::string loyalty = cell(tables::generalModule(), demo_->path(), slot, 42, "loyalty");
  const std::string newWar = war == "99" ? "98" : "99";
  set(tables::generalModule(), slot, 42, {{"war", newWar}, {"loyalty", loyalty == "100" ? "1" : "100"}});
  set(tables::cityModule(), slot, 3, {{"gold", "12345"}});

  auto d = compareKind(tables::generalModule(), there(), here());  // the changed folder is this side
  ASSERT_TRUE(d) << d.error().message;
  ASSERT_EQ(d->size(), 1u);
  const RecordDiff& g = d->front();
  EXPECT_EQ(g.key, 42);
  EXPECT_EQ(g.presence, Presence::Both);
  ASSERT_EQ(g.fields.size(), 2u);
  EXPECT_EQ(g.fields[0].key, "war");  // in the order of show's keys
  EXPECT_EQ(g.fields[0].before, war);
  EXPECT_EQ(g.fields[0].after, newWar);
  EXPECT_EQ(g.fields[1].key, "loyalty");
  EXPECT_EQ(g.words(), "장수 42 " + g.name + ": 무력 " + war + " → " + newWar + ", 충성 " + g.fields[1].before + " → " +
                           g.fields[1].after);

  auto c = compareKind(tables::cityModule(), there(), here());
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 1u);
  EXPECT_EQ(c->front().key, 3);
  ASSERT_EQ(c->front().fields.size(), 1u);
  EXPECT_EQ(c->front().fields[0].after, "12345");
  // Another save of the same folder: the slot changes, nothing else.
  auto slots = compareKind(tables::cityModule(), here(), {here().folder, Slot::fromNumber(2)});
  ASSERT_TRUE(slots);
  EXPECT_FALSE(slots->empty());
}

// A field and the column that words it are one line: "종류 명마 → 무기", not
// "종류 0 → 1, 종류이름 명마 → 무기"; the JSON keeps both keys.
TEST_F(Compare, AFieldAndItsWordsAreOneLine) {
  const auto slot = Slot::fromNumber(1);
  const std::string kind = cell(tables::itemModule(), demo_->path(), slot, 5, "kind");
  const std::string kindName = cell(tables::itemModule(), demo_->path(), slot, 5, "kind_name");
  const std::string owner = cell(tables::itemModule(), demo_->path(), slot, 5, "owner");
  set(tables::itemModule(), slot, 5, {{"kind", kind == "1" ? "2" : "1"}, {"owner", owner == "42" ? "43" : "42"}});
  const std::string newKindName = cell(tables::itemModule(), other.path(), slot, 5, "kind_name");
  ASSERT_NE(kindName, newKindName);

  auto d = compareKind(tables::itemModule(), there(), here());
  ASSERT_TRUE(d) << d.error().message;
  ASSERT_EQ(d->size(), 1u);
  std::vector<std::string> keys;
  for (const auto& f : d->front().fields) keys.push_back(f.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "kind_name", "owner", "owner_name"}));
  const std::string words = d->front().words();
  EXPECT_NE(words.find(": 종류 " + kindName + " → " + newKindName + ", 소유 "), std::string::npos) << words;
  EXPECT_EQ(words.find("종류 이름"), std::string::npos) << words;
  EXPECT_EQ(words.find("소유 장수"), std::string::npos) << words;
  // The owner reads as the history says it: the record word, number and name.
  EXPECT_NE(words.find("→ 장수 " + std::string(owner == "42" ? "43 " : "42 ")), std::string::npos) << words;
}

// A city's force is its owner's: a new owner is one line, "소유 3 · 유비 → 4 · 조조".
TEST_F(Compare, ANewOwnerIsOneLineWithItsForce) {
  const auto slot = Slot::fromNumber(1);
  const std::string force = cell(tables::cityModule(), demo_->path(), slot, 3, "force");
  // Another owner of another force.
  int newOwner = -1;
  for (int c = 1; c <= 50 && newOwner < 0; ++c)
    if (cell(tables::cityModule(), demo_->path(), slot, c, "force") != force && !force.empty() &&
        !cell(tables::cityModule(), demo_->path(), slot, c, "force").empty())
      newOwner = std::stoi(cell(tables::cityModule(), demo_->path(), slot, c, "owner"));
  ASSERT_GE(newOwner, 0);
  testing::patchFile(other.path() / "svd_00.sav", gamefiles::save::cityOffset(3),
                     Bytes{static_cast<std::uint8_t>(newOwner)});
  auto d = compareKind(tables::cityModule(), there(), here());
  ASSERT_TRUE(d) << d.error().message;
  ASSERT_EQ(d->size(), 1u);
  std::vector<std::string> keys;
  for (const auto& f : d->front().fields) keys.push_back(f.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"owner", "force"}));
  const std::string words = d->front().words();
  EXPECT_EQ(words.find("세력"), std::string::npos) << words;
  // In the history's words, as `history` says the same change.
  EXPECT_NE(words.find(": 소유 " + d->front().fields[0].before + " → " + d->front().fields[0].after), std::string::npos)
      << words;
}

TEST_F(Compare, ANewGeneralOnOneSideIsOneEntryAndTheOthersStayMatched) {
  // Empty the first system record's names in the other folder: it leaves the
  // list, and every later entry moves up a position.
  for (std::uint64_t part : {0, 5, 10}) testing::patchFile(other.path() / "svd_sys.sav", 24 + part, Bytes(4, 0));
  auto d = compareKind(tables::newGeneralModule(), here(), there());
  ASSERT_TRUE(d) << d.error().message;
  ASSERT_EQ(d->size(), 1u) << d->back().words();
  EXPECT_EQ(d->front().presence, Presence::OnlyHere);
  EXPECT_EQ(d->front().key, 600);
  EXPECT_NE(d->front().words().find("이쪽에만"), std::string::npos);
}

TEST_F(Compare, SkillsAndTacticsReadAsTheHistoryWritesThem) {
  // A list of skills is compared as a set: 신산 is on both sides and is left out, 의술 was gained and
  // 용맹 lost.
  EXPECT_EQ(fieldWords({0, "skills", "특기", "용맹,신산", "신산,의술", "", ""}), "특기 +의술 −용맹");
  const std::string before = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", after = "3,0,0,0,0,0,0,0,0,0,0,0,0,0,6";
  const std::string words = fieldWords({0, "tactics", "전법", before, after, "", ""});
  EXPECT_EQ(words.rfind("전법 ", 0), 0u) << words;
  // Only the first and last entries differ, so the words must give a change for each of those two
  // places.
  EXPECT_NE(words.find(" 0 → 3"), std::string::npos) << words;
  EXPECT_NE(words.find(" 0 → 6"), std::string::npos) << words;
}

// The originals are read through the folder's own lookup (no folder of links,
// which Windows does not allow an ordinary user): whatever the letter case
// asked, and nothing can be written through it.
TEST_F(Compare, OriginalFolderReadsKeptOriginalsAndLeavesEveryFileAlone) {
  const auto slot = Slot::fromNumber(1);
  const Bytes saved = testing::readFile(other.path() / "svd_00.sav");
  testing::TempDir kept;
  fs::copy_file(demo_->path() / "svd_00.sav", kept.path() / "svd_00.sav");
  set(tables::generalModule(), slot, 7, {{"charm", "1"}});
  const Bytes changed = testing::readFile(other.path() / "svd_00.sav");
  ASSERT_NE(changed, saved);
  {
    const gamefiles::GameFolder folder(other.path());
    auto o = OriginalFolder::make(folder, tables::generalModule().files(slot), [&](const std::string& file) {
      return file == "svd_00.sav" ? std::optional(kept.path() / file) : std::nullopt;
    });
    ASSERT_TRUE(o) << o.error().message;
    EXPECT_EQ((*o)->folder().root(), other.path());
    EXPECT_EQ((*o)->replaced(), std::vector<std::string>{"svd_00.sav"});
    auto d = compareKind(tables::generalModule(), {folder, slot}, {(*o)->folder(), slot});
    ASSERT_TRUE(d);
    ASSERT_EQ(d->size(), 1u);
    EXPECT_EQ(d->front().key, 7);
    const auto& originals = (*o)->folder();
    EXPECT_EQ(originals.find("SVD_00.SAV"), kept.path() / "svd_00.sav");
    EXPECT_EQ(originals.find("D_sce.s8"), folder.find("D_sce.s8"));
    EXPECT_EQ(originals.readAll("svd_00.sav").value(), saved);
    for (const char* name : {"svd_00.sav", "D_sce.s8"}) {
      EXPECT_FALSE(originals.write(name, 0, Bytes{0xEE})) << name;
      EXPECT_FALSE(originals.replaceWhole(name, *originals.readAll(name), {})) << name;
    }
    EXPECT_FALSE(originals.writeScratch("_pic1_.bmp", 0, Bytes{1}));
    EXPECT_FALSE(fs::exists(other.path() / "_pic1_.bmp"));
  }
  EXPECT_EQ(testing::readFile(other.path() / "svd_00.sav"), changed);
  EXPECT_EQ(testing::readFile(kept.path() / "svd_00.sav"), saved);

  auto none = OriginalFolder::make(gamefiles::GameFolder(other.path()), tables::generalModule().files(slot),
                                   [](const std::string&) { return std::optional<fs::path>(); });
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().kind, ErrorKind::Missing);
  EXPECT_NE(none.error().message.find("svd_00.sav"), std::string::npos);
}

// Without the scenario's names or the system table a table still opens (numbered
// names, no new generals); compared, that would be a list of invented changes.
TEST_F(Compare, EveryKindRefusesASideWithoutTheFilesItsTableReads) {
  const fs::path scen = other / "D_sce.s8", sys = other / "svd_sys.sav";
  fs::remove(scen);
  for (const auto* kindp : tables::kindModules()) {
    const auto& kind = *kindp;
    auto d = compareKind(kind, here(), there());
    ASSERT_FALSE(d) << kind.word() << ": " << d->size() << " differences";
    EXPECT_EQ(d.error().kind, ErrorKind::Missing) << kind.word();
    EXPECT_EQ(d.error().message, "비교하는 쪽: 파일을 찾을 수 없습니다: D_sce.s8") << kind.word();
    auto mirrored = compareKind(kind, there(), here());
    ASSERT_FALSE(mirrored) << kind.word();
    EXPECT_EQ(mirrored.error().message, "이쪽: 파일을 찾을 수 없습니다: D_sce.s8") << kind.word();
  }
  fs::copy_file(demo_->path() / "D_sce.s8", scen);
  fs::resize_file(sys, 24 + 148 * 2);
  auto d = compareKind(tables::newGeneralModule(), here(), there());
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().kind, ErrorKind::Short);
  EXPECT_NE(d.error().message.find("svd_sys.sav"), std::string::npos) << d.error().message;
}

}  // namespace
}  // namespace ternolk::compare
