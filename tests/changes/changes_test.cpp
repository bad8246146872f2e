// Saves of the general and city editors through the journal, and the words the
// composed describers give for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "changes/describers.h"
#include "cities/city_editor.h"
#include "gamefiles/save_header_offset.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/item_offsets.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"
#include "generals/general_store.h"
#include "history/history.h"
#include "history/journal.h"
#include "pictures/picture_format.h"
#include "support/test_support.h"
#include "kinds/kind_registry.h"

namespace ternolk::changes {
namespace {
namespace save = gamefiles::save;
// Saves generals and cities of a fixture game through a journal, then checks what the history
// holds and how the describers word it. In the fixture, every folder shares one write session tied
// to the journal, and the newest entry is read back after each save. The Describe tests save
// nothing through the journal and hand byte areas straight to describe(). There the file name, in
// either letter case, selects the naming, and an area's offset counts from the start of the file.
constexpr gamefiles::Slot kSlot3 = *gamefiles::Slot::fromNumber(3);  // svd_02.sav
using gamefiles::GameFolder;
using history::Area;

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Used for failure output only, so that a failed check prints the lines it was given.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class ChangesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Makes svd_02.sav, the file behind kSlot3: the number here counts from 0, the slot's from 1.
    game.writeSave(2);
    journal = std::make_unique<history::Journal>(data.path() / "ternolk");
    // The journal has to exist first, since the session is given a plain pointer to it.
    session = std::make_shared<gamefiles::WriteSession>(journal.get());
  }
  // Each call gives a new GameFolder on the same session, so writes through any of them reach the
  // one journal.
  GameFolder folder() const { return GameFolder(game.path(), session); }
  std::shared_ptr<gamefiles::WriteSession> session;
  // Entries come newest first, so the front one is the save just made. Call this only after a
  // save, as it needs at least one entry.
  history::Entry newest() {
    auto all = history::History(*journal, folder()).entries();
    EXPECT_TRUE(all && !all->empty());
    return all->front();
  }

  testing::TempDir data;
  testing::FixtureFolder game;
  std::unique_ptr<history::Journal> journal;
  history::Describers words = tables::allDescribers();
};

TEST_F(ChangesTest, GeneralSaveIsOneEntryDescribedFieldByField) {
  const Bytes before = testing::readFile(game.file("svd_02.sav"));
  auto stored = generals::readGeneral(folder(), kSlot3, 42);
  ASSERT_TRUE(stored);
  const int year = 190;
  auto v = generals::decodeGeneral(*stored, year);
  const int oldLoyalty = v[generals::generalRow("loyalty")], oldMoney = v[generals::generalRow("money")];
  v[generals::generalRow("loyalty")] = oldLoyalty == 99 ? 98 : 99;
  v[generals::generalRow("money")] = 1234;
  v.skills.fill(false);
  v.skills[generals::buttonOfSkill(0)] = true;  // 용맹 only
  // The fixture's pattern bytes lie outside some ranges; only these fields are written.
  generals::FieldSet fields;
  fields.set(generals::bit(generals::generalRow("loyalty"))).set(generals::bit(generals::generalRow("money")));
  fields.set(generals::bit(generals::generalRow("skills")));
  auto written = generals::GeneralStore(folder(), kSlot3, year)
                     .save({*stored, v, fields}, generals::generalSaveDescription(kSlot3, 42, "관우"));
  ASSERT_TRUE(written) << written.error().message;

  auto e = newest();
  EXPECT_EQ(e.description, "3번 세이브 · 장수 42 관우");
  const Bytes after = testing::readFile(game.file("svd_02.sav"));
  for (const auto& a : e.areas) {  // the entry holds exactly the file's bytes
    EXPECT_TRUE(std::equal(a.before.begin(), a.before.end(), before.begin() + a.offset));
    EXPECT_TRUE(std::equal(a.after.begin(), a.after.end(), after.begin() + a.offset));
  }
  // A one-record entry names its record in every line.
  auto lines = words.describe(e);
  EXPECT_TRUE(hasLine(lines, "장수 42 · 충성 " + std::to_string(oldLoyalty) + " → " +
                                 std::to_string(v[generals::generalRow("loyalty")])))
      << join(lines);
  EXPECT_TRUE(hasLine(lines, "장수 42 · 소지금 " + std::to_string(oldMoney) + " → 1234")) << join(lines);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("장수 42 · 특기", 0) == 0;
  })) << join(lines);
  // No line names a record byte by offset when only named fields changed.
  for (const auto& l : lines) EXPECT_EQ(l.find("바이트 "), std::string::npos) << join(lines);
}

