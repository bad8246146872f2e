#include "records/presenter.h"

#include <optional>

#include "gamefiles/game_files.h"
#include "records/codings.h"
#include "records/field_table.h"

namespace ternolk::records {

namespace {

// A null pointer and an empty name mean the same: the number stands alone, with no separator after
// it.
std::string withName(int n, const std::string* name) {
  std::string text = std::to_string(n);
  if (name && !name->empty()) text += " · " + *name;
  return text;
}

}  // namespace

std::string forceWord(int force, std::string_view rulerName) {
  if (force == gamefiles::kNoForce) return std::string(kNoneWord);
  std::string text = std::to_string(force);
  if (!rulerName.empty()) text += " · " + std::string(rulerName);
  return text;
}

std::string Presenter::forceText(int force) const {
  const auto it = rulers_.find(force);
  return forceWord(force, it == rulers_.end() ? std::string_view() : std::string_view(it->second));
}

std::string Presenter::cityText(int city) const {
  // City numbers start at 1 and the vector at 0, so the range is checked before the index is
  // formed; city 0 or one past the list gives its number.
  return withName(city, city >= 1 && city <= static_cast<int>(cities_.size()) ? &cities_[city - 1] : nullptr);
}

std::string Presenter::generalText(int general) const {
  // Every negative number counts as the merchant, not only the -1 that choices() offers.
  if (general < 0) return std::string(kMerchantWord);
  const auto it = generals_.find(general);
  return withName(general, it == generals_.end() ? nullptr : &it->second);
}

std::string Presenter::shown(const KeyRow& row, std::string_view cell) const {
  if (row.refers == Refers::Named) {
    for (const auto& w : row.words)
      if (w.stored == cell) return std::string(w.word);
    return std::string(cell);
  }
  if (row.refers == Refers::Nothing) return std::string(cell);
  // An empty cell reads as no force only where a force is meant; an empty city or general cell
  // stays blank.
  if (cell.empty()) return row.refers == Refers::Force || row.refers == Refers::Owner ? std::string(kNoneWord) : "";
  const auto n = cellNumber(cell);
  if (!n) return std::string(cell);
  const int v = static_cast<int>(*n);
  switch (row.refers) {
    case Refers::Force: return forceText(v);
    // The owner's number stays in the text while the name comes through two maps. Owner 3 with
    // force 12, ruled by 유비, reads "3 · 유비", not "12 · 유비".
    case Refers::Owner: {
      if (v == gamefiles::kNoForce) return std::string(kNoneWord);
      const auto f = ownerForces_.find(v);
      if (f == ownerForces_.end() || f->second == gamefiles::kNoForce) return std::string(cell);
      const auto ruler = rulers_.find(f->second);
      return withName(v, ruler == rulers_.end() ? nullptr : &ruler->second);
    }
    case Refers::City: return cityText(v);
    case Refers::General: return generalText(v);
    default: return std::string(cell);
  }
}

std::vector<Choice> Presenter::choices(const KeyRow& row) const {
  std::vector<Choice> out;
  switch (row.refers) {
    case Refers::Force:
      // "없음" is what a set of no force takes as well as what it shows.
      if (row.noneAllowed) out.push_back({std::string(kNoneWord), std::string(kNoneWord)});
      for (int f : forces_)
        if (f != gamefiles::kNoForce) out.push_back({std::to_string(f), forceText(f)});
      break;
    case Refers::City:
      // A city is cleared by an empty cell, whereas a force takes the word itself, so the two none
      // choices store different texts.
      if (row.noneAllowed) out.push_back({"", std::string(kNoneWord)});
      for (int c = 1; c <= static_cast<int>(cities_.size()); ++c) out.push_back({std::to_string(c), cityText(c)});
      break;
    case Refers::General:
      if (row.noneAllowed) out.push_back({"-1", std::string(kMerchantWord)});
      for (const auto& [n, name] : generals_) out.push_back({std::to_string(n), generalText(n)});
      break;
    case Refers::Named:
      for (const auto& w : row.words) out.push_back({std::string(w.stored), std::string(w.word)});
      break;
    default: break;
  }
  return out;
}

bool Presenter::matches(std::string_view cell, std::string_view shown, std::string_view filter, bool numberCell) {
  const std::string trimmed = trimSpaces(filter);
  // The view now points into `trimmed`, which must live as long as `filter` and the pieces cut
  // from it below.
  filter = trimmed;
  if (filter.empty()) return true;
  if (numberCell) {
    const auto value = cellNumber(cell);
    // No result means the bound is not a number, so the filter is tried in other ways; false means
    // the bound is good but the cell holds no number or fails the comparison.
    auto cmp = [&](std::string_view op, std::string_view rest) -> std::optional<bool> {
      auto bound = cellNumber(trimSpaces(rest));
      if (!bound) return std::nullopt;
      if (!value) return false;
      if (op == ">=") return *value >= *bound;
      if (op == "<=") return *value <= *bound;
      if (op == ">") return *value > *bound;
      if (op == "<") return *value < *bound;
      return *value == *bound;
    };
    for (std::string_view op : {">=", "<=", ">", "<", "="})
      if (filter.starts_with(op))
        if (auto m = cmp(op, filter.substr(op.size()))) return *m;
    // The search starts at the second character so that a leading minus is not taken for the
    // range's dash: "-5-10" splits into -5 and 10, and "-5" alone is left to the exact test below.
    if (auto dash = filter.find('-', 1); dash != std::string_view::npos) {
      auto lo = cellNumber(trimSpaces(filter.substr(0, dash)));
      auto hi = cellNumber(trimSpaces(filter.substr(dash + 1)));
      if (lo && hi) return value && *value >= *lo && *value <= *hi;
    }
    // A plain number matches by value alone, so "7" finds 7 but not 70 or 17.
    if (auto exact = cellNumber(filter)) return value && *value == *exact;
  }
  return shown.find(filter) != std::string_view::npos || cell.find(filter) != std::string_view::npos;
}

}  // namespace ternolk::records
