#include <gtest/gtest.h>

#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {
using testing::cp949Field;

Bytes part(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
  return b;
}

TEST(ShownName, JoinsPartsWithOneSpaceBeforeTheCourtesyName) {
  struct Case {
    Bytes p1, p2, p3;
    std::string shown;
  } cases[] = {
      {cp949Field("가", 4), cp949Field("나", 4), cp949Field("다라", 4), "가나 다라"},
      {cp949Field("제갈", 4), cp949Field("량", 4), cp949Field("공명", 4), "제갈량 공명"},
      {Bytes(4, 0), Bytes(4, 0), Bytes(4, 0), ""},
      // A space first in the courtesy name: the syllable follows without a space.
      {cp949Field("가", 4), Bytes(4, 0), part({0x20, 0xB3, 0xAA, 0}), "가나"},
      // Control characters and spaces are skipped; only two characters of a part count.
      {part({0x41, 0x42, 0x43, 0x44}), part({0x01, 0x20, 0x45, 0}), Bytes(4, 0), "AB"},
      {part({0x20, 0xB0, 0xA1, 0}), cp949Field("나", 4), part({0xB4, 0xD9, 0x20, 0}), "가나 다"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownName(c.p1, c.p2, c.p3), c.shown);
}

class NameListsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fx.writeScenario();
    fx.writeSave(0);
    fx.writeSave(4);
  }
  testing::FixtureFolder fx;
};

TEST_F(NameListsTest, FillsCitiesGeneralsAndFaces) {
  fx.setScenarioGeneralName(7, "가", "나", "다라");
  fx.setScenarioGeneralName(8, "", "", "");
  testing::patchFile(fx.file("D_sce.s8"), scenario::generalOffset(9) + 39, Bytes{0xFF, 0xFF});
  auto lists = loadNameLists(GameFolder(fx.path()));
  ASSERT_EQ(lists.도시이름.size(), 50u);
  EXPECT_EQ(lists.도시이름[0], "도시1");
  EXPECT_EQ(lists.도시이름[49], "도시50");
  ASSERT_EQ(lists.장수이름.size(), 600u);
  ASSERT_EQ(lists.장수얼굴번호.size(), 600u);
  EXPECT_EQ(lists.장수이름[7], "가나 다라");
  EXPECT_EQ(lists.장수이름[8], "");  // an empty name keeps its position
  EXPECT_EQ(lists.장수얼굴번호[9], -1);
  EXPECT_EQ(lists.장수이름[598], "=========");
  EXPECT_EQ(lists.장수이름[599], "=========");
  EXPECT_EQ(lists.장수얼굴번호[599], 0);
}

TEST_F(NameListsTest, NewGeneralsKeepTheirBlockNumbers) {
  // Block 0 empty, blocks 1 and 3 named: entries must say blocks 1 and 3, not 0 and 1.
  fx.setNewGeneral(4, 1, "유", "비", "현덕", 700);
  fx.setNewGeneral(4, 3, "관", "우", "운장", 12);
  auto lists = loadNameLists(GameFolder(fx.path()));
  const auto& slot5 = lists.세이브신장수[4];
  ASSERT_EQ(slot5.size(), 2u);
  EXPECT_EQ(slot5[0].block, 1);
  EXPECT_EQ(slot5[0].general(), 601);
  EXPECT_EQ(slot5[0].name, "유비 현덕");
  EXPECT_EQ(slot5[0].face, 700);
  EXPECT_EQ(slot5[1].block, 3);
  EXPECT_EQ(lists.generalName(*Slot::fromNumber(5), 603), "관우 운장");
  EXPECT_EQ(lists.generalName(*Slot::fromNumber(5), 600), "");  // block 0 is empty: no name, not block 1's
  EXPECT_EQ(lists.generalFace(*Slot::fromNumber(5), 601), 700);
  EXPECT_TRUE(lists.세이브신장수[0].empty());
  EXPECT_TRUE(lists.세이브신장수[1].empty());  // slot 2 has no file
}

TEST_F(NameListsTest, MissingOrShortFilesNameTheFileAndStartUpUsesFallbackNames) {
  std::filesystem::remove(fx.file("D_sce.s8"));
  testing::writeFile(fx.file("svd_00.sav"), Bytes(100, 0));  // short save
  GameFolder folder(fx.path());
  NameLists lists;
  auto st = DosiListRtn(folder, lists);
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("D_sce.s8"), std::string::npos);
  st = Save_SinJangsuListRtn(folder, lists, *Slot::fromNumber(1));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().kind, ErrorKind::Short);
  EXPECT_NE(st.error().message.find("svd_00.sav"), std::string::npos);
  std::vector<Error> problems;
  auto all = loadNameLists(folder, &problems);  // start-up goes on
  // One message per file, though both the city and the general read failed on it.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].kind, ErrorKind::Missing);
  EXPECT_NE(problems[0].message.find("D_sce.s8"), std::string::npos);
  EXPECT_EQ(problems[1].kind, ErrorKind::Short);
  EXPECT_NE(problems[1].message.find("svd_00.sav"), std::string::npos);
  // Every window gets the same fallback names, never blank entries.
  ASSERT_EQ(all.도시이름.size(), 50u);
  EXPECT_EQ(all.도시이름[23], "24번 도시");
  ASSERT_EQ(all.장수이름.size(), 600u);
  ASSERT_EQ(all.장수얼굴번호.size(), 600u);
  EXPECT_EQ(all.장수이름[0], "0번 장수");
  EXPECT_EQ(all.장수이름[597], "597번 장수");
  EXPECT_EQ(all.장수이름[598], kSeparatorName);
  EXPECT_EQ(all.generalName(Slot(), 42), "42번 장수");
  EXPECT_EQ(all.generalFace(Slot(), 42), 0);
  EXPECT_TRUE(all.세이브신장수[0].empty());
}

TEST_F(NameListsTest, ShortScenarioKeepsTheCitiesItHasAndFallsBackForGenerals) {
  // Long enough for the city names, too short for the general records.
  std::filesystem::resize_file(fx.file("D_sce.s8"), scenario::kGenerals + 10);
  std::vector<Error> problems;
  auto all = loadNameLists(GameFolder(fx.path()), &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, ErrorKind::Short);
  EXPECT_NE(problems[0].message.find("D_sce.s8"), std::string::npos);
  ASSERT_EQ(all.도시이름.size(), 50u);
  EXPECT_NE(all.도시이름[0], fallbackCityName(1));  // read from the file
  EXPECT_EQ(all.장수이름[10], fallbackGeneralName(10));
}

TEST_F(NameListsTest, ScenarioTooShortForEitherListIsToldOnce) {
  std::filesystem::resize_file(fx.file("D_sce.s8"), 100);
  std::vector<Error> problems;
  auto all = loadNameLists(GameFolder(fx.path()), &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, ErrorKind::Short);
  EXPECT_EQ(all.도시이름[0], "1번 도시");
  EXPECT_EQ(all.장수이름[0], "0번 장수");
}

TEST_F(NameListsTest, WholeFolderReportsNothing) {
  std::vector<Error> problems;
  auto all = loadNameLists(GameFolder(fx.path()), &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(all.도시이름.size(), 50u);
}

}  // namespace
}  // namespace ternolk::gamefiles
