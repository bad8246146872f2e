#include <gtest/gtest.h>

#include "changes/describers.h"
#include "gamefiles/item_offsets.h"
#include "item_fixture.h"
#include "kinds/kind_registry.h"

namespace ternolk::items::testing {
namespace {

using history::Area;

TEST(ItemWords, DefinitionSaveNamesEachChangedField) {
  const ItemRecord before = recordOf({90, "보물20", 13, 20, 220, 20, 20, 106, 152});
  ItemRecord after = before;
  auto name = *encodeName("청룡도");
  std::copy(name.begin(), name.end(), after.begin() + kNameOffset);
  after[kKindOffset] = 1;
  after[kPowerOffset] = 7;
  after[kSkillOffset] = 255;
  auto lines = tables::allDescribers().describe(
      "d_sce.s8", {Area{itemOffset(20), Bytes(before.begin(), before.end()), Bytes(after.begin(), after.end())}});
  // Every line names the definition by its position and its name as written.
  EXPECT_EQ(lines, (std::vector<std::string>{"아이템 위치 20 청룡도 · 아이템 이름 보물20 → 청룡도",
                                             "아이템 위치 20 청룡도 · 종류 알 수 없음 (13) → 무기",
                                             "아이템 위치 20 청룡도 · 능력 20 → 7",
                                             "아이템 위치 20 청룡도 · 특기 수군 → 없음"}));
  ItemRecord horse = before, weapon = before;
  horse[kKindOffset] = 0;
  weapon[kKindOffset] = 1;
  lines = tables::allDescribers().describe(
      "D_SCE.S8", {Area{itemOffset(20), Bytes(horse.begin(), horse.end()), Bytes(weapon.begin(), weapon.end())}});
  EXPECT_EQ(lines, std::vector<std::string>{"아이템 위치 20 보물20 · 종류 명마 → 무기"});
  // The number and the picture are rows of the definition as well.
  ItemRecord renumbered = before;
  renumbered[kNumberOffset] = 91;
  renumbered[kPictureOffset] = static_cast<std::uint8_t>(before[kPictureOffset] + 1);
  lines = tables::allDescribers().describe("d_sce.s8", {Area{itemOffset(20), Bytes(before.begin(), before.end()),
                                                             Bytes(renumbered.begin(), renumbered.end())}});
  EXPECT_EQ(lines, (std::vector<std::string>{"아이템 위치 20 보물20 · 번호 90 → 91",
                                             "아이템 위치 20 보물20 · 그림 " + std::to_string(before[kPictureOffset]) +
                                                 " → " + std::to_string(renumbered[kPictureOffset])}));
}

TEST(ItemWords, OwnerEntryNamesTheItemAndBothOwners) {
  Bytes before(2), after(2);
  putI16(before, 0, -1);
  putI16(after, 0, 650);
  auto lines =
      tables::allDescribers().describe("SVD_02.SAV", {Area{gamefiles::save::itemOwnerOffset(201), before, after}});
  EXPECT_EQ(lines, std::vector<std::string>{"아이템 201 · 소유 상인 → 장수 650"});
}

}  // namespace
}  // namespace ternolk::items::testing
