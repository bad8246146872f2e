#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QImage>

#include "cli_common.h"
#include "gif_writer.h"
#include "history/journal.h"
#include "picture_fixture.h"
#include "pictures/nearest_colour.h"
#include "pictures/picture_qt.h"
#include "pictures/picture_service.h"

namespace ternolk::pictures {
namespace {
namespace fs = std::filesystem;
using ternolk::testing::readFile;
using ternolk::testing::writeFile;
using testing::PictureFolder;

int runPicture(const PictureFolder& f, std::vector<std::string> args) {
  args.insert(args.begin(), {"--game", f.dir.path().string(), "picture"});
  // As the program runs it: every write through the history's journal.
  history::Journal journal;
  return cli::run(args, &journal);
}

TEST(PictureCli, ExportedBitmapIsTheScratchBitmap) {
  struct Case {
    const char* kind;
    Kind k;
    int number;
  } cases[] = {{"small-face", Kind::SmallFace, 3}, {"large-face", Kind::LargeFace, 745}, {"item", Kind::Item, 79}};
  for (const auto& c : cases) {
    PictureFolder f;
    f.writeStandard();
    f.setPicture(c.k, c.number, testing::ramp(kindInfo(c.k).bytes(), c.number));
    const auto out = (f.dir / "out.bmp").string();
    ASSERT_EQ(runPicture(f, {"export", c.kind, std::to_string(c.number), out}), 0) << c.kind;
    const auto exported = readFile(out);
    EXPECT_EQ(exported, readFile(f.file(kindInfo(c.k).scratchName))) << c.kind;
    PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
    EXPECT_EQ(exported, scratchBitmap(*service.load(c.k, c.number, c.k == Kind::Item ? c.number : 80))) << c.kind;
  }
}

TEST(PictureCli, ExportedPngHasThePicturesPixels) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::Item, 4, testing::ramp(14400, 11));
  const auto out = (f.dir / "item.png").string();
  ASSERT_EQ(runPicture(f, {"export", "item", "4", out}), 0);
  QImage png(QString::fromStdString(out));
  ASSERT_FALSE(png.isNull());
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const QImage expected = toQImage(*service.load(Kind::Item, 4, 4));
  ASSERT_EQ(png.size(), expected.size());
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(png.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// What a picture import must leave in G_MAINDY.S8: exactly the reference
// mapping of the file's colours, in that picture's bytes and nowhere else.
TEST(PictureCli, ImportWritesTheReferenceMappingIntoThePictureOnly) {
  PictureFolder f;
  f.writeStandard();
  const Bytes original = testing::ramp(28800, 5);
  f.setPicture(Kind::LargeFace, 2, original);
  const auto bmp = (f.dir / "face.bmp").string();
  const auto png = (f.dir / "face.png").string();
  ASSERT_EQ(runPicture(f, {"export", "large-face", "2", bmp}), 0);
  ASSERT_EQ(runPicture(f, {"export", "large-face", "2", png}), 0);

  // The face palette's colours are all different, so an exported face comes back unchanged.
  for (const auto& [file, target] : {std::pair{bmp, 5}, std::pair{png, 6}}) {
    const auto begin = pictureOffset(Kind::LargeFace, target);
    const auto outside = testing::digestOutside(f.file(kPictureFile), begin, begin + 28800);
    ASSERT_EQ(runPicture(f, {"import", "large-face", std::to_string(target), file}), 0) << file;
    EXPECT_EQ(f.picture(Kind::LargeFace, target), original) << file;
    EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), begin, begin + 28800), outside) << file;
  }

  // A GIF with colours that are not in the palette lands as the plain scan maps them.
  std::array<std::array<std::uint8_t, 3>, 256> colours{};
  for (int e = 0; e < 256; ++e)
    colours[e] = {static_cast<std::uint8_t>(e * 3), static_cast<std::uint8_t>(e * 5 + 1),
                  static_cast<std::uint8_t>(255 - e)};
  const Bytes indices = testing::ramp(64 * 80, 100);
  const auto gif = (f.dir / "small.gif").string();
  writeFile(gif, testing::gifBytes(64, 80, colours, indices));
  std::vector<SourceColour> source;
  for (auto i : indices) source.push_back(sourceColour(colours[i][0], colours[i][1], colours[i][2]));
  ASSERT_EQ(runPicture(f, {"import", "small-face", "9", gif}), 0);
  EXPECT_EQ(f.picture(Kind::SmallFace, 9), convertPlain(testing::distinctPalette(0), source));
  // The scratch bitmap shows the imported picture, as in the editor after saving.
  EXPECT_EQ(testing::readRange(f.file("_pic1_.bmp"), kPixelDataOffset, 5120),
            flipRows(f.picture(Kind::SmallFace, 9), 64, 80));
}

