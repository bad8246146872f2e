// ternolk-cli history: what the editor's "변경 기록" shows, from the command line,
// over saves made by ternolk-cli itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/cli_runner.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "generals/general_fixture.h"
#include "history/describe.h"
#include "history/history.h"
#include "history/journal.h"
#include "history/sha256.h"
#include "history/sqlite_db.h"

namespace ternolk::history {
namespace {

using nlohmann::json;
namespace save = gamefiles::save;

class CliHistory : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    testing::setEnv("XDG_DATA_HOME", data.path());  // ternolk-cli inherits it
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
  EXPECT_TRUE(hasChange(city, "도시 5 도시5 · 금 " + std::to_string(oldGold) + " → 12345")) << city["changes"].dump();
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
  EXPECT_TRUE(hasChange(general, "장수 42 장42 · 충성 50 → 99")) << general["changes"].dump();
  EXPECT_LT(general["id"].get<int>(), city["id"].get<int>());

  const auto cityId = city["id"].get<int>();
  auto r = run({"history", "undo", std::to_string(cityId)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file(), afterGeneral);
  h = history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0]["undo_of"], cityId);
  EXPECT_EQ(h[0]["kind"], "undo");
  EXPECT_TRUE(hasChange(h[0], "도시 5 도시5 · 금 12345 → " + std::to_string(oldGold))) << h[0]["changes"].dump();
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
  testing::setEnv("XDG_DATA_HOME", (data.path() / "file"));
  auto r = run({"general", "set", "--slot", "3", "42", "loyalty=99"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("변경 기록"), std::string::npos) << r.err;
  EXPECT_EQ(file(), original);
}

// The history's place never depends on the folder the program starts in: with
// no home (and a relative XDG_DATA_HOME, which does not count) nothing is
// written, the message says why, and no history appears in the current folder.
TEST_F(CliHistory, WithoutAHomeNothingIsWrittenAndNoHistoryLandsInTheCurrentFolder) {
  const char* oldHome = std::getenv("HOME");
  const std::string home = oldHome ? oldHome : "";
  const auto oldCwd = std::filesystem::current_path();
  testing::TempDir cwd;
  std::filesystem::current_path(cwd.path());
#ifdef _WIN32
  // Windows finds the user's folders without HOME: the history goes to
  // %LOCALAPPDATA%\Ternolk (here a folder of the test's own), never into the current folder.
  const char* oldLocal = std::getenv("LOCALAPPDATA");
  const std::string local = oldLocal ? oldLocal : "";
  testing::TempDir appData;
  testing::setEnv("LOCALAPPDATA", appData.path());
#endif
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative-data"}) {
    testing::unsetEnv("HOME");
    if (xdg) testing::setEnv("XDG_DATA_HOME", xdg);
    else testing::unsetEnv("XDG_DATA_HOME");
    auto r = run({"general", "set", "--slot", "3", "42", "loyalty=99"});
#ifdef _WIN32
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(appData.path() / "Ternolk")) << (xdg ? xdg : "unset");
#else
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("변경 기록을 둘 폴더를 찾을 수 없어 쓰지 않았습니다"), std::string::npos) << r.err;
    EXPECT_EQ(file(), original);
#endif
    // Reading needs no history: it still works, and finds none (on Windows the one written above).
    EXPECT_EQ(run({"general", "show", "--slot", "3", "42"}).exitCode, 0);
    const auto h = run({"history", "--json"});
    EXPECT_EQ(h.exitCode, 0) << h.err;
#ifdef _WIN32
    EXPECT_FALSE(json::parse(h.out).empty());
#else
    EXPECT_EQ(json::parse(h.out).size(), 0u);
#endif
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << (xdg ? xdg : "unset");
  }
  std::filesystem::current_path(oldCwd);
#ifdef _WIN32
  if (oldLocal) testing::setEnv("LOCALAPPDATA", local);
  else testing::unsetEnv("LOCALAPPDATA");
#endif
  if (oldHome) testing::setEnv("HOME", home);
  testing::setEnv("XDG_DATA_HOME", data.path());
}

