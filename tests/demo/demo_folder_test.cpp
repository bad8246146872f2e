#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "demo/demo_files.h"
#include "demo/demo_game.h"
#include "gamefiles/cp949.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_header.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "support/test_support.h"

namespace ternolk::demo {
namespace {

namespace fs = std::filesystem;
namespace sv = gamefiles::save;
using testing::readFile;
using testing::TempDir;

// The demo folder without its pictures: everything the name lists, slot
// summaries and editors read, built in milliseconds.
void writeDataFiles(const fs::path& dir) {
  const Roster& r = demoRoster();
  // ASSERT_TRUE returns from this lambda alone. A failed build is recorded as a test failure, but
  // the remaining files are still written and the calling test goes on.
  auto write = [](const fs::path& path, const Result<Bytes>& bytes) {
    ASSERT_TRUE(bytes) << bytes.error().message;
    testing::writeFile(path, *bytes);
  };
  write(dir / "D_sce.s8", buildScenarioFile(r));
  write(dir / "svd_sys.sav", buildSystemFile(r));
  // Digits count from 0 while slot numbers count from 1, so digit 2 is the file of slot 3.
  for (const auto& plan : demoSlots()) write(dir / gamefiles::slotFileName(plan.digit), buildSaveFile(r, plan));
}

int distinctValues(const std::uint8_t* p, std::size_t n) {
  // One flag for each possible byte value, so a uint8_t index always stays inside the array.
  bool seen[256] = {};
  int count = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (!seen[p[i]]) seen[p[i]] = true, ++count;
  return count;
}

// Whole-file read in one go (the picture file is 54 MB).
Bytes slurp(const fs::path& path) {
  // The size is taken first so that a single read fills the buffer. Binary mode keeps newline
  // bytes from being translated on platforms that do so.
  Bytes bytes(fs::file_size(path));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

TEST(DemoFolder, HoldsEveryFileAtFullSizeAndTheSameBytesEveryTime) {
  TempDir a, b;
  ASSERT_TRUE(writeDemoFolder(a / "game"));  // created when missing
  ASSERT_TRUE(writeDemoFolder(b / "game"));

  // Exact names (letter case included) and the sizes the areas need.
  const std::map<std::string, std::uint64_t> minimum = {
      {"SAM8.EXE", 1},           {"D_sce.s8", 56513},   {"svd_sys.sav", 14824}, {"P_main.s8", 1604 + 1024 * 331},
      {"G_MAINDY.S8", 54187932}, {"svd_00.sav", 92066}, {"svd_01.sav", 92066},  {"svd_02.sav", 92066},
      {"svd_03.sav", 92066},     {"svd_05.sav", 92066}, {"svd_06.sav", 92066},
  };
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(a / "game")) names.insert(e.path().filename().string());
  std::set<std::string> expected;
  for (const auto& [name, size] : minimum) expected.insert(name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(fs::file_size(a / "game" / "G_MAINDY.S8"), 54187932u);
  EXPECT_EQ(fs::file_size(a / "game" / "P_main.s8"), 1604u + 1024u * 331u);

  for (const auto& [name, size] : minimum) {
    SCOPED_TRACE(name);
    Bytes first = slurp(a / "game" / name), second = slurp(b / "game" / name);
    EXPECT_GE(first.size(), size);
    EXPECT_TRUE(first == second) << "differs between two runs";
  }

  // Every picture is drawn (many colours), and no two neighbours are the same picture.
  Bytes g = slurp(a / "game" / "G_MAINDY.S8");
  struct Bank {
    const char* kind;
    std::size_t start, size;
    int count;
  } banks[] = {{"large face", 8263, 28800, 746}, {"small face", 21493064, 5120, 746}, {"item", 53035932, 14400, 80}};
  for (const auto& bank : banks) {
    for (int n = 0; n < bank.count; ++n) {
      const std::uint8_t* pic = g.data() + bank.start + bank.size * static_cast<std::size_t>(n);
      ASSERT_GE(distinctValues(pic, bank.size), 24) << bank.kind << ' ' << n;
      if (n > 0) {
        ASSERT_FALSE(std::equal(pic, pic + bank.size, pic - bank.size)) << bank.kind << ' ' << n;
      }
    }
  }

  // The face palette and the three item palettes are full palettes of their own.
  Bytes p = readFile(a / "game" / "P_main.s8");
  for (int block : {4, 328, 329, 330}) {
    std::set<std::array<std::uint8_t, 3>> colours;
    for (int e = 0; e < 256; ++e) {
      std::size_t off = 1604 + 1024 * static_cast<std::size_t>(block) + 4 * static_cast<std::size_t>(e);
      colours.insert({p[off], p[off + 1], p[off + 2]});
    }
    EXPECT_GE(colours.size(), 240u) << "block " << block;
  }
}

TEST(DemoFolder, RefusesAFolderThatHoldsFiles) {
  TempDir t;
  ASSERT_TRUE(writeDemoFolder(t / "game"));
  // A game folder with a player's save in it stays exactly as it was.
  const Bytes save = readFile(t / "game" / gamefiles::slotFileName(2));
  Bytes played = save;
  // Flipping bits with XOR guarantees a byte that differs from the demo's own, whatever it was. If
  // the folder were written again, the demo byte would return and the comparison at the end would
  // fail.
  played[3062] ^= 0x5a;
  testing::writeFile(t / "game" / gamefiles::slotFileName(2), played);
  // This folder holds a file that is no part of the demo, so the refusal has to come from the
  // folder being non-empty, not from finding known names.
  fs::create_directories(t / "other");
  testing::writeFile(t / "other" / "readme.txt", Bytes{'h', 'i'});
  for (const char* name : {"game", "other"}) {
    auto st = writeDemoFolder(t / name);
    ASSERT_FALSE(st) << name;
    EXPECT_EQ(st.error().kind, ErrorKind::Range);
    EXPECT_NE(st.error().message.find(name), std::string::npos) << st.error().message;
  }
  EXPECT_EQ(readFile(t / "game" / gamefiles::slotFileName(2)), played);
  // The refusal must come before anything is written, so no picture file may appear beside
  // readme.txt.
  EXPECT_FALSE(fs::exists(t / "other" / gamefiles::kPictureFile));
}

TEST(DemoFolder, ReportsAFolderItCannotMake) {
  TempDir t;
  testing::writeFile(t / "taken", Bytes{1, 2, 3});
  // The path exists as a regular file, so no directory of that name can be created. The error must
  // name it and the file's bytes must survive.
  auto st = writeDemoFolder(t / "taken");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("taken"), std::string::npos);
  EXPECT_EQ(readFile(t / "taken"), (Bytes{1, 2, 3}));
}

// Gives each test its own directory of data files and the name lists loaded from it. No picture
// file is written, so these tests must not read pictures.
class DemoData : public ::testing::Test {
protected:
  // The files have to be on disk before loadNameLists runs, because the lists are read from them
  // through folder.
  void SetUp() override {
    writeDataFiles(dir.path());
    lists = gamefiles::loadNameLists(folder);
  }
  // Takes the zero-based digit and reads the file anew on each call, so a test owns the bytes it
  // gets.
  Bytes save(int digit) { return readFile(dir / gamefiles::slotFileName(digit)); }

