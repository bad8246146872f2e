#include "items/item_kind.h"

#include <string>

#include "gamefiles/item_offsets.h"
#include "items/item_record.h"
#include "items/item_store.h"

namespace ternolk::items {

namespace {

constexpr auto kKeyRows = records::keyRowsOf(kItemRows);

// A plain number of the definition into its change.
Status parsePlain(const records::FieldSpec& f, std::optional<int>& into, std::string_view text) {
  auto v = records::parseFieldValue(f, text);
  if (!v) return v.error();
  into = static_cast<int>(*v);
  return Status::success();
}

bool withSlot(const ItemContext& ctx) { return ctx.withSlot; }

}  // namespace

std::string nameHelp() { return std::to_string(kMaxNameChars) + "글자까지"; }
std::string ownerHelp() { return "장수 번호 0~" + std::to_string(kMaxGeneral) + ", 상인은 -1 (--where와 --slot K로)"; }

namespace codecs {

const ItemCodec position{
    .format = [](const Item&, const ItemValues&, const ItemContext& ctx,
                 ItemRow) { return std::to_string(ctx.position); },
};
const ItemCodec number{
    .format = [](const Item& it, const ItemValues&, const ItemContext&,
                 ItemRow) { return std::to_string(it.number()); },
};
const ItemCodec name{
    .read = [](const Item& it, ItemValues& v, const ItemContext&, ItemRow) { v.changes.name = it.name(); },
    .parse = [](ItemValues& v, std::string_view text, const ItemContext&, ItemRow) -> Status {
      if (auto field = encodeName(text); !field) return field.error();
      v.changes.name = std::string(text);
      return Status::success();
    },
    .format = [](const Item& it, const ItemValues&, const ItemContext&, ItemRow) { return it.name(); },
};
const ItemCodec kind{
    .read = [](const Item& it, ItemValues& v, const ItemContext&, ItemRow) { v.changes.kind = it.kind(); },
    .parse = [](ItemValues& v, std::string_view text, const ItemContext&,
                ItemRow r) { return parsePlain(*keyRow(r).plain, v.changes.kind, text); },
    .format = [](const Item& it, const ItemValues&, const ItemContext&, ItemRow) { return std::to_string(it.kind()); },
    // By its name ("종류 명마 → 무기").
    .words = [](const Item& it, const ItemValues&, const ItemContext&, ItemRow,
                const records::NamesNow&) { return kindText(it.kind()); },
};
const ItemCodec kindName{
    .format =
        [](const Item& it, const ItemValues&, const ItemContext&, ItemRow) {
          auto k = items::kindName(it.kind());
          return k ? std::string(*k) : std::string();
        },
};
const ItemCodec picture{
    .format = [](const Item& it, const ItemValues&, const ItemContext&,
                 ItemRow) { return std::to_string(it.picture()); },
};
const ItemCodec power{
    .read = [](const Item& it, ItemValues& v, const ItemContext&, ItemRow) { v.changes.power = it.power(); },
    .parse = [](ItemValues& v, std::string_view text, const ItemContext&,
                ItemRow r) { return parsePlain(*keyRow(r).plain, v.changes.power, text); },
    .format = [](const Item& it, const ItemValues&, const ItemContext&, ItemRow) { return std::to_string(it.power()); },
};
const ItemCodec skill{
    .read = [](const Item& it, ItemValues& v, const ItemContext&, ItemRow) { v.changes.skill = it.skill(); },
    .parse = [](ItemValues& v, std::string_view text, const ItemContext&, ItemRow) -> Status {
      auto s = skillByName(text);
      if (!s) return rangeError("특기는 특기 이름이나 없음입니다: " + std::string(text));
      v.changes.skill = *s;
      return Status::success();
    },
    .format =
        [](const Item& it, const ItemValues&, const ItemContext&, ItemRow) {
          auto s = skillOf(it.skill());
          return s ? std::string(gamefiles::kSkillNames[static_cast<std::size_t>(*s)]) : std::string();
        },
    // A question names no skill as "없음".
    .said = [](const Item& it, const ItemValues&, const ItemContext&,
               ItemRow) { return std::string(skillText(it.skill())); },
};
const ItemCodec owner{
    .read = [](const Item&, ItemValues& v, const ItemContext& ctx, ItemRow) { v.owner = ctx.owner; },
    // -1 is 상인, as the table shows an item nobody holds.
    .parse = [](ItemValues& v, std::string_view text, const ItemContext&, ItemRow) -> Status {
      auto o = records::parseValueIn("소유 장수 번호", kMerchantOwner, kMaxGeneral, text);
      if (!o) return o.error();
      v.owner = static_cast<int>(*o);
      return Status::success();
    },
    .format = [](const Item&, const ItemValues&, const ItemContext& ctx, ItemRow) { return std::to_string(ctx.owner); },
    .holds = withSlot,
    // "장수 650 관우" when the folder names the general.
    .words = [](const Item&, const ItemValues& v, const ItemContext&, ItemRow,
                const records::NamesNow& names) -> std::string {
      if (!v.owner) return {};
      if (*v.owner < 0) return "상인";
      std::string text = "장수 " + std::to_string(*v.owner);
      if (names.folder)
        if (auto name = names.folder->generalName(names.file, *v.owner); !name.empty()) text += " " + name;
      return text;
    },
    // The owner entries of a save are an area of their own.
    .where = [](int area, ItemRow) -> records::AreaBytes {
      if (area != kOwnerArea) return {};
      return {kOwnerArea, 0, 2};
    },
};
const ItemCodec ownerName{
    .format = [](const Item&, const ItemValues&, const ItemContext& ctx, ItemRow) { return ctx.ownerName; },
    .holds = withSlot,
};

}  // namespace codecs

std::optional<ItemRow> itemRowOf(std::string_view key) {
  for (std::size_t i = 0; i < kItemRows.size(); ++i)
    if (kItemRows[i].row.key == key) return ItemRow{i};
  return std::nullopt;
}

const records::KindDeclaration& itemKind() {
  static const records::KindDeclaration kind{
      .command = "item",
      .word = "아이템",
      .file = gamefiles::scenario::kFile,
      .base = gamefiles::scenario::kItems,
      .recordSize = kRecordSize,
      .recordCount = kItemCount,
      .rows = kKeyRows,
  };
  return kind;
}

}  // namespace ternolk::items
