// ternolk-cli history: what the editor's "변경 기록" shows, from the command line,
// over saves made by ternolk-cli itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "gamefiles/save_map.h"
#include "generals/general_fixture.h"
#include "history/describe.h"

namespace ternolk::history {
namespace {

using nlohmann::json;
namespace save = gamefiles::save;

class CliHistory : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral(42, 12, 1, 0, 5, 18);
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);  // ternolk-cli inherits it
    original = testing::readFile(g.saveFile());
  }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    return testing::runCli(args);
  }
  json history() {
    auto r = run({"history", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);
  }
  Bytes file() const { return testing::readFile(g.saveFile()); }

  testing::TempDir data;
  generals::testfx::GeneralFixture g;
  Bytes original;
};

bool hasChange(const json& entry, const std::string& line) {
  for (const auto& c : entry["changes"])
    if (c == line) return true;
  return false;
}

TEST_F(CliHistory, EditsShowNewestFirstInWordsAndBytesAndUndoPutsTheCityBack) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const Bytes afterGeneral = file();
  ASSERT_EQ(run({"city", "set", "--slot", "3", "5", "gold=12345"}).exitCode, 0);
  const Bytes afterCity = file();
  const auto oldGold = getU32(original, save::cityOffset(5) + 36);

  json h = history();
  ASSERT_EQ(h.size(), 2u);
  const json& city = h[0];
  EXPECT_EQ(city["file"], "svd_02.sav");
  EXPECT_EQ(city["description"], "3번 세이브 · 도시 5");
  EXPECT_TRUE(hasChange(city, "금 " + std::to_string(oldGold) + " → 12345")) << city["changes"].dump();
  EXPECT_EQ(city["done"], true);
  EXPECT_TRUE(city["undo_of"].is_null());
  EXPECT_EQ(city["time"].get<std::string>().size(), 19u);
  for (const auto& a : city["areas"]) {  // bytes as lower-case hex, as the file held them
    const auto off = a["offset"].get<std::uint64_t>();
    const auto n = a["after"].get<std::string>().size() / 2;
    EXPECT_EQ(a["before"], toHex(ByteSpan(afterGeneral).subspan(off, n)));
    EXPECT_EQ(a["after"], toHex(ByteSpan(afterCity).subspan(off, n)));
  }
  const json& general = h[1];
  EXPECT_EQ(general["description"], "3번 세이브 · 장수 42 장42");
  EXPECT_TRUE(hasChange(general, "충성 50 → 99")) << general["changes"].dump();
  EXPECT_LT(general["id"].get<int>(), city["id"].get<int>());

  const auto cityId = city["id"].get<int>();
  auto r = run({"history", "undo", std::to_string(cityId)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file(), afterGeneral);
  h = history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0]["undo_of"], cityId);
  EXPECT_EQ(h[0]["kind"], "undo");
  EXPECT_TRUE(hasChange(h[0], "금 12345 → " + std::to_string(oldGold))) << h[0]["changes"].dump();
}

TEST_F(CliHistory, UndoRefusalsUseTheContractsExitCodesAndWriteNothing) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=60"}).exitCode, 0);
  const Bytes now = file();
  json h = history();
  const auto first = h[1]["id"].get<int>(), second = h[0]["id"].get<int>();

  auto r = run({"history", "undo", std::to_string(first)});  // the later save changed the same record
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("history undo " + std::to_string(second)), std::string::npos) << r.err;
  EXPECT_EQ(file(), now);

  for (const auto& args : std::vector<std::vector<std::string>>{{"history", "undo", "999"}, {"history", "undo", "x"}}) {
    r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args[2];
    EXPECT_EQ(file(), now);
  }
  testing::patchFile(g.saveFile(), save::generalOffset(42) + 10, Bytes{7});  // another program
  r = run({"history", "undo", std::to_string(second)});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("다른 프로그램"), std::string::npos) << r.err;
}

TEST_F(CliHistory, OriginalRestoresTheWholeFileOrSaysNoneIsKept) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99", "war=3"}).exitCode, 0);
  ASSERT_EQ(run({"city", "set", "--slot", "3", "1", "support=max"}).exitCode, 0);
  auto r = run({"history", "original", "SVD_02.SAV"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file(), original);
  EXPECT_EQ(history()[0]["kind"], "restore");

  r = run({"history", "original", "D_sce.s8"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos);
}

TEST_F(CliHistory, AnUnwritableDataFolderStopsTheSave) {
  testing::writeFile(data.path() / "file", Bytes{1});
  setenv("XDG_DATA_HOME", (data.path() / "file").c_str(), 1);
  auto r = run({"general", "set", "--slot", "3", "42", "loyalty=99"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("변경 기록"), std::string::npos) << r.err;
  EXPECT_EQ(file(), original);
}

}  // namespace
}  // namespace ternolk::history
