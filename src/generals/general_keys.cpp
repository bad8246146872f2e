#include "generals/general_keys.h"

#include <algorithm>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "generals/general_kind.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"
#include "records/presenter.h"

namespace ternolk::generals {

using gamefiles::Particle;
using gamefiles::withParticle;

namespace {

std::string listed(const auto& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

std::vector<KeyFault> applyGeneralKeys(int number, const KeyContext& ctx,
                                       const std::vector<std::pair<std::string, std::string>>& texts, GeneralValues& v,
                                       FieldSet& fields) {
  std::vector<KeyFault> faults;
  auto refuse = [&](const std::string& key, std::string message) {
    faults.push_back({key, rangeError(std::move(message))});
  };
  auto ranged = [&](const std::string& key, const std::string& label, std::string_view text, long long min,
                    long long max) -> std::optional<int> {
    auto x = records::parseValueIn(label, min, max, text);
    if (!x) {
      faults.push_back({key, x.error()});
      return std::nullopt;
    }
    return static_cast<int>(*x);
  };

  const bool isNew = number >= kFirstNewGeneral;
  const bool groupBefore = v.withForce();
  const std::string* statusName = nullptr;
  const std::string* officeName = nullptr;

  // Every key is a row of the general's declaration; the row names the field
  // it writes, and the field's coding reads the text.
  const records::KindDeclaration& kind = generalKind();
  for (const auto& [key, value] : texts) {
    const records::KeyRow* row = kind.settable(key);
    if (!row || row->field < 0) {
      faults.push_back({key, unknownKeyError(key)});
      continue;
    }
    if (row->plain) {
      const auto p = static_cast<Plain>(row->field - static_cast<int>(Field::FirstPlain));
      auto x = records::parseFieldValue(*row->plain, value);
      if (!x) {
        faults.push_back({key, x.error()});
        continue;
      }
      v[p] = static_cast<int>(*x);
      fields.set(static_cast<std::size_t>(row->field));
      continue;
    }
    const auto field = static_cast<Field>(row->field);
    if ((field == Field::Birth || field == Field::Face) && !isNew) {
      refuse(key, withParticle(key, Particle::EunNeun) + " " + std::to_string(kFirstNewGeneral) +
                      "번 이상의 신장수만 바꿀 수 있습니다");
      continue;
    }
    switch (field) {
      case Field::Force:
        // "none" as the command line takes it, "없음" as every window shows it.
        if (value == "none" || value == records::kNoneWord) {
          v.force = kNoForce;
        } else {
          auto f = records::parseNumber(value);
          if (!f || *f == kNoForce || std::find(ctx.forces.begin(), ctx.forces.end(), *f) == ctx.forces.end()) {
            std::vector<std::string> known;
            for (int x : ctx.forces)
              if (x != kNoForce) known.push_back(std::to_string(x));
            known.emplace_back(records::kNoneWord);
            refuse(key, "세력 " + withParticle(value, Particle::EunNeun) + " 이 세이브의 세력 목록에 없습니다 (" +
                            listed(known) + ")");
            continue;
          }
          v.force = static_cast<int>(*f);
        }
        break;
      case Field::Years: {
        auto y = ranged(key, std::string(row->label), value, 0, std::max(0, ctx.curYear - 100));
        if (!y) continue;
        v.yearsInService = *y;
        break;
      }
      case Field::Status:
        // Read after every key, against the force group the general ends up in.
        statusName = &value;
        continue;
      case Field::Office: officeName = &value; continue;
      case Field::Skills: {
        auto flags = records::parseSkillsText(value);
        if (!flags) {
          faults.push_back({key, flags.error()});
          continue;
        }
        v.skills = *flags;
        break;
      }
      case Field::Tactics: {
        auto levels = records::parseTacticsText(value);
        if (!levels) {
          faults.push_back({key, levels.error()});
          continue;
        }
        v.tactics = *levels;
        break;
      }
      case Field::Location: {
        auto c = ranged(key, std::string(row->label), value, 1, kCityCount);
        if (!c) continue;
        v.location = *c - 1;
        break;
      }
      case Field::Birth: {
        auto b = ranged(key, std::string(row->label), value, kMinBirthYear, kMaxBirthYear);
        if (!b) continue;
        v.birthYear = *b;
        break;
      }
      case Field::Face: {
        auto f = ranged(key, std::string(row->label), value, gamefiles::kMinFace, kMaxFace);
        if (!f) continue;
        v.face = *f;
        break;
      }
      case Field::FirstPlain:  // plain rows are read above
        break;
    }
    fields.set(bit(field));
  }

  // Status against the force group the general ends up in.
  if (statusName) {
    const auto& names = statusList(v.withForce());
    auto it = std::find(names.begin(), names.end(), *statusName);
    if (it == names.end()) {
      refuse("status", "신분 " + withParticle(*statusName, Particle::EunNeun) + " 이 세력 구분에 없습니다 (" +
                           listed(names) + ")");
    } else {
      v.status = static_cast<int>(it - names.begin());
      fields.set(bit(Field::Status));
    }
  } else if (v.withForce() != groupBefore) {
    refuse("force", std::string("세력이 ") + (v.withForce() ? "생기면" : "없어지면") + " 신분을 함께 정해야 합니다 (" +
                        listed(statusList(v.withForce())) + ")");
    faults.back().needs = "status";
  }
  if (officeName) {
    auto it = std::find(kOfficeNames.begin(), kOfficeNames.end(), *officeName);
    if (it == kOfficeNames.end()) {
      refuse("office", "알 수 없는 직위입니다: " + *officeName);
    } else if (!hasOffice(v.withForce(), v.status)) {
      refuse("office", "이 신분에는 직위가 없습니다: " + *officeName);
    } else {
      v.office = static_cast<int>(it - kOfficeNames.begin());
      fields.set(bit(Field::Office));
    }
  }
  // Every refusal names its key as a field too.
  for (auto& f : faults)
    if (f.error.key.empty()) f.error.key = f.key;
  return faults;
}

std::optional<bool> groupOf(std::string_view key, std::string_view text) {
  if (key == "force") return !(text.empty() || text == records::kNoneWord || text == "none");
  if (key != "status") return std::nullopt;
  const auto listed = [&](bool withForce) {
    const auto& names = statusList(withForce);
    return std::find(names.begin(), names.end(), text) != names.end();
  };
  if (listed(true) == listed(false)) return std::nullopt;
  return listed(true);
}

int proposedStatus(bool withForce) { return withForce ? kOfficerEntry : kFreeEntry; }

FieldSet fieldsOfKey(std::string_view key) {
  FieldSet f;
  if (const int field = generalKind().fieldOf(key); field >= 0) f.set(static_cast<std::size_t>(field));
  return f;
}

}  // namespace ternolk::generals