TEST(PictureCli, RefusedImportsAndExportsWriteNothing) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::SmallFace, 0, testing::ramp(5120));
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const auto good = scratchBitmap(*service.load(Kind::SmallFace, 0, 80));
  fs::remove(f.file("_pic1_.bmp"));
  writeFile(f.dir / "face.bmp", good);
  writeFile(f.dir / "face.BMP", good);
  toQImage(*service.load(Kind::LargeFace, 0, 80)).save(QString::fromStdString((f.dir / "large.png").string()));
  fs::remove(f.file("_pic2_.bmp"));
  auto path = [&](const char* name) { return (f.dir / name).string(); };

  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string named;  // text the message must contain
  } cases[] = {
      {{"import", "small-face", "1", path("face.BMP")}, 2, "face.BMP"},
      {{"import", "large-face", "1", path("face.bmp")}, 2, "face.bmp"},
      {{"import", "small-face", "1", path("large.png")}, 2, "large.png"},
      {{"import", "small-face", "1", path("missing.bmp")}, 2, "missing.bmp"},
      {{"import", "small-face", "1", path("missing.png")}, 2, "missing.png"},
      {{"import", "large-face", "746", path("large.png")}, 2, "745"},
      {{"import", "item", "81", path("face.bmp")}, 2, "81"},
      {{"import", "portrait", "1", path("face.bmp")}, 2, "portrait"},
      {{"import", "small-face", "x", path("face.bmp")}, 2, "x"},
      {{"import", "small-face", "-1", path("face.bmp")}, 2, "-1"},
      {{"export", "small-face", "0", path("out.jpg")}, 2, "out.jpg"},
      {{"export", "small-face", "0"}, 2, "picture"},
      {{"rename", "small-face", "0", path("x.bmp")}, 2, "picture"},
  };
  const auto before = testing::digestOutside(f.file(kPictureFile), 0, 0);
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const int code = runPicture(f, c.args);
    const auto err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exit) << c.args[0] << " " << c.args.back();
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), 0, 0), before) << c.args.back();
    for (const char* scratch : {"_pic1_.bmp", "_pic2_.bmp", "_pic3_.bmp"}) EXPECT_FALSE(fs::exists(f.file(scratch)));
    EXPECT_FALSE(fs::exists(f.dir / "out.jpg"));
  }
}

// User files that are no whole picture: each is refused at once as a bad
// user file, with a message naming it, and the game folder keeps every byte.
TEST(PictureCli, ImportRefusesFilesThatAreNoWholePicture) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::SmallFace, 0, testing::ramp(5120));
  PictureService service{ternolk::testing::unjournaledFolder(f.dir.path())};
  const Bytes bmp = scratchBitmap(*service.load(Kind::SmallFace, 0, 80));
  std::array<std::array<std::uint8_t, 3>, 256> colours{};
  for (int e = 0; e < 256; ++e) colours[e] = {std::uint8_t(e), std::uint8_t(e), std::uint8_t(e)};
  const Bytes gif = testing::gifBytes(64, 80, colours, testing::ramp(5120));
  auto path = [&](const char* name) { return (f.dir / name).string(); };
  // Header and palette whole, half the pixels.
  writeFile(path("half.bmp"), Bytes(bmp.begin(), bmp.begin() + kPixelDataOffset + 2560));
  writeFile(path("half.gif"), Bytes(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(gif.size() / 2)));
  writeFile(path("header.gif"), Bytes(gif.begin(), gif.begin() + 13 + 768));
  fs::create_directory(path("folder.bmp"));
