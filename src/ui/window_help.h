#pragma once
// F1 in every window: the part of the help about that window (its keys and
// what it does), in the program's message box. A window names its part by
// its object name; a window without a part of its own shows the keys every
// window shares.
#include <QString>

class QWidget;

namespace ternolk::ui {

// The help about the window named `windowName` ("장수대화상자", "일람", …).
QString helpText(const QString& windowName);

// Shows the help of `window` (its part, by its object name) over it.
void showWindowHelp(QWidget* window);

// F1 anywhere in `window` shows its help.
void addHelpKey(QWidget* window);

}  // namespace ternolk::ui
