#include "editing/record_store.h"

namespace ternolk::editing {

std::string conflictLine(const FieldConflict& c) {
  return c.record + " " + c.label + ": 파일 " + c.fileValue + ", 고친 값 " + c.typedValue;
}

Error changedFields(std::span<const std::string> files, const FieldConflicts& conflicts) {
  std::string message;
  for (const auto& f : files) message += gamefiles::changedFile(f).message + "\n";
  for (std::size_t i = 0; i < conflicts.size(); ++i) message += (i ? "\n" : "") + conflictLine(conflicts[i]);
  return Error{ErrorKind::Changed, message};
}

Error changedFields(std::string_view file, const FieldConflicts& conflicts) {
  const std::string files[] = {std::string(file)};
  return changedFields(files, conflicts);
}

void layPlainFields(ByteSpan read, ByteSpan edited, MutableByteSpan now,
                    std::span<const records::FieldSpec* const> fields, std::string_view record,
                    FieldConflicts& conflicts) {
  for (const records::FieldSpec* f : fields) {
    const std::string before = std::to_string(records::readField(read, *f)),
                      onDisk = std::to_string(records::readField(now, *f)),
                      typed = std::to_string(records::readField(edited, *f));
    if (isConflict(before, onDisk, typed))
      conflicts.push_back({std::string(record), std::string(f->label), onDisk, typed});
    records::writeStored(now, *f, records::readStored(edited, *f));
  }
}

void addArea(std::vector<gamefiles::Area>& writes, std::vector<Bytes>& expected, std::uint64_t offset, ByteSpan now,
             ByteSpan written) {
  if (std::equal(now.begin(), now.end(), written.begin(), written.end())) return;
  writes.push_back({offset, Bytes(written.begin(), written.end())});
  expected.emplace_back(now.begin(), now.end());
}

Status writeAreas(const gamefiles::GameFolder& folder, std::string_view file,
                  const std::vector<gamefiles::Area>& writes, const std::vector<Bytes>& expected,
                  std::string_view description) {
  if (writes.empty()) return Status::success();
  gamefiles::WriteNote note{description};
  note.expected = expected;
  return folder.write(file, writes, note);
}

}  // namespace ternolk::editing
