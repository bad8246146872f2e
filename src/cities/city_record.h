#pragma once
// The 56-byte city record of a save and the value fields the city editor shows.
// A record is its bytes; fields are read and written at fixed offsets, so every
// byte the editor does not interpret survives by construction.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/city_sizes.h"
#include "gamefiles/game_files.h"
#include "gamefiles/result.h"
#include "cities/city_rows.h"
#include "records/field_table.h"

namespace ternolk::cities {

using gamefiles::kCityCount;
// Owner number of a city that belongs to nobody; such a city is drawn white.
inline constexpr int kNoOwner = gamefiles::kNoForce;

inline int ownerNumber(const CityRecord& r) { return r[kOwnerOffset]; }
inline void setOwnerNumber(CityRecord& r, int owner) { r[kOwnerOffset] = static_cast<std::uint8_t>(owner); }

// Background colour of a map button.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
// The colour of a force; nullopt for forces without one (the button keeps its default colour).
std::optional<Rgb> forceColour(int force);
// A city without owner is white whatever its owner entry holds.
std::optional<Rgb> cityColour(int owner, int force);

// City number (1..50) of the first name, in city order, that contains `text`;
// ASCII letters compare without regard to case. An empty text matches city 1.
std::optional<int> findCity(const std::vector<std::string>& names, std::string_view text);

}  // namespace ternolk::cities
