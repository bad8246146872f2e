// The scenario file, the new-general file, the save slots and the program
// placeholder of the demo folder.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "cities/city_record.h"
#include "demo/demo_files.h"
#include "demo/demo_random.h"
#include "gamefiles/cp949.h"
#include "gamefiles/save_header.h"
#include "gamefiles/save_header_offset.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/owner_offsets.h"
#include "gamefiles/item_offsets.h"
#include "gamefiles/newgeneral_offsets.h"
#include "generals/general_record.h"
#include "items/item_record.h"
#include "newgenerals/newgeneral_record.h"
#include "records/codings.h"

namespace ternolk::demo {

namespace sv = gamefiles::save;
namespace sc = gamefiles::scenario;
namespace sy = gamefiles::sysfile;
using gamefiles::kNoForce;

namespace {

// Text that cannot be encoded leaves the field as it was, which is zero bytes in a freshly made
// buffer.
void putText(Bytes& b, std::size_t off, const std::string& utf8, std::size_t width) {
  auto field = cp949::encodeField(utf8, width);
  if (field) std::copy(field->begin(), field->end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}

void putU8(Bytes& b, std::size_t off, int v) { ternolk::putU8(b, off, static_cast<std::uint8_t>(v)); }

// Copies the whole array without a bounds check, so off + N must lie within b.
template <std::size_t N>
void putRecord(Bytes& b, std::size_t off, const std::array<std::uint8_t, N>& record) {
  std::copy(record.begin(), record.end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}

// Where a plain field's bytes end: carried bytes lie between fields.
std::size_t endOf(const records::FieldSpec& f) { return f.offset + static_cast<std::size_t>(f.width); }

// A demo general as the new-general records hold it; the codecs write it.
newgenerals::NewGeneralValues newGeneralValues(const DemoGeneral& g) {
  newgenerals::NewGeneralValues v;
  v.names = {g.surname, g.given, g.courtesy};
  v.birthYear = g.birth;
  for (int i = 0; i < 4; ++i) v.abilities[i] = g.ability[i];
  v.skills = records::skillsOfNumbers(g.skills);
  v.tactics = g.tactics;
  v.face = g.face;
  return v;
}

// Carried bytes nobody interprets, so that saves keep them as read.
void fillNoise(Rng& rng, MutableByteSpan b, std::size_t from, std::size_t to, int max) {
  for (std::size_t i = from; i < to; ++i) b[i] = static_cast<std::uint8_t>(rng.range(0, max));
}

// How long a general lives; the same in every save.
int deathAge(int general) {
  // Seeded by the general alone and not by slot, so someone dead in one save is not alive in a
  // later one. The age falls in 52..78.
  Rng rng(0xDEADu, static_cast<std::uint64_t>(general));
  return 52 + rng.range(0, 26);
}

// Force numbers whose map colours are easy to tell apart (the table also has
// near-twins such as 10 and 15, 20 and 0, and 25 repeats 23).
const std::vector<int> kForceNumbers = {0, 1, 2, 3, 6, 7, 8, 9, 11, 12, 13, 14, 19, 21, 23};

// The force group's five statuses, then the no-force group's five, in the order of their lists.
enum Status { Ruler, CorpsCommander, Governor, Strategist, Officer, Chieftain, Companion, Free, Dead, Unfound };

// The entry of the status in its group's list.
int statusEntry(Status s) { return s <= Officer ? s : s - Chieftain; }

struct SaveGeneral {
  const DemoGeneral* who = nullptr;
  int force = kNoForce;  // force number
  int forceIndex = -1;   // index into the slot's forces
  Status status = Unfound;
  int city = 0;  // 0..49
};

struct Force {
  int number = 0;
  int ruler = -1;   // general number
  int capital = 0;  // city index
  double weight = 1.0;
  std::vector<int> cities;
};

double cityDistance(int a, int b) {
  const auto& c = demoCities();
  double dx = c[a].x - c[b].x, dy = c[a].y - c[b].y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// blocks[j] is an index into the roster's new generals, or -1 for an empty block, and its general
// is number 600 + j. playerBlock must name a filled block. In the last plan block 3 holds new
// general 0, so the player is 603.
const std::vector<SlotPlan>& demoSlots() {
  using P = SlotPlan::Player;
  static const std::vector<SlotPlan> slots = {
      {0, 184, 185, 4, false, false, 12, {}, P::Ruler, 0},
      {1, 190, 191, 2, true, false, 10, {0, 1, 2}, P::Ruler, 0},
      // Blocks 0 and 3 are empty: the player is general 601 of block 1.
      {2, 194, 197, 11, true, true, 9, {-1, 4, 5, -1, 6}, P::NewGeneral, 1},
      {3, 200, 203, 6, false, true, 8, {7, 8, 9, 10, 11, 12}, P::NewGeneral, 0},
      {5, 207, 214, 9, true, false, 6, {13, 14}, P::Governor, 0},
      {6, 211, 225, 12, false, true, 4, {-1, -1, 15, 0, -1, 2}, P::NewGeneral, 3},
  };
  return slots;
}

Bytes buildProgramPlaceholder() {
  const std::string_view text =
      "Ternolk demo game folder.\r\n"
      "This file only marks the folder as a game folder; it is not a program.\r\n";
  return Bytes(text.begin(), text.end());
}

Result<Bytes> buildScenarioFile(const Roster& roster) {
  namespace ng = newgenerals;
  Bytes b(kScenarioFileSize, 0);
  const auto& cities = demoCities();
  for (int n = 0; n < kCityCount; ++n) {
    std::size_t off = sc::kCityNames + sc::kCityNameRecordSize * static_cast<std::size_t>(n);
    putU16(b, off, static_cast<std::uint16_t>(n + 1));
    putText(b, off + sc::kCityNameText, cities[n].name, sc::kCityNameTextSize);
  }
  for (int i = 0; i < kItemCount; ++i) {
    const auto& it = roster.items[i];
    items::Item item;
    item.bytes[items::kNumberOffset] = static_cast<std::uint8_t>(i);
    item.bytes[items::kPictureOffset] = static_cast<std::uint8_t>(it.picture);
    item.bytes[items::kUnknown1Offset] = it.unknown1;
    item.bytes[items::kUnknown2Offset] = it.unknown2;
    item.bytes[items::kUnknown3Offset] = it.unknown3;
    auto written = items::applyChanges(item, {it.name, it.kind, it.power, it.skill});
    if (!written) return written.error();
    putRecord(b, sc::itemOffset(i), written->bytes);
  }
  Rng rng(0x5CE0u);
  for (int g = 0; g < kScenarioGeneralCount; ++g) {
    const auto& gen = roster.generals[g];
    ng::ScenarioRecord carried{};
    const std::size_t afterSurname = ng::kScenarioNameOffsets[0] + records::kNamePartSize;
    fillNoise(rng, carried, afterSurname, ng::kScenarioNameOffsets[1], 0);
    carried[endOf(ng::scen::birth)] = static_cast<std::uint8_t>(rng.range(0, 49));  // some per-general trait
    fillNoise(rng, carried, endOf(ng::scen::charm), ng::kScenarioSkills, 15);
    auto record = ng::encodeScenario(newGeneralValues(gen), carried);
    if (!record) return record.error();
    const std::size_t off = sc::generalOffset(g);
    putRecord(b, off, *record);
    putU16(b, off, static_cast<std::uint16_t>(g));  // the record opens with its general's number
  }
  return b;
}

Result<Bytes> buildSystemFile(const Roster& roster) {
  Bytes b(kSystemFileSize, 0);
  const std::string_view tag = "TERNOLK-DEMO";
  std::copy(tag.begin(), tag.end(), b.begin());
  Rng rng(0x5E5u);
  // A record's place is its roster index, so a general without a surname leaves a zero record and
  // the ones after it keep their places. The blocks of the slot plans count by the same index.
  for (std::size_t r = 0; r < roster.newGenerals.size(); ++r) {
    const auto& g = roster.newGenerals[r];
    if (g.surname.empty()) continue;
    auto values = newGeneralValues(g);
    for (int& exp : values.experience) exp = rng.range(0, 60);
    auto record = newgenerals::encodeSystem(values, newgenerals::SystemRecord{});
    if (!record) return record.error();
    putRecord(b, sy::kRecords + sy::kRecordSize * r, *record);
  }
  return b;
}

Result<Bytes> buildSaveFile(const Roster& roster, const SlotPlan& plan) {
  Bytes b(kSaveFileSize, 0);
  Rng rng(0x5A7Eu, static_cast<std::uint64_t>(plan.digit));
  const int year = plan.year;

  // Everyone of the save: scenario generals 0..599 and new generals 600 + j.
  // A save's new generals are copies of system records, grown up by the save's year.
  std::vector<DemoGeneral> joined(plan.blocks.size());
  for (std::size_t j = 0; j < plan.blocks.size(); ++j) {
    if (plan.blocks[j] < 0) continue;
    joined[j] = roster.newGenerals[static_cast<std::size_t>(plan.blocks[j])];
    joined[j].birth = std::min(joined[j].birth, year - 18 - static_cast<int>(j % 7) * 3);
  }
  std::vector<SaveGeneral> all(gamefiles::kGeneralCount);
  for (int g = 0; g < kScenarioGeneralCount; ++g) all[g].who = &roster.generals[g];
  for (std::size_t j = 0; j < plan.blocks.size(); ++j)
    if (plan.blocks[j] >= 0) all[gamefiles::kFirstNewGeneral + j].who = &joined[j];

  std::vector<int> active;
  for (int n = 0; n < gamefiles::kGeneralCount; ++n) {
    auto& s = all[n];
    s.city = rng.range(0, kCityCount - 1);
    if (!s.who) continue;
    int age = year - s.who->birth;
    if (age < 16 && n < gamefiles::kFirstNewGeneral) s.status = Unfound;
    else if (n < gamefiles::kFirstNewGeneral && age > deathAge(n)) s.status = Dead;
    else {
      s.status = Free;
      active.push_back(n);
    }
  }

  // Rulers: the most commanding of the living, with some chance.
  std::vector<std::pair<double, int>> candidates;
  for (int n : active) {
    if (n >= gamefiles::kFirstNewGeneral) continue;
    const auto* w = all[n].who;
    double score = w->ability[3] * 2.0 + w->ability[2] + w->ability[0] * 0.5 + (w->type == Archetype::Ruler ? 60 : 0) +
                   rng.uniform(0, 40);
    candidates.push_back({-score, n});
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<int> numbers = kForceNumbers;
  rng.shuffle(numbers);

  // Capitals spread over the map: random cities kept apart, the distance
  // relaxed until every force has one.
  std::vector<Force> forces(static_cast<std::size_t>(plan.forces));
  std::vector<int> order(kCityCount);
  for (int c = 0; c < kCityCount; ++c) order[c] = c;
  rng.shuffle(order);
  std::vector<int> capitals;
  for (double apart = 110; static_cast<int>(capitals.size()) < plan.forces; apart -= 10) {
    for (int c : order) {
      if (static_cast<int>(capitals.size()) == plan.forces) break;
      bool farEnough = std::find(capitals.begin(), capitals.end(), c) == capitals.end();
      for (int k : capitals) farEnough = farEnough && cityDistance(c, k) >= apart;
      if (farEnough) capitals.push_back(c);
    }
  }
  for (int f = 0; f < plan.forces; ++f) {
    forces[f].number = numbers[f];
    forces[f].ruler = candidates[f].second;
    forces[f].capital = capitals[f];
    forces[f].weight = rng.uniform(0.7f, 1.5f);
    all[forces[f].ruler].force = forces[f].number;
    all[forces[f].ruler].forceIndex = f;
    all[forces[f].ruler].status = Ruler;
    all[forces[f].ruler].city = capitals[f];
  }

  // Cities go to the nearest capital (weighted); the remotest stay without owner.
  std::vector<int> owner(kCityCount, -1);
  std::vector<std::pair<double, int>> remoteness;
  for (int c = 0; c < kCityCount; ++c) {
    double best = 1e9;
    for (int f = 0; f < plan.forces; ++f) {
      double d = cityDistance(c, forces[f].capital) / forces[f].weight;
      if (d < best) best = d, owner[c] = f;
    }
    bool isCapital = std::find(capitals.begin(), capitals.end(), c) != capitals.end();
    if (!isCapital) remoteness.push_back({-best, c});
  }
  std::sort(remoteness.begin(), remoteness.end());
  int neutral = 3 + rng.range(0, 4) + (12 - plan.forces) / 2;
  for (int i = 0; i < neutral; ++i) owner[remoteness[static_cast<std::size_t>(i)].second] = -1;
  for (int c = 0; c < kCityCount; ++c)
    if (owner[c] >= 0) forces[static_cast<std::size_t>(owner[c])].cities.push_back(c);

  // Owner table: entry k of a force is its number; a large force also has a
  // corps with an entry of its own holding the same force number.
  std::vector<int> ownerForce;  // owner entry -> force index
  for (int f = 0; f < plan.forces; ++f) ownerForce.push_back(f);
  std::vector<int> cityOwnerEntry(kCityCount, kNoForce);
  for (int c = 0; c < kCityCount; ++c)
    if (owner[c] >= 0) cityOwnerEntry[c] = owner[c];
  std::vector<std::pair<int, int>> corps;  // (owner entry, force index)
  for (int f = 0; f < plan.forces; ++f) {
    auto& fc = forces[f];
    if (fc.cities.size() < 7) continue;
    int entry = static_cast<int>(ownerForce.size());
    ownerForce.push_back(f);
    std::vector<std::pair<double, int>> far;
    for (int c : fc.cities) far.push_back({-cityDistance(c, fc.capital), c});
    std::sort(far.begin(), far.end());
    for (std::size_t i = 0; i < fc.cities.size() / 2; ++i) cityOwnerEntry[far[i].second] = entry;
    corps.push_back({entry, f});
  }

  // Everyone else living: most serve a force, the rest roam free.
  std::vector<int> members(static_cast<std::size_t>(plan.forces), 0);
  std::vector<double> cumulative;
  double total = 0;
  for (const auto& fc : forces) cumulative.push_back(total += 1.0 + static_cast<double>(fc.cities.size()));
  for (int n : active) {
    auto& s = all[n];
    if (s.status == Ruler) continue;
    double r = rng.unit();
    if (r < 0.74) {
      double x = rng.unit() * total;
      int f = 0;
      while (cumulative[static_cast<std::size_t>(f)] < x) ++f;
      s.forceIndex = f;
      s.force = forces[f].number;
      s.status = Officer;
      const auto& cs = forces[f].cities;
      s.city = rng.chance(0.3) || cs.empty()
                   ? forces[f].capital
                   : cs[static_cast<std::size_t>(rng.range(0, static_cast<int>(cs.size()) - 1))];
      ++members[static_cast<std::size_t>(f)];
    } else if (r < 0.77) s.status = Chieftain;
    else if (r < 0.80) s.status = Companion;
    else s.status = Free;
  }

  // The player: a ruler, a governor or a new general serving the first force.
  int player = forces[0].ruler;
  if (plan.player == SlotPlan::Player::NewGeneral) {
    player = gamefiles::kFirstNewGeneral + plan.playerBlock;
    auto& s = all[player];
    s.forceIndex = 0;
    s.force = forces[0].number;
    s.status = Officer;
    s.city = forces[0].capital;
  }

  // Offices: a strategist at court and a governor in every city but the capital.
  auto memberOf = [&](int f) {
    std::vector<int> out;
    for (int n : active)
      if (all[n].forceIndex == f && all[n].status == Officer) out.push_back(n);
    return out;
  };
  for (int f = 0; f < plan.forces; ++f) {
    auto list = memberOf(f);
    if (list.empty()) continue;
    int best = *std::max_element(list.begin(), list.end(),
                                 [&](int a, int b2) { return all[a].who->ability[1] < all[b2].who->ability[1]; });
    if (best != player || plan.player != SlotPlan::Player::NewGeneral) {
      all[best].status = Strategist;
      all[best].city = forces[f].capital;
    }
    for (int c : forces[f].cities) {
      if (c == forces[f].capital) continue;
      int pick = -1, pickScore = -1;
      for (int n : memberOf(f)) {
        int score = all[n].who->ability[2] + all[n].who->ability[3] + (all[n].city == c ? 60 : 0);
        if (n == player && plan.player != SlotPlan::Player::NewGeneral) score -= 1000;
        if (score > pickScore) pickScore = score, pick = n;
      }
      if (pick < 0) break;
      all[pick].status = Governor;
      all[pick].city = c;
    }
  }
  for (auto [entry, f] : corps) {
    for (int n : memberOf(f)) {
      if (all[n].who->ability[0] + all[n].who->ability[3] < 130) continue;
      all[n].status = CorpsCommander;
      for (int c = 0; c < kCityCount; ++c)
        if (cityOwnerEntry[c] == entry) all[n].city = c;
      break;
    }
  }
  if (plan.player == SlotPlan::Player::Governor) {
    for (int n : active)
      if (all[n].status == Governor && all[n].forceIndex == 0) {
        player = n;
        break;
      }
  }

  // ---- header ----
  {
    const auto header = MutableByteSpan(b).subspan(sv::kHeader, sv::kHeaderSize);
    header[gamefiles::kHeaderFlags] = 0x01;                                          // carried flag bit
    header[gamefiles::kHeaderMonth] = static_cast<std::uint8_t>(plan.digit & 0x0F);  // carried below the month
    gamefiles::SaveHeader values;
    values.year = year;
    values.startYear = plan.startYear;
    values.forces = plan.forces;
    values.month = plan.month;
    values.advanced = plan.advanced;
    values.fictional = plan.fictional;
    values.player = player;
    gamefiles::encodeSaveHeader(header, values);
  }

  // ---- general records and locations ----
  namespace gen = generals;
  using gen::generalRow;
  constexpr std::array kAbilities = {generalRow("war"), generalRow("intelligence"), generalRow("politics"),
                                     generalRow("charm")};
  constexpr std::array kExperience = {generalRow("war_exp"), generalRow("intelligence_exp"), generalRow("politics_exp"),
                                      generalRow("charm_exp")};
  for (int n = 0; n < gamefiles::kGeneralCount; ++n) {
    const auto& s = all[n];
    Rng g(0x6E11u + static_cast<std::uint64_t>(plan.digit), static_cast<std::uint64_t>(n));
    gen::GeneralAreas carried;
    carried.number = n;
    putU16(carried.location, gen::kLocationWord, static_cast<std::uint16_t>(g.range(0, 15)));
    carried.location[gen::kLocationCarried] = static_cast<std::uint8_t>(g.range(0, 3));
    gen::GeneralValues v;
    v.force = s.force;
    v.location = s.city;
    v.status = statusEntry(s.who ? s.status : Unfound);  // a number nobody uses is not found
    gen::FieldSet fields;
    fields.set(gen::bit(generalRow("force"))).set(gen::bit(generalRow("city"))).set(gen::bit(generalRow("status")));
    if (s.who) {
      auto& r = carried.record;
      const auto& w = *s.who;
      bool serving = s.forceIndex >= 0;
      int age = year - w.birth;
      int service = serving ? g.range(0, std::clamp(age - 16, 0, 20)) : 0;
      if (serving) v.yearsInService = service;
      int grown = std::clamp((year - plan.startYear) / 2, 0, 6);
      for (int i = 0; i < 4; ++i) {
        v[kAbilities[static_cast<std::size_t>(i)]] = std::min(100, w.ability[i] + g.range(0, grown));
        v[kExperience[static_cast<std::size_t>(i)]] = s.status == Unfound ? 0 : g.range(0, 99);
      }
      bool living = s.status != Dead && s.status != Unfound;
      v[generalRow("loyalty")] = s.status == Ruler ? 100 : serving ? g.range(58, 100) : 0;
      v[generalRow("action")] = living ? g.range(40, 160) : 0;
      int merit = serving  ? std::min(65535, service * g.range(200, 900) + g.range(0, 400))
                  : living ? g.range(0, 500)
                           : 0;
      int office = std::clamp(merit / 1800, 0, 8);
      v[generalRow("salary")] = serving ? std::min(255, 20 + office * 25 + g.range(0, 15)) : 0;
      fillNoise(g, r, endOf(gen::plain::salary), gen::plain::merit.offset, 31);
      v[generalRow("merit")] = merit;
      fillNoise(g, r, endOf(gen::plain::merit), gen::plain::fame.offset, 15);
      v[generalRow("fame")] =
          living ? std::min(65535,
                            (w.ability[0] + w.ability[1] + w.ability[2] + w.ability[3]) * g.range(3, 12) + merit / 4)
                 : 0;
      fillNoise(g, r, endOf(gen::plain::fame), gen::kStatusOffset, 15);
      // The status and class bytes carry bits beside the status and office.
      r[gen::kStatusOffset] = static_cast<std::uint8_t>(g.range(0, 3));
      r[gen::kClassOffset] = static_cast<std::uint8_t>(g.range(0, 63) << 2);
      v.office = s.status == Ruler ? 8 : office;
      fillNoise(g, r, gen::kClassOffset + 1, gen::kSkillOffset, 15);
      v.skills = records::skillsOfNumbers(w.skills);
      v.tactics = w.tactics;
      const std::size_t afterTactics = gen::kTacticOffset + records::tacticBytes(records::TacticCoding::Nibbles);
      fillNoise(g, r, afterTactics, gen::plain::money.offset, 15);
      v[generalRow("money")] = s.status == Ruler ? g.range(3000, 9500)
                               : serving         ? g.range(100, 3000)
                               : living          ? g.range(0, 800)
                                                 : 0;
      fillNoise(g, r, endOf(gen::plain::money), gen::kRecordSize, 15);
      fields = gen::allFields();
      if (!serving) fields.reset(gen::bit(generalRow("years_in_service")));
    }
    auto written = gen::encodeGeneral(v, carried, year, fields);
    if (!written) return written.error();
    putRecord(b, sv::generalOffset(n), written->record);
    putRecord(b, sv::locationOffset(n), written->location);
  }

  // ---- new-general save blocks: the head of the system record they were copied from ----
  for (std::size_t j = 0; j < plan.blocks.size(); ++j) {
    if (plan.blocks[j] < 0) continue;
    auto record = newgenerals::encodeSystem(newGeneralValues(joined[j]), newgenerals::SystemRecord{});
    if (!record) return record.error();
    std::copy_n(record->begin(), gen::kBlockSize,
                b.begin() + static_cast<std::ptrdiff_t>(sv::newGeneralBlockOffset(static_cast<int>(j))));
  }

  // ---- cities ----
  using cities::CityRow;
  using cities::cityRow;
  for (int c = 0; c < kCityCount; ++c) {
    bool owned = cityOwnerEntry[c] != kNoForce;
    bool capital = std::find(capitals.begin(), capitals.end(), c) != capitals.end() && owned;
    Rng g(0xC17Eu + static_cast<std::uint64_t>(plan.digit), static_cast<std::uint64_t>(c));
    cities::CityRecord r{};
    cities::setOwnerNumber(r, cityOwnerEntry[c]);
    fillNoise(g, r, cities::kOwnerOffset + 1, cities::fieldSpec(cityRow("population")).offset, 9);
    auto put = [&](CityRow f, int stored) { cities::putStoredValue(r, f, static_cast<std::uint32_t>(stored)); };
    put(cityRow("population"), g.range(300, 2500) * (capital ? 3 : 1));
    for (int i = 1; i <= 5; ++i) put(cities::developmentField(i), g.range(80, 999));
    fillNoise(g, r, endOf(cities::fieldSpec(cityRow("technology"))), cities::fieldSpec(cityRow("gold")).offset, 20);
    put(cityRow("gold"), owned ? g.range(800, 30000) : g.range(100, 3000));
    put(cityRow("food"), owned ? g.range(8000, 300000) : g.range(1000, 40000));
    put(cityRow("soldiers"), owned ? g.range(2000, 60000) * (capital ? 2 : 1) : g.range(0, 3000));
    fillNoise(g, r, endOf(cities::fieldSpec(cityRow("soldiers"))), cities::kCityRecordSize, 9);
    putRecord(b, sv::cityOffset(c + 1), r);
  }

  // ---- owner table (written after the cities: its first bytes share city 50's tail) ----
  for (int k = 0; k <= kNoForce; ++k) {
    std::size_t off = sv::ownerEntryOffset(k);
    bool used = k < static_cast<int>(ownerForce.size());
    putU8(b, off + sv::kOwnerEntryForce,
          used ? forces[static_cast<std::size_t>(ownerForce[static_cast<std::size_t>(k)])].number : kNoForce);
    if (used) {
      const auto& fc = forces[static_cast<std::size_t>(ownerForce[static_cast<std::size_t>(k)])];
      putU16(b, off + sv::kOwnerEntryRuler, static_cast<std::uint16_t>(fc.ruler));
      putU8(b, off + sv::kOwnerEntryCapital, fc.capital);
    }
  }

  // ---- support blocks ----
  for (int k = 1; k <= 8; ++k)
    fillNoise(rng, b, sv::supportBlockOffset(k), sv::supportBlockOffset(k) + sv::kSupportBlockSize, 24);

  // ---- item owners: warriors hold weapons and horses, thinkers the books ----
  for (int i = 0; i < kItemCount; ++i) {
    const auto& it = roster.items[static_cast<std::size_t>(i)];
    int ability = it.kind <= 1 ? 0 : it.kind == 9 ? 3 : (it.kind >= 4 && it.kind <= 6) ? 1 : 2;
    int ownerNo = -1;
    if (rng.chance(0.55)) {
      int best = -1, bestScore = -1;
      for (int t = 0; t < 6; ++t) {
        int n = active[static_cast<std::size_t>(rng.range(0, static_cast<int>(active.size()) - 1))];
        int score = all[n].who->ability[ability];
        if (score > bestScore) bestScore = score, best = n;
      }
      ownerNo = best;
    }
    putI16(b, sv::itemOwnerOffset(i), static_cast<std::int16_t>(ownerNo));
  }
  return b;
}

}  // namespace ternolk::demo
