#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

#include "general_fixture.h"
#include "generals/force_rulers.h"
#include "generals/general_editor.h"
#include "support/random_bytes.h"

namespace ternolk::generals {
namespace {

using testfx::GeneralFixture;
using testfx::kCurYear;
using testfx::kSlot;
namespace save = gamefiles::save;

TEST(BoxRule, NumbersAndLimits) {
  struct Case {
    GeneralRow box;
    std::string typed, shown;
  } cases[] = {
      {generalRow("loyalty"), "abc", "0"},
      {generalRow("loyalty"), "150", "100"},
      {generalRow("loyalty"), "-5", "-5"},
      {generalRow("loyalty"), "", "0"},
      {generalRow("loyalty"), "-", "-"},
      {generalRow("loyalty"), "12.5", "12.5"},
      // The one number rule of every editor and command.
      {generalRow("loyalty"), " 5", " 5"},
      {generalRow("loyalty"), "5.0", "5.0"},
      {generalRow("loyalty"), "+7", "+7"},
      {generalRow("loyalty"), "100.5", "100"},
      {generalRow("loyalty"), "1e3", "0"},
      {generalRow("loyalty"), "1,000", "0"},
      {generalRow("loyalty"), "100", "100"},
      {generalRow("war"), "101", "100"},
      {generalRow("charm_exp"), "999", "100"},
      {generalRow("action"), "201", "200"},
      {generalRow("salary"), "256", "255"},
      {generalRow("birth_year"), "300", "255"},
      {generalRow("merit"), "65536", "65535"},
      {generalRow("fame"), "99999999999999999999999", "65535"},
      {generalRow("money"), "10000", "10000"},
      {generalRow("money"), "10001", "9999"},
      {generalRow("money"), "-40000", "-40000"},
      {generalRow("years_in_service"), "100", "100"},
      {generalRow("years_in_service"), "101", "0"},
      {generalRow("years_in_service"), "150", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(records::applyTypingRule(boxLimits(c.box, 200), c.typed), c.shown) << c.typed;
  EXPECT_EQ(boxNumber("-"), 0);
  EXPECT_EQ(boxNumber("05"), 5);
  EXPECT_EQ(boxNumber("-17"), -17);
  EXPECT_EQ(boxNumber(" 5"), 5);
  EXPECT_EQ(boxNumber("5.5"), 6);
  EXPECT_EQ(boxNumber("2.5"), 2);
  EXPECT_EQ(boxNumber("99999999999999999999999"), 1'000'000'000'000LL);
}

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // 10: a 태수 of force 7; 11: a 군주 of force 12; 12: 재야 without force;
    // 13: 미발견 without force; 14: 일반 of force 30.
    g.setGeneral({.number = 10, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 4});
    g.setGeneral({.number = 11, .force = 12, .statusClass = 0, .statusCode = 0, .officeGrade = 6});
    g.setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
    g.setGeneral({.number = 13, .force = 68, .statusClass = 3, .statusCode = 0, .officeGrade = 0});
    g.setGeneral({.number = 14, .force = 30, .statusClass = 1, .statusCode = 0, .officeGrade = 3});
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.addNewGeneral(0, "일", 100);
    g.addNewGeneral(3, "사", 200);  // blocks 1 and 2 stay empty
    g.setGeneral({.number = 603, .force = 7, .statusClass = 1, .statusCode = 0, .officeGrade = 2});
    lists = g.lists();
  }
  GeneralEditor editor() { return GeneralEditor({g.folder(), &lists, kSlot, kCurYear}); }
  GeneralEditor opened(int n) {
    auto e = editor();
    auto st = e.open(n);
    EXPECT_TRUE(st.ok()) << (st.ok() ? "" : st.error().message);
    return e;
  }

  GeneralFixture g;
  gamefiles::NameLists lists;
};

TEST_F(EditorTest, ForceListKeepsFirstOccurrencesThenNone) {
  auto e = opened(10);
  EXPECT_EQ(e.forceNumbers(), (std::vector<int>{12, 7, 30, 68}));
  EXPECT_EQ(e.forceTexts().back(), "없음");
}

// Each force is shown with its ruler's name (status 군주 in that force) where
// the save has one; the number stays first and is what a save writes.
TEST_F(EditorTest, ForcesAreShownWithTheirRulersNames) {
  {
    auto e = opened(42);
    EXPECT_EQ(e.forceTexts(), (std::vector<std::string>{"12 · 장11", "7 · 장47", "30", "없음"}));
    EXPECT_EQ(e.rulerName(30), "");
  }
  g.setGeneral({.number = 603,
                .force = 30,
                .statusClass = 0,
                .statusCode = 0,
                .officeGrade = 0});  // a new general can rule a force too
  auto e = opened(42);
  EXPECT_EQ(e.forceTexts(), (std::vector<std::string>{"12 · 장11", "7 · 장47", "30 · 신사", "없음"}));
  EXPECT_EQ(generals::forceText(12, "유비"), "12 · 유비");
  EXPECT_EQ(generals::forceText(68, "유비"), "없음");
  EXPECT_EQ(generals::forceText(5, ""), "5");

  const Bytes before = testing::readFile(g.saveFile());
  e.clickForce(2);  // "30 · 신사"
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  EXPECT_EQ(g.record(42)[0], 30);
  const auto rec = save::generalOffset(42);
  EXPECT_TRUE(testing::changesOnlyWithin(before, testing::readFile(g.saveFile()),
                                         {{rec, rec + 88}, {save::locationOffset(42), save::locationOffset(42) + 4}}));
}

TEST_F(EditorTest, GeneralListAddressesNewGeneralsByBlock) {
  auto e = opened(603);
  ASSERT_EQ(e.generalList().size(), 602u);
  EXPECT_EQ(e.generalList()[600].general, 600);
  EXPECT_EQ(e.generalList()[601].general, 603);
  EXPECT_EQ(e.generalList()[601].name, "신사");
  EXPECT_EQ(e.shownGeneral(), 603);
  EXPECT_EQ(e.shownName(), "신사");
  EXPECT_EQ(e.Ch_FaceNo(), 200);
  EXPECT_TRUE(e.faceControlsVisible());
  EXPECT_TRUE(e.birthEnabled());
  EXPECT_EQ(e.boxText(generalRow("birth_year")), "160");
  // The data came from block 3's own record, not from list position 601.
  EXPECT_EQ(e.forceEntry(), 1);
}

TEST_F(EditorTest, LoadShowsTheStoredValues) {
  auto e = opened(42);
  EXPECT_EQ(e.shownName(), "장42");
  EXPECT_EQ(e.forceEntry(), 0);
  EXPECT_EQ(e.boxText(generalRow("years_in_service")), "11");
  EXPECT_EQ(e.boxText(generalRow("war")), "42");
  EXPECT_EQ(e.boxText(generalRow("loyalty")), "50");
  EXPECT_EQ(e.boxText(generalRow("action")), "150");
  EXPECT_EQ(e.boxText(generalRow("salary")), "200");
  EXPECT_EQ(e.boxText(generalRow("money")), "500");
  EXPECT_EQ(e.statusEntry(), 4);
  EXPECT_EQ(e.officeEntry(), 5);
  EXPECT_TRUE(e.officeEnabled());
  EXPECT_EQ(e.locationEntry(), 18);
  EXPECT_FALSE(e.birthEnabled());
  EXPECT_EQ(e.boxText(generalRow("birth_year")), "----");
  EXPECT_FALSE(e.faceControlsVisible());
  EXPECT_EQ(e.Ch_FaceNo(), 42);
  EXPECT_EQ(e.tactics()[0], 5);
  EXPECT_EQ(e.tactics()[1], 2);
  EXPECT_FALSE(e.changed());
  // The birth box keeps "----" whatever is typed while disabled.
  EXPECT_EQ(e.setBoxText(generalRow("birth_year"), "150"), "----");
}

TEST_F(EditorTest, StoredValuesAboveABoxLimitAreShownAtTheLimit) {
  auto r = g.record(42);
  r[2] = 120;
  putI16(r, 80, 20000);
  g.setRecord(42, r);
  auto e = opened(42);
  EXPECT_EQ(e.boxText(generalRow("war")), "100");
  EXPECT_EQ(e.boxText(generalRow("money")), "9999");
  // Boxes the user did not change keep their stored bytes.
  e.setBoxText(generalRow("loyalty"), "3");
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  EXPECT_EQ(g.record(42)[2], 120);
  EXPECT_EQ(getI16(g.record(42), 80), 20000);
  EXPECT_EQ(g.record(42)[10], 3);
  // A box the user changed is written by its rule.
  e.setBoxText(generalRow("war"), "99");
  e.setBoxText(generalRow("money"), "10001");
  EXPECT_EQ(e.boxText(generalRow("money")), "9999");
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  EXPECT_EQ(g.record(42)[2], 99);
  // Typed, yet shown as before: the stored value stays.
  EXPECT_EQ(getI16(g.record(42), 80), 20000);
  e.setBoxText(generalRow("money"), "9998");
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  EXPECT_EQ(getI16(g.record(42), 80), 9998);
}

// Grade 8 (일품관) is the last office entry, read back as itself.
TEST_F(EditorTest, TheHighestOfficeGradeReadsBackAsItsEntry) {
  for (int grade : {0, 7, 8}) {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = grade, .location = 18});
    auto e = opened(42);
    EXPECT_EQ(e.officeEntry(), grade);
    EXPECT_TRUE(e.officeEnabled());
    EXPECT_FALSE(e.changed());
  }
}

