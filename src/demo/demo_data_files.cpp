// The scenario file, the new-general file, the save slots and the program
// placeholder of the demo folder.
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "demo/demo_files.h"
#include "demo/demo_random.h"
#include "gamefiles/cp949.h"
#include "gamefiles/save_map.h"
#include "records/codings.h"

namespace ternolk::demo {

namespace sv = gamefiles::save;
namespace sc = gamefiles::scenario;
namespace sy = gamefiles::sysfile;
using gamefiles::kNoForce;

namespace {

void putText(Bytes& b, std::size_t off, const std::string& utf8, std::size_t width) {
  auto field = cp949::encodeField(utf8, width);
  if (field) std::copy(field->begin(), field->end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}

void putU8(Bytes& b, std::size_t off, int v) { ternolk::putU8(b, off, static_cast<std::uint8_t>(v)); }

// The record of `size` bytes at `off`, for the shared record codings.
MutableByteSpan recordAt(Bytes& b, std::size_t off, std::size_t size) { return MutableByteSpan(b).subspan(off, size); }

// Skills and tactics as the game's codings store them; the roster keeps
// skills as a set of skill numbers.
void putSkills(MutableByteSpan r, std::size_t off, records::SkillCoding coding, std::uint32_t skills) {
  records::encodeSkills(r, off, coding, records::skillsOfNumbers(skills));
}

template <std::size_t N>
void putBytes(Bytes& b, std::size_t off, const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(off));
}
// Demo names are short Korean names that every coding can hold.
void putNamePart(Bytes& b, std::size_t off, const std::string& part) {
  if (auto bytes = records::encodeNamePart(part)) putBytes(b, off, *bytes);
}

// First 60 bytes of a system record and the whole of a save block share these fields.
void putNewGeneralHead(Bytes& b, std::size_t off, const DemoGeneral& g) {
  putNamePart(b, off + 0, g.surname);
  putNamePart(b, off + 5, g.given);
  putNamePart(b, off + 10, g.courtesy);
  if (auto name = records::encodeFullName(g.surname, g.given)) putBytes(b, off + 26, *name);
  putU8(b, off + 36, g.birth - 100);
  for (int i = 0; i < 4; ++i) putU8(b, off + 37 + static_cast<std::size_t>(i), g.ability[i]);
  putI16(b, off + 48, static_cast<std::int16_t>(g.face));
}

void fillNoise(Rng& rng, Bytes& b, std::size_t from, std::size_t to, int max) {
  for (std::size_t i = from; i < to; ++i) b[i] = static_cast<std::uint8_t>(rng.range(0, max));
}

// How long a general lives; the same in every save.
int deathAge(int general) {
  Rng rng(0xDEADu, static_cast<std::uint64_t>(general));
  return 52 + rng.range(0, 26);
}

// Force numbers whose map colours are easy to tell apart (the table also has
// near-twins such as 10 and 15, 20 and 0, and 25 repeats 23).
const std::vector<int> kForceNumbers = {0, 1, 2, 3, 6, 7, 8, 9, 11, 12, 13, 14, 19, 21, 23};

// The force group's five statuses, then the no-force group's five, in the order of their lists.
enum Status { Ruler, CorpsCommander, Governor, Strategist, Officer, Chieftain, Companion, Free, Dead, Unfound };

void putStatus(MutableByteSpan record, Status s) {
  const bool withForce = s <= Officer;
  records::encodeStatus(record, withForce, withForce ? s : s - Chieftain);
}

struct SaveGeneral {
  const DemoGeneral* who = nullptr;
  int force = kNoForce;                   // force number
  int forceIndex = -1;                    // index into the slot's forces
  Status status = Unfound;
  int city = 0;                           // 0..49
};

struct Force {
  int number = 0;
  int ruler = -1;        // general number
  int capital = 0;       // city index
  double weight = 1.0;
  std::vector<int> cities;
};

double cityDistance(int a, int b) {
  const auto& c = demoCities();
  double dx = c[a].x - c[b].x, dy = c[a].y - c[b].y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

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

Bytes buildScenarioFile(const Roster& roster) {
  Bytes b(kScenarioFileSize, 0);
  const auto& cities = demoCities();
  for (int n = 0; n < kCityCount; ++n) {
    std::size_t off = sc::kCityNames + sc::kCityNameRecordSize * static_cast<std::size_t>(n);
    putU16(b, off, static_cast<std::uint16_t>(n + 1));
    putText(b, off + 2, cities[n].name, 12);
  }
  for (int i = 0; i < kItemCount; ++i) {
    const auto& it = roster.items[i];
    std::size_t off = sc::kItems + sc::kItemSize * static_cast<std::size_t>(i);
    putU8(b, off, i);
    putText(b, off + 1, it.name, 13);
    putU8(b, off + 14, it.kind);
    putU8(b, off + 15, it.picture);
    putU8(b, off + 16, it.unknown1);
    putU8(b, off + 17, it.power);
    putU8(b, off + 18, it.skill);
    putU8(b, off + 19, it.unknown2);
    putU8(b, off + 20, it.unknown3);
  }
  Rng rng(0x5CE0u);
  for (int g = 0; g < kScenarioGeneralCount; ++g) {
    const auto& gen = roster.generals[g];
    std::size_t off = sc::generalOffset(g);
    putU16(b, off, static_cast<std::uint16_t>(g));
    putNamePart(b, off + 2, gen.surname);
    fillNoise(rng, b, off + 6, off + 18, 0);
    putNamePart(b, off + 18, gen.given);
    putNamePart(b, off + 34, gen.courtesy);
    putI16(b, off + 39, static_cast<std::int16_t>(gen.face));
    putI16(b, off + 41, static_cast<std::int16_t>(gen.birth));
    putU8(b, off + 43, rng.range(0, 49));  // carried: some per-general trait
    for (int i = 0; i < 4; ++i) putU8(b, off + 45 + static_cast<std::size_t>(i), gen.ability[i]);
    fillNoise(rng, b, off + 49, off + 59, 15);
    const auto record = recordAt(b, off, sc::kGeneralSize);
    putSkills(record, 59, records::SkillCoding::Scenario, gen.skills);
    records::encodeTactics(record, 64, records::TacticCoding::Bytes, gen.tactics);
  }
  return b;
}

Bytes buildSystemFile(const Roster& roster) {
  Bytes b(kSystemFileSize, 0);
  const std::string_view tag = "TERNOLK-DEMO";
  std::copy(tag.begin(), tag.end(), b.begin());
  Rng rng(0x5E5u);
  for (std::size_t r = 0; r < roster.newGenerals.size(); ++r) {
    const auto& g = roster.newGenerals[r];
    std::size_t off = sy::kRecords + sy::kRecordSize * r;
    if (g.surname.empty()) continue;
    putNewGeneralHead(b, off, g);
    for (int i = 0; i < 4; ++i) {
      putU8(b, off + 62 + static_cast<std::size_t>(i), g.ability[i]);
      putU8(b, off + 66 + static_cast<std::size_t>(i), rng.range(0, 60));
    }
    const auto record = recordAt(b, off, sy::kRecordSize);
    putSkills(record, 116, records::SkillCoding::Saved, g.skills);
    records::encodeTactics(record, 120, records::TacticCoding::Nibbles, g.tactics);
  }
  return b;
}

Bytes buildSaveFile(const Roster& roster, const SlotPlan& plan) {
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
    double score = w->ability[3] * 2.0 + w->ability[2] + w->ability[0] * 0.5 +
                   (w->type == Archetype::Ruler ? 60 : 0) + rng.uniform(0, 40);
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
      s.city = rng.chance(0.3) || cs.empty() ? forces[f].capital : cs[static_cast<std::size_t>(rng.range(0, static_cast<int>(cs.size()) - 1))];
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
    int best = *std::max_element(list.begin(), list.end(), [&](int a, int b2) {
      return all[a].who->ability[1] < all[b2].who->ability[1];
    });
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
  std::size_t h = sv::kHeader;
  putU8(b, h + 0, year - 100);
  putU8(b, h + 1, plan.startYear - 100);
  putU8(b, h + 2, plan.forces);
  putU8(b, h + 5, (plan.advanced ? 0x20 : 0) | (plan.fictional ? 0x08 : 0) | 0x01);
  putI16(b, h + 6, static_cast<std::int16_t>(player));
  putU8(b, h + 15, (plan.month << 4) | (plan.digit & 0x0F));

  // ---- general records and locations ----
  for (int n = 0; n < gamefiles::kGeneralCount; ++n) {
    const auto& s = all[n];
    std::size_t off = sv::generalOffset(n);
    std::size_t loc = sv::locationOffset(n);
    Rng g(0x6E11u + static_cast<std::uint64_t>(plan.digit), static_cast<std::uint64_t>(n));
    putU16(b, loc, static_cast<std::uint16_t>(s.city * 16 + g.range(0, 15)));
    putU8(b, loc + 2, g.range(0, 3));
    putU8(b, loc + 3, 0);
    const auto record = recordAt(b, off, sv::kGeneralSize);
    putU8(b, off + 0, s.force);
    if (!s.who) {
      putStatus(record, Unfound);  // an unused number
      continue;
    }
    const auto& w = *s.who;
    bool serving = s.forceIndex >= 0;
    int age = year - w.birth;
    int service = serving ? g.range(0, std::clamp(age - 16, 0, 20)) : 0;
    if (serving) putU8(b, off + 1, (year - 99) - service);
    int grown = std::clamp((year - plan.startYear) / 2, 0, 6);
    for (int i = 0; i < 4; ++i) {
      putU8(b, off + 2 + static_cast<std::size_t>(i), std::min(100, w.ability[i] + g.range(0, grown)));
      putU8(b, off + 6 + static_cast<std::size_t>(i), s.status == Unfound ? 0 : g.range(0, 99));
    }
    bool living = s.status != Dead && s.status != Unfound;
    putU8(b, off + 10, s.status == Ruler ? 100 : serving ? g.range(58, 100) : 0);
    putU8(b, off + 11, living ? g.range(40, 160) : 0);
    int merit = serving ? std::min(65535, service * g.range(200, 900) + g.range(0, 400)) : living ? g.range(0, 500) : 0;
    int office = std::clamp(merit / 1800, 0, 8);
    putU8(b, off + 12, serving ? std::min(255, 20 + office * 25 + g.range(0, 15)) : 0);
    fillNoise(g, b, off + 13, off + 34, 31);
    putU16(b, off + 34, static_cast<std::uint16_t>(merit));
    fillNoise(g, b, off + 36, off + 38, 15);
    int fame = living ? std::min(65535, (w.ability[0] + w.ability[1] + w.ability[2] + w.ability[3]) * g.range(3, 12) +
                                            merit / 4)
                      : 0;
    putU16(b, off + 38, static_cast<std::uint16_t>(fame));
    fillNoise(g, b, off + 40, off + 50, 15);
    putU8(b, off + 50, g.range(0, 3));  // carried low bits
    putU8(b, off + 51, g.range(0, 63) << 2);
    putStatus(record, s.status);
    records::setOfficeGrade(record, s.status == Ruler ? 8 : office);
    fillNoise(g, b, off + 52, off + 56, 15);
    putSkills(record, 56, records::SkillCoding::Saved, w.skills);
    records::encodeTactics(record, 60, records::TacticCoding::Nibbles, w.tactics);
    fillNoise(g, b, off + 68, off + 80, 15);
    int money = s.status == Ruler ? g.range(3000, 9500) : serving ? g.range(100, 3000) : living ? g.range(0, 800) : 0;
    putI16(b, off + 80, static_cast<std::int16_t>(money));
    fillNoise(g, b, off + 82, off + 88, 15);
  }

  // ---- new-general save blocks ----
  for (std::size_t j = 0; j < plan.blocks.size(); ++j)
    if (plan.blocks[j] >= 0) putNewGeneralHead(b, sv::newGeneralBlockOffset(static_cast<int>(j)), joined[j]);

  // ---- cities ----
  for (int c = 0; c < kCityCount; ++c) {
    std::size_t off = sv::cityOffset(c + 1);
    bool owned = cityOwnerEntry[c] != kNoForce;
    bool capital = std::find(capitals.begin(), capitals.end(), c) != capitals.end() && owned;
    Rng g(0xC17Eu + static_cast<std::uint64_t>(plan.digit), static_cast<std::uint64_t>(c));
    putU8(b, off, cityOwnerEntry[c]);
    fillNoise(g, b, off + 1, off + 6, 9);
    putU16(b, off + 6, static_cast<std::uint16_t>(g.range(300, 2500) * (capital ? 3 : 1)));
    for (int i = 0; i < 5; ++i) putU16(b, off + 8 + 2 * static_cast<std::size_t>(i), static_cast<std::uint16_t>(g.range(80, 999)));
    fillNoise(g, b, off + 18, off + 36, 20);
    putU32(b, off + 36, static_cast<std::uint32_t>(owned ? g.range(800, 30000) : g.range(100, 3000)));
    putU32(b, off + 40, static_cast<std::uint32_t>(owned ? g.range(8000, 300000) : g.range(1000, 40000)));
    putU32(b, off + 44, static_cast<std::uint32_t>(owned ? g.range(2000, 60000) * (capital ? 2 : 1) : g.range(0, 3000)));
    fillNoise(g, b, off + 48, off + 56, 9);
  }

  // ---- owner table (written after the cities: its first bytes share city 50's tail) ----
  for (int k = 0; k <= kNoForce; ++k) {
    std::size_t off = sv::ownerEntryOffset(k);
    bool used = k < static_cast<int>(ownerForce.size());
    putU8(b, off + 3, used ? forces[static_cast<std::size_t>(ownerForce[static_cast<std::size_t>(k)])].number : kNoForce);
    if (used) {
      const auto& fc = forces[static_cast<std::size_t>(ownerForce[static_cast<std::size_t>(k)])];
      putU16(b, off + 4, static_cast<std::uint16_t>(fc.ruler));
      putU8(b, off + 6, fc.capital);
    }
  }

  // ---- support blocks ----
  for (int k = 1; k <= 8; ++k) fillNoise(rng, b, sv::supportBlockOffset(k), sv::supportBlockOffset(k) + sv::kSupportBlockSize, 24);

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
