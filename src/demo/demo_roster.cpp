#include "demo/demo_roster.h"

#include <algorithm>
#include <set>

#include "demo/demo_random.h"

namespace ternolk::demo {

namespace {

// Historical commanderies and cities of the late Han, placed so that each name
// sits where its city button lies on the editor's map (north-east at the top
// right, Yunnan at the bottom left).
const std::array<DemoCity, kCityCount> kCities = {{
    {"요동", 367, 64},  {"북평", 296, 87},  {"계", 244, 88},    {"발해", 261, 113}, {"평원", 286, 128},
    {"업", 244, 148},   {"진양", 207, 115}, {"상당", 211, 146}, {"제남", 308, 144}, {"북해", 338, 134},
    {"복양", 271, 165}, {"진류", 238, 181}, {"낭야", 322, 179}, {"소패", 300, 175}, {"초", 284, 194},
    {"허창", 250, 202}, {"여남", 271, 222}, {"낙양", 205, 183}, {"홍농", 174, 186}, {"장안", 135, 187},
    {"천수", 90, 182},  {"금성", 65, 157},  {"무위", 70, 128},  {"하비", 343, 198}, {"수춘", 309, 227},
    {"여강", 292, 254}, {"광릉", 336, 230}, {"건업", 362, 237}, {"오", 376, 269},   {"예장", 314, 285},
    {"시상", 283, 289}, {"완", 209, 209},   {"신야", 225, 227}, {"양양", 197, 240}, {"상용", 161, 228},
    {"강하", 250, 247}, {"강릉", 215, 266}, {"장사", 240, 301}, {"무릉", 191, 291}, {"계양", 246, 339},
    {"영릉", 200, 327}, {"한중", 126, 215}, {"무도", 94, 208},  {"영안", 154, 254}, {"재동", 104, 240},
    {"강주", 123, 279}, {"성도", 79, 278},  {"건녕", 88, 335},  {"영창", 28, 338},  {"운남", 46, 379},
}};

// A pick is a draw modulo the table length, so adding or removing an entry changes which names
// come out across the roster, not just the new one.
const std::vector<std::string> kSurnames = {
    "가", "감", "강", "고", "곽", "관", "구", "국", "기", "노", "뇌", "능", "당", "대", "도", "동", "두", "등",
    "마", "만", "맹", "목", "반", "방", "배", "범", "변", "봉", "부", "비", "사", "서", "석", "설", "성", "소",
    "손", "송", "순", "심", "악", "안", "양", "엄", "여", "염", "오", "왕", "요", "우", "원", "위", "유", "육",
    "윤", "이", "임", "장", "전", "정", "제", "조", "종", "주", "진", "채", "최", "추", "팽", "포", "풍", "하",
    "학", "한", "허", "형", "호", "화", "황", "후", "경", "문", "상", "탁", "번", "견", "곡", "낙",
};
const std::vector<std::string> kDoubleSurnames = {"제갈", "하후", "사마", "공손", "태사", "황보", "구양", "종리"};
const std::vector<std::string> kGivenSyllables = {
    "건", "경", "관", "광", "규", "기", "년", "달", "덕", "도", "량", "렴", "례", "룡", "림", "무", "문", "민",
    "범", "보", "복", "빈", "상", "서", "선", "성", "소", "송", "수", "숙", "순", "승", "식", "신", "악", "안",
    "언", "연", "열", "영", "오", "완", "욱", "운", "웅", "원", "위", "유", "윤", "융", "의", "익", "인", "재",
    "적", "전", "정", "제", "종", "준", "중", "지", "진", "찬", "창", "천", "청", "충", "치", "탁", "태", "통",
    "패", "평", "표", "필", "해", "헌", "현", "호", "홍", "화", "환", "황", "회", "효", "훈", "휘", "흠", "흥",
    "각", "강", "개", "겸", "곤", "굉", "기", "담", "등", "람", "랑", "로", "뢰", "린", "모", "목", "반", "방",
    "봉", "부", "비", "산", "섭", "소", "시", "암", "양", "엄", "염", "예", "온", "요", "용", "우", "잠", "장",
};
// Repeated entries are weights: 자 fills 3 of the 36 places, so it opens about one courtesy name in
// twelve.
const std::vector<std::string> kCourtesyFirst = {
    "자", "자", "자", "공", "공", "백", "백", "중", "중", "숙", "숙", "계", "원", "원", "문", "덕", "효", "의",
    "현", "유", "경", "사", "언", "군", "위", "장", "영", "정", "충", "한", "태", "홍", "세", "국", "명", "승",
};
const std::vector<std::string> kCourtesySecond = {
    "명", "룡", "장", "덕", "화", "례", "기", "달", "경", "양", "승", "공", "부", "선", "유", "평", "보", "직",
    "신", "수", "연", "휴", "흥", "안", "순", "도", "상", "란", "방", "통", "무", "위", "칙", "소", "고", "지",
    "충", "회", "약", "림", "예", "원", "효", "재", "탁", "열", "산", "거", "형", "량", "백", "종", "개", "초",
};

// Inclusive bounds, one pair for each ability slot, in the order of DemoGeneral::ability.
struct AbilityRange {
  int lo[4], hi[4];
};
AbilityRange abilityRange(Archetype t) {
  switch (t) {
    case Archetype::Warrior: return {{72, 15, 10, 30}, {100, 65, 55, 80}};
    case Archetype::Commander: return {{65, 55, 35, 55}, {95, 90, 75, 90}};
    case Archetype::Strategist: return {{10, 75, 45, 35}, {55, 100, 90, 85}};
    case Archetype::Administrator: return {{10, 55, 70, 40}, {50, 88, 98, 80}};
    case Archetype::Ruler: return {{40, 50, 55, 75}, {85, 90, 90, 100}};
    case Archetype::Balanced: return {{22, 22, 22, 25}, {74, 74, 74, 76}};
  }
  // Reached when the value matches none of the cases above.
  return {{30, 30, 30, 30}, {70, 70, 70, 70}};
}

// Mostly middling values, a few outstanding ones.
int abilityIn(Rng& rng, int lo, int hi) {
  // The mean of two draws crowds towards the middle of the range. About one value in twelve then
  // gets up to 12 extra points, which may lift it above hi, hence the clamp: 100 and 100 plus 12
  // gives 112, stored as 100.
  int a = rng.range(lo, hi), b = rng.range(lo, hi);
  return std::clamp((a + b) / 2 + (rng.chance(0.08) ? rng.range(0, 12) : 0), 1, 100);
}

// The limits are cumulative, so each share is the gap to the limit before: 28% Warrior, 12%
// Commander, 15% Strategist, 17% Administrator, 5% Ruler and the remaining 23% Balanced. A roll of
// 39 is a Commander, 40 a Strategist.
Archetype pickArchetype(Rng& rng) {
  int r = rng.range(0, 99);
  if (r < 28) return Archetype::Warrior;
  if (r < 40) return Archetype::Commander;
  if (r < 55) return Archetype::Strategist;
  if (r < 72) return Archetype::Administrator;
  if (r < 77) return Archetype::Ruler;
  return Archetype::Balanced;
}

// Entries are bit numbers for DemoGeneral::skills, so they must stay below 32. Repeats raise the
// odds: a Warrior draws bit 0 with 2 chances in 11.
std::vector<int> skillPool(Archetype t) {
  switch (t) {
    case Archetype::Warrior: return {0, 0, 11, 14, 17, 17, 18, 18, 19, 20, 21};
    case Archetype::Commander: return {0, 11, 17, 18, 19, 20, 21, 2, 9, 3};
    case Archetype::Strategist: return {1, 2, 2, 5, 12, 13, 15, 16, 23, 24, 25, 22};
    case Archetype::Administrator: return {6, 6, 7, 7, 8, 9, 10, 4, 12, 3};
    case Archetype::Ruler: return {3, 3, 11, 12, 18, 9, 6};
    case Archetype::Balanced: return {0, 4, 6, 7, 8, 9, 17, 19, 20, 21, 12, 16};
  }
  return {0};
}

// Tactic numbers count from 1. This list and the next share no number and together cover 1 to 15.
const std::vector<int> kWarTactics = {1, 2, 4, 5, 9, 10, 15};
const std::vector<int> kMindTactics = {3, 6, 7, 8, 11, 12, 13, 14};

// Reads g.type and g.ability, so both must be set before the call.
void fillSkillsAndTactics(Rng& rng, DemoGeneral& g) {
  const auto pool = skillPool(g.type);
  int total = g.ability[0] + g.ability[1] + g.ability[2] + g.ability[3];
  // A total of 300 gives 300 / 80 - 1 = 2, plus 0 to 2, so two to four draws. The lower clamp
  // guarantees a weak general at least one.
  int count = std::clamp(total / 80 - 1 + rng.range(0, 2), 1, 6);
  // The same bit may be drawn twice, so count is an upper limit on the skills gained here.
  for (int i = 0; i < count; ++i) g.skills |= 1u << rng.pick(pool);
  // The chance is rolled only when the ability reaches 95, so changing this limit also shifts the
  // later draws of the generator.
  if (g.ability[1] >= 95 && rng.chance(0.5)) g.skills |= 1u << 25;  // 신산
  if (g.ability[0] >= 95 && rng.chance(0.5)) g.skills |= 1u << 0;   // 용맹

  // Makes count picks from one list, with a level that follows the ability. Picks may repeat, so
  // fewer than count tactics may be learnt.
  auto learn = [&](const std::vector<int>& tactics, int ability, int count) {
    for (int i = 0; i < count; ++i) {
      int t = rng.pick(tactics);
      // Ability 85 gives (85 - 40) / 10 = 4, so level 3 to 5; ability 45 gives 0, which the clamp
      // raises to 1.
      int level = std::clamp((ability - 40) / 10 + rng.range(-1, 1), 1, 6);
      // Tactic t sits in slot t - 1. Taking the maximum keeps a repeated pick from lowering a
      // level already learnt.
      g.tactics[t - 1] = std::max(g.tactics[t - 1], level);
    }
  };
  int war = g.ability[0], mind = g.ability[1];
  // War 45 earns one pick and war 100 earns 1 + 55 / 12 = 5; below 45 no war tactic is learnt.
  if (war >= 45) learn(kWarTactics, war, 1 + (war - 45) / 12);
  if (mind >= 50) learn(kMindTactics, mind, 1 + (mind - 50) / 12);
}

std::string makeCourtesy(Rng& rng) {
  std::string a = rng.pick(kCourtesyFirst), b;
  // Draws again until the two syllables differ, so a courtesy name never doubles one syllable.
  do b = rng.pick(kCourtesySecond);
  while (b == a);
  return a + b;
}

// Names are drawn until surname plus given name is new to taken, which the caller shares between
// scenario and new generals. The type comes next, since it sets the ability ranges and birth
// years, and skills come last because they depend on both type and abilities.
DemoGeneral makeGeneral(Rng& rng, std::set<std::string>& taken) {
  DemoGeneral g;
  for (;;) {
    bool doubleSurname = rng.chance(0.06);
    g.surname = doubleSurname ? rng.pick(kDoubleSurnames) : rng.pick(kSurnames);
    g.given = rng.pick(kGivenSyllables);
    // Two-syllable given names were rare in the period, and never after a two-syllable surname.
    if (!doubleSurname && rng.chance(0.12)) {
      std::string second = rng.pick(kGivenSyllables);
      // Drawing the same syllable again leaves the given name at one syllable.
      if (second != g.given) g.given += second;
    }
    g.courtesy = makeCourtesy(rng);
    // The courtesy name is not part of the key, so two generals may share one. A clash discards
    // all three parts and starts over.
    if (taken.insert(g.surname + g.given).second) break;
  }
  g.type = pickArchetype(rng);
  auto range = abilityRange(g.type);
  for (int i = 0; i < 4; ++i) g.ability[i] = abilityIn(rng, range.lo[i], range.hi[i]);
  g.birth = g.type == Archetype::Ruler ? rng.range(138, 185) : rng.range(140, 207);
  fillSkillsAndTactics(rng, g);
  return g;
}

// ---- items -----------------------------------------------------------------

struct PictureRange {
  PictureKind kind;
  int first, count;
};
const PictureRange kPictureRanges[] = {
    {PictureKind::Horse, 0, 10},     {PictureKind::Sword, 10, 12},   {PictureKind::Polearm, 22, 8},
    {PictureKind::Bow, 30, 4},       {PictureKind::Map, 34, 3},      {PictureKind::Medicine, 37, 3},
    {PictureKind::Book, 40, 8},      {PictureKind::Scroll, 48, 6},   {PictureKind::Seal, 54, 5},
    {PictureKind::Treasure, 59, 13}, {PictureKind::Ornament, 72, 8},
};

// A Bow gets 30 plus 0 to 3, so 30 to 33. Nothing keeps two items from sharing a picture.
int pictureOf(Rng& rng, PictureKind kind) {
  for (const auto& r : kPictureRanges)
    if (r.kind == kind) return r.first + rng.range(0, r.count - 1);
  return 0;
}

const std::vector<std::string> kHorseA = {"적", "백", "흑", "청", "황", "자", "은", "금", "오", "화", "설", "단"};
const std::vector<std::string> kHorseB = {"풍", "운", "룡", "전", "성", "뢰", "염", "월", "영", "광", "하", "산"};
const std::vector<std::string> kHorseC = {"마", "총", "구", "기"};
const std::vector<std::string> kWeaponA = {"청", "백", "적", "흑", "금", "은", "철", "현", "자", "벽", "한", "비"};
const std::vector<std::string> kWeaponB = {"룡", "호", "봉", "린", "풍", "뢰", "월", "성", "광", "상", "혈", "영"};
const std::vector<std::string> kSwordC = {"검", "검", "도", "도", "검"};
const std::vector<std::string> kPoleC = {"창", "모", "극", "월도"};
const std::vector<std::string> kBowC = {"궁", "노", "궁"};
const std::vector<std::string> kRegions = {"기주", "청주", "서주", "예주", "양주", "형주", "익주",
                                           "연주", "유주", "병주", "옹주", "교주", "사예", "천하"};
const std::vector<std::string> kMedA = {"백초", "약왕", "청목", "운산", "선초", "목향", "단사", "영지"};
const std::vector<std::string> kMedB = {"비방", "요결", "의경", "방서", "본경"};
const std::vector<std::string> kOddA = {"둔갑", "음양", "태을", "현천", "비술", "풍수", "천기", "오행"};
const std::vector<std::string> kOddB = {"천서", "비록", "진경", "보전", "비전"};
const std::vector<std::string> kWarA = {"철기", "팔진", "장군", "수전", "기병", "궁노", "공성", "육진", "매복", "야전"};
const std::vector<std::string> kWarB = {"병법", "진법", "병요", "비략", "전서", "병략"};
const std::vector<std::string> kClassicA = {"시경", "서경", "역경", "예기", "춘추", "효경", "논어", "악경"};
const std::vector<std::string> kClassicB = {"집주", "정의", "통해", "고문", "장구", "요지"};
const std::vector<std::string> kHistoryB = {"사기", "춘추", "고사", "지략", "열전", "실록"};
const std::vector<std::string> kEssayA = {"치국", "농정", "상업", "수리", "병농", "예치",
                                          "인재", "법치", "조세", "둔전", "염철", "교화"};
const std::vector<std::string> kEssayB = {"론", "책", "소", "설"};
const std::vector<std::string> kSeals = {"용뉴옥새", "호뉴금인", "청옥인", "백옥새", "구뉴은인"};
const std::vector<std::string> kTreasureA = {"야명", "칠보", "청동", "백옥", "금동", "비취",
                                             "산호", "호박", "수정", "마노", "유리", "자금"};
const std::vector<std::string> kTreasureB = {"주", "잔", "정", "배", "향로", "병", "합", "거울"};
const std::vector<std::string> kOrnamentA = {"옥", "금", "은", "비취", "진주", "산호", "백옥", "홍옥"};
const std::vector<std::string> kOrnamentB = {"패", "비녀", "팔찌", "반지", "대", "목걸이", "관", "장식"};

struct KindPlan {
  int kind, count;
};
const KindPlan kKindPlan[] = {{0, 25}, {1, 70}, {2, 8},  {3, 8}, {4, 12},  {5, 30},
                              {6, 20}, {7, 15}, {8, 12}, {9, 5}, {10, 30}, {11, 20}};

DemoItem makeItem(Rng& rng, int kind, std::set<std::string>& taken) {
  DemoItem it;
  it.kind = kind;
  for (int attempt = 0;; ++attempt) {
    PictureKind pk = PictureKind::Treasure;
    std::string name;
    switch (kind) {
      case 0:
        name = rng.pick(kHorseA) + rng.pick(kHorseB) + rng.pick(kHorseC);
        pk = PictureKind::Horse;
        break;
      case 1: {
        int w = rng.range(0, 9);
        const auto& tail = w < 5 ? kSwordC : w < 8 ? kPoleC : kBowC;
        pk = w < 5 ? PictureKind::Sword : w < 8 ? PictureKind::Polearm : PictureKind::Bow;
        name = rng.pick(kWeaponA) + rng.pick(kWeaponB) + rng.pick(tail);
        break;
      }
      case 2:
        name = rng.pick(kRegions) + (rng.chance(0.5) ? "지도" : "전도");
        pk = PictureKind::Map;
        break;
      case 3:
        name = rng.pick(kMedA) + rng.pick(kMedB);
        pk = PictureKind::Medicine;
        break;
      case 4:
        name = rng.pick(kOddA) + rng.pick(kOddB);
        pk = PictureKind::Scroll;
        break;
      case 5:
        name = rng.pick(kWarA) + rng.pick(kWarB);
        pk = rng.chance(0.6) ? PictureKind::Book : PictureKind::Scroll;
        break;
      case 6:
        name = rng.pick(kClassicA) + rng.pick(kClassicB);
        pk = PictureKind::Book;
        break;
      case 7:
        name = rng.pick(kRegions) + rng.pick(kHistoryB);
        pk = rng.chance(0.5) ? PictureKind::Book : PictureKind::Scroll;
        break;
      case 8:
        name = rng.pick(kEssayA) + rng.pick(kEssayB);
        pk = PictureKind::Scroll;
        break;
      case 9:
        name = kSeals[static_cast<std::size_t>(attempt) % kSeals.size()];
        pk = PictureKind::Seal;
        break;
      case 10:
        name = rng.pick(kTreasureA) + rng.pick(kTreasureB);
        pk = PictureKind::Treasure;
        break;
      default:
        name = rng.pick(kOrnamentA) + rng.pick(kOrnamentB);
        pk = PictureKind::Ornament;
        break;
    }
    if (!taken.insert(name).second) continue;
    it.name = name;
    it.picture = pictureOf(rng, pk);
    break;
  }
  switch (kind) {
    case 1: it.power = rng.range(3, 10); break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: it.power = rng.range(1, 8); break;
    default: it.power = 0;
  }
  static const std::vector<int> weaponSkills = {0, 17, 18, 19, 11, 14};
  static const std::vector<int> bookSkills = {1, 2, 13, 15, 16, 5, 12, 24, 25};
  static const std::vector<int> civilSkills = {6, 7, 8, 9, 10, 3};
  if (kind == 0 && rng.chance(0.4)) it.skill = 18;
  if (kind == 1 && rng.chance(0.4)) it.skill = rng.pick(weaponSkills);
  if ((kind == 4 || kind == 5) && rng.chance(0.5)) it.skill = rng.pick(bookSkills);
  if ((kind == 7 || kind == 8) && rng.chance(0.4)) it.skill = rng.pick(civilSkills);
  if (kind == 3) it.skill = 4;                      // 의술
  if (kind == 2 && rng.chance(0.5)) it.skill = 21;  // 정찰
  it.unknown1 = static_cast<std::uint8_t>(rng.range(0, 3));
  it.unknown2 = static_cast<std::uint8_t>(rng.range(0, 9));
  it.unknown3 = static_cast<std::uint8_t>(rng.range(0, 1));
  return it;
}

Roster buildRoster() {
  Roster r;
  std::set<std::string> taken;
  Rng rng(0x7E4A01Cu);

  // Scenario generals take a shuffled set of faces, so face number and general
  // number differ; the rest of the faces are left for new generals.
  std::vector<int> faces(kFaceCount);
  for (int i = 0; i < kFaceCount; ++i) faces[i] = i;
  rng.shuffle(faces);
  for (int g = 0; g < kScenarioGeneralCount; ++g) {
    r.generals.push_back(makeGeneral(rng, taken));
    // The shuffled list holds each face once, so no two scenario generals share one.
    r.generals.back().face = faces[g];
  }

  // System new-general table: records 0..15 with record 3 left empty, so the
  // editors meet a gap before used records.
  std::vector<int> spareFaces(faces.begin() + kScenarioGeneralCount, faces.end());
  // Sorting undoes the shuffle among the leftovers, so the stepped picks below move through
  // ascending face numbers.
  std::sort(spareFaces.begin(), spareFaces.end());
  for (int rec = 0; rec < 16; ++rec) {
    if (rec == 3) {
      // The blank entry keeps the index in newGenerals equal to the record number.
      r.newGenerals.emplace_back();
      continue;
    }
    DemoGeneral g = makeGeneral(rng, taken);
    // Replaces the birth year drawn in makeGeneral; skills and tactics do not depend on it.
    g.birth = rng.range(170, 205);
    // Steps of seven spread the picks: record 2 takes index 14, record 15 index 105. The modulo
    // keeps the index in range, and with at least 106 spare faces no two records meet.
    g.face = spareFaces[static_cast<std::size_t>(rec * 7 % static_cast<int>(spareFaces.size()))];
    r.newGenerals.push_back(g);
  }

  r.faceOwners.resize(kFaceCount);
  std::vector<bool> used(kFaceCount, false);
  for (const auto& g : r.generals) {
    r.faceOwners[g.face] = {g.type, g.birth, false};
    used[g.face] = true;
  }
  for (const auto& g : r.newGenerals) {
    // An empty surname marks the blank record, which must not claim a face.
    if (g.surname.empty()) continue;
    r.faceOwners[g.face] = {g.type, g.birth, false};
    used[g.face] = true;
  }
  // Faces nobody uses yet are there for players' own generals; some of them are women.
  Rng faceRng(0xFACE5u);
  int spare = 0;
  // Fills the entries still unowned, so drawFace can be given an owner for each face number.
  for (int f = 0; f < kFaceCount; ++f) {
    if (used[f]) continue;
    // spare counts unowned faces alone, so the flag falls on the third, eighth, thirteenth and so
    // on of them, whatever their face numbers.
    r.faceOwners[f] = {pickArchetype(faceRng), faceRng.range(150, 212), spare % 5 == 2};
    ++spare;
  }

  Rng itemRng(0x17E35u);
  std::set<std::string> itemNames;
  // Plan order fixes item order: kind 0 takes items 0 to 24, kind 1 items 25 to 94, up to 255
  // items in all.
  for (const auto& plan : kKindPlan)
    for (int i = 0; i < plan.count; ++i) r.items.push_back(makeItem(itemRng, plan.kind, itemNames));
  return r;
}

}  // namespace

std::string DemoGeneral::shownName() const { return surname + given + (courtesy.empty() ? "" : " " + courtesy); }

const std::array<DemoCity, kCityCount>& demoCities() { return kCities; }

// The first call builds the roster and later calls return the same object, which lives until the
// program ends. Building reads the word tables above, which are filled during static
// initialisation, so do not call this from another static initialiser.
const Roster& demoRoster() {
  static const Roster roster = buildRoster();
  return roster;
}

// The upper bound is exclusive: 21 is still a Sword, 22 a Polearm. Numbers outside 0 to 79 count
// as Treasure.
PictureKind itemPictureKind(int picture) {
  for (const auto& r : kPictureRanges)
    if (picture >= r.first && picture < r.first + r.count) return r.kind;
  return PictureKind::Treasure;
}

}  // namespace ternolk::demo
