// The list, the five routines and the editing rules, on synthetic game folders.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "newgeneral_fixture.h"
#include "newgenerals/newgeneral_editor.h"
#include "support/random_bytes.h"

namespace ternolk::newgenerals {
namespace {

namespace fs = std::filesystem;
using testfx::systemOffset;

struct EditorTest : ::testing::Test {
  testing::FixtureFolder fx;
  gamefiles::NameLists lists;
  std::unique_ptr<NewGeneralEditor> editor;

  void SetUp() override {
    fx.writeScenario();
    testfx::writeEmptySys(fx);
    // Record 0 stays empty; records 1 and 4 are used.
    testfx::setSystemName(fx, 1, "조", "운", "자룡");
    testfx::setSystemName(fx, 4, "", "", "백");
  }
  void openEditor() {
    lists = {};
    ASSERT_TRUE(gamefiles::JangsuListRtn(ternolk::testing::unjournaledFolder(fx.path()), lists).ok());
    editor = std::make_unique<NewGeneralEditor>(EditorSetup{ternolk::testing::unjournaledFolder(fx.path()), &lists});
    ASSERT_TRUE(editor->open().ok());
  }
  Bytes sys() const { return testing::readFile(fx.file("svd_sys.sav")); }
  Bytes scenario() const { return testing::readFile(fx.file("D_sce.s8")); }
};

// A system entry's position and its record number differ, since empty records are skipped: 598 + 2
// separators + 2 used records give 602 entries, and position 601 leads to record 4. Saves depend
// on the kept record number.
TEST_F(EditorTest, ListKeepsEachSystemRecordNumber) {
  openEditor();
  const auto& list = editor->list();
  ASSERT_EQ(list.size(), 602u);
  EXPECT_EQ(list[0].name, lists.장수이름[0]);
  EXPECT_EQ(list[598].name, "=========");
  EXPECT_TRUE(list[599].isSeparator());
  EXPECT_EQ(list[600].record, 1);
  EXPECT_EQ(list[600].name, "조운 자룡");
  EXPECT_EQ(list[601].record, 4);
  EXPECT_EQ(list[601].name, " 백");  // courtesy name alone: a space, then the name
  EXPECT_EQ(editor->shownPosition(), 0);
}

// A system file that is missing is no error when opening; the list then ends with the two
// separators, 598 + 2 = 600.
TEST_F(EditorTest, EmptyOrMissingSystemTableListsSixHundredEntries) {
  testfx::writeEmptySys(fx);
  openEditor();
  EXPECT_EQ(editor->list().size(), 600u);
  fs::remove(fx.file("svd_sys.sav"));
  openEditor();
  EXPECT_EQ(editor->list().size(), 600u);
}

TEST_F(EditorTest, SystemSaveGoesToTheEntrysRecordOnly) {
  openEditor();
  const Bytes before = sys();
  ASSERT_TRUE(editor->select(600).ok());
  EXPECT_EQ(editor->boxText(newGeneralRow("surname")), "조");
  editor->setBoxText(newGeneralRow("war"), "88");
  editor->setBoxText(newGeneralRow("birth_year"), "190");
  editor->keyPressed(newGeneralRow("war"));
  {
    auto saved = editor->saveShownEntry();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
  }
  const Bytes after = sys();
  const auto r1 = systemOffset(1);
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {{r1, r1 + 148}}));
  EXPECT_EQ(after[r1 + 62], 88);
  EXPECT_EQ(after[r1 + 37], 88);
  EXPECT_EQ(after[r1 + 36], 90);
  // The other abilities and their copies were not changed and keep their bytes.
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(after[r1 + 37 + i], before[r1 + 37 + i]);
    EXPECT_EQ(after[r1 + 62 + i], before[r1 + 62 + i]);
  }
  EXPECT_FALSE(editor->changed());
  EXPECT_EQ(editor->shownPosition(), 600);
  EXPECT_EQ(editor->list()[600].name, "조운 자룡");
}

TEST_F(EditorTest, ScenarioSaveRenamesBothListsAndCarriesTheRest) {
  openEditor();
  const Bytes before = scenario();
  ASSERT_TRUE(editor->select(7).ok());
  editor->setBoxText(newGeneralRow("surname"), "관");
  editor->setBoxText(newGeneralRow("given_name"), "우");
  editor->setBoxText(newGeneralRow("courtesy_name"), "");
  editor->toggleSkill(0);
  editor->raiseTactic(3);
  {
    auto saved = editor->saveShownEntry();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
  }
  const Bytes after = scenario();
  const auto off = gamefiles::scenario::generalOffset(7);
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {{off, off + 79}}));
  EXPECT_EQ(editor->list()[7].name, "관우 ");  // the refreshed entry keeps its space
  EXPECT_EQ(lists.장수이름[7], "관우 ");
  EXPECT_EQ(editor->shownName(), "관우 ");
}

