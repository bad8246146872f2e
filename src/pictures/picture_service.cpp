#include "pictures/picture_service.h"

namespace ternolk::pictures {

const KindInfo& kindInfo(Kind kind) {
  static const KindInfo kinds[3] = {
      {64, 80, 21493064, "_pic1_.bmp"},
      {160, 180, 8263, "_pic2_.bmp"},
      {120, 120, 53035932, "_pic3_.bmp"},
  };
  return kinds[static_cast<int>(kind) - 1];
}

PictureService::PictureService(gamefiles::GameFolder folder) : folder_(std::move(folder)) {}

// Placeholder until the picture service is built.
Result<Picture> PictureService::load(Kind, int, int) { return Error{ErrorKind::Other, "그림을 읽을 수 없습니다"}; }
Status PictureService::save(const Picture&, int) { return Error{ErrorKind::Other, "그림을 저장할 수 없습니다"}; }

}  // namespace ternolk::pictures
