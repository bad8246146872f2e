// ternolk-cli KIND diff on demo folders.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <functional>
#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "platform/text_path.h"
#include "support/test_support.h"

namespace ternolk {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Maps each regular file's path, relative to dir, to its bytes. Two snapshots are therefore
// unequal when a file is added, removed, renamed or changed in content; an empty directory does
// not show.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = testing::readFile(e.path());
  return files;
}

// Each test works on a demo folder of its own, so a set made in one test cannot show up in the
// differences another one expects.
class CliDiff : public ::testing::Test {
protected:
  // The demo command creates the game data itself, so it goes straight to runCli, without the
  // --game that run() puts in front.
  void SetUp() override { ASSERT_EQ(testing::runCli({"demo", game.path().string()}).exitCode, 0); }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", game.path().string()});
    return testing::runCli(args);
  }
  // The exit code is checked first so that stderr is reported even when the output is no JSON, on
  // which the parse throws and ends the test.
  json runJson(const std::vector<std::string>& args) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(r.out);
  }
  // What the history keeps, so a test can say no command left a trace there.
  std::map<std::string, Bytes> dataHome() const { return snapshot(std::getenv("XDG_DATA_HOME")); }
  testing::TempDir game;
};

// The diff an independent reader expects from two `list --json` documents.
json expectedDiff(const json& here, const json& there, const std::string& keyName) {
  std::map<long long, json> other;
  for (const auto& r : there) other[r[keyName].get<long long>()] = r;
  json out = json::array();
  for (const auto& r : here) {
    const auto it = other.find(r[keyName].get<long long>());
    if (it == other.end()) {
      out.push_back({{keyName, r[keyName]}, {"name", r["name"]}, {"key", nullptr}, {"before", false}, {"after", true}});
      continue;
    }
    for (auto f = r.begin(); f != r.end(); ++f) {
      if (f.key() == keyName || f.value() == it->second[f.key()]) continue;
      out.push_back({{keyName, r[keyName]},
                     {"name", r["name"]},
                     {"key", f.key()},
                     {"before", it->second[f.key()]},
                     {"after", f.value()}});
    }
    other.erase(it);
  }
  for (const auto& [k, r] : other)
    out.push_back({{keyName, k}, {"name", r["name"]}, {"key", nullptr}, {"before", true}, {"after", false}});
  return out;
}

