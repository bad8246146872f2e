#include <gtest/gtest.h>

#include "history/describe.h"
#include "history/history.h"

namespace ternolk::history {
namespace {

TEST(Describers, NamedBytesGiveWordsAndTheRestIsListedByOffset) {
  Describers d;
  // Names byte 10 of any file as "충성".
  d.add([](const std::vector<AreaChange>& areas, ChangeWords& w) {
    for (const auto& c : areas) {
      if (!c.covers(10, 11)) continue;
      const auto i = 10 - c.offset;
      if (c.before[i] != c.after[i]) w.line("충성 " + std::to_string(c.before[i]) + " → " + std::to_string(c.after[i]));
      w.named(10, 11);
    }
  });
  Bytes before(40, 0), after(40, 0);
  after[2] = 74;                                  // offset 10
  after[5] = 0x63;                                // offset 13, alone
  after[6] = 0x01;                                // offset 14, joins 13
  for (int i = 20; i < 32; ++i) after[i] = 0xFF;  // a long run
  auto lines = d.describe("svd_02.sav", {Area{8, before, after}, Area{100, {1}, {2}}});
  EXPECT_EQ(lines, (std::vector<std::string>{"충성 0 → 74", "바이트 13~14: 00 00 → 63 01",
                                             "바이트 28~39: 12바이트 바뀜", "바이트 100: 01 → 02"}));
}

// What no describer named is listed by its first and last offset; up to eight
// bytes in hex, a longer run as a count. A named range ends where it ends.
TEST(Describers, UnnamedRunsByTheirOffsetsInHexUpToEightBytes) {
  struct Case {
    std::uint64_t from, to;  // changed offsets, inclusive
    bool name10to12;         // bytes 10, 11 and 12 named
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {10, 13, true, {"바이트 13: 00 → 01"}},
      {9, 13, true, {"바이트 9: 00 → 01", "바이트 13: 00 → 01"}},
      {10, 12, true, {}},
      {5, 5, false, {"바이트 5: 00 → 01"}},
      {5, 6, false, {"바이트 5~6: 00 00 → 01 01"}},
      {0, 7, false, {"바이트 0~7: 00 00 00 00 00 00 00 00 → 01 01 01 01 01 01 01 01"}},
      {0, 8, false, {"바이트 0~8: 9바이트 바뀜"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "~" + std::to_string(c.to));
    Bytes before(20, 0), after(20, 0);
    for (auto i = c.from; i <= c.to; ++i) after[i] = 1;
    ChangeWords words;
    if (c.name10to12) words.named(10, 13);
    EXPECT_EQ(unnamedChanges(AreaChange{"f", 0, before, after}, words, 5), c.lines);
  }
}

TEST(Describers, ManyScatteredChangesAreCut) {
  Bytes before(100, 0), after(100, 0);
  // Unchanged odd bytes keep the changes apart: 50 places, 5 listed, 45 left for the closing line.
  for (int i = 0; i < 100; i += 2) after[i] = 1;
  ChangeWords none;
  auto lines = unnamedChanges(AreaChange{"f", 0, before, after}, none, 5);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "바이트 0: 00 → 01");
  EXPECT_EQ(lines[5], "그 밖에 45곳 바뀜");
  EXPECT_EQ(toHex(Bytes{0x4a, 0x00, 0xff}), "4a00ff");
}

}  // namespace
}  // namespace ternolk::history

namespace ternolk::history {
namespace {

// The one listing the window and the command line show: a group's entries
// stand together at the place of its newest entry, wherever the others are.
TEST(HistoryListing, AGroupIsOneChangeWhereverItsEntriesStand) {
  const auto entry = [](std::int64_t id, std::string file, std::int64_t group, const char* state = kDone,
                        std::int64_t undoOf = 0) {
    Entry e;
    e.id = id;
    e.file = std::move(file);
    e.description = "기록 " + std::to_string(id);
    e.group = group;
    e.groupDescription = group ? "묶음 " + std::to_string(group) : "";
    e.state = state;
    e.undoOf = undoOf;
    return e;
  };
  // Newest first: 6 undoes 3; group 7 is entries 5 and 2 with 4 between them.
  const std::vector<Entry> entries = {entry(6, "svd_00.sav", 0, kDone, 3), entry(5, "D_sce.s8", 7),
                                      entry(4, "svd_00.sav", 0, kPending), entry(3, "svd_00.sav", 0),
                                      entry(2, "G_MAINDY.S8", 7),          entry(1, "D_sce.s8", 7)};
  const auto listed = listChanges(entries);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].members, (std::vector<std::size_t>{0}));
  EXPECT_FALSE(listed[0].grouped);
  EXPECT_EQ(listed[1].members, (std::vector<std::size_t>{1, 4, 5}));
  EXPECT_TRUE(listed[1].grouped);
  EXPECT_EQ(listed[1].description, "묶음 7");
  EXPECT_EQ(listed[1].files, (std::vector<std::string>{"D_sce.s8", "G_MAINDY.S8"}));
  EXPECT_TRUE(listed[1].effective);
  EXPECT_TRUE(listed[2].pending);
  EXPECT_FALSE(listed[2].undone);
  EXPECT_EQ(listed[3].description, "기록 3");
  EXPECT_TRUE(listed[3].undone);
  EXPECT_FALSE(listed[3].effective);
}

}  // namespace
}  // namespace ternolk::history
