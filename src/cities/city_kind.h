#pragma once
// The city of a save, declared once (city_rows.h); the table, `show --json`,
// `set` and comparison read a city through its rows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cities/city_record.h"
#include "cities/city_rows.h"
#include "records/kind.h"

namespace ternolk::cities {

const records::KindDeclaration& cityKind();

// The cell of `key` for a city: the program's row of that key, or, for a row
// of another declaration of the city record (`row`), its plain number.
std::string cityCell(const records::KeyRow& row, const CityRecord& stored, const CityRecord& values,
                     const CityContext& ctx);
// A text for `row` laid into the record's bytes, or why it is refused.
Status parseCityCell(const records::KeyRow& row, CityRecord& values, std::string_view text, const CityContext& ctx);

}  // namespace ternolk::cities
