#include "cities/city_store.h"

#include <algorithm>

#include "cities/city_kind.h"
#include "gamefiles/city_offsets.h"

namespace ternolk::cities {

namespace save = gamefiles::save;

Result<SupportData> readSupportBlocks(const gamefiles::GameFolder& folder, std::string_view file) {
  SupportData data{};
  for (int k = 1; k <= kSupportBlockCount; ++k) {
    auto block = folder.read(file, save::supportBlockOffset(k), kSupportBlockSize);
    if (!block) return block.error();
    std::copy(block->begin(), block->end(), data.begin() + kSupportBlockSize * (k - 1));
  }
  return data;
}

Result<CityRecord> readCityRecord(const gamefiles::GameFolder& folder, std::string_view file, int n) {
  if (n < 1 || n > kCityCount)
    return rangeError("도시 번호는 1부터 " + std::to_string(kCityCount) + "까지입니다: " + std::to_string(n));
  auto bytes = folder.read(file, save::cityOffset(n), kCityRecordSize);
  if (!bytes) return bytes.error();
  CityRecord r{};
  std::copy(bytes->begin(), bytes->end(), r.begin());
  return r;
}

namespace {

// The support blocks in words, for a conflict: the button sets every byte to
// its maximum or puts back the bytes as read.
std::string supportText(const SupportData& data, const SupportData& read) {
  if (std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 255; })) return "최대";
  return data == read ? "불러온 값" : "다른 값";
}

}  // namespace

Result<std::vector<CityRecord>> CityStore::save(std::span<const CityEdit> edits,
                                                const std::optional<SupportEdit>& support,
                                                std::string_view description) const {
  const std::string file = slot_.fileName();
  gamefiles::testPatchAt("store");
  // What the file holds now and what is written over it are one step.
  gamefiles::WriteLock lock(folder_);
  if (!lock.status()) return lock.status().error();
  auto now = folder_.read(file, save::cityOffset(1), kCityRecordSize * kCityCount);
  if (!now) return now.error();

  std::vector<gamefiles::Area> writes;
  std::vector<Bytes> expected;
  std::vector<CityRecord> written;
  editing::FieldConflicts conflicts;
  // The edits laid over `held`, the conflicts noted on the way.
  auto lay = [&](const Bytes& held) -> Status {
    writes.clear();
    expected.clear();
    written.clear();
    conflicts.clear();
    for (const CityEdit& edit : edits) {
      if (edit.number < 1 || edit.number > kCityCount)
        return rangeError("도시 번호는 1부터 " + std::to_string(kCityCount) +
                          "까지입니다: " + std::to_string(edit.number));
      CityRecord current{};
      std::copy_n(held.begin() + kCityRecordSize * (edit.number - 1), kCityRecordSize, current.begin());
      CityRecord laid = current;
      editing::layPlainFields(edit.read, edit.edited, laid, edit.fields,
                              std::string(cityKind().word) + " " + std::to_string(edit.number), conflicts);
      editing::addArea(writes, expected, save::cityOffset(edit.number), current, laid);
      written.push_back(laid);
    }
    if (support && support->edited != support->read) {
      auto onDisk = readSupportBlocks(folder_, file);
      if (!onDisk) return onDisk.error();
      if (*onDisk != support->read && *onDisk != support->edited)
        conflicts.push_back(
            {"모든 도시", "민심", supportText(*onDisk, support->read), supportText(support->edited, support->read)});
      for (int k = 1; k <= kSupportBlockCount; ++k) {
        const std::size_t at = kSupportBlockSize * static_cast<std::size_t>(k - 1);
        editing::addArea(writes, expected, save::supportBlockOffset(k),
                         ByteSpan(*onDisk).subspan(at, kSupportBlockSize),
                         ByteSpan(support->edited).subspan(at, kSupportBlockSize));
      }
    }
    return Status::success();
  };
  if (auto st = lay(*now); !st) return st.error();
  if (!conflicts.empty() && !editing::overwriteAllowed(folder_)) return editing::changedFields(file, conflicts);
  // Another program wrote in between this read and the write: the fields of
  // the edits it changed, said as a conflict at the read is said.
  auto again = [&] {
    auto held = folder_.read(file, save::cityOffset(1), kCityRecordSize * kCityCount);
    return held && lay(*held) ? conflicts : editing::FieldConflicts{};
  };
  if (auto st = editing::writeAreas(folder_, file, writes, expected, description, again); !st) return st.error();
  return written;
}

}  // namespace ternolk::cities
