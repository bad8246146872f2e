#pragma once
// The item definition of the scenario file, with its owner in a save, declared
// once: a row per key with its label, range or words, its bytes and its codec.
// The table, `item set`, `show` and the store's questions read an item through
// these rows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "items/item_record.h"
#include "records/kind.h"

namespace ternolk::items {

const records::KindDeclaration& itemKind();

struct ItemRowTag;
// An item's field: its row of the declaration.
using ItemRow = records::RowId<ItemRowTag>;

// What an item's texts are read against and shown with besides its definition.
struct ItemContext {
  int position = 0;         // in the definition list
  bool withSlot = false;    // owners are read and written (a save slot is open)
  int owner = 0;            // the owner entry of the item's number, with a slot
  std::string ownerName{};  // as the name lists give it ("상인" for none)
};

// The values a save of one item writes: the definition's changes and, with a
// slot, its new owner.
struct ItemValues {
  ItemChanges changes;
  std::optional<int> owner;
};

// `read` takes the row's value from a definition into the values (what a save
// of a changed cell writes); `format` shows it from the definition.
using ItemCodec = records::RowCodec<ItemValues, Item, ItemContext, ItemRow>;
// An item's stored areas as the history's words number them: the definition,
// and the owner entry of its number in a save.
inline constexpr int kDefinitionArea = 0, kOwnerArea = 1;

namespace codecs {
extern const ItemCodec position, number, name, kind, kindName, picture, power, skill, owner, ownerName;
}  // namespace codecs

std::string nameHelp();
std::string ownerHelp();

namespace detail {
using ItemCodedRow = records::CodedRow<ItemCodec>;
}  // namespace detail

// In the order of `show`; the key column first.
inline constexpr std::array kItemRows{
    detail::ItemCodedRow{{.key = "position", .label = "위치", .readOnly = true, .number = true}, &codecs::position},
    detail::ItemCodedRow{
        {.key = "number", .label = "번호", .readOnly = true, .number = true, .offset = kNumberOffset, .width = 1},
        &codecs::number},
    detail::ItemCodedRow{
        {.key = "name", .label = "아이템 이름", .helpText = nameHelp, .offset = kNameOffset, .width = kNameSize},
        &codecs::name},
    detail::ItemCodedRow{records::plainRow(kKindField), &codecs::kind},
    detail::ItemCodedRow{{.key = "kind_name", .label = "종류 이름", .readOnly = true, .wordsOf = "kind"},
                         &codecs::kindName},
    detail::ItemCodedRow{
        {.key = "picture", .label = "그림", .readOnly = true, .number = true, .offset = kPictureOffset, .width = 1},
        &codecs::picture},
    detail::ItemCodedRow{records::plainRow(kPowerField), &codecs::power},
    detail::ItemCodedRow{{.key = "skill",
                          .label = "특기",
                          .help = "특기 이름 (용맹 … 신산) 또는 없음",
                          .noneAllowed = true,
                          .offset = kSkillOffset,
                          .width = 1},
                         &codecs::skill},
    // With a slot: the owner entry of the item's number in the save.
    detail::ItemCodedRow{{.key = "owner",
                          .label = "소유",
                          .helpText = ownerHelp,
                          .number = true,
                          .refers = records::Refers::General,
                          .noneAllowed = true},
                         &codecs::owner},
    detail::ItemCodedRow{{.key = "owner_name", .label = "소유 장수", .readOnly = true, .wordsOf = "owner"},
                         &codecs::ownerName},
};

consteval ItemRow itemRow(std::string_view key) { return records::rowNamed<ItemRow>(kItemRows, key); }
// The row of a key given at run time; nullopt when none.
std::optional<ItemRow> itemRowOf(std::string_view key);
inline constexpr const records::KeyRow& keyRow(ItemRow r) { return kItemRows[r.index].row; }
inline constexpr const ItemCodec& codecOf(ItemRow r) { return *kItemRows[r.index].codec; }

}  // namespace ternolk::items
