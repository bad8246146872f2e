// ternolk-cli newgeneral card export/import between two demo folders.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "cards/card_store.h"
#include "cards/png_chunks.h"
#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace ternolk::cards {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the newgeneral card commands through testing::runCli and judges them by exit code, output
// and the bytes left in the folder. The suite makes one demo folder to export from, and each test
// imports into its own copy of it. Snapshots taken around the commands show which files changed,
// while the history command shows what was recorded. For the refusals, bad cards are made by
// putting chosen text into a plain PNG or by adding a chunk to a good card.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = testing::readFile(e.path());
  return files;
}

class CliCard : public ::testing::Test {
protected:
  // One demo folder (slow to make) is the card's source for every test, and a
  // fresh copy of it the folder each test imports into.
  static void SetUpTestSuite() {
    from_ = new testing::TempDir;
    ASSERT_EQ(testing::runCli({"demo", from_->path().string()}).exitCode, 0);
  }
  static void TearDownTestSuite() {
    delete from_;
    from_ = nullptr;
  }
  void SetUp() override {
    // Each test has its own fixture object and so its own target folder; what one test imports is
    // never seen by the next.
    for (const auto& e : fs::directory_iterator(from.path()))
      fs::copy_file(e.path(), into.path() / e.path().filename(), fs::copy_options::overwrite_existing);
  }
  testing::CliRun run(const testing::TempDir& game, std::vector<std::string> args) {
    // The folder option goes in front of the command, giving for example --game, path, newgeneral,
    // show, 600, --json.
    args.insert(args.begin(), {"--game", game.path().string()});
    return testing::runCli(args);
  }
  json showJson(const testing::TempDir& game, int position) {
    auto r = run(game, {"newgeneral", "show", std::to_string(position), "--json"});
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. The
    // test therefore goes on to parse the output even after a failed command.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);
  }
  // Static because the suite's folder has to outlive the fixture objects, which are made anew for
  // each test.
  static testing::TempDir* from_;
  // Bound when a fixture object is constructed. GoogleTest does that after SetUpTestSuite, so the
  // pointer is already set.
  const testing::TempDir& from = *from_;
  testing::TempDir into, files;
};
testing::TempDir* CliCard::from_ = nullptr;

