#include "tables/csv_file.h"

#include "gamefiles/export_file.h"

namespace ternolk::tables {

namespace fs = std::filesystem;

Status checkExportKind(const fs::path& file) { return gamefiles::checkExportKind(gamefiles::kCsvExport, file); }

Status checkExportTarget(const gamefiles::GameFolder& folder, const fs::path& file) {
  return gamefiles::checkExportTarget(gamefiles::kCsvExport, folder, file);
}

Status writeFileWhole(const fs::path& file, std::string_view text) {
  return gamefiles::writeExport(gamefiles::kCsvExport, file,
                                ByteSpan(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace ternolk::tables