// "없음", the last force entry, saves force 68 with the no-force status bits.
TEST_F(EditorTest, ChoosingNoForceSavesForce68AndAFreeStatus) {
  const Bytes before = testing::readFile(g.saveFile());
  auto e = opened(42);  // 일반 of force 12
  const int none = static_cast<int>(e.forceTexts().size()) - 1;
  ASSERT_EQ(e.forceTexts()[none], "없음");
  e.clickForce(none);
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  const auto r = g.record(42);
  EXPECT_EQ(r[0], 68);
  EXPECT_EQ(decodeStatus(r, false), kFreeEntry);  // 재야
  EXPECT_EQ(r[50] >> 6, 3);
  EXPECT_EQ(r[51] & 0x03, 1);
  const std::uint64_t rec = save::generalOffset(42);
  EXPECT_TRUE(testing::changesOnlyWithin(before, testing::readFile(g.saveFile()), {{rec, rec + 88}}));
  auto again = opened(42);
  EXPECT_EQ(again.forceEntry(), none);
  EXPECT_EQ(again.statusEntry(), kFreeEntry);
}

TEST_F(EditorTest, NoForceAndRulerOpenWithADisabledOffice) {
  for (int n : {12, 13, 11}) {
    auto e = opened(n);
    EXPECT_EQ(e.officeEntry(), kNoOfficeEntry) << n;
    EXPECT_FALSE(e.officeEnabled()) << n;
  }
  auto e = opened(12);
  EXPECT_EQ(e.forceEntry(), 3);  // 없음
  EXPECT_FALSE(e.withForce());
  EXPECT_EQ(e.statuses()[0], "두령");
  EXPECT_EQ(e.statusEntry(), 2);  // 재야
}

