#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_service.h"

namespace ternolk::pictures {
namespace {
namespace fs = std::filesystem;
using ternolk::testing::readFile;
using testing::PictureFolder;

// Builds the scratch file from header, palette and pixels given separately, so a test can pass the
// pixels it expects instead of those the service returned.
Bytes expectedScratch(Kind kind, const Palette& palette, const Bytes& topRowFirst) {
  const auto& k = kindInfo(kind);
  return scratchBitmapBytes(kindHeader(kind), palette, topRowFirst, k.width, k.height);
}

struct KindCase {
  Kind kind;
  int number;
  int paletteIndex;
  // The palette block that paletteIndex leads to: index 80 goes to block 4, and item index 7 to
  // block 328.
  std::uint16_t block;
};
const KindCase kKinds[] = {
    {Kind::SmallFace, 3, 80, 4},
    {Kind::LargeFace, 3, 80, 4},
    {Kind::Item, 7, 7, 328},
};

// A picture whose bytes are 0..255 in order comes out of the game file, into the
// scratch bitmap bottom-up, and back into the game file unchanged.
TEST(PictureService, PictureRoundTripsThroughTheScratchBitmap) {
  for (const auto& c : kKinds) {
    SCOPED_TRACE(kindName(c.kind));
    PictureFolder f;
    f.writeStandard();
    const auto& k = kindInfo(c.kind);
    const Bytes original = testing::ramp(k.bytes());
    f.setPicture(c.kind, c.number, original);

    PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
    auto picture = service.load(c.kind, c.number, c.paletteIndex);
    ASSERT_TRUE(picture) << picture.error().message;
    EXPECT_EQ(picture->pixels, original);
    EXPECT_EQ(picture->width, k.width);
    EXPECT_EQ(picture->height, k.height);
    EXPECT_EQ(picture->palette, testing::distinctPalette(c.block - (c.block == 4 ? 4 : 327)));

    const auto scratch = readFile(f.file(k.scratchName));
    EXPECT_EQ(scratch, expectedScratch(c.kind, picture->palette, original));
    EXPECT_EQ(scratch[kPixelDataOffset], original[(k.height - 1) * k.width]);  // bottom row first

    // Back into another picture of the same kind: only its bytes change.
    const int target = c.number + 1;
    const auto begin = pictureOffset(c.kind, target);
    const auto before = testing::digestOutside(f.file(kPictureFile), begin, begin + k.bytes());
    ASSERT_TRUE(service.SamBmpDataSave(c.kind, target));
    EXPECT_EQ(f.picture(c.kind, target), original);
    EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), begin, begin + k.bytes()), before);

    // A service that has not shown the picture in this run copies the scratch file.
    f.setPicture(c.kind, target, Bytes(k.bytes(), 0));
    PictureService fresh{ternolk::testing::unjournaledFolder(f.dir.path())};
    ASSERT_TRUE(fresh.SamBmpDataSave(c.kind, target));
    EXPECT_EQ(f.picture(c.kind, target), original);
  }
}

TEST(PictureService, ShowOrderRoutinesWriteTheSameScratchBitmapAsLoad) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::Item, 2, testing::ramp(14400, 9));
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  ASSERT_TRUE(service.SamBmpHeader(Kind::Item, 2));
  EXPECT_EQ(getU32(service.headerTemplateBytes(), 18), 120u);
  auto picture = service.SamBmpDataLoad(Kind::Item, 2);
  ASSERT_TRUE(picture);
  const auto viaRoutines = readFile(f.file("_pic3_.bmp"));
  fs::remove(f.file("_pic3_.bmp"));
  ASSERT_TRUE(service.load(Kind::Item, 2, 2));
  EXPECT_EQ(readFile(f.file("_pic3_.bmp")), viaRoutines);
  EXPECT_EQ(viaRoutines, scratchBitmap(*picture));
}

