#include "cards/card_store.h"

#include "gamefiles/korean_particles.h"
#include "gamefiles/name_lists.h"
#include "newgenerals/newgeneral_keys.h"
#include "pictures/picture_service.h"

namespace ternolk::cards {

namespace gf = ternolk::gamefiles;
using newgenerals::ListEntry;
using newgenerals::NewGeneralValues;
using newgenerals::Table;
using pictures::Kind;

namespace {

// The name lists must be loaded first, since the entries are built from 장수이름. They stay with the
// caller because the face searches also need 장수얼굴번호 from them.
Result<std::vector<ListEntry>> loadList(const gf::GameFolder& folder, gf::NameLists& lists) {
  if (auto st = gf::JangsuListRtn(folder, lists); !st) return st.error();
  return newgenerals::SinJangsuListRtn(folder, lists.장수이름);
}

}  // namespace

Result<ListEntry> listEntry(const gf::GameFolder& folder, int position) {
  gf::NameLists lists;
  auto list = loadList(folder, lists);
  if (!list) return list.error();
  // The bounds are tested before the list is indexed; a negative position falls through to the
  // error at the end.
  if (position >= 0 && position < static_cast<int>(list->size())) {
    if (!(*list)[position].isSeparator()) return (*list)[position];
    return rangeError("위치 " + gamefiles::withParticle(std::to_string(position), gamefiles::Particle::EunNeun) +
                      " 구분선(=========)이라 장수가 아닙니다");
  }
  // A system position may be absent because the system table could not be read. Reading its first
  // record brings out that cause, which tells the user more than "no general here".
  if (position >= newgenerals::kFirstSystemPosition)
    if (auto first = newgenerals::readSystemRecord(folder, 0); !first) return first.error();
  return rangeError("위치 " + std::to_string(position) + "에는 장수가 없습니다 (목록은 0~" +
                    std::to_string(list->size() - 1) + ")");
}

// `entry` must be a general: whatever is not in the system table is read as a scenario record, so
// separators have to be turned away beforehand, as listEntry does.
Result<NewGeneralValues> readValues(const gf::GameFolder& folder, const ListEntry& entry) {
  if (entry.table == Table::System) {
    auto r = newgenerals::readSystemRecord(folder, entry.record);
    if (!r) return r.error();
    return newgenerals::decodeSystem(*r);
  }
  auto r = newgenerals::readScenarioRecord(folder, entry.record);
  if (!r) return r.error();
  return newgenerals::decodeScenario(*r);
}

// The number is checked before it is turned into a file offset, so a bad one cannot lead to
// reading some other part of the picture file.
Result<Bytes> readFacePixels(const gf::GameFolder& folder, Kind kind, int face) {
  if (auto s = pictures::PictureService::checkWritableNumber(kind, face); !s) return s.error();
  return folder.read(pictures::kPictureFile, pictures::pictureOffset(kind, face), pictures::kindInfo(kind).bytes());
}

Result<pictures::Palette> readFacePalette(const gf::GameFolder& folder) {
  const auto block = pictures::kPaletteChoice[pictures::kFacePaletteIndex];
  auto bytes = folder.read(pictures::kPaletteFile, pictures::paletteBlockOffset(block), pictures::kPaletteBlockBytes);
  if (!bytes) return bytes.error();
  return pictures::paletteFromBlock(*bytes);
}

namespace {

// A card carries only what an import takes back. A value the record stores
// outside the range that `set` and an import accept (a tactic level of 8, a
// face of −1) is refused here, named as the stored value, rather than making
// a card that no import reads.
Status exportable(const Card& card, std::string_view general) {
  const Table table = card.withExperience ? Table::System : Table::Scenario;
  NewGeneralValues scratch = card.values;
  newgenerals::FieldSet fields;
  for (auto key : generalKeys(card.withExperience))
    if (auto st = newgenerals::applyNewGeneralKey(table, scratch, fields, key, keyText(card.values, key)); !st)
      return rangeError("카드로 내보낼 수 없습니다: " + std::string(general) +
                        "에 저장된 값을 카드가 담을 수 없습니다 (" + st.error().message + ", 저장된 값)");
  const int face = card.values.face;
  if (face < gf::kMinFace || face > gf::kMaxFace)
    return rangeError("카드로 내보낼 수 없습니다: " + std::string(general) + "에 저장된 얼굴 번호 " +
                      gamefiles::withParticle(std::to_string(face), gamefiles::Particle::EunNeun) +
                      " 그림이 있는 범위(" + std::to_string(gf::kMinFace) + "~" + std::to_string(gf::kMaxFace) +
                      ") 밖입니다");
  return Status::success();
}

}  // namespace

Result<Source> cardOfGeneral(const gf::GameFolder& folder, int position) {
  auto entry = listEntry(folder, position);
  if (!entry) return entry.error();
  auto values = readValues(folder, *entry);
  if (!values) return values.error();
  Source s;
  s.entry = *entry;
  s.face = values->face;
  s.card.withExperience = entry->table == Table::System;
  s.card.values = *values;
  const std::string general = entry->name.empty() ? "위치 " + std::to_string(position) + "의 장수" : entry->name;
  if (auto st = exportable(s.card, general); !st) return st.error();
  auto large = readFacePixels(folder, Kind::LargeFace, s.face);
  if (!large) return large.error();
  auto small = readFacePixels(folder, Kind::SmallFace, s.face);
  if (!small) return small.error();
  s.card.largeFace = std::move(*large);
  s.card.smallFace = std::move(*small);
  return s;
}

Result<Import> planImport(const gf::GameFolder& folder, int position, const Card& card, int face) {
  for (Kind kind : {Kind::LargeFace, Kind::SmallFace})
    if (auto s = pictures::PictureService::checkWritableNumber(kind, face); !s) return s.error();
  if (card.largeFace.size() != pictures::kindInfo(Kind::LargeFace).bytes() ||
      card.smallFace.size() != pictures::kindInfo(Kind::SmallFace).bytes())
    return rangeError("카드의 얼굴 그림 크기가 맞지 않습니다");
  auto entry = listEntry(folder, position);
  if (!entry) return entry.error();
  const Table table = *entry->table;

  Import plan;
  plan.entry = *entry;
  plan.face = face;
  newgenerals::FieldSet fields;
  Bytes base;
  newgenerals::SystemRecord system{};
  newgenerals::ScenarioRecord scenario{};
  if (table == Table::System) {
    auto r = newgenerals::readSystemRecord(folder, entry->record);
    if (!r) return r.error();
    system = *r;
    plan.before = newgenerals::decodeSystem(system);
  } else {
    auto r = newgenerals::readScenarioRecord(folder, entry->record);
    if (!r) return r.error();
    scenario = *r;
    plan.before = newgenerals::decodeScenario(scenario);
  }
  plan.after = plan.before;
  // Only what differs is set, so a name or value the card shares with the
  // record leaves its bytes (and the carried ones around them) as they are.
  auto keys = generalKeys(table == Table::System && card.withExperience);
  keys.push_back("face");
  NewGeneralValues cardValues = card.values;
  cardValues.face = face;
  for (auto key : keys) {
    const std::string text = keyText(cardValues, key);
    if (text == keyText(plan.before, key)) continue;
    if (auto st = newgenerals::applyNewGeneralKey(table, plan.after, fields, key, text); !st)
      return rangeError("카드의 값을 이 장수에 쓸 수 없습니다: " + st.error().message);
    plan.changedKeys.emplace_back(key);
  }
  plan.fields = fields;
  if (table == Table::System) {
    auto bytes = newgenerals::encodeSystem(plan.after, system, fields);
    if (!bytes) return rangeError(bytes.error().message);
    plan.recordRead.assign(system.begin(), system.end());
    plan.recordAfter.assign(bytes->begin(), bytes->end());
  } else {
    auto bytes = newgenerals::encodeScenario(plan.after, scenario, fields);
    if (!bytes) return rangeError(bytes.error().message);
    plan.recordRead.assign(scenario.begin(), scenario.end());
    plan.recordAfter.assign(bytes->begin(), bytes->end());
  }

  auto large = readFacePixels(folder, Kind::LargeFace, face);
  if (!large) return large.error();
  auto small = readFacePixels(folder, Kind::SmallFace, face);
  if (!small) return small.error();
  plan.largeBefore = std::move(*large);
  plan.smallBefore = std::move(*small);
  plan.largeAfter = card.largeFace;
  plan.smallAfter = card.smallFace;
  return plan;
}

Status writeImport(const gf::GameFolder& folder, const Import& plan) {
  if (plan.changesNothing()) return Status::success();
  const Table table = *plan.entry.table;
  const NewGeneralValues after = table == Table::System ? newgenerals::decodeSystem(plan.recordAfter)
                                                        : newgenerals::decodeScenario(plan.recordAfter);
  const std::string name = newgenerals::savedEntryName(after.names);
  const std::string description = newgenerals::saveDescription(table, plan.entry.record, name);

  // The record and the pictures are one change: one line in the history, one
  // undo, and a stop between the two files is put back whole at the next start.
  gf::WriteGroup group(folder, description + " · 카드");
  if (!group.status()) return group.status();
  // The record first: a conflict there stops the import before the pictures change.
  if (!plan.changedKeys.empty()) {
    Status s;
    if (table == Table::System) {
      newgenerals::SystemEdit edit{plan.entry.record, {}, plan.after, plan.fields};
      std::copy(plan.recordRead.begin(), plan.recordRead.end(), edit.read.begin());
      if (auto w = newgenerals::saveSystemRecord(folder, edit, description); !w) s = w.error();
    } else {
      newgenerals::ScenarioEdit edit{plan.entry.record, {}, plan.after, plan.fields};
      std::copy(plan.recordRead.begin(), plan.recordRead.end(), edit.read.begin());
      if (auto w = newgenerals::saveScenarioRecord(folder, edit, description); !w) s = w.error();
    }
    if (!s) return s;
  }
  std::vector<gf::Area> pictures;
  if (plan.largeChanges()) pictures.push_back({pictures::pictureOffset(Kind::LargeFace, plan.face), plan.largeAfter});
  if (plan.smallChanges()) pictures.push_back({pictures::pictureOffset(Kind::SmallFace, plan.face), plan.smallAfter});
  if (!pictures.empty()) {
    if (auto s = folder.write(pictures::kPictureFile, pictures, "얼굴 바꾸기 · 얼굴 " + std::to_string(plan.face));
        !s) {
      if (auto back = group.rollback(); !back)
        return Error{s.error().kind, s.error().message + "\n" + back.error().message};
      return s;
    }
  }
  return group.commit();
}

// List positions start at 0, so the default `except` of -1 leaves nobody out.
Result<std::vector<std::string>> generalsWithFace(const gf::GameFolder& folder, int face, int except) {
  gf::NameLists lists;
  auto list = loadList(folder, lists);
  if (!list) return list.error();
  std::vector<std::string> names;
  for (const auto& e : *list) {
    if (e.isSeparator() || e.position == except) continue;
    // Stays -1 when the face is unknown, which matches no face number: a scenario record beyond
    // the end of 장수얼굴번호, or a system record that cannot be read.
    int f = -1;
    // Scenario faces are already in the loaded lists; system faces need a record read for each
    // entry.
    if (e.table == Table::Scenario) {
      if (e.record < static_cast<int>(lists.장수얼굴번호.size())) f = lists.장수얼굴번호[e.record];
    } else if (auto r = newgenerals::readSystemRecord(folder, e.record)) {
      f = newgenerals::decodeSystem(*r).face;
    }
    if (f == face) names.push_back(e.name);
  }
  return names;
}

std::string sharedFaceWarning(const gf::GameFolder& folder, int face, int position) {
  auto users = generalsWithFace(folder, face, position);
  if (!users || users->empty()) return {};
  std::string names;
  for (const auto& n : *users) names += (names.empty() ? "" : ", ") + n;
  return "얼굴 " + gf::withParticle(std::to_string(face), gf::Particle::EunNeun) + " 다른 장수도 씁니다: " + names +
         ". 그 장수들의 얼굴도 카드의 그림으로 바뀝니다.";
}

Result<std::optional<int>> firstUnusedFace(const gf::GameFolder& folder) {
  gf::NameLists lists;
  auto list = loadList(folder, lists);
  if (!list) return list.error();
  // One slot for each number from 0 to kMaxFace inclusive, hence the + 1.
  std::vector<bool> used(gf::kMaxFace + 1, false);
  for (const auto& e : *list) {
    if (e.isSeparator()) continue;
    int f = -1;
    if (e.table == Table::Scenario) {
      if (e.record < static_cast<int>(lists.장수얼굴번호.size())) f = lists.장수얼굴번호[e.record];
    } else if (auto r = newgenerals::readSystemRecord(folder, e.record)) {
      f = newgenerals::decodeSystem(*r).face;
    }
    // Keeps -1 and numbers beyond kMaxFace from indexing outside the vector.
    if (f >= 0 && f <= gf::kMaxFace) used[f] = true;
  }
  // Searching upwards gives the lowest free number: with 0, 1 and 3 in use the answer is 2.
  for (int f = 0; f <= gf::kMaxFace; ++f)
    if (!used[f]) return std::optional<int>(f);
  // A success holding no number, distinct from an error, so callers have to test the result and
  // then the optional inside it.
  return std::optional<int>();
}

}  // namespace ternolk::cards
