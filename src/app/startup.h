#pragma once
// Start-up before the main window shows: the game folder, the name lists and
// the picture service. Each failing step is skipped; the program always starts.
#include "ui/app_context.h"

namespace ternolk::app {

using ui::AppContext;

// SamPath from the settings file; without one the folder window asks for it.
void readGameFolder(AppContext& ctx);

// Cities, scenario generals and the new generals of every existing slot, then
// the picture service for the game folder.
void loadSharedData(AppContext& ctx);

}  // namespace ternolk::app
