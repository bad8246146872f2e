#include "items/item_store.h"

#include "gamefiles/item_offsets.h"
#include "items/item_kind.h"

namespace ternolk::items {

namespace gf = gamefiles;

namespace {

Status checkPosition(int position) {
  if (position < 0 || position >= kItemCount)
    return rangeError("아이템 위치 값이 범위(0~" + std::to_string(kItemCount - 1) +
                      ")를 벗어났습니다: " + std::to_string(position));
  return {};
}

Status checkItemNumber(int number) {
  if (number < 0 || number > kMaxItemNumber)
    return rangeError("아이템 번호 값이 범위(0~" + std::to_string(kMaxItemNumber) +
                      ")를 벗어났습니다: " + std::to_string(number));
  return {};
}

}  // namespace

Result<std::vector<Item>> readItems(const gf::GameFolder& folder) {
  auto bytes = folder.read(gf::scenario::kFile, gf::scenario::itemOffset(0), kRecordSize * kItemCount);
  if (!bytes) return bytes.error();
  std::vector<Item> items;
  items.reserve(kItemCount);
  for (int i = 0; i < kItemCount; ++i)
    items.push_back(Item::fromBytes(ByteSpan(*bytes).subspan(kRecordSize * static_cast<std::size_t>(i), kRecordSize)));
  return items;
}

Result<Item> readItem(const gf::GameFolder& folder, int position) {
  if (auto s = checkPosition(position); !s) return s.error();
  auto bytes = folder.read(gf::scenario::kFile, gf::scenario::itemOffset(position), kRecordSize);
  if (!bytes) return bytes.error();
  return Item::fromBytes(*bytes);
}

namespace {

// A changed field's value as its row says it, for a conflict.
std::string changedText(const Item& item, std::string_view key) {
  const auto row = itemRowOf(key);
  if (!row) return {};
  const ItemCodec& codec = codecOf(*row);
  return codec.said ? codec.said(item, {}, {}, *row) : codec.format(item, {}, {}, *row);
}

std::string labelOf(std::string_view key) {
  const auto* row = itemKind().row(key);
  return row ? std::string(row->label) : std::string(key);
}

std::string recordName(int number) { return std::string(itemKind().word) + " " + std::to_string(number); }

}  // namespace

namespace {

// The edits laid over the definitions as the scenario file holds them now.
struct LaidItems {
  std::vector<gf::Area> writes;
  std::vector<Bytes> expected;
  std::vector<Item> written;
  editing::FieldConflicts conflicts;
};

Result<LaidItems> layItems(const gf::GameFolder& folder, std::span<const ItemEdit> edits) {
  for (const auto& e : edits)
    if (auto s = checkPosition(e.position); !s) return s.error();
  auto now = readItems(folder);
  if (!now) return now.error();
  LaidItems out;
  for (const auto& e : edits) {
    const Item& current = (*now)[static_cast<std::size_t>(e.position)];
    auto laid = applyChanges(current, e.changes);
    if (!laid) return laid.error();
    const std::pair<bool, std::string_view> fields[] = {
        {e.changes.name.has_value(), "name"},
        {e.changes.kind.has_value(), "kind"},
        {e.changes.power.has_value(), "power"},
        {e.changes.skill.has_value(), "skill"},
    };
    for (const auto& [changed, key] : fields) {
      if (!changed) continue;
      const std::string before = changedText(e.read, key), onDisk = changedText(current, key),
                        typed = changedText(*laid, key);
      if (editing::isConflict(before, onDisk, typed))
        out.conflicts.push_back({recordName(current.number()), labelOf(key), onDisk, typed});
    }
    editing::addArea(out.writes, out.expected, gf::scenario::itemOffset(e.position), current.bytes, laid->bytes);
    out.written.push_back(*laid);
  }
  return out;
}

}  // namespace

Result<std::vector<Item>> saveItems(const gf::GameFolder& folder, std::span<const ItemEdit> edits,
                                    std::string_view description) {
  gf::testPatchAt("store");
  // What the file holds now and what is written over it are one step.
  gf::WriteLock lock(folder);
  if (!lock.status()) return lock.status().error();
  auto laid = layItems(folder, edits);
  if (!laid) return laid.error();
  if (!laid->conflicts.empty() && !editing::overwriteAllowed(folder))
    return editing::changedFields(gf::scenario::kFile, laid->conflicts);
  auto again = [&] {
    auto now = layItems(folder, edits);
    return now ? now->conflicts : editing::FieldConflicts{};
  };
  if (auto st = editing::writeAreas(folder, gf::scenario::kFile, laid->writes, laid->expected, description, again); !st)
    return st.error();
  return laid->written;
}

Result<int> readOwner(const gf::GameFolder& folder, gf::Slot slot, int itemNumber) {
  if (auto s = checkItemNumber(itemNumber); !s) return s.error();
  auto bytes = folder.read(slot.fileName(), gf::save::itemOwnerOffset(itemNumber), 2);
  if (!bytes) return bytes.error();
  // Read as signed, so the stored bytes FF FF come back as -1, the merchant.
  return static_cast<int>(getI16(*bytes, 0));
}

Status saveOwners(const gf::GameFolder& folder, gf::Slot slot, std::span<const OwnerEdit> edits,
                  std::string_view description) {
  for (const auto& e : edits) {
    if (auto s = checkItemNumber(e.itemNumber); !s) return s;
    if (e.owner < kMerchantOwner || e.owner > kMaxGeneral)
      return rangeError("장수 번호 값이 범위(0~" + std::to_string(kMaxGeneral) +
                        ")를 벗어났습니다: " + std::to_string(e.owner));
  }
  const std::string file = slot.fileName();
  gf::testPatchAt("store");
  gf::WriteLock lock(folder);
  if (!lock.status()) return lock.status();
  std::vector<gf::Area> writes;
  std::vector<Bytes> expected;
  editing::FieldConflicts conflicts;
  // The owners laid over the file as it holds them now, the conflicts noted on the way.
  auto lay = [&]() -> Status {
    writes.clear();
    expected.clear();
    conflicts.clear();
    for (const auto& e : edits) {
      auto now = folder.read(file, gf::save::itemOwnerOffset(e.itemNumber), 2);
      if (!now) return now.error();
      const int onDisk = getI16(*now, 0);
      if (editing::isConflict(std::to_string(e.read), std::to_string(onDisk), std::to_string(e.owner)))
        conflicts.push_back(
            {recordName(e.itemNumber), labelOf("owner"), std::to_string(onDisk), std::to_string(e.owner)});
      Bytes owner(2);
      putI16(owner, 0, static_cast<std::int16_t>(e.owner));
      editing::addArea(writes, expected, gf::save::itemOwnerOffset(e.itemNumber), *now, owner);
    }
    return Status::success();
  };
  if (auto st = lay(); !st) return st;
  if (!conflicts.empty() && !editing::overwriteAllowed(folder)) return editing::changedFields(file, conflicts);
  return editing::writeAreas(folder, file, writes, expected, description,
                             [&] { return lay() ? conflicts : editing::FieldConflicts{}; });
}

Status giveItem(const gf::GameFolder& folder, const gf::NameLists* lists, gf::Slot slot, int itemNumber, int general,
                std::string_view itemName, std::optional<int> read) {
  if (general < 0 || general > kMaxGeneral)
    return rangeError("장수 번호 값이 범위(0~" + std::to_string(kMaxGeneral) +
                      ")를 벗어났습니다: " + std::to_string(general));
  std::string description = std::to_string(slot.number()) + "번 세이브 · 아이템 " + std::to_string(itemNumber);
  if (!itemName.empty()) description += " " + std::string(itemName);
  description += " 소유 → 장수 " + std::to_string(general);
  if (lists) {
    const auto name = lists->generalName(slot, general);
    if (!name.empty()) description += " " + name;
  }
  // Without an owner shown, the command gives the item whoever holds it now.
  if (!read) {
    auto now = readOwner(folder, slot, itemNumber);
    if (!now) return now.error();
    read = *now;
  }
  const OwnerEdit edit{itemNumber, *read, general};
  return saveOwners(folder, slot, std::span<const OwnerEdit>(&edit, 1), description);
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

Result<Item> saveDefinition(const gf::GameFolder& folder, pictures::PictureService* service, const ItemEdit& edit,
                            const std::optional<pictures::Picture>& picture) {
  if (auto s = checkPosition(edit.position); !s) return s.error();
  auto edited = applyChanges(edit.read, edit.changes);
  if (!edited) return edited.error();
  const std::string label = itemLabel(*edited);
  auto saveRecord = [&]() -> Result<Item> {
    auto written = saveItems(folder, std::span<const ItemEdit>(&edit, 1), label);
    if (!written) return written.error();
    return written->front();
  };
  if (!picture) return saveRecord();

  if (!service) return Error{ErrorKind::Other, "그림을 저장할 수 없습니다 (그림 서비스가 없습니다)."};
  const int number = edited->picture();
  if (auto s = checkPictureNumber(number); !s) return s.error();
  if (auto s = pictures::PictureService::checkWritableNumber(pictures::Kind::Item, number); !s) return s.error();
  // The scenario file is read first: one that is missing or short stops the
  // save before the picture changes.
  if (auto old = folder.read(gf::scenario::kFile, gf::scenario::itemOffset(edit.position), kRecordSize); !old)
    return old.error();

  // The picture and the record are one change: one line in the history, one
  // undo, and a stop between them is put back whole at the next start. When
  // the record cannot be written, the picture is put back now.
  gf::testPatchAt("store");
  gf::WriteGroup group(folder, label + " · 그림");
  if (!group.status()) return group.status().error();
  // A conflict in the record stops the save before the picture changes.
  auto laid = layItems(folder, std::span<const ItemEdit>(&edit, 1));
  if (!laid) return laid.error();
  if (!laid->conflicts.empty() && !editing::overwriteAllowed(folder))
    return editing::changedFields(gf::scenario::kFile, laid->conflicts);
  if (auto s = service->save(*picture, number); !s) return s.error();
  auto written = saveRecord();
  if (!written) {
    const Error& e = written.error();
    if (auto back = group.rollback(); !back) return Error{e.kind, e.message + "\n" + back.error().message};
    return e;
  }
  if (auto st = group.commit(); !st) return st.error();
  return written;
}

}  // namespace ternolk::items
