#pragma once
// Start-up before the main window shows: the game folder, the name lists and
// the picture service. Each failing step is skipped; the program always starts.
#include <QStringList>

#include "ui/app_context.h"

class QWidget;

namespace ternolk::app {

using ui::AppContext;

// SamPath from the settings file; without one the folder window asks for it.
// A stored folder that is no longer there (a moved game, a drive not mounted)
// is said, and the folder window asks as well; closed without a choice, no
// folder is set and the settings file keeps the old one for the next start.
void readGameFolder(AppContext& ctx);

// True when a game folder is set but is not a folder on this machine now.
bool gameFolderMissing(const AppContext& ctx);

// Cities, scenario generals and the new generals of every existing slot, then
// the picture service for the game folder. Returns one message per game file
// that could not be read; the name lists then hold their fallback names.
QStringList loadSharedData(AppContext& ctx);

// Tells the user, in one message box, which game files are missing or short.
// Nothing is shown when there is nothing to tell or no game folder is chosen
// (the main window says that itself).
void tellLoadProblems(QWidget* parent, const AppContext& ctx, const QStringList& problems);

// Large pictures go back to the system as they are freed, and the heap's free
// pages as each window closes (the window before it has the focus again), so
// the program's size comes back down after a window instead of staying at its
// highest. Called once, after the application object exists.
void returnMemoryAsWindowsClose();

}  // namespace ternolk::app