// Two ternolk-cli processes at once, each changing one field of the same
// general 50 times: each reads the record, changes its field and writes it
// back, so without one writer at a time one's change would be lost.
TEST_F(CliHistory, TwoProgramsWritingTheSameRecordLoseNoChangeAndNoEntry) {
  // Each runs through 50 values its field does not hold yet, so every write changes a byte.
  const auto before = json::parse(run({"general", "show", "--slot", "3", "42", "--json"}).out);
  const int warBase = before["war"].get<int>() <= 50 ? 50 : 0,
            loyaltyBase = before["loyalty"].get<int>() <= 50 ? 50 : 0;
  // Two threads, each starting the program 50 times one after the other.
  auto writer = [&](const std::string& key, int base, std::string& refused) {
    for (int i = 1; i <= 50; ++i) {
      auto r = run({"general", "set", "--slot", "3", "42", key + "=" + std::to_string(i + base)});
      if (r.exitCode != 0) refused += key + " " + std::to_string(i) + ": " + r.err;
    }
  };
  std::string warRefused, loyaltyRefused;
  std::thread war(writer, "war", warBase, std::ref(warRefused));
  std::thread loyalty(writer, "loyalty", loyaltyBase, std::ref(loyaltyRefused));
  war.join();
  loyalty.join();
  EXPECT_EQ(warRefused + loyaltyRefused, "");  // no write refused

  const auto now = json::parse(run({"general", "show", "--slot", "3", "42", "--json"}).out);
  EXPECT_EQ(now["war"], warBase + 50);
  EXPECT_EQ(now["loyalty"], loyaltyBase + 50);

  // Every write once, and each entry's bytes before are what the one before left.
  json h = history();
  ASSERT_EQ(h.size(), 100u);
  Bytes replay = original;
  for (auto it = h.rbegin(); it != h.rend(); ++it)
    for (const auto& a : (*it)["areas"]) {
      const auto off = a["offset"].get<std::size_t>();
      const auto n = a["before"].get<std::string>().size() / 2;
      ASSERT_EQ(toHex(ByteSpan(replay).subspan(off, n)), a["before"]) << "entry #" << (*it)["id"];
      Bytes after(n);
      const std::string hex = a["after"];
      for (std::size_t k = 0; k < n; ++k)
        after[k] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * k, 2), nullptr, 16));
      std::copy(after.begin(), after.end(), replay.begin() + static_cast<std::ptrdiff_t>(off));
    }
  EXPECT_EQ(replay, file());

  // Undone newest first, the file is the original again.
  Journal journal(dataDirectory());
  History undo(journal, g.folder().withJournal(&journal));
  for (const auto& e : h) ASSERT_TRUE(undo.undo(e["id"].get<std::int64_t>())) << e["id"];
  EXPECT_EQ(file(), original);
}