TEST_F(EditorTest, SeparatorShowsAnEmptyFormAndRefusesToSave) {
  openEditor();
  const Bytes before = scenario();
  ASSERT_TRUE(editor->select(598).ok());
  EXPECT_TRUE(editor->separatorShown());
  EXPECT_EQ(editor->boxText(newGeneralRow("surname")), "");
  EXPECT_EQ(editor->Ch_FaceNo(), 0);
  editor->setBoxText(newGeneralRow("war"), "50");
  editor->keyPressed(newGeneralRow("war"));
  auto st = editor->saveShownEntry();
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("구분선"), std::string::npos);
  EXPECT_EQ(scenario(), before);
}

TEST_F(EditorTest, ValuesThatCannotBeStoredAreRefusedAndNothingIsWritten) {
  struct Case {
    int position;
    NewGeneralRow box;
    const char* text;
    const char* named;
  };
  const Case cases[] = {
      {600, newGeneralRow("war"), "-5", "무력"},
      {600, newGeneralRow("charm_exp"), "-1", "매력 경험치"},
      {600, newGeneralRow("birth_year"), "90", "출생"},
      {3, newGeneralRow("politics"), "-2", "정치력"},
  };
  for (const auto& c : cases) {
    openEditor();
    const Bytes sysBefore = sys(), scenBefore = scenario();
    ASSERT_TRUE(editor->select(c.position).ok());
    editor->setBoxText(c.box, c.text);
    auto st = editor->saveShownEntry();
    ASSERT_FALSE(st.ok()) << c.text;
    EXPECT_NE(st.error().message.find(c.named), std::string::npos) << st.error().message;
    EXPECT_EQ(sys(), sysBefore);
    EXPECT_EQ(scenario(), scenBefore);
  }
}

TEST_F(EditorTest, MissingShortOrReadOnlyFileAtSaveWritesNothing) {
  openEditor();
  ASSERT_TRUE(editor->select(600).ok());
  fs::resize_file(fx.file("svd_sys.sav"), systemOffset(1) + 100);
  const Bytes shortBefore = sys();
  auto st = editor->saveShownEntry();
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("svd_sys.sav"), std::string::npos);
  EXPECT_EQ(sys(), shortBefore);

  fs::remove(fx.file("svd_sys.sav"));
  st = editor->saveShownEntry();
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("svd_sys.sav"), std::string::npos);
  EXPECT_FALSE(fs::exists(fx.file("svd_sys.sav")));

  // A file whose permission bits allow no writing is refused for every user,
  // root included (the game folder does not rely on the system to refuse it).
  ASSERT_TRUE(editor->select(5).ok());
  editor->setBoxText(newGeneralRow("war"), (*editor->values())[newGeneralRow("war")] == 77 ? "78" : "77");
  fs::permissions(fx.file("D_sce.s8"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Bytes before = scenario();
  st = editor->saveShownEntry();
  fs::permissions(fx.file("D_sce.s8"), fs::perms::owner_all);
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("D_sce.s8"), std::string::npos);
  EXPECT_EQ(scenario(), before);
  // Writable again, the same edit is saved: the refusal was the permission's.
  EXPECT_TRUE(editor->saveShownEntry().ok());
  EXPECT_NE(scenario(), before);
}

