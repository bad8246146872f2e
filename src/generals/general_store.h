#pragma once
// The generals' one store: reading a general's areas in a save slot (and the
// slot's force list), and every save of generals — the editor, the roster, the
// command line's set, CSV import — through GeneralStore::save, which lays the
// changed fields over the areas as the file holds them now.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editing/record_store.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "generals/general_record.h"

namespace ternolk::generals {

// Record, location entry and, from 600, the save block of general n in the slot.
Result<GeneralAreas> readGeneral(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int n);

// Generals `numbers` of the slot in three reads (records, location entries,
// new-general blocks), in the order given.
Result<std::vector<GeneralAreas>> readGenerals(const gamefiles::GameFolder& folder, gamefiles::Slot slot,
                                               std::span<const int> numbers);

// Distinct force numbers of owner entries 0..59 in order of first occurrence,
// then 68 (no force) as the last entry.
Result<std::vector<int>> readForceList(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

// Current year of the slot (header byte 0 + 100).
Result<int> readCurrentYear(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

// "3번 세이브 · 장수 42 관우": how the history names a general's save.
std::string generalSaveDescription(gamefiles::Slot slot, int n, std::string_view name);

// A field's value as `show` gives it, from the areas: what a conflict names.
std::string fieldText(const GeneralAreas& areas, int curYear, GeneralRow field);

// One general's save: the areas the edit started from (as loaded), the values
// to write and the fields the user changed; nothing else is written.
struct GeneralEdit {
  GeneralAreas read;
  GeneralValues values;
  FieldSet fields;
};

class GeneralStore {
public:
  GeneralStore(gamefiles::GameFolder folder, gamefiles::Slot slot, int curYear)
      : folder_(std::move(folder)), slot_(slot), curYear_(curYear) {}

  // General n as the file holds it now.
  Result<GeneralAreas> read(int n) const { return readGeneral(folder_, slot_, n); }

  // Every edit's fields laid over its general as the file holds it now, in one
  // write of the save file (one history entry). Every value is checked first.
  // A changed field that another program changed too (to another value) is a
  // conflict: ErrorKind::Changed naming each, nothing written, unless the
  // folder's write session carries the user's yes. Returns the areas as
  // written, one per edit, with every other program's change kept.
  Result<std::vector<GeneralAreas>> save(std::span<const GeneralEdit> edits, std::string_view description) const;
  Result<GeneralAreas> save(const GeneralEdit& edit, std::string_view description) const;

private:
  gamefiles::GameFolder folder_;
  gamefiles::Slot slot_;
  int curYear_;
};

}  // namespace ternolk::generals
