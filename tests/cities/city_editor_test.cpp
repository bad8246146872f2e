#include <gtest/gtest.h>

#include <filesystem>

#include "cities/city_editor.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "support/random_bytes.h"
#include "support/test_support.h"

namespace ternolk::cities {
namespace {

namespace save = gamefiles::save;
using testing::changedOffsets;
using testing::changesOnlyWithin;
using testing::FixtureFolder;
using testing::patchFile;
using testing::readFile;

constexpr int kDigit = 2;

class CityEditorTest : public ::testing::Test {
protected:
  void SetUp() override { fx.writeSave(kDigit); }
  std::filesystem::path saveFile() const { return fx.file(gamefiles::slotFileName(kDigit)); }
  CityEditor editor() const {
    return CityEditor(ternolk::testing::unjournaledFolder(fx.path()), *gamefiles::Slot::fromDigit(kDigit));
  }
  // An editor that has loaded the map data and city n, as the window does on opening.
  CityEditor loaded(int n) const {
    auto e = editor();
    EXPECT_TRUE(e.ColorLoadtRtn().ok());
    EXPECT_TRUE(e.DataLoadtRtn(n).ok());
    return e;
  }
  void setOwner(int city, int owner, int force) {
    patchFile(saveFile(), save::cityOffset(city), Bytes{static_cast<std::uint8_t>(owner)});
    patchFile(saveFile(), save::ownerEntryOffset(owner) + 3, Bytes{static_cast<std::uint8_t>(force)});
  }
  static testing::Range fieldRange(int city, CityRow f) {
    auto off = save::cityOffset(city) + fieldSpec(f).offset;
    return {off, off + static_cast<std::uint64_t>(fieldSpec(f).width)};
  }
  static testing::Range supportRange(int k) {
    return {save::supportBlockOffset(k), save::supportBlockOffset(k) + save::kSupportBlockSize};
  }
  FixtureFolder fx;
};

// The worked examples, end to end: typed text in, bytes of the save file out.
TEST_F(CityEditorTest, SavingATypedValueStoresTheExpectedBytesAndNothingElse) {
  struct Case {
    CityRow field;
    const char* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {cityRow("population"), "6553500", {0xFF, 0xFF}}, {cityRow("population"), "150", {2, 0}},
      {cityRow("population"), "149", {1, 0}},           {cityRow("population"), "250", {2, 0}},
      {cityRow("development"), "3.5", {4, 0}},          {cityRow("commerce"), "2.5", {2, 0}},
      {cityRow("technology"), "65535", {0xFF, 0xFF}},   {cityRow("gold"), "9999999", {0x7F, 0x96, 0x98, 0x00}},
      {cityRow("food"), "256", {0, 1, 0, 0}},           {cityRow("soldiers"), "0", {0, 0, 0, 0}},
  };
  const int city = 17;
  for (const auto& c : cases) {
    fx.writeSave(kDigit);
    const Bytes before = readFile(saveFile());
    auto e = loaded(city);
    e.setText(c.field, c.text);
    ASSERT_TRUE(e.SaveDosiRTN(city).ok()) << c.text;
    const Bytes after = readFile(saveFile());
    const auto off = save::cityOffset(city) + fieldSpec(c.field).offset;
    EXPECT_EQ(Bytes(after.begin() + off, after.begin() + off + c.bytes.size()), c.bytes) << c.text;
    EXPECT_TRUE(changesOnlyWithin(before, after, {fieldRange(city, c.field)})) << c.text;
  }
}

TEST_F(CityEditorTest, LoadShowsStoredValuesAsDecimalTexts) {
  CityRecord r{};
  putStoredValue(r, cityRow("population"), 65535);
  putStoredValue(r, cityRow("development"), 1);
  putStoredValue(r, cityRow("commerce"), 2);
  putStoredValue(r, cityRow("order"), 3);
  putStoredValue(r, cityRow("defence"), 4);
  putStoredValue(r, cityRow("technology"), 5);
  putStoredValue(r, cityRow("gold"), 9999999);
  putStoredValue(r, cityRow("food"), 0);
  putStoredValue(r, cityRow("soldiers"), 123456);
  patchFile(saveFile(), save::cityOffset(4), Bytes(r.begin(), r.end()));
  auto e = loaded(4);
  const std::pair<CityRow, const char*> expected[] = {
      {cityRow("population"), "6553500"}, {cityRow("development"), "1"},
      {cityRow("commerce"), "2"},         {cityRow("order"), "3"},
      {cityRow("defence"), "4"},          {cityRow("technology"), "5"},
      {cityRow("gold"), "9999999"},       {cityRow("food"), "0"},
      {cityRow("soldiers"), "123456"},
  };
  for (const auto& [f, text] : expected) EXPECT_EQ(e.text(f), text) << fieldSpec(f).label;
  EXPECT_EQ(e.currentCity(), 4);
}

TEST_F(CityEditorTest, SavingWithoutEditsKeepsTheWholeFile) {
  // Include values the fields could not hold: 2^31 and more, and above 9,999,999.
  patchFile(saveFile(), save::cityOffset(9) + 36, Bytes{0x00, 0x5E, 0xD0, 0xB2});
  patchFile(saveFile(), save::cityOffset(9) + 40, Bytes{0xFF, 0xFF, 0xFF, 0xFF});
  patchFile(saveFile(), save::cityOffset(9) + 44, Bytes{0x00, 0x1B, 0xB7, 0x00});
  const Bytes before = readFile(saveFile());
  auto e = editor();
  ASSERT_TRUE(e.ColorLoadtRtn().ok());
  for (int n = 1; n <= kCityCount; ++n) {
    ASSERT_TRUE(e.DataLoadtRtn(n).ok());
    if (n == 9) {
      EXPECT_EQ(e.text(cityRow("gold")), "3000000000");
      EXPECT_EQ(e.text(cityRow("food")), "4294967295");
      EXPECT_EQ(e.text(cityRow("soldiers")), "12000000");
    }
    ASSERT_TRUE(e.SaveDosiRTN(n).ok()) << n;
  }
  EXPECT_EQ(changedOffsets(before, readFile(saveFile())), std::vector<std::uint64_t>{});
}

TEST_F(CityEditorTest, AFieldTheUserChangesIsCheckedEvenWhenItsStoredValueWasOutOfRange) {
  patchFile(saveFile(), save::cityOffset(9) + 36, Bytes{0x00, 0x5E, 0xD0, 0xB2});
  const Bytes before = readFile(saveFile());
  auto e = loaded(9);
  EXPECT_EQ(e.setText(cityRow("gold"), "30000000001"), "9999999");
  e.setText(cityRow("soldiers"), "5");
  ASSERT_TRUE(e.SaveDosiRTN(9).ok());
  const Bytes after = readFile(saveFile());
  const auto off = save::cityOffset(9);
  EXPECT_EQ(Bytes(after.begin() + off + 36, after.begin() + off + 40), (Bytes{0x7F, 0x96, 0x98, 0x00}));
  EXPECT_EQ(Bytes(after.begin() + off + 44, after.begin() + off + 48), (Bytes{5, 0, 0, 0}));
  EXPECT_TRUE(changesOnlyWithin(before, after, {fieldRange(9, cityRow("gold")), fieldRange(9, cityRow("soldiers"))}));
}

TEST_F(CityEditorTest, SavingCityFiftyLeavesOwnerEntryZeroAlone) {
  const Bytes before = readFile(saveFile());
  auto e = loaded(50);
  for (CityRow f : kCityPlainRows) e.setText(f, "1");
  ASSERT_TRUE(e.SaveDosiRTN(50).ok());
  const Bytes after = readFile(saveFile());
  EXPECT_TRUE(std::equal(before.begin() + save::ownerEntryOffset(0), before.begin() + save::ownerEntryOffset(1),
                         after.begin() + save::ownerEntryOffset(0)));
  // City 50 ends at 76172: its last two bytes are the owner table's first two.
  for (auto off : changedOffsets(before, after)) {
    EXPECT_GE(off, save::cityOffset(50) + 6);
    EXPECT_LT(off, save::cityOffset(50) + 48);
  }
}

TEST_F(CityEditorTest, ANumberWithoutAStoredFormRefusesTheWholeSave) {
  const Bytes before = readFile(saveFile());
  auto e = loaded(3);
  e.markChanged();
  e.setText(cityRow("population"), "1000");
  e.setText(cityRow("gold"), "-5");
  e.setText(cityRow("food"), "-1");
  auto st = e.SaveDosiRTN(3);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, ErrorKind::Range);
  EXPECT_NE(st.error().message.find("금"), std::string::npos) << st.error().message;
  EXPECT_NE(st.error().message.find("군량"), std::string::npos) << st.error().message;
  EXPECT_EQ(readFile(saveFile()), before);
  EXPECT_EQ(e.changed(), true) << "the changes are still unsaved";

