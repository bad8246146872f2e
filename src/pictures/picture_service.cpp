#include "pictures/picture_service.h"
#include "gamefiles/export_file.h"
#include "pictures/user_picture_file.h"
#include "platform/text_path.h"

#include <fstream>

namespace ternolk::pictures {

namespace {

std::string pictureLabel(Kind kind, int number) {
  return std::string(kindName(kind)) + " " + std::to_string(number) + "번";
}

// The number of pictures that fit in a bank that ends before the next one starts.
std::optional<int> bankCapacity(Kind kind) {
  auto end = bankEnd(kind);
  if (!end) return std::nullopt;
  const auto& k = kindInfo(kind);
  // The division drops a partial picture at the end: large faces have (21493064 - 8263) / 28800 =
  // 746 places, so the last number is 745.
  return static_cast<int>((*end - k.bank) / k.bytes());
}

// A picture that G_MAINDY.S8 does not reach is named as such, not only as a short file.
Error pictureBeyondFile(const Error& fileError, Kind kind, int number) {
  // Errors of other kinds pass through unchanged; a short file keeps its own message at the end of
  // the new one.
  if (fileError.kind != ErrorKind::Short) return fileError;
  return Error{ErrorKind::Short, std::string(kPictureFile) + " 파일에 " + pictureLabel(kind, number) +
                                     " 그림이 없습니다 (파일이 그림보다 짧습니다). " + fileError.message};
}

}  // namespace

Bytes scratchBitmap(const Picture& picture) {
  return scratchBitmapBytes(kindHeader(picture.kind), picture.palette, picture.pixels, picture.width, picture.height);
}

PictureService::PictureService(gamefiles::GameFolder folder) : folder_(std::move(folder)) { BmpHeaderLoad(); }

void PictureService::BmpHeaderLoad() { template_ = headerTemplate(); }

Status PictureService::checkPaletteIndex(int paletteIndex) {
  // readPalette indexes kPaletteChoice without a bounds check of its own and relies on this test.
  if (paletteIndex < 0 || paletteIndex >= kPaletteChoiceCount)
    return rangeError("팔레트 번호는 0부터 80까지입니다: " + std::to_string(paletteIndex));
  return Status::success();
}

// Tests the lower bound only; checkWritableNumber adds the bank's end for writes.
Status PictureService::checkNumber(Kind kind, int number) {
  if (number < 0) return rangeError(std::string(kindName(kind)) + " 번호는 0 이상입니다: " + std::to_string(number));
  return Status::success();
}

Status PictureService::checkWritableNumber(Kind kind, int number) {
  // Item pictures have no capacity, as their bank runs to the end of the file, so for them this is
  // the only test of the number here.
  if (auto s = checkNumber(kind, number); !s) return s;
  // A picture past its bank would overwrite the first pictures of the next bank.
  if (auto capacity = bankCapacity(kind); capacity && number >= *capacity)
    return rangeError(std::string(kindName(kind)) + " 번호는 0부터 " + std::to_string(*capacity - 1) +
                      "까지입니다: " + std::to_string(number));
  return Status::success();
}

Result<Palette> PictureService::readPalette(int paletteIndex) const {
  if (auto s = checkPaletteIndex(paletteIndex); !s) return s.error();
  // Index 80, the faces' palette, selects block 4, which starts at 1604 + 4 * 1024 = 5700.
  auto block = folder_.read(kPaletteFile, paletteBlockOffset(kPaletteChoice[paletteIndex]), kPaletteBlockBytes);
  if (!block) return block.error();
  return paletteFromBlock(*block);
}

Result<Bytes> PictureService::readPicture(Kind kind, int number) const {
  if (auto s = checkNumber(kind, number); !s) return s.error();
  auto bytes = folder_.read(kPictureFile, pictureOffset(kind, number), kindInfo(kind).bytes());
  if (!bytes) return pictureBeyondFile(bytes.error(), kind, number);
  return bytes;
}

Status PictureService::writePicture(Kind kind, int number, ByteSpan topRowFirst) const {
  if (auto s = checkWritableNumber(kind, number); !s) return s;
  // A longer span would run into the next picture and a shorter one would replace only part of
  // this one, so the size must match exactly.
  if (topRowFirst.size() != kindInfo(kind).bytes())
    return rangeError(pictureLabel(kind, number) + ": 그림 크기가 맞지 않습니다");
  // The rows of a picture lie one after another, so the picture is one area.
  auto s = folder_.write(kPictureFile, pictureOffset(kind, number), topRowFirst,
                         "그림 바꾸기 · " + pictureLabel(kind, number));
  if (!s) return pictureBeyondFile(s.error(), kind, number);
  return s;
}

Status PictureService::writeScratchFile(Kind kind, std::uint64_t offset, ByteSpan bytes) const {
  return folder_.writeScratch(kindInfo(kind).scratchName, offset, bytes);
}

Status PictureService::checkScratch(Kind kind) const {
  return gamefiles::checkScratchTarget(folder_, kindInfo(kind).scratchName);
}

Result<Picture> PictureService::read(Kind kind, int number, int paletteIndex) const {
  if (auto s = checkNumber(kind, number); !s) return s.error();
  auto palette = readPalette(paletteIndex);
  if (!palette) return palette.error();
  auto pixels = readPicture(kind, number);
  if (!pixels) return pixels.error();
  const auto& k = kindInfo(kind);
  return Picture{kind, k.width, k.height, std::move(*pixels), *palette};
}

Result<Picture> PictureService::load(Kind kind, int number, int paletteIndex) {
  auto picture = read(kind, number, paletteIndex);
  if (!picture) return picture;
  if (auto st = show(*picture); !st) return st.error();
  return picture;
}

Status PictureService::show(const Picture& picture) {
  setHeaderKind(template_, picture.kind);
  palette_ = picture.palette;
  scratchPixels_[index(picture.kind)] = picture.pixels;
  return writeScratchFile(picture.kind, 0,
                          scratchBitmapBytes(template_, palette_, picture.pixels, picture.width, picture.height));
}

Result<Picture> PictureService::convert(Kind kind, int paletteIndex, std::span<const SourceColour> source) const {
  const auto& k = kindInfo(kind);
  // One source colour becomes one byte, so the byte count is also the pixel count: 160 * 180 =
  // 28800 for a large face.
  if (source.size() != k.bytes())
    return rangeError(std::string(kindName(kind)) + " 그림은 " + std::to_string(k.width) + " × " +
                      std::to_string(k.height) + "이어야 합니다");
  auto palette = readPalette(paletteIndex);
  if (!palette) return palette.error();
  return Picture{kind, k.width, k.height, convertFast(*palette, source), *palette};
}

Status PictureService::save(const Picture& picture, int number) {
  const auto& k = kindInfo(picture.kind);
  if (picture.width != k.width || picture.height != k.height)
    return rangeError(pictureLabel(picture.kind, number) + ": 그림 크기는 " + std::to_string(k.width) + " × " +
                      std::to_string(k.height) + "이어야 합니다");
  // writePicture checks the number and the pixel count, which the width and height alone do not
  // prove.
  return writePicture(picture.kind, number, picture.pixels);
}

Status PictureService::SamBmpHeader(Kind kind, int paletteIndex) {
  auto palette = readPalette(paletteIndex);
  if (!palette) return palette.error();
  setHeaderKind(template_, kind);
  palette_ = *palette;
  Bytes head(template_.begin(), template_.end());
  auto pal = bmpPaletteBytes(palette_);
  head.insert(head.end(), pal.begin(), pal.end());
  return writeScratchFile(kind, 0, head);
}

Result<Picture> PictureService::SamBmpDataLoad(Kind kind, int number) {
  auto pixels = readPicture(kind, number);
  if (!pixels) return pixels.error();
  const auto& k = kindInfo(kind);
  Picture picture{kind, k.width, k.height, std::move(*pixels), palette_};
  scratchPixels_[index(kind)] = picture.pixels;
  if (auto st = writeScratchFile(kind, kPixelDataOffset, flipRows(picture.pixels, k.width, k.height)); !st)
    return st.error();
  return picture;
}

Result<bool> PictureService::RGBHeaderOX(Kind kind, const std::string& bmpFileName) const {
  const std::string_view name(bmpFileName);
  const auto ext = name.size() >= 3 ? name.substr(name.size() - 3) : std::string_view();
  if (ext != "bmp" && ext != "gif") return false;
  if (auto s = checkUserFileKind(bmpFileName); !s) return s.error();
  std::ifstream in(platform::pathFromUtf8(bmpFileName), std::ios::binary);
  if (!in) return Error{ErrorKind::Missing, "그림 파일을 열 수 없습니다: " + bmpFileName};
  Bytes head(kSizeTestHeadBytes, 0);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return passesSizeTest(kind, name, head);
}

Result<Picture> PictureService::SamRgbDataLoad(Kind kind, int paletteIndex, std::span<const SourceColour> source) {
  auto picture = convert(kind, paletteIndex, source);
  if (!picture) return picture.error();
  if (auto st = show(*picture); !st) return st.error();
  return picture;
}

Status PictureService::SamBmpDataSave(Kind kind, int number) {
  // Checked before the scratch file is read or the header changed, so a refused number has no
  // effect.
  if (auto s = checkWritableNumber(kind, number); !s) return s;
  const auto& k = kindInfo(kind);
  setHeaderKind(template_, kind);
  // Pixels in memory come first and are already top row first. The scratch file serves only while
  // this kind's slot is empty, and its bottom-up rows are flipped back.
  if (const auto& pixels = scratchPixels_[index(kind)]) return writePicture(kind, number, *pixels);
  auto rows = folder_.read(k.scratchName, kPixelDataOffset, k.bytes());
  if (!rows) return rows.error();
  return writePicture(kind, number, flipRows(*rows, k.width, k.height));
}

}  // namespace ternolk::pictures
