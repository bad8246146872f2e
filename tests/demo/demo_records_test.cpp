// The demo folder read back through the editors' own codecs gives what its
// roster and slot plans declare: a record written at the wrong place, with a
// field of another kind or from another roster entry shows here.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo_files.h"
#include "gamefiles/save_header.h"
#include "gamefiles/save_header_offset.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "generals/general_record.h"
#include "items/item_record.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::demo {
namespace {

namespace sv = gamefiles::save;
namespace ng = newgenerals;

// ASSERT macros need a function returning void, so a failed build is reported with EXPECT and
// yields empty bytes. The callers' size assertion then ends the test before a record is read.
Bytes built(const Result<Bytes>& r) {
  EXPECT_TRUE(r) << (r ? "" : r.error().message);
  return r ? *r : Bytes();
}

// Copies N bytes without a bounds check: offset + N must not exceed the file size. The tests
// assert the full file size before calling it.
template <std::size_t N>
std::array<std::uint8_t, N> recordAt(const Bytes& file, std::uint64_t offset) {
  std::array<std::uint8_t, N> r{};
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), N, r.begin());
  return r;
}

// What both new-general tables hold of a roster general.
void expectGeneral(const ng::NewGeneralValues& v, const DemoGeneral& g) {
  EXPECT_EQ(v.names[0], g.surname);
  EXPECT_EQ(v.names[1], g.given);
  EXPECT_EQ(v.names[2], g.courtesy);
  EXPECT_EQ(v.abilities, g.ability);
  // The roster lists skills by number, so they are converted to the decoder's form before
  // comparing. Birth years are left to the callers, since a save may hold an earlier one than the
  // roster.
  EXPECT_EQ(v.skills, records::skillsOfNumbers(g.skills));
  EXPECT_EQ(v.tactics, g.tactics);
  EXPECT_EQ(v.face, g.face);
}

TEST(DemoRecords, ScenarioGeneralsAndItemsAreTheRostersOwn) {
  const Roster& roster = demoRoster();
  const Bytes file = built(buildScenarioFile(roster));
  ASSERT_EQ(file.size(), kScenarioFileSize);
  for (int g : {0, 1, 299, kScenarioGeneralCount - 1}) {
    SCOPED_TRACE(g);
    const auto v = ng::decodeScenario(recordAt<ng::kScenarioRecordSize>(file, gamefiles::scenario::generalOffset(g)));
    expectGeneral(v, roster.generals[static_cast<std::size_t>(g)]);
    EXPECT_EQ(v.birthYear, roster.generals[static_cast<std::size_t>(g)].birth);
  }
  for (int i : {0, 1, 127, kItemCount - 1}) {
    SCOPED_TRACE(i);
    const auto& want = roster.items[static_cast<std::size_t>(i)];
    const auto item = items::Item::fromBytes(recordAt<items::kRecordSize>(file, gamefiles::scenario::itemOffset(i)));
    EXPECT_EQ(item.number(), i);  // saves address items by number, the definitions list by position
    EXPECT_EQ(item.name(), want.name);
    EXPECT_EQ(item.kind(), want.kind);
    EXPECT_EQ(item.picture(), want.picture);
    EXPECT_EQ(item.power(), want.power);
    EXPECT_EQ(item.skill(), want.skill);
    const std::array<int, 3> unknown = {want.unknown1, want.unknown2, want.unknown3};
    EXPECT_EQ((std::array<int, 3>{item.unknown1(), item.unknown2(), item.unknown3()}), unknown);
  }
}

TEST(DemoRecords, SystemRecordsAreTheRostersNewGeneralsAndGapsStayEmpty) {
  const Roster& roster = demoRoster();
  const Bytes file = built(buildSystemFile(roster));
  ASSERT_EQ(file.size(), kSystemFileSize);
  int used = 0;
  for (std::size_t r = 0; r < roster.newGenerals.size(); ++r) {
    SCOPED_TRACE(r);
    const auto& want = roster.newGenerals[r];
    const auto v = ng::decodeSystem(
        recordAt<ng::kSystemRecordSize>(file, gamefiles::sysfile::kRecords + gamefiles::sysfile::kRecordSize * r));
    if (want.surname.empty()) {
      EXPECT_EQ(v.names, (std::array<std::string, 3>{}));
      continue;
    }
    ++used;
    expectGeneral(v, want);
    EXPECT_EQ(v.birthYear, want.birth);
    for (int e : v.experience) EXPECT_LE(e, 60);
  }
  EXPECT_GE(used, 10);
}

