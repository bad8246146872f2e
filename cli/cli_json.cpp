#include "cli_json.h"

#include <iostream>

#include "gamefiles/game_terms.h"

namespace ternolk::cli {

void printJson(const json& doc) { std::cout << doc.dump(-1, ' ', false) << '\n'; }

std::string plainText(const json& value) {
  if (value.is_null()) return "-";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    for (const auto& e : value) out += (out.empty() ? "" : ",") + plainText(e);
    return out;
  }
  return value.dump();
}

json numberOrNull(const std::optional<int>& value) { return value ? json(*value) : json(nullptr); }

json skillNames(const records::SkillFlags& skills) {
  json out = json::array();
  for (int s = 0; s < gamefiles::kSkillCount; ++s)
    if (skills[records::buttonOfSkill(s)]) out.push_back(std::string(gamefiles::kSkillNames[s]));
  return out;
}

void putGeneralTraits(json& doc, const records::SkillFlags& skills, const records::TacticLevels& tactics,
                      std::optional<int> birthYear, std::optional<int> face) {
  doc["skills"] = skillNames(skills);
  doc["tactics"] = tactics;
  doc["birth_year"] = numberOrNull(birthYear);
  doc["face"] = numberOrNull(face);
}

}  // namespace ternolk::cli
