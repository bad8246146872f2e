#pragma once
// The one presenter of references and named values: a force reads with its
// ruler ("12 · 유비"), a city with its name ("19 · 낙양"), a general with his
// name, no force as "없음", a named value as its word. Tables, their filters
// and choosers, the history's words and the command line's text all read
// values through here; files, CSV and JSON keep the stored numbers.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/kind.h"

namespace ternolk::records {

// The text for no force, no owner, no skill.
inline constexpr std::string_view kNoneWord = "없음";
// The owner of an item that no general holds.
inline constexpr std::string_view kMerchantWord = "상인";

// "12 · 유비"; the bare number when the ruler is not known; "없음" for 68.
std::string forceWord(int force, std::string_view rulerName);

// One entry of a chooser: the text it sets (what `set` takes) and the words it shows.
struct Choice {
  std::string stored;
  std::string word;
  friend bool operator==(const Choice&, const Choice&) = default;
};

class Presenter {
public:
  // What the words are made of, as the folder holds them; anything not given
  // reads as its number.
  void setRulers(std::map<int, std::string> rulerNames) { rulers_ = std::move(rulerNames); }
  void setForces(std::vector<int> forces) { forces_ = std::move(forces); }           // the slot's force list
  void setCityNames(std::vector<std::string> names) { cities_ = std::move(names); }  // city 1 first
  void setGeneralNames(std::map<int, std::string> names) { generals_ = std::move(names); }
  void setOwnerForces(std::map<int, int> forces) { ownerForces_ = std::move(forces); }  // owner entry -> force

  // The words for a cell of `row` (the cell text as stored: a number, empty for none).
  std::string shown(const KeyRow& row, std::string_view cell) const;
  std::string forceText(int force) const;
  std::string cityText(int city) const;
  std::string generalText(int general) const;
  const std::map<int, std::string>& rulers() const { return rulers_; }

  // The values a chooser offers for `row`, in order, "없음" first where the
  // row allows none; empty when the row takes any number or text.
  std::vector<Choice> choices(const KeyRow& row) const;

  // A filter matches what a cell shows: for number cells ">=90", "<=10", ">5",
  // "<5", "=7", "10-20" or a plain number by value; otherwise any part of the
  // shown words or of the cell itself.
  static bool matches(std::string_view cell, std::string_view shown, std::string_view filter, bool numberCell);

private:
  std::map<int, std::string> rulers_;
  std::vector<int> forces_;
  std::vector<std::string> cities_;
  std::map<int, std::string> generals_;
  std::map<int, int> ownerForces_;
};

}  // namespace ternolk::records
