#pragma once
// Lets the user move a window by dragging its background with the left button.
class QWidget;

namespace ternolk::ui {
void enableBackgroundDrag(QWidget* window);
}