#ifndef _WIN32  // Windows has no FIFOs
  ASSERT_EQ(mkfifo(path("pipe.bmp").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);

  // Opening a FIFO waits for a writer; this one lets a reader go after a while,
  // so an import that opens the FIFO fails this test instead of hanging it.
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int i = 0; i < 500 && !done; ++i) {
      for (const char* name : {"pipe.bmp", "pipe.png"}) {
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
#endif

  struct Case {
    const char* file;
    std::string says;
  } cases[] = {
      {"half.bmp", "잘렸습니다"}, {"half.gif", "잘렸습니다"}, {"header.gif", "잘렸습니다"}, {"folder.bmp", "보통 파일"},
#ifndef _WIN32
      {"pipe.bmp", "보통 파일"},  {"pipe.png", "보통 파일"},
#endif
  };
  const auto before = testing::digestOutside(f.file(kPictureFile), 0, 0);
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const int code = runPicture(f, {"import", "small-face", "1", path(c.file)});
    const auto err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.file;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.file << ": " << err;
    EXPECT_NE(err.find(path(c.file)), std::string::npos) << c.file << ": " << err;
    EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), 0, 0), before) << c.file;
  }
#ifndef _WIN32
  done = true;
  writer.join();
#endif
  // The whole files import.
  writeFile(path("whole.bmp"), bmp);
  writeFile(path("whole.gif"), gif);
  EXPECT_EQ(runPicture(f, {"import", "small-face", "1", path("whole.bmp")}), 0);
  EXPECT_EQ(runPicture(f, {"import", "small-face", "2", path("whole.gif")}), 0);
}

// An RLE bitmap whose pixels use entries past its two-colour table: those
// pixels read as black, quietly (no warning for each pixel).
TEST(PictureCli, ImportOfIndicesPastTheColourTableReadsThemAsBlack) {
  PictureFolder f;
  f.writeStandard();
  const auto file = (f.dir / "rle.bmp").string();
  // Index 15 in both halves of a byte gives runs of 0xFF, while the table has just entries 0 and
  // 1.
  writeFile(file, testing::rle4Bitmap(64, 80, 2, 15));
  ::testing::internal::CaptureStderr();
  const int code = runPicture(f, {"import", "small-face", "4", file});
  const auto err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(err, "");
  // Black is 128 away from palette entries 127 and 128 and farther from the others; the tie goes
  // to the higher entry, so the expected picture is 5120 bytes of 128.
  const std::vector<SourceColour> black(5120, sourceColour(0, 0, 0));
  EXPECT_EQ(f.picture(Kind::SmallFace, 4), convertPlain(testing::distinctPalette(0), black));
}

