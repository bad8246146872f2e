#pragma once
// A small game folder with 255 item definitions, owners in slot 3 (digit 2),
// and, when a test asks for it, the palettes and a full-size sparse
// G_MAINDY.S8 with distinct item pictures.
#include <filesystem>
#include <string>

#include "gamefiles/item_offsets.h"
#include "items/item_record.h"
#include "pictures/picture_fixture.h"
#include "support/test_support.h"

namespace ternolk::items::testing {

using namespace ternolk::testing;
using gamefiles::scenario::itemOffset;
namespace pt = ternolk::pictures::testing;

inline constexpr int kDigit = 2;  // slot 3
inline constexpr int kSlotK = 3;
inline constexpr gamefiles::Slot kSlot = *gamefiles::Slot::fromNumber(kSlotK);

struct ItemSpec {
  int number;
  std::string name;
  int kind, picture, unknown1, power, skill, unknown2, unknown3;
};

// Bytes of a record, the name written as the game writes it (NUL, spaces).
inline ItemRecord recordOf(const ItemSpec& s) {
  ItemRecord r{};
  r[kNumberOffset] = static_cast<std::uint8_t>(s.number);
  Bytes name = cp949Field(s.name, kNameSize);  // zero padded
  for (std::size_t i = 0; i < kNameSize; ++i) r[kNameOffset + i] = name[i];
  r[kKindOffset] = static_cast<std::uint8_t>(s.kind);
  r[kPictureOffset] = static_cast<std::uint8_t>(s.picture);
  r[kUnknown1Offset] = static_cast<std::uint8_t>(s.unknown1);
  r[kPowerOffset] = static_cast<std::uint8_t>(s.power);
  r[kSkillOffset] = static_cast<std::uint8_t>(s.skill);
  r[kUnknown2Offset] = static_cast<std::uint8_t>(s.unknown2);
  r[kUnknown3Offset] = static_cast<std::uint8_t>(s.unknown3);
  return r;
}

struct ItemFolder : FixtureFolder {
  std::filesystem::path scenarioFile() const { return file("D_sce.s8"); }
  std::filesystem::path saveFile() const { return file(gamefiles::slotFileName(kDigit)); }
  std::filesystem::path pictureFile() const { return file("G_MAINDY.S8"); }

  // Scenario with item i = "보물i", number i, kind i % 12, picture i % 80,
  // power i % 101, skill i % 26 (every third item none), carried bytes
  // 200 + i % 50 etc.; a save whose owner of item k is general k (k < 200),
  // else -1; names "장g" of the fixture.
  void writeAll() {
    writeScenario();
    writeSave(kDigit);
    for (int i = 0; i < kItemCount; ++i)
      setItem(i, {i, "보물" + std::to_string(i), i % 12, i % 80, 200 + i % 50, i % 101, i % 3 == 2 ? 255 : i % 26,
                  100 + i % 7, 150 + i % 9});
    for (int k = 0; k < 256; ++k) setOwner(k, k < 200 ? k : -1);
  }
  void setItem(int position, const ItemSpec& s) {
    const ItemRecord r = recordOf(s);
    patchFile(scenarioFile(), itemOffset(position), Bytes(r.begin(), r.end()));
  }
  void setOwner(int itemNumber, int general) {
    Bytes b(2);
    putI16(b, 0, static_cast<std::int16_t>(general));
    patchFile(saveFile(), gamefiles::save::itemOwnerOffset(itemNumber), b);
  }
  int owner(int itemNumber) const {
    return getI16(pt::readRange(saveFile(), gamefiles::save::itemOwnerOffset(itemNumber), 2), 0);
  }
  Bytes record(int position) const { return pt::readRange(scenarioFile(), itemOffset(position), kRecordSize); }

  // P_main.s8 with distinct palettes in the three item blocks, and G_MAINDY.S8
  // at full size with item pictures 0..79 filled (picture p: bytes p, p+1, ..).
  void writePictures(std::uint64_t pictureFileSize = pt::kFullPictureFileSize) {
    writeFile(file(pictures::kPaletteFile), Bytes(1604 + 1024 * 331, 0));
    for (std::uint16_t b : {328, 329, 330}) setPaletteBlock(b, pt::distinctPalette(b - 327));
    writeFile(pictureFile(), Bytes{});
    std::filesystem::resize_file(pictureFile(), pictureFileSize);
    for (int p = 0; p < 80; ++p) {
      const auto off = pictures::pictureOffset(pictures::Kind::Item, p);
      if (off + 14400 <= pictureFileSize) patchFile(pictureFile(), off, pt::ramp(14400, p));
    }
  }
  void setPaletteBlock(std::uint16_t block, const pictures::Palette& palette) {
    Bytes b(1024);
    for (int e = 0; e < 256; ++e) {
      b[4 * e + 0] = palette[e][pictures::kRed];
      b[4 * e + 1] = palette[e][pictures::kGreen];
      b[4 * e + 2] = palette[e][pictures::kBlue];
      b[4 * e + 3] = palette[e][pictures::kExtra];
    }
    patchFile(file(pictures::kPaletteFile), pictures::paletteBlockOffset(block), b);
  }
  Bytes picture(int p) const {
    return pt::readRange(pictureFile(), pictures::pictureOffset(pictures::Kind::Item, p), 14400);
  }
  std::size_t pictureDigest() const { return pt::digestOutside(pictureFile(), 0, 0); }
};

}  // namespace ternolk::items::testing
