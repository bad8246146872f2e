#include "tables/kind_module.h"

namespace ternolk::tables {

std::vector<std::string> saveFiles(std::optional<gamefiles::Slot> slot) {
  if (slot) return {slot->fileName()};
  return {};
}

std::string saveFileOf(std::int64_t, std::string_view, std::optional<gamefiles::Slot> slot) {
  return slot ? slot->fileName() : std::string();
}

}  // namespace ternolk::tables
