#include "newgenerals/face_editor.h"

#include "gamefiles/game_files.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {

using pictures::Kind;

Status checkFaceNumber(int face) {
  if (face < gamefiles::kMinFace || face > kMaxFace)
    return rangeError("얼굴 번호는 " + std::to_string(gamefiles::kMinFace) + "부터 " + std::to_string(kMaxFace) +
                      "까지입니다: " + std::to_string(face));
  return Status::success();
}

FaceEditor::FaceEditor(pictures::PictureService& service, int face) : service_(service), face_(face) {}

Status FaceEditor::open() {
  small_.reset();
  large_.reset();
  clearChanged();
  if (auto st = checkFaceNumber(face_); !st) return st;
  auto small = service_.read(Kind::SmallFace, face_, pictures::kFacePaletteIndex);
  if (!small) return small.error();
  auto large = service_.read(Kind::LargeFace, face_, pictures::kFacePaletteIndex);
  if (!large) return large.error();
  small_ = std::move(*small);
  large_ = std::move(*large);
  // Both faces are shown whether or not their scratch bitmaps could be written;
  // one that could not is the message.
  auto st = service_.show(*small_);
  if (auto l = service_.show(*large_); st && !l) st = l;
  return st;
}

const std::optional<pictures::Picture>& FaceEditor::picture(Kind kind) const {
  return kind == Kind::LargeFace ? large_ : small_;
}

Result<bool> FaceEditor::fits(Kind kind, const std::string& path) const { return service_.RGBHeaderOX(kind, path); }

Result<pictures::Picture> FaceEditor::convert(Kind kind, std::span<const pictures::SourceColour> shown) {
  auto converted = service_.SamRgbDataLoad(kind, pictures::kFacePaletteIndex, shown);
  // A failed conversion ends here with the earlier face and the change mark untouched.
  if (!converted) return converted.error();
  (kind == Kind::LargeFace ? large_ : small_) = *converted;
  markChanged();
  return converted;
}

Status FaceEditor::save() {
  if (auto st = checkFaceNumber(face_); !st) return st;
  if (!small_ || !large_)
    return Error{ErrorKind::Other, "얼굴 " + std::to_string(face_) + "번을 읽지 못해 저장할 수 없습니다."};
  std::vector<gamefiles::Area> areas;
  for (const auto* p : {&*large_, &*small_}) {
    if (auto st = pictures::PictureService::checkWritableNumber(p->kind, face_); !st) return st;
    areas.push_back({pictures::pictureOffset(p->kind, face_), p->pixels});
  }
  // A scratch bitmap that cannot be written stops the save before the faces change.
  for (Kind kind : {Kind::SmallFace, Kind::LargeFace})
    if (auto st = service_.checkScratch(kind); !st) return st;
  const std::string description = "얼굴 " + std::to_string(face_);
  if (auto st = service_.folder().write(gamefiles::kPictureFile, areas, description); !st) return st;
  clearChanged();
  auto st = service_.show(*small_);
  if (auto l = service_.show(*large_); st && !l) st = l;
  return st;
}

}  // namespace ternolk::newgenerals
