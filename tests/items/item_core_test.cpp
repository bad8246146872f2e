#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "item_fixture.h"
#include "items/item_editor.h"
#include "history/history.h"
#include "history/journal.h"
#include "items/item_store.h"
#include "records/codings.h"
#include "support/random_bytes.h"

namespace ternolk::items::testing {
namespace {

namespace fs = std::filesystem;
namespace save = gamefiles::save;

// ---- Record and tables

TEST(ItemRecord, KindNamesAndEffectTextsWithPower) {
  struct Case {
    int kind, power;
    const char* name;
    const char* shown;
  } cases[] = {
      {0, 3, "명마", "후퇴 103"},  {1, 7, "무기", "무력 +7"}, {2, 50, "지도", ""},           {3, 9, "의서", ""},
      {4, 12, "기서", "지력 +12"}, {6, 0, "경서", "지력 +0"}, {8, 100, "논문", "정치 +100"}, {9, 1, "옥새", "매력 101"},
      {10, 80, "보물", ""},        {11, 80, "장식", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kindText(c.kind), c.name) << c.kind;
    EXPECT_EQ(powerText(c.kind, c.power), c.shown) << c.kind;
  }
  // 12 has empty texts in the game's table; it and everything above show as unknown.
  for (int kind : {12, 13, 255}) {
    EXPECT_FALSE(kindName(kind)) << kind;
    EXPECT_EQ(kindText(kind), "알 수 없음 (" + std::to_string(kind) + ")");
    EXPECT_EQ(powerText(kind, 9), "");
  }
}

TEST(ItemRecord, SkillTableMatchesTheGeneralEditorsIconOrder) {
  for (int s = 0; s < gamefiles::kSkillCount; ++s)
    EXPECT_EQ(kSkillIcon[s], records::buttonOfSkill(s) + 1) << gamefiles::kSkillNames[s];
  // Icons count from 1 and the general editor's buttons from 0, hence the + 1 above: skill 0 has
  // icon 19, which is button 18.
  EXPECT_EQ(kSkillIcon[0], 19);
  EXPECT_EQ(kSkillIcon[25], 2);
  // Bytes of 26 and more are no skill; the list's entry 26 "없음" stores 255.
  EXPECT_EQ(skillEntry(0), 0);
  EXPECT_EQ(skillEntry(25), 25);
  // Different bytes meet in one entry, so the way back loses the byte: 100 shows as entry 26, and
  // storing that entry gives 255. A skill the user did not touch must therefore not be written
  // from its entry.
  for (int b : {26, 100, 255}) {
    EXPECT_FALSE(skillOf(b));
    EXPECT_EQ(skillEntry(b), kNoSkillEntry);
    EXPECT_EQ(skillText(b), "없음");
  }
  EXPECT_EQ(storedSkill(kNoSkillEntry), 255);
  EXPECT_EQ(storedSkill(13), 13);
  // Gives the byte to store, 255 for 없음. An unknown name has no value at all, so the two cannot be
  // confused.
  EXPECT_EQ(skillByName("없음"), 255);
  EXPECT_EQ(skillByName("신산"), 25);
  EXPECT_FALSE(skillByName("검술"));
}

TEST(ItemRecord, NameIsCp949ThenOneNulThenSpaces) {
  auto field = encodeName("청룡도");
  ASSERT_TRUE(field) << field.error().message;
  const Bytes cp = *cp949::encode("청룡도");
  ASSERT_EQ(cp.size(), 6u);
  Bytes expected = cp;
  // Layout for 청룡도: six bytes of text, the NUL at index 6, then spaces to the end of the field.
  expected.push_back(0);
  expected.resize(kNameSize, 0x20);
  EXPECT_EQ(Bytes(field->begin(), field->end()), expected);

  // Six two-byte characters fill 12 bytes; the NUL is the 13th.
  field = encodeName("가나다라마바");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)[12], 0);
  field = encodeName("");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)[0], 0);
  EXPECT_EQ((*field)[1], 0x20);

  // The limit is six characters, not only bytes: abcdefg needs just seven bytes and is still
  // refused. In 칼😀 the length is fine, but the emoji has no CP949 code.
  for (const char* bad : {"가나다라마바사", "abcdefg", "칼😀"}) {
    auto r = encodeName(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().kind, ErrorKind::Range);
  }

  // Decoding stops at the NUL, whatever follows it.
  ItemRecord rec{};
  std::copy(expected.begin(), expected.end(), rec.begin() + kNameOffset);
  // Two places past the NUL at index 6, where decoding must no longer look.
  rec[kNameOffset + 8] = 'x';
  EXPECT_EQ(decodeName(rec), "청룡도");
}

