#include "tables/csv_file.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/text_path.h"

namespace ternolk::tables {

namespace fs = std::filesystem;

namespace {

// The user's file: a refusal is a usage error (exit 2), not a game-file fault.
Error refused(std::string message) { return Error{ErrorKind::Range, std::move(message)}; }

Error cannotWrite(const fs::path& file, int err) {
  const std::string reason = gamefiles::writeFailureReason(err);
  return refused("CSV 파일을 쓸 수 없습니다: " + platform::utf8Path(file) + (reason.empty() ? "" : " (" + reason + ")"));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The game's own files, and the program whose presence marks the folder.
bool isGameFile(std::string_view name) { return gamefiles::isGameFileName(name) || sameIgnoringCase(name, "SAM8.EXE"); }

bool isCsvName(const fs::path& name) { return sameIgnoringCase(name.extension().string(), ".csv"); }

// A link is followed to the file it names, as opening it would.
fs::path followed(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
  const fs::path target = fs::weakly_canonical(file, ec);
  return ec ? file : target;
}

}  // namespace

Status checkExportKind(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec || st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return Status::success();
  const char* what = "일반 파일이 아닙니다";
  switch (st.type()) {
    case fs::file_type::directory: what = "폴더입니다"; break;
    case fs::file_type::fifo: what = "파이프(FIFO)입니다"; break;
    case fs::file_type::character:
    case fs::file_type::block: what = "장치 파일입니다"; break;
    case fs::file_type::socket: what = "소켓입니다"; break;
    default: break;
  }
  return refused(std::string("CSV를 쓸 파일이 ") + what + ": " + file.string());
}

Status checkExportTarget(const gamefiles::GameFolder& folder, const fs::path& file) {
  if (auto st = checkExportKind(file); !st) return st;
  const fs::path target = followed(file);
  const fs::path folderDir = folder.root().empty() ? fs::path(".") : folder.root();
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  auto gameFileError = [&](const std::string& shown) {
    return refused("게임 폴더의 파일에는 내보내지 않습니다: " + shown + " (다른 CSV 파일 이름을 주십시오)");
  };
  std::error_code ec;
  const bool inFolder = fs::equivalent(parent, folderDir, ec) && !ec;
  if (inFolder) {
    if (isGameFile(name)) return gameFileError(file.string());
    // Any file of the folder in another letter case is the same file to the game.
    if (!isCsvName(name))
      for (fs::directory_iterator it(folderDir, ec), end; !ec && it != end; it.increment(ec))
        if (sameIgnoringCase(it->path().filename().string(), name)) return gameFileError(file.string());
  }
  // Reached through a hard link or a link from elsewhere.
  if (fs::exists(target, ec)) {
    for (fs::directory_iterator it(folderDir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code same;
      if (isGameFile(it->path().filename().string()) && fs::equivalent(it->path(), target, same) && !same)
        return gameFileError(file.string() + " → " + it->path().filename().string());
    }
    if (const int err = platform::writeDenied(target)) return cannotWrite(file, err);
    // A file marked read-only is refused for the superuser too, whom the
    // system's own check lets through: replacing it whole would go round its mode.
    if (platform::markedReadOnly(target)) return cannotWrite(file, EACCES);
  }
  return Status::success();
}

Status writeFileWhole(const fs::path& file, std::string_view text) {
  // A new name beside the file, so the rename stays inside one file system;
  // the rename itself reaches the disk with the folder's entry, when it can.
  const auto done = platform::writeBesideAndReplace(
      followed(file), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), ".csv.tmp");
  if (!done.replaced) return cannotWrite(file, done.error);
  return Status::success();
}

}  // namespace ternolk::tables
