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
#include "records/field_table.h"

namespace ternolk::cities {

using gamefiles::kCityCount;
inline constexpr std::size_t kCityRecordSize = gamefiles::save::kCitySize;
// Owner number of a city that belongs to nobody; such a city is drawn white.
inline constexpr int kNoOwner = gamefiles::kNoForce;

using CityRecord = std::array<std::uint8_t, kCityRecordSize>;

// The owner entry a city belongs to: byte 0.
inline constexpr std::size_t kOwnerOffset = 0;
inline int ownerNumber(const CityRecord& r) { return r[kOwnerOffset]; }
inline void setOwnerNumber(CityRecord& r, int owner) { r[kOwnerOffset] = static_cast<std::uint8_t>(owner); }

// The value fields, in record order. `내정`(1..5) are Development..Technology.
enum class CityField { Population, Development, Commerce, Order, Defence, Technology, Gold, Food, Soldiers };
inline constexpr int kFieldCount = 9;
inline constexpr std::array<CityField, kFieldCount> kCityFieldList = {
    CityField::Population, CityField::Development, CityField::Commerce, CityField::Order,    CityField::Defence,
    CityField::Technology, CityField::Gold,        CityField::Food,     CityField::Soldiers,
};

// Field f is kCityFields[f]. The range is what the field accepts, as shown;
// gold, food and soldiers stay far below 2^31.
inline constexpr std::array<records::FieldSpec, kFieldCount> kCityFields = {{
    {"population", "인구", 6, 2, false, 100, 0, 6553500},
    {"development", "개발", 8, 2, false, 1, 0, 65535},
    {"commerce", "상업", 10, 2, false, 1, 0, 65535},
    {"order", "치안", 12, 2, false, 1, 0, 65535},
    {"defence", "방어", 14, 2, false, 1, 0, 65535},
    {"technology", "기술", 16, 2, false, 1, 0, 65535},
    {"gold", "금", 36, 4, false, 1, 0, 9999999},
    {"food", "군량", 40, 4, false, 1, 0, 9999999},
    {"soldiers", "병사", 44, 4, false, 1, 0, 9999999},
}};

constexpr const records::FieldSpec& fieldSpec(CityField f) { return kCityFields[static_cast<std::size_t>(f)]; }
std::optional<CityField> fieldByKey(std::string_view key);

// `내정`(i), i = 1..5, is the i-th development value.
inline CityField developmentField(int i) {
  return static_cast<CityField>(static_cast<int>(CityField::Development) + i - 1);
}

// The stored number (16 or 32 bits, unsigned) and the value shown for it.
std::uint32_t storedValue(const CityRecord& r, CityField f);
void putStoredValue(CityRecord& r, CityField f, std::uint32_t v);
std::uint64_t shownValue(const CityRecord& r, CityField f);
std::string shownText(const CityRecord& r, CityField f);

// The stored number for a field's text, by the one number rule: the typed
// number must lie in the field's range; it is divided by the field's scale
// and rounded once, halves to the even neighbour. Otherwise a message naming
// the field and its range.
Result<std::uint32_t> encodeFieldText(CityField f, std::string_view text);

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
