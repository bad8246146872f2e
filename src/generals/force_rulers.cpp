#include "generals/force_rulers.h"

#include <algorithm>

#include "gamefiles/general_offsets.h"
#include "generals/general_record.h"

namespace ternolk::generals {

namespace save = gamefiles::save;

Result<std::map<int, int>> readForceRulers(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  const int count = kGeneralCount;
  auto all = folder.read(slot.fileName(), save::generalOffset(0), save::kGeneralSize * count);
  if (!all) return all.error();
  std::map<int, int> rulers;
  for (int n = 0; n < count; ++n) {
    GeneralRecord record{};
    std::copy_n(all->begin() + static_cast<std::ptrdiff_t>(save::kGeneralSize * n), record.size(), record.begin());
    const int force = record[0];
    if (force == kNoForce) continue;
    // The status is decoded as that of a force member, since records without a force were skipped
    // above. emplace keeps an existing key, so the lowest general number wins.
    if (decodeStatus(record, true) == kRulerEntry) rulers.emplace(force, n);
  }
  return rulers;
}

std::string forceText(int force, std::string_view rulerName) {
  if (force == kNoForce) return "없음";
  std::string text = std::to_string(force);
  if (!rulerName.empty()) text += " · " + std::string(rulerName);
  return text;
}

}  // namespace ternolk::generals
