#include "newgenerals/newgeneral_keys.h"

#include <string>

#include "gamefiles/korean_particles.h"
#include "newgenerals/newgeneral_kind.h"

namespace ternolk::newgenerals {

Status applyNewGeneralKey(Table table, NewGeneralValues& v, FieldSet& fields, std::string_view key,
                          std::string_view value) {
  // Every key is a row of the declaration, read by the row's codec.
  const auto row = newGeneralRowOf(key);
  if (!row || keyRow(*row).readOnly || !codecOf(*row).parse) return unknownKeyError(std::string(key));
  const NewGeneralContext ctx{.table = table};
  if (const auto holds = codecOf(*row).holds; holds && !holds(ctx))
    return rangeError(gamefiles::withParticle(key, gamefiles::Particle::EunNeun) + " 신장수(system)에만 있습니다");
  if (auto st = codecOf(*row).parse(v, value, ctx, *row); !st) return st;
  fields.set(bit(*row));
  return {};
}

}  // namespace ternolk::newgenerals