  e.setText(cityRow("gold"), "5");
  e.setText(cityRow("food"), "0");
  ASSERT_TRUE(e.SaveDosiRTN(3).ok());
  EXPECT_EQ(e.changed(), false);
}

TEST_F(CityEditorTest, SavingOnlyWritesTheCityThatWasLoaded) {
  const Bytes before = readFile(saveFile());
  auto e = editor();
  ASSERT_TRUE(e.ColorLoadtRtn().ok());
  EXPECT_FALSE(e.SaveDosiRTN(1).ok()) << "nothing loaded yet";
  // From here city 5 is the loaded one. Saving as 6 is refused, and loading 51 or 0, just outside
  // the range of 1 to 50, fails without replacing it.
  ASSERT_TRUE(e.DataLoadtRtn(5).ok());
  EXPECT_FALSE(e.SaveDosiRTN(6).ok());
  EXPECT_FALSE(e.DataLoadtRtn(51).ok());
  EXPECT_FALSE(e.DataLoadtRtn(0).ok());
  EXPECT_EQ(e.currentCity(), 5);
  EXPECT_EQ(readFile(saveFile()), before);
}

TEST_F(CityEditorTest, OwnerForcesComeFromTheOwnerTable) {
  setOwner(1, 4, 2);
  setOwner(2, 68, 2);  // entry 68 holds a force, but no owner means white
  // Forces 25 and 23 are expected to share one colour, and force 40 in the line for city 5 to have
  // none, which colourOf reports as an empty optional.
  setOwner(3, 7, 25);
  setOwner(4, 9, 23);
  setOwner(5, 10, 40);
  auto e = editor();
  // Owners, forces and colours need only this load; no city has been opened.
  ASSERT_TRUE(e.ColorLoadtRtn().ok());
  EXPECT_EQ(e.ownerOf(1), 4);
  EXPECT_EQ(e.forceOf(1), 2);
  EXPECT_EQ(e.colourOf(1), (Rgb{200, 0, 0}));
  EXPECT_EQ(e.ownerOf(2), 68);
  EXPECT_EQ(e.forceOf(2), 2);
  // City 2 has the same force as city 1 and still gets another colour, so the owner number has to
  // be looked at before the force.
  EXPECT_EQ(e.colourOf(2), (Rgb{255, 255, 255}));
  EXPECT_EQ(e.colourOf(3), e.colourOf(4));
  EXPECT_FALSE(e.colourOf(5).has_value());
}

TEST_F(CityEditorTest, SupportMaximumIsWrittenWithTheNextCitySaveOnly) {
  const Bytes before = readFile(saveFile());
  auto e = loaded(1);
  // Changes only the support data held in memory. The city save below carries it to the file
  // although no city field was edited.
  e.toggleSupport();
  EXPECT_TRUE(e.supportAtMaximum());
  EXPECT_EQ(readFile(saveFile()), before) << "the button itself writes nothing";
  ASSERT_TRUE(e.SaveDosiRTN(1).ok());
  const Bytes after = readFile(saveFile());
  // Collects the eight blocks as the only ranges allowed to change, while the inner loop checks
  // that each byte in them is 255.
  std::vector<testing::Range> blocks;
  for (int k = 1; k <= 8; ++k) {
    blocks.push_back(supportRange(k));
    for (auto off = supportRange(k).begin; off < supportRange(k).end; ++off) ASSERT_EQ(after[off], 255) << off;
  }
  EXPECT_TRUE(changesOnlyWithin(before, after, blocks)) << "the 656 bytes after each block stay";
}

// The support button against another program: bytes it changed in the
// support blocks are a conflict of "민심" when the button writes them; when
// the button was not pressed, they are left as that program wrote them.
TEST_F(CityEditorTest, SupportAnotherProgramChangedIsAskedAboutOnlyWhenTheButtonWritesIt) {
  const gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(fx.path());
  CityEditor e(folder, *gamefiles::Slot::fromDigit(kDigit));
  ASSERT_TRUE(e.ColorLoadtRtn().ok());
  ASSERT_TRUE(e.DataLoadtRtn(3).ok());
  e.setText(cityRow("gold"), "5");
  patchFile(saveFile(), save::supportBlockOffset(4) + 7, Bytes{9});  // another program
  Bytes theirs = readFile(saveFile());
  ASSERT_TRUE(e.SaveDosiRTN(3).ok());
  Bytes after = readFile(saveFile());
  EXPECT_TRUE(changesOnlyWithin(theirs, after, {fieldRange(3, cityRow("gold"))}));

  patchFile(saveFile(), save::supportBlockOffset(2), Bytes{1});  // and again
  theirs = readFile(saveFile());
  e.setSupportMaximum();
  const Status refused = e.SaveDosiRTN(3);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, ErrorKind::Changed);
  EXPECT_NE(refused.error().message.find("모든 도시 민심: 파일 다른 값, 고친 값 최대"), std::string::npos)
      << refused.error().message;
  EXPECT_EQ(readFile(saveFile()), theirs);
  {
    gamefiles::OverwriteChanged yes(folder.session().get());
    ASSERT_TRUE(e.SaveDosiRTN(3).ok());
  }
  after = readFile(saveFile());
  for (int k = 1; k <= kSupportBlockCount; ++k)
    for (std::uint64_t at = supportRange(k).begin; at < supportRange(k).end; ++at) EXPECT_EQ(after[at], 255);
}

