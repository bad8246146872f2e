#pragma once
// The main window's pictures: its background (landscape, title, how-to and the
// lacquer plates under the buttons) and its button images.
#include <QSize>

#include "ui/picture_button.h"
#include "ui/theme.h"

class QPainter;

namespace ternolk::app {

void paintMainBackground(QPainter& p, QSize size);

// A medallion drawn 2 px inside its control: the one at the window's left
// edge keeps its whole rim instead of running into the frame.
ui::ButtonImages insetMedallion(ui::theme::Icon icon, QSize size);

// Image1: a small red seal reading "안내".
ui::ButtonImages noticeSeal(QSize size);

}  // namespace ternolk::app
