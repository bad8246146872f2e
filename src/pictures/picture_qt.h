#pragma once
// Game pictures as Qt images, and user picture files read into the colours a
// window shows, ready for SamRgbDataLoad.
#include <string>
#include <vector>

#include <QImage>

#include "gamefiles/result.h"
#include "pictures/nearest_colour.h"
#include "pictures/picture_service.h"

namespace ternolk::pictures {

// An 8-bit indexed image with the picture's palette and exactly its pixels.
QImage toQImage(const Picture& picture);

// The colours (0x00BBGGRR) of the top-left width x height pixels of a shown
// image, top row first, as a point query at (x, y) returns them. Alpha is
// ignored. An image smaller than that is an error.
Result<std::vector<SourceColour>> sourcePixels(const QImage& shown, int width, int height);
inline Result<std::vector<SourceColour>> sourcePixels(const QImage& shown, Kind kind) {
  return sourcePixels(shown, kindInfo(kind).width, kindInfo(kind).height);
}

// Reads a BMP, GIF or PNG file through Qt's image readers (the first frame of a GIF).
Result<QImage> readUserImage(const std::string& path);

// readUserImage, then the source pixels of the kind's size.
Result<std::vector<SourceColour>> readUserPicture(const std::string& path, Kind kind);

}  // namespace ternolk::pictures
