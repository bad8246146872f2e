#include "items/item_editor.h"

#include "editing/list_search.h"
#include "records/field_table.h"

namespace ternolk::items {

// Names are copied in list order, so the index found is the list position.
std::optional<int> searchItems(const std::vector<Item>& items, std::string_view typed) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const auto& item : items) names.push_back(item.name());
  return editing::findFirstContaining(names, typed);
}

// ---- ItemEditor

ItemEditor::ItemEditor(ItemEditorSetup setup) : setup_(std::move(setup)) {}

Status ItemEditor::ItemListRtn(int) {
  auto items = readItems(setup_.folder);
  if (!items) return items.error();
  items_ = std::move(*items);
  return ItemLoadRtn(0);
}

// Record and owner are both read into locals first; the members change together or not at all.
Status ItemEditor::ItemLoadRtn(int position) {
  auto item = readItem(setup_.folder, position);
  if (!item) return item.error();
  // Owners are kept by item number, so the owner is that of the record's number.
  auto owner = readOwner(setup_.folder, setup_.slot, item->number());
  if (!owner) return owner.error();
  position_ = position;
  shown_ = *item;
  owner_ = *owner;
  return {};
}

Status ItemEditor::ItemSaveRtn(int itemNumber) {
  if (setup_.general < 0) return Error{ErrorKind::Other, "장수 편집기에 보이는 장수가 없습니다."};
  const std::string name = position_ >= 0 && shown_.number() == itemNumber ? shown_.name() : std::string();
  // The owner on show is what the save expects to replace.
  const std::optional<int> read =
      position_ >= 0 && shown_.number() == itemNumber ? std::optional<int>(owner_) : std::nullopt;
  if (auto s = giveItem(setup_.folder, setup_.lists, setup_.slot, itemNumber, setup_.general, name, read); !s) return s;
  if (position_ >= 0 && shown_.number() == itemNumber) owner_ = setup_.general;
  return {};
}

std::string ItemEditor::ownerName() const {
  if (!setup_.lists) return owner_ < 0 ? std::string(kMerchant) : std::to_string(owner_);
  return items::ownerName(*setup_.lists, setup_.slot, owner_);
}

// ---- ItemDefinitionEditor

ItemDefinitionEditor::ItemDefinitionEditor(gamefiles::GameFolder folder, pictures::PictureService* service)
    : folder_(std::move(folder)), service_(service) {}

Status ItemDefinitionEditor::ItemListRtn(int) {
  auto items = readItems(folder_);
  if (!items) return items.error();
  items_ = std::move(*items);
  return ItemLoadRtn(0);
}

Status ItemDefinitionEditor::ItemLoadRtn(int position) {
  auto item = readItem(folder_, position);
  if (!item) return item.error();
  position_ = position;
  shown_ = *item;
  name_ = shown_.name();
  // No choice by the user yet, so kindEntry goes by the stored byte.
  kind_.reset();
  // The stored power is shown as it is; the rule applies to what the user types.
  power_ = std::to_string(shown_.power());
  skillEntry_ = items::skillEntry(shown_.skill());
  // Must follow the assignments above: edited() compares against this snapshot, and the former
  // item's values in it would count as changes.
  shownAtLoad_.remember(shownFields());
  imported_.reset();
  loaded_.reset();
  pictureNote_.clear();
  if (service_) {
    auto picture = loadItemPicture(*service_, shown_.picture());
    if (picture) loaded_ = std::move(*picture);
    else pictureNote_ = picture.error().message;
  }
  clearChanged();
  return {};
}

void ItemDefinitionEditor::setName(std::string_view text) {
  name_ = std::string(text);
  markChanged();
}

void ItemDefinitionEditor::selectKind(int entry) {
  if (entry < 0 || entry >= kKindChoices) return;
  kind_ = entry;
  markChanged();
}

