#pragma once
// The JSON documents of the show and list commands: only the files that build
// documents include this (nlohmann/json is a heavy header).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "records/codings.h"
#include "records/kind.h"

namespace ternolk::tables {
struct Column;
class RecordTable;
}  // namespace ternolk::tables

namespace ternolk::cli {

using nlohmann::json;

// A table cell as `show` would give it in JSON: numbers as numbers, empty as
// null, skills as an array of names and tactics as an array of levels.
json cellJson(const tables::Column& column, const std::string& text);
json cellJson(const records::KeyRow& row, const std::string& text);
// A record's `show` document: the cell of each row of its kind's declaration, by the row's key.
json documentOf(const records::KindDeclaration& kind, const std::vector<std::string>& cells);

// Row `row` of a kind's table as `show` gives it: every column by its key (cmd_tables.cpp).
json showDocument(const tables::RecordTable& table, int row);

// Prints one JSON document on stdout.
void printJson(const json& doc);

// A value of a document as the readable output shows it: text as is, null as
// "-", an array as a comma list.
std::string plainText(const json& value);

// An optional number as a number or null.
json numberOrNull(const std::optional<int>& value);

// The Korean names of the skills held, in skill order 0..25.
json skillNames(const records::SkillFlags& skills);

// The keys both general documents (`general show` and `newgeneral show`) end
// with, in one shape: skills, tactics (15 levels as read), birth_year, face.
void putGeneralTraits(json& doc, const records::SkillFlags& skills, const records::TacticLevels& tactics,
                      std::optional<int> birthYear, std::optional<int> face);

}  // namespace ternolk::cli
