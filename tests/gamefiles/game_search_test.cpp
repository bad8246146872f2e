// Finding the game: which places are searched, how deep, and what counts as a
// game folder. Synthetic homes and drives only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gamefiles/game_search.h"
#include "support/test_support.h"

using namespace ternolk;
using gamefiles::SearchPlace;
using ternolk::testing::TempDir;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  ternolk::testing::writeFile(file, {'M', 'Z'});
}

std::vector<fs::path> find(const std::vector<SearchPlace>& places, const gamefiles::SearchLimits& limits = {}) {
  std::vector<fs::path> found;
  gamefiles::findGameFolders(
      places, [&](const fs::path& p) { found.push_back(p); }, {}, limits);
  return found;
}

// Symbolic links need rights an ordinary Windows user lacks; cases built on
// them are skipped there.
bool linkFolder(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(target, link, ec);
  return !ec;
}

}  // namespace

TEST(GameSearchPlaces, WinePrefixesUnderTheHomeEachOnce) {
  TempDir dir;
  const fs::path home = dir / "home";
  const fs::path own = dir / "elsewhere" / "pfx";
  fs::create_directories(own / "drive_c");
  fs::create_directories(home / ".wine" / "drive_c");
  const fs::path steam = home / ".local/share/Steam/steamapps/compatdata";
  fs::create_directories(steam / "4000" / "pfx" / "drive_c");
  fs::create_directories(steam / "4001");  // a game never started: no prefix yet
  fs::create_directories(home / ".local/share/bottles/bottles/Korean/drive_c");
  fs::create_directories(home / "Games/sam8/drive_c");  // Lutris
  fs::create_directories(home / "Games/notes");         // not a prefix
  fs::create_directories(home / "Games/Heroic/Prefixes/default/San8/drive_c");
  fs::create_directories(home / ".PlayOnLinux/wineprefix/Sam8/drive_c");
  const bool linked = linkFolder(home / ".local/share/Steam", home / ".steam/steam");

  gamefiles::SearchGround ground;
  ground.home = home;
  ground.winePrefix = own;
  const int d = gamefiles::kWineDriveDepth;
  // $WINEPREFIX first, then ~/.wine, then the managers' prefixes; Steam's by
  // its link and its real folder counts once.
  std::vector<SearchPlace> expected = {
      {own / "drive_c", d},
      {home / ".wine" / "drive_c", d},
      {(linked ? home / ".steam/steam/steamapps/compatdata" : steam) / "4000" / "pfx" / "drive_c", d},
      {home / ".local/share/bottles/bottles/Korean/drive_c", d},
      {home / "Games/sam8/drive_c", d},
      {home / "Games/Heroic/Prefixes/default/San8/drive_c", d},
      {home / ".PlayOnLinux/wineprefix/Sam8/drive_c", d},
  };
  EXPECT_EQ(gamefiles::usualGamePlaces(ground), expected);

  // No home and no $WINEPREFIX: nowhere to look, and no guess at one.
  EXPECT_TRUE(gamefiles::usualGamePlaces({}).empty());
}

TEST(GameSearchPlaces, WindowsProgramFilesThenFixedDrives) {
  TempDir dir;
  for (const char* name : {"C/Program Files", "C/Program Files (x86)", "D"}) fs::create_directories(dir / name);
  gamefiles::SearchGround ground;
  ground.windows = true;
  ground.home = dir / "C";  // a home is no Wine ground on Windows
  // %ProgramW6432% names the same folder as %ProgramFiles% in a 64-bit program.
  ground.programFiles = {dir / "C/Program Files", dir / "C/Program Files (x86)", dir / "C/Program Files"};
  ground.driveRoots = {dir / "C", dir / "D", dir / "E"};  // E: listed but not there
  const std::vector<SearchPlace> expected = {
      {dir / "C/Program Files", gamefiles::kProgramFilesDepth},
      {dir / "C/Program Files (x86)", gamefiles::kProgramFilesDepth},
      {dir / "C", gamefiles::kDriveRootDepth},
      {dir / "D", gamefiles::kDriveRootDepth},
  };
  EXPECT_EQ(gamefiles::usualGamePlaces(ground), expected);
}

