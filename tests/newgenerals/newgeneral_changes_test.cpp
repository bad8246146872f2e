// The words the history gives for writes of the new-general editor: scenario
// general records of D_sce.s8 and new-general system records of svd_sys.sav.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "changes/describers.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/newgeneral_offsets.h"
#include "gamefiles/write_journal.h"
#include "history/history.h"
#include "history/journal.h"
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_fixture.h"
#include "newgenerals/newgeneral_module.h"
#include "newgenerals/newgeneral_store.h"
#include "support/test_support.h"
#include "kinds/kind_registry.h"

namespace ternolk::changes {
namespace {
using history::Area;
using newgenerals::NewGeneralValues;
using newgenerals::Table;
namespace sc = gamefiles::scenario;
namespace sy = gamefiles::sysfile;

std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> pattern(int seed) {
  std::array<std::uint8_t, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = static_cast<std::uint8_t>((i * 13 + static_cast<std::size_t>(seed)) % 256);
  return r;
}

// 관우 운장, born 190, 용맹 and 돌격 level 1.
NewGeneralValues sample() {
  NewGeneralValues v;
  v.names = {"관", "우", "운장"};
  v.birthYear = 190;
  v.abilities = {70, 60, 50, 40};
  v.experience = {3, 4, 5, 6};
  v.skills[records::buttonOfSkill(0)] = true;
  v.tactics[0] = 1;
  v.face = 600;
  return v;
}

Bytes encoded(Table t, const NewGeneralValues& v, int seed = 1) {
  if (t == Table::System) {
    auto r = newgenerals::encodeSystem(v, pattern<newgenerals::kSystemRecordSize>(seed));
    EXPECT_TRUE(r) << r.error().message;
    return Bytes(r->begin(), r->end());
  }
  auto r = newgenerals::encodeScenario(v, pattern<newgenerals::kScenarioRecordSize>(seed));
  EXPECT_TRUE(r) << r.error().message;
  return Bytes(r->begin(), r->end());
}

std::uint64_t recordOffset(Table t, int n) {
  return t == Table::System ? sy::kRecords + sy::kRecordSize * static_cast<std::uint64_t>(n) : sc::generalOffset(n);
}
const char* fileOf(Table t) { return t == Table::System ? "svd_sys.sav" : "d_sce.s8"; }

struct Case {
  const char* what;
  Table table;
  std::function<void(NewGeneralValues&)> edit;
  std::vector<std::string> lines;
};

TEST(NewGeneralWords, EachSavedFieldIsNamedInWords) {
  const int skillSinsan = 25, skillYongmaeng = 0;
  const std::vector<Case> cases = {
      {"scenario war", Table::Scenario, [](auto& v) { v.abilities[0] = 99; }, {"무력 70 → 99"}},
      {"scenario birth, the year itself", Table::Scenario, [](auto& v) { v.birthYear = 181; }, {"출생 190 → 181"}},
      {"scenario face", Table::Scenario, [](auto& v) { v.face = 12; }, {"얼굴 600 → 12"}},
      {"scenario surname", Table::Scenario, [](auto& v) { v.names[0] = "장"; }, {"성 관 → 장"}},
      {"scenario skills",
       Table::Scenario,
       [&](auto& v) {
         v.skills[records::buttonOfSkill(skillYongmaeng)] = false;
         v.skills[records::buttonOfSkill(skillSinsan)] = true;
       },
       {"특기 +신산 −용맹"}},
      {"scenario tactic level", Table::Scenario, [](auto& v) { v.tactics[0] = 3; }, {"전법 돌격 1 → 3"}},
      {"scenario tactic learned", Table::Scenario, [](auto& v) { v.tactics[14] = 6; }, {"전법 공성 0 → 6"}},
      {"system skill set",
       Table::System,
       [&](auto& v) { v.skills[records::buttonOfSkill(skillSinsan)] = true; },
       {"특기 +신산"}},
      // The full name and the second copy of the abilities follow silently.
      {"system given name", Table::System, [](auto& v) { v.names[1] = "비"; }, {"명 우 → 비"}},
      {"system courtesy name cleared", Table::System, [](auto& v) { v.names[2] = ""; }, {"자 운장 → (없음)"}},
      {"system war", Table::System, [](auto& v) { v.abilities[0] = 99; }, {"무력 70 → 99"}},
      {"system charm and its experience",
       Table::System,
       [](auto& v) {
         v.abilities[3] = 41;
         v.experience[3] = 100;
       },
       {"매력 40 → 41", "매력 경험치 6 → 100"}},
      {"system birth, stored less 100", Table::System, [](auto& v) { v.birthYear = 191; }, {"출생 190 → 191"}},
      {"system face", Table::System, [](auto& v) { v.face = 745; }, {"얼굴 600 → 745"}},
      {"system tactic", Table::System, [](auto& v) { v.tactics[0] = 6; }, {"전법 돌격 1 → 6"}},
  };
  const auto words = tables::allDescribers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewGeneralValues v = sample();
    const Bytes before = encoded(c.table, v);
    c.edit(v);
    const Bytes after = encoded(c.table, v);
    const auto lines = words.describe(fileOf(c.table), {Area{recordOffset(c.table, 7), before, after}});
    // Every line names the record, with the name it has after the change: a
    // scenario general by his list position (his number), a system record
    // without a folder to list by its record number.
    const std::string prefix = std::string(c.table == Table::System ? "신장수 7번 레코드 " : "신장수 7 ") + v.names[0] +
                               v.names[1] + (v.names[2].empty() ? "" : " " + v.names[2]) + " · ";
    std::vector<std::string> expected;
    for (const auto& l : c.lines) expected.push_back(prefix + l);
    EXPECT_EQ(lines, expected) << join(lines);
  }
}

TEST(NewGeneralWords, SystemBytesThatDoNotFollowTheirFieldsGetTheirOwnLine) {
  // A record whose full name and ability copy were stale before the save.
  Bytes before = encoded(Table::System, sample());
  const Bytes stale = testing::cp949Field("장비", records::kFullNameSize);
  std::copy(stale.begin(), stale.end(), before.begin() + newgenerals::kSystemFullName);
  before[newgenerals::kSystemAbilityCopy + 1] = 5;
  NewGeneralValues v = sample();
  v.abilities[0] = 99;
  const Bytes after = encoded(Table::System, v);
  const auto lines =
      tables::allDescribers().describe("SVD_SYS.SAV", {Area{recordOffset(Table::System, 0), before, after}});
  EXPECT_EQ(lines, (std::vector<std::string>{"신장수 0번 레코드 관우 운장 · 전체 이름 장비 → 관우",
                                             "신장수 0번 레코드 관우 운장 · 무력 70 → 99",
                                             "신장수 0번 레코드 관우 운장 · 지력 사본 5 → 60"}))
      << join(lines);
}

TEST(NewGeneralWords, AreasOverSeveralRecordsOrPartOfOneNameWhatTheyHold) {
  NewGeneralValues v = sample();
  Bytes before = encoded(Table::Scenario, v, 1), second = encoded(Table::Scenario, v, 2);
  before.insert(before.end(), second.begin(), second.end());
  Bytes after = before;
  after[newgenerals::fieldOf(Table::Scenario, newgenerals::newGeneralRow("war"))->offset] = 80;
  after[sc::kGeneralSize + newgenerals::kScenarioTactics + 1] = 2;  // 난격 level 3
  auto lines = tables::allDescribers().describe("D_sce.s8", {Area{sc::generalOffset(596), before, after}});
  EXPECT_EQ(lines,
            (std::vector<std::string>{"신장수 596 관우 운장 · 무력 70 → 80", "신장수 597 관우 운장 · 전법 난격 0 → 3"}))
      << join(lines);

  // One byte: the field it holds, named by the record's number alone; a
  // partly written name part stays a byte line.
  const auto war = newgenerals::fieldOf(Table::System, newgenerals::newGeneralRow("war"))->offset;
  lines = tables::allDescribers().describe("svd_sys.sav",
                                           {Area{recordOffset(Table::System, 99) + war, Bytes{70}, Bytes{71}}});
  EXPECT_EQ(lines, std::vector<std::string>{"신장수 99번 레코드 · 무력 70 → 71"});
  lines = tables::allDescribers().describe("svd_sys.sav",
                                           {Area{recordOffset(Table::System, 99), Bytes{0xb0}, Bytes{0xb1}}});
  EXPECT_EQ(lines, std::vector<std::string>{"바이트 " + std::to_string(recordOffset(Table::System, 99)) + ": b0 → b1"});
  // Past the scenario table: no general record.
  lines = tables::allDescribers().describe("D_sce.s8", {Area{sc::generalOffset(598) + 45, Bytes{1}, Bytes{2}}});
  EXPECT_EQ(lines, std::vector<std::string>{"바이트 " + std::to_string(sc::generalOffset(598) + 45) + ": 01 → 02"});
}

// A save of the editor through the journal: every changed byte is named.
TEST(NewGeneralWords, EditorSavesThroughTheJournalLeaveNoByteUnnamed) {
  testing::TempDir data;
  testing::FixtureFolder game;
  game.writeScenario();
  game.writeSys();
  history::Journal journal(data.path() / "ternolk");
  const auto folder = gamefiles::GameFolder(game.path()).withJournal(&journal);
  const auto words = tables::allDescribers();
  auto newest = [&] {
    auto all = history::History(journal, folder).entries();
    EXPECT_TRUE(all && !all->empty());
    return all->front();
  };

  auto sys = newgenerals::readSystemRecord(folder, 4);
  ASSERT_TRUE(sys);
  NewGeneralValues v = sample();
  auto bytes = newgenerals::encodeSystem(v, *sys);
  ASSERT_TRUE(bytes) << bytes.error().message;
  ASSERT_TRUE(newgenerals::saveSystemRecord(folder, {4, *sys, v, newgenerals::allFields()},
                                            newgenerals::saveDescription(Table::System, 4, "관우")));
  v.skills[records::buttonOfSkill(25)] = true;
  v.names[0] = "장";
  ASSERT_TRUE(newgenerals::saveSystemRecord(folder, {4, *bytes, v, newgenerals::allFields()},
                                            newgenerals::saveDescription(Table::System, 4, "장우")));
  auto e = newest();
  EXPECT_EQ(e.description, "신장수 4 장우");
  EXPECT_EQ(words.describe(e), (std::vector<std::string>{"신장수 4번 레코드 장우 운장 · 성 관 → 장",
                                                         "신장수 4번 레코드 장우 운장 · 특기 +신산"}));

  auto scen = newgenerals::readScenarioRecord(folder, 12);
  ASSERT_TRUE(scen);
  NewGeneralValues s = newgenerals::decodeScenario(*scen);
  const int oldWar = s.abilities[0], oldLevel = s.tactics[2];
  s.abilities[0] = oldWar == 99 ? 98 : 99;
  s.tactics[2] = oldLevel == 4 ? 5 : 4;
  // Only these are written: the fixture's pattern lies outside some ranges.
  newgenerals::FieldSet fields;
  fields.set(newgenerals::bit(newgenerals::newGeneralRow("war")))
      .set(newgenerals::bit(newgenerals::newGeneralRow("tactics")));
  auto sbytes = newgenerals::encodeScenario(s, *scen, fields);
  ASSERT_TRUE(sbytes) << sbytes.error().message;
  ASSERT_TRUE(newgenerals::saveScenarioRecord(folder, {12, *scen, s, fields}, "시나리오 장수 12"));
  const auto lines = words.describe(newest());
  const ByteSpan named(*sbytes);
  const auto& at = newgenerals::kScenarioNameOffsets;
  const std::string p =
      "신장수 12 " + gamefiles::shownName(named.subspan(at[0], 4), named.subspan(at[1], 4), named.subspan(at[2], 4)) +
      " · ";
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), p + l) != lines.end(); };
  EXPECT_TRUE(has("무력 " + std::to_string(oldWar) + " → " + std::to_string(s.abilities[0]))) << join(lines);
  EXPECT_TRUE(has("전법 교란 " + std::to_string(oldLevel) + " → " + std::to_string(s.tactics[2]))) << join(lines);
  for (const auto& l : lines) EXPECT_EQ(l.find("바이트 "), std::string::npos) << join(lines);
}