TEST_F(EditorTest, RulerMadeGovernorGetsTheLowestOffice) {
  auto e = opened(11);
  e.clickStatus(2);
  EXPECT_TRUE(e.changed());
  EXPECT_TRUE(e.officeEnabled());
  EXPECT_EQ(e.officeEntry(), 0);
}

TEST_F(EditorTest, LocationChangeDemotesAllButTheRuler) {
  auto governor = opened(10);
  governor.clickLocation(7);
  EXPECT_EQ(governor.statusEntry(), 4);
  auto ruler = opened(11);
  ruler.clickLocation(7);
  EXPECT_EQ(ruler.statusEntry(), 0);
  EXPECT_TRUE(ruler.changed());
}

TEST_F(EditorTest, ForceCascades) {
  struct Case {
    int general, forceEntry, status, office;
    bool officeEnabled;
  } cases[] = {
      {12, 0, 4, 0, true},   // 재야 joins a force: 일반, then 구품관
      {13, 1, 4, 0, true},   // 미발견 (no-force entry 4) joins a force: still 일반 and 구품관
      {14, 3, 2, 9, false},  // 일반 leaves its force: 재야, "------" disabled
      {10, 3, 2, 9, false},  // 태수 (entry 2) leaves its force: still 재야 and "------"
      {11, 1, 4, 0, true},   // a ruler moved to another force becomes 일반 with an office
      {42, 1, 4, 5, true},   // 일반 to another force keeps its office
  };
  for (const auto& c : cases) {
    auto e = opened(c.general);
    e.clickForce(c.forceEntry);
    EXPECT_TRUE(e.changed());
    EXPECT_EQ(e.statusEntry(), c.status) << c.general;
    EXPECT_EQ(e.officeEntry(), c.office) << c.general;
    EXPECT_EQ(e.officeEnabled(), c.officeEnabled) << c.general;
    EXPECT_EQ(e.withForce(), c.forceEntry != 3);
  }
}

TEST_F(EditorTest, SelectionsEqualToTheRememberedOnesChangeNothing) {
  auto e = opened(42);
  e.clickForce(e.forceEntry());
  e.clickLocation(e.locationEntry());
  e.clickStatus(e.statusEntry());
  e.clickOffice(e.officeEntry());
  EXPECT_FALSE(e.changed());
  e.dropDownOffice();
  EXPECT_TRUE(e.changed());
}

