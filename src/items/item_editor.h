#pragma once
// The two item editors without widgets. ItemEditor is the item editor opened
// from the general editor: it shows one definition with its owner and makes
// the general on show in the general editor the owner. ItemDefinitionEditor is
// the item-definition editor: name, kind, power, skill and picture of one
// definition, with its change flag and the power rule.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/change_rule.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/result.h"
#include "items/item_record.h"
#include "items/item_store.h"
#include "pictures/picture_service.h"

namespace ternolk::items {

// Enter in an item list's text part: the first of all 255 entries whose name
// contains `typed`, letter case ignored; an empty text is entry 0.
std::optional<int> searchItems(const std::vector<Item>& items, std::string_view typed);

struct ItemEditorSetup {
  gamefiles::GameFolder folder;
  const gamefiles::NameLists* lists = nullptr;
  gamefiles::Slot slot;  // the open save
  int general = -1;      // 장수번호 of the general editor
};

// Its save writes at once, so it never holds unsaved changes: leaving it never asks.
class ItemEditor : public editing::ChangeTracking {
public:
  explicit ItemEditor(ItemEditorSetup setup);

  // Reads the 255 definitions and shows entry 0.
  Status ItemListRtn(int unused = 1);
  // Shows list position i: its definition and the owner of its item number.
  // On failure nothing changes.
  Status ItemLoadRtn(int position);
  // Makes the general editor's general the owner of item number k.
  Status ItemSaveRtn(int itemNumber);

  std::optional<int> searchList(std::string_view typed) const { return searchItems(items_, typed); }

  const std::vector<Item>& items() const { return items_; }
  int shownPosition() const { return position_; }  // -1 before the first load
  const Item& shown() const { return shown_; }
  int owner() const { return owner_; }
  std::string ownerName() const;
  std::string kindText() const { return items::kindText(shown_.kind()); }
  std::string powerText() const { return items::powerText(shown_.kind(), shown_.power()); }
  std::optional<int> skill() const { return skillOf(shown_.skill()); }
  int general() const { return setup_.general; }

private:
  ItemEditorSetup setup_;
  std::vector<Item> items_;
  int position_ = -1;
  Item shown_;
  int owner_ = -1;

protected:
  Status saveShown() override { return {}; }
};

class ItemDefinitionEditor : public editing::ChangeTracking {
public:
  // `service` shows and converts the pictures; without it no picture is shown.
  ItemDefinitionEditor(gamefiles::GameFolder folder, pictures::PictureService* service);

  // Reads the 255 definitions and shows entry 0.
  Status ItemListRtn(int unused = 1);
  // Shows list position i and clears the change flag. A picture that cannot
  // be shown leaves a note instead; a record that cannot be read changes nothing.
  Status ItemLoadRtn(int position);

  // ---- User events; each marks a change.
  void setName(std::string_view text);
  void selectKind(int entry);  // 0..11
  // Returns the text after the power field's typing rule (records::applyTypingRule).
  const std::string& setPowerText(std::string_view text);
  void selectSkill(int entry);  // 0..25, 26 "없음"
  // A user picture of 120 × 120 pixels (0x00BBGGRR, top row first) converted
  // into the item's palette; it replaces the shown picture until the save.
  // Refused, with nothing changed, when the item's picture cannot be written.
  Status importPicture(std::span<const pictures::SourceColour> source);
  // The size test of a chosen user file.
  Result<bool> fileFits(const std::string& path) const;

  // Writes the edited definition back at its list position, and the imported
  // picture as the item's picture. Everything is checked first; on failure
  // nothing is written and the flag stays set.
  Status save();

  std::optional<int> searchList(std::string_view typed) const { return searchItems(items_, typed); }

  // ---- State for the window.
  // The change flag (changed()): set by editing the name, kind, power or skill
  // and by an import; cleared by each load and each save. Leaving goes through leave().
  const std::vector<Item>& items() const { return items_; }
  int shownPosition() const { return position_; }
  const Item& shown() const { return shown_; }  // the record as read or last saved
  const std::string& nameText() const { return name_; }
  int kindEntry() const;  // -1 for a kind byte of 12 or more that was not changed
  const std::string& powerText() const { return power_; }
  int skillEntry() const { return skillEntry_; }
  // The picture shown as the item's picture: imported, else loaded; none with a note.
  const std::optional<pictures::Picture>& picture() const { return imported_ ? imported_ : loaded_; }
  bool pictureImported() const { return imported_.has_value(); }
  const std::string& pictureNote() const { return pictureNote_; }

  // The values a save would write, checked; the record with them applied.
  // Only a name, kind, power or skill whose shown value changed is written.
  Result<Item> edited() const;
  // The fields whose shown value changed, with their values, checked.
  Result<ItemChanges> changes() const;

private:
  enum ShownField { kName, kKind, kPower, kSkill, kShownFieldCount };
  std::array<std::string, kShownFieldCount> shownFields() const;

  gamefiles::GameFolder folder_;
  pictures::PictureService* service_ = nullptr;
  std::vector<Item> items_;
  int position_ = -1;
  Item shown_;
  std::string name_;
  std::optional<int> kind_;  // chosen by the user
  std::string power_;
  int skillEntry_ = kNoSkillEntry;
  editing::ShownAtLoad<kShownFieldCount> shownAtLoad_;
  std::optional<pictures::Picture> loaded_;
  std::optional<pictures::Picture> imported_;
  std::string pictureNote_;

protected:
  Status saveShown() override { return save(); }
};

}  // namespace ternolk::items
