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
#include "gamefiles/result.h"
#include "gamefiles/save_map.h"

namespace ternolk::cities {

inline constexpr int kCityCount = 50;
inline constexpr std::size_t kCityRecordSize = gamefiles::save::kCitySize;
// Owner number of a city that belongs to nobody; such a city is drawn white.
inline constexpr int kNoOwner = 68;

using CityRecord = std::array<std::uint8_t, kCityRecordSize>;

inline int ownerNumber(const CityRecord& r) { return r[0]; }

// The value fields, in record order. `내정`(1..5) are Development..Technology.
enum class CityField { Population, Development, Commerce, Order, Defence, Technology, Gold, Food, Soldiers };
inline constexpr int kFieldCount = 9;

struct CityFieldSpec {
  CityField field;
  const char* key;       // ternolk-cli key
  const char* label;     // Korean label beside the field
  std::size_t offset;    // in the record
  int width;             // bytes: 2 or 4
  std::uint32_t scale;   // shown value = stored value × scale
  std::uint32_t limit;   // largest value the field accepts, as shown
};

inline constexpr std::array<CityFieldSpec, kFieldCount> kCityFields = {{
    {CityField::Population, "population", "인구", 6, 2, 100, 6553500},
    {CityField::Development, "development", "개발", 8, 2, 1, 65535},
    {CityField::Commerce, "commerce", "상업", 10, 2, 1, 65535},
    {CityField::Order, "order", "치안", 12, 2, 1, 65535},
    {CityField::Defence, "defence", "방어", 14, 2, 1, 65535},
    {CityField::Technology, "technology", "기술", 16, 2, 1, 65535},
    {CityField::Gold, "gold", "금", 36, 4, 1, 9999999},
    {CityField::Food, "food", "군량", 40, 4, 1, 9999999},
    {CityField::Soldiers, "soldiers", "병사", 44, 4, 1, 9999999},
}};

inline const CityFieldSpec& fieldSpec(CityField f) { return kCityFields[static_cast<std::size_t>(f)]; }
std::optional<CityField> fieldByKey(std::string_view key);

// `내정`(i), i = 1..5, is the i-th development value.
inline CityField developmentField(int i) { return static_cast<CityField>(static_cast<int>(CityField::Development) + i - 1); }

// The stored number (16 or 32 bits, unsigned) and the value shown for it.
std::uint32_t storedValue(const CityRecord& r, CityField f);
void putStoredValue(CityRecord& r, CityField f, std::uint32_t v);
std::uint64_t shownValue(const CityRecord& r, CityField f);
std::string shownText(const CityRecord& r, CityField f);

// A decimal number as typed into a value field: optional surrounding spaces,
// optional sign, digits with an optional fraction ("12", "-3", "2.5", ".5").
// Kept as digits so that rounding and limit tests are exact.
struct DecimalText {
  bool negative = false;
  std::string whole;     // digits, no leading zeros ("" for zero)
  std::string fraction;  // digits after the point, no trailing zeros
  bool isZero() const { return whole.empty() && fraction.empty(); }
};
std::optional<DecimalText> parseDecimal(std::string_view text);

// The field's change rule: text that is not a number becomes "0"; a number
// above the field's limit becomes the limit. Anything else is left as typed.
std::string applyFieldRule(CityField f, std::string_view text);

// The stored number for a field's text: the value divided by the field's scale,
// rounded to the nearest integer with halves going to the even neighbour. A
// text that is not a number, below zero, or above the limit is refused with a
// message naming the field and its range.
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