  // Must stay declared before folder: members are initialised in declaration order, and folder is
  // built from dir.path().
  TempDir dir;
  gamefiles::GameFolder folder{dir.path()};
  gamefiles::NameLists lists;
};

TEST_F(DemoData, NameListsHoldTheCitiesOfTheMapAndNamedGenerals) {
  // An ASSERT, because the loop below indexes the list directly.
  ASSERT_EQ(lists.도시이름.size(), 50u);
  // The city editor's buttons 1..10 carry these names before loading; the demo agrees with its map.
  const char* mapNames[] = {"요동", "북평", "계", "발해", "평원", "업", "진양", "상당", "제남", "북해"};
  for (int n = 0; n < 10; ++n) EXPECT_EQ(lists.도시이름[n], mapNames[n]);
  // A set drops duplicates, so 50 entries left means that no two cities share a name.
  EXPECT_EQ(std::set<std::string>(lists.도시이름.begin(), lists.도시이름.end()).size(), 50u);
  for (const char* south : {"성도", "건녕", "운남"})
    EXPECT_GE(std::find(lists.도시이름.begin(), lists.도시이름.end(), south) - lists.도시이름.begin(), 40);

  ASSERT_EQ(lists.장수이름.size(), 600u);
  std::set<std::string> distinct;
  // Stops at 597 because the last two of the 600 entries hold the separator name, which is checked
  // after the loop.
  for (int g = 0; g < 598; ++g) {
    const std::string& name = lists.장수이름[g];
    ASSERT_FALSE(name.empty()) << g;
    distinct.insert(name);
    // Surname and given name, one space, a two-syllable courtesy name.
    std::u32string chars = cp949::toU32(name);
    // Positions are counted in characters, not UTF-8 bytes, where a Hangul syllable takes three.
    // The index of the space is therefore the length of surname plus given name. For "유비 현덕" the
    // space is at 2, and 5 - 2 - 1 = 2 syllables follow it.
    auto space = chars.find(U' ');
    ASSERT_NE(space, std::u32string::npos) << name;
    EXPECT_GE(space, 2u) << name;
    EXPECT_LE(space, 4u) << name;
    EXPECT_EQ(chars.size() - space - 1, 2u) << name;
    int face = lists.장수얼굴번호[g];
    EXPECT_GE(face, 0);
    // The picture file has 746 faces, so 745 is the highest number that has a picture.
    EXPECT_LE(face, 745);
  }
  EXPECT_EQ(distinct.size(), 598u);
  EXPECT_EQ(lists.장수이름[598], gamefiles::kSeparatorName);
  EXPECT_EQ(lists.장수이름[599], gamefiles::kSeparatorName);
}

TEST_F(DemoData, SlotsDifferInEveryHeaderField) {
  // The summaries include slots without a file, so those are filtered out by exists before
  // anything is compared.
  auto summaries = gamefiles::loadSlotSummaries(folder, lists);
  std::vector<gamefiles::SlotSummary> present;
  for (const auto& s : summaries)
    if (s.exists) present.push_back(s);
  ASSERT_GE(present.size(), 5u);
  std::set<int> years, months, players;
  std::set<std::string> levels, types;
  int newGeneralPlayers = 0;
  for (const auto& s : present) {
    SCOPED_TRACE(s.slot);
    ASSERT_TRUE(s.readable);
    EXPECT_LE(s.header.startYear, s.header.year);
    EXPECT_GE(s.header.month, 1);
    EXPECT_LE(s.header.month, 12);
    EXPECT_FALSE(s.playerName.empty());
    years.insert(s.header.year);
    months.insert(s.header.month);
    players.insert(s.header.player);
    levels.insert(s.header.level());
    types.insert(s.header.gameType());
    // Numbers from 600 up are new generals, 600 plus the block number; lower numbers come from the
    // scenario list.
    if (s.header.player >= 600) ++newGeneralPlayers;
  }
  // A set as large as the number of slots means no value occurs twice. A header field read from a
  // wrong, constant place would collapse to one entry.
  EXPECT_EQ(years.size(), present.size());
  EXPECT_EQ(months.size(), present.size());
  EXPECT_EQ(players.size(), present.size());
  // Two-valued fields cannot differ in each slot, so here both values must turn up somewhere.
  EXPECT_EQ(levels.size(), 2u);
  EXPECT_EQ(types.size(), 2u);
  EXPECT_GE(newGeneralPlayers, 2);
}

TEST_F(DemoData, AnEmptyBlockLiesBeforeUsedOnesAndThePlayerIsFoundByBlock) {
  // Slot 3: block 0 is empty, the player is general 601 of block 1.
  Bytes b = save(2);
  // A block starts with three name fields of 4 bytes at offsets 0, 5 and 10. When the three are
  // empty the shown name is empty, which marks the block as unused.
  auto block0 = ByteSpan(b).subspan(sv::newGeneralBlockOffset(0), 60);
  EXPECT_EQ(gamefiles::shownName(block0.subspan(0, 4), block0.subspan(5, 4), block0.subspan(10, 4)), "");
  const auto& entries = lists.세이브신장수[2];
  ASSERT_FALSE(entries.empty());
  // The list leaves out the empty block, so its first entry has position 0 but block 1. Code that
  // used the position as the block number would take the player for general 600 instead of 601.
  EXPECT_EQ(entries.front().block, 1);
  auto summary = gamefiles::FileHeaderLoad(folder, lists, *gamefiles::Slot::fromNumber(3));
  EXPECT_EQ(summary.header.player, 601);
  ASSERT_NE(lists.newGeneral(*gamefiles::Slot::fromNumber(3), 1), nullptr);
  EXPECT_EQ(summary.playerName, lists.newGeneral(*gamefiles::Slot::fromNumber(3), 1)->name);
  EXPECT_EQ(lists.newGeneral(*gamefiles::Slot::fromNumber(3), 0), nullptr);

  // The save's new generals come from the system table, with the same names and faces.
  Bytes sys = readFile(dir / "svd_sys.sav");
  // Name and face are stored as a pair, so a save entry with a known name but another general's
  // face is not found.
  std::set<std::pair<std::string, int>> system;
  for (int r = 0; r < 100; ++r) {
    // System records are 148 bytes each and follow a 24-byte start, so record 3 begins at 24 + 444
    // = 468.
    auto rec = ByteSpan(sys).subspan(24 + 148 * static_cast<std::size_t>(r), 148);
    std::string name = gamefiles::shownName(rec.subspan(0, 4), rec.subspan(5, 4), rec.subspan(10, 4));
    if (!name.empty()) system.insert({name, getI16(rec, 48)});
  }
  // Makes sure the table is not nearly empty before the saves are looked up in it.
  EXPECT_GE(system.size(), 10u);
  for (int k = 1; k <= 9; ++k)
    for (const auto& e : lists.세이브신장수[k - 1]) EXPECT_TRUE(system.count({e.name, e.face})) << e.name;
}

TEST_F(DemoData, SavesHoldForcesCitiesAndGeneralsThatFitTogether) {
  for (const auto& plan : demoSlots()) {
    SCOPED_TRACE(plan.digit);
    // Slot::fromNumber counts from 1; the list of save generals is indexed with k - 1.
    const int k = plan.digit + 1;
    Bytes b = save(plan.digit);
    std::set<int> forces;
    // Byte 3 of an owner entry is its force. Several entries may share a force, so the set counts
    // forces, not owners.
    for (int e = 0; e < 60; ++e)
      if (b[sv::ownerEntryOffset(e) + 3] != gamefiles::kNoForce) forces.insert(b[sv::ownerEntryOffset(e) + 3]);
    EXPECT_EQ(static_cast<int>(forces.size()), plan.forces);
    for (int f : forces) EXPECT_TRUE(f <= 24 || f == 30 || f == 31) << "force " << f << " has no map colour";

    // Cities belong to owners of those forces or to nobody.
    std::map<int, std::set<int>> citiesOfForce;
    for (int c = 1; c <= 50; ++c) {
      // A city stores the index of an owner entry, not a force. The force takes a second lookup,
      // which is why the index is checked against the 60 entries first.
      int owner = b[sv::cityOffset(c)];
      if (owner == gamefiles::kNoForce) continue;
      ASSERT_LT(owner, 60);
      int force = b[sv::ownerEntryOffset(owner) + 3];
      ASSERT_TRUE(forces.count(force)) << "city " << c;
      // cityOffset counts cities from 1 but a general's location counts from 0, so the set keeps
      // the zero-based number for the ruler check below.
      citiesOfForce[force].insert(c - 1);
    }

    std::map<int, int> rulers;
    for (int n = 0; n < 700; ++n) {
      SCOPED_TRACE(n);
      auto rec = ByteSpan(b).subspan(sv::generalOffset(n), 88);
      // The class is the low two bits of byte 51 and the code the top two bits of byte 50. A byte
      // 50 of 0x40, for example, gives code 1.
      int force = rec[0], cls = rec[51] & 3, code = rec[50] >> 6;
      bool withForce = force != gamefiles::kNoForce;
      ASSERT_TRUE(!withForce || forces.count(force));
      // The status must be one of the list the force group offers.
      bool forceStatus = cls == 0 || (cls == 1 && code == 0);
      // Works in both directions: a general with a force needs one of these statuses, and a
      // general without one must not have them.
      ASSERT_EQ(withForce, forceStatus) << "class " << cls << " code " << code;
      // The city is kept above the low four bits: a stored 293 is city 18, with 5 left over.
      int location = getI16(b, sv::locationOffset(n)) / 16;
      ASSERT_GE(location, 0);
      ASSERT_LT(location, 50);
      ASSERT_EQ(rec[56] & 0x3F, 0);
      ASSERT_EQ(rec[67] >> 4, 0);
      for (int t = 1; t <= 15; ++t) {
        // Two tactics share a byte, odd ones in the low half. Tactic 1 is the low half of byte 60,
        // tactic 2 its high half, and tactic 15 the low half of byte 67. The high half of byte 67
        // belongs to no tactic, hence the zero check above.
        int nibble = (rec[60 + (t - 1) / 2] >> (t % 2 ? 0 : 4)) & 0xF;
        ASSERT_TRUE(nibble == 0 || (nibble >= 8 && nibble <= 13)) << "tactic " << t;
      }
      if (withForce) {
        ASSERT_FALSE(lists.generalName(*gamefiles::Slot::fromNumber(k), n).empty());
      }
      // Class 0 with code 0 is the ruler. The map records the first one found for a force, so a
      // second trips the assertion.
      if (withForce && cls == 0 && code == 0) {
        ASSERT_FALSE(rulers.count(force)) << "two rulers of force " << force;
        rulers[force] = n;
        EXPECT_TRUE(citiesOfForce[force].count(location)) << "ruler outside his lands";
      }
    }
    // The keys were checked to be known forces and each appears once, so equal sizes mean that no
    // force lacks a ruler.
    EXPECT_EQ(rulers.size(), forces.size());

    // New generals are grown up by the save's year.
    for (const auto& e : lists.세이브신장수[k - 1])
      EXPECT_LE(b[sv::newGeneralBlockOffset(e.block) + 36] + 100, plan.year - 16) << e.name;

    // Items belong to named generals or to merchants (-1).
    int owned = 0;
    for (int i = 0; i < 255; ++i) {
      int owner = getI16(b, sv::itemOwnerOffset(i));
      if (owner == -1) continue;
      ++owned;
      EXPECT_FALSE(lists.generalName(*gamefiles::Slot::fromNumber(k), owner).empty()) << "item " << i;
    }
    // Keeps the owner check above from passing merely because nearly all items lie with merchants.
    EXPECT_GT(owned, 50);
  }
}

TEST_F(DemoData, ScenarioAndSystemRecordsFollowTheirCodings) {
  Bytes s = readFile(dir / "D_sce.s8");
  for (int g = 0; g < 598; ++g) {
    auto rec = ByteSpan(s).subspan(gamefiles::scenario::generalOffset(g), 79);
    ASSERT_EQ(rec[62] >> 2, 0) << g;  // bits 26..31 are no skills
    for (int t = 0; t < 15; ++t) ASSERT_TRUE(rec[64 + t] <= 5 || rec[64 + t] == 255) << g;
    int birth = getI16(rec, 41);
    ASSERT_GE(birth, 130);
    ASSERT_LE(birth, 220);
  }
  std::set<std::string> itemNames;
  for (int i = 0; i < 255; ++i) {
    auto rec = ByteSpan(s).subspan(gamefiles::scenario::kItems + 21 * static_cast<std::size_t>(i), 21);
    SCOPED_TRACE(i);
    EXPECT_EQ(rec[0], i);  // saves address items by number, loads by position
    std::string name = cp949::decodeZ(rec.subspan(1, 13));
    EXPECT_FALSE(name.empty());
    itemNames.insert(name);
    EXPECT_LE(rec[14], 11);
    EXPECT_LT(rec[15], 80);
    EXPECT_LE(rec[17], 100);
    EXPECT_TRUE(rec[18] < 26 || rec[18] == 255);
  }
  EXPECT_EQ(itemNames.size(), 255u);

  // The system table: a gap at record 3 before used records; both ability copies agree.
  Bytes sys = readFile(dir / "svd_sys.sav");
  auto record = [&](int r) { return ByteSpan(sys).subspan(24 + 148 * static_cast<std::size_t>(r), 148); };
  auto name = [&](int r) {
    return gamefiles::shownName(record(r).subspan(0, 4), record(r).subspan(5, 4), record(r).subspan(10, 4));
  };
  EXPECT_EQ(name(3), "");
  EXPECT_NE(name(4), "");
  for (int r = 0; r < 100; ++r) {
    if (name(r).empty()) continue;
    auto rec = record(r);
    EXPECT_TRUE(std::equal(rec.begin() + 37, rec.begin() + 41, rec.begin() + 62)) << r;
    EXPECT_EQ(rec[116] & 0x3F, 0) << r;
    EXPECT_EQ(rec[127] >> 4, 0) << r;
    EXPECT_EQ(rec[35], 0x20) << r;  // the full-name field is padded with spaces
  }
}

}  // namespace
}  // namespace ternolk::demo
