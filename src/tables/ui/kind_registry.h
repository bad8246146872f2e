#pragma once
// The record kinds as the windows meet them: the word of the kind (from its
// declaration), the editor a record of it opens in, and whether it needs an
// open save slot. The main window's 일람 entries and every roster read this
// one registry.
#include <QString>
#include <array>

#include "tables/record_table.h"
#include "ui/app_context.h"

namespace ternolk::tables {

struct KindEntry {
  Kind kind;
  ui::Editor editor;  // where a record opens; Editor::None: nowhere (items are edited from their owners)
};

const std::array<KindEntry, 4>& kindRegistry();
const KindEntry& entryOf(Kind kind);
// "장수", "도시", …
QString kindWord(Kind kind);
// The kind's table reads a save slot and cannot open without one.
inline bool needsSlot(Kind kind) { return slotUseOf(kind) == SlotUse::Required; }

}  // namespace ternolk::tables