TEST_F(CityEditorTest, SupportToggledTwiceRestoresTheLoadedBytes) {
  const Bytes before = readFile(saveFile());
  auto e = loaded(8);
  e.toggleSupport();
  // The second toggle must bring back the loaded bytes, not zeros or some default, so the save
  // that follows leaves the file unchanged.
  e.toggleSupport();
  EXPECT_FALSE(e.supportAtMaximum());
  EXPECT_EQ(e.workingSupport(), e.loadedSupport());
  ASSERT_TRUE(e.SaveDosiRTN(8).ok());
  EXPECT_EQ(readFile(saveFile()), before);
}

TEST_F(CityEditorTest, MissingShortAndReadOnlyFilesGiveAMessageAndWriteNothing) {
  auto e = editor();
  std::filesystem::remove(saveFile());
  auto st = e.ColorLoadtRtn();
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, ErrorKind::Missing);
  EXPECT_NE(st.error().message.find("svd_02.sav"), std::string::npos);
  EXPECT_FALSE(e.ownersLoaded());

  // Long enough for the cities and owners, too short for the last support block.
  fx.writeSave(kDigit);
  Bytes cut = readFile(saveFile());
  cut.resize(save::supportBlockOffset(8) + 100);
  testing::writeFile(saveFile(), cut);
  st = e.ColorLoadtRtn();
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, ErrorKind::Short);
  EXPECT_NE(st.error().message.find("svd_02.sav"), std::string::npos);
  EXPECT_FALSE(e.ownersLoaded()) << "a failed load changes nothing";
  EXPECT_EQ(readFile(saveFile()), cut);

  fx.writeSave(kDigit);
  auto ok = loaded(2);
  ok.setText(cityRow("gold"), "1");
  ok.markChanged();
  const Bytes before = readFile(saveFile());
  std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  st = ok.SaveDosiRTN(2);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().kind, ErrorKind::ReadOnly);
  EXPECT_NE(st.error().message.find("svd_02.sav"), std::string::npos);
  EXPECT_EQ(ok.changed(), true);
  EXPECT_EQ(readFile(saveFile()), before);
}

