// Cards between a game folder and a general: made from the record and its
// faces, and put back as the record's values and face F's two pictures.
#include <gtest/gtest.h>

#include <map>

#include "cards/card_store.h"
#include "demo/demo_game.h"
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
  // Declared after dir because members are initialised in order and dir.path() is needed here. It
  // is constructed before SetUp writes the demo files.
  gamefiles::GameFolder folder{dir.path()};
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

}  // namespace
}  // namespace ternolk::cards
