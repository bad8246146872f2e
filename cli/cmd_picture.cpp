// picture export KIND N FILE / picture import KIND N FILE
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include <QBuffer>
#include <QImage>
#include <QString>

#include "cli_common.h"
#include "gamefiles/export_file.h"
#include "pictures/picture_qt.h"
#include "pictures/picture_service.h"
#include "platform/text_path.h"

namespace ternolk::cli {

namespace {

using pictures::Kind;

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

// Loading a picture refreshes the scratch bitmap in the game folder, so an
// export that cannot write its file is refused before the picture is loaded.
std::optional<std::string> exportTargetProblem(const gamefiles::GameFolder& folder, const std::string& file) {
  const auto ext = lowerExtension(file);
  if (ext != "bmp" && ext != "png") return "내보낼 파일은 .bmp 또는 .png여야 합니다: " + file;
  auto st = gamefiles::checkExportTarget(gamefiles::kPictureExport, folder, platform::pathFromUtf8(file));
  if (!st) return st.error().message;
  return std::nullopt;
}

int exportPicture(pictures::PictureService& service, const gamefiles::GameFolder& folder, Kind kind, int number,
                  int paletteIndex, const std::string& file) {
  if (auto problem = exportTargetProblem(folder, file)) return userFileProblem(*problem);
  const auto ext = lowerExtension(file);
  auto picture = service.load(kind, number, paletteIndex);
  if (!picture) return fail(picture.error());
  Bytes bytes;
  if (ext == "bmp") {
    bytes = pictures::scratchBitmap(*picture);
  } else {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!pictures::toQImage(*picture).save(&buffer, "PNG"))
      return fail(Error{ErrorKind::Other, "그림을 PNG로 만들 수 없습니다"});
    bytes.assign(encoded.begin(), encoded.end());
  }
  if (auto st = gamefiles::writeExport(gamefiles::kPictureExport, platform::pathFromUtf8(file), bytes); !st)
    return userFileProblem(st.error().message);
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
  // As after an import and save in the editors, the scratch bitmap shows the
  // new picture: one that cannot be written stops the import before the save.
  if (auto s = service.checkScratch(kind); !s) return fail(s.error());
  if (auto s = service.save(*picture, number); !s) return fail(s.error());
  if (auto s = service.show(*picture); !s) return fail(s.error());
  return kExitOk;
}

struct PictureArgs {
  std::string kind;  // checked by parseKind
  int number = 0;
  std::string file;
};

int runPicture(const Context& ctx, bool isExport, const PictureArgs& a) {
  const Kind kind = *parseKind(a.kind);
  if (kind == Kind::Item && a.number >= pictures::kPaletteChoiceCount)
    return usage("아이템 그림 번호는 0부터 " + std::to_string(pictures::kPaletteChoiceCount - 1) +
                 "까지입니다 (그림 번호가 팔레트를 고릅니다): " + std::to_string(a.number));
  // Faces share one palette; an item picture's number chooses its palette.
  const int paletteIndex = kind == Kind::Item ? a.number : pictures::kFacePaletteIndex;
  pictures::PictureService service(ctx.folder());
  if (isExport) return exportPicture(service, ctx.folder(), kind, a.number, paletteIndex, a.file);
  return importPicture(service, kind, a.number, paletteIndex, a.file);
}

// KIND N FILE of both picture commands.
void addPictureArguments(CLI::App* cmd, PictureArgs& a, const std::string& fileHelp) {
  addTextArgument(cmd, "KIND", a.kind, "small-face, large-face 또는 item", [](const std::string& text) {
    return parseKind(text) ? std::string() : "그림 종류는 small-face, large-face, item 중 하나입니다: " + text;
  });
  // Which numbers a kind has is checked when the command runs, with the kind known.
  addNumberArgument(cmd, "N", a.number, 0, std::numeric_limits<int>::max(), "그림 번호");
  addTextArgument(cmd, "FILE", a.file, fileHelp);
}

}  // namespace

CLI::App* addPictureCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "picture", "얼굴 그림과 아이템 그림 내보내기와 가져오기");

  auto exportArgs = std::make_shared<PictureArgs>();
  auto* exportCmd = addCommand(group, "export", "게임 그림 N을 그 팔레트로 FILE(.bmp 또는 .png)에 씁니다");
  addPictureArguments(exportCmd, *exportArgs, "내보낼 파일 (.bmp: 임시 비트맵과 같은 바이트, .png)");
  setAction(exportCmd, ctx, [&ctx, exportArgs] { return runPicture(ctx, true, *exportArgs); });

  auto importArgs = std::make_shared<PictureArgs>();
  auto* importCmd =
      addCommand(group, "import", "FILE(.bmp, .gif 또는 .png, 그림 종류의 크기)을 팔레트에 맞춰 그림 N으로 씁니다");
  addPictureArguments(importCmd, *importArgs, "가져올 파일");
  setAction(importCmd, ctx, [&ctx, importArgs] { return runPicture(ctx, false, *importArgs); });
  return group;
}

}  // namespace ternolk::cli
