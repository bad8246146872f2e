#pragma once
// Forces are numbers in the save; a user knows them by their rulers. The
// ruler of a force is the general whose force byte is that force and whose
// status is 군주.
#include <map>
#include <string>
#include <string_view>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::generals {

// Force number -> general number of its ruler (the first by number when a
// damaged save has several), for every force of the slot that has one.
Result<std::map<int, int>> readForceRulers(const gamefiles::GameFolder& folder, gamefiles::Slot slot);

// The text a force is shown with: "없음" for no force, "12 · 유비" when the
// ruler's name is known, else the bare number. The number stays first: it is
// what the save stores.
std::string forceText(int force, std::string_view rulerName);

}  // namespace ternolk::generals
