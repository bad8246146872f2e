#pragma once
// The city editor's painted background (the map of the land and the labels of
// the value fields) and the marker images of the map buttons.
#include <QColor>
#include <QImage>
#include <QRect>
#include <array>

class QPainter;

namespace ternolk::cities {

// Top-left corner of map button n (index n - 1) and the tooltip it carries
// before the city names are loaded.
struct MapSpot {
  int x, y;
  const char* name;
};
extern const std::array<MapSpot, 50> kMapSpots;

inline constexpr int kMapButtonSize = 16;
inline constexpr int kMarkerSize = 14;
inline const QRect kMapRect{14, 34, 410, 382};

// Everything painted over the common window background: map, field labels,
// the seal behind the slot number.
void paintCityBackground(QPainter& p);

// A 14 × 14 marker: one-pixel frame of `fill`, a two-pixel white ring, an
// 8 × 8 square of `fill` inside.
QImage markerImage(const QColor& fill);
inline const QColor kHoverMarkerFill{201, 107, 255};
inline const QColor kSelectionMarkerFill{255, 0, 0};

}  // namespace ternolk::cities
