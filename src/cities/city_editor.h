#pragma once
// The city editor's state and rules, without any window: the record of the
// current city, the texts of its value fields, the owner forces that colour the
// map and the working and loaded copies of the eight support blocks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cities/city_record.h"
#include "cities/city_store.h"
#include "editing/change_rule.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::cities {

class CityEditor : public editing::ChangeTracking {
public:
  CityEditor(gamefiles::GameFolder folder, gamefiles::Slot slot);

  const std::string& fileName() const { return file_; }

  // Owner and force of every city, and both copies of the support blocks.
  Status ColorLoadtRtn();
  // Reads city n's record and shows its values in the field texts.
  Status DataLoadtRtn(int n);
  // Writes the changed fields into city n's record (n must be the city last
  // loaded), and the support blocks when the button changed them, over what
  // the file holds now (the cities' store): all of it or nothing. Afterwards
  // the city is shown as the file holds it.
  Status SaveDosiRTN(int n);

  int currentCity() const { return city_; }  // 0 before the first load
  const CityRecord& record() const { return record_; }

  bool ownersLoaded() const { return ownersLoaded_; }
  int ownerOf(int n) const { return owners_[n - 1]; }
  int forceOf(int n) const { return forces_[n - 1]; }
  std::optional<Rgb> colourOf(int n) const { return cityColour(ownerOf(n), forceOf(n)); }

  const std::string& text(CityRow f) const { return text_[f.index]; }
  // Sets the text as the user changed it and applies the field's typing rule
  // (records::applyTypingRule); returns the text the field shows afterwards.
  const std::string& setText(CityRow f, std::string_view text);

  // Support button: every support byte 255, or back to the bytes as loaded.
  bool supportAtMaximum() const { return supportAtMaximum_; }
  void toggleSupport();
  void setSupportMaximum();
  const SupportData& workingSupport() const { return working_; }
  const SupportData& loadedSupport() const { return loaded_; }

  // The change flag (changed()) is set once the user has edited a value
  // field (the shared key rule); the support button does not set it.
  // A key typed into a value field; true when it counted as a change.
  bool keyPressed(CityRow field, editing::Key key = {editing::Key::Kind::Character});

protected:
  // The city on show, as the leave rule's 예 saves it.
  Status saveShown() override;

private:
  gamefiles::GameFolder folder_;
  gamefiles::Slot slot_;
  std::string file_;

  int city_ = 0;
  CityRecord record_{};
  std::array<std::string, kCityRowCount> text_;  // by row; the value fields are the plain rows
  // Texts as loaded (or last saved): a save writes only the fields whose text
  // changed, so the others keep their stored bytes.
  editing::ShownAtLoad<kCityRowCount> shownAtLoad_;

  bool ownersLoaded_ = false;
  std::array<int, kCityCount> owners_{};
  std::array<int, kCityCount> forces_{};

  bool supportLoaded_ = false;
  bool supportAtMaximum_ = false;
  SupportData working_{};
  SupportData loaded_{};
  SupportData stored_{};  // the support bytes the file holds since the last load or save
};

}  // namespace ternolk::cities