TEST_F(EditorTest, ChangeFlagFollowsTheEvents) {
  auto scenario = opened(42);
  scenario.keyPressed(generalRow("birth_year"));  // disabled for scenario generals
  EXPECT_FALSE(scenario.changed());
  auto e = opened(603);
  e.keyPressed(generalRow("birth_year"));
  e.setBoxText(generalRow("birth_year"), "170");
  EXPECT_TRUE(e.changed());  // a typed birth year is not dropped silently
  ASSERT_TRUE(e.leave(editing::LeaveAnswer::Discard).left);
  e.restoreFace();
  EXPECT_FALSE(e.changed());
  EXPECT_FALSE(e.keyPressed(generalRow("loyalty"), {editing::Key::Kind::Other}));            // an arrow or Home
  EXPECT_FALSE(e.keyPressed(generalRow("loyalty"), {editing::Key::Kind::Character, true}));  // Ctrl+C
  EXPECT_FALSE(e.changed());
  e.keyPressed(generalRow("loyalty"));
  EXPECT_TRUE(e.changed());
  ASSERT_TRUE(e.SaveJangsuRTN(603).ok());
  EXPECT_FALSE(e.changed());
  // Two clicks on a skill and seven on a tactic level bring them back, but the flag stays.
  const auto skills = e.skills();
  const auto tactics = e.tactics();
  e.toggleSkill(4);
  e.toggleSkill(4);
  for (int i = 0; i < 7; ++i) e.raiseTactic(9);
  EXPECT_EQ(e.skills(), skills);
  EXPECT_EQ(e.tactics(), tactics);
  EXPECT_TRUE(e.changed());
  ASSERT_TRUE(e.leave(editing::LeaveAnswer::Discard).left);
  EXPECT_FALSE(e.changed());
  e.learnAllSkills();
  e.learnAllTactics();
  for (bool s : e.skills()) EXPECT_TRUE(s);
  for (int t : e.tactics()) EXPECT_EQ(t, 6);
}

TEST_F(EditorTest, FaceMovesStayInsideTheFaceRange) {
  auto e = opened(600);
  ASSERT_EQ(e.Ch_FaceNo(), 100);
  struct Step {
    int button, face;
  } steps[] = {{8, 745}, {5, 745}, {4, 0}, {1, 0}, {3, 0}, {7, 100}, {6, 110}, {2, 100}, {1, 99}};
  for (const auto& s : steps) {
    e.moveFace(s.button);
    EXPECT_EQ(e.Ch_FaceNo(), s.face) << s.button;
  }
  for (int i = 0; i < 6; ++i) e.moveFace(7);
  EXPECT_EQ(e.Ch_FaceNo(), 699);
  e.moveFace(7);
  EXPECT_EQ(e.Ch_FaceNo(), 745);  // 799 is held at 745
  e.restoreFace();
  EXPECT_EQ(e.Ch_FaceNo(), 100);
  // Scenario generals have no face moves.
  auto s = opened(42);
  s.moveFace(8);
  EXPECT_EQ(s.Ch_FaceNo(), 42);
  EXPECT_FALSE(s.changed());
}

TEST_F(EditorTest, SearchFindsTheFirstNameContainingTheText) {
  auto e = opened(42);
  EXPECT_EQ(e.searchList("장42"), 42);
  EXPECT_EQ(e.searchList("신사"), 601);
  EXPECT_EQ(e.searchList("없는이름"), std::nullopt);
  lists.장수이름[5] = "Abc";
  auto f = opened(42);
  EXPECT_EQ(f.searchList("aBC"), 5);
}

TEST_F(EditorTest, SavingGeneral42ChangesOnlyItsRecordAndLocation) {
  const Bytes before = testing::readFile(g.saveFile());
  auto e = opened(42);
  e.setBoxText(generalRow("war"), "77");
  e.setBoxText(generalRow("money"), "-300");
  e.setBoxText(generalRow("years_in_service"), "5");
  e.toggleSkill(18);  // 용맹
  e.raiseTactic(0);
  e.clickLocation(4);
  e.clickOffice(8);
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  const Bytes after = testing::readFile(g.saveFile());
  const std::uint64_t rec = save::generalOffset(42), loc = save::locationOffset(42);
  EXPECT_EQ(rec, 6668u);
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {{rec, rec + 88}, {loc, loc + 4}}));
  const auto r = g.record(42);
  EXPECT_EQ(r[2], 77);
  EXPECT_EQ(getI16(r, 80), -300);
  EXPECT_EQ(r[1], 86);
  EXPECT_EQ(r[59] & 0x80, 0x80);
  EXPECT_EQ(r[60] & 0x0F, 13);  // level 5 raised to 6
  EXPECT_EQ(officeGrade(r), 8);
  EXPECT_EQ(locationIndex(g.location(42)), 4);
  EXPECT_EQ(getU16(g.location(42), 0) & 0x0F, getU16(std::span(before).subspan(loc, 2), 0) & 0x0F);
}

