#pragma once
// The editor's list of generals and the file access of its two tables:
// scenario generals 0..597 of D_sce.s8 at their own positions, two separator
// entries, then the system records of svd_sys.sav whose shown name is not
// empty. Each system entry keeps its record number, so an empty record before
// a used one never sends a load or a save to the wrong record.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editing/record_store.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::newgenerals {

inline constexpr int kScenarioCount = 598;        // list positions 0..597
inline constexpr int kFirstSystemPosition = 600;  // 598 and 599 are separators

struct ListEntry {
  int position = 0;
  std::optional<Table> table;  // none for a separator
  int record = -1;             // scenario general n or system record r; -1 for a separator
  std::string name;
  bool isSeparator() const { return !table.has_value(); }
};

// The list: the scenario names as the main window holds them (positions
// missing there are listed with an empty name), the separators, then the used
// system records. A missing svd_sys.sav lists no system records; a short one
// lists the records it holds whole.
std::vector<ListEntry> SinJangsuListRtn(const gamefiles::GameFolder& folder, const std::vector<std::string>& 장수이름);

// The shown name of a system record (the rule of the main window's lists).
std::string shownSystemName(const SystemRecord& record);

Result<SystemRecord> readSystemRecord(const gamefiles::GameFolder& folder, int record);
Result<ScenarioRecord> readScenarioRecord(const gamefiles::GameFolder& folder, int general);
// One record's save: the record the edit started from, the values to write
// and the fields the user changed; nothing else is written.
struct SystemEdit {
  int record = 0;  // 0..kRecordCount-1 of svd_sys.sav
  SystemRecord read{};
  NewGeneralValues values;
  FieldSet fields;
};
struct ScenarioEdit {
  int general = 0;  // 0..597 of D_sce.s8
  ScenarioRecord read{};
  NewGeneralValues values;
  FieldSet fields;
};

// The new generals' one store: every edit's fields laid over its record as
// the file holds it now, in one write of the file (one history entry). A
// changed field that another program changed too (to another value) is a
// conflict: ErrorKind::Changed naming each, nothing written, unless the
// folder's write session carries the user's yes. Returns the records as
// written, one per edit. The editor, the roster, `newgeneral set`, CSV import
// and card import all save through these.
Result<std::vector<SystemRecord>> saveSystemRecords(const gamefiles::GameFolder& folder,
                                                    std::span<const SystemEdit> edits, std::string_view description);
Result<std::vector<ScenarioRecord>> saveScenarioRecords(const gamefiles::GameFolder& folder,
                                                        std::span<const ScenarioEdit> edits,
                                                        std::string_view description);
Result<SystemRecord> saveSystemRecord(const gamefiles::GameFolder& folder, const SystemEdit& edit,
                                      std::string_view description);
Result<ScenarioRecord> saveScenarioRecord(const gamefiles::GameFolder& folder, const ScenarioEdit& edit,
                                          std::string_view description);

// Short Korean description of a save for the change history: "신장수 3 조운", "시나리오 장수 12 관우".
std::string saveDescription(Table table, int record, const std::string& name);

}  // namespace ternolk::newgenerals
