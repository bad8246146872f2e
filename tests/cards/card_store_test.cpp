// Cards between a game folder and a general: made from the record and its
// faces, and put back as the record's values and face F's two pictures.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cards/card_store.h"
#include "demo/demo_game.h"
#include "newgenerals/newgeneral_keys.h"
#include "newgenerals/newgeneral_store.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "support/random_bytes.h"
#include "support/test_support.h"

namespace ternolk::cards {
namespace {

using pictures::Kind;
namespace fs = std::filesystem;

// Runs cardOfGeneral, planImport and writeImport against a demo folder that the fixture writes
// anew for each test. A card is built from one list position, then planned for another position
// and a face number. Planning must leave the folder untouched; only writeImport may change it. The
// snapshots taken here, keyed by bare file name, are compared before and after to show which files
// changed. A refused import has to fail at the planning step with ErrorKind::Range.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = testing::readFile(e.path());
  return files;
}

class CardStore : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(demo::writeDemoFolder(dir.path())); }
  testing::TempDir dir;
  gamefiles::GameFolder folder = ternolk::testing::unjournaledFolder(dir.path());
};

TEST_F(CardStore, ImportGivesTheCardsValuesAndPicturesAndNothingElse) {
  auto source = cardOfGeneral(folder, 600);
  ASSERT_TRUE(source) << source.error().message;
  EXPECT_EQ(source->card.withExperience, true);
  auto faceLarge = readFacePixels(folder, Kind::LargeFace, source->face);
  ASSERT_TRUE(faceLarge);
  EXPECT_EQ(source->card.largeFace, *faceLarge);

  auto unused = firstUnusedFace(folder);
  ASSERT_TRUE(unused && *unused);
  // The first star opens the result, the second the optional inside it; the assertion above has
  // checked both layers.
  const int face = **unused;
  EXPECT_TRUE(generalsWithFace(folder, face)->empty());

  // One snapshot serves twice: as proof that planning wrote nothing, and as the baseline for the
  // files after writeImport.
  const auto before = snapshot(dir.path());
  auto plan = planImport(folder, 601, source->card, face);
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(snapshot(dir.path()), before);  // planning reads only
  ASSERT_TRUE(writeImport(folder, *plan));

  auto entry = listEntry(folder, 601);
  auto values = readValues(folder, *entry);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->names, source->card.values.names);
  EXPECT_EQ(values->abilities, source->card.values.abilities);
  EXPECT_EQ(values->experience, source->card.values.experience);
  EXPECT_EQ(values->skills, source->card.values.skills);
  EXPECT_EQ(values->tactics, source->card.values.tactics);
  EXPECT_EQ(values->birthYear, source->card.values.birthYear);
  // The record takes the face given to planImport, not the number the source general uses.
  EXPECT_EQ(values->face, face);
  EXPECT_EQ(*readFacePixels(folder, Kind::LargeFace, face), source->card.largeFace);
  EXPECT_EQ(*readFacePixels(folder, Kind::SmallFace, face), source->card.smallFace);

  // Only the record's file and the picture file changed, and inside the
  // picture file only the two pictures of face F.
  const auto after = snapshot(dir.path());
  for (const auto& [name, bytes] : before) {
    if (name == "svd_sys.sav" || name == "G_MAINDY.S8") continue;
    EXPECT_EQ(after.at(name), bytes) << name;
  }
  const auto large = pictures::pictureOffset(Kind::LargeFace, face);
  const auto small = pictures::pictureOffset(Kind::SmallFace, face);
  // Each range runs from a picture's offset to that offset plus its size, at one byte a pixel: 160
  // x 180 = 28800 for the large face and 64 x 80 = 5120 for the small one.
  EXPECT_TRUE(testing::changesOnlyWithin(before.at("G_MAINDY.S8"), after.at("G_MAINDY.S8"),
                                         {{large, large + 28800}, {small, small + 5120}}));
  // The other general that uses the same face now is named.
  auto users = generalsWithFace(folder, face);
  ASSERT_TRUE(users);
  EXPECT_EQ(*users, std::vector<std::string>{entry->name});
  // The third argument leaves position 601 out of the search, and as it is the only user of this
  // face the list becomes empty.
  EXPECT_TRUE(generalsWithFace(folder, face, 601)->empty());

  // The same card again changes nothing and writes nothing.
  auto again = planImport(folder, 601, source->card, face);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->changesNothing());
}

