#include "records/kind.h"

namespace ternolk::records {

const KeyRow* KindDeclaration::row(std::string_view keyOrLabel) const {
  for (const auto& r : rows)
    if (r.key == keyOrLabel || r.label == keyOrLabel) return &r;
  return nullptr;
}

std::string KindDeclaration::label(std::string_view key) const {
  const KeyRow* r = row(key);
  return r ? std::string(r->label) : std::string(key);
}

const KeyRow* KindDeclaration::settable(std::string_view key) const {
  // The first row with the key decides: if it is read-only the answer is null at once, and later
  // rows are not tried.
  for (const auto& r : rows)
    if (r.key == key) return r.readOnly ? nullptr : &r;
  return nullptr;
}

std::string KindDeclaration::keyHelp() const {
  std::string out;
  for (const auto& r : rows) {
    if (r.readOnly) continue;
    out += std::string(r.key) + " (" + std::string(r.label) + ") ";
    if (r.helpText && r.help.empty()) out += r.helpText();
    else if (r.plain && r.help.empty()) out += std::to_string(r.plain->min) + "~" + std::to_string(r.plain->max);
    else out += std::string(r.help);
    out += "\n";
  }
  return out;
}

std::string KindDeclaration::recordCaption(std::int64_t key, std::string_view name) const {
  std::string out = std::string(word) + " " + std::to_string(key);
  if (!name.empty()) out += " " + std::string(name);
  return out;
}

}  // namespace ternolk::records