TEST(GameSearch, FindsFoldersHoldingTheProgramFileDownToTheDepth) {
  TempDir dir;
  const fs::path root = dir / "drive_c";
  struct Case {
    const char* file;
    bool found;
  };
  // In breadth-first order of the folders that count.
  const Case cases[] = {
      {"SAM8.EXE", true},  // the place itself
      {"KOEI/SAM8.EXE", true},
      {"Program Files/KOEI/Sam8/SAM8.EXE", true},       // three levels down: the depth
      {"Program Files/KOEI/Sam8/old/SAM8.EXE", false},  // four: below the depth
      {"lower/sam8.exe", false},                        // the folder window takes "SAM8.EXE" only
      {"mixed/Sam8.Exe", false},
      {"windows/KOEI/SAM8.EXE", false},  // Windows' own folder is not entered
      {"$Recycle.Bin/SAM8.EXE", false},
      {"users/me/AppData/SAM8.EXE", false},
  };
  for (const Case& c : cases) touch(root / c.file);
  fs::create_directories(root / "folder/SAM8.EXE");  // a folder of that name is no program file

  std::vector<fs::path> expected;
  for (const Case& c : cases)
    if (c.found) expected.push_back((root / c.file).parent_path());
  EXPECT_EQ(find({{root, 3}}), expected);
  // Depth 0 looks at the place alone.
  EXPECT_EQ(find({{root, 0}}), std::vector<fs::path>{root});
  // A place that does not exist or cannot be read is passed over.
  EXPECT_EQ(find({{dir / "gone", 3}, {root / "KOEI", 0}}), std::vector<fs::path>{root / "KOEI"});
}

TEST(GameSearch, OverlappingPlacesReportAFolderOnce) {
  TempDir dir;
  touch(dir / "C/Program Files/KOEI/SAM8.EXE");
  // Program Files searched first, then the drive root that holds it again.
  EXPECT_EQ(find({{dir / "C/Program Files", 3}, {dir / "C", 3}}), std::vector<fs::path>{dir / "C/Program Files/KOEI"});
}

TEST(GameSearch, LinksToFoldersAreNotFollowed) {
  TempDir dir;
  touch(dir / "games/KOEI/SAM8.EXE");
  if (!linkFolder(dir / "games", dir / "games/loop") || !linkFolder(dir / "games/KOEI", dir / "games/again"))
    GTEST_SKIP() << "symbolic links need developer mode or administrator rights here";
  // The loop is not walked round, and the game is not found a second time
  // through a link to it.
  EXPECT_EQ(find({{dir / "games", 8}}), std::vector<fs::path>{dir / "games/KOEI"});
}

TEST(GameSearch, StopsWhenAskedAndWithinTheFolderBound) {
  TempDir dir;
  for (int i = 0; i < 30; ++i) touch(dir / "root" / ("game" + std::to_string(10 + i)) / "SAM8.EXE");

  // Asked to stop after the second find: no further folder is read.
  std::vector<fs::path> found;
  gamefiles::findGameFolders(
      {{dir / "root", 1}}, [&](const fs::path& p) { found.push_back(p); }, [&] { return found.size() >= 2; });
  EXPECT_EQ(found, (std::vector<fs::path>{dir / "root/game10", dir / "root/game11"}));

  // The folder bound counts the place itself: 5 folders visited, 4 of them games.
  std::size_t visited = 0;
  found.clear();
  visited = gamefiles::findGameFolders(
      {{dir / "root", 1}}, [&](const fs::path& p) { found.push_back(p); }, {},
      gamefiles::SearchLimits{.maxFolders = 5});
  EXPECT_EQ(visited, 5u);
  EXPECT_EQ(found.size(), 4u);
  EXPECT_EQ(find({{dir / "root", 1}}).size(), 30u);
}