TEST(ItemRecord, ChangesTouchOnlyTheirFieldsAndAreCheckedFirst) {
  Item item;
  // Kind 13, power 150 and skill 77 are outside what may be entered. The empty change below still
  // passes, as only the values being changed are checked, not those already stored.
  item.bytes = recordOf({7, "쌍고검", 13, 90, 201, 150, 77, 202, 203});
  auto out = applyChanges(item, {});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->bytes, item.bytes);

  // The order is name, kind, power, skill; nullopt leaves that field's byte alone.
  out = applyChanges(item, {std::nullopt, std::nullopt, std::nullopt, kNoSkill});
  ASSERT_TRUE(out);
  ItemRecord expected = item.bytes;
  expected[kSkillOffset] = 255;
  EXPECT_EQ(out->bytes, expected);

  out = applyChanges(item, {"적토마", 0, 100, 3});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->name(), "적토마");
  EXPECT_EQ(out->kind(), 0);
  EXPECT_EQ(out->power(), 100);
  EXPECT_EQ(out->skill(), 3);
  // Number, picture and the three unknown bytes cannot be changed through ItemChanges and must
  // come through as they were.
  for (std::size_t off : {kNumberOffset, kPictureOffset, kUnknown1Offset, kUnknown2Offset, kUnknown3Offset})
    EXPECT_EQ(out->bytes[off], item.bytes[off]) << off;

  // Each row has one bad value, and the message has to name that field so that the user knows
  // which one to correct.
  struct Bad {
    ItemChanges changes;
    const char* field;
  } bad[] = {
      {{std::nullopt, 12, std::nullopt, std::nullopt}, "종류"},
      {{std::nullopt, -1, std::nullopt, std::nullopt}, "종류"},
      {{std::nullopt, std::nullopt, 101, std::nullopt}, "능력"},
      {{std::nullopt, std::nullopt, -1, std::nullopt}, "능력"},
      {{std::nullopt, std::nullopt, std::nullopt, 26}, "특기"},
      {{"일곱글자이름이", std::nullopt, std::nullopt, std::nullopt}, "이름"},
  };
  for (const auto& b : bad) {
    auto r = applyChanges(item, b.changes);
    ASSERT_FALSE(r) << b.field;
    EXPECT_NE(r.error().message.find(b.field), std::string::npos) << r.error().message;
  }
}

TEST(ItemRecord, PowerRule) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"150", "100"}, {"abc", "0"}, {"", "0"},        {"100", "100"},   {"7", "7"},
               {"-", "-"},     {"-5", "-5"}, {"100.4", "100"}, {"99.5", "99.5"}, {"1e3", "0"}};
  for (const auto& c : cases) EXPECT_EQ(records::applyTypingRule(kPowerField, c.typed), c.shown) << c.typed;
}

// ---- Owners and definitions in the files

class ItemFiles : public ::testing::Test {
protected:
  void SetUp() override {
    fx.writeAll();
    lists = gamefiles::loadNameLists(folder());
  }
  // The session the fixture's folder writes through (a test may give it a journal).
  std::shared_ptr<gamefiles::WriteSession> session = gamefiles::WriteSession::unjournaled();
  gamefiles::GameFolder folder() const { return gamefiles::GameFolder(fx.path(), session); }
  ItemFolder fx;
  gamefiles::NameLists lists;
};

TEST_F(ItemFiles, ReadsAllDefinitionsInListOrder) {
  auto items = readItems(folder());
  ASSERT_TRUE(items) << items.error().message;
  ASSERT_EQ(items->size(), 255u);
  EXPECT_EQ((*items)[254].name(), "보물254");
  EXPECT_EQ((*items)[13].kind(), 1);
  EXPECT_EQ((*items)[13].picture(), 13);
  EXPECT_EQ((*items)[13].unknown1(), 213);
}

TEST_F(ItemFiles, OwnerNamesFallBackToMerchant) {
  EXPECT_EQ(ownerName(lists, kSlot, 12), "장12");
  EXPECT_EQ(ownerName(lists, kSlot, -1), "상인");
  EXPECT_EQ(ownerName(lists, kSlot, 650), "상인");  // no new general in block 50
  EXPECT_EQ(ownerName(lists, kSlot, 30000), "상인");
}

