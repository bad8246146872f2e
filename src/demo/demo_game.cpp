#include "demo/demo_game.h"

namespace ternolk::demo {

Status writeDemoFolder(const std::filesystem::path&) {
  return Error{ErrorKind::Other, "데모 폴더는 아직 만들 수 없습니다"};
}

}  // namespace ternolk::demo