// The history says a field as every other surface does: by its label in the
// general's declaration ("임관", "소재", "출생"), not in words of its own.
TEST(GeneralWords, FieldsAreNamedByTheirLabels) {
  const auto& kind = generals::generalKind();
  const auto label = [&](const char* key) { return kind.label(key); };
  const struct {
    std::uint64_t offset;
    Bytes before, after;
    std::string line;
  } cases[] = {
      {save::generalOffset(42) + 1, {91}, {96}, "장수 42 · " + label("years_in_service") + " 190년 → 195년"},
      {save::generalOffset(42) + 0, {3}, {5}, "장수 42 · " + label("force") + " 3 → 5"},
      {save::locationOffset(42), {32, 0, 7, 7}, {80, 0, 7, 7}, "장수 42 · " + label("city") + " 3 → 6"},
      {save::newGeneralBlockOffset(1) + save::kBlockBirth,
       {90},
       {95},
       "장수 601 · " + label("birth_year") + " 190 → 195"},
      {save::newGeneralBlockOffset(1) + save::kBlockFace, {10, 0}, {11, 0}, "장수 601 · " + label("face") + " 10 → 11"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tables::allDescribers().describe("svd_02.sav", {Area{c.offset, c.before, c.after}}),
              std::vector<std::string>{c.line});
  EXPECT_EQ(label("years_in_service"), "임관");
  EXPECT_EQ(label("city"), "소재");
  EXPECT_EQ(label("birth_year"), "출생");
}

// The status pair: a status and an office read from the same bytes, each said
// by its name; bits that change neither are said once, by the status.
TEST(GeneralWords, StatusAndOfficeAreSaidByTheirNames) {
  const auto record = [](std::uint8_t statusByte, std::uint8_t classByte) {
    Bytes r(save::kGeneralSize, 0);
    r[generals::kForceOffset] = 3;  // in a force: the force statuses
    r[records::kStatusOffset] = statusByte;
    r[records::kClassOffset] = classByte;
    return r;
  };
  const struct {
    std::uint8_t statusBefore, classBefore, statusAfter, classAfter;
    std::vector<std::string> lines;
  } cases[] = {
      {0xC0, 0, 0x80, 0, {"장수 42 · 신분 군사 → 태수"}},
      {0xC4, 0, 0xC8, 0, {"장수 42 · 직위 팔품관 → 칠품관"}},
      {0xC4, 0, 0x88, 0, {"장수 42 · 신분 군사 → 태수", "장수 42 · 직위 팔품관 → 칠품관"}},
      // Class 1 in a force is 일반 whatever its code.
      {0x00, 1, 0x40, 1, {"장수 42 · 신분 바이트 바뀜"}},
      // A status the force's list has no entry for reads as its stored byte.
      {0x40, 2, 0x40, 0, {"장수 42 · 신분 (64) → 군단장"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tables::allDescribers().describe("svd_02.sav",
                                               {Area{save::generalOffset(42), record(c.statusBefore, c.classBefore),
                                                     record(c.statusAfter, c.classAfter)}}),
              c.lines);
  // Without the force byte neither is read: the bytes are listed as bytes.
  const auto lines = tables::allDescribers().describe(
      "svd_02.sav", {Area{save::generalOffset(42) + records::kStatusOffset, Bytes{0xC0, 0}, Bytes{0x80, 0}}});
  EXPECT_EQ(lines, std::vector<std::string>{
                       "바이트 " + std::to_string(save::generalOffset(42) + records::kStatusOffset) + ": c0 → 80"});
}

// Skills say what was gained and lost, tactics a line per level changed;
// bits that are no skill or tactic are said as bytes of the field.
TEST(GeneralWords, SkillsAndTacticsSayWhatChanged) {
  const auto at = [](std::size_t offset) { return save::generalOffset(42) + offset; };
  records::SkillFlags before{}, after{};
  before[records::buttonOfSkill(0)] = true;  // 용맹
  after[records::buttonOfSkill(1)] = true;
  after[records::buttonOfSkill(2)] = true;
  Bytes a(records::kSkillBytes, 0), b = a;
  records::encodeSkills(a, 0, records::SkillCoding::Saved, before);
  records::encodeSkills(b, 0, records::SkillCoding::Saved, after);
  EXPECT_EQ(tables::allDescribers().describe("svd_02.sav", {Area{at(generals::kSkillOffset), a, b}}),
            std::vector<std::string>{"장수 42 · 특기 +" + std::string(gamefiles::kSkillNames[1]) + " +" +
                                     std::string(gamefiles::kSkillNames[2]) + " −용맹"});
  // A bit no skill uses.
  records::SkillFlags all{};
  all.fill(true);
  Bytes every(records::kSkillBytes, 0);
  records::encodeSkills(every, 0, records::SkillCoding::Saved, all);
  std::size_t spare = 0;
  while (every[spare / 8] >> (spare % 8) & 1) ++spare;
  Bytes flipped(records::kSkillBytes, 0);
  flipped[spare / 8] = static_cast<std::uint8_t>(1 << (spare % 8));
  EXPECT_EQ(tables::allDescribers().describe("svd_02.sav", {Area{at(generals::kSkillOffset), Bytes(4, 0), flipped}}),
            std::vector<std::string>{"장수 42 · 특기 바이트 바뀜"});

  const std::size_t width = records::tacticBytes(records::TacticCoding::Nibbles);
  records::TacticLevels levels{};
  levels[0] = 1;
  levels[2] = 3;
  Bytes t(width, 0);
  records::encodeTactics(t, 0, records::TacticCoding::Nibbles, levels);
  EXPECT_EQ(tables::allDescribers().describe("svd_02.sav", {Area{at(generals::kTacticOffset), Bytes(width, 0), t}}),
            (std::vector<std::string>{"장수 42 · 전법 돌격 0 → 1", "장수 42 · 전법 교란 0 → 3"}));
  // The nibble no tactic uses.
  for (std::size_t nibble = 0; nibble < width * 2; ++nibble) {
    Bytes n(width, 0);
    n[nibble / 2] = static_cast<std::uint8_t>(nibble % 2 ? 0x10 : 0x01);
    if (records::decodeTactics(n, 0, records::TacticCoding::Nibbles) != records::TacticLevels{}) continue;
    EXPECT_EQ(tables::allDescribers().describe("svd_02.sav", {Area{at(generals::kTacticOffset), Bytes(width, 0), n}}),
              std::vector<std::string>{"장수 42 · 전법 바이트 바뀜"});
  }
}

TEST_F(ChangesTest, CitySaveNamesTheValuesAndTheSupportBlocks) {
  cities::CityEditor editor(folder(), kSlot3);
  ASSERT_TRUE(editor.ColorLoadtRtn());
  ASSERT_TRUE(editor.DataLoadtRtn(5));
  const std::string oldGold = editor.text(cities::cityRow("gold"));
  editor.setText(cities::cityRow("gold"), oldGold == "12345" ? "12346" : "12345");
  ASSERT_TRUE(editor.SaveDosiRTN(5));
  auto e = newest();
  EXPECT_EQ(e.description, "3번 세이브 · 도시 5");
  auto lines = words.describe(e);
  EXPECT_EQ(lines, std::vector<std::string>{"도시 5 · 금 " + oldGold + " → " + editor.text(cities::cityRow("gold"))});

  editor.setSupportMaximum();
  ASSERT_TRUE(editor.SaveDosiRTN(5));
  lines = words.describe(newest());
  ASSERT_EQ(lines.size(), 1u) << join(lines);
  EXPECT_EQ(lines[0].rfind("모든 도시 민심 최대(255)로 (", 0), 0u) << lines[0];
  // Filed with the city on show, the entry still says that every city's support changed.
  EXPECT_EQ(newest().description, "3번 세이브 · 도시 5 · 모든 도시 민심 최대");
  // The restore is written with the next save of any city.
  editor.toggleSupport();
  ASSERT_TRUE(editor.DataLoadtRtn(7));
  ASSERT_TRUE(editor.SaveDosiRTN(7));
  EXPECT_EQ(newest().description, "3번 세이브 · 도시 7 · 모든 도시 민심 되돌림");
  lines = words.describe(newest());
  ASSERT_EQ(lines.size(), 1u) << join(lines);
  EXPECT_EQ(lines[0].rfind("모든 도시 민심 ", 0), 0u) << lines[0];
  // A later save that leaves the support as it is names only its city.
  editor.setText(cities::cityRow("gold"), editor.text(cities::cityRow("gold")) == "500" ? "501" : "500");
  ASSERT_TRUE(editor.SaveDosiRTN(7));
  EXPECT_EQ(newest().description, "3번 세이브 · 도시 7");
}

TEST_F(ChangesTest, UndoOfACitySaveIsDescribedAsTheReverseChange) {
  cities::CityEditor editor(folder(), kSlot3);
  ASSERT_TRUE(editor.ColorLoadtRtn());
  ASSERT_TRUE(editor.DataLoadtRtn(1));
  const std::string oldGold = editor.text(cities::cityRow("gold"));
  editor.setText(cities::cityRow("gold"), "777");
  ASSERT_TRUE(editor.SaveDosiRTN(1));
  history::History h(*journal, folder());
  ASSERT_TRUE(h.undo(newest().id));
  auto e = newest();
  EXPECT_EQ(e.kind, "undo");
  EXPECT_EQ(words.describe(e), std::vector<std::string>{"도시 1 · 금 777 → " + oldGold});
}

// With the game folder, a force reads with its ruler and an item's owner with
// the general's name, as the save holds them; without it, by number.
TEST(Describe, ForcesReadWithTheirRulersAndOwnersWithTheirNames) {
  testing::FixtureFolder game;
  game.writeScenario();
  game.writeSave(2);
  Bytes save = testing::readFile(game.file("svd_02.sav"));
  for (int n = 0; n < gamefiles::kGeneralCount; ++n)
    save[save::generalOffset(n) + generals::kForceOffset] = generals::kNoForce;
  for (const auto& [general, force] : {std::pair{10, 3}, std::pair{20, 5}}) {
    const auto at = save::generalOffset(general);
    save[at + generals::kForceOffset] = static_cast<std::uint8_t>(force);
    generals::encodeStatus(MutableByteSpan(save).subspan(at, save::kGeneralSize), true, generals::kRulerEntry);
  }
  testing::writeFile(game.file("svd_02.sav"), save);
  Bytes before(2), after(2);
  putI16(before, 0, -1);
  putI16(after, 0, 20);
  const std::vector<Area> areas = {Area{save::generalOffset(42) + generals::kForceOffset, Bytes{3}, Bytes{5}},
                                   Area{save::generalOffset(43) + generals::kForceOffset, Bytes{5}, Bytes{9}},
                                   Area{save::itemOwnerOffset(7), before, after}};
  const std::vector<std::string> named = {"장수 42 장42 · 세력 3 · 장10 → 5 · 장20", "장수 43 장43 · 세력 5 · 장20 → 9",
                                          "아이템 7 · 소유 상인 → 장수 20 장20"};
  const std::vector<std::string> numbered = {"장수 42 · 세력 3 → 5", "장수 43 · 세력 5 → 9",
                                             "아이템 7 · 소유 상인 → 장수 20"};
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(tables::allDescribers(GameFolder(game.path())).describe("SVD_02.SAV", {areas[i]}),
              std::vector<std::string>{named[i]});
    EXPECT_EQ(tables::allDescribers().describe("SVD_02.SAV", {areas[i]}), std::vector<std::string>{numbered[i]});
  }
}

TEST(Describe, AreasOverSeveralRecordsNameEachRecord) {
  Bytes before(save::kCitySize * 2, 0), after = before;
  after[36] = 5;                    // city 3 gold
  after[save::kCitySize + 44] = 1;  // city 4 soldiers
  auto lines = tables::allDescribers().describe("SVD_00.SAV", {Area{save::cityOffset(3), before, after}});
  EXPECT_EQ(lines, (std::vector<std::string>{"도시 3 · 금 0 → 5", "도시 4 · 병사 0 → 1"}));
  // In the order of the declaration's rows: the owner first.
  after[0] = 7;
  lines = tables::allDescribers().describe("SVD_00.SAV", {Area{save::cityOffset(3), before, after}});
  EXPECT_EQ(lines, (std::vector<std::string>{"도시 3 · 소유 0 → 7", "도시 3 · 금 0 → 5", "도시 4 · 병사 0 → 1"}));
}

TEST(Describe, PicturesAreNamedByKindAndNumber) {
  using pictures::Kind;
  const auto small = pictures::kindInfo(Kind::SmallFace).bytes();
  Bytes before(small + 10, 0), after(small + 10, 1);
  auto lines = tables::allDescribers().describe("g_maindy.s8",
                                                {Area{pictures::pictureOffset(Kind::SmallFace, 121), before, after}});
  EXPECT_EQ(lines, (std::vector<std::string>{"작은 얼굴 그림 121 교체", "작은 얼굴 그림 122 교체"}));
  lines = tables::allDescribers().describe("G_MAINDY.S8",
                                           {Area{pictures::pictureOffset(Kind::Item, 3), Bytes(4, 0), Bytes(4, 9)}});
  EXPECT_EQ(lines, std::vector<std::string>{"아이템 그림 3 교체"});
}

TEST(Describe, BytesNoTableNamesAreListedByOffset) {
  // The save header and a file no describer knows.
  auto lines = tables::allDescribers().describe("svd_01.sav", {Area{save::kHeader, Bytes{1, 2}, Bytes{1, 3}}});
  EXPECT_EQ(lines, std::vector<std::string>{"바이트 " + std::to_string(save::kHeader + 1) + ": 02 → 03"});
  lines = tables::allDescribers().describe("other.bin", {Area{save::cityOffset(1) + 36, Bytes{0}, Bytes{1}}});
  EXPECT_EQ(lines, std::vector<std::string>{"바이트 " + std::to_string(save::cityOffset(1) + 36) + ": 00 → 01"});
}

}  // namespace
}  // namespace ternolk::changes
