#include "generals/general_keys.h"

#include <algorithm>

#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "generals/general_kind.h"
#include "records/codings.h"
#include "records/field_table.h"
#include "records/kind.h"
#include "records/presenter.h"

namespace ternolk::generals {

using gamefiles::Particle;
using gamefiles::withParticle;

namespace {

std::string listed(const auto& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

std::vector<KeyFault> applyGeneralKeys(int number, const KeyContext& ctx,
                                       const std::vector<std::pair<std::string, std::string>>& texts, GeneralValues& v,
                                       FieldSet& fields) {
  std::vector<KeyFault> faults;
  const bool groupBefore = v.withForce();
  const GeneralContext gctx{.curYear = ctx.curYear, .number = number, .forces = ctx.forces};

  // Every key is a row of the general's declaration, read by the row's codec.
  // Rows read against the others' values come second, in row order.
  std::vector<std::pair<GeneralRow, const std::string*>> after;
  bool statusGiven = false;
  auto parse = [&](GeneralRow row, const std::string& key, const std::string& value) {
    if (auto st = codecOf(row).parse(v, value, gctx, row); !st) {
      faults.push_back({key, st.error()});
      return;
    }
    fields.set(bit(row));
  };
  for (const auto& [key, value] : texts) {
    const auto row = generalRowOf(key);
    if (!row || keyRow(*row).readOnly || !codecOf(*row).parse) {
      faults.push_back({key, unknownKeyError(key)});
      continue;
    }
    // Only a new general's block holds its birth year and face.
    if (const auto holds = codecOf(*row).holds; holds && !holds(gctx)) {
      faults.push_back({key, rangeError(withParticle(key, Particle::EunNeun) + " " + std::to_string(kFirstNewGeneral) +
                                        "번 이상의 신장수만 바꿀 수 있습니다")});
      continue;
    }
    if (*row == generalRow("status")) statusGiven = true;
    if (codecOf(*row).afterOthers) after.emplace_back(*row, &value);
    else parse(*row, key, value);
  }
  std::stable_sort(after.begin(), after.end(),
                   [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  for (const auto& [row, value] : after) parse(row, std::string(keyRow(row).key), *value);

  // A move between the force groups takes a status of the new group with it.
  if (!statusGiven && v.withForce() != groupBefore) {
    faults.push_back({"force", rangeError(std::string("세력이 ") + (v.withForce() ? "생기면" : "없어지면") +
                                          " 신분을 함께 정해야 합니다 (" + listed(statusList(v.withForce())) + ")")});
    faults.back().needs = "status";
  }
  // Every refusal names its key as a field too.
  for (auto& f : faults)
    if (f.error.key.empty()) f.error.key = f.key;
  return faults;
}

std::optional<bool> groupOf(std::string_view key, std::string_view text) {
  if (key == "force") return !(text.empty() || text == records::kNoneWord || text == "none");
  if (key != "status") return std::nullopt;
  const auto listed = [&](bool withForce) {
    const auto& names = statusList(withForce);
    return std::find(names.begin(), names.end(), text) != names.end();
  };
  if (listed(true) == listed(false)) return std::nullopt;
  return listed(true);
}

int proposedStatus(bool withForce) { return withForce ? kOfficerEntry : kFreeEntry; }

FieldSet fieldsOfKey(std::string_view key) {
  FieldSet f;
  if (const auto row = generalRowOf(key); row && codecOf(*row).write) f.set(bit(*row));
  return f;
}

}  // namespace ternolk::generals
