#pragma once
// Drawing helpers the theme's background and button files share; windows use
// ui/theme.h instead.
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace ternolk::ui::theme::paint {

// A transparent pixmap of `size` logical pixels at `dpr` (0: deviceRatio()).
QPixmap canvas(QSize size, qreal dpr);
// Deterministic paper specks and fibres over `r`; the same seed draws the same paper.
void paperGrain(QPainter& p, const QRectF& r, int seed);

}  // namespace ternolk::ui::theme::paint