// The database is data: what is stored there never leads a write outside the
// game folder, and a damaged text never breaks the listing.
TEST_F(CliHistory, EntriesNamingAPathOrCarryingBrokenTextAreNeverObeyed) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const Bytes saved = file();
  const auto victim = data.path() / "victim.sav";
  testing::writeFile(victim, Bytes(64, 0x11));
  testing::writeFile(data.path() / "ternolk" / "originals-victim", Bytes(64, 0x22));
  {
    auto db = Database::open(data.path() / "ternolk" / storeKey(g.fx.path()) / "history.sqlite3");
    ASSERT_TRUE(db);
    ASSERT_TRUE((*db)->exec(
        "INSERT INTO entries(id, time, file, description, kind, undo_of, state) "
        "VALUES(500, '2026-12-14T15:02:11', '../victim.sav', 'x', 'write', NULL, 'done');"
        "INSERT INTO areas(entry, seq, offset, before, after) VALUES(500, 0, 0, X'33', X'11');"
        "INSERT INTO originals(file, stored, size, time) VALUES('../victim.sav', '../../originals-victim', 64, 't');"
        "UPDATE entries SET description = CAST(X'ff41c0' AS TEXT) WHERE id = 1;"));
  }
  EXPECT_EQ(run({"history", "undo", "500"}).exitCode, 2);
  EXPECT_EQ(run({"history", "original", "../victim.sav"}).exitCode, 1);
  EXPECT_EQ(testing::readFile(victim), Bytes(64, 0x11));
  EXPECT_EQ(file(), saved);

  auto r = run({"history", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json h = json::parse(r.out);
  ASSERT_EQ(h.size(), 1u);  // the entry naming a path is not listed
  EXPECT_EQ(h[0]["description"],
            "\xEF\xBF\xBD"
            "A"
            "\xEF\xBF\xBD");
  EXPECT_NE(r.err.find("UTF-8"), std::string::npos) << r.err;
}

// A write a stop left half done is not buried by the next command's write:
// that one is refused until the user chose repair or keep.
TEST_F(CliHistory, AWriteOverAnUnfinishedOneIsRefusedUntilTheUserDecides) {
  testing::setEnv("TERNOLK_TEST_STOP_AT", "mid-write");
  auto r = run({"general", "set", "--slot", "3", "42", "loyalty=99", "city=9"});
  testing::unsetEnv("TERNOLK_TEST_STOP_AT");
  ASSERT_NE(r.exitCode, 0);
  const Bytes torn = file();
  ASSERT_NE(torn, original);

  r = run({"general", "set", "--slot", "3", "42", "charm=7"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("끝나지 않은 쓰기"), std::string::npos) << r.err;
  EXPECT_EQ(file(), torn);

  const json h = history();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["state"], "pending");
  ASSERT_EQ(run({"history", "repair", std::to_string(h[0]["id"].get<int>())}).exitCode, 0);
  EXPECT_EQ(file(), original);
  EXPECT_EQ(run({"general", "set", "--slot", "3", "42", "charm=7"}).exitCode, 0);
}

// A lock file that cannot be opened (a folder in its place) is no lock:
// writes are refused naming it; reads go on.
TEST_F(CliHistory, AWriteLockThatCannotBeOpenedRefusesTheWrite) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const Bytes saved = file();
  const auto lock = data.path() / "ternolk" / storeKey(g.fx.path()) / "write.lock";
  std::filesystem::remove(lock);
  std::filesystem::create_directories(lock);
  auto r = run({"general", "set", "--slot", "3", "42", "loyalty=50"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(lock.string()), std::string::npos) << r.err;
  EXPECT_EQ(file(), saved);
  r = run({"general", "show", "--slot", "3", "42", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["loyalty"], 99);
}

// A damaged entry (its before- and after-bytes of different lengths) is
// listed with a note, never read past its end and never undone.
TEST_F(CliHistory, ADamagedEntryIsListedWithANoteAndNeverUndone) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const auto db = data.path() / "ternolk" / storeKey(g.fx.path()) / "history.sqlite3";
  {
    auto d = Database::open(db);
    ASSERT_TRUE(d);
    ASSERT_TRUE((*d)->exec("UPDATE areas SET before = x''"));
  }
  const Bytes saved = file();
  auto r = run({"history"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("손상된 기록"), std::string::npos) << r.out;
  const json h = history();
  ASSERT_EQ(h.size(), 1u);
  r = run({"history", "undo", std::to_string(h[0]["id"].get<int>())});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("#" + std::to_string(h[0]["id"].get<int>())), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(db.string()), std::string::npos) << r.err;
  EXPECT_EQ(file(), saved);
}

// A database from before originals had digests: reads use it as it is (and
// add nothing to it), its original is checked by size and restores; the next
// write gives it the column, and new originals get their digest.
TEST_F(CliHistory, ADatabaseWithoutDigestsStillComparesAndRestores) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const auto dir = data.path() / "ternolk" / storeKey(g.fx.path());
  const auto columns = [&] {
    std::vector<std::string> out;
    auto d = Database::openReadOnly(dir / "history.sqlite3");
    EXPECT_TRUE(d.ok());
    if (d.ok())
      for (auto c = (*d)->prepare("PRAGMA table_info(originals)"); c.step();) out.push_back(c.text(1));
    return out;
  };
  const auto has = [](const std::vector<std::string>& v, const char* name) {
    return std::find(v.begin(), v.end(), name) != v.end();
  };
  {
    auto d = Database::open(dir / "history.sqlite3");
    ASSERT_TRUE(d.ok());
    auto row = (*d)->prepare("SELECT sha256 FROM originals WHERE file = 'svd_02.sav' COLLATE NOCASE");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), sha256Hex(original));
    ASSERT_TRUE((*d)->exec("ALTER TABLE originals DROP COLUMN sha256").ok());
  }
  ASSERT_FALSE(has(columns(), "sha256"));

  auto r = run({"general", "diff", "--slot", "3", "--with-original"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("→ 99"), std::string::npos) << r.out;  // the loyalty written, against the original
  EXPECT_FALSE(has(columns(), "sha256")) << "a read changed the database's shape";
  const auto kept = dir / "originals" / "svd_02.sav";
  const Bytes keptBytes = testing::readFile(kept);
  std::filesystem::resize_file(kept, 100);
  r = run({"general", "diff", "--slot", "3", "--with-original"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("svd_02.sav"), std::string::npos) << r.err;
  testing::writeFile(kept, keptBytes);

  r = run({"history", "original", "svd_02.sav"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file(), original);
  EXPECT_TRUE(has(columns(), "sha256"));
  Bytes slot1 = original;
  slot1[save::generalOffset(42)] ^= 1;  // a file of its own, first written now
  testing::writeFile(g.fx.file("svd_00.sav"), slot1);
  ASSERT_EQ(run({"general", "set", "--slot", "1", "42", "loyalty=98"}).exitCode, 0);
  auto d = Database::openReadOnly(dir / "history.sqlite3");
  ASSERT_TRUE(d.ok());
  auto row = (*d)->prepare("SELECT file, sha256 FROM originals ORDER BY file");
  std::map<std::string, std::string> digests;
  while (row.step()) digests[row.text(0)] = row.isNull(1) ? "(none)" : row.text(1);
  EXPECT_EQ(digests["svd_02.sav"], "(none)");
  EXPECT_EQ(digests["svd_00.sav"], sha256Hex(slot1));
}

// A database cut to nothing while originals are kept: said, not shown as a
// history that is merely empty.
TEST_F(CliHistory, AHistoryCutToNothingIsSaidSo) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  const auto dir = data.path() / "ternolk" / storeKey(g.fx.path());
  std::filesystem::resize_file(dir / "history.sqlite3", 0);
  for (const char* f : {"history.sqlite3-wal", "history.sqlite3-shm"}) std::filesystem::remove(dir / f);
  auto r = run({"history", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::array());
  EXPECT_NE(r.err.find("svd_02.sav"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("history.sqlite3"), std::string::npos) << r.err;
}

// After a stop in the middle of a write, reads of that file say that what
// they show may be half-written, and how to settle it.
TEST_F(CliHistory, ReadsOverAnUnfinishedWriteWarn) {
  {
    testing::setEnv("TERNOLK_TEST_STOP_AT", "mid-write");
    auto r = run({"general", "set", "--slot", "3", "42", "loyalty=99", "city=9"});
    testing::unsetEnv("TERNOLK_TEST_STOP_AT");
    ASSERT_NE(r.exitCode, 0);
  }
  const json h = history();
  ASSERT_EQ(h.size(), 1u);
  const std::string id = std::to_string(h[0]["id"].get<int>());
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"general", "show", "--slot", "3", "42"},
                                             {"general", "list", "--slot", "3", "--json"},
                                             {"slots", "--json"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("#" + id), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("history repair " + id), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("history keep " + id), std::string::npos) << r.err;
  }
  // Reads of other files say nothing.
  auto r = run({"item", "list", "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("#" + id), std::string::npos) << r.err;
  ASSERT_EQ(run({"history", "keep", id}).exitCode, 0);
  r = run({"general", "show", "--slot", "3", "42"});
  EXPECT_EQ(r.err, "");
}

// A read that waits for another writer and gives up says it did not read;
// it never meant to write.
TEST_F(CliHistory, AReadThatFindsTheFolderBusySaysItDidNotRead) {
  ASSERT_EQ(run({"general", "set", "--slot", "3", "42", "loyalty=99"}).exitCode, 0);
  Journal other(data.path() / "ternolk");
  const auto folder = gamefiles::GameFolder(g.fx.path()).withJournal(&other);
  gamefiles::WriteLock held(folder);  // another program in the middle of a save
  ASSERT_TRUE(held.status());
  auto r = run({"general", "show", "--slot", "3", "42"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.find("쓰지 않았습니다"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("읽지 않았습니다"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ternolk::history