TEST_F(EditorTest, BoxRules) {
  openEditor();
  struct Case {
    NewGeneralRow box;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {newGeneralRow("war"), "150", "100"},        {newGeneralRow("war_exp"), "abc", "0"},
      {newGeneralRow("birth_year"), "260", "255"}, {newGeneralRow("birth_year"), "x1", "0"},
      {newGeneralRow("charm"), "-3", "-3"},        {newGeneralRow("surname"), "가나다라마", "가나다라마"},
      {newGeneralRow("charm"), "", "0"},           {newGeneralRow("birth_year"), "-", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(editor->setBoxText(c.box, c.typed), c.shown) << c.typed;
  // A stored birth byte of 160 is year 260: shown as 255, and a save that did
  // not change the box keeps the stored byte; a typed year is written.
  testfx::setSystemBytes(fx, 1, 36, {160});
  openEditor();
  ASSERT_TRUE(editor->select(600).ok());
  EXPECT_EQ(editor->boxText(newGeneralRow("birth_year")), "255");
  editor->setBoxText(newGeneralRow("war"), "7");
  {
    auto saved = editor->saveShownEntry();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
  }
  EXPECT_EQ(sys()[systemOffset(1) + 36], 160);
  editor->setBoxText(newGeneralRow("birth_year"), "255");  // the shown value again
  {
    auto saved = editor->saveShownEntry();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
  }
  EXPECT_EQ(sys()[systemOffset(1) + 36], 160);
  editor->setBoxText(newGeneralRow("birth_year"), "254");
  {
    auto saved = editor->saveShownEntry();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
  }
  EXPECT_EQ(sys()[systemOffset(1) + 36], 154);
}

TEST_F(EditorTest, FaceMovesAndRestore) {
  // The face number is two bytes with the low one first, so these give 40.
  testfx::setScenarioBytes(fx, 2, 39, {40, 0});
  openEditor();
  ASSERT_TRUE(editor->select(2).ok());
  EXPECT_EQ(editor->Ch_FaceNo(), 40);
  editor->moveFace(3);  // <<< at 40
  // The step is larger than 40 and stops at 0 instead of going negative; moves at the other end
  // stop at 745 in the same way.
  EXPECT_EQ(editor->Ch_FaceNo(), 0);
  EXPECT_TRUE(editor->changed());
  editor->moveFace(8);
  EXPECT_EQ(editor->Ch_FaceNo(), 745);
  editor->moveFace(5);
  EXPECT_EQ(editor->Ch_FaceNo(), 745);
  editor->moveFace(4);
  editor->moveFace(1);
  EXPECT_EQ(editor->Ch_FaceNo(), 0);
  editor->moveFace(7);
  editor->moveFace(7);
  // Move 7 adds 100, so two of them from 0 give 200.
  EXPECT_EQ(editor->Ch_FaceNo(), 200);
  ASSERT_TRUE(editor->leave(editing::LeaveAnswer::Discard));
  editor->moveFace(6);
  editor->restoreFace();
  // Restoring goes back to the face stored in the record, 40, whatever moves came before.
  EXPECT_EQ(editor->Ch_FaceNo(), 40);
  EXPECT_EQ(editor->얼굴번호(), 40);
}

// With the face still as stored, restoring it has no effect, so the user must not be asked to
// save.
TEST_F(EditorTest, RestoreDoesNotMarkAChange) {
  openEditor();
  editor->restoreFace();
  EXPECT_FALSE(editor->changed());
}

TEST_F(EditorTest, TacticsSkillsAndSearch) {
  openEditor();
  // Levels run from 0 to 6 and then start again, so seven raises come back to 0.
  for (int i = 0; i < 7; ++i) editor->raiseTactic(4);
  EXPECT_EQ(editor->tactics()[4], 0);
  editor->learnAllTactics();
  for (int l : editor->tactics()) EXPECT_EQ(l, 6);
  editor->learnAllSkills();
  for (bool s : editor->skills()) EXPECT_TRUE(s);

  // The search gives the first position whose name contains the text: an empty text matches
  // position 0, "=" the first separator, and a courtesy name is found in the middle of an entry.
  // No match gives no value, which differs from position 0.
  EXPECT_EQ(editor->searchList(""), 0);
  EXPECT_EQ(editor->searchList("="), 598);
  EXPECT_EQ(editor->searchList("자룡"), 600);
  EXPECT_EQ(editor->searchList("없는이름"), std::nullopt);
}

TEST_F(EditorTest, LeaveWithSaveSavesTheShownEntryAndStaysOnIt) {
  openEditor();
  ASSERT_TRUE(editor->select(601).ok());
  editor->setBoxText(newGeneralRow("intelligence"), "77");
  editor->keyPressed(newGeneralRow("intelligence"));
  ASSERT_TRUE(editor->mustAskBeforeLeaving());
  ASSERT_TRUE(editor->leave(editing::LeaveAnswer::Save));
  EXPECT_EQ(sys()[systemOffset(4) + 63], 77);
  EXPECT_EQ(editor->shownPosition(), 601);
}

// Scenario and system records of random bytes (birth years past 255, name
// bytes that are not text, tactic bytes no level stands for, ability copies
// that differ): every entry saved without an edit leaves both files as they
// were, and one changed field writes only its own bytes (a name part also the
// system full name, an ability also its copy).
TEST_F(EditorTest, ASaveWritesOnlyTheFieldsTheUserChanged) {
  struct Where {
    std::size_t begin, end;
  };
  struct Case {
    const char* field;
    std::function<void(NewGeneralEditor&)> edit;
    std::vector<Where> system, scenario;  // empty: the table has no such field
  };
  const Case cases[] = {
      // Both parts: the full name is built from both, and a random part may
      // hold bytes that stand for no character.
      {"성명",
       [](NewGeneralEditor& e) {
         e.setBoxText(newGeneralRow("surname"), "가");
         e.setBoxText(newGeneralRow("given_name"), "나");
       },
       {{0, 4}, {5, 9}, {26, 36}},
       {{2, 6}, {18, 22}}},
      {"자", [](NewGeneralEditor& e) { e.setBoxText(newGeneralRow("courtesy_name"), "나"); }, {{10, 14}}, {{34, 38}}},
      {"무력", [](NewGeneralEditor& e) { e.setBoxText(newGeneralRow("war"), "37"); }, {{62, 63}, {37, 38}}, {{45, 46}}},
      {"매력",
       [](NewGeneralEditor& e) { e.setBoxText(newGeneralRow("charm"), "38"); },
       {{65, 66}, {40, 41}},
       {{48, 49}}},
      {"무력 경험치", [](NewGeneralEditor& e) { e.setBoxText(newGeneralRow("war_exp"), "5"); }, {{66, 67}}, {}},
      {"출생", [](NewGeneralEditor& e) { e.setBoxText(newGeneralRow("birth_year"), "200"); }, {{36, 37}}, {{41, 43}}},
      {"특기", [](NewGeneralEditor& e) { e.toggleSkill(3); }, {{116, 120}}, {{59, 63}}},
      {"전법", [](NewGeneralEditor& e) { e.raiseTactic(2); }, {{120, 128}}, {{64, 79}}},
      {"얼굴", [](NewGeneralEditor& e) { e.moveFace(e.Ch_FaceNo() > 500 ? 3 : 7); }, {{48, 50}}, {{39, 41}}},
  };
  for (std::uint32_t seed : testing::kScrambleSeeds) {
    testing::scramble(fx.file("D_sce.s8"), gamefiles::scenario::generalOffset(0),
                      gamefiles::scenario::kGeneralSize * gamefiles::scenario::kGeneralCount, seed);
    testing::scramble(fx.file("svd_sys.sav"), systemOffset(0),
                      gamefiles::sysfile::kRecordSize * gamefiles::sysfile::kRecordCount, seed + 10);
    openEditor();
    const Bytes sysBefore = sys(), scenarioBefore = scenario();
    const int count = static_cast<int>(editor->list().size());
    ASSERT_GT(count, kFirstSystemPosition);
    for (int p = 0; p < count; ++p) {
      if (editor->list()[p].isSeparator()) continue;
      ASSERT_TRUE(editor->select(p).ok()) << p;
      auto st = editor->saveShownEntry();
      ASSERT_TRUE(st.ok()) << p << ": " << st.error().message;
    }
    EXPECT_EQ(testing::changedOffsets(sysBefore, sys()), std::vector<std::uint64_t>{}) << seed;
    EXPECT_EQ(testing::changedOffsets(scenarioBefore, scenario()), std::vector<std::uint64_t>{}) << seed;

    for (int p : {0, 41, kScenarioCount - 1, kFirstSystemPosition, count - 1})
      for (const auto& c : cases) {
        const auto& entry = editor->list()[p];
        const bool system = entry.table == Table::System;
        const auto& where = system ? c.system : c.scenario;
        if (where.empty()) continue;
        ASSERT_TRUE(editor->select(p).ok());
        const Bytes was = system ? sys() : scenario();
        c.edit(*editor);
        auto st = editor->saveShownEntry();
        ASSERT_TRUE(st.ok()) << c.field << " " << p << ": " << st.error().message;
        const Bytes now = system ? sys() : scenario();
        const std::uint64_t base =
            system ? systemOffset(entry.record) : gamefiles::scenario::generalOffset(entry.record);
        std::vector<testing::Range> allowed;
        for (const auto& w : where) allowed.push_back({base + w.begin, base + w.end});
        EXPECT_TRUE(testing::changesOnlyWithin(was, now, allowed)) << c.field << " at " << p << ", seed " << seed;
        EXPECT_NE(was, now) << c.field << " at " << p << ", seed " << seed;
      }
  }
}

}  // namespace
}  // namespace ternolk::newgenerals
