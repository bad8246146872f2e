/*
 * Reads, writes and checks numeric record fields described by a table entry, and turns typed text
 * into numbers for them. A field has a stored value, limited by its byte width, and a shown value,
 * which is the stored one times its scale; min and max apply to the shown value. Typed text
 * becomes a Decimal of digit strings, is compared with the limits exactly, and only then is
 * divided and rounded. Writing does no checking, so values must pass a check or a parser first.
 */
#include "records/field_table.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace ternolk::records {

// The first entry with the key wins; an unknown key gives nullptr, which callers must test.
const FieldSpec* findField(FieldTable table, std::string_view key) {
  for (const auto& f : table)
    if (f.key == key) return &f;
  return nullptr;
}

// Widening to 64 bits lets signed and unsigned fields share one return type: byte 0xFF reads as -1
// when signed and 255 when not. Widths other than 1 and 2 are read as four bytes.
std::int64_t readStored(ByteSpan r, const FieldSpec& f) {
  switch (f.width) {
    case 1: return f.isSigned ? static_cast<std::int8_t>(r[f.offset]) : r[f.offset];
    case 2: return f.isSigned ? std::int64_t{getI16(r, f.offset)} : std::int64_t{getU16(r, f.offset)};
    default: return f.isSigned ? std::int64_t{getI32(r, f.offset)} : std::int64_t{getU32(r, f.offset)};
  }
}

std::int64_t readField(ByteSpan r, const FieldSpec& f) { return readStored(r, f) * f.scale; }

bool storedFits(const FieldSpec& f, std::int64_t v) {
  const int bits = 8 * f.width;
  // The shifted one must be 64 bits wide, because an unsigned four-byte field needs 1 << 32. A
  // signed byte gives -128..127.
  const std::int64_t lo = f.isSigned ? -(std::int64_t{1} << (bits - 1)) : 0;
  const std::int64_t hi = f.isSigned ? (std::int64_t{1} << (bits - 1)) - 1 : (std::int64_t{1} << bits) - 1;
  return v >= lo && v <= hi;
}

// Takes the stored value, not the shown one. The casts keep just the low bits, so 256 in a
// one-byte field would become 0; a negative value is kept as the two's complement that readStored
// reverses.
void writeStored(MutableByteSpan r, const FieldSpec& f, std::int64_t v) {
  switch (f.width) {
    case 1: putU8(r, f.offset, static_cast<std::uint8_t>(v)); break;
    case 2: putU16(r, f.offset, static_cast<std::uint16_t>(v)); break;
    default: putU32(r, f.offset, static_cast<std::uint32_t>(v)); break;
  }
}

std::string rangeText(const FieldSpec& f) {
  const FieldSpec stored{f.key, f.label, f.offset, f.width, f.isSigned, 1, 0, 0};
  // A signed field whose minimum is already the lowest value its width can hold has no meaningful
  // lower limit, so just the maximum is named. A signed byte with -128 and 100 reads "최대 100";
  // with -100 it reads "-100~100".
  if (f.isSigned && f.min < 0 && !storedFits(stored, f.min - 1)) return "최대 " + std::to_string(f.max);
  return std::to_string(f.min) + "~" + std::to_string(f.max);
}

Error outOfRange(std::string_view label, long long min, long long max, long long value) {
  return rangeError(std::string(label) + " 값이 범위(" + std::to_string(min) + "~" + std::to_string(max) +
                    ")를 벗어났습니다: " + std::to_string(value));
}