// The history names a general as the kind's list, `show` and diff do: by his
// list position (an unused record before him takes none) and his full name
// with the courtesy name, from one caption rule. What it stores is unchanged.
TEST(NewGeneralWords, HistoryNamesAGeneralByHisListPositionAndFullName) {
  testing::TempDir data;
  testing::FixtureFolder game;
  game.writeScenario();
  game.setScenarioGeneralName(5, "석", "목", "원백");
  newgenerals::testfx::writeEmptySys(game);
  newgenerals::testfx::setSystemName(game, 2, "김", "뢰", "");
  newgenerals::testfx::setSystemName(game, 5, "석", "철", "원백");
  history::Journal journal(data.path() / "ternolk");
  const auto folder = gamefiles::GameFolder(game.path()).withJournal(&journal);
  auto table = tables::openNewGenerals(folder);
  ASSERT_TRUE(table) << table.error().message;
  const auto caption = [&](int position) {
    const int row = (*table)->rowOf(position);
    EXPECT_GE(row, 0) << position;
    return row < 0 ? std::string() : (*table)->recordCaption(row);
  };
  ASSERT_EQ(caption(601), "신장수 601 석철 원백");
  ASSERT_EQ(caption(5), "신장수 5 석목 원백");

  const auto words = tables::allDescribers(folder);
  auto newest = [&] {
    auto all = history::History(journal, folder).entries();
    EXPECT_TRUE(all && !all->empty());
    return all->front();
  };
  newgenerals::FieldSet war;
  war.set(newgenerals::bit(newgenerals::newGeneralRow("war")));

  struct Save {
    const char* what;
    Table table;
    int record, position;
  };
  for (const Save& c : {Save{"system record 5, the second listed", Table::System, 5, 601},
                        Save{"system record 2 without a courtesy name", Table::System, 2, 600},
                        Save{"scenario general 5", Table::Scenario, 5, 5}}) {
    SCOPED_TRACE(c.what);
    if (c.table == Table::System) {
      auto r = newgenerals::readSystemRecord(folder, c.record);
      ASSERT_TRUE(r);
      NewGeneralValues v = newgenerals::decodeSystem(*r);
      v.abilities[0] = v.abilities[0] == 77 ? 78 : 77;
      ASSERT_TRUE(newgenerals::saveSystemRecord(folder, {c.record, *r, v, war}, "신장수 저장"));
    } else {
      auto r = newgenerals::readScenarioRecord(folder, c.record);
      ASSERT_TRUE(r);
      NewGeneralValues v = newgenerals::decodeScenario(*r);
      v.abilities[0] = v.abilities[0] == 77 ? 78 : 77;
      ASSERT_TRUE(newgenerals::saveScenarioRecord(folder, {c.record, *r, v, war}, "시나리오 장수 저장"));
    }
    const auto e = newest();
    const auto lines = words.describe(e);
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) EXPECT_EQ(l.substr(0, l.find(" · ")), caption(c.position)) << join(lines);
    EXPECT_EQ(e.description, c.table == Table::System ? "신장수 저장" : "시나리오 장수 저장");
  }
  // Without the folder the list cannot be read: a system record is said by
  // its record number, as one, never as a position.
  auto all = history::History(journal, folder).entries();
  ASSERT_TRUE(all && all->size() == 3);
  const auto captionWithoutFolder = [&](const history::Entry& e) {
    const auto lines = tables::allDescribers().describe(e);
    return lines.empty() ? std::string() : lines[0].substr(0, lines[0].find(" · "));
  };
  EXPECT_EQ(captionWithoutFolder((*all)[0]), "신장수 5 석목 원백");
  EXPECT_EQ(captionWithoutFolder((*all)[1]), "신장수 2번 레코드 김뢰");
}

}  // namespace
}  // namespace ternolk::changes
