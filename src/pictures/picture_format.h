#pragma once
// Byte layouts of the game's pictures: the three picture banks of G_MAINDY.S8,
// the palette blocks of P_main.s8, and the 8-bit bottom-up BMP that the editor
// shows them through. Pure functions; no file access.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"
#include "gamefiles/game_files.h"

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
// Korean name of the kind for messages ("작은 얼굴", "큰 얼굴", "아이템 그림").
const char* kindName(Kind kind);

using gamefiles::kPaletteFile;
using gamefiles::kPictureFile;

inline constexpr int kFacePaletteIndex = 80;
inline constexpr int kMaxFaceNumber = gamefiles::kMaxFace;
inline constexpr int kPaletteChoiceCount = 81;

// Palette block chosen for palette index 0..80: item picture i uses index i, faces 80.
extern const std::array<std::uint16_t, kPaletteChoiceCount> kPaletteChoice;

// A palette block: 256 entries of red, green, blue, extra. Where the blocks
// and the picture banks lie is kept in picture_format.cpp, so moving them
// rebuilds that file alone.
inline constexpr std::size_t kPaletteBlockBytes = 1024;
std::uint64_t paletteBlockOffset(std::uint16_t block);

// 256 entries of (blue, green, red, extra), as a BMP palette holds them.
using Palette = std::array<std::array<std::uint8_t, 4>, 256>;
inline constexpr int kBlue = 0, kGreen = 1, kRed = 2, kExtra = 3;

// Entry e of a P_main.s8 block (r, g, b, x) becomes (b, g, r, x).
Palette paletteFromBlock(ByteSpan block);
// The inverse: (b, g, r, x) is written as the block's (r, g, b, x).
void putPaletteBlock(MutableByteSpan block, const Palette& palette);

// Offset of picture `number` of `kind` in G_MAINDY.S8 (number >= 0).
inline std::uint64_t pictureOffset(Kind kind, int number) {
  const auto& k = kindInfo(kind);
  return k.bank + static_cast<std::uint64_t>(k.bytes()) * static_cast<std::uint64_t>(number);
}

// The banks follow one another: large faces, small faces, item pictures (to the
// end of the file). A picture that would reach into the next bank is no picture
// of its kind; nullopt means the bank runs to the end of the file.
std::optional<std::uint64_t> bankEnd(Kind kind);

// Scratch bitmap: 54-byte header, 1024-byte palette, pixels rows bottom-up.
inline constexpr std::size_t kHeaderBytes = 54;
inline constexpr std::size_t kBmpPaletteBytes = 1024;
inline constexpr std::size_t kPixelDataOffset = kHeaderBytes + kBmpPaletteBytes;  // 1078
using BitmapHeader = std::array<std::uint8_t, kHeaderBytes>;

// The header template with everything but file size, width and height filled in.
BitmapHeader headerTemplate();
// Sets the template's width and height bytes and file size for the kind.
void setHeaderKind(BitmapHeader& header, Kind kind);
// headerTemplate() with the kind set.
BitmapHeader kindHeader(Kind kind);

// Reverses the order of rows of `width` bytes (top-down <-> bottom-up).
Bytes flipRows(ByteSpan pixels, int width, int height);

// Header, palette and bottom-up pixels of a picture given top row first.
Bytes scratchBitmapBytes(const BitmapHeader& header, const Palette& palette, ByteSpan topRowFirst, int width,
                         int height);
// The palette as written into a scratch bitmap (blue, green, red, extra per entry).
Bytes bmpPaletteBytes(const Palette& palette);

// Whether a user picture file has the kind's size. `fileName` decides the format
// by its last three characters, lower case only ("bmp", "gif"); `head` is the
// start of the file (23 bytes are enough; missing bytes count as 0). Only the
// low bytes of width and height are compared.
bool passesSizeTest(Kind kind, std::string_view fileName, ByteSpan head);
inline constexpr std::size_t kSizeTestHeadBytes = 23;

}  // namespace ternolk::pictures