Status checkField(const FieldSpec& f, std::int64_t v) {
  // Being within min and max is not enough, since the divided value must also fit the bytes: with
  // scale 10 in an unsigned byte, 2600 would be stored as 260 and is refused.
  if (v < f.min || v > f.max || !storedFits(f, storedOf(f, v))) return outOfRange(f.label, f.min, f.max, v);
  return {};
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's text, so it must not outlive that text.
std::string_view trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

// Digit strings without leading zeros compared as numbers.
int compareDigits(const std::string& a, const std::string& b) {
  // With no leading zeros the longer string is the larger number, so 99 is below 100; text order
  // is used just for equal lengths.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

// Keeps digits as text, so length cannot overflow anything here. " +007.50 " gives whole "7" and
// fraction "5". ".5" and "5." are accepted, while ".", inner spaces and exponents are refused.
std::optional<Decimal> parseDecimal(std::string_view text) {
  text = trimmed(text);
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  std::string whole, fraction;
  while (i < text.size() && isDigit(text[i])) whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) fraction += text[i++];
  }
  if (i != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  // find_first_not_of returns npos for an empty or all-zero string, and min turns that into
  // erasing everything. Zero is therefore an empty string, which compareDecimal relies on.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  d.whole = std::move(whole);
  d.fraction = std::move(fraction);
  if (d.isZero()) d.negative = false;  // "-0" is zero
  return d;
}

int compareDecimal(const Decimal& d, std::int64_t value) {
  const bool valueNegative = value < 0;
  if (d.isZero() && value == 0) return 0;
  if (d.negative != valueNegative) {
    if (d.isZero()) return valueNegative ? 1 : -1;
    return d.negative ? -1 : 1;
  }
  // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude has no
  // signed form.
  const std::uint64_t mag = valueNegative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = mag == 0 ? std::string() : std::to_string(mag);
  int c = compareDigits(d.whole, digits);
  // With equal whole parts, a remaining fraction makes the typed magnitude larger, as in 5.1
  // against 5. The sign flip below then puts -5.1 under -5.
  if (c == 0 && !d.fraction.empty()) c = 1;
  return d.negative ? -c : c;
}

std::optional<std::int64_t> roundDecimal(const Decimal& d, std::int64_t divisor) {
  // digits / (divisor × 10^fraction digits), exactly, in 128 bits. Fraction
  // digits past the 18th only decide a tie, so they are kept as one flag.
  if (divisor <= 0) return std::nullopt;
  constexpr std::size_t kMaxDigits = 37, kMaxFraction = 18;
  if (d.whole.size() > kMaxDigits) return std::nullopt;
  // Whole and kept fraction digits together stay within 37, which fits a signed 128-bit integer;
  // without this cap the accumulation below could overflow.
  const std::size_t kept = std::min({d.fraction.size(), kMaxFraction, kMaxDigits - d.whole.size()});
  const bool sticky = d.fraction.find_first_not_of('0', kept) != std::string::npos;
  __int128 value = 0, den = divisor;
  for (char c : d.whole) value = value * 10 + (c - '0');
  for (std::size_t i = 0; i < kept; ++i) {
    value = value * 10 + (d.fraction[i] - '0');
    den *= 10;
  }
  __int128 q = value / den;
  const __int128 twice = 2 * (value % den);
  // For 2.5 with divisor 1, value is 25 and den 10, so q is 2 and twice equals den; 2 is even and
  // stays. 3.5 goes to 4. A nonzero digit beyond the kept ones means the value is above the half,
  // so it rounds up. The sign is applied afterwards, so -2.5 gives -2.
  if (twice > den || (twice == den && (sticky || q % 2 != 0))) ++q;  // halves to the even neighbour
  if (q > std::numeric_limits<std::int64_t>::max()) return std::nullopt;
  const auto r = static_cast<std::int64_t>(q);
  return d.negative ? -r : r;
}

std::optional<std::int64_t> parseNumber(std::string_view text) {
  auto d = parseDecimal(text);
  if (!d) return std::nullopt;
  return roundDecimal(*d, 1);
}

// Stricter than parseNumber: the whole text must be a plain integer, so spaces, a leading plus,
// fractions and overflow give nullopt instead of being rounded or trimmed.
std::optional<std::int64_t> cellNumber(std::string_view text) {
  std::int64_t v = 0;
  if (text.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

Result<std::int64_t> parseValueIn(std::string_view label, std::int64_t min, std::int64_t max, std::string_view text,
                                  std::int64_t divisor) {
  const std::string range = std::to_string(min) + "~" + std::to_string(max);
  auto d = parseDecimal(text);
  if (!d)
    return rangeError(std::string(label) + " 값이 숫자가 아닙니다: \"" + std::string(text) + "\" (범위 " + range + ")");
  // The limits are tested on the exact typed number, before dividing and rounding. With a maximum
  // of 99, "99.4" is refused although it would round to 99.
  if (compareDecimal(*d, min) < 0 || compareDecimal(*d, max) > 0)
    return rangeError(std::string(label) + " 값이 범위(" + range + ")를 벗어났습니다: " + std::string(trimmed(text)));
  // Inside a 64-bit range the rounded value always exists.
  return roundDecimal(*d, divisor).value_or(0);
}

Result<std::int64_t> parseFieldValue(const FieldSpec& f, std::string_view text) {
  return parseValueIn(f.label, f.min, f.max, text);
}

// The result is already divided by the scale and must not go through storedOf again. With scale
// 100, "1250" is 12.5 and gives 12.
Result<std::int64_t> parseStoredValue(const FieldSpec& f, std::string_view text) {
  return parseValueIn(f.label, f.min, f.max, text, f.scale);
}

// Uses the same rounding as typed text, so both routes store the same value. With scale 100, 150
// becomes 2, which readField then shows as 200.
std::int64_t storedOf(const FieldSpec& f, std::int64_t shown) {
  if (f.scale == 1) return shown;
  Decimal d;
  d.negative = shown < 0;
  const std::uint64_t mag = shown < 0 ? 0 - static_cast<std::uint64_t>(shown) : static_cast<std::uint64_t>(shown);
  d.whole = mag == 0 ? std::string() : std::to_string(mag);
  if (d.isZero()) d.negative = false;
  return roundDecimal(d, f.scale).value_or(0);
}

// Corrects text while it is being typed and is no range check: values below the minimum pass
// unchanged. A lone minus is kept so that a negative number can be started; empty or unreadable
// text becomes "0".
std::string applyTypingRule(const TypingLimits& limits, std::string_view text) {
  if (text == "-") return std::string(text);
  const auto d = parseDecimal(text);
  if (!d) return "0";
  if (compareDecimal(*d, limits.max) > 0) return limits.aboveMax.empty() ? std::to_string(limits.max) : limits.aboveMax;
  return std::string(text);
}

std::string applyTypingRule(const FieldSpec& f, std::string_view text) { return applyTypingRule({f.max, {}}, text); }

std::string keyHelp(FieldTable table) {
  std::string out;
  for (const auto& f : table) {
    out += std::string(f.key) + " (" + std::string(f.label) + ") " + std::to_string(f.min) + "~" +
           std::to_string(f.max) + "\n";
  }
  return out;
}

// Text with n commas gives n + 1 parts, so "a," ends with an empty one, but empty text gives none.
// Spaces are left for the caller to trim.
std::vector<std::string> splitCommas(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    out.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace ternolk::records
