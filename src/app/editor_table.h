#pragma once
// The editors the main window opens: one row each. Adding an editor to the
// program is adding a row here; the main window knows no editor by name.
#include <QDialog>
#include <functional>
#include <vector>

#include "kinds/kind_registry.h"
#include "ui/app_context.h"

namespace ternolk::app {

struct EditorEntry {
  const char* button;  // objectName of the main window's picture button that opens it
  // A new window for the context, loaded and not yet shown.
  std::function<QDialog*(ui::AppContext&, QWidget* parent)> make;
  bool needsOpenSlot = false;      // usable only while a save slot is open
  bool madeWhenSlotOpens = false;  // created hidden right after a slot is opened
  bool discardAfterClose = true;   // each use loads it anew
};

const std::vector<EditorEntry>& editorTable();

// 일람 of a record kind (its rows open their editors through the context).
QDialog* makeRosterWindow(ui::AppContext& context, const tables::KindModule& kind, QWidget* parent);
// Fills in the context's openEditor: the editors one window opens from
// another (the item editor from the general editor, the item-definition
// editor from the new-general editor, a record's editor from a row of 일람),
// each made, run modally and discarded.
void registerEditors(ui::AppContext& context);

}  // namespace ternolk::app