TEST_F(CardStore, ExperienceTravelsOnlyBetweenSystemRecords) {
  auto system = cardOfGeneral(folder, 600);
  auto scenario = cardOfGeneral(folder, 5);
  ASSERT_TRUE(system && scenario);
  EXPECT_FALSE(scenario->card.withExperience);

  // Read before planning, as the experience the import has to keep: a card from position 5 carries
  // none.
  auto target = readValues(folder, *listEntry(folder, 601));
  auto intoSystem = planImport(folder, 601, scenario->card, 3);
  ASSERT_TRUE(intoSystem) << intoSystem.error().message;
  EXPECT_EQ(intoSystem->after.experience, target->experience);
  for (const auto& key : intoSystem->changedKeys) EXPECT_EQ(key.find("_exp"), std::string::npos) << key;

  // The other direction: this card does carry experience, which is dropped, while the abilities
  // still have to cross over.
  auto intoScenario = planImport(folder, 7, system->card, 3);
  ASSERT_TRUE(intoScenario) << intoScenario.error().message;
  EXPECT_EQ(intoScenario->after.abilities, system->card.values.abilities);
  for (const auto& key : intoScenario->changedKeys) EXPECT_EQ(key.find("_exp"), std::string::npos) << key;
}

TEST_F(CardStore, RefusalsWriteNothing) {
  auto scenario = cardOfGeneral(folder, 5);
  ASSERT_TRUE(scenario);
  Card early = scenario->card;
  early.values.birthYear = 50;  // a scenario year no system record can hold
  Card shortFace = scenario->card;
  // One byte short of 5120, with everything else in the card left valid.
  shortFace.smallFace.pop_back();
  const auto before = snapshot(dir.path());
  struct Case {
    const char* what;
    int position;
    const Card* card;
    int face;
  };
  // Each row breaks one thing. 746 is the first number past 745 and -1 the first below zero; rows
  // 598 and 699 keep card and face valid, so only the position can cause the refusal.
  const Case cases[] = {
      {"birth year outside the system range", 601, &early, 3},
      {"face above 745", 601, &scenario->card, 746},
      {"negative face", 601, &scenario->card, -1},
      {"separator", 598, &scenario->card, 3},
      {"past the list", 699, &scenario->card, 3},
      {"picture of the wrong size", 601, &shortFace, 3},
  };
  for (const auto& c : cases) {
    auto plan = planImport(folder, c.position, *c.card, c.face);
    ASSERT_FALSE(plan) << c.what;
    EXPECT_EQ(plan.error().kind, ErrorKind::Range) << c.what;
  }
  EXPECT_EQ(snapshot(dir.path()), before);
}

