#pragma once
// The cities' one store: reading a save's city records and support blocks,
// and every save of cities — the editor, the roster, the command line's set,
// CSV import — through CityStore::save, which lays the changed fields over the
// records as the file holds them now.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cities/city_record.h"
#include "editing/record_store.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::cities {

inline constexpr std::size_t kSupportBlockSize = gamefiles::save::kSupportBlockSize;
inline constexpr int kSupportBlockCount = static_cast<int>(gamefiles::save::kSupportBlockCount);
// The eight blocks one after another, block 1 first.
using SupportData = std::array<std::uint8_t, kSupportBlockSize * kSupportBlockCount>;

// Reads the eight support blocks of a save file.
Result<SupportData> readSupportBlocks(const gamefiles::GameFolder& folder, std::string_view file);
// Reads the record of city n (1..50).
Result<CityRecord> readCityRecord(const gamefiles::GameFolder& folder, std::string_view file, int n);

// One city's save: the record the edit started from, the same record with the
// changed fields' values, and those fields (plain fields of the record).
struct CityEdit {
  int number = 0;  // 1..50
  CityRecord read{};
  CityRecord edited{};
  std::vector<const records::FieldSpec*> fields;
};

// The support button's save: every support byte as read and as the user set it.
struct SupportEdit {
  SupportData read{};
  SupportData edited{};
};

class CityStore {
public:
  CityStore(gamefiles::GameFolder folder, gamefiles::Slot slot) : folder_(std::move(folder)), slot_(slot) {}

  Result<CityRecord> read(int n) const { return readCityRecord(folder_, slot_.fileName(), n); }

  // Every edit's fields laid over its record as the file holds it now, and the
  // support blocks when given, in one write of the save file (one history
  // entry). A changed field that another program changed too (to another
  // value) is a conflict: ErrorKind::Changed naming each, nothing written,
  // unless the folder's write session carries the user's yes. Returns the
  // records as written, one per edit.
  Result<std::vector<CityRecord>> save(std::span<const CityEdit> edits, const std::optional<SupportEdit>& support,
                                       std::string_view description) const;

private:
  gamefiles::GameFolder folder_;
  gamefiles::Slot slot_;
};

}  // namespace ternolk::cities