TEST_F(CliCard, CardCarriesAGeneralIntoAnotherFolderExactlyAndOneUndoTakesItBack) {
  const fs::path card = files / "card.png";
  auto r = run(from, {"newgeneral", "card", "export", "600", card.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Viewers see a PNG; the chunk is there once.
  auto png = testing::readFile(card);
  ASSERT_TRUE(readTextChunk(png, "ternolk-general", "card.png"));

  const int face = 700;
  const auto before = snapshot(into.path());
  r = run(into, {"newgeneral", "card", "import", "601", card.string(), "--face", std::to_string(face)});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  json want = showJson(from, 600);
  json got = showJson(into, 601);
  const int fromFace = want["face"];
  for (const char* key : {"position", "record", "face"}) want.erase(key), got.erase(key);
  EXPECT_EQ(got, want);
  EXPECT_EQ(showJson(into, 601)["face"], face);
  const gamefiles::GameFolder a(from.path()), b(into.path());
  for (auto kind : {pictures::Kind::LargeFace, pictures::Kind::SmallFace})
    EXPECT_EQ(*readFacePixels(b, kind, face), *readFacePixels(a, kind, fromFace));

  // One group of two entries, one per file; undoing either takes both back.
  r = run(into, {"history", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json history = json::parse(r.out);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["group"], history[1]["group"]);
  EXPECT_FALSE(history[0]["group"].is_null());
  std::set<std::string> written = {history[0]["file"], history[1]["file"]};
  EXPECT_EQ(written, (std::set<std::string>{"G_MAINDY.S8", "svd_sys.sav"}));
  r = run(into, {"history", "undo", std::to_string(history[1]["id"].get<int>())});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto undone = snapshot(into.path());
  for (const char* file : {"G_MAINDY.S8", "svd_sys.sav", "D_sce.s8"})
    EXPECT_EQ(undone.at(file), before.at(file)) << file;
}

TEST_F(CliCard, DryRunListsTheChangesAndWritesNothing) {
  const fs::path card = files / "card.png";
  ASSERT_EQ(run(from, {"newgeneral", "card", "export", "5", card.string()}).exitCode, 0);
  const auto before = snapshot(into.path());
  auto r = run(into, {"newgeneral", "card", "import", "9", card.string(), "--face", "3", "--dry-run", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(snapshot(into.path()), before);
  // An output without any id means that the dry run recorded no entry.
  EXPECT_EQ(run(into, {"history", "--json"}).out.find("\"id\""), std::string::npos);
  const json changes = json::parse(r.out);
  std::set<std::string> keys;
  int pictures = 0;
  for (const auto& c : changes) {
    EXPECT_EQ(c["position"], 9);
    keys.insert(c["key"].get<std::string>());
    // Picture rows are recognised by their key and checked by face number. One row for each of the
    // two sizes gives the count of 2 expected below.
    if (c["key"] == "picture") {
      ++pictures;
      EXPECT_EQ(c["face"], 3);
    } else {
      EXPECT_NE(c["before"], c["after"]) << c.dump();
      // The new face number comes from --face and not from the source general, so it is not
      // compared with the general at position 5.
      if (c["key"] != "face") {
        EXPECT_EQ(c["after"], showJson(from, 5)[c["key"].get<std::string>()]) << c.dump();
      }
    }
  }
  EXPECT_EQ(pictures, 2);
  EXPECT_TRUE(keys.count("face"));
}

// A face other generals use changes for them too: the command line says so on
// stderr, naming them, as the import window does; a face nobody else uses gets no word.
TEST_F(CliCard, AnImportOntoAFaceOthersUseNamesThemOnStderr) {
  const fs::path card = files / "card.png";
  ASSERT_EQ(run(from, {"newgeneral", "card", "export", "5", card.string()}).exitCode, 0);
  const json list = json::parse(run(into, {"newgeneral", "list", "--json"}).out);
  const int face = showJson(into, 7)["face"];  // general 7's face is the one taken
  std::vector<std::string> users;
  for (const auto& e : list)
    if (e["position"] == 7) users.push_back(e["name"]);
  ASSERT_EQ(users.size(), 1u);
  for (const bool dryRun : {true, false}) {
    std::vector<std::string> args{"newgeneral", "card", "import", "9", card.string(), "--face", std::to_string(face)};
    if (dryRun) args.push_back("--dry-run");
    auto r = run(into, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("얼굴 " + std::to_string(face)), std::string::npos) << r.err;
    for (const auto& name : users) EXPECT_NE(r.err.find(name), std::string::npos) << name << ": " << r.err;
  }
  const auto unused = firstUnusedFace(gamefiles::GameFolder(into.path()));
  ASSERT_TRUE(unused && *unused);
  auto r = run(into, {"newgeneral", "card", "import", "9", card.string(), "--face", std::to_string(**unused)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(CliCard, EveryRefusalIsExitTwoAndLeavesEveryFileAsItWas) {
  const fs::path card = files / "card.png";
  ASSERT_EQ(run(from, {"newgeneral", "card", "export", "600", card.string()}).exitCode, 0);
  const Bytes good = testing::readFile(card);
  // The good card's own JSON is the base for the spoiled ones, so each of them differs from a
  // valid card in one value.
  const json doc = json::parse(*readTextChunk(good, "ternolk-general", "card.png"));
  // The card's picture without its chunk: a PNG any program could have written.
  ASSERT_EQ(run(from, {"picture", "export", "small-face", "1", (files / "plain.png").string()}).exitCode, 0);
  const Bytes plain = testing::readFile(files / "plain.png");
  // The chunk itself is written properly, so these cards can only be refused for the text inside
  // it.
  auto cardWith = [&](const std::string& text) { return *withTextChunk(plain, "ternolk-general", text); };
  auto spoiled = [&](const std::function<void(json&)>& spoil) {
    json d = doc;
    spoil(d);
    return cardWith(d.dump());
  };
  // A card with a further 10 MB chunk (valid CRC) before its IEND.
  Bytes huge = good;
  {
    // The first four bytes are the data length, highest byte first: 0x00A00000 = 10485760 = 10 x
    // 1024 x 1024. The chunk type follows.
    Bytes c = {0x00, 0xA0, 0x00, 0x00, 't', 'E', 'X', 't'};
    c.resize(8 + 10u * 1024 * 1024, 'x');
    // A chunk's CRC covers type and data but not the length, so it starts at byte 4.
    const std::uint32_t crc = crc32(ByteSpan(c.data() + 4, c.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) c.push_back(static_cast<std::uint8_t>(crc >> shift));
    // IEND takes the last 12 bytes: 4 for the length, 4 for the type, no data, and 4 for the CRC.
    huge.insert(huge.end() - 12, c.begin(), c.end());
  }
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"not a PNG", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"PNG without the chunk", plain},
      {"chunk that is no JSON", cardWith("{\"version\":1,")},
      {"value out of range", spoiled([](json& d) { d["general"]["war"] = 101; })},
      {"large face of the wrong size", spoiled([](json& d) { d["large_face"] = base64(Bytes(100)); })},
      {"10 MB chunk", huge},
  };
  const auto before = snapshot(into.path());
  for (const auto& c : cases) {
    testing::writeFile(files / "bad.png", c.bytes);
    auto r = run(into, {"newgeneral", "card", "import", "601", (files / "bad.png").string(), "--face", "700"});
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
    // The message has to name the file the user gave, whatever the reason for the refusal.
    EXPECT_NE(r.err.find("bad.png"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(snapshot(into.path()), before) << c.what;
  }
  auto r = run(into, {"newgeneral", "card", "import", "601", (files / "missing.png").string(), "--face", "700"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  // A card is never written over a game file.
  r = run(into, {"newgeneral", "card", "export", "600", (into.path() / "SVD_00.SAV").string()});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  // Compared again here to cover the missing file and the refused export, which come after the
  // loop.
  EXPECT_EQ(snapshot(into.path()), before);
  EXPECT_EQ(run(into, {"history", "--json"}).out.find("\"id\""), std::string::npos);
}

}  // namespace
}  // namespace ternolk::cards
