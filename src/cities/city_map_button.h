#pragma once
// One city on the map: a 16 × 16 square with a one-pixel border, filled with
// its owner's force colour, optionally carrying a marker image.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace ternolk::cities {

class CityMapButton : public QWidget {
  Q_OBJECT
public:
  enum class Marker { None, Hover, Selection };

  CityMapButton(int city, QWidget* parent = nullptr);
  int city() const { return city_; }

  // nullopt-like: an invalid colour keeps the default button colour.
  void setFill(const QColor& colour);
  QColor fill() const { return fill_; }

  void setMarker(Marker marker, const QImage& image = {});
  Marker marker() const { return marker_; }

signals:
  void clicked(int city);
  void hovered(int city);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;

private:
  int city_;
  QColor fill_;
  Marker marker_ = Marker::None;
  QImage markerImage_;
  bool down_ = false;
};

}  // namespace ternolk::cities
