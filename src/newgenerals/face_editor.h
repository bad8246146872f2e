#pragma once
// The face editor without widgets: the small and large face of one face
// number, the size test of a chosen file, the conversion of shown pixels to
// the face palette, and the save of both faces into G_MAINDY.S8.
#include <optional>
#include <span>
#include <string>

#include "editing/change_rule.h"
#include "gamefiles/result.h"
#include "pictures/picture_service.h"

namespace ternolk::newgenerals {

inline constexpr int kFaceCount = gamefiles::kMaxFace + 1;  // faces 0..745

// "얼굴 번호는 0부터 745까지입니다: 800"
Status checkFaceNumber(int face);

// The change flag (changed()) is the shared change rule: a conversion sets
// it, a save clears it, and leaving asks first.
class FaceEditor : public editing::ChangeTracking {
public:
  // `face` is the number in the new-general editor's 얼굴번호 box.
  FaceEditor(pictures::PictureService& service, int face);

  // Opening: both faces of the number read and shown through the scratch
  // bitmaps. A number outside 0..745 or a missing picture file is an error;
  // the faces then stay empty and nothing can be saved. A scratch bitmap that
  // cannot be written is an error too, with both faces read and kept.
  Status open();

  int face() const { return face_; }
  const std::optional<pictures::Picture>& picture(pictures::Kind kind) const;

  // RGBHeaderOX for the chosen file.
  Result<bool> fits(pictures::Kind kind, const std::string& path) const;

  // The pixels shown in the kind's box (0x00BBGGRR, top row first) mapped to
  // the face palette; the result becomes the kind's face and the change flag is set.
  Result<pictures::Picture> convert(pictures::Kind kind, std::span<const pictures::SourceColour> shown);

  // Writes both faces, converted or not, into G_MAINDY.S8 in one write.
  // Refused, with nothing written, for a face number outside 0..745.
  Status save();

protected:
  Status saveShown() override { return save(); }

private:
  pictures::PictureService& service_;
  int face_;
  std::optional<pictures::Picture> small_, large_;
};

}  // namespace ternolk::newgenerals