TEST_F(ItemFiles, GiveWritesExactlyTheTwoOwnerBytesOfTheItemsNumber) {
  const Bytes saveBefore = readFile(fx.saveFile()), scenarioBefore = readFile(fx.scenarioFile());
  ASSERT_TRUE(giveItem(folder(), &lists, kSlot, 201, 699, "보물201"));
  const Bytes after = readFile(fx.saveFile());
  // Both offsets are expected, so the old owner must differ from 699 (0x02BB) in the low and in
  // the high byte.
  EXPECT_EQ(changedOffsets(saveBefore, after),
            (std::vector<std::uint64_t>{save::itemOwnerOffset(201), save::itemOwnerOffset(201) + 1}));
  EXPECT_EQ(fx.owner(201), 699);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);

  // Refused values write nothing.
  for (auto [item, general] : {std::pair{-1, 3}, {256, 3}, {3, -1}, {3, 700}}) {
    // A save may hold -1 for the merchant, but an item cannot be given to -1: the receiver must be
    // 0 to 699 and the item number 0 to 255.
    auto s = giveItem(folder(), &lists, kSlot, item, general, "");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().kind, ErrorKind::Range);
  }
  EXPECT_EQ(readFile(fx.saveFile()), after);
}

// List positions run 0..254: the count itself and beyond are refused before
// any read or write.
TEST_F(ItemFiles, PositionsOutsideTheListAreRefusedAndWriteNothing) {
  const Bytes before = readFile(fx.scenarioFile());
  auto last = readItem(folder(), 254);
  ASSERT_TRUE(last) << last.error().message;
  EXPECT_EQ(last->name(), "보물254");
  for (int position : {-1, 255, 256}) {
    SCOPED_TRACE(position);
    const std::string says = "아이템 위치 값이 범위(0~254)를 벗어났습니다: " + std::to_string(position);
    auto read = readItem(folder(), position);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message, says);
    ItemChanges power;
    power.power = 5;
    const ItemEdit edit{position, *last, power};
    auto written = saveItems(folder(), std::span<const ItemEdit>(&edit, 1), "");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, says);
    auto saved = saveDefinition(folder(), nullptr, edit, std::nullopt);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, ErrorKind::Range);
  }
  EXPECT_EQ(readFile(fx.scenarioFile()), before);
}

TEST_F(ItemFiles, MissingShortAndReadOnlyFilesGiveAMessageAndWriteNothing) {
  // Short save: the owner entry of item 255 lies beyond its end.
  const auto full = readFile(fx.saveFile());
  // The cut falls where the entry of item 200 would begin, so the entry of 250 used below is
  // missing altogether.
  writeFile(fx.saveFile(), Bytes(full.begin(), full.begin() + save::itemOwnerOffset(200)));
  auto s = giveItem(folder(), &lists, kSlot, 250, 5, "");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, ErrorKind::Short);
  EXPECT_NE(s.error().message.find("svd_02.sav"), std::string::npos);
  // A write beyond the end would have made the file longer.
  EXPECT_EQ(fs::file_size(fx.saveFile()), save::itemOwnerOffset(200));

  writeFile(fx.saveFile(), full);
  fs::permissions(fx.saveFile(), fs::perms::owner_read);
  s = giveItem(folder(), &lists, kSlot, 5, 6, "");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, ErrorKind::ReadOnly);
  // Permission is restored before the file is compared and then removed.
  fs::permissions(fx.saveFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(fx.saveFile()), full);

  fs::remove(fx.saveFile());
  auto owner = readOwner(folder(), kSlot, 5);
  ASSERT_FALSE(owner);
  EXPECT_EQ(owner.error().kind, ErrorKind::Missing);

  fs::remove(fx.scenarioFile());
  auto items = readItems(folder());
  ASSERT_FALSE(items);
  EXPECT_NE(items.error().message.find("D_sce.s8"), std::string::npos);
}

// ---- The item editor

class ItemEditorTest : public ItemFiles {
protected:
  // The general given here is the one ItemSaveRtn makes the owner of the shown item.
  ItemEditor make(int general) { return ItemEditor({folder(), &lists, kSlot, general}); }
};

TEST_F(ItemEditorTest, OpeningShowsItemZeroWithKindPowerSkillAndOwner) {
  fx.setItem(0, {0, "청룡도", 1, 5, 0, 7, 0, 0, 0});
  fx.setOwner(0, 42);
  auto ed = make(3);
  // This call alone puts position 0 on show; no ItemLoadRtn is needed first.
  ASSERT_TRUE(ed.ItemListRtn(1));
  EXPECT_EQ(ed.shownPosition(), 0);
  EXPECT_EQ(ed.shown().name(), "청룡도");
  EXPECT_EQ(ed.kindText(), "무기");
  EXPECT_EQ(ed.powerText(), "무력 +7");
  // Skill 0 is a real skill. No skill is an empty optional, as the case below with byte 255
  // expects.
  EXPECT_EQ(ed.skill(), 0);
  EXPECT_EQ(ed.ownerName(), "장42");
}