const std::string& ItemDefinitionEditor::setPowerText(std::string_view text) {
  power_ = records::applyTypingRule(kPowerField, text);
  markChanged();
  return power_;
}

void ItemDefinitionEditor::selectSkill(int entry) {
  if (entry < 0 || entry >= kSkillChoices) return;
  skillEntry_ = entry;
  markChanged();
}

int ItemDefinitionEditor::kindEntry() const {
  if (kind_) return *kind_;
  return kindName(shown_.kind()) ? shown_.kind() : -1;
}

Result<bool> ItemDefinitionEditor::fileFits(const std::string& path) const {
  if (!service_) return false;
  return service_->RGBHeaderOX(pictures::Kind::Item, path);
}

Status ItemDefinitionEditor::importPicture(std::span<const pictures::SourceColour> source) {
  if (position_ < 0) return Error{ErrorKind::Other, "보이는 아이템이 없습니다."};
  if (!service_) return Error{ErrorKind::Other, "그림을 바꿀 수 없습니다 (그림 서비스가 없습니다)."};
  // A picture that could not be shown has no palette or no place in
  // G_MAINDY.S8, so it is never replaced.
  if (!loaded_) {
    // checkPictureNumber gives the more exact reason; the note covers a number that passes but
    // whose picture failed to load.
    if (auto s = checkPictureNumber(shown_.picture()); !s) return s;
    return Error{ErrorKind::Other, "이 아이템의 그림은 바꿀 수 없습니다: " + pictureNote_};
  }
  auto picture = service_->SamRgbDataLoad(pictures::Kind::Item, shown_.picture(), source);
  if (!picture) return picture.error();
  imported_ = std::move(*picture);
  markChanged();
  return {};
}

// The order must match ShownField, by which edited() indexes the comparison.
std::array<std::string, ItemDefinitionEditor::kShownFieldCount> ItemDefinitionEditor::shownFields() const {
  return {name_, std::to_string(kindEntry()), power_, std::to_string(skillEntry_)};
}

Result<Item> ItemDefinitionEditor::edited() const {
  auto c = changes();
  if (!c) return c.error();
  return applyChanges(shown_, *c);
}

Result<ItemChanges> ItemDefinitionEditor::changes() const {
  ItemChanges changes;
  // A field whose shown value did not change keeps its bytes as read: a kind
  // of 12 or more, a power above 100, a skill byte of 26 or more shown as "없음".
  const auto changed = shownAtLoad_.changedFields(shownFields());
  if (changed[kName]) changes.name = name_;
  if (changed[kKind]) changes.kind = kind_;
  if (changed[kPower]) {
    auto power = records::parseValueIn(kPowerField.label, kPowerField.min, kPowerField.max, power_);
    if (!power) return power.error();
    changes.power = static_cast<int>(*power);
  }
  if (changed[kSkill]) changes.skill = storedSkill(skillEntry_);
  // Checked whole before anything is written.
  if (auto applied = applyChanges(shown_, changes); !applied) return applied.error();
  return changes;
}

Status ItemDefinitionEditor::save() {
  if (position_ < 0) return Error{ErrorKind::Other, "보이는 아이템이 없습니다."};
  auto c = changes();
  if (!c) return c.error();
  auto written = saveDefinition(folder_, service_, {position_, shown_, *c}, imported_);
  if (!written) return written.error();
  // What the file holds now is on show: the saved fields and whatever another
  // program changed in the others.
  shown_ = *written;
  name_ = shown_.name();
  // The list and its search hold the stored definition from now on, a new name included.
  items_[static_cast<std::size_t>(position_)] = shown_;
  kind_.reset();
  power_ = std::to_string(shown_.power());
  skillEntry_ = items::skillEntry(shown_.skill());
  shownAtLoad_.remember(shownFields());
  if (imported_) {
    loaded_ = std::move(imported_);
    imported_.reset();
  }
  clearChanged();
  return {};
}

}  // namespace ternolk::items
