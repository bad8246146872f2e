#pragma once
// The items' one store: reading item definitions (scenario file) and item
// owners (save file), and every save of them — the two item editors, the
// roster, `item set` and `item give`, CSV import — laying the changed fields
// over what the file holds now; the item pictures go through the picture
// service. Owners are addressed by the item's own number, definitions by their
// list position; each is written back where it was read.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/record_store.h"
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

// One definition's save: its list position, the record the edit started from
// and the fields it changes (an absent field keeps the file's bytes).
struct ItemEdit {
  int position = 0;
  Item read;
  ItemChanges changes;
};
// One owner's save: the item number, the owner as read and the new owner
// (general 0..699, or -1 for 상인 where the roster sets it).
struct OwnerEdit {
  int itemNumber = 0;
  int read = kMerchantOwner;
  int owner = kMerchantOwner;
};

// Every edit's changes laid over its definition as the scenario file holds it
// now, in one write (one history entry). A changed field that another program
// changed too (to another value) is a conflict: ErrorKind::Changed naming
// each, nothing written, unless the folder's write session carries the user's
// yes. Returns the definitions as written, one per edit.
Result<std::vector<Item>> saveItems(const gamefiles::GameFolder& folder, std::span<const ItemEdit> edits,
                                    std::string_view description);
// The same for owners in the save of `slot`.
Status saveOwners(const gamefiles::GameFolder& folder, gamefiles::Slot slot, std::span<const OwnerEdit> edits,
                  std::string_view description);

// The owner's general number in the entry of item number 0..255 of a save
// slot (signed 16-bit as stored).
Result<int> readOwner(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int itemNumber);
// The write of the item editor's save and of `item give`: general 0..699
// becomes the owner of item number k in the slot, over the owner `read` when
// the caller showed it (another program's owner since then is asked about);
// `itemName` only names the change in the history.
Status giveItem(const gamefiles::GameFolder& folder, const gamefiles::NameLists* lists, gamefiles::Slot slot,
                int itemNumber, int general, std::string_view itemName, std::optional<int> read = std::nullopt);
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
// definition's changes over the record as the file holds it now. Both are
// checked first; when the record cannot be written after the picture was, the
// old picture is put back, so either both change or neither. Returns the
// definition as written.
Result<Item> saveDefinition(const gamefiles::GameFolder& folder, pictures::PictureService* service,
                            const ItemEdit& edit, const std::optional<pictures::Picture>& picture);

}  // namespace ternolk::items