TEST_F(ItemEditorTest, OwnerIsReadAtTheItemsNumberNotItsListPosition) {
  // Position 10 holds item number 77; the entries of 10 and 77 differ.
  fx.setItem(10, {77, "단검", 1, 3, 0, 2, 255, 0, 0});
  // A decoy at the list position: a lookup by 10 would show 11 instead of 300.
  fx.setOwner(10, 11);
  fx.setOwner(77, 300);
  auto ed = make(5);
  ASSERT_TRUE(ed.ItemListRtn());
  ASSERT_TRUE(ed.ItemLoadRtn(10));
  EXPECT_EQ(ed.owner(), 300);
  EXPECT_EQ(ed.ownerName(), lists.generalName(kSlot, 300));
  EXPECT_NE(ed.ownerName(), "상인");
  EXPECT_FALSE(ed.skill());

  // The save writes the same entry, so the shown owner and the file agree.
  const Bytes before = readFile(fx.saveFile());
  ASSERT_TRUE(ed.ItemSaveRtn(ed.shown().number()));
  // Both bytes change because 300 is 0x012C and 5 is 0x0005.
  EXPECT_EQ(changedOffsets(before, readFile(fx.saveFile())),
            (std::vector<std::uint64_t>{save::itemOwnerOffset(77), save::itemOwnerOffset(77) + 1}));
  // The editor knows the new owner without loading again; the reload after it shows that the file
  // agrees.
  EXPECT_EQ(ed.owner(), 5);
  ASSERT_TRUE(ed.ItemLoadRtn(10));
  EXPECT_EQ(ed.owner(), 5);
}

TEST_F(ItemEditorTest, SearchCoversAllItemsIgnoringCase) {
  fx.setItem(254, {254, "Last", 0, 0, 0, 0, 255, 0, 0});
  fx.setItem(100, {100, "BigSword", 0, 0, 0, 0, 255, 0, 0});
  auto ed = make(1);
  ASSERT_TRUE(ed.ItemListRtn());
  EXPECT_EQ(ed.searchList("last"), 254);
  // A match may lie inside the name: SWORD finds BigSword.
  EXPECT_EQ(ed.searchList("SWORD"), 100);
  // The first match from the top counts, so this gives 25 and not 250, whose name also contains
  // the text. Empty text matches at once, at position 0.
  EXPECT_EQ(ed.searchList("보물25"), 25);
  EXPECT_EQ(ed.searchList(""), 0);
  EXPECT_FALSE(ed.searchList("없는이름"));
}

TEST_F(ItemEditorTest, AFailedLoadChangesNothing) {
  auto ed = make(1);
  ASSERT_TRUE(ed.ItemListRtn());
  ASSERT_TRUE(ed.ItemLoadRtn(4));
  // The list is already in memory, but loading an item also reads its owner from the save, so this
  // makes the next load fail.
  fs::remove(fx.saveFile());
  auto s = ed.ItemLoadRtn(9);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("svd_02.sav"), std::string::npos);
  // Position and record must both still be those of item 4; a mix of old and new could send a
  // later save to the wrong item.
  EXPECT_EQ(ed.shownPosition(), 4);
  EXPECT_EQ(ed.shown().name(), "보물4");
}

// ---- The item-definition editor

