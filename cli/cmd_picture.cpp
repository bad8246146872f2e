// picture export KIND N FILE / picture import KIND N FILE
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <limits>

#include <QImage>
#include <QString>

#include "cli_common.h"
#include "pictures/picture_qt.h"
#include "pictures/picture_service.h"

namespace ternolk::cli {

namespace {

using pictures::Kind;

const char* kPictureUsage = "사용법: picture export KIND N FILE | picture import KIND N FILE (KIND: small-face, large-face, item)";
// The editors' message for a user picture that fails the size test.
const char* kSizeMessage = "이미지사이즈가 다르거나 경로가 잘못되었습니다.";

std::optional<Kind> parseKind(const std::string& text) {
  if (text == "small-face") return Kind::SmallFace;
  if (text == "large-face") return Kind::LargeFace;
  if (text == "item") return Kind::Item;
  return std::nullopt;
}

std::string lowerExtension(const std::string& path) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// A user file the command cannot use is a bad argument, not a game file problem.
int userFileProblem(const std::string& message) { return usage(message); }

int exportPicture(pictures::PictureService& service, Kind kind, int number, int paletteIndex, const std::string& file) {
  const auto ext = lowerExtension(file);
  if (ext != "bmp" && ext != "png") return usage("내보낼 파일은 .bmp 또는 .png여야 합니다: " + file);
  auto picture = service.load(kind, number, paletteIndex);
  if (!picture) return fail(picture.error());
  if (ext == "bmp") {
    const Bytes bytes = pictures::scratchBitmap(*picture);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return userFileProblem("파일을 쓸 수 없습니다: " + file);
  } else if (!pictures::toQImage(*picture).save(QString::fromStdString(file), "PNG")) {
    return userFileProblem("파일을 쓸 수 없습니다: " + file);
  }
  return kExitOk;
}

int importPicture(pictures::PictureService& service, Kind kind, int number, int paletteIndex, const std::string& file) {
  // Every value is checked before the user file is even read.
  if (auto s = pictures::PictureService::checkWritableNumber(kind, number); !s) return fail(s.error());
  if (auto s = pictures::PictureService::checkPaletteIndex(paletteIndex); !s) return fail(s.error());

  const auto& k = pictures::kindInfo(kind);
  const auto ext = lowerExtension(file);
  if (ext == "png") {
    auto image = pictures::readUserImage(file);
    if (!image) return userFileProblem(image.error().message);
    if (image->width() != k.width || image->height() != k.height)
      return userFileProblem(std::string(kSizeMessage) + " " + file + " (" + std::to_string(k.width) + " × " +
                             std::to_string(k.height) + " 필요)");
  } else {
    // BMP and GIF go through the editors' size test, extension rules included.
    auto ok = service.RGBHeaderOX(kind, file);
    if (!ok) return userFileProblem(ok.error().message);
    if (!*ok) return userFileProblem(std::string(kSizeMessage) + " " + file);
  }
  auto source = pictures::readUserPicture(file, kind);
  if (!source) return userFileProblem(source.error().message);

  auto picture = service.convert(kind, paletteIndex, *source);
  if (!picture) return fail(picture.error());
  if (auto s = service.save(*picture, number); !s) return fail(s.error());
  // As after an import and save in the editors, the scratch bitmap shows the new picture.
  service.show(*picture);
  return kExitOk;
}

}  // namespace

int cmdPicture(const Invocation& inv) {
  const auto args = inv.positional();
  if (args.size() != 4 || (args[0] != "export" && args[0] != "import")) return usage(kPictureUsage);
  const auto kind = parseKind(args[1]);
  if (!kind) return usage("그림 종류는 small-face, large-face, item 중 하나입니다: " + args[1]);
  const auto number = parseInteger(args[2]);
  if (!number || *number < 0 || *number > std::numeric_limits<int>::max())
    return usage("그림 번호가 올바르지 않습니다: " + args[2]);
  const int n = static_cast<int>(*number);
  if (*kind == Kind::Item && n >= pictures::kPaletteChoiceCount)
    return usage("아이템 그림 번호는 0부터 80까지입니다 (그림 번호가 팔레트를 고릅니다): " + args[2]);
  // Faces share one palette; an item picture's number chooses its palette.
  const int paletteIndex = *kind == Kind::Item ? n : pictures::kFacePaletteIndex;

  pictures::PictureService service(inv.folder());
  if (args[0] == "export") return exportPicture(service, *kind, n, paletteIndex, args[3]);
  return importPicture(service, *kind, n, paletteIndex, args[3]);
}

}  // namespace ternolk::cli
