#include "gamefiles/name_lists.h"

#include "gamefiles/city_offsets.h"
#include "gamefiles/cp949.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/newgeneral_offsets.h"

namespace ternolk::gamefiles {

namespace {

// The first two characters of a name part; positions past the text are empty.
std::u32string partChars(ByteSpan part) {
  // Four single-byte characters fit in a part, so the decoded text is cut to two.
  std::u32string chars = cp949::decodeChars(part);
  if (chars.size() > 2) chars.resize(2);
  return chars;
}

bool visible(char32_t c) { return c > U' '; }

}  // namespace

// A visible first character of part 3 brings the space with it. When only its second character is
// visible, that one is joined on without a space.
std::string shownName(ByteSpan part1, ByteSpan part2, ByteSpan part3) {
  std::u32string name;
  for (ByteSpan part : {part1, part2}) {
    for (char32_t c : partChars(part))
      if (visible(c)) name += c;
  }
  std::u32string third = partChars(part3);
  if (!third.empty() && visible(third[0])) {
    name += U' ';
    name += third[0];
  }
  if (third.size() > 1 && visible(third[1])) name += third[1];
  return cp949::toUtf8(name);
}

const NewGeneralEntry* NameLists::newGeneral(Slot slot, int block) const {
  for (const auto& e : 세이브신장수[slot.digit()])
    if (e.block == block) return &e;
  return nullptr;
}

NewGeneralEntry* NameLists::newGeneral(Slot slot, int block) {
  // Dropping const is allowed here because this overload runs only on a non-const object.
  return const_cast<NewGeneralEntry*>(static_cast<const NameLists*>(this)->newGeneral(slot, block));
}

std::string NameLists::generalName(Slot slot, int n) const {
  // The size test covers lists not filled yet, which give an empty name.
  if (n >= 0 && n < kFirstNewGeneral) return n < static_cast<int>(장수이름.size()) ? 장수이름[n] : std::string();
  if (n >= kFirstNewGeneral && n < kGeneralCount) {
    const auto* e = newGeneral(slot, n - kFirstNewGeneral);
    return e ? e->name : std::string();
  }
  return {};
}

std::optional<int> NameLists::generalFace(Slot slot, int n) const {
  if (n >= 0 && n < kFirstNewGeneral) {
    if (n < static_cast<int>(장수얼굴번호.size())) return 장수얼굴번호[n];
    return std::nullopt;
  }
  // A negative n or one above 699 also lands here; its block number matches no entry, so the
  // result is nullopt.
  if (const auto* e = newGeneral(slot, n - kFirstNewGeneral)) return e->face;
  return std::nullopt;
}

Status DosiListRtn(const GameFolder& folder, NameLists& lists) {
  using namespace scenario;
  auto area = folder.read(kFile, kCityNames, kCityNameRecordSize * 50);
  if (!area) return area.error();
  for (int n = 0; n < 50; ++n) {
    // City n is record n - 1: city 3 starts 28 bytes into the area.
    ByteSpan rec(area->data() + kCityNameRecordSize * n, kCityNameRecordSize);
    lists.도시이름.push_back(cp949::decodeZ(rec.subspan(kCityNameText, kCityNameTextSize)));
  }
  return Status::success();
}

Status JangsuListRtn(const GameFolder& folder, NameLists& lists) {
  using namespace scenario;
  auto area = folder.read(kFile, kGenerals, kGeneralSize * scenario::kGeneralCount);
  if (!area) return area.error();
  for (std::size_t g = 0; g < scenario::kGeneralCount; ++g) {
    ByteSpan rec(area->data() + kGeneralSize * g, kGeneralSize);
    const auto& at = kGeneralNameParts;
    lists.장수이름.push_back(shownName(rec.subspan(at[0], kNamePartSize), rec.subspan(at[1], kNamePartSize),
                                       rec.subspan(at[2], kNamePartSize)));
    lists.장수얼굴번호.push_back(getI16(rec, kGeneralFace));
  }
  for (int i = 0; i < 2; ++i) {
    lists.장수이름.emplace_back(kSeparatorName);
    lists.장수얼굴번호.push_back(0);
  }
  return Status::success();
}

Status Save_SinJangsuListRtn(const GameFolder& folder, NameLists& lists, Slot slot) {
  using namespace save;
  auto area = folder.read(slot.fileName(), kNewGeneralBlocks, kNewGeneralBlockSize * kNewGeneralBlockCount);
  if (!area) return area.error();
  auto& list = lists.세이브신장수[slot.digit()];
  for (int j = 0; j < static_cast<int>(kNewGeneralBlockCount); ++j) {
    ByteSpan block(area->data() + kNewGeneralBlockSize * j, kNewGeneralBlockSize);
    const auto& at = kBlockNameParts;
    std::string name = shownName(block.subspan(at[0], kNamePartSize), block.subspan(at[1], kNamePartSize),
                                 block.subspan(at[2], kNamePartSize));
    // The block is skipped but j still counts it: with block 0 empty and block 1 named, the first
    // entry has block 1 and is general 601.
    if (name.empty()) continue;
    list.push_back(NewGeneralEntry{j, std::move(name), getI16(block, kBlockFace)});
  }
  return Status::success();
}

std::string fallbackCityName(int n) { return std::to_string(n) + "번 도시"; }

std::string fallbackGeneralName(int n) { return std::to_string(n) + "번 장수"; }

void fillFallbackCities(NameLists& lists) {
  lists.도시이름.clear();
  for (int n = 1; n <= kCityCount; ++n) lists.도시이름.push_back(fallbackCityName(n));
}

// Clears and refills names and faces together, since both are indexed by the same general number.
void fillFallbackGenerals(NameLists& lists) {
  lists.장수이름.clear();
  lists.장수얼굴번호.clear();
  for (int n = 0; n < static_cast<int>(scenario::kGeneralCount); ++n) {
    lists.장수이름.push_back(fallbackGeneralName(n));
    lists.장수얼굴번호.push_back(0);
  }
  for (int i = 0; i < 2; ++i) {
    lists.장수이름.emplace_back(kSeparatorName);
    lists.장수얼굴번호.push_back(0);
  }
}

NameLists loadNameLists(const GameFolder& folder, std::vector<Error>* problems) {
  NameLists lists;
  auto note = [problems](const Status& st) {
    if (!st && problems) problems->push_back(st.error());
  };
  // Both lists come from the scenario file: the user hears about it once.
  const Status cities = DosiListRtn(folder, lists);
  // The fallback must come before the next steps, so that every city position holds a text even
  // after a failed read.
  if (!cities) fillFallbackCities(lists);
  const Status generals = JangsuListRtn(folder, lists);
  if (!generals) fillFallbackGenerals(lists);
  // When both reads fail only the city error is noted; a failure of the generals alone is still
  // reported.
  note(cities ? generals : cities);
  // An absent slot is no problem and adds no error. A failed slot does not stop the ones after it.
  for (Slot slot : allSlots())
    if (folder.slotExists(slot)) note(Save_SinJangsuListRtn(folder, lists, slot));
  return lists;
}

}  // namespace ternolk::gamefiles