// An export whose file cannot be written is refused before the picture is
// loaded: loading would already rewrite the kind's scratch bitmap in the game
// folder. The folder keeps every file and byte, and gains none.
TEST(PictureCli, RefusedExportLeavesTheGameFolderAsItWas) {
  PictureFolder f;
  f.writeStandard();
  f.setPicture(Kind::SmallFace, 0, testing::ramp(5120, 1));
  // Pictures 0 and 1 differ, so loading picture 1 by mistake would change the digest of
  // _pic1_.bmp.
  f.setPicture(Kind::SmallFace, 1, testing::ramp(5120, 2));
  const fs::path outside = f.dir / "exports";
  fs::create_directory(outside);
  // A folder with a valid picture name: the extension passes, but no file can be written there.
  fs::create_directory(outside / "taken.bmp");
  // A picture already shown: its scratch bitmap must stay the one of picture 0.
  ASSERT_EQ(runPicture(f, {"export", "small-face", "0", (outside / "first.bmp").string()}), 0);
  fs::remove(outside / "first.bmp");

  // Maps each regular file directly in the game folder to a digest of its whole content, so a new,
  // missing or changed file makes two snapshots unequal. The iterator does not descend into
  // subfolders, which leaves the content of exports out.
  const auto snapshot = [&] {
    std::map<std::string, std::size_t> files;
    for (const auto& e : fs::directory_iterator(f.dir.path()))
      if (e.is_regular_file()) files[e.path().filename().string()] = testing::digestOutside(e.path(), 0, 0);
    return files;
  };
  const auto before = snapshot();
  // Without this file in the snapshot, the comparisons below would not notice a rewritten scratch
  // bitmap.
  ASSERT_TRUE(before.count("_pic1_.bmp"));
  struct Case {
    std::string kind, number, file;
  } cases[] = {
      {"small-face", "1", "/no/such/dir/a.bmp"},
      {"large-face", "1", "/no/such/dir/a.png"},
      {"item", "3", (outside / "missing" / "a.bmp").string()},
      {"small-face", "1", (outside / "taken.bmp").string()},
      {"small-face", "1", (outside / "a.gif").string()},
  };
  // The large-face and item cases have no scratch bitmap yet, so loading either would show up as
  // an added file.
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    const int code = runPicture(f, {"export", c.kind, c.number, c.file});
    const auto err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << c.file;
    EXPECT_FALSE(err.empty()) << c.file;
    EXPECT_EQ(snapshot(), before) << c.file;
  }
  EXPECT_FALSE(fs::exists(outside / "a.gif"));
  EXPECT_TRUE(fs::is_directory(outside / "taken.bmp"));

  // The check itself leaves nothing behind: an export into the same folder works.
  ASSERT_EQ(runPicture(f, {"export", "small-face", "1", (outside / "a.bmp").string()}), 0);
  EXPECT_EQ(readFile(outside / "a.bmp"), readFile(f.file("_pic1_.bmp")));
}

TEST(PictureCli, GameFileProblemsExitWithOneAndNameTheFile) {
  struct Case {
    std::string what;
    std::function<void(PictureFolder&)> spoil;
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {"picture file ends before the picture",
       [](PictureFolder& f) { f.writePictureFile(8263 + 28800); },
       {"export", "large-face", "1", "out.bmp"},
       "G_MAINDY.S8"},
      {"picture file ends before the picture (import)",
       [](PictureFolder& f) { f.writePictureFile(8263 + 28800); },
       {"import", "large-face", "1", "in.png"},
       "G_MAINDY.S8"},
      {"picture file read-only",
       [](PictureFolder& f) {
         fs::permissions(f.file(kPictureFile),
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       {"import", "large-face", "1", "in.png"},
       "G_MAINDY.S8"},
      {"palette file missing",
       [](PictureFolder& f) { fs::remove(f.file(kPaletteFile)); },
       {"export", "large-face", "0", "out.bmp"},
       "P_main.s8"},
  };
  for (auto& c : cases) {
    PictureFolder f;
    f.writeStandard();
    toQImage(Picture{Kind::LargeFace, 160, 180, Bytes(28800, 9), testing::distinctPalette()})
        .save(QString::fromStdString((f.dir / "in.png").string()));
    c.spoil(f);
    for (auto& a : c.args)
      if (a == "out.bmp" || a == "in.png") a = (f.dir / a).string();
    const auto before = testing::digestOutside(f.file(kPictureFile), 0, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runPicture(f, c.args), 1) << c.what;
    const auto err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.named), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(testing::digestOutside(f.file(kPictureFile), 0, 0), before) << c.what;
    EXPECT_FALSE(fs::exists(f.dir / "out.bmp")) << c.what;
    EXPECT_FALSE(fs::exists(f.file("_pic2_.bmp"))) << c.what;
  }
}

}  // namespace
}  // namespace ternolk::pictures
