// Words for the generals of a save: record, location entry and new-general block.
#include <string>

#include "generals/general_module.h"
#include "changes/folder_names.h"
#include "changes/record_words.h"
#include "gamefiles/general_offsets.h"
#include "generals/general_kind.h"
#include "generals/general_record.h"

namespace ternolk::changes {

namespace {
namespace save = gamefiles::save;
using namespace generals;

// One of a general's stored areas as an entry saw it; the others read as zero.
GeneralAreas areasOf(const RecordView& v, int area, const Bytes& bytes) {
  GeneralAreas a{};
  a.number = v.index;
  if (area == kRecordArea) std::copy(bytes.begin(), bytes.end(), a.record.begin());
  if (area == kLocationArea) std::copy(bytes.begin(), bytes.end(), a.location.begin());
  if (area == kBlockArea) std::copy(bytes.begin(), bytes.end(), a.block.emplace().begin());
  return a;
}

// The rows whose bytes lie in `area`, each in its codec's words.
void describeArea(const RecordView& v, int area, std::string_view file, FolderNames* names, const std::string& p,
                  history::ChangeWords& w) {
  const GeneralAreas a = areasOf(v, area, v.before()), b = areasOf(v, area, v.after());
  static const auto rows = declaredRows<GeneralRow>(kGeneralRows);
  // No year: the history's words read what is stored, not years counted from now.
  describeRows<GeneralRow, GeneralCodec>(v, area, rows, a, decodeGeneral(a, 0), b, decodeGeneral(b, 0),
                                         GeneralContext{.number = v.index}, records::NamesNow{file, names}, p, w);
}

}  // namespace

void describeSaveGenerals(const std::vector<history::AreaChange>& areas, history::ChangeWords& w, FolderNames* names) {
  // The record, its location entry and a new general's block all name the general.
  const RecordName name = [names](std::string_view file, const RecordView& v) {
    return names ? names->generalName(file, v.index) : std::string();
  };
  describeRecords(areas, {"장수", isSaveFile, save::kGenerals, save::kGeneralSize, gamefiles::kGeneralCount}, name,
                  [&](std::string_view file, const RecordView& v, const std::string& p) {
                    describeArea(v, kRecordArea, file, names, p, w);
                  });
  describeRecords(areas, {"장수", isSaveFile, save::kLocations, save::kLocationSize, gamefiles::kGeneralCount}, name,
                  [&](std::string_view file, const RecordView& v, const std::string& p) {
                    describeArea(v, kLocationArea, file, names, p, w);
                  });
  describeRecords(areas,
                  {"장수", isSaveFile, save::kNewGeneralBlocks, save::kNewGeneralBlockSize,
                   static_cast<int>(save::kNewGeneralBlockCount), kFirstNewGeneral},
                  name, [&](std::string_view file, const RecordView& v, const std::string& p) {
                    describeArea(v, kBlockArea, file, names, p, w);
                  });
}

}  // namespace ternolk::changes
