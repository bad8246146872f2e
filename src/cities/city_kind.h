#pragma once
// The city of a save, declared once: a row per key with its label, range and
// bytes, and its codec. The table, `show --json`, `set` and comparison read a
// city through these rows, so a new plain field of the record is one row here.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cities/city_record.h"
#include "records/kind.h"

namespace ternolk::cities {

const records::KindDeclaration& cityKind();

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
constexpr CityCodedRow plainRow(CityField f) { return {records::plainRow(fieldSpec(f)), &codecs::plain}; }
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
    detail::plainRow(CityField::Population),
    detail::plainRow(CityField::Development),
    detail::plainRow(CityField::Commerce),
    detail::plainRow(CityField::Order),
    detail::plainRow(CityField::Defence),
    detail::plainRow(CityField::Technology),
    detail::plainRow(CityField::Gold),
    detail::plainRow(CityField::Food),
    detail::plainRow(CityField::Soldiers),
};

consteval CityRow cityRow(std::string_view key) { return records::rowNamed<CityRow>(kCityRows, key); }
// The row of a key given at run time; nullopt when none.
std::optional<CityRow> cityRowOf(std::string_view key);
inline constexpr const records::KeyRow& keyRow(CityRow r) { return kCityRows[r.index].row; }
inline constexpr const CityCodec& codecOf(CityRow r) { return *kCityRows[r.index].codec; }

// The cell of `key` for a city: the program's row of that key, or, for a row
// of another declaration of the city record (`row`), its plain number.
std::string cityCell(const records::KeyRow& row, const CityRecord& stored, const CityRecord& values,
                     const CityContext& ctx);
// A text for `row` laid into the record's bytes, or why it is refused.
Status parseCityCell(const records::KeyRow& row, CityRecord& values, std::string_view text, const CityContext& ctx);

}  // namespace ternolk::cities
