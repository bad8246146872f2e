#include "cities/city_record.h"

#include "editing/list_search.h"

#include <algorithm>

namespace ternolk::cities {

std::uint32_t storedValue(const CityRecord& r, CityRow f) {
  return static_cast<std::uint32_t>(records::readStored(r, fieldSpec(f)));
}

void putStoredValue(CityRecord& r, CityRow f, std::uint32_t v) { records::writeStored(r, fieldSpec(f), v); }

std::uint64_t shownValue(const CityRecord& r, CityRow f) {
  return static_cast<std::uint64_t>(storedValue(r, f)) * static_cast<std::uint64_t>(fieldSpec(f).scale);
}

std::string shownText(const CityRecord& r, CityRow f) { return std::to_string(shownValue(r, f)); }

Result<std::uint32_t> encodeFieldText(CityRow f, std::string_view text) {
  auto v = records::parseStoredValue(fieldSpec(f), text);
  if (!v) return v.error();
  return static_cast<std::uint32_t>(*v);
}

std::optional<Rgb> forceColour(int force) {
  switch (force) {
    case 0: return Rgb{0, 0, 128};
    case 1: return Rgb{0, 128, 0};
    case 2: return Rgb{200, 0, 0};
    case 3: return Rgb{128, 76, 0};
    case 4: return Rgb{0, 0, 92};
    case 5: return Rgb{128, 128, 128};
    case 6: return Rgb{0, 255, 255};
    case 7: return Rgb{240, 180, 0};
    case 8: return Rgb{255, 196, 255};
    case 9: return Rgb{96, 0, 96};
    case 10: return Rgb{128, 96, 54};
    case 11: return Rgb{225, 72, 0};
    case 12: return Rgb{196, 0, 196};
    case 13: return Rgb{96, 225, 96};
    case 14: return Rgb{196, 196, 255};
    case 15: return Rgb{96, 48, 0};
    case 16: return Rgb{164, 164, 255};
    case 17: return Rgb{196, 255, 255};
    case 18: return Rgb{255, 0, 255};
    case 19: return Rgb{78, 0, 0};
    case 20: return Rgb{48, 0, 128};
    case 21: return Rgb{78, 78, 196};
    case 22: return Rgb{128, 0, 0};
    case 23: return Rgb{72, 175, 152};
    case 24: return Rgb{255, 255, 0};
    case 25: return Rgb{72, 175, 152};
    case 30: return Rgb{214, 214, 0};
    case 31: return Rgb{50, 0, 0};
    case 68: return Rgb{255, 255, 255};
    default: return std::nullopt;
  }
}

std::optional<Rgb> cityColour(int owner, int force) {
  if (owner == kNoOwner) return Rgb{255, 255, 255};
  return forceColour(force);
}

std::optional<int> findCity(const std::vector<std::string>& names, std::string_view text) {
  // Names past the city count are cut off, so a hit can't yield a number above it; adding 1 turns
  // the zero-based index into a city number.
  const std::vector<std::string> cities(names.begin(), names.begin() + std::min<std::size_t>(kCityCount, names.size()));
  if (auto i = editing::findFirstContaining(cities, text)) return *i + 1;
  return std::nullopt;
}

}  // namespace ternolk::cities