TEST_F(CliDiff, TwoSavesGiveExactlyTheirDifferingFieldsAndNothingIsWritten) {
  const auto files = snapshot(game.path());
  const auto data = dataHome();
  // Diffs first: no other command has touched the history's folder yet.
  std::map<std::string, json> diffs;
  for (const std::string kind : {"general", "city"})
    diffs[kind] = runJson({kind, "diff", "--slot", "1", "--with-slot", "2", "--json"});
  auto r = run({"general", "diff", "--slot", "1", "--with-slot", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both checks come before the list commands below, so a file written by a diff cannot be put
  // down to them.
  EXPECT_EQ(snapshot(game.path()), files);
  EXPECT_EQ(dataHome(), data);

  for (const std::string kind : {"general", "city"}) {
    const json one = runJson({kind, "list", "--slot", "1", "--json"});
    const json two = runJson({kind, "list", "--slot", "2", "--json"});
    const json& diff = diffs[kind];
    json want = expectedDiff(one, two, "number");
    // Order: list order, then show's keys; the independent reader keeps list
    // order but not key order, so compare as sets per record.
    auto key = [](const json& e) { return e.dump(); };
    // Objects of this JSON type keep their keys sorted, so equal entries dump to equal text and
    // can be compared as strings.
    std::set<std::string> got, expected;
    for (const auto& e : diff) got.insert(key(e));
    for (const auto& e : want) expected.insert(key(e));
    EXPECT_EQ(got, expected) << kind;
    EXPECT_FALSE(diff.empty()) << kind;
    // The sets above say nothing about order, so it is checked here. Equal neighbours are allowed
    // because a record has one entry for each field that differs.
    for (std::size_t i = 1; i < diff.size(); ++i) EXPECT_LE(diff[i - 1]["number"], diff[i]["number"]) << kind;
  }
  // The words: one line per record.
  EXPECT_EQ(r.out.rfind("장수 ", 0), 0u) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find(" → "), std::string::npos);
}

TEST_F(CliDiff, WithOriginalListsExactlyTheSetsMade) {
  auto r = run({"general", "diff", "--slot", "1", "--with-original"});
  EXPECT_EQ(r.exitCode, 1) << r.err;  // nothing changed yet: no original kept
  EXPECT_NE(r.err.find("svd_00.sav"), std::string::npos) << r.err;

  const json before = runJson({"general", "show", "--slot", "1", "42", "--json"});
  // The new value must differ from the present one, or the set would leave nothing to find: 99
  // becomes 98, and anything else becomes 99.
  const int war = before["war"] == 99 ? 98 : 99;
  ASSERT_EQ(run({"general", "set", "--slot", "1", "42", "war=" + std::to_string(war)}).exitCode, 0);
  ASSERT_EQ(run({"general", "set", "--slot", "1", "7", "loyalty=3", "money=-5"}).exitCode, 0);
  // This set takes no slot. It must appear in the newgeneral diff and stay out of the general diff
  // of slot 1.
  ASSERT_EQ(run({"newgeneral", "set", "600", "charm=1"}).exitCode, 0);
  const auto files = snapshot(game.path());
  // Taken after the sets, which may write to the history themselves; from here on only diffs and
  // their reads run.
  const auto data = dataHome();

  const json diff = runJson({"general", "diff", "--slot", "1", "--with-original", "--json"});
  std::set<std::string> got;
  // One "number key" string per entry makes the check exact: an extra field, a missing one or a
  // wrong record each changes the set.
  for (const auto& e : diff) got.insert(std::to_string(e["number"].get<int>()) + " " + e["key"].get<std::string>());
  EXPECT_EQ(got, (std::set<std::string>{"7 loyalty", "7 money", "42 war"}));
  for (const auto& e : diff) {
    if (e["number"] != 42) continue;
    EXPECT_EQ(e["after"], war);
    EXPECT_EQ(e["before"], before["war"]);
  }
  const json ng = runJson({"newgeneral", "diff", "--with-original", "--json"});
  ASSERT_EQ(ng.size(), 1u) << ng.dump();
  EXPECT_EQ(ng[0]["position"], 600);
  EXPECT_EQ(ng[0]["key"], "charm");
  EXPECT_EQ(ng[0]["after"], 1);
  // The cities of that save are in the same file: they did not change.
  EXPECT_EQ(runJson({"city", "diff", "--slot", "1", "--with-original", "--json"}), json::array());
  EXPECT_EQ(snapshot(game.path()), files);
  EXPECT_EQ(dataHome(), data);
}

TEST_F(CliDiff, AnotherFolderAndRefusals) {
  testing::TempDir other;
  ASSERT_EQ(testing::runCli({"demo", other.path().string()}).exitCode, 0);
  EXPECT_EQ(runJson({"item", "diff", "--slot", "1", "--with-folder", other.path().string(), "--json"}), json::array());
  ASSERT_EQ(testing::runCli({"--game", other.path().string(), "item", "set", "3", "power=1"}).exitCode, 0);
  const json items = runJson({"item", "diff", "--with-folder", other.path().string(), "--json"});
  ASSERT_EQ(items.size(), 1u) << items.dump();
  EXPECT_EQ(items[0]["position"], 3);
  EXPECT_EQ(items[0]["before"], 1);

  struct Case {
    std::vector<std::string> args;
    int exit;
  };
  const Case cases[] = {
      {{"general", "diff", "--with-slot", "2"}, 2},  // no --slot
      {{"general", "diff", "--slot", "1"}, 2},       // nothing to compare with
      {{"general", "diff", "--slot", "1", "--with-slot", "2", "--with-original"}, 2},
      {{"general", "diff", "--slot", "1", "--with-slot", "10"}, 2},
      {{"newgeneral", "diff", "--with-slot", "2"}, 2},
      {{"general", "diff", "--slot", "1", "--with-folder", (other.path() / "nowhere").string()}, 1},
      {{"city", "diff", "--slot", "9", "--with-slot", "1"}, 1},  // slot 9 has no file in the demo
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exit) << c.args[1] << " " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
}

// A side whose files the tables would read as invented records (numbered names,
// no new generals) is refused, naming the file and the side; nothing is
// written and nothing printed on stdout.
TEST_F(CliDiff, ASideThatCannotBeReadWholeIsRefusedNamingFileAndSide) {
  testing::TempDir other;
  ASSERT_EQ(testing::runCli({"demo", other.path().string()}).exitCode, 0);
  const fs::path sys = other / "svd_sys.sav", scen = other / "D_sce.s8";
  const Bytes sysBytes = testing::readFile(sys), scenBytes = testing::readFile(scen);
  auto restore = [&] {
    fs::remove_all(sys);
    fs::remove_all(scen);
    testing::writeFile(sys, sysBytes);
    testing::writeFile(scen, scenBytes);
  };
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::vector<std::string> args;
    std::string file, side;
  };
  const std::string dir = other.path().string();
  const std::vector<Case> cases = {
      {"scenario file missing there",
       [&] { fs::remove(scen); },
       {"general", "diff", "--slot", "1", "--with-folder", dir},
       "D_sce.s8",
       "비교하는 쪽"},
      {"scenario file missing there, cities",
       [&] { fs::remove(scen); },
       {"city", "diff", "--slot", "1", "--with-folder", dir},
       "D_sce.s8",
       "비교하는 쪽"},
      {"scenario file short there",
       [&] { fs::resize_file(scen, 9271 + 79 * 300); },
       {"general", "diff", "--slot", "1", "--with-folder", dir},
       "D_sce.s8",
       "비교하는 쪽"},
      {"system file empty",
       [&] { fs::resize_file(sys, 0); },
       {"newgeneral", "diff", "--with-folder", dir},
       "svd_sys.sav",
       "비교하는 쪽"},
      {"system file short",
       [&] { fs::resize_file(sys, 24 + 148 * 3); },
       {"newgeneral", "diff", "--with-folder", dir},
       "svd_sys.sav",
       "비교하는 쪽"},
      {"system file a folder",
       [&] {
         fs::remove(sys);
         fs::create_directory(sys);
       },
       {"newgeneral", "diff", "--with-folder", dir},
       "svd_sys.sav",
       "비교하는 쪽"},
#ifndef _WIN32  // Windows has no FIFOs
      {"system file a FIFO",
       [&] {
         fs::remove(sys);
         ASSERT_EQ(::mkfifo(sys.c_str(), 0644), 0);
       },
       {"newgeneral", "diff", "--with-folder", dir},
       "svd_sys.sav",
       "비교하는 쪽"},
#endif
      {"system file missing",
       [&] { fs::remove(sys); },
       {"newgeneral", "diff", "--with-folder", dir},
       "svd_sys.sav",
       "비교하는 쪽"},
      {"folder missing",
       [&] {},
       {"general", "diff", "--slot", "1", "--with-folder", (other / "nowhere").string()},
       "nowhere",
       "비교하는 쪽"},
  };
  const auto files = snapshot(game.path());
  for (const auto& c : cases) {
    c.spoil();
    const auto there = snapshot(other.path());
    auto r = run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.file), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.side), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(snapshot(other.path()), there) << c.what;
    EXPECT_EQ(snapshot(game.path()), files) << c.what;
    restore();
  }
  // This side's scenario file gone: named as this side's.
  const Bytes mine = testing::readFile(game / "D_sce.s8");
  fs::remove(game / "D_sce.s8");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"general", "diff", "--slot", "1", "--with-slot", "2"},
        std::vector<std::string>{"city", "diff", "--slot", "1", "--with-folder", dir}}) {
    auto r = run(args);
    EXPECT_EQ(r.exitCode, 1) << args[0] << ": " << r.err;
    EXPECT_EQ(r.err.rfind("이쪽", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("D_sce.s8"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  testing::writeFile(game / "D_sce.s8", mine);
}

// A file whose kept original is no longer there whole, or no longer the bytes
// it was when kept: its changes cannot be shown, so the comparison fails naming
// it, and `history original` refuses to write it back.
TEST_F(CliDiff, WithOriginalRefusesALostOriginalNamingTheFile) {
  ASSERT_EQ(run({"general", "set", "--slot", "1", "42", "war=3"}).exitCode, 0);
  ASSERT_EQ(run({"newgeneral", "set", "600", "charm=1"}).exitCode, 0);
  fs::path kept;
  for (const auto& e : fs::recursive_directory_iterator(std::getenv("XDG_DATA_HOME")))
    if (e.path().filename() == "svd_00.sav" && e.path().parent_path().filename() == "originals") kept = e.path();
  ASSERT_FALSE(kept.empty());
  const Bytes original = testing::readFile(kept);
  testing::TempDir aside;
  testing::writeFile(aside / "copy", original);
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"removed", [&] { fs::remove(kept); }},
      {"short", [&] { fs::resize_file(kept, 100); }},
      {"same size, 4 bytes changed",
       [&] {
         Bytes damaged = original;
         for (std::size_t i = 5000; i < 5004; ++i) damaged[i] ^= 0xff;
         testing::writeFile(kept, damaged);
       }},
#ifndef _WIN32  // Windows has no FIFOs
      {"a FIFO",
       [&] {
         fs::remove(kept);
         ASSERT_EQ(::mkfifo(kept.c_str(), 0644), 0);
       }},
#endif
#ifndef _WIN32  // Windows lets no ordinary user make a symbolic link
      {"a link to a copy",
       [&] {
         fs::remove(kept);
         fs::create_symlink(aside / "copy", kept);
       }},
#endif
      {"a folder",
       [&] {
         fs::remove(kept);
         fs::create_directory(kept);
       }},
  };
  for (const auto& c : cases) {
    c.spoil();
    const auto files = snapshot(game.path());
    for (const std::string kind : {"general", "city"}) {
      auto r = run({kind, "diff", "--slot", "1", "--with-original"});
      EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.err;
      EXPECT_NE(r.err.find("svd_00.sav"), std::string::npos) << c.what << ": " << r.err;
      EXPECT_EQ(r.out, "") << c.what;
    }
    auto h = run({"history", "original", "svd_00.sav"});
    EXPECT_EQ(h.exitCode, 1) << c.what << ": " << h.err;
    EXPECT_NE(h.err.find("svd_00.sav"), std::string::npos) << c.what << ": " << h.err;
    EXPECT_EQ(snapshot(game.path()), files) << c.what;
    fs::remove_all(kept);
    testing::writeFile(kept, original);
  }
  // Another file's original, whole, still compares.
  const json ng = runJson({"newgeneral", "diff", "--with-original", "--json"});
  EXPECT_EQ(ng.size(), 1u) << ng.dump();
}

// The parts of a line after the record's name: a diff's "장수 42 조운: a, b",
// the history's "장수 42 조운 · a" lines of one entry.
std::multiset<std::string> partsOfDiff(const std::string& line) {
  std::multiset<std::string> out;
  std::string rest = line.substr(line.find(": ") + 2);
  for (std::size_t at = 0;;) {
    const auto comma = rest.find(", ", at);
    out.insert(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) return out;
    at = comma + 2;
  }
}

// The same change reads alike in `diff` and in `history`: plain values,
// references, coded values and empty ones, over the kinds.
TEST_F(CliDiff, TextSaysEachChangeInTheHistorysWords) {
  struct Case {
    std::vector<std::string> set;   // after KIND set
    std::vector<std::string> diff;  // after KIND diff
    // Said by diff alone: a shown value whose bytes the set left as they were
    // (an office reads as none without a force).
    std::multiset<std::string> shownOnly{};
  };
  const std::vector<std::string> slot{"--slot", "1"};
  const Case cases[] = {
      {{"city", "set", "--slot", "1", "5", "gold=12345"}, slot},                        // plain
      {{"general", "set", "--slot", "1", "42", "years_in_service=5", "city=7"}, slot},  // coded, reference
      {{"general", "set", "--slot", "1", "7", "force=none", "status=재야"}, slot, {"직위 칠품관 → 없음"}},  // empty
      {{"item", "set", "5", "skill=용맹"}, {}},                                                             // from none
      {{"general", "set", "--slot", "1", "43", "war=99", "loyalty=100"}, slot},                             // two plain
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set[0] + " " + c.set.back());
    testing::TempDir before;
    // Entry by entry: copying a folder into one that exists fails on Windows.
    for (const auto& e : fs::directory_iterator(game.path()))
      fs::copy(e.path(), before.path() / e.path().filename(), fs::copy_options::recursive);
    auto set = run(c.set);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const json history = runJson({"history", "--json"});
    ASSERT_FALSE(history.empty());
    std::multiset<std::string> said;
    for (const auto& line : history[0]["changes"]) {
      const std::string l = line.get<std::string>();
      said.insert(l.substr(l.find(" · ") + std::string(" · ").size()));
    }
    std::vector<std::string> args{c.set[0], "diff", "--with-folder", platform::utf8Path(before.path())};
    args.insert(args.end(), c.diff.begin(), c.diff.end());
    auto d = run(args);
    ASSERT_EQ(d.exitCode, 0) << d.err;
    ASSERT_FALSE(d.out.empty());
    ASSERT_EQ(std::count(d.out.begin(), d.out.end(), '\n'), 1) << d.out;
    said.insert(c.shownOnly.begin(), c.shownOnly.end());
    EXPECT_EQ(partsOfDiff(d.out.substr(0, d.out.size() - 1)), said) << d.out;
  }
}

}  // namespace
}  // namespace ternolk