TEST(PictureService, PaletteIndex80ReadsBlockFourAtOffset5700) {
  PictureFolder f;
  f.writePaletteFile();
  f.writePictureFile(8263 + 28800);
  // r, g, b, x bytes of entry e at 5700 + 4e; nothing else in the file.
  Bytes block(1024);
  for (int i = 0; i < 1024; ++i) block[i] = static_cast<std::uint8_t>(i * 13 + 1);
  ternolk::testing::patchFile(f.file(kPaletteFile), 5700, block);

  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  auto picture = service.load(Kind::LargeFace, 0, kFacePaletteIndex);
  ASSERT_TRUE(picture) << picture.error().message;
  for (int e = 0; e < 256; ++e) {
    EXPECT_EQ(picture->palette[e][kRed], block[4 * e + 0]) << e;
    EXPECT_EQ(picture->palette[e][kGreen], block[4 * e + 1]) << e;
    EXPECT_EQ(picture->palette[e][kBlue], block[4 * e + 2]) << e;
    EXPECT_EQ(picture->palette[e][kExtra], block[4 * e + 3]) << e;
  }
  EXPECT_EQ(service.currentPalette(), picture->palette);
  // The scratch bitmap holds them as blue, green, red, extra.
  auto scratch = readFile(f.file("_pic2_.bmp"));
  EXPECT_EQ(scratch[54 + 4 * 10 + 0], block[4 * 10 + 2]);
  EXPECT_EQ(scratch[54 + 4 * 10 + 2], block[4 * 10 + 0]);
}

TEST(PictureService, ConvertsAShownPictureAndSavesIt) {
  PictureFolder f;
  f.writeStandard();
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const auto palette = testing::distinctPalette(0);
  std::vector<SourceColour> source(64 * 80);
  Bytes expected(64 * 80);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const int e = static_cast<int>((i * 31) % 256);
    const auto& c = palette[e];
    source[i] = sourceColour(c[kRed], c[kGreen], c[kBlue]);
    expected[i] = static_cast<std::uint8_t>(e);
  }
  auto picture = service.SamRgbDataLoad(Kind::SmallFace, kFacePaletteIndex, source);
  ASSERT_TRUE(picture) << picture.error().message;
  EXPECT_EQ(picture->pixels, expected);
  EXPECT_EQ(readFile(f.file("_pic1_.bmp")), expectedScratch(Kind::SmallFace, palette, expected));
  ASSERT_TRUE(service.SamBmpDataSave(Kind::SmallFace, 12));
  EXPECT_EQ(f.picture(Kind::SmallFace, 12), expected);

  // A source of another size is refused before anything is written.
  fs::remove(f.file("_pic1_.bmp"));
  auto wrong = service.SamRgbDataLoad(Kind::SmallFace, kFacePaletteIndex, std::span(source).first(100));
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(fs::exists(f.file("_pic1_.bmp")));
}

TEST(PictureService, LongerScratchBitmapKeepsItsTail) {
  PictureFolder f;
  f.writeStandard();
  ternolk::testing::writeFile(f.file("_pic1_.bmp"), Bytes(7000, 0xEE));
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  auto picture = service.load(Kind::SmallFace, 0, kFacePaletteIndex);
  ASSERT_TRUE(picture);
  auto scratch = readFile(f.file("_pic1_.bmp"));
  ASSERT_EQ(scratch.size(), 7000u);
  EXPECT_EQ(Bytes(scratch.begin(), scratch.begin() + 6198), scratchBitmap(*picture));
  EXPECT_EQ(scratch[6198], 0xEE);
}

// --- Bounds: refused values and failing files write nothing. ---

struct Snapshot {
  // Digest of the whole picture file, kept in place of a copy because the file is large.
  std::size_t pictureDigest;
  Bytes palette;
  // Whether the scratch file of each kind exists, in the order of the Kind values; the contents
  // are not recorded.
  bool scratchExists[3];
};
Snapshot snapshot(const PictureFolder& f) {
  // The excluded range 0 to 0 is empty, so the digest covers every byte. Both game files must
  // exist when a snapshot is taken.
  Snapshot s{testing::digestOutside(f.file(kPictureFile), 0, 0), readFile(f.file(kPaletteFile)), {}};
  // The Kind values used here run from 1 to 3, hence k + 1.
  for (int k = 0; k < 3; ++k) s.scratchExists[k] = fs::exists(f.file(kindInfo(static_cast<Kind>(k + 1)).scratchName));
  return s;
}
void expectUnchanged(const PictureFolder& f, const Snapshot& before) {
  auto after = snapshot(f);
  EXPECT_EQ(after.pictureDigest, before.pictureDigest);
  EXPECT_EQ(after.palette, before.palette);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(after.scratchExists[k], before.scratchExists[k]) << k;
}

