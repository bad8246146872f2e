/*
 * Moves item definitions between memory and the scenario file, and item owners between memory and
 * a save file. Positions and numbers are checked before an offset is computed from them, so a bad
 * index ends in an error and not in a read or write elsewhere. Definitions are found by list
 * position, owners by the number in the record's first byte. saveDefinition joins the picture and
 * the record in one write group so that they change together.
 */
#include "items/item_store.h"

namespace ternolk::items {

namespace gf = gamefiles;

namespace {

// Accepts 0..254, one value fewer than checkItemNumber, since there are 255 records but a number
// can be any byte value.
Status checkPosition(int position) {
  if (position < 0 || position >= kItemCount)
    return rangeError("아이템 위치 값이 범위(0~" + std::to_string(kItemCount - 1) + ")를 벗어났습니다: " +
                      std::to_string(position));
  return {};
}

Status checkItemNumber(int number) {
  if (number < 0 || number > kMaxItemNumber)
    return rangeError("아이템 번호 값이 범위(0~" + std::to_string(kMaxItemNumber) + ")를 벗어났습니다: " +
                      std::to_string(number));
  return {};
}

}  // namespace

Result<std::vector<Item>> readItems(const gf::GameFolder& folder) {
  auto bytes = folder.read(gf::scenario::kFile, recordOffset(0), kRecordSize * kItemCount);
  if (!bytes) return bytes.error();
  std::vector<Item> items;
  items.reserve(kItemCount);
  // Record i starts at byte 21 * i of the block: record 2 covers bytes 42..62.
  for (int i = 0; i < kItemCount; ++i)
    items.push_back(Item::fromBytes(ByteSpan(*bytes).subspan(kRecordSize * static_cast<std::size_t>(i), kRecordSize)));
  return items;
}

Result<Item> readItem(const gf::GameFolder& folder, int position) {
  if (auto s = checkPosition(position); !s) return s.error();
  auto bytes = folder.read(gf::scenario::kFile, recordOffset(position), kRecordSize);
  if (!bytes) return bytes.error();
  return Item::fromBytes(*bytes);
}

Status writeItem(const gf::GameFolder& folder, int position, const Item& item) {
  if (auto s = checkPosition(position); !s) return s;
  // The offset follows from the position alone; the item's own number appears just in the label
  // for the history.
  return folder.write(gf::scenario::kFile, recordOffset(position), item.bytes, itemLabel(item));
}

Result<int> readOwner(const gf::GameFolder& folder, gf::Slot slot, int itemNumber) {
  if (auto s = checkItemNumber(itemNumber); !s) return s.error();
  auto bytes = folder.read(slot.fileName(), gf::save::itemOwnerOffset(itemNumber), 2);
  if (!bytes) return bytes.error();
  // Read as signed, so the stored bytes FF FF come back as -1, the merchant.
  return static_cast<int>(getI16(*bytes, 0));
}

Status writeOwner(const gf::GameFolder& folder, gf::Slot slot, int itemNumber, int general,
                  std::string_view description) {
  if (auto s = checkItemNumber(itemNumber); !s) return s;
  // The merchant's -1 can be read but is refused here: this write gives an item to a general and
  // cannot take it away. The limit of 699 also keeps the cast to 16 bits exact.
  if (general < 0 || general > kMaxGeneral)
    return rangeError("장수 번호 값이 범위(0~" + std::to_string(kMaxGeneral) + ")를 벗어났습니다: " +
                      std::to_string(general));
  Bytes owner(2);
  putI16(owner, 0, static_cast<std::int16_t>(general));
  return folder.write(slot.fileName(), gf::save::itemOwnerOffset(itemNumber), owner, description);
}

Status giveItem(const gf::GameFolder& folder, const gf::NameLists* lists, gf::Slot slot, int itemNumber, int general,
                std::string_view itemName) {
  std::string description = std::to_string(slot.number()) + "번 세이브 · 아이템 " + std::to_string(itemNumber);
  if (!itemName.empty()) description += " " + std::string(itemName);
  description += " 소유 → 장수 " + std::to_string(general);
  // The lists are optional. Without them, or when the general has no name, the history line ends
  // with the general's number.
  if (lists) {
    const auto name = lists->generalName(slot, general);
    if (!name.empty()) description += " " + name;
  }
  return writeOwner(folder, slot, itemNumber, general, description);
}

std::string ownerName(const gf::NameLists& lists, gf::Slot slot, int owner) {
  // Any number outside 0..699 counts as the merchant, not just -1.
  if (owner < 0 || owner > kMaxGeneral) return std::string(kMerchant);
  auto name = lists.generalName(slot, owner);
  if (name.empty()) return std::string(kMerchant);
  return name;
}

Status checkPictureNumber(int picture) {
  if (picture < 0 || picture >= kPaletteCount)
    return rangeError("그림 번호 " + std::to_string(picture) + "에는 팔레트가 없어 그림을 보일 수 없습니다 (0~" +
                      std::to_string(kPaletteCount - 1) + "만 그림이 있습니다).");
  return {};
}

Result<pictures::Picture> loadItemPicture(pictures::PictureService& service, int picture) {
  if (auto s = checkPictureNumber(picture); !s) return s.error();
  // The number is passed twice, as picture and as palette, which is why checkPictureNumber limits
  // it to 0..79.
  return service.load(pictures::Kind::Item, picture, picture);
}

Status saveDefinition(const gf::GameFolder& folder, pictures::PictureService* service, int position,
                      const Item& item, const std::optional<pictures::Picture>& picture) {
  if (auto s = checkPosition(position); !s) return s;
  // A save without a picture needs no service, so a null service is an error only past this point.
  if (!picture) return writeItem(folder, position, item);

  if (!service) return Error{ErrorKind::Other, "그림을 저장할 수 없습니다 (그림 서비스가 없습니다)."};
  // The target number comes from the record being saved, not from the imported picture.
  const int number = item.picture();
  if (auto s = checkPictureNumber(number); !s) return s;
  if (auto s = pictures::PictureService::checkWritableNumber(pictures::Kind::Item, number); !s) return s;
  // The scenario file is read first: one that is missing or short stops the
  // save before the picture changes.
  if (auto old = folder.read(gf::scenario::kFile, recordOffset(position), kRecordSize); !old) return old.error();

  // The picture and the record are one change: one line in the history, one
  // undo, and a stop between them is put back whole at the next start. When
  // the record cannot be written, the picture is put back now.
  gf::WriteGroup group(folder, itemLabel(item) + " · 그림");
  // A group that could not start must stop the save here, before the picture is written.
  if (!group.status()) return group.status();
  if (auto s = service->save(*picture, number); !s) return s;
  if (auto s = writeItem(folder, position, item); !s) {
    // If putting the picture back fails too, the user sees both messages under the kind of the
    // first error.
    if (auto back = group.rollback(); !back) return Error{s.error().kind, s.error().message + "\n" + back.error().message};
    return s;
  }
  return group.commit();
}

}  // namespace ternolk::items