// Records of random bytes (names kept, so the list stays as it is): a card is
// made exactly when an import takes it back, and then it comes back exactly,
// onto the record it was made of and onto another of the same table. A stored
// value outside the range an import accepts refuses the export, named as the
// stored value.
TEST_F(CardStore, EveryCardOfARandomRecordComesBackAndTheOthersAreRefusedAtExport) {
  namespace ng = newgenerals;
  namespace gfs = gamefiles;
  std::vector<int> system;  // positions of the system records
  {
    gfs::NameLists lists;
    ASSERT_TRUE(gfs::JangsuListRtn(folder, lists));
    for (const auto& e : ng::SinJangsuListRtn(folder, lists.장수이름))
      if (!e.isSeparator() && *e.table == ng::Table::System) system.push_back(e.position);
  }
  ASSERT_GE(system.size(), 4u);
  auto offsetOf = [](const ng::ListEntry& e) {
    return e.table == ng::Table::System ? gfs::sysfile::kRecords + gfs::sysfile::kRecordSize * e.record
                                        : gfs::scenario::generalOffset(e.record);
  };
  auto fileOf = [&](const ng::ListEntry& e) {
    return dir.path() / (e.table == ng::Table::System ? gfs::sysfile::kFile : gfs::scenario::kFile);
  };
  // Random bytes everywhere but in the names.
  auto scramble = [&](const ng::ListEntry& e, std::mt19937& rng) {
    const bool sys = e.table == ng::Table::System;
    const std::size_t size = sys ? ng::kSystemRecordSize : ng::kScenarioRecordSize;
    Bytes old = testing::readFile(fileOf(e));
    Bytes b(old.begin() + static_cast<std::ptrdiff_t>(offsetOf(e)),
            old.begin() + static_cast<std::ptrdiff_t>(offsetOf(e) + size));
    std::vector<std::pair<std::size_t, std::size_t>> names;
    for (auto at : sys ? ng::kSystemNameOffsets : ng::kScenarioNameOffsets) names.push_back({at, 4});
    if (sys) names.push_back({ng::kSystemFullName, 10});
    for (std::size_t i = 0; i < size; ++i) {
      bool name = false;
      for (auto [at, n] : names) name = name || (i >= at && i < at + n);
      if (!name) b[i] = static_cast<std::uint8_t>(rng());
    }
    testing::patchFile(fileOf(e), offsetOf(e), b);
  };
  // Values inside the ranges an import accepts, as `set` writes them, over the random bytes.
  // With `faceOnly`, only a face that has pictures: what refuses then is a stored value.
  auto setInRange = [&](const ng::ListEntry& e, std::mt19937& rng, bool faceOnly) {
    const auto t = *e.table;
    std::vector<std::pair<std::string, std::string>> cells = {{"war", std::to_string(rng() % 101)},
                                                              {"intelligence", std::to_string(rng() % 101)},
                                                              {"politics", std::to_string(rng() % 101)},
                                                              {"charm", std::to_string(rng() % 101)},
                                                              {"birth_year", std::to_string(100 + rng() % 156)},
                                                              {"face", std::to_string(rng() % 746)}};
    if (t == ng::Table::System)
      for (const char* k : {"war_exp", "intelligence_exp", "politics_exp", "charm_exp"})
        cells.push_back({k, std::to_string(rng() % 101)});
    std::string tactics;
    for (int i = 0; i < 15; ++i) tactics += (i ? "," : "") + std::to_string(rng() % 7);
    cells.push_back({"tactics", tactics});
    if (faceOnly) cells = {{"face", std::to_string(rng() % 746)}};
    auto values = readValues(folder, e);
    ASSERT_TRUE(values);
    ng::FieldSet fields;
    for (const auto& [k, v] : cells) ASSERT_TRUE(ng::applyNewGeneralKey(t, *values, fields, k, v)) << k << "=" << v;
    if (t == ng::Table::System) {
      auto r = ng::readSystemRecord(folder, e.record);
      auto bytes = ng::saveSystemRecord(folder, {e.record, *r, *values, fields}, "");
      ASSERT_TRUE(bytes) << bytes.error().message;
    } else {
      auto r = ng::readScenarioRecord(folder, e.record);
      auto bytes = ng::saveScenarioRecord(folder, {e.record, *r, *values, fields}, "");
      ASSERT_TRUE(bytes) << bytes.error().message;
    }
  };

  int refused = 0, carried = 0;
  for (std::uint32_t seed : testing::kScrambleSeeds) {
    std::mt19937 rng(seed);
    for (int round = 0; round < 12; ++round) {
      const bool sys = round % 2 == 0;
      const int from = sys ? system[rng() % system.size()] : static_cast<int>(rng() % 598);
      int into = sys ? system[rng() % system.size()] : static_cast<int>(rng() % 598);
      if (into == from)
        into = sys ? system[(std::find(system.begin(), system.end(), from) - system.begin() + 1) % system.size()]
                   : (from + 1) % 598;
      auto fromEntry = listEntry(folder, from), intoEntry = listEntry(folder, into);
      ASSERT_TRUE(fromEntry && intoEntry);
      scramble(*fromEntry, rng);
      scramble(*intoEntry, rng);
      if (round % 4 != 3) setInRange(*fromEntry, rng, round % 4 == 2);

      auto source = cardOfGeneral(folder, from);
      // The rule: a card is made exactly when it reads back.
      auto stored = readValues(folder, *fromEntry);
      ASSERT_TRUE(stored);
      Card asStored;
      asStored.withExperience = sys;
      asStored.values = *stored;
      asStored.largeFace.assign(pictures::kindInfo(Kind::LargeFace).bytes(), 0);
      asStored.smallFace.assign(pictures::kindInfo(Kind::SmallFace).bytes(), 0);
      const bool readsBack =
          parseCard(cardJson(asStored), "c.png").ok() && stored->face >= 0 && stored->face <= gamefiles::kMaxFace;
      ASSERT_EQ(source.ok(), readsBack) << "seed " << seed << " position " << from << ": "
                                        << (source ? std::string("made") : source.error().message);
      if (!source) {
        ++refused;
        EXPECT_EQ(source.error().kind, ErrorKind::Range);
        EXPECT_NE(source.error().message.find("저장된"), std::string::npos) << source.error().message;
        continue;
      }
      ++carried;
      auto card = parseCard(cardJson(source->card), "c.png");
      ASSERT_TRUE(card) << card.error().message;
      for (int target : {from, into}) {
        const int face = static_cast<int>(rng() % 746);
        auto plan = planImport(folder, target, *card, face);
        ASSERT_TRUE(plan) << "seed " << seed << " " << from << " → " << target << ": " << plan.error().message;
        ASSERT_TRUE(writeImport(folder, *plan));
        auto back = cardOfGeneral(folder, target);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(cardJson(back->card), cardJson(source->card)) << "seed " << seed << " " << from << " → " << target;
        EXPECT_EQ(back->face, face);
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(carried, 0);
}

// A stored face outside the pictures (−1): the export says it is the stored number.
TEST_F(CardStore, AStoredFaceWithoutPicturesIsNamedAsStored) {
  auto entry = listEntry(folder, 600);
  ASSERT_TRUE(entry);
  testing::patchFile(
      dir.path() / gamefiles::sysfile::kFile,
      gamefiles::sysfile::kRecords + gamefiles::sysfile::kRecordSize * entry->record + gamefiles::save::kBlockFace,
      {0xFF, 0xFF});
  auto source = cardOfGeneral(folder, 600);
  ASSERT_FALSE(source);
  EXPECT_EQ(source.error().kind, ErrorKind::Range);
  EXPECT_NE(source.error().message.find("저장된 얼굴 번호 -1"), std::string::npos) << source.error().message;
}

}  // namespace
}  // namespace ternolk::cards
