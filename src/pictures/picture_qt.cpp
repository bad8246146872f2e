#include "pictures/picture_qt.h"

#include <cstring>

#include <QImageReader>
#include <QString>

namespace ternolk::pictures {

QImage toQImage(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  colours.reserve(256);
  for (const auto& e : picture.palette) colours.push_back(qRgb(e[kRed], e[kGreen], e[kBlue]));
  image.setColorTable(colours);
  const auto w = static_cast<std::size_t>(picture.width);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * w, w);
  return image;
}

Result<std::vector<SourceColour>> sourcePixels(const QImage& shown, int width, int height) {
  if (shown.width() < width || shown.height() < height)
    return Error{ErrorKind::Range, "그림이 " + std::to_string(width) + " × " + std::to_string(height) +
                                       "보다 작습니다 (" + std::to_string(shown.width()) + " × " +
                                       std::to_string(shown.height()) + ")"};
  std::vector<SourceColour> out;
  out.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QRgb c = shown.pixel(x, y);
      out.push_back(sourceColour(qRed(c), qGreen(c), qBlue(c)));
    }
  return out;
}

Result<QImage> readUserImage(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  QImage image = reader.read();
  if (image.isNull())
    return Error{ErrorKind::Unreadable, "그림 파일을 읽을 수 없습니다: " + path + " (" +
                                            reader.errorString().toStdString() + ")"};
  return image;
}

Result<std::vector<SourceColour>> readUserPicture(const std::string& path, Kind kind) {
  auto image = readUserImage(path);
  if (!image) return image.error();
  auto pixels = sourcePixels(*image, kind);
  if (!pixels) return Error{pixels.error().kind, path + ": " + pixels.error().message};
  return pixels;
}

}  // namespace ternolk::pictures
