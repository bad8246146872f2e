#include "items/item_keys.h"

namespace ternolk::items {

Status applyItemKey(ItemChanges& changes, std::string_view key, std::string_view value) {
  if (key == "name") {
    if (auto field = encodeName(value); !field) return field.error();
    changes.name = std::string(value);
  } else if (key == "skill") {
    auto skill = skillByName(value);
    if (!skill) return rangeError("특기는 특기 이름이나 없음입니다: " + std::string(value));
    changes.skill = *skill;
  } else if (const auto* field = records::findField(kPlainFields, key)) {
    auto v = records::parseFieldValue(*field, value);
    if (!v) return v.error();
    (field->offset == kKindOffset ? changes.kind : changes.power) = static_cast<int>(*v);
  } else {
    return unknownKeyError(std::string(key));
  }
  return {};
}

}  // namespace ternolk::items