// Owner entries and definitions of random bytes: the owner editor's save is
// its one edit, the general on show made the owner. Where that general already
// owns the item nothing changes; otherwise only the two owner bytes of the
// item's number change, never the entry's other two bytes or the scenario file.
TEST_F(ItemEditorTest, ASaveWritesOnlyTheOwnerBytes) {
  for (std::uint32_t seed : kScrambleSeeds) {
    scramble(fx.scenarioFile(), itemOffset(0), kRecordSize * kItemCount, seed);
    scramble(fx.saveFile(), save::itemOwnerOffset(0), save::kItemOwnerSize * 256, seed + 10);
    std::mt19937 pick(seed);
    for (int k = 0; k < 256; k += 2) {  // half the items owned by a general
      Bytes owner(2);
      putI16(owner, 0, static_cast<std::int16_t>(pick() % 700));
      patchFile(fx.saveFile(), save::itemOwnerOffset(k), owner);
    }
    const Bytes scenarioBefore = readFile(fx.scenarioFile()), saveBefore = readFile(fx.saveFile());
    for (int p = 0; p < kItemCount; ++p) {
      auto probe = make(0);
      ASSERT_TRUE(probe.ItemListRtn() && probe.ItemLoadRtn(p));
      if (probe.owner() < 0 || probe.owner() > kMaxGeneral) continue;
      auto ed = make(probe.owner());
      ASSERT_TRUE(ed.ItemListRtn() && ed.ItemLoadRtn(p));
      ASSERT_TRUE(ed.ItemSaveRtn(ed.shown().number()));
    }
    EXPECT_EQ(changedOffsets(saveBefore, readFile(fx.saveFile())), std::vector<std::uint64_t>{}) << seed;

    auto ed = make(123);
    ASSERT_TRUE(ed.ItemListRtn());
    for (int p = 0; p < kItemCount; p += 17) {
      ASSERT_TRUE(ed.ItemLoadRtn(p));
      const int k = ed.shown().number();
      const Bytes was = readFile(fx.saveFile());
      ASSERT_TRUE(ed.ItemSaveRtn(k));
      const Bytes now = readFile(fx.saveFile());
      EXPECT_TRUE(changesOnlyWithin(was, now, {{save::itemOwnerOffset(k), save::itemOwnerOffset(k) + 2}})) << p;
      EXPECT_EQ(getI16(std::span(now).subspan(save::itemOwnerOffset(k), 2), 0), 123) << p;
    }
    EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);
  }
}

class DefinitionTest : public ItemFiles {
protected:
  // The picture file has to be there before the service that reads it is made.
  void SetUp() override {
    ItemFiles::SetUp();
    fx.writePictures();
    service = std::make_unique<pictures::PictureService>(folder());
  }
  std::unique_ptr<ItemDefinitionEditor> make() {
    // The editor gets a plain pointer, so the service must stay alive while the editor is used.
    auto ed = std::make_unique<ItemDefinitionEditor>(folder(), service.get());
    // EXPECT and not ASSERT: googletest's ASSERT macros return without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(ed->ItemListRtn(1));
    return ed;
  }
  // A 120 × 120 source of one colour per row.
  static std::vector<pictures::SourceColour> source() {
    std::vector<pictures::SourceColour> s(14400);
    // Dividing by the row length gives the row: pixel 240 is in row 2 and gets 0x020406.
    for (int i = 0; i < 14400; ++i) s[i] = static_cast<pictures::SourceColour>((i / 120) * 0x010203);
    return s;
  }
  std::unique_ptr<pictures::PictureService> service;
};

TEST_F(DefinitionTest, LoadShowsTheRecordAndPictureWithoutAChange) {
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(13));
  EXPECT_FALSE(ed->changed());
  EXPECT_EQ(ed->nameText(), "보물13");
  EXPECT_EQ(ed->kindEntry(), 1);
  EXPECT_EQ(ed->powerText(), "13");
  EXPECT_EQ(ed->skillEntry(), 13);
  ASSERT_TRUE(ed->picture());
  // Item 13 has picture number 13, so this compares the editor's pixels with those in the file.
  EXPECT_EQ(ed->picture()->pixels, fx.picture(13));
  EXPECT_TRUE(ed->pictureNote().empty());
  ASSERT_TRUE(ed->ItemLoadRtn(14));  // skill byte 255
  EXPECT_EQ(ed->skillEntry(), kNoSkillEntry);
}

TEST_F(DefinitionTest, SaveWritesTheEditedFieldsAtTheListPosition) {
  // Position 20 holds item number 90, whose definition is at position 90.
  fx.setItem(20, {90, "보물20", 8, 20, 220, 20, 20, 106, 152});
  const Bytes scenarioBefore = readFile(fx.scenarioFile());
  const auto picturesBefore = fx.pictureDigest();
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(20));
  ed->setName("청룡도");
  ed->selectKind(1);
  EXPECT_EQ(ed->setPowerText("150"), "100");
  ed->setPowerText("7");
  ed->selectSkill(kNoSkillEntry);
  EXPECT_TRUE(ed->changed());
  ASSERT_TRUE(ed->save());
  EXPECT_FALSE(ed->changed());

  ItemRecord expected = recordOf({90, "", 1, 20, 220, 7, 255, 106, 152});
  auto name = *encodeName("청룡도");
  std::copy(name.begin(), name.end(), expected.begin() + kNameOffset);
  EXPECT_EQ(fx.record(20), Bytes(expected.begin(), expected.end()));
  EXPECT_TRUE(
      changesOnlyWithin(scenarioBefore, readFile(fx.scenarioFile()), {{itemOffset(20), itemOffset(20) + kRecordSize}}));
  EXPECT_EQ(fx.record(90),
            Bytes(scenarioBefore.begin() + itemOffset(90), scenarioBefore.begin() + itemOffset(90) + kRecordSize));
  // No picture was imported: G_MAINDY.S8 is not written.
  EXPECT_EQ(fx.pictureDigest(), picturesBefore);
  // The list holds the stored definition at once, so it shows and searches the new name.
  EXPECT_EQ(ed->items()[20].name(), "청룡도");
  EXPECT_EQ(ed->searchList("룡도"), std::optional<int>(20));
}

