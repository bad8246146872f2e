#include "cities/city_record.h"

#include "editing/list_search.h"

#include <algorithm>

namespace ternolk::cities {

std::optional<CityField> fieldByKey(std::string_view key) {
  for (const auto& s : kCityFields)
    if (key == s.key) return s.field;
  return std::nullopt;
}

std::uint32_t storedValue(const CityRecord& r, CityField f) {
  const auto& s = fieldSpec(f);
  return s.width == 2 ? getU16(r, s.offset) : getU32(r, s.offset);
}

void putStoredValue(CityRecord& r, CityField f, std::uint32_t v) {
  const auto& s = fieldSpec(f);
  if (s.width == 2) putU16(r, s.offset, static_cast<std::uint16_t>(v));
  else putU32(r, s.offset, v);
}

std::uint64_t shownValue(const CityRecord& r, CityField f) {
  return static_cast<std::uint64_t>(storedValue(r, f)) * fieldSpec(f).scale;
}

std::string shownText(const CityRecord& r, CityField f) { return std::to_string(shownValue(r, f)); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compares two digit strings without leading zeros as numbers.
int compareDigits(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool aboveLimit(const DecimalText& d, std::uint32_t limit) {
  if (d.negative || d.isZero()) return false;
  const std::string lim = limit == 0 ? std::string() : std::to_string(limit);
  const int c = compareDigits(d.whole, lim);
  return c > 0 || (c == 0 && !d.fraction.empty());
}

std::string rangeText(const CityFieldSpec& s) { return "0부터 " + std::to_string(s.limit) + "까지"; }

}  // namespace

std::optional<DecimalText> parseDecimal(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  DecimalText d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  std::string whole, fraction;
  while (i < text.size() && isDigit(text[i])) whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) fraction += text[i++];
  }
  if (i != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  d.whole = std::move(whole);
  d.fraction = std::move(fraction);
  if (d.isZero()) d.negative = false;  // "-0" is zero
  return d;
}

std::string applyFieldRule(CityField f, std::string_view text) {
  auto d = parseDecimal(text);
  if (!d) return "0";
  if (aboveLimit(*d, fieldSpec(f).limit)) return std::to_string(fieldSpec(f).limit);
  return std::string(text);
}

Result<std::uint32_t> encodeFieldText(CityField f, std::string_view text) {
  const auto& s = fieldSpec(f);
  auto d = parseDecimal(text);
  if (!d) return rangeError(std::string(s.label) + " 값이 숫자가 아닙니다: \"" + std::string(text) + "\" (" + rangeText(s) + ")");
  if (d->negative || aboveLimit(*d, s.limit))
    return rangeError(std::string(s.label) + " 값은 " + rangeText(s) + "만 저장할 수 있습니다: " + std::string(text));
  std::string whole = d->whole, fraction = d->fraction;
  for (std::uint32_t scale = s.scale; scale > 1; scale /= 10) {
    // Dividing by ten moves the last whole digit in front of the fraction.
    fraction.insert(fraction.begin(), whole.empty() ? '0' : whole.back());
    if (!whole.empty()) whole.pop_back();
  }
  std::uint64_t q = 0;
  for (char c : whole) q = q * 10 + static_cast<std::uint64_t>(c - '0');
  if (!fraction.empty()) {
    const char first = fraction[0];
    const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
    if (first > '5' || (first == '5' && (restNonZero || q % 2 == 1))) ++q;
  }
  return static_cast<std::uint32_t>(q);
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
  const std::vector<std::string> cities(names.begin(), names.begin() + std::min<std::size_t>(kCityCount, names.size()));
  if (auto i = editing::findFirstContaining(cities, text)) return *i + 1;
  return std::nullopt;
}

}  // namespace ternolk::cities
