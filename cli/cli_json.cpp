#include "cli_json.h"

#include <iostream>

#include <charconv>

#include "gamefiles/game_terms.h"
#include "tables/record_table.h"

namespace ternolk::cli {

json cellJson(const tables::Column& column, const std::string& text) {
  if (column.row) return cellJson(*column.row, text);
  return cellJson(records::KeyRow{.key = column.key, .number = column.number}, text);
}

json documentOf(const records::KindDeclaration& kind, const std::vector<std::string>& cells) {
  json doc = json::object();
  for (std::size_t i = 0; i < kind.rows.size() && i < cells.size(); ++i)
    doc[std::string(kind.rows[i].key)] = cellJson(kind.rows[i], cells[i]);
  return doc;
}

json cellJson(const records::KeyRow& column, const std::string& text) {
  if (column.key == "skills") return records::splitCommas(text);
  if (column.key == "tactics") {
    json levels = json::array();
    for (const auto& level : records::splitCommas(text)) {
      long long v = 0;
      auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), v);
      if (ec == std::errc() && end == level.data() + level.size()) levels.push_back(v);
      else levels.push_back(level);
    }
    return levels;
  }
  // A record's name is text even when empty (an unused new-general block); other empty cells have no value.
  if (text.empty()) return column.key == "name" ? json("") : json(nullptr);
  if (column.number) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size()) return v;
  }
  return text;
}

void printJson(const json& doc) { std::cout << doc.dump(-1, ' ', false) << '\n'; }

std::string plainText(const json& value) {
  if (value.is_null()) return "-";
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    // The comma goes in only once something has been written, so [3,null,5] comes out as "3,-,5".
    for (const auto& e : value) out += (out.empty() ? "" : ",") + plainText(e);
    return out;
  }
  return value.dump();
}

json numberOrNull(const std::optional<int>& value) { return value ? json(*value) : json(nullptr); }

json skillNames(const records::SkillFlags& skills) {
  json out = json::array();
  // The flags are indexed by button, not by skill, so walking s and looking up its button is what
  // gives the names in skill order.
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