// Leaving city 4 with a typed value, by each answer of the save question.
TEST_F(CityEditorTest, LeaveRuleSavesDropsOrStays) {
  const Bytes before = readFile(saveFile());
  {
    auto e = loaded(4);
    EXPECT_FALSE(e.keyPressed(cityRow("gold"), {editing::Key::Kind::Other}));
    EXPECT_EQ(e.changed(), false);
    e.setText(cityRow("gold"), "4321");
    EXPECT_TRUE(e.keyPressed(cityRow("gold"), {editing::Key::Kind::Delete}));
    EXPECT_FALSE(e.leave(editing::LeaveAnswer::Stay).left);
    EXPECT_EQ(e.changed(), true);
    EXPECT_EQ(readFile(saveFile()), before);
    EXPECT_TRUE(e.leave(editing::LeaveAnswer::Discard).left);
    EXPECT_EQ(e.changed(), false);
    EXPECT_EQ(readFile(saveFile()), before);
  }
  {
    auto e = loaded(4);
    e.setText(cityRow("gold"), "4321");
    e.keyPressed(cityRow("gold"));
    std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read);
    const auto refused = e.leave(editing::LeaveAnswer::Save);
    EXPECT_FALSE(refused.left);
    ASSERT_TRUE(refused.error);
    EXPECT_NE(refused.error->message.find("svd_02.sav"), std::string::npos);
    EXPECT_EQ(readFile(saveFile()), before);
    std::filesystem::permissions(saveFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(e.leave(editing::LeaveAnswer::Save).left);
    EXPECT_EQ(e.changed(), false);
    const Bytes after = readFile(saveFile());
    // 4321 = 0x10E1 as a 32-bit value; only city 4's gold changed.
    EXPECT_TRUE(changesOnlyWithin(before, after, {fieldRange(4, cityRow("gold"))}));
    const auto off = save::cityOffset(4) + fieldSpec(cityRow("gold")).offset;
    EXPECT_EQ(Bytes(after.begin() + off, after.begin() + off + 2), (Bytes{0xE1, 0x10}));
  }
}

