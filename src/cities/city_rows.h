#pragma once
// The city record of a save, declared once: a row per key with its label,
// range and bytes, and its codec. A field is named by its row everywhere (the
// editor's texts, the window's boxes, the fields a save writes, the table's
// cells and the command line's keys), so a new plain field of the record is
// one row here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/city_sizes.h"
#include "gamefiles/result.h"
#include "records/field_table.h"
#include "records/kind.h"

namespace ternolk::cities {

inline constexpr std::size_t kCityRecordSize = gamefiles::save::kCitySize;
using CityRecord = std::array<std::uint8_t, kCityRecordSize>;

// The owner entry a city belongs to: byte 0.
inline constexpr std::size_t kOwnerOffset = 0;

// The value fields, in record order; `내정`(1..5) are development .. technology.
// The range is what the field accepts, as shown; gold, food and soldiers stay
// far below 2^31.
namespace plain {
inline constexpr records::FieldSpec population{"population", "인구", 6, 2, false, 100, 0, 6553500};
inline constexpr records::FieldSpec development{"development", "개발", 8, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec commerce{"commerce", "상업", 10, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec order{"order", "치안", 12, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec defence{"defence", "방어", 14, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec technology{"technology", "기술", 16, 2, false, 1, 0, 65535};
inline constexpr records::FieldSpec gold{"gold", "금", 36, 4, false, 1, 0, 9999999};
inline constexpr records::FieldSpec food{"food", "군량", 40, 4, false, 1, 0, 9999999};
inline constexpr records::FieldSpec soldiers{"soldiers", "병사", 44, 4, false, 1, 0, 9999999};
}  // namespace plain

struct CityRowTag;
// A city's field: its row of the declaration.
using CityRow = records::RowId<CityRowTag>;

// What a city's cells are shown with besides its record.
struct CityContext {
  int number = 0;           // 1..50
  std::string_view name{};  // as the name lists give it
  int force = 0;            // byte 3 of the owner's entry in the owner table
};

// A city's values are its record's bytes: a plain row reads and writes its
// own bytes there, so `read` has nothing to do.
using CityCodec = records::RowCodec<CityRecord, CityRecord, CityContext, CityRow>;

namespace codecs {
extern const CityCodec number, name, owner, force, plain;
}  // namespace codecs

namespace detail {
using CityCodedRow = records::CodedRow<CityCodec>;
constexpr CityCodedRow plainRow(const records::FieldSpec& f) { return {records::plainRow(f), &codecs::plain}; }
}  // namespace detail

// In the order of `show`; the key column first.
inline constexpr std::array kCityRows{
    detail::CityCodedRow{
        {.key = "number", .label = "번호", .readOnly = true, .number = true, .refers = records::Refers::City},
        &codecs::number},
    detail::CityCodedRow{{.key = "name", .label = "이름", .readOnly = true}, &codecs::name},
    detail::CityCodedRow{{.key = "owner",
                          .label = "소유",
                          .readOnly = true,
                          .number = true,
                          .refers = records::Refers::Owner,
                          .offset = kOwnerOffset,
                          .width = 1},
                         &codecs::owner},
    // Byte 3 of the owner's entry in the owner table: the owner as people know it,
    // so a comparison says it with the owner and not as a field of its own.
    detail::CityCodedRow{{.key = "force",
                          .label = "세력",
                          .readOnly = true,
                          .number = true,
                          .refers = records::Refers::Force,
                          .wordsOf = "owner"},
                         &codecs::force},
    detail::plainRow(plain::population),
    detail::plainRow(plain::development),
    detail::plainRow(plain::commerce),
    detail::plainRow(plain::order),
    detail::plainRow(plain::defence),
    detail::plainRow(plain::technology),
    detail::plainRow(plain::gold),
    detail::plainRow(plain::food),
    detail::plainRow(plain::soldiers),
};

consteval CityRow cityRow(std::string_view key) { return records::rowNamed<CityRow>(kCityRows, key); }
// The row of a key given at run time; nullopt when none.
std::optional<CityRow> cityRowOf(std::string_view key);
inline constexpr const records::KeyRow& keyRow(CityRow r) { return kCityRows[r.index].row; }
inline constexpr const CityCodec& codecOf(CityRow r) { return *kCityRows[r.index].codec; }

// The rows that are plain numbers of the record (the editor's value fields), in order.
inline constexpr auto kCityPlainRows = records::plainRowsOf<CityRow, records::plainRowCount(kCityRows)>(kCityRows);
inline constexpr std::size_t kCityRowCount = kCityRows.size();

// A plain row's field.
constexpr const records::FieldSpec& fieldSpec(CityRow r) { return *keyRow(r).plain; }
// `내정`(i), i = 1..5, is the i-th development value.
inline constexpr std::array<CityRow, 5> kDevelopmentRows = {
    cityRow("development"), cityRow("commerce"), cityRow("order"), cityRow("defence"), cityRow("technology")};
constexpr CityRow developmentField(int i) { return kDevelopmentRows[static_cast<std::size_t>(i - 1)]; }

// The stored number (16 or 32 bits, unsigned) of a plain row and the value shown for it.
std::uint32_t storedValue(const CityRecord& r, CityRow f);
void putStoredValue(CityRecord& r, CityRow f, std::uint32_t v);
std::uint64_t shownValue(const CityRecord& r, CityRow f);
std::string shownText(const CityRecord& r, CityRow f);

// The stored number for a plain row's text, by the one number rule: the typed
// number must lie in the field's range; it is divided by the field's scale
// and rounded once, halves to the even neighbour. Otherwise a message naming
// the field and its range.
Result<std::uint32_t> encodeFieldText(CityRow f, std::string_view text);

}  // namespace ternolk::cities
