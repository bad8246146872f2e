#include "newgenerals/newgeneral_keys.h"

#include <string>
#include <vector>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "records/codings.h"
#include "records/field_table.h"

namespace ternolk::newgenerals {

Status applyNewGeneralKey(Table table, NewGeneralValues& v, FieldSet& fields, std::string_view key,
                          std::string_view value) {
  Plain plain{};
  if (key == "surname" || key == "given_name" || key == "courtesy_name") {
    const int i = key == "surname" ? 0 : key == "given_name" ? 1 : 2;
    // A part as typed must be what the 4-byte field stores: a cut the window
    // would only note is refused here.
    auto part = records::encodeNamePart(value);
    if (!part) return rangeError(part.error().message + " " + std::string(value));
    const std::string stored = records::decodeNamePart(ByteSpan(part->data(), part->size()));
    if (stored != records::trimSpaces(value))
      return rangeError(std::string(key) + " 값이 칸(" + std::to_string(records::kNamePartSize) +
                        "바이트, 한글 두 글자)에 들어가지 않습니다: \"" + std::string(value) + "\" (저장되면 \"" + stored + "\")");
    v.names[i] = std::string(value);
    fields.set(bit(static_cast<Field>(i)));
  } else if (const auto* f = fieldByKey(table, key, &plain)) {
    auto x = records::parseFieldValue(*f, value);
    if (!x) return rangeError(x.error().message);
    v[plain] = static_cast<int>(*x);
    fields.set(bit(plain));
  } else if (key == "skills") {
    records::SkillFlags flags{};
    for (const auto& name : records::splitCommas(value)) {
      const int s = gamefiles::skillNumber(records::trimSpaces(name));
      if (s < 0) return rangeError("알 수 없는 특기입니다: " + name);
      flags[records::buttonOfSkill(s)] = true;
    }
    v.skills = flags;
    fields.set(bit(Field::Skills));
  } else if (key == "tactics") {
    auto parts = records::splitCommas(value);
    if (parts.size() != gamefiles::kTacticCount)
      return rangeError("tactics에는 레벨 15개를 쉼표로 구분해 적습니다: " + std::string(value));
    records::TacticLevels levels{};
    for (int i = 0; i < gamefiles::kTacticCount; ++i) {
      auto level = records::parseValueIn(std::string(gamefiles::kTacticNames[i]) + " 레벨", 0,
                                         records::kMaxTacticLevel, parts[i]);
      if (!level) return rangeError(level.error().message);
      levels[i] = static_cast<int>(*level);
    }
    v.tactics = levels;
    fields.set(bit(Field::Tactics));
  } else if (fieldByKey(Table::System, key)) {
    return rangeError(gamefiles::withParticle(key, gamefiles::Particle::EunNeun) + " 신장수(system)에만 있습니다");
  } else {
    return rangeError("알 수 없는 키입니다: " + std::string(key));
  }
  return {};
}

}  // namespace ternolk::newgenerals
