#include "generals/general_keys.h"

#include <algorithm>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "records/field_table.h"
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
                                       const std::vector<std::pair<std::string, std::string>>& texts,
                                       GeneralValues& v, FieldSet& fields) {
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

  for (const auto& [key, value] : texts) {
    if (key == "force") {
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
      fields.set(bit(Field::Force));
    } else if (key == "years_in_service") {
      auto y = ranged(key, "임관", value, 0, std::max(0, ctx.curYear - 100));
      if (!y) continue;
      v.yearsInService = *y;
      fields.set(bit(Field::Years));
    } else if (auto p = plainByKey(key)) {
      auto x = records::parseFieldValue(plainField(*p), value);
      if (!x) {
        faults.push_back({key, x.error()});
        continue;
      }
      v[*p] = static_cast<int>(*x);
      fields.set(bit(*p));
    } else if (key == "status") {
      statusName = &value;
    } else if (key == "office") {
      officeName = &value;
    } else if (key == "skills") {
      SkillFlags flags{};
      bool ok = true;
      for (const auto& name : records::splitCommas(value)) {
        const int s = gamefiles::skillNumber(records::trimSpaces(name));
        if (s < 0) {
          refuse(key, "알 수 없는 특기입니다: " + name);
          ok = false;
          break;
        }
        flags[buttonOfSkill(s)] = true;
      }
      if (!ok) continue;
      v.skills = flags;
      fields.set(bit(Field::Skills));
    } else if (key == "tactics") {
      auto parts = records::splitCommas(value);
      if (parts.size() != gamefiles::kTacticCount) {
        refuse(key, "tactics에는 레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로 구분해 적습니다: " + value);
        continue;
      }
      TacticLevels levels{};
      bool ok = true;
      for (int i = 0; i < gamefiles::kTacticCount && ok; ++i) {
        auto level = ranged(key, std::string(gamefiles::kTacticNames[i]) + " 레벨", parts[i], 0, records::kMaxTacticLevel);
        if (!level) ok = false;
        else levels[i] = *level;
      }
      if (!ok) continue;
      v.tactics = levels;
      fields.set(bit(Field::Tactics));
    } else if (key == "city") {
      auto c = ranged(key, "소재", value, 1, kCityCount);
      if (!c) continue;
      v.location = *c - 1;
      fields.set(bit(Field::Location));
    } else if (key == "birth_year" && isNew) {
      auto b = ranged(key, "출생", value, kMinBirthYear, kMaxBirthYear);
      if (!b) continue;
      v.birthYear = *b;
      fields.set(bit(Field::Birth));
    } else if (key == "face" && isNew) {
      auto f = ranged(key, "얼굴", value, gamefiles::kMinFace, kMaxFace);
      if (!f) continue;
      v.face = *f;
      fields.set(bit(Field::Face));
    } else if (key == "birth_year" || key == "face") {
      refuse(key, withParticle(key, Particle::EunNeun) + " 600번 이상의 신장수만 바꿀 수 있습니다");
    } else {
      refuse(key, "알 수 없는 키입니다: " + key);
    }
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
  return faults;
}

FieldSet fieldsOfKey(std::string_view key) {
  FieldSet f;
  if (key == "force") f.set(bit(Field::Force));
  else if (key == "years_in_service") f.set(bit(Field::Years));
  else if (auto p = plainByKey(key)) f.set(bit(*p));
  else if (key == "status") f.set(bit(Field::Status));
  else if (key == "office") f.set(bit(Field::Office));
  else if (key == "skills") f.set(bit(Field::Skills));
  else if (key == "tactics") f.set(bit(Field::Tactics));
  else if (key == "city") f.set(bit(Field::Location));
  else if (key == "birth_year") f.set(bit(Field::Birth));
  else if (key == "face") f.set(bit(Field::Face));
  return f;
}

}  // namespace ternolk::generals