// A scratch bitmap that cannot be written is every showing routine's error,
// naming the file, with the game's files as they were; the picture can still
// be read, and what was shown is held for SamBmpDataSave.
TEST(PictureService, AScratchBitmapThatCannotBeWrittenIsTheErrorOfEveryShowingRoutine) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::SmallFace, 0, testing::ramp(5120, 3));
  fs::create_directory(f.file("_pic1_.bmp"));  // not writable as a file, even for root
  const auto before = snapshot(f);
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const std::vector<SourceColour> source(5120, 0x00102030);
  auto statusOf = [](const Result<Picture>& r) { return r ? Status::success() : Status(r.error()); };
  const std::pair<const char*, std::function<Status()>> routines[] = {
      {"load", [&] { return statusOf(service.load(Kind::SmallFace, 0, kFacePaletteIndex)); }},
      {"SamBmpHeader", [&] { return service.SamBmpHeader(Kind::SmallFace, kFacePaletteIndex); }},
      {"SamBmpDataLoad", [&] { return statusOf(service.SamBmpDataLoad(Kind::SmallFace, 0)); }},
      {"SamRgbDataLoad", [&] { return statusOf(service.SamRgbDataLoad(Kind::SmallFace, kFacePaletteIndex, source)); }},
      {"checkScratch", [&] { return service.checkScratch(Kind::SmallFace); }},
  };
  for (const auto& [what, routine] : routines) {
    SCOPED_TRACE(what);
    const Status st = routine();
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().kind, ErrorKind::ReadOnly);
    EXPECT_NE(st.error().message.find("_pic1_.bmp (폴더입니다)"), std::string::npos) << st.error().message;
    expectUnchanged(f, before);
  }
  auto picture = service.read(Kind::SmallFace, 0, kFacePaletteIndex);
  ASSERT_TRUE(picture) << picture.error().message;
  EXPECT_EQ(picture->pixels, testing::ramp(5120, 3));
  EXPECT_FALSE(service.show(*picture));
  // Saving works from the picture held in memory.
  ASSERT_TRUE(service.SamBmpDataSave(Kind::SmallFace, 1));
  EXPECT_EQ(f.picture(Kind::SmallFace, 1), testing::ramp(5120, 3));
}

TEST(PictureService, PictureBeyondTheEndOfTheFileGivesAMessageAndWritesNothing) {
  PictureFolder f;
  f.writeStandard();
  // Large faces 0 and 1 only; the small-face and item banks are missing.
  f.writePictureFile(8263 + 2 * 28800);
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const auto before = snapshot(f);

  struct Case {
    Kind kind;
    int number;
    int paletteIndex;
  } cases[] = {{Kind::LargeFace, 2, 80}, {Kind::SmallFace, 0, 80}, {Kind::Item, 0, 0}};
  for (const auto& c : cases) {
    auto r = service.load(c.kind, c.number, c.paletteIndex);
    ASSERT_FALSE(r) << kindName(c.kind);
    EXPECT_EQ(r.error().kind, ErrorKind::Short);
    EXPECT_NE(r.error().message.find("G_MAINDY.S8"), std::string::npos) << r.error().message;
    EXPECT_FALSE(service.SamBmpDataLoad(c.kind, c.number));
    expectUnchanged(f, before);
  }
  // Saving there would extend the file: refused.
  Picture p{Kind::LargeFace, 160, 180, Bytes(28800, 1), {}};
  auto s = service.save(p, 2);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message.find("G_MAINDY.S8"), std::string::npos);
  expectUnchanged(f, before);
  EXPECT_TRUE(service.save(p, 1));  // the last picture that fits
}

