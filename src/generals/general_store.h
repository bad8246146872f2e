#pragma once
// Reading and writing one general's areas in a save slot, and the slot's force
// list. The window's save and ternolk-cli both write through writeGeneral.
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "generals/general_record.h"

namespace ternolk::generals {

// Record, location entry and, from 600, the save block of general n in the slot.
Result<GeneralAreas> readGeneral(const gamefiles::GameFolder& folder, gamefiles::Slot slot, int n);

// Distinct force numbers of owner entries 0..59 in order of first occurrence,
// then 68 (no force) as the last entry.
Result<std::vector<int>> readForceList(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

// Current year of the slot (header byte 0 + 100).
Result<int> readCurrentYear(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

// Encodes the given fields over the stored areas, checks them, and writes the
// record, the location entry and the block in one go: all or nothing. Returns
// the areas as written.
// `description` goes into the change history ("3번 세이브 · 장수 42 관우").
Result<GeneralAreas> writeGeneral(const gamefiles::GameFolder& folder, gamefiles::Slot slot, const GeneralValues& values,
                                  const GeneralAreas& stored, int curYear, const FieldSet& fields = allFields(),
                                  std::string_view description = {});

// "3번 세이브 · 장수 42 관우": how the history names a general's save.
std::string generalSaveDescription(gamefiles::Slot slot, int n, std::string_view name);

}  // namespace ternolk::generals