// Another program changes a field the user did not touch and the one the
// user changed: the save refuses, naming the field with the file's value and
// the typed one, and writes nothing; with the user's yes it writes the user's
// field over the file as it is now, so the other program's field stays.
TEST_F(EditorTest, ASaveLaysTheChangedFieldOverTheFileAsItIsNow) {
  const std::uint64_t rec42 = save::generalOffset(42), loc42 = save::locationOffset(42),
                      rec603 = save::generalOffset(603), block3 = save::newGeneralBlockOffset(3);
  const struct Case {
    const char* name;
    int general;
    std::function<void(GeneralEditor&)> edit;
    std::uint64_t theirs;  // a field the user leaves alone
    Bytes theirBytes;
    std::uint64_t same;  // the field the user changes
    Bytes sameBytes;
    testing::Range sameField;
    std::string line;  // the line naming it
  } cases[] = {
      {"plain",
       42,
       [](GeneralEditor& e) { e.setBoxText(generalRow("loyalty"), "70"); },
       rec42 + 38,
       {1, 0},
       rec42 + 10,
       {10},
       {rec42 + 10, rec42 + 11},
       "장수 42 충성: 파일 10, 고친 값 70"},
      {"location entry",
       42,
       [](GeneralEditor& e) { e.clickLocation(4); },
       rec42 + 2,
       {99},
       loc42,
       {0x70, 0},
       {loc42, loc42 + 2},
       "장수 42 소재: 파일 8, 고친 값 5"},
      {"skills",
       42,
       [](GeneralEditor& e) { e.toggleSkill(18); },
       rec42 + 60,
       {0x11},
       rec42 + 57,
       {0x40},
       {rec42 + 56, rec42 + 60},
       "장수 42 특기: 파일 "},
      {"new-general block",
       603,
       [](GeneralEditor& e) { e.setBoxText(generalRow("birth_year"), "180"); },
       rec603 + 3,
       {55},
       block3 + save::kBlockBirth,
       {90},
       {block3 + save::kBlockBirth, block3 + save::kBlockBirth + 1},
       "장수 603 출생: 파일 190, 고친 값 180"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes start = testing::readFile(g.saveFile());
    const gamefiles::GameFolder folder = g.folder();
    GeneralEditor e({folder, &lists, kSlot, kCurYear});
    ASSERT_TRUE(e.open(c.general).ok());
    c.edit(e);
    testing::patchFile(g.saveFile(), c.theirs, c.theirBytes);  // another program
    testing::patchFile(g.saveFile(), c.same, c.sameBytes);
    const Bytes theirs = testing::readFile(g.saveFile());

    const Status refused = e.SaveJangsuRTN(c.general);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Changed);
    EXPECT_NE(refused.error().message.find("svd_02.sav"), std::string::npos) << refused.error().message;
    EXPECT_NE(refused.error().message.find(c.line), std::string::npos) << refused.error().message;
    EXPECT_EQ(std::count(refused.error().message.begin(), refused.error().message.end(), '\n'), 1)
        << "one line for the one field: " << refused.error().message;
    EXPECT_EQ(testing::readFile(g.saveFile()), theirs);

    {
      gamefiles::OverwriteChanged yes(folder.session().get());
      const Status saved = e.SaveJangsuRTN(c.general);
      ASSERT_TRUE(saved.ok()) << saved.error().message;
    }
    const Bytes after = testing::readFile(g.saveFile());
    EXPECT_TRUE(testing::changesOnlyWithin(theirs, after, {c.sameField}));
    EXPECT_NE(after, theirs);
    EXPECT_FALSE(e.changed());
    // Saved again unchanged, nothing is written or asked.
    EXPECT_TRUE(e.SaveJangsuRTN(c.general).ok());
    EXPECT_EQ(testing::readFile(g.saveFile()), after);
    testing::writeFile(g.saveFile(), start);
  }
}

TEST_F(EditorTest, SavingGeneral605WritesItsBlockAndUpdatesTheFaceList) {
  g.addNewGeneral(5, "오", 300, 70);
  g.setGeneral({.number = 605, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
  lists = g.lists();
  const Bytes before = testing::readFile(g.saveFile());
  auto e = opened(605);
  e.moveFace(6);
  e.setBoxText(generalRow("birth_year"), "181");
  e.setBoxText(generalRow("charm"), "90");
  ASSERT_TRUE(e.SaveJangsuRTN(605).ok());
  const Bytes after = testing::readFile(g.saveFile());
  const std::uint64_t rec = save::generalOffset(605), loc = save::locationOffset(605), blk = 67672;
  EXPECT_EQ(save::newGeneralBlockOffset(5), blk);
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {{rec, rec + 88}, {loc, loc + 4}, {blk, blk + 60}}));
  EXPECT_EQ(after[blk + 36], 81);
  EXPECT_EQ(getI16(std::span(after).subspan(blk + 48, 2), 0), 310);
  EXPECT_EQ(lists.newGeneral(kSlot, 5)->face, 310);
  EXPECT_EQ(g.record(605)[5], 90);
}

