#pragma once
// One field-table type for every record: a plain number at a fixed offset,
// with its CLI key, its Korean caption and the range that may be saved. The
// same table drives decoding, encoding, range checks, the CLI's keys and help,
// and the windows' captions and range hints, so a range is written down once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

namespace ternolk::records {

struct FieldSpec {
  std::string_view key;    // CLI key, e.g. "war"
  std::string_view label;  // Korean caption, e.g. "무력"
  std::size_t offset = 0;  // in the record
  int width = 1;           // bytes: 1, 2 or 4
  bool isSigned = false;
  std::int64_t scale = 1;  // shown value = stored value × scale
  std::int64_t min = 0;    // shown range that may be saved
  std::int64_t max = 0;
};

using FieldTable = std::span<const FieldSpec>;

const FieldSpec* findField(FieldTable table, std::string_view key);

// The stored number, as its width and signedness say, and the shown value.
std::int64_t readStored(ByteSpan record, const FieldSpec& f);
std::int64_t readField(ByteSpan record, const FieldSpec& f);
// Writes a stored number; it must fit the field's width (storedFits says so).
void writeStored(MutableByteSpan record, const FieldSpec& f, std::int64_t stored);
bool storedFits(const FieldSpec& f, std::int64_t stored);

// "0~100"; a field whose floor is the stored type's own floor shows "최대 10000".
std::string rangeText(const FieldSpec& f);
// "무력 값이 범위(0~100)를 벗어났습니다: -5"
Error outOfRange(std::string_view label, long long min, long long max, long long value);
// The value lies in the field's range and its stored number fits the field's
// width; otherwise the message naming field and range.
Status checkField(const FieldSpec& f, std::int64_t shown);

// ---- The one rule for numbers typed by a user, in every window and command:
// optional spaces around, an optional sign, digits with an optional fraction
// ("12", " -3 ", "2.5", ".5"). No separators, no exponents. A number is
// checked against a range as typed (so "-0.4" lies below 0 and "100.2" above
// 100), then rounded to the nearest integer, halves to the even neighbour.
struct Decimal {
  bool negative = false;
  std::string whole;     // digits, no leading zeros ("" for zero)
  std::string fraction;  // digits after the point, no trailing zeros
  bool isZero() const { return whole.empty() && fraction.empty(); }
};
std::optional<Decimal> parseDecimal(std::string_view text);
// -1, 0 or 1 as the decimal lies below, at or above `value`.
int compareDecimal(const Decimal& d, std::int64_t value);
// The decimal divided by `divisor` and rounded to the nearest integer, halves
// to the even neighbour; nullopt when the result does not fit 63 bits.
std::optional<std::int64_t> roundDecimal(const Decimal& d, std::int64_t divisor = 1);
// parseDecimal then roundDecimal(…, 1): "5.5" is 6, "2.5" is 2, " 5" is 5.
std::optional<std::int64_t> parseNumber(std::string_view text);
// A cell's number exactly as a table writes it ("-1", "42"): no spaces, sign
// '+' or fraction. Filters and sorting read cells by this, not by the typing rule.
std::optional<std::int64_t> cellNumber(std::string_view text);

// The parts of a comma list as typed for skills and tactics ("용맹,돌격",
// "0,1,2,…"): empty text is no part, "a," is "a" and "".
std::vector<std::string> splitCommas(std::string_view text);

// A typed text for a value in [min, max] named `label`: the rounded number
// divided by `divisor` (halves to even). Not a number or out of range: a
// message naming the value and its range.
Result<std::int64_t> parseValueIn(std::string_view label, std::int64_t min, std::int64_t max, std::string_view text,
                                  std::int64_t divisor = 1);
// A typed text for a field: the shown value it stands for.
Result<std::int64_t> parseFieldValue(const FieldSpec& f, std::string_view text);
// A typed text for a field: the stored number, the text divided by the
// field's scale and rounded once (a population of "150" in hundreds is 2).
Result<std::int64_t> parseStoredValue(const FieldSpec& f, std::string_view text);
// The stored number for a shown value: value / scale, halves to even.
std::int64_t storedOf(const FieldSpec& f, std::int64_t shown);

// The rule a value box runs on every change of its text, in every editor:
// text that is not a number (by the one number rule above) becomes "0", and a
// number above the box's limit becomes `aboveMax` (the limit itself unless a
// box has its own replacement). Anything else stays as typed: negative
// numbers and a lone "-" (a sign being typed) are left for the save to refuse
// or read.
struct TypingLimits {
  std::int64_t max = 0;
  std::string aboveMax;  // empty: the limit itself
};
std::string applyTypingRule(const TypingLimits& limits, std::string_view text);
// The field's own range and limit.
std::string applyTypingRule(const FieldSpec& f, std::string_view text);

// "war (무력) 0~100" lines for help texts, one per field.
std::string keyHelp(FieldTable table);

}  // namespace ternolk::records
