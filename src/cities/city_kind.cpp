#include "cities/city_kind.h"

#include <vector>

#include "cities/city_record.h"
#include "gamefiles/city_offsets.h"

namespace ternolk::cities {

const records::KindDeclaration& cityKind() {
  using records::KeyRow;
  using records::Refers;
  static const std::vector<KeyRow> rows = [] {
    std::vector<KeyRow> r;
    r.push_back({.key = "number", .label = "번호", .readOnly = true, .number = true, .refers = Refers::City});
    r.push_back({.key = "name", .label = "이름", .readOnly = true});
    r.push_back({.key = "owner",
                 .label = "소유",
                 .readOnly = true,
                 .number = true,
                 .refers = Refers::Owner,
                 .offset = 0,
                 .width = 1});
    // Byte 3 of the owner's entry in the owner table: the owner as people know it,
    // so a comparison says it with the owner and not as a field of its own.
    r.push_back({.key = "force",
                 .label = "세력",
                 .readOnly = true,
                 .number = true,
                 .refers = Refers::Force,
                 .wordsOf = "owner"});
    for (const auto& f : kCityFields) r.push_back(records::plainRow(f));
    return r;
  }();
  static const records::KindDeclaration kind{
      .command = "city",
      .word = "도시",
      .file = "svd_0K.sav",
      .base = gamefiles::save::kCities,
      .recordSize = kCityRecordSize,
      .recordCount = kCityCount,
      .rows = rows,
  };
  return kind;
}

}  // namespace ternolk::cities
