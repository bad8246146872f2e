// The record kinds of the tables: their declarations and how each opens.
#include "cities/city_kind.h"
#include "generals/general_kind.h"
#include "items/item_kind.h"
#include "newgenerals/newgeneral_kind.h"
#include "tables/record_table.h"

namespace ternolk::tables {

const records::KindDeclaration& declarationOf(Kind kind) {
  switch (kind) {
    case Kind::Generals: return generals::generalKind();
    case Kind::Cities: return cities::cityKind();
    case Kind::Items: return items::itemKind();
    // Leaves through the return below the switch, so that every path gives a declaration; a new
    // Kind without its own case would take the new generals' one.
    case Kind::NewGenerals: break;
  }
  return newgenerals::newGeneralKind();
}

SlotUse slotUseOf(Kind kind) {
  switch (kind) {
    case Kind::Generals:
    case Kind::Cities: return SlotUse::Required;
    case Kind::Items: return SlotUse::Optional;
    case Kind::NewGenerals: break;
  }
  return SlotUse::None;
}

std::optional<Kind> kindOfCommand(std::string_view command) {
  // Asks each kind in kKinds order; a kind left out of that array would not be found here even
  // with a declaration of its own.
  for (Kind k : kKinds)
    if (declarationOf(k).command == command) return k;
  return std::nullopt;
}

Result<std::unique_ptr<RecordTable>> openTable(Kind kind, const gamefiles::GameFolder& folder,
                                               std::optional<gamefiles::Slot> slot) {
  // Must stay ahead of the switch: generals and cities dereference `slot` there, while items take
  // the optional as it is and new generals ignore it.
  if (slotUseOf(kind) == SlotUse::Required && !slot) return Error{ErrorKind::Other, "세이브를 먼저 여십시오"};
  switch (kind) {
    case Kind::Generals: return openGenerals(folder, *slot);
    case Kind::Cities: return openCities(folder, *slot);
    case Kind::Items: return openItems(folder, slot);
    case Kind::NewGenerals: break;
  }
  return openNewGenerals(folder);
}

Result<std::unique_ptr<RecordTable>> openCities(const gamefiles::GameFolder& folder, gamefiles::Slot slot) {
  return openCities(folder, slot, cities::cityKind());
}

}  // namespace ternolk::tables
