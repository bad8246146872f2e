/*
 * Paints one map square and turns mouse input into signals that carry its city number. The setters
 * change fill or marker and request a repaint; paintEvent then layers border, fill and marker from
 * the stored state. A press sets a flag that the release handler needs before it reports a click.
 */
#include "cities/city_map_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "cities/city_map_art.h"
#include "ui/theme.h"

namespace ternolk::cities {

namespace {
// The colour of a button whose force has no colour of its own.
const QColor kDefaultFill(212, 204, 188);
}  // namespace

CityMapButton::CityMapButton(int city, QWidget* parent) : QWidget(parent), city_(city), fill_(kDefaultFill) {
  setFixedSize(kMapButtonSize, kMapButtonSize);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  // Qt no longer erases the background first, so paintEvent must cover the whole square itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CityMapButton::setFill(const QColor& colour) {
  fill_ = colour.isValid() ? colour : kDefaultFill;
  update();
}

void CityMapButton::setMarker(Marker marker, const QImage& image) {
  // Hovering sets markers repeatedly, so an unchanged state returns before it costs a repaint.
  if (marker == marker_ && (marker == Marker::None || image == markerImage_)) return;
  marker_ = marker;
  markerImage_ = marker == Marker::None ? QImage() : image;
  update();
}

void CityMapButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ui::theme::color::lacquerDeep);  // the one-pixel border
  p.fillRect(rect().adjusted(1, 1, -1, -1), fill_);
  if (marker_ != Marker::None) p.drawImage(QPoint(1, 1), markerImage_);
}

void CityMapButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) down_ = true;
  e->accept();
}

void CityMapButton::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasDown = down_;
  down_ = false;
  e->accept();
  // Letting go outside the square cancels the click.
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked(city_);
}

void CityMapButton::mouseMoveEvent(QMouseEvent* e) {
  emit hovered(city_);
  e->accept();
}

void CityMapButton::enterEvent(QEnterEvent* e) {
  emit hovered(city_);
  QWidget::enterEvent(e);
}

}  // namespace ternolk::cities
