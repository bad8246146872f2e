#pragma once
// Reading and writing item definitions (scenario file) and item owners (save
// file) through the game folder, and the item pictures through the picture
// service. Owners are addressed by the item's own number, definitions by their
// list position; each is written back where it was read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/result.h"
#include "items/item_record.h"
#include "pictures/picture_service.h"

namespace ternolk::items {

inline constexpr std::string_view kMerchant = "상인";
// The owner number of an item no general holds (shown as 상인).
inline constexpr int kMerchantOwner = -1;
inline constexpr int kMaxGeneral = 699;
inline constexpr int kMaxItemNumber = 255;  // the number is one byte

// All 255 definitions in list order, in one read.
Result<std::vector<Item>> readItems(const gamefiles::GameFolder& folder);
// The definition at list position 0..254.
Result<Item> readItem(const gamefiles::GameFolder& folder, int position);
// Writes a definition at list position 0..254 (the 21 bytes of the record).
Status writeItem(const gamefiles::GameFolder& folder, int position, const Item& item);

// The owner's general number in the entry of item number 0..255 of a save
// slot (signed 16-bit as stored).
Result<int> readOwner(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int itemNumber);
// Makes general 0..699 the owner of item number 0..255: two bytes of the save.
Status writeOwner(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int itemNumber, int general,
                  std::string_view description);
// The write of the item editor's save and of `item give`: general 0..699
// becomes the owner of item number k in the slot; `itemName` only names the
// change in the history.
Status giveItem(const gamefiles::GameFolder& folder, const gamefiles::NameLists* lists, gamefiles::Slot slot,
                int itemNumber, int general, std::string_view itemName);
// The shown name of the owner, or "상인" when the general list has no name for it.
std::string ownerName(const gamefiles::NameLists& lists, gamefiles::Slot slot, int owner);

// ---- Item pictures: kind 3, the picture number also chooses the palette.
inline constexpr int kPaletteCount = pictures::kPaletteChoiceCount - 1;  // 80: numbers 0..79
// Why an item picture cannot be shown or written; success when it can be tried.
Status checkPictureNumber(int picture);
// Shows item picture p in its palette (refreshing _pic3_.bmp); an error with a
// clear note when the number has no palette or lies beyond G_MAINDY.S8.
Result<pictures::Picture> loadItemPicture(pictures::PictureService& service, int picture);

// The save of the item-definition editor and of `item set`: the picture (when
// one was imported) into G_MAINDY.S8 as the item's picture number, then the
// record at its list position. Both are checked first; when the record cannot
// be written after the picture was, the old picture is put back, so either
// both change or neither.
Status saveDefinition(const gamefiles::GameFolder& folder, pictures::PictureService* service, int position,
                      const Item& item, const std::optional<pictures::Picture>& picture);

}  // namespace ternolk::items