TEST(DemoRecords, SavesHoldThePlansHeaderAndTheRostersGenerals) {
  const Roster& roster = demoRoster();
  for (const auto& plan : demoSlots()) {
    SCOPED_TRACE(plan.digit);
    const Bytes file = built(buildSaveFile(roster, plan));
    ASSERT_EQ(file.size(), kSaveFileSize);
    const auto header = gamefiles::decodeSaveHeader(ByteSpan(file).subspan(sv::kHeader, sv::kHeaderSize));
    EXPECT_EQ(header.year, plan.year);
    EXPECT_EQ(header.startYear, plan.startYear);
    EXPECT_EQ(header.forces, plan.forces);
    EXPECT_EQ(header.month, plan.month);
    EXPECT_EQ(header.advanced, plan.advanced);
    EXPECT_EQ(header.fictional, plan.fictional);
    if (plan.player == SlotPlan::Player::NewGeneral) {
      EXPECT_EQ(header.player, generals::kFirstNewGeneral + plan.playerBlock);
    }

    auto general = [&](int n) {
      generals::GeneralAreas a;
      a.number = n;
      a.record = recordAt<generals::kRecordSize>(file, sv::generalOffset(n));
      a.location = recordAt<generals::kLocationSize>(file, sv::locationOffset(n));
      if (n >= generals::kFirstNewGeneral)
        a.block = recordAt<generals::kBlockSize>(file, sv::newGeneralBlockOffset(n - generals::kFirstNewGeneral));
      return generals::decodeGeneral(a, plan.year);
    };
    // Abilities grow by at most six over a game; skills and tactics are the roster's.
    auto expectGrownFrom = [](const generals::GeneralValues& v, const DemoGeneral& g) {
      for (int i = 0; i < 4; ++i) {
        const int shown = v[generals::kPlainRows[static_cast<std::size_t>(i)]];  // 무력, 지력, 정치력, 매력
        EXPECT_GE(shown, g.ability[i]) << "ability " << i;
        EXPECT_LE(shown, std::min(100, g.ability[i] + 6)) << "ability " << i;
      }
      EXPECT_EQ(v.skills, records::skillsOfNumbers(g.skills));
      EXPECT_EQ(v.tactics, g.tactics);
    };
    for (int n : {0, 1, 300, kScenarioGeneralCount - 1}) {
      SCOPED_TRACE(n);
      expectGrownFrom(general(n), roster.generals[static_cast<std::size_t>(n)]);
    }
    for (std::size_t j = 0; j < plan.blocks.size(); ++j) {
      SCOPED_TRACE(j);
      const int n = generals::kFirstNewGeneral + static_cast<int>(j);
      const auto block = recordAt<generals::kBlockSize>(file, sv::newGeneralBlockOffset(static_cast<int>(j)));
      // A save block is the head of the system record its general came from.
      ng::SystemRecord head{};
      std::copy(block.begin(), block.end(), head.begin());
      const auto names = ng::decodeSystem(head).names;
      if (plan.blocks[j] < 0) {
        EXPECT_EQ(names, (std::array<std::string, 3>{}));
        continue;
      }
      const auto& want = roster.newGenerals[static_cast<std::size_t>(plan.blocks[j])];
      EXPECT_EQ(names, (std::array<std::string, 3>{want.surname, want.given, want.courtesy}));
      const auto v = general(n);
      expectGrownFrom(v, want);
      EXPECT_EQ(v.face, want.face);
      ASSERT_TRUE(v.birthYear);
      EXPECT_LE(*v.birthYear, std::min(want.birth, plan.year - 18));
    }

    // The owner entry of each force names its ruler, who sits in the capital it names.
    for (int k = 0; k < plan.forces; ++k) {
      SCOPED_TRACE(k);
      const auto entry = sv::ownerEntryOffset(k);
      const int ruler = getI16(file, entry + sv::kOwnerEntryRuler);
      const auto v = general(ruler);
      EXPECT_EQ(v.force, file[entry + sv::kOwnerEntryForce]);
      EXPECT_EQ(v.status, generals::kRulerEntry);
      EXPECT_EQ(v.location, file[entry + sv::kOwnerEntryCapital]);
    }
  }
}

}  // namespace
}  // namespace ternolk::demo
