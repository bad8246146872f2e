#pragma once
// The game's face and item pictures: palettes from P_main.s8, one byte per
// pixel in G_MAINDY.S8, shown and imported through 8-bit BMP scratch files.
#include <array>
#include <cstdint>
#include <string>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::pictures {

enum class Kind { SmallFace = 1, LargeFace = 2, Item = 3 };

struct KindInfo {
  int width;
  int height;
  std::uint64_t bank;       // first byte of picture 0 in G_MAINDY.S8
  const char* scratchName;  // _pic1_.bmp ..
  std::size_t bytes() const { return static_cast<std::size_t>(width) * height; }
};
const KindInfo& kindInfo(Kind kind);

inline constexpr int kFacePaletteIndex = 80;
inline constexpr int kMaxFaceNumber = 745;

// 256 entries of (blue, green, red, extra), as a BMP palette holds them.
using Palette = std::array<std::array<std::uint8_t, 4>, 256>;

// A game picture: palette indices, top row first, with the palette it is shown in.
struct Picture {
  Kind kind = Kind::SmallFace;
  int width = 0;
  int height = 0;
  Bytes pixels;
  Palette palette{};
};

class PictureService {
public:
  explicit PictureService(gamefiles::GameFolder folder);

  const gamefiles::GameFolder& folder() const { return folder_; }

  // Picture `number` of `kind` in palette `paletteIndex` (80 for faces, the
  // picture number for items). Also refreshes the kind's scratch bitmap when the
  // folder can be written; display works from the returned bytes either way.
  Result<Picture> load(Kind kind, int number, int paletteIndex);

  // Writes the picture's pixels into G_MAINDY.S8 as picture `number`.
  Status save(const Picture& picture, int number);

private:
  gamefiles::GameFolder folder_;
};

}  // namespace ternolk::pictures