TEST_F(EditorTest, PackedFieldsAreRebuiltOnlyWhenAPartChanged) {
  auto r = g.record(42);
  r[1] = 0;  // never appointed: shown as 0 years
  r[56] |= 0x15;
  r[61] = 0x3A;  // tactic 3 level 3, tactic 4 nibble 3: not learned
  r[67] = 0xF9;
  r[51] = static_cast<std::uint8_t>((r[51] & 0xFC) | 1);
  r[50] = static_cast<std::uint8_t>((r[50] & 0x3F) | (2 << 6));  // class 1 code 2 in a force: 일반
  g.setRecord(42, r);
  const Bytes before = testing::readFile(g.saveFile());
  auto e = opened(42);
  // A skill toggled twice and a saved change elsewhere leave them all as stored.
  e.toggleSkill(3);
  e.toggleSkill(3);
  e.setBoxText(generalRow("war"), "61");
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  const std::uint64_t rec = save::generalOffset(42);
  EXPECT_EQ(testing::changedOffsets(before, testing::readFile(g.saveFile())), std::vector<std::uint64_t>{rec + 2});
  // A changed skill rebuilds bytes 56..59 and a changed tactic bytes 60..67.
  e.toggleSkill(3);
  e.raiseTactic(0);
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  const Bytes after = testing::readFile(g.saveFile());
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {{rec + 2, rec + 3}, {rec + 56, rec + 68}}));
  EXPECT_EQ(after[rec + 56] & 0x3F, 0);
  EXPECT_EQ(after[rec + 61], 0x0A);
  EXPECT_EQ(after[rec + 67], 0x09);
  EXPECT_EQ(after[rec + 1], 0);
  EXPECT_EQ(after[rec + 50], r[50]);
  EXPECT_EQ(after[rec + 51], r[51]);
}

TEST_F(EditorTest, UnlistedForceStatusOfficeAndLocationAreKept) {
  // General 10 first, so a stale force from it would show.
  auto r = g.record(20);
  r[0] = 99;                                                    // no such force
  r[50] = static_cast<std::uint8_t>((3 << 6) | (12 << 2) | 1);  // grade 12
  r[51] = static_cast<std::uint8_t>((r[51] & 0xFC) | 2);        // dead, yet in a force
  g.setRecord(20, r);
  g.setLocationWord(20, 57 * 16 + 9);
  auto e = opened(10);
  ASSERT_TRUE(e.chooseGeneral(20).ok());
  EXPECT_EQ(e.forceEntry(), -1);
  EXPECT_EQ(e.storedForce(), 99);
  EXPECT_TRUE(e.withForce());
  EXPECT_EQ(e.statusEntry(), -1);
  EXPECT_EQ(e.officeEntry(), -1);
  EXPECT_EQ(e.locationEntry(), -1);
  EXPECT_EQ(e.storedLocation(), 57);
  e.setBoxText(generalRow("war"), "12");
  const Bytes before = testing::readFile(g.saveFile());
  ASSERT_TRUE(e.SaveJangsuRTN(20).ok());
  // The whole file: only the value fields of general 20's record may change
  // (the pattern's values above a box's limit come back capped). The unlisted
  // force, the status without an entry, grade 12, the location and every
  // carried byte went back as read.
  const Bytes afterFirst = testing::readFile(g.saveFile());
  const auto rec = save::generalOffset(20);
  auto isValueField = [](std::uint64_t i) {
    return (i >= 1 && i <= 12) || i == 34 || i == 35 || i == 38 || i == 39 || (i >= 56 && i <= 67) || i == 80 ||
           i == 81;
  };
  for (auto off : testing::changedOffsets(before, afterFirst))
    EXPECT_TRUE(off >= rec && off < rec + 88 && isValueField(off - rec)) << "offset " << off;
  EXPECT_EQ(g.record(20)[2], 12);
  EXPECT_EQ(g.record(20)[0], 99);
  EXPECT_EQ(g.record(20)[50], r[50]);
  EXPECT_EQ(g.record(20)[51], r[51]);
  EXPECT_EQ(getU16(g.location(20), 0), 57 * 16 + 9);
  // Picking a force replaces the unlisted one and sets the status through the cascade.
  e.clickForce(1);
  ASSERT_TRUE(e.SaveJangsuRTN(20).ok());
  const Bytes afterSecond = testing::readFile(g.saveFile());
  EXPECT_TRUE(
      testing::changesOnlyWithin(afterFirst, afterSecond, {{save::generalOffset(20), save::generalOffset(20) + 88}}));
  EXPECT_EQ(g.record(20)[0], 7);
  EXPECT_EQ(statusClass(g.record(20)), 1);
  EXPECT_EQ(officeGrade(g.record(20)), 12);  // its office box still shows no grade
}