TEST_F(DefinitionTest, UntouchedFieldsKeepTheirBytes) {
  // Kind 12 and 200, skill byte 40, a name padded with zero bytes.
  fx.setItem(30, {30, "도끼", 12, 30, 1, 150, 40, 2, 3});
  fx.setItem(31, {31, "창", 200, 31, 1, 5, 40, 2, 3});
  const Bytes before = readFile(fx.scenarioFile());
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(30));
  EXPECT_EQ(ed->kindEntry(), -1);
  EXPECT_EQ(ed->powerText(), "150");
  ed->setName("도끼");  // typed again, same text
  ASSERT_TRUE(ed->save());
  EXPECT_EQ(readFile(fx.scenarioFile()), before);

  ASSERT_TRUE(ed->ItemLoadRtn(31));
  ed->setPowerText("9");
  ASSERT_TRUE(ed->save());
  Bytes expected = before;
  expected[itemOffset(31) + kPowerOffset] = 9;
  EXPECT_EQ(readFile(fx.scenarioFile()), expected);

  // A kind the user picks replaces the unknown one.
  ASSERT_TRUE(ed->ItemLoadRtn(31));
  ed->selectKind(4);
  ASSERT_TRUE(ed->save());
  expected[itemOffset(31) + kKindOffset] = 4;
  EXPECT_EQ(readFile(fx.scenarioFile()), expected);
}

TEST_F(DefinitionTest, RefusedValuesWriteNothingAndKeepTheFlag) {
  const Bytes before = readFile(fx.scenarioFile());
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(5));
  // Both texts pass the typing rule, so the save itself has to refuse them.
  for (const char* power : {"-3", "-"}) {
    ed->setPowerText(power);
    auto s = ed->save();
    ASSERT_FALSE(s) << power;
    EXPECT_NE(s.error().message.find("능력"), std::string::npos) << s.error().message;
    // The flag stays set after a refused save, or leaving the item would drop the edit without a
    // question.
    EXPECT_TRUE(ed->changed());
  }
  // With a valid power in place, the next refusal can only be about the name.
  ed->setPowerText("5");
  ed->setName("일곱글자의이름");
  auto s = ed->save();
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("이름"), std::string::npos);
  EXPECT_EQ(readFile(fx.scenarioFile()), before);
}

TEST_F(DefinitionTest, ImportedPictureIsWrittenOnlyBySave) {
  const Bytes scenarioBefore = readFile(fx.scenarioFile());
  const Bytes picture7 = fx.picture(7);
  // Covers the file except the bytes from picture 7 up to picture 8, so damage to a neighbouring
  // picture shows.
  const auto digestOutside7 = pt::digestOutside(fx.pictureFile(), pictures::pictureOffset(pictures::Kind::Item, 7),
                                                pictures::pictureOffset(pictures::Kind::Item, 8));
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(7));
  ASSERT_TRUE(ed->importPicture(source()));
  EXPECT_TRUE(ed->changed());
  EXPECT_TRUE(ed->pictureImported());
  // The import changes only what the editor holds; the file still has the old picture.
  EXPECT_EQ(fx.picture(7), picture7);

  // Leaving without saving drops it.
  EXPECT_TRUE(ed->leave(editing::LeaveAnswer::Discard));
  ASSERT_TRUE(ed->ItemLoadRtn(8));
  EXPECT_EQ(fx.picture(7), picture7);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);

  // Import then leave with 예: the picture of item 7 changes and only that.
  ASSERT_TRUE(ed->ItemLoadRtn(7));
  ASSERT_TRUE(ed->importPicture(source()));
  // Taken from the editor and before leaving, because the import converts the source colours and
  // the file must receive the converted pixels.
  const Bytes converted = ed->picture()->pixels;
  EXPECT_TRUE(ed->leave(editing::LeaveAnswer::Save));
  EXPECT_EQ(fx.picture(7), converted);
  EXPECT_NE(converted, picture7);
  EXPECT_EQ(pt::digestOutside(fx.pictureFile(), pictures::pictureOffset(pictures::Kind::Item, 7),
                              pictures::pictureOffset(pictures::Kind::Item, 8)),
            digestOutside7);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);  // the record is written unchanged
}