TEST(PictureService, RefusesValuesOutsideTheirRangesBeforeWriting) {
  PictureFolder f;
  f.writeStandard();
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const auto before = snapshot(f);
  std::vector<SourceColour> source(64 * 80, 0);
  Picture large{Kind::LargeFace, 160, 180, Bytes(28800, 7), {}};

  struct Case {
    const char* what;
    std::function<Status()> run;
  } cases[] = {
      {"palette index -1", [&] { return service.SamBmpHeader(Kind::Item, -1); }},
      {"palette index 81", [&] { return service.SamBmpHeader(Kind::Item, 81); }},
      {"load with palette index 81",
       [&] {
         auto r = service.load(Kind::Item, 0, 81);
         return r ? Status() : Status(r.error());
       }},
      {"convert with palette index 81",
       [&] {
         auto r = service.SamRgbDataLoad(Kind::SmallFace, 81, source);
         return r ? Status() : Status(r.error());
       }},
      {"large face 746", [&] { return service.save(large, 746); }},
      {"large face 746 from the scratch bitmap", [&] { return service.SamBmpDataSave(Kind::LargeFace, 746); }},
      {"negative number", [&] { return service.save(large, -1); }},
      {"negative number on load",
       [&] {
         auto r = service.load(Kind::SmallFace, -1, 80);
         return r ? Status() : Status(r.error());
       }},
      {"small face reaching the items",
       [&] {
         return service.save(Picture{Kind::SmallFace, 64, 80, Bytes(5120, 1), {}}, 6160);
       }},
      {"picture of the wrong size",
       [&] {
         return service.save(Picture{Kind::LargeFace, 64, 80, Bytes(5120, 1), {}}, 0);
       }},
  };
  for (const auto& c : cases) {
    auto s = c.run();
    ASSERT_FALSE(s) << c.what;
    EXPECT_EQ(s.error().kind, ErrorKind::Range) << c.what;
    EXPECT_FALSE(s.error().message.empty());
    expectUnchanged(f, before);
  }
  EXPECT_NE(service.save(large, 746).error().message.find("745"), std::string::npos);

  // The last large face is written, and only its bytes.
  const auto begin = pictureOffset(Kind::LargeFace, 745);
  const auto outside = testing::digestOutside(f.file(kPictureFile), begin, begin + 28800);
  ASSERT_TRUE(service.save(large, 745));
  EXPECT_EQ(f.picture(Kind::LargeFace, 745), large.pixels);
  EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), begin, begin + 28800), outside);
  EXPECT_EQ(testing::readRange(f.file(kPictureFile), kindInfo(Kind::SmallFace).bank, 1), Bytes{0});
}

TEST(PictureService, MissingOrReadOnlyFilesAreNamed) {
  {
    PictureFolder f;
    f.writePictureFile(100000);
    PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
    auto r = service.load(Kind::LargeFace, 0, 80);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Missing);
    EXPECT_NE(r.error().message.find("P_main.s8"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.file("_pic2_.bmp")));
  }
  {
    PictureFolder f;
    f.writeStandard();
    fs::permissions(f.file(kPictureFile), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
    const auto before = snapshot(f);
    auto s = service.save(Picture{Kind::Item, 120, 120, Bytes(14400, 1), {}}, 0);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().kind, ErrorKind::ReadOnly);
    EXPECT_NE(s.error().message.find("G_MAINDY.S8"), std::string::npos);
    expectUnchanged(f, before);
  }
  {
    // No picture shown in this run and no scratch file to copy from.
    PictureFolder f;
    f.writeStandard();
    PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
    auto s = service.SamBmpDataSave(Kind::SmallFace, 0);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find("_pic1_.bmp"), std::string::npos);
  }
}

TEST(PictureService, SizeTestReadsTheUserFile) {
  PictureFolder f;
  Bytes bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[18] = 120;
  bmp[22] = 120;
  ternolk::testing::writeFile(f.file("item.bmp"), bmp);
  ternolk::testing::writeFile(f.file("item.BMP"), bmp);
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  EXPECT_TRUE(*service.RGBHeaderOX(Kind::Item, f.file("item.bmp").string()));
  EXPECT_FALSE(*service.RGBHeaderOX(Kind::SmallFace, f.file("item.bmp").string()));
  EXPECT_FALSE(*service.RGBHeaderOX(Kind::Item, f.file("item.BMP").string()));
  EXPECT_FALSE(*service.RGBHeaderOX(Kind::Item, f.file("nothing.png").string()));  // not even opened
  auto missing = service.RGBHeaderOX(Kind::Item, f.file("nothing.bmp").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("nothing.bmp"), std::string::npos);
}

}  // namespace
}  // namespace ternolk::pictures