TEST_F(EditorTest, RefusedSaveWritesNothingAndKeepsTheChangeFlag) {
  const Bytes before = testing::readFile(g.saveFile());
  auto e = opened(603);
  e.keyPressed(generalRow("war"));
  e.setBoxText(generalRow("war"), "-5");
  auto st = e.SaveJangsuRTN(603);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message, "무력 값이 범위(0~100)를 벗어났습니다: -5");
  EXPECT_TRUE(e.changed());
  e.setBoxText(generalRow("war"), "5");
  e.setBoxText(generalRow("birth_year"), "99");
  st = e.SaveJangsuRTN(603);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message, "출생 값이 범위(100~255)를 벗어났습니다: 99");
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
  // A refused save on leaving keeps the general on show.
  EXPECT_FALSE(e.leave(editing::LeaveAnswer::Save).left);
  EXPECT_TRUE(e.changed());
}

TEST_F(EditorTest, TypedNumbersFollowTheOneNumberRuleOnSave) {
  auto e = opened(42);
  e.keyPressed(generalRow("war"));
  e.setBoxText(generalRow("war"), "5.5");     // rounds to 6
  e.setBoxText(generalRow("loyalty"), " 7");  // spaces around a number
  e.setBoxText(generalRow("money"), "2.5");   // halves to the even neighbour
  ASSERT_TRUE(e.SaveJangsuRTN(42).ok());
  EXPECT_EQ(g.record(42)[2], 6);
  EXPECT_EQ(g.record(42)[10], 7);
  EXPECT_EQ(getI16(g.record(42), 80), 2);
  // A typed number below the range is refused even when it would round into it.
  const Bytes before = testing::readFile(g.saveFile());
  e.setBoxText(generalRow("war"), "-0.4");
  auto st = e.SaveJangsuRTN(42);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message, "무력 값이 범위(0~100)를 벗어났습니다: -0.4");
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
}

