#include "newgenerals/newgeneral_keys.h"

#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"
#include "newgenerals/newgeneral_kind.h"

namespace ternolk::newgenerals {

Status applyNewGeneralKey(Table table, NewGeneralValues& v, FieldSet& fields, std::string_view key,
                          std::string_view value) {
  const records::KeyRow* row = newGeneralKind().settable(key);
  if (!row || row->field < 0) return unknownKeyError(std::string(key));
  if (row->plain) {
    // The declaration gives the system record's range; a scenario record has
    // its own, and lacks some fields.
    Plain plain{};
    const auto* f = fieldByKey(table, key, &plain);
    if (!f)
      return rangeError(gamefiles::withParticle(key, gamefiles::Particle::EunNeun) + " 신장수(system)에만 있습니다");
    auto x = records::parseFieldValue(*f, value);
    if (!x) return rangeError(x.error().message);
    v[plain] = static_cast<int>(*x);
    fields.set(bit(plain));
    return {};
  }
  const auto field = static_cast<Field>(row->field);
  switch (field) {
    case Field::Surname:
    case Field::GivenName:
    case Field::CourtesyName: {
      if (auto st = records::checkNameCharacters(row->label, value); !st) return st;
      // A part as typed must be what the 4-byte field stores: a cut the window
      // would only note is refused here.
      auto part = records::encodeNamePart(value);
      if (!part) return rangeError(part.error().message + " " + std::string(value));
      const std::string stored = records::decodeNamePart(ByteSpan(part->data(), part->size()));
      if (stored != records::trimSpaces(value))
        return rangeError(std::string(key) + " 값이 칸(" + std::to_string(records::kNamePartSize) +
                          "바이트, 한글 두 글자)에 들어가지 않습니다: \"" + std::string(value) + "\" (저장되면 \"" +
                          stored + "\")");
      v.names[static_cast<std::size_t>(field)] = std::string(value);
      break;
    }
    case Field::Skills: {
      auto flags = records::parseSkillsText(value);
      if (!flags) return flags.error();
      v.skills = *flags;
      break;
    }
    case Field::Tactics: {
      auto levels = records::parseTacticsText(value);
      if (!levels) return levels.error();
      v.tactics = *levels;
      break;
    }
    case Field::FirstPlain:  // plain rows are read above
      break;
  }
  fields.set(bit(field));
  return {};
}

}  // namespace ternolk::newgenerals
