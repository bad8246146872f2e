/*
 * Pairs each record kind with the editor its records open in, in one fixed list that lookups
 * search from the front.
 */
#include "tables/ui/kind_registry.h"

namespace ternolk::tables {

const std::array<KindEntry, 4>& kindRegistry() {
  static const std::array<KindEntry, 4> entries = {{
      {Kind::Generals, ui::Editor::General},
      {Kind::Cities, ui::Editor::City},
      {Kind::Items, ui::Editor::None},
      {Kind::NewGenerals, ui::Editor::NewGeneral},
  }};
  return entries;
}

const KindEntry& entryOf(Kind kind) {
  for (const auto& e : kindRegistry())
    if (e.kind == kind) return e;
  // A kind without an entry gets the first one, so the reference is always valid.
  return kindRegistry().front();
}

QString kindWord(Kind kind) { return QString::fromStdString(std::string(declarationOf(kind).word)); }

}  // namespace ternolk::tables