TEST_F(EditorTest, FileProblemsAreReportedAndChangeNothing) {
  auto e = opened(42);
  e.keyPressed(generalRow("war"));
  e.setBoxText(generalRow("war"), "60");
  const Bytes before = testing::readFile(g.saveFile());
  std::filesystem::permissions(g.saveFile(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  auto st = e.SaveJangsuRTN(42);
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("svd_02.sav"), std::string::npos);
  EXPECT_TRUE(e.changed());
  std::filesystem::permissions(g.saveFile(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(testing::readFile(g.saveFile()), before);

  // A short file: loading another general fails and the one on show stays.
  std::filesystem::resize_file(g.saveFile(), save::generalOffset(650));
  st = e.chooseGeneral(e.listEntryOf(603));
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("svd_02.sav"), std::string::npos);
  EXPECT_EQ(e.shownGeneral(), 42);
  EXPECT_EQ(e.boxText(generalRow("war")), "60");

  std::filesystem::remove(g.saveFile());
  auto fresh = editor();
  st = fresh.open(42);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, ErrorKind::Missing);
  EXPECT_EQ(fresh.shownGeneral(), -1);
}

namespace {

// Where one field's bytes lie: in the record, the location entry or the block.
enum class Area { Record, Location, Block };
struct Span {
  Area area;
  std::uint64_t begin, end;
};
testing::Range rangeOf(int n, const Span& s) {
  const std::uint64_t base = s.area == Area::Record     ? save::generalOffset(n)
                             : s.area == Area::Location ? save::locationOffset(n)
                                                        : save::newGeneralBlockOffset(n - kFirstNewGeneral);
  return {base + s.begin, base + s.end};
}

}  // namespace

// Records, location entries and new-general blocks of random bytes (values no
// box can show, bits no list entry stands for): each general saved without an
// edit leaves the file as it was, and one changed field writes only its bytes
// (with the status and office its affiliation rules move).
TEST(GeneralSaveProperty, ASaveWritesOnlyTheFieldsTheUserChanged) {
  struct Case {
    const char* field;
    std::function<bool(GeneralEditor&)> edit;  // false: not offered for this general
    std::vector<Span> bytes;
  };
  const Span status{Area::Record, 50, 52};
  const Case cases[] = {
      {"무력",
       [](GeneralEditor& e) {
         e.setBoxText(generalRow("war"), "37");
         return true;
       },
       {{Area::Record, 2, 3}}},
      {"매력경험치",
       [](GeneralEditor& e) {
         e.setBoxText(generalRow("charm_exp"), "0");
         return true;
       },
       {{Area::Record, 9, 10}}},
      {"공적",
       [](GeneralEditor& e) {
         e.setBoxText(generalRow("merit"), "300");
         return true;
       },
       {{Area::Record, 34, 36}}},
      {"소지금",
       [](GeneralEditor& e) {
         e.setBoxText(generalRow("money"), "-7");
         return true;
       },
       {{Area::Record, 80, 82}}},
      {"임관",
       [](GeneralEditor& e) {
         e.setBoxText(generalRow("years_in_service"), "5");
         return true;
       },
       {{Area::Record, 1, 2}}},
      {"특기",
       [](GeneralEditor& e) {
         e.toggleSkill(5);
         return true;
       },
       {{Area::Record, 56, 60}}},
      {"전법",
       [](GeneralEditor& e) {
         e.raiseTactic(14);
         return true;
       },
       {{Area::Record, 60, 68}}},
      {"신분",
       [](GeneralEditor& e) {
         e.clickStatus((e.statusEntry() + 1) % 5);
         return true;
       },
       {status}},
      {"직위",
       [](GeneralEditor& e) {
         if (!e.officeEnabled()) return false;
         e.clickOffice((std::max(e.officeEntry(), 0) + 1) % 9);
         return true;
       },
       {{Area::Record, 50, 51}}},
      {"세력",
       [](GeneralEditor& e) {
         e.clickForce((e.forceEntry() + 1) % static_cast<int>(e.forceNumbers().size()));
         return true;
       },
       {{Area::Record, 0, 1}, status}},
      {"소재",
       [](GeneralEditor& e) {
         e.clickLocation((std::max(e.locationEntry(), 0) + 1) % kCityCount);
         return true;
       },
       {{Area::Location, 0, 2}, status}},
      {"출생",
       [](GeneralEditor& e) {
         if (!e.birthEnabled()) return false;
         e.setBoxText(generalRow("birth_year"), "150");
         return true;
       },
       {{Area::Block, 36, 37}}},
      {"얼굴",
       [](GeneralEditor& e) {
         if (!e.faceControlsVisible()) return false;
         e.moveFace(e.Ch_FaceNo() > 500 ? 3 : 7);
         return true;
       },
       {{Area::Block, 48, 50}}},
  };
  for (std::uint32_t seed : testing::kScrambleSeeds) {
    GeneralFixture g;
    // Records 0..699, location entries and new-general blocks lie one after another.
    testing::scramble(g.saveFile(), save::generalOffset(0), save::newGeneralBlockOffset(100) - save::generalOffset(0),
                      seed);
    auto lists = g.lists();
    GeneralEditor e({g.folder(), &lists, kSlot, kCurYear});
    ASSERT_TRUE(e.open(0).ok());

    const Bytes before = testing::readFile(g.saveFile());
    for (int n = 0; n < kGeneralCount; ++n) {
      ASSERT_TRUE(e.DataLoadtRtn(n).ok()) << n;
      auto st = e.SaveJangsuRTN(n);
      ASSERT_TRUE(st.ok()) << n << ": " << st.error().message;
    }
    EXPECT_EQ(testing::changedOffsets(before, testing::readFile(g.saveFile())), std::vector<std::uint64_t>{})
        << "seed " << seed;

    std::mt19937 pick(seed);
    std::vector<int> generals = {0, 599, 600, 699};
    for (int i = 0; i < 12; ++i) generals.push_back(static_cast<int>(pick() % kGeneralCount));
    for (int n : generals)
      for (const auto& c : cases) {
        ASSERT_TRUE(e.DataLoadtRtn(n).ok());
        const Bytes was = testing::readFile(g.saveFile());
        if (!c.edit(e)) continue;
        auto st = e.SaveJangsuRTN(n);
        ASSERT_TRUE(st.ok()) << c.field << " " << n << ": " << st.error().message;
        const Bytes now = testing::readFile(g.saveFile());
        std::vector<testing::Range> allowed;
        for (const auto& s : c.bytes) allowed.push_back(rangeOf(n, s));
        EXPECT_TRUE(testing::changesOnlyWithin(was, now, allowed))
            << c.field << " of general " << n << ", seed " << seed;
        EXPECT_NE(was, now) << c.field << " of general " << n << ", seed " << seed;
      }
  }
}

}  // namespace
}  // namespace ternolk::generals