TEST_F(DefinitionTest, PicturesWithoutPaletteOrBeyondTheFileAreNeverWritten) {
  fx.setItem(40, {40, "옥", 10, 80, 0, 0, 255, 0, 0});
  fx.setItem(41, {41, "구슬", 10, 200, 0, 0, 255, 0, 0});
  auto ed = make();
  const auto digest = fx.pictureDigest();
  // The items use pictures 80 and 200, for which there is no palette. Their other fields can still
  // be edited and saved, as the power below shows.
  for (int pos : {40, 41}) {
    ASSERT_TRUE(ed->ItemLoadRtn(pos));
    EXPECT_FALSE(ed->picture());
    EXPECT_NE(ed->pictureNote().find("팔레트"), std::string::npos) << ed->pictureNote();
    auto s = ed->importPicture(source());
    ASSERT_FALSE(s);
    EXPECT_FALSE(ed->changed());
    ed->setPowerText("3");
    ASSERT_TRUE(ed->save());
  }
  EXPECT_EQ(fx.pictureDigest(), digest);

  // A G_MAINDY.S8 that ends before picture 70.
  fx.writePictures(pictures::pictureOffset(pictures::Kind::Item, 70));
  ASSERT_TRUE(ed->ItemLoadRtn(70));
  EXPECT_FALSE(ed->picture());
  EXPECT_NE(ed->pictureNote().find("G_MAINDY.S8"), std::string::npos) << ed->pictureNote();
  EXPECT_FALSE(ed->importPicture(source()));
  // The file ends exactly where picture 70 would begin; had the import written anything, it would
  // be longer.
  EXPECT_EQ(fs::file_size(fx.pictureFile()), pictures::pictureOffset(pictures::Kind::Item, 70));
}

// The picture and the record of one save are one change in the history: one
// group, and one undo puts both files back.
TEST_F(DefinitionTest, APictureAndItsRecordAreOneChangeInTheHistory) {
  testing::TempDir data;
  history::Journal journal(data.path());
  session = std::make_shared<gamefiles::WriteSession>(&journal);
  // The service made in SetUp has a folder with the old session, so its writes would miss this
  // journal. The order is session, service, editor.
  service = std::make_unique<pictures::PictureService>(folder());
  const Bytes picture9 = fx.picture(9);
  const Bytes scenarioBefore = readFile(fx.scenarioFile());
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(9));
  ASSERT_TRUE(ed->importPicture(source()));
  ed->setName("새이름");
  const auto saved = ed->save();
  history::History h(journal, folder());
  auto all = h.entries();
  ASSERT_TRUE(saved) << saved.error().message;
  ASSERT_TRUE(all);
  // One entry for each file written. They share a group number, and 0 would mean that they belong
  // to none.
  ASSERT_EQ(all->size(), 2u);
  EXPECT_NE((*all)[0].group, 0);
  EXPECT_EQ((*all)[0].group, (*all)[1].group);
  EXPECT_NE(fx.picture(9), picture9);

  // Only one of the two entries is named, yet both files must go back.
  ASSERT_TRUE(h.undo((*all)[0].id));
  EXPECT_EQ(fx.picture(9), picture9);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);
}

TEST_F(DefinitionTest, AScenarioFileThatCannotBeWrittenLeavesThePictureAsItWas) {
  const Bytes picture9 = fx.picture(9);
  const Bytes scenarioBefore = readFile(fx.scenarioFile());
  auto ed = make();
  ASSERT_TRUE(ed->ItemLoadRtn(9));
  ASSERT_TRUE(ed->importPicture(source()));
  ed->setName("새이름");
  // The picture can still be written here and the record cannot. The save must end with neither
  // changed, or the item would have a new picture under its old name.
  fs::permissions(fx.scenarioFile(), fs::perms::owner_read);
  auto s = ed->save();
  fs::permissions(fx.scenarioFile(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("D_sce.s8"), std::string::npos) << s.error().message;
  // The edits stay in the editor, so the saves below try the same name and picture again without
  // entering them anew.
  EXPECT_TRUE(ed->changed());
  EXPECT_EQ(fx.picture(9), picture9);
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);

  // A read-only picture file stops the save before the record is written.
  fs::permissions(fx.pictureFile(), fs::perms::owner_read);
  s = ed->save();
  fs::permissions(fx.pictureFile(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("G_MAINDY.S8"), std::string::npos) << s.error().message;
  EXPECT_EQ(readFile(fx.scenarioFile()), scenarioBefore);

  // A missing scenario file: a message, no crash.
  fs::remove(fx.scenarioFile());
  s = ed->save();
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, ErrorKind::Missing);
  EXPECT_EQ(fx.picture(9), picture9);
}

