// general list / show / set: the general editor's load and save without the window.
#include <algorithm>
#include <iostream>
#include <memory>

#include "cli_common.h"
#include "cli_json.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/save_map.h"
#include "generals/general_editor.h"
#include "generals/general_record.h"
#include "generals/general_store.h"
#include "records/field_table.h"

namespace ternolk::cli {

using namespace ternolk::generals;

namespace {

// A slot as the general editor opens it: the names, the current year, then
// the editor's own load of the general list, the force list and a general.
// Held by pointer: the editor keeps the address of the name lists.
struct SlotView {
  gamefiles::NameLists lists;
  gamefiles::Slot slot;
  int curYear = 0;
  std::unique_ptr<GeneralEditor> editor;

  // General n through the editor's load; n need not be listed (an empty new-general block).
  Status load(int n) {
    if (editor->shownGeneral() == n) return Status::success();
    return editor->DataLoadtRtn(n);
  }
};

Result<std::unique_ptr<SlotView>> openSlot(const Context& ctx, int slotNumber, int first) {
  const auto folder = ctx.folder();
  auto view = std::make_unique<SlotView>();
  view->slot = slotNumbered(slotNumber);
  if (auto st = gamefiles::JangsuListRtn(folder, view->lists); !st) return st.error();
  if (auto st = gamefiles::Save_SinJangsuListRtn(folder, view->lists, view->slot); !st) return st.error();
  auto year = readCurrentYear(folder, view->slot);
  if (!year) return year.error();
  view->curYear = *year;
  view->editor = std::make_unique<GeneralEditor>(EditorSetup{folder, &view->lists, view->slot, view->curYear});
  if (auto st = view->editor->open(first); !st) return st.error();
  if (auto st = view->load(first); !st) return st.error();
  return view;
}

// The general on show in the editor, as stored (nothing capped).
json showDocument(const SlotView& view) {
  const GeneralEditor& editor = *view.editor;
  const int n = editor.shownGeneral();
  const GeneralValues v = decodeGeneral(editor.areas(), view.curYear);
  json doc;
  doc["number"] = n;
  doc["name"] = view.lists.generalName(view.slot, n);
  doc["force"] = v.withForce() ? json(v.force) : json(nullptr);
  doc["years_in_service"] = v.yearsInService;
  for (Plain p : kPlains) doc[std::string(plainField(p).key)] = v[p];
  doc["status"] = v.status ? json(std::string(statusList(v.withForce())[*v.status])) : json(nullptr);
  doc["office"] = v.office ? json(std::string(kOfficeNames[*v.office])) : json(nullptr);
  doc["city"] = locationIndex(editor.areas().location) + 1;
  putGeneralTraits(doc, v.skills, v.tactics, v.birthYear, v.face ? v.face : view.lists.generalFace(view.slot, n));
  return doc;
}

int show(const Context& ctx, const SlotRecord& t) {
  auto view = openSlot(ctx, t.slot, t.number);
  if (!view) return fail(view.error());
  const json doc = showDocument(**view);
  if (ctx.json) {
    printJson(doc);
    return kExitOk;
  }
  std::cout << t.slot << "번 세이브 " << t.number << "번 장수 " << doc["name"].get<std::string>() << '\n';
  for (const char* key : {"force", "status", "office", "city", "years_in_service"})
    std::cout << "  " << key << ": " << plainText(doc[key]) << '\n';
  for (const auto& f : kPlainFields)
    std::cout << "  " << f.label << " (" << f.key << "): " << plainText(doc[std::string(f.key)]) << '\n';
  for (const char* key : {"skills", "tactics", "birth_year", "face"})
    std::cout << "  " << key << ": " << plainText(doc[key]) << '\n';
  return kExitOk;
}

// Generals 0..599 and every new general of the slot, in the editor's list order.
int list(const Context& ctx, int slot) {
  auto view = openSlot(ctx, slot, 0);
  if (!view) return fail(view.error());
  SlotView& v = **view;
  json docs = json::array();
  for (const auto& entry : v.editor->generalList()) {
    if (auto st = v.load(entry.general); !st) return fail(st.error());
    docs.push_back(showDocument(v));
  }
  if (ctx.json) {
    printJson(docs);
    return kExitOk;
  }
  std::cout << "번호\t이름\t세력\t신분\t소재\t무력\t지력\t정치\t매력\n";
  for (const auto& d : docs) {
    std::cout << d["number"].get<int>() << '\t' << plainText(d["name"]);
    for (const char* key : {"force", "status", "city", "war", "intelligence", "politics", "charm"})
      std::cout << '\t' << plainText(d[key]);
    std::cout << '\n';
  }
  return kExitOk;
}

// A number inside [min, max] by the one number rule, or the range message (exit 2).
Result<int> rangedNumber(const std::string& label, const std::string& text, long long min, long long max) {
  auto v = records::parseValueIn(label, min, max, text);
  if (!v) return v.error();
  return static_cast<int>(*v);
}

// The values of general t.number with the assignments applied, and which
// fields they name; every key and value is checked here, before any write.
struct Edit {
  GeneralValues values;
  FieldSet fields;
};

Result<Edit> applyAssignments(const SlotView& view, const SlotRecord& t) {
  const GeneralEditor& editor = *view.editor;
  const std::vector<int>& forces = editor.forceNumbers();
  const bool isNew = t.number >= kFirstNewGeneral;
  Edit e{decodeGeneral(editor.areas(), view.curYear), {}};
  GeneralValues& v = e.values;
  const bool storedWithForce = v.withForce();
  std::optional<std::string> statusName, officeName;

  // A checked number into `target`, naming `field`; the error comes back as it is.
  auto take = [&](Result<int> value, int& target, Field field) -> std::optional<Error> {
    if (!value) return value.error();
    target = *value;
    e.fields.set(bit(field));
    return std::nullopt;
  };

  for (const auto& [key, value] : t.assignments) {
    std::optional<Error> error;
    if (key == "force") {
      if (value == "none") v.force = kNoForce;
      else {
        auto f = records::parseNumber(value);
        if (!f || *f == kNoForce || std::find(forces.begin(), forces.end(), *f) == forces.end()) {
          std::string listed;
          for (int x : forces)
            if (x != kNoForce) listed += (listed.empty() ? "" : ", ") + std::to_string(x);
          return usageError("세력 " + value + "은(는) 이 세이브의 세력 목록에 없습니다 (" + listed + ", none)");
        }
        v.force = static_cast<int>(*f);
      }
      e.fields.set(bit(Field::Force));
    } else if (key == "years_in_service") {
      error = take(rangedNumber("임관", value, 0, std::max(0, view.curYear - 100)), v.yearsInService, Field::Years);
    } else if (auto p = plainByKey(key)) {
      auto x = records::parseFieldValue(plainField(*p), value);
      if (!x) return x.error();
      v[*p] = static_cast<int>(*x);
      e.fields.set(bit(*p));
    } else if (key == "status") {
      statusName = value;
    } else if (key == "office") {
      officeName = value;
    } else if (key == "skills") {
      auto flags = parseSkillList(value);
      if (!flags) return flags.error();
      v.skills = *flags;
      e.fields.set(bit(Field::Skills));
    } else if (key == "tactics") {
      auto levels = parseTacticList(value);
      if (!levels) return levels.error();
      v.tactics = *levels;
      e.fields.set(bit(Field::Tactics));
    } else if (key == "city") {
      int city = 0;
      error = take(rangedNumber("소재", value, 1, kCityCount), city, Field::Location);
      v.location = city - 1;
    } else if (key == "birth_year" && isNew) {
      int year = 0;
      error = take(rangedNumber("출생", value, kMinBirthYear, kMaxBirthYear), year, Field::Birth);
      v.birthYear = year;
    } else if (key == "face" && isNew) {
      int face = 0;
      error = take(rangedNumber("얼굴", value, gamefiles::kMinFace, kMaxFace), face, Field::Face);
      v.face = face;
    } else if (key == "birth_year" || key == "face") {
      return usageError(key + "는 600번 이상의 신장수만 바꿀 수 있습니다");
    } else {
      return usageError("알 수 없는 키입니다: " + key + "\n키 목록: ternolk-cli general set --help");
    }
    if (error) return *error;
  }

  // Status against the force group the general ends up in.
  if (statusName) {
    const auto& names = statusList(v.withForce());
    auto it = std::find(names.begin(), names.end(), *statusName);
    if (it == names.end()) {
      std::string listed;
      for (auto n : names) listed += (listed.empty() ? "" : ", ") + std::string(n);
      return usageError("신분 " + *statusName + "은(는) 이 세력 구분에 없습니다 (" + listed + ")");
    }
    v.status = static_cast<int>(it - names.begin());
    e.fields.set(bit(Field::Status));
  } else if (v.withForce() != storedWithForce) {
    return usageError(std::string("세력이 ") + (v.withForce() ? "생기면" : "없어지면") + " status도 지정해야 합니다");
  }
  if (officeName) {
    auto it = std::find(kOfficeNames.begin(), kOfficeNames.end(), *officeName);
    if (it == kOfficeNames.end()) return usageError("알 수 없는 직위입니다: " + *officeName);
    if (!hasOffice(v.withForce(), v.status)) return usageError("이 신분에는 직위가 없습니다: " + *officeName);
    v.office = static_cast<int>(it - kOfficeNames.begin());
    e.fields.set(bit(Field::Office));
  }
  return e;
}

int set(const Context& ctx, const SlotRecord& t) {
  auto view = openSlot(ctx, t.slot, t.number);
  if (!view) return fail(view.error());
  const SlotView& v = **view;
  auto edit = applyAssignments(v, t);
  if (!edit) return fail(edit.error());
  auto written = writeGeneral(ctx.folder(), v.slot, edit->values, v.editor->areas(), v.curYear, edit->fields,
                              generalSaveDescription(v.slot, t.number, v.lists.generalName(v.slot, t.number)));
  if (!written) return fail(written.error());
  return kExitOk;
}

// The keys of `general set` with their ranges, for its help.
std::string generalKeyHelp() {
  std::string out = "force (세력) 이 세이브의 세력 번호, 또는 none\n"
                    "status (신분) 세력 구분의 신분 이름 (세력 구분이 바뀌면 꼭 적습니다)\n"
                    "office (직위) ";
  for (std::size_t i = 0; i < kOfficeNames.size(); ++i) out += (i ? "," : "") + std::string(kOfficeNames[i]);
  out += " (직위가 있는 신분만)\n";
  out += "years_in_service (임관) 0~(현재 연도 - 100)\n";
  out += records::keyHelp(kPlainFields);
  out += "city (소재) 1~" + std::to_string(kCityCount) + "\n";
  out += "skills (특기) 특기 이름을 쉼표로 (빈 값은 없음): ";
  for (int s = 0; s < gamefiles::kSkillCount; ++s) out += (s ? "," : "") + std::string(gamefiles::kSkillNames[s]);
  out += "\ntactics (전법) 레벨 " + std::to_string(gamefiles::kTacticCount) + "개를 쉼표로, 각 0~" +
         std::to_string(records::kMaxTacticLevel) + "\n";
  out += "birth_year (출생) " + std::to_string(kMinBirthYear) + "~" + std::to_string(kMaxBirthYear) + " (" +
         std::to_string(kFirstNewGeneral) + "번 이상)\n";
  out += "face (얼굴) " + std::to_string(gamefiles::kMinFace) + "~" + std::to_string(kMaxFace) + " (" +
         std::to_string(kFirstNewGeneral) + "번 이상)\n";
  return out;
}

}  // namespace

CLI::App* addGeneralCommands(CLI::App& app, Context& ctx) {
  auto* group = addGroup(app, ctx, "general", "세이브의 장수 목록, 보기와 고치기");
  addSlotRecordCommands(group, ctx,
                        {.numberName = "N",
                         .what = "장수 번호",
                         .min = 0,
                         .max = kGeneralCount - 1,
                         .listHelp = "세이브 K의 장수 0~599와 신장수 모두의 값 (show와 같은 문서의 배열)",
                         .showHelp = "세이브 K의 장수 N의 값",
                         .setHelp = "세이브 K의 장수 N에서 적은 값만 바꿉니다",
                         .keyHelp = generalKeyHelp(),
                         .list = list,
                         .show = show,
                         .set = set});
  return group;
}

}  // namespace ternolk::cli
