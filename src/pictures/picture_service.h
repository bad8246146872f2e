#pragma once
// The game's face and item pictures: palettes from P_main.s8, one byte per
// pixel in G_MAINDY.S8, shown and imported through 8-bit BMP scratch files.
//
// Every routine reads and checks all it needs before it writes anything. The
// scratch bitmaps are kept in memory as well as in the game folder; one that
// cannot be written (a link, a read-only file, no regular file: see
// writeScratchFile) is an error naming it, and the caller says so.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "pictures/nearest_colour.h"
#include "pictures/picture_format.h"

namespace ternolk::pictures {

// A game picture: palette indices, top row first, with the palette it is shown in.
struct Picture {
  Kind kind = Kind::SmallFace;
  int width = 0;
  int height = 0;
  Bytes pixels;
  Palette palette{};
};

// The scratch bitmap bytes of a picture (header of its kind, its palette, rows
// bottom-up): what _pic1_.bmp .. _pic3_.bmp hold after the picture was shown.
Bytes scratchBitmap(const Picture& picture);

class PictureService {
public:
  explicit PictureService(gamefiles::GameFolder folder);

  const gamefiles::GameFolder& folder() const { return folder_; }

  // Picture `number` of `kind` in palette `paletteIndex` (80 for faces, the
  // picture number for items), read only. A failure (palette index outside
  // 0..80, picture beyond the end of G_MAINDY.S8, short P_main.s8) names it.
  Result<Picture> read(Kind kind, int number, int paletteIndex) const;

  // read, then show: the kind's scratch bitmap refreshed. A scratch bitmap
  // that cannot be written is the error.
  Result<Picture> load(Kind kind, int number, int paletteIndex);

  // Each source pixel (0x00BBGGRR, top row first, width x height of the kind)
  // mapped to the nearest colour of the palette chosen by `paletteIndex`.
  // Reads P_main.s8 only; changes nothing.
  Result<Picture> convert(Kind kind, int paletteIndex, std::span<const SourceColour> source) const;

  // Makes `picture` the kind's scratch bitmap: kept in memory for SamBmpDataSave
  // and written into the folder; the status is the file's.
  [[nodiscard]] Status show(const Picture& picture);

  // Whether the kind's scratch bitmap could be written now, writing nothing:
  // for a caller that must not change a game file when it could not.
  Status checkScratch(Kind kind) const;

  // Writes the picture's pixels into G_MAINDY.S8 as picture `number`; only that
  // picture's bytes change. A number whose picture would leave its kind's bank
  // (a large face above 745) is refused.
  Status save(const Picture& picture, int number);

  // --- The routines of the picture service, as the editors call them. ---

  // Fills the header template (all but size, width, height). The constructor runs it.
  void BmpHeaderLoad();

  // Loads the current palette from the block chosen for `paletteIndex`, sets the
  // template for the kind and writes header and palette into the kind's scratch
  // bitmap.
  Status SamBmpHeader(Kind kind, int paletteIndex);

  // Reads game picture `number` of the kind and writes its pixels, bottom-up,
  // into the kind's scratch bitmap. Shown in the current palette.
  Result<Picture> SamBmpDataLoad(Kind kind, int number);

  // Whether the user file is a BMP or GIF of the kind's size (lower-case
  // extension only; low bytes of width and height). A file that cannot be
  // opened is an error naming it.
  Result<bool> RGBHeaderOX(Kind kind, const std::string& bmpFileName) const;

  // SamBmpHeader, then each source pixel (0x00BBGGRR, top row first, width x
  // height of the kind) mapped to the nearest colour of the current palette and
  // written into the kind's scratch bitmap. Returns the converted picture.
  Result<Picture> SamRgbDataLoad(Kind kind, int paletteIndex, std::span<const SourceColour> source);

  // Copies the kind's scratch bitmap into game picture `number`: the bitmap as
  // last made by this service, or, when none was made in this run, the file.
  Status SamBmpDataSave(Kind kind, int number);

  // --- State shared by the routines. ---
  const BitmapHeader& headerTemplateBytes() const { return template_; }
  const Palette& currentPalette() const { return palette_; }
  const std::array<std::uint16_t, kPaletteChoiceCount>& paletteChoice() const { return kPaletteChoice; }
  // Pixels (top row first) of the kind's scratch bitmap as last made in this run, if any.
  const std::optional<Bytes>& scratchPixels(Kind kind) const { return scratchPixels_[index(kind)]; }

  // Checks shared with callers that want to refuse a value before doing anything.
  static Status checkPaletteIndex(int paletteIndex);
  static Status checkNumber(Kind kind, int number);          // any picture number that can be read
  static Status checkWritableNumber(Kind kind, int number);  // stays inside its kind's bank

private:
  static int index(Kind kind) { return static_cast<int>(kind) - 1; }
  Result<Palette> readPalette(int paletteIndex) const;
  Result<Bytes> readPicture(Kind kind, int number) const;
  Status writePicture(Kind kind, int number, ByteSpan topRowFirst) const;
  Status writeScratchFile(Kind kind, std::uint64_t offset, ByteSpan bytes) const;

  gamefiles::GameFolder folder_;
  BitmapHeader template_{};
  Palette palette_{};
  std::array<std::optional<Bytes>, 3> scratchPixels_;
};

}  // namespace ternolk::pictures
