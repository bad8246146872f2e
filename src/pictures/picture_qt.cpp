#include "pictures/picture_qt.h"

#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include "pictures/user_picture_file.h"

namespace ternolk::pictures {

QImage toQImage(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  colours.reserve(256);
  for (const auto& e : picture.palette) colours.push_back(qRgb(e[kRed], e[kGreen], e[kBlue]));
  image.setColorTable(colours);
  const auto w = static_cast<std::size_t>(picture.width);
  // Copied row by row because QImage pads its scan lines to four bytes, while picture.pixels has
  // no gaps.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * w, w);
  return image;
}

Result<std::vector<SourceColour>> sourcePixels(const QImage& shown, int width, int height) {
  // Only a smaller image is refused. From 200 × 200, a large face takes the left 160 columns and
  // the top 180 rows.
  if (shown.width() < width || shown.height() < height)
    return Error{ErrorKind::Range, "그림이 " + std::to_string(width) + " × " + std::to_string(height) +
                                       "보다 작습니다 (" + std::to_string(shown.width()) + " × " +
                                       std::to_string(shown.height()) + ")"};
  std::vector<SourceColour> out;
  out.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // pixel() resolves colour tables and pixel formats, so the image may have any format.
      const QRgb c = shown.pixel(x, y);
      out.push_back(sourceColour(qRed(c), qGreen(c), qBlue(c)));
    }
  return out;
}

Result<QImage> readUserImage(const std::string& path) {
  auto bytes = readUserFile(path);
  if (!bytes) return bytes.error();
  if (auto s = checkUserPictureComplete(*bytes, path); !s) return s.error();
  QByteArray data(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  QImage image = reader.read();
  if (image.isNull())
    return Error{ErrorKind::Unreadable,
                 "그림 파일을 읽을 수 없습니다: " + path + " (" + reader.errorString().toStdString() + ")"};
  // An indexed file may use entries past its colour table (an RLE bitmap can).
  // Such entries read as black, and the image is kept as the colours of its
  // table, so no pixel lookup meets an undefined entry.
  if (image.format() == QImage::Format_Indexed8 && image.colorCount() < 256) {
    auto colours = image.colorTable();
    colours.resize(256, qRgb(0, 0, 0));
    image.setColorTable(colours);
    image = image.convertToFormat(QImage::Format_ARGB32);
  }
  return image;
}

Result<std::vector<SourceColour>> readUserPicture(const std::string& path, Kind kind) {
  auto image = readUserImage(path);
  if (!image) return image.error();
  auto pixels = sourcePixels(*image, kind);
  // sourcePixels knows only sizes, so the path is added here and the error kind kept.
  if (!pixels) return Error{pixels.error().kind, path + ": " + pixels.error().message};
  return pixels;
}

}  // namespace ternolk::pictures
