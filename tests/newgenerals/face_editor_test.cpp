// The face editor core: both faces of a number, conversion, one save of both.
#include <gtest/gtest.h>

#include "generals/face_fixture.h"
#include "newgenerals/face_editor.h"
#include "support/random_bytes.h"

namespace ternolk::newgenerals {
namespace {

using pictures::Kind;

struct FaceEditorTest : ::testing::Test {
  testing::FixtureFolder fx;
  std::unique_ptr<pictures::PictureService> service;
  void SetUp() override {
    generals::testfx::writeFacePictures(fx, {5, 745});
    service = std::make_unique<pictures::PictureService>(ternolk::testing::unjournaledFolder(fx.path()));
  }
  Bytes pictureFile() const { return testing::readFile(fx.file("G_MAINDY.S8")); }
};

// Makes a source image of a single colour with one entry for each byte of the stored picture, the
// size a conversion to that kind takes.
std::vector<pictures::SourceColour> flatColour(Kind kind, pictures::SourceColour c) {
  return std::vector<pictures::SourceColour>(pictures::kindInfo(kind).bytes(), c);
}

// The bytes of one face in the picture file, from begin up to but not including end.
testing::Range faceRange(Kind kind, int face) {
  const auto off = pictures::pictureOffset(kind, face);
  return {off, off + pictures::kindInfo(kind).bytes()};
}

TEST_F(FaceEditorTest, ConvertedSmallFaceAndUnchangedLargeFaceAreWrittenTogether) {
  FaceEditor editor(*service, 5);
  ASSERT_TRUE(editor.open().ok());
  // Copied before the conversion, so the last check compares the file with what the editor first
  // loaded.
  const Bytes largeBefore = editor.picture(Kind::LargeFace)->pixels;
  EXPECT_FALSE(editor.changed());
  auto converted = editor.convert(Kind::SmallFace, flatColour(Kind::SmallFace, 0x00000000));
  ASSERT_TRUE(converted.ok());
  EXPECT_TRUE(editor.changed());

  const Bytes before = pictureFile();
  ASSERT_TRUE(editor.save().ok());
  EXPECT_FALSE(editor.changed());
  const Bytes after = pictureFile();
  EXPECT_TRUE(testing::changesOnlyWithin(before, after, {faceRange(Kind::SmallFace, 5)}));
  const auto small = faceRange(Kind::SmallFace, 5);
  // The bytes on disk must be the very pixels convert returned, not merely bytes in the right
  // place.
  EXPECT_EQ(Bytes(after.begin() + small.begin, after.begin() + small.end), converted->pixels);
  const auto large = faceRange(Kind::LargeFace, 5);
  EXPECT_EQ(Bytes(after.begin() + large.begin, after.begin() + large.end), largeBefore);
}

// The valid numbers are 0 to 745, so -1 and 746 test both edges. After a refused open, save must
// fail too and leave the file alone; 745 then shows that the upper limit itself is accepted.
TEST_F(FaceEditorTest, FaceNumbersOutsideTheBanksAreRefused) {
  for (int face : {-1, 746, 800}) {
    FaceEditor editor(*service, face);
    const Bytes before = pictureFile();
    auto st = editor.open();
    ASSERT_FALSE(st.ok()) << face;
    EXPECT_NE(st.error().message.find("0부터 745"), std::string::npos) << st.error().message;
    EXPECT_FALSE(editor.save().ok());
    EXPECT_EQ(pictureFile(), before);
  }
  FaceEditor last(*service, 745);
  EXPECT_TRUE(last.open().ok());
  EXPECT_TRUE(last.save().ok());
}

TEST_F(FaceEditorTest, MissingPictureFileIsAMessageNamingIt) {
  std::filesystem::remove(fx.file("G_MAINDY.S8"));
  FaceEditor editor(*service, 5);
  auto st = editor.open();
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.error().message.find("G_MAINDY.S8"), std::string::npos) << st.error().message;
  // An editor that never loaded its pictures has nothing to write, so save must fail as well.
  EXPECT_FALSE(editor.save().ok());
}

// Faces of random bytes: opened and saved without a conversion, the picture
// file stays byte for byte; a converted face writes only its own bytes.
TEST_F(FaceEditorTest, ASaveWritesOnlyTheFaceTheUserChanged) {
  // The picture file is large: the two ends of the face numbers suffice.
  const int faces[] = {0, 745};
  for (std::uint32_t seed : testing::kScrambleSeeds) {
    for (int face : faces)
      for (Kind kind : {Kind::SmallFace, Kind::LargeFace}) {
        const auto r = faceRange(kind, face);
        // The seed depends on the round and the face number, so the contents differ from round to
        // round yet are the same on every run.
        testing::scramble(fx.file("G_MAINDY.S8"), r.begin, r.end - r.begin, seed * 1000 + face);
      }
    const Bytes before = pictureFile();
    for (int face : faces) {
      FaceEditor editor(*service, face);
      ASSERT_TRUE(editor.open().ok()) << face;
      ASSERT_TRUE(editor.save().ok()) << face;
    }
    EXPECT_EQ(testing::changedOffsets(before, pictureFile()), std::vector<std::uint64_t>{}) << seed;
    // The conversions below run for the first seed only; later seeds repeat just the unedited save
    // on other bytes.
    if (seed != testing::kScrambleSeeds[0]) continue;

    for (int face : faces)
      for (Kind kind : {Kind::SmallFace, Kind::LargeFace}) {
        // A new editor for each kind, so that only one of the two faces has been converted when
        // save runs and the other must keep its bytes.
        FaceEditor editor(*service, face);
        ASSERT_TRUE(editor.open().ok());
        const Bytes was = pictureFile();
        ASSERT_TRUE(editor.convert(kind, flatColour(kind, 0x00000000)).ok());
        ASSERT_TRUE(editor.save().ok());
        const Bytes now = pictureFile();
        EXPECT_TRUE(testing::changesOnlyWithin(was, now, {faceRange(kind, face)})) << face;
        // Without this a save that wrote nothing would pass the range check above.
        EXPECT_NE(was, now) << face;
      }
  }
}

}  // namespace
}  // namespace ternolk::newgenerals