TEST_F(CityEditorTest, AFailedLoadKeepsTheCityShownBefore) {
  auto e = loaded(12);
  const auto gold = e.text(cityRow("gold"));
  const auto record = e.record();
  Bytes cut = readFile(saveFile());
  cut.resize(save::cityOffset(30));
  testing::writeFile(saveFile(), cut);
  EXPECT_FALSE(e.DataLoadtRtn(40).ok());
  EXPECT_EQ(e.currentCity(), 12);
  EXPECT_EQ(e.text(cityRow("gold")), gold);
  EXPECT_EQ(e.record(), record);
}

// City records and support blocks of random bytes (values above a field's
// limit among them): every city saved without an edit leaves the file as it
// was, and one changed field writes only its own bytes.
TEST_F(CityEditorTest, ASaveWritesOnlyTheFieldsTheUserChanged) {
  for (std::uint32_t seed : testing::kScrambleSeeds) {
    testing::scramble(saveFile(), save::cityOffset(1), save::kCitySize * kCityCount, seed);
    testing::scramble(saveFile(), save::supportBlockOffset(1),
                      save::supportBlockOffset(8) + save::kSupportBlockSize - save::supportBlockOffset(1), seed + 10);
    auto e = editor();
    ASSERT_TRUE(e.ColorLoadtRtn().ok());
    const Bytes before = readFile(saveFile());
    for (int n = 1; n <= kCityCount; ++n) {
      ASSERT_TRUE(e.DataLoadtRtn(n).ok());
      ASSERT_TRUE(e.SaveDosiRTN(n).ok()) << n;
    }
    EXPECT_EQ(changedOffsets(before, readFile(saveFile())), std::vector<std::uint64_t>{}) << "seed " << seed;

    for (int n : {1, 17, 50})
      for (CityRow f : kCityPlainRows) {
        ASSERT_TRUE(e.DataLoadtRtn(n).ok());
        const Bytes was = readFile(saveFile());
        e.setText(f, std::to_string(1234 * fieldSpec(f).scale));
        ASSERT_TRUE(e.SaveDosiRTN(n).ok());
        const Bytes now = readFile(saveFile());
        EXPECT_TRUE(changesOnlyWithin(was, now, {fieldRange(n, f)})) << fieldSpec(f).label << " of city " << n;
        EXPECT_EQ(storedValue(e.record(), f), 1234u) << fieldSpec(f).label;
        EXPECT_NE(was, now) << fieldSpec(f).label << " of city " << n;
      }
  }
}

}  // namespace
}  // namespace ternolk::cities
