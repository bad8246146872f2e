#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "general_fixture.h"
#include "generals/general_editor.h"

namespace ternolk::generals {
namespace {

using nlohmann::json;
using testfx::GeneralFixture;
using testfx::kCurYear;
using testfx::kSlotK;
namespace save = gamefiles::save;

class CliGeneral : public ::testing::Test {
protected:
  void SetUp() override {
    g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 5, .location = 18});
    g.setGeneral({.number = 12, .force = 68, .statusClass = 1, .statusCode = 3, .officeGrade = 0});
    g.addNewGeneral(5, "오", 300, 70);
    g.setGeneral({.number = 605, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 3});
  }
  testing::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", g.fx.path().string()});
    return testing::runCli(args);
  }
  GeneralFixture g;
};

// The one number rule: `city set` answers the same texts the same way (cli_city_test.cpp).
TEST_F(CliGeneral, SetReadsNumbersByTheOneNumberRule) {
  // Halves go to the even neighbour, so 5.5 gives 6 and 2.5 gives 2. -0.4 and 100.2 would round to
  // 0 and 100 but are refused, because the range applies to the number as typed. Exponent notation
  // is refused even where its value, 100, would fit.
  const struct {
    const char* text;
    int stored;  // -1: refused with exit 2
  } cases[] = {{" 5", 5}, {"5.0", 5}, {"5.5", 6}, {"2.5", 2}, {"+7", 7}, {"-0.4", -1}, {"100.2", -1}, {"1e2", -1}};
  for (const auto& c : cases) {
    // Read anew for each case, since an accepted case has already changed the file.
    const Bytes before = testing::readFile(g.saveFile());
    auto r = run({"general", "set", "--slot", std::to_string(kSlotK), "42", std::string("war=") + c.text});
    if (c.stored < 0) {
      EXPECT_EQ(r.exitCode, 2) << c.text;
      EXPECT_NE(r.err.find("무력"), std::string::npos) << r.err;
      EXPECT_EQ(testing::readFile(g.saveFile()), before) << c.text;
    } else {
      // Fatal, because after a failed write the next check would compare with a value left by an
      // earlier case.
      ASSERT_EQ(r.exitCode, 0) << c.text << ": " << r.err;
      EXPECT_EQ(g.record(42)[2], c.stored) << c.text;
    }
  }
}

