#include "cities/city_kind.h"

#include "gamefiles/city_offsets.h"

namespace ternolk::cities {

namespace {

constexpr auto kKeyRows = records::keyRowsOf(kCityRows);

// A plain row of any declaration of the city record reads and writes its own bytes.
std::string plainCell(const records::KeyRow& row, const CityRecord& values) {
  return std::to_string(records::readField(values, *row.plain));
}
Status parsePlain(const records::KeyRow& row, CityRecord& values, std::string_view text) {
  auto v = records::parseStoredValue(*row.plain, text);
  if (!v) return v.error();
  records::writeStored(values, *row.plain, *v);
  return Status::success();
}

}  // namespace

namespace codecs {

const CityCodec number{
    .format = [](const CityRecord&, const CityRecord&, const CityContext& ctx,
                 CityRow) { return std::to_string(ctx.number); },
};
const CityCodec name{
    .format = [](const CityRecord&, const CityRecord&, const CityContext& ctx,
                 CityRow) { return std::string(ctx.name); },
};
const CityCodec owner{
    .format = [](const CityRecord&, const CityRecord& v, const CityContext&,
                 CityRow) { return std::to_string(ownerNumber(v)); },
    // By the ruler of the owner's force when the folder can tell it ("소유 3 · 유비 → 4 · 조조").
    .words = [](const CityRecord&, const CityRecord& v, const CityContext&, CityRow,
                const records::NamesNow& names) -> std::string {
      if (names.folder) return names.folder->ownerText(names.file, ownerNumber(v));
      return std::to_string(ownerNumber(v));
    },
};
// No force for a city that belongs to nobody.
const CityCodec force{
    .format = [](const CityRecord&, const CityRecord& v, const CityContext& ctx,
                 CityRow) { return ownerNumber(v) == kNoOwner ? std::string() : std::to_string(ctx.force); },
};
const CityCodec plain{
    .parse = [](CityRecord& v, std::string_view text, const CityContext&,
                CityRow r) { return parsePlain(keyRow(r), v, text); },
    .format = [](const CityRecord&, const CityRecord& v, const CityContext&,
                 CityRow r) { return plainCell(keyRow(r), v); },
};

}  // namespace codecs

std::optional<CityRow> cityRowOf(std::string_view key) {
  for (std::size_t i = 0; i < kCityRows.size(); ++i)
    if (kCityRows[i].row.key == key) return CityRow{i};
  return std::nullopt;
}

std::string cityCell(const records::KeyRow& row, const CityRecord& stored, const CityRecord& values,
                     const CityContext& ctx) {
  if (const auto own = cityRowOf(row.key); own && keyRow(*own).plain == row.plain)
    return codecOf(*own).format(stored, values, ctx, *own);
  return row.plain ? plainCell(row, values) : std::string();
}

Status parseCityCell(const records::KeyRow& row, CityRecord& values, std::string_view text, const CityContext& ctx) {
  if (const auto own = cityRowOf(row.key); own && keyRow(*own).plain == row.plain) {
    if (const auto parse = codecOf(*own).parse; parse && !row.readOnly) return parse(values, text, ctx, *own);
    return unknownKeyError(std::string(row.key));
  }
  if (row.plain && !row.readOnly) return parsePlain(row, values, text);
  return unknownKeyError(std::string(row.key));
}

const records::KindDeclaration& cityKind() {
  static const records::KindDeclaration kind{
      .command = "city",
      .word = "도시",
      .file = "svd_0K.sav",
      .base = gamefiles::save::kCities,
      .recordSize = kCityRecordSize,
      .recordCount = kCityCount,
      .rows = kKeyRows,
  };
  return kind;
}

}  // namespace ternolk::cities
