#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "gamefiles/cp949.h"
#include "gamefiles/save_header.h"
#include "gamefiles/save_header_offset.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {

TEST(SaveHeader, DecodesYearsMonthFlagsAndPlayer) {
  struct Case {
    std::uint8_t year, start, flags, month;
    std::int16_t player;
    int expYear, expStart, expMonth;
    const char* level;
    const char* type;
  } cases[] = {
      {90, 89, 40, 0x3A, 5, 190, 189, 3, "상급", "가상"},
      {100, 100, 0, 0xC0, 599, 200, 200, 12, "초급", "사실"},
      {255, 0, 0xFF & ~0x28, 0x1F, 600, 355, 100, 1, "초급", "사실"},  // other flag bits do not matter
      {0, 0, 0x20, 0x50, -1, 100, 100, 5, "상급", "사실"},
  };
  for (const auto& c : cases) {
    Bytes h(16, 0);
    h[0] = c.year;
    h[1] = c.start;
    h[5] = c.flags;
    putI16(h, 6, c.player);
    h[15] = c.month;
    auto s = decodeSaveHeader(h);
    EXPECT_EQ(s.year, c.expYear);
    EXPECT_EQ(s.startYear, c.expStart);
    EXPECT_EQ(s.month, c.expMonth);
    EXPECT_EQ(s.level(), c.level);
    EXPECT_EQ(s.gameType(), c.type);
    EXPECT_EQ(s.player, c.player);
  }
}

// Encoding writes years, forces, the two flags, the player and the month, and
// leaves every other bit of the header as it was.
TEST(SaveHeader, EncodingWritesItsFieldsAndKeepsEveryOtherBit) {
  SaveHeader values;
  values.year = 231;
  values.startYear = 190;
  values.forces = 12;
  values.month = 11;
  values.advanced = true;
  values.fictional = false;
  values.player = 641;
  // The bits the fields own, by byte; the rest are carried.
  const std::array<std::uint8_t, 16> owned = {0xFF, 0xFF, 0xFF, 0, 0, 0x28, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xF0};
  // Filling with 0x00 exposes bits wrongly set and 0xFF bits wrongly cleared. 0x5A has 0x08 set
  // and 0x20 clear, so the encoder must clear one flag and set the other in the same byte.
  for (std::uint8_t fill : {0x00, 0xFF, 0x5A}) {
    SCOPED_TRACE(int(fill));
    Bytes before(16, fill);
    Bytes h = before;
    encodeSaveHeader(h, values);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i] & ~owned[i], before[i] & ~owned[i]) << "byte " << i;
    const auto back = decodeSaveHeader(h);
    EXPECT_EQ(back.year, values.year);
    EXPECT_EQ(back.startYear, values.startYear);
    EXPECT_EQ(back.forces, values.forces);
    EXPECT_EQ(back.month, values.month);
    EXPECT_EQ(back.advanced, values.advanced);
    EXPECT_EQ(back.fictional, values.fictional);
    EXPECT_EQ(back.player, values.player);
  }
}

TEST(SaveHeader, SummariesOfExistingMissingAndUnreadableSlots) {
  testing::FixtureFolder fx;
  fx.writeScenario();
  fx.writeSave(0);
  fx.writeSave(2);
  fx.setNewGeneral(2, 2, "신", "장", "", 3);
  // The low byte comes first: 0x5A, 0x02 is 0x025A, or 602, and 602 - 600 is block 2, the one
  // named above.
  testing::patchFile(fx.file("svd_02.sav"), save::kHeader + 6, Bytes{0x5A, 0x02});  // 602: block 2
  testing::writeFile(fx.file("svd_05.sav"), Bytes{});
  testing::writeFile(fx.file("svd_06.sav"), Bytes(1000, 0));
  GameFolder folder(fx.path());
  auto lists = loadNameLists(folder);
  auto all = loadSlotSummaries(folder, lists);

  EXPECT_TRUE(all[0].exists && all[0].readable);
  EXPECT_EQ(all[0].header.year, 190);
  EXPECT_EQ(all[0].playerName, "장5");
  EXPECT_LE(all[0].date.size(), 8u);
  EXPECT_FALSE(all[0].date.empty());
  EXPECT_FALSE(all[0].time.empty());
  // The limit is in characters, so the text is converted before counting; Korean letters take
  // several bytes each in UTF-8.
  EXPECT_LE(cp949::toU32(all[0].time).size(), 20u);

  EXPECT_EQ(all[2].playerName, "신장");  // the player's name is looked up by block number

  EXPECT_FALSE(all[1].exists);
  // These are slot numbers, one above the digit in the file name: svd_05.sav is slot 6, at index
  // 5.
  for (int k : {6, 7}) {  // zero-length and short files exist but cannot be read
    EXPECT_TRUE(all[k - 1].exists);
    EXPECT_FALSE(all[k - 1].readable);
  }
}

// The open-save window's time of a save: 12 o'clock is 12 on both sides of
// noon (오후 12시 is noon, 오전 12시 midnight), never 0; with a fixed time zone.
TEST(SaveHeader, TheSavesTimeReadsAsAClockOnTheWallDoes) {
  testing::FixtureFolder fx;
  fx.writeScenario();
  fx.writeSave(0);
  const char* tz = std::getenv("TZ");
  const std::string oldTz = tz ? tz : "";
  testing::setEnv("TZ", "UTC");
  tzset();
  struct Case {
    int hour, minute, second;
    const char* time;
  };
  const Case cases[] = {
      {12, 30, 0, "오후 12:30:00"},  {0, 15, 0, "오전 12:15:00"}, {0, 0, 0, "오전 12:00:00"},
      {11, 59, 59, "오전 11:59:59"}, {13, 5, 9, "오후 1:05:09"},  {23, 59, 59, "오후 11:59:59"},
      {1, 0, 0, "오전 1:00:00"},
  };
  GameFolder folder(fx.path());
  auto lists = loadNameLists(folder);
  for (const auto& c : cases) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 4;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
#ifdef _WIN32
    const std::time_t t = _mkgmtime(&tm);
#else
    const std::time_t t = timegm(&tm);
#endif
    std::filesystem::last_write_time(fx.file("svd_00.sav"),
                                     std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
    const auto s = FileHeaderLoad(folder, lists, *Slot::fromNumber(1));
    EXPECT_EQ(s.time, c.time) << c.hour << ":" << c.minute;
    EXPECT_EQ(s.date, "26-12-04");
  }
  if (tz) testing::setEnv("TZ", oldTz);
  else testing::unsetEnv("TZ");
  tzset();
}

TEST(SaveHeader, SeparatorPlayerShowsTheFillerName) {
  testing::FixtureFolder fx;
  fx.writeScenario();
  fx.writeSave(0);
  testing::patchFile(fx.file("svd_00.sav"), save::kHeader + 6, Bytes{0x57, 0x02});  // 599
  GameFolder folder(fx.path());
  auto lists = loadNameLists(folder);
  EXPECT_EQ(FileHeaderLoad(folder, lists, *Slot::fromNumber(1)).playerName, "=========");
}

}  // namespace
}  // namespace ternolk::gamefiles