TEST_F(CliGeneral, ShowGivesTheStoredValues) {
  auto r = run({"general", "show", "--slot", "3", "42", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto d = json::parse(r.out);
  EXPECT_EQ(d["number"], 42);
  EXPECT_EQ(d["name"], "장42");
  EXPECT_EQ(d["force"], 12);
  EXPECT_EQ(d["years_in_service"], 11);
  EXPECT_EQ(d["war"], 42);
  EXPECT_EQ(d["charm_exp"], 49);
  EXPECT_EQ(d["loyalty"], 50);
  EXPECT_EQ(d["action"], 150);
  EXPECT_EQ(d["salary"], 200);
  EXPECT_EQ(d["money"], 500);
  EXPECT_EQ(d["status"], "일반");
  EXPECT_EQ(d["office"], "사품관");
  EXPECT_EQ(d["city"], 19);
  EXPECT_EQ(d["tactics"], json({5, 2, 5, 2, 5, 2, 5, 2, 5, 2, 5, 2, 5, 2, 5}));
  EXPECT_TRUE(d["skills"].is_array());
  // Null and not 0: a birth year is kept in the new-general blocks, which start at general 600.
  EXPECT_TRUE(d["birth_year"].is_null());
  EXPECT_EQ(d["face"], 42);

  r = run({"general", "show", "--slot", "3", "12", "--json"});
  d = json::parse(r.out);
  EXPECT_TRUE(d["force"].is_null());
  EXPECT_EQ(d["status"], "재야");
  EXPECT_TRUE(d["office"].is_null());

  r = run({"general", "show", "--slot", "3", "605", "--json"});
  d = json::parse(r.out);
  EXPECT_EQ(d["name"], "신오");
  EXPECT_EQ(d["birth_year"], 170);
  EXPECT_EQ(d["face"], 300);
  EXPECT_EQ(d["status"], "태수");
}

// Grade 8, the last office, is shown by show and by the table alike.
TEST_F(CliGeneral, TheHighestOfficeGradeIsShown) {
  g.setGeneral({.number = 42, .force = 12, .statusClass = 1, .statusCode = 0, .officeGrade = 8, .location = 18});
  auto r = run({"general", "show", "--slot", "3", "42", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["office"], "일품관");
  r = run({"general", "list", "--slot", "3", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)[42]["office"], "일품관");
}

TEST_F(CliGeneral, ShowKeepsUnlistedValuesAsRead) {
  auto rec = g.record(42);
  // Above the 0~100 that `set` accepts. Show reports it uncapped, whereas the editor's box would
  // display 100.
  rec[2] = 120;
  // The low two bits hold the status class; the mask keeps the other six as they were.
  rec[51] = static_cast<std::uint8_t>((rec[51] & 0xFC) | 3);  // 미발견 yet in a force
  // Two tactics share a byte, low half first, starting at byte 60, so byte 66 holds tactics 12 and
  // 13. A learned level is stored plus 7: 0xF gives 8 and 0xE gives 7, both above the 6 that `set`
  // allows.
  rec[66] = 0xEF;
  rec[56] = 0x80;
  // Clearing the middle bytes leaves three skill bits in all, one in byte 56 and two in byte 59,
  // to match the three names expected below.
  rec[57] = rec[58] = 0;
  rec[59] = 0x81;
  g.setRecord(42, rec);
  auto r = run({"general", "show", "--slot", "3", "42", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto d = json::parse(r.out);
  EXPECT_EQ(d["war"], 120);
  // Class 3 has no status entry for a general who belongs to a force, so the answer is null and
  // not a near match.
  EXPECT_TRUE(d["status"].is_null());
  EXPECT_EQ(d["tactics"][12], 8);
  EXPECT_EQ(d["tactics"][13], 7);
  EXPECT_EQ(d["skills"], json({"용맹", "상재", "귀모"}));
}

TEST_F(CliGeneral, SetChangesOnlyTheNamedFields) {
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "set", "--slot", "3", "42", "war=77", "loyalty=0", "money=-300"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes after = testing::readFile(g.saveFile());
  const auto rec = save::generalOffset(42);
  EXPECT_EQ(testing::changedOffsets(before, after),
            (std::vector<std::uint64_t>{rec + 2, rec + 10, rec + 80, rec + 81}));
  EXPECT_EQ(after[rec + 2], 77);
  EXPECT_EQ(getI16(g.record(42), 80), -300);

  // A stored value above the editor's limit is kept when another field is set.
  auto rec42 = g.record(42);
  rec42[3] = 130;
  rec42[1] = 0;  // appointment byte 0 stays 0 too
  g.setRecord(42, rec42);
  r = run({"general", "set", "--slot", "3", "42", "skills=용맹,신산", "city=50"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto now = g.record(42);
  EXPECT_EQ(now[3], 130);
  EXPECT_EQ(now[1], 0);
  EXPECT_EQ(now[56], 0x40);
  EXPECT_EQ(now[57], 0);
  EXPECT_EQ(now[58], 0);
  EXPECT_EQ(now[59], 0x80);
  EXPECT_EQ(locationIndex(g.location(42)), 49);
}

TEST_F(CliGeneral, RefusesBadValuesAndWritesNothing) {
  const Bytes before = testing::readFile(g.saveFile());
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"42", "war=50", "loyalty=101"}, 2, "충성 값이 범위(0~100)를 벗어났습니다: 101"},
      {{"42", "war=-1"}, 2, "무력 값이 범위(0~100)"},
      {{"42", "money=10001"}, 2, "소지금 값이 범위(-32768~10000)"},
      {{"42", "years_in_service=91"}, 2, "임관 값이 범위(0~90)"},
      {{"42", "city=51"}, 2, "소재 값이 범위(1~50)"},
      {{"42", "tactics=1,2,3"}, 2, "전법에는 레벨 15개"},
      {{"42", "tactics=0,0,0,0,0,0,0,0,0,0,0,0,0,0,7"}, 2, "공성 레벨 값이 범위(0~6)"},
      {{"42", "skills=용맹,날기"}, 2, "날기"},
      {{"42", "force=99"}, 2, "세력 99는 이 세이브의"},   // particles fit the word: 구 takes 는
      {{"42", "force=68", "status=재야"}, 2, "세력 68"},  // only none means no force
      {{"42", "force=68.0", "status=재야"}, 2, "세력 68.0"},
      {{"42", "force=none"}, 2, "신분을 함께 정해야"},                  // leaving the force group needs a status
      {{"42", "force=none", "status=군주"}, 2, "신분 군주는 이 세력"},  // not a no-force status
      {{"12", "office=일품관"}, 2, "직위"},                             // no office without a force
      {{"42", "birth_year=150"}, 2, "birth_year는 600번 이상의 신장수"},
      {{"605", "birth_year=99"}, 2, "출생 값이 범위(100~255)"},
      {{"605", "face=746"}, 2, "얼굴 값이 범위(0~745)"},
      {{"42", "name=x"}, 2, "알 수 없는 키"},
      {{"42", "war"}, 2, "KEY=VALUE"},
      {{"42", "war=1", "war=2"}, 2, "키 war를 두 번 적었습니다"},
      {{"700", "war=1"}, 2, "0부터 699"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"general", "set", "--slot", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
}

TEST_F(CliGeneral, ForceStatusAndOffice) {
  auto r = run({"general", "set", "--slot", "3", "12", "force=7", "status=군사", "office=삼품관"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto rec = g.record(12);
  EXPECT_EQ(rec[0], 7);
  EXPECT_EQ(statusClass(rec), 0);
  EXPECT_EQ(statusCode(rec), 3);
  // Grades rise as the number in the office name falls: 구품관 is 0, 삼품관 is 6 and 일품관 is 8.
  EXPECT_EQ(officeGrade(rec), 6);
  // Within the force group the status may stay as it is.
  r = run({"general", "set", "--slot", "3", "12", "force=30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(statusCode(g.record(12)), 3);
  r = run({"general", "set", "--slot", "3", "12", "force=none", "status=사망"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(g.record(12)[0], 68);
  // Class 2 is 사망. Giving the status in the same command is required, as the refusal of a bare
  // force=none shows.
  EXPECT_EQ(statusClass(g.record(12)), 2);
}

TEST_F(CliGeneral, FileProblemsExitWithOne) {
  std::filesystem::permissions(g.saveFile(), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const Bytes before = testing::readFile(g.saveFile());
  auto r = run({"general", "set", "--slot", "3", "42", "war=1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("svd_02.sav"), std::string::npos);
  EXPECT_EQ(testing::readFile(g.saveFile()), before);
  r = run({"general", "show", "--slot", "4", "42", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("svd_03.sav"), std::string::npos);
}

// The same edits through the CLI and through the editor's save give the same file.
TEST_F(CliGeneral, AgreesWithTheEditor) {
  GeneralFixture other;
  other.setGeneral({.number = 605, .force = 7, .statusClass = 0, .statusCode = 2, .officeGrade = 3});
  other.addNewGeneral(5, "오", 300, 70);
  testing::writeFile(other.saveFile(), testing::readFile(g.saveFile()));

  auto r = run({"general",
                "set",
                "--slot",
                "3",
                "605",
                "force=12",
                "status=군단장",
                "office=칠품관",
                "war=99",
                "intelligence=1",
                "politics=2",
                "charm=3",
                "war_exp=4",
                "intelligence_exp=5",
                "politics_exp=6",
                "charm_exp=7",
                "loyalty=8",
                "action=200",
                "salary=255",
                "merit=65535",
                "fame=256",
                "money=-32768",
                "years_in_service=30",
                "city=7",
                "skills=용맹,귀모,정찰",
                "tactics=6,0,1,2,3,4,5,6,0,0,0,0,0,0,1",
                "birth_year=255",
                "face=745"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  auto lists = other.lists();
  GeneralEditor e({other.folder(), &lists, testfx::kSlot, kCurYear});
  ASSERT_TRUE(e.open(605).ok());
  e.clickForce(0);     // 12: status becomes 일반 through the cascade
  e.clickLocation(6);  // a move makes every non-ruler 일반, so the status comes after it
  e.clickStatus(1);
  e.clickOffice(2);
  const std::pair<GeneralRow, const char*> boxes[] = {
      {generalRow("war"), "99"},         {generalRow("intelligence"), "1"}, {generalRow("politics"), "2"},
      {generalRow("charm"), "3"},        {generalRow("war_exp"), "4"},      {generalRow("intelligence_exp"), "5"},
      {generalRow("politics_exp"), "6"}, {generalRow("charm_exp"), "7"},    {generalRow("loyalty"), "8"},
      {generalRow("action"), "200"},     {generalRow("salary"), "255"},     {generalRow("merit"), "65535"},
      {generalRow("fame"), "256"},       {generalRow("money"), "-32768"},   {generalRow("years_in_service"), "30"},
      {generalRow("birth_year"), "255"},
  };
  for (const auto& [box, text] : boxes) e.setBoxText(box, text);
  for (int i = 0; i < gamefiles::kSkillCount; ++i) {
    const int s = skillOfButton(i);
    if (e.skills()[i] != (s == 0 || s == 24 || s == 21)) e.toggleSkill(i);
  }
  const int levels[] = {6, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 1};
  for (int t = 0; t < 15; ++t)
    while (e.tactics()[t] != levels[t]) e.raiseTactic(t);
  e.moveFace(8);
  ASSERT_TRUE(e.SaveJangsuRTN(605).ok());

  const Bytes viaCli = testing::readFile(g.saveFile()), viaEditor = testing::readFile(other.saveFile());
  for (auto off : testing::changedOffsets(viaCli, viaEditor))
    ADD_FAILURE() << "offset " << off << ": cli " << int(viaCli[off]) << ", editor " << int(viaEditor[off]);
}

// `general set --help` names every key the command takes with the range it accepts.
TEST_F(CliGeneral, SetHelpListsEveryKeyWithItsRange) {
  auto r = run({"general", "set", "--help"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {"war (무력) 0~100",
                           "intelligence (지력) 0~100",
                           "politics (정치력) 0~100",
                           "charm (매력) 0~100",
                           "war_exp (무력 경험치) 0~100",
                           "intelligence_exp (지력 경험치) 0~100",
                           "politics_exp (정치력 경험치) 0~100",
                           "charm_exp (매력 경험치) 0~100",
                           "loyalty (충성) 0~100",
                           "action (행동력) 0~200",
                           "salary (봉록) 0~255",
                           "merit (공적) 0~65535",
                           "fame (명성) 0~65535",
                           "money (소지금) -32768~10000",
                           "city (소재) 1~50",
                           "birth_year (출생) 100~255",
                           "face (얼굴) 0~745",
                           "years_in_service (임관) 0~",
                           "force (세력)",
                           "status (신분)",
                           "office (직위) 구품관",
                           "skills (특기)",
                           "용맹",
                           "신산",
                           "tactics (전법)"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The help's own range is the one `set` enforces.
  for (GeneralRow p : kPlainRows) {
    const auto& f = *keyRow(p).plain;
    const std::string key(f.key);
    EXPECT_EQ(run({"general", "set", "--slot", "3", "42", key + "=" + std::to_string(f.max + 1)}).exitCode, 2) << key;
    EXPECT_EQ(run({"general", "set", "--slot", "3", "42", key + "=" + std::to_string(f.min - 1)}).exitCode, 2) << key;
  }
}

}  // namespace
}  // namespace ternolk::generals