// Definitions of random bytes (kinds past 11, powers past 100, skill bytes
// past 25, names that are not text): each saved without an edit leaves the
// scenario and picture files as they were, and one changed field writes only
// its own bytes.
TEST_F(DefinitionTest, ASaveWritesOnlyTheFieldsTheUserChanged) {
  struct Case {
    const char* field;
    std::function<void(ItemDefinitionEditor&)> edit;
    std::size_t begin, end;
  };
  const Case cases[] = {
      {"이름", [](ItemDefinitionEditor& e) { e.setName("청룡"); }, kNameOffset, kNameOffset + kNameSize},
      {"종류", [](ItemDefinitionEditor& e) { e.selectKind((std::max(e.kindEntry(), 0) + 1) % kKindChoices); },
       kKindOffset, kKindOffset + 1},
      {"능력", [](ItemDefinitionEditor& e) { e.setPowerText(e.powerText() == "42" ? "43" : "42"); }, kPowerOffset,
       kPowerOffset + 1},
      {"특기", [](ItemDefinitionEditor& e) { e.selectSkill((e.skillEntry() + 1) % kSkillChoices); }, kSkillOffset,
       kSkillOffset + 1},
  };
  for (std::uint32_t seed : kScrambleSeeds) {
    scramble(fx.scenarioFile(), itemOffset(0), kRecordSize * kItemCount, seed);
    const Bytes scenarioBefore = readFile(fx.scenarioFile()), picturesBefore = readFile(fx.pictureFile());
    auto ed = make();
    for (int p = 0; p < kItemCount; ++p) {
      ASSERT_TRUE(ed->ItemLoadRtn(p));
      auto st = ed->save();
      ASSERT_TRUE(st) << p << ": " << st.error().message;
    }
    EXPECT_EQ(changedOffsets(scenarioBefore, readFile(fx.scenarioFile())), std::vector<std::uint64_t>{}) << seed;
    EXPECT_EQ(readFile(fx.pictureFile()), picturesBefore);

    for (int p = 0; p < kItemCount; p += 23)
      for (const auto& c : cases) {
        ASSERT_TRUE(ed->ItemLoadRtn(p));
        const Bytes was = readFile(fx.scenarioFile());
        c.edit(*ed);
        auto st = ed->save();
        ASSERT_TRUE(st) << c.field << " " << p << ": " << st.error().message;
        const Bytes now = readFile(fx.scenarioFile());
        EXPECT_TRUE(changesOnlyWithin(was, now, {{itemOffset(p) + c.begin, itemOffset(p) + c.end}}))
            << c.field << " of item " << p;
        EXPECT_NE(was, now) << c.field << " of item " << p;
      }
  }
}

// A skill another program changed while the user changed it too is named in
// the question as people read it: a skill, or 없음 for none.
TEST_F(DefinitionTest, AConflictingSkillIsNamedByItsWords) {
  auto items = readItems(folder());
  ASSERT_TRUE(items);
  const Item read = (*items)[10];
  ASSERT_EQ(read.skill(), 10);
  patchFile(fx.scenarioFile(), itemOffset(10) + kSkillOffset, Bytes{255});  // another program: none
  ItemChanges changes;
  changes.skill = 3;
  const ItemEdit edit{10, read, changes};
  const Bytes before = readFile(fx.scenarioFile());
  auto saved = saveItems(folder(), std::span(&edit, 1), "test");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, ErrorKind::Changed);
  const std::string expected = "특기: 파일 없음, 고친 값 " + std::string(gamefiles::kSkillNames[3]);
  EXPECT_NE(saved.error().message.find(expected), std::string::npos) << saved.error().message;
  EXPECT_EQ(readFile(fx.scenarioFile()), before);
}

}  // namespace
}  // namespace ternolk::items::testing
