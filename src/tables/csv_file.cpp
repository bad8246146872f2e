#include "tables/csv_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace ternolk::tables {

namespace fs = std::filesystem;

namespace {

// The user's file: a refusal is a usage error (exit 2), not a game-file fault.
Error refused(std::string message) { return Error{ErrorKind::Range, std::move(message)}; }

Error cannotWrite(const fs::path& file, int err) {
  const std::string reason = gamefiles::writeFailureReason(err);
  return refused("CSV 파일을 쓸 수 없습니다: " + file.string() + (reason.empty() ? "" : " (" + reason + ")"));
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
    if (::access(target.c_str(), W_OK) != 0) return cannotWrite(file, errno);
    // A file nobody may write is refused for the superuser too, whom access()
    // lets through: replacing it whole would go round its read-only mode.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return cannotWrite(file, EACCES);
  }
  return Status::success();
}

Status writeFileWhole(const fs::path& file, std::string_view text) {
  const fs::path target = followed(file);
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;

  // A new name beside the file, so the rename stays inside one file system.
  std::random_device rd;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = dir / (".ternolk-" + std::to_string(rd()) + ".csv.tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return cannotWrite(file, errno);
  }
  if (fd < 0) return cannotWrite(file, EEXIST);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return cannotWrite(file, err);
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail(errno);
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    at += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return cannotWrite(file, err);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return cannotWrite(file, err);
  }
  // The rename itself reaches the disk with the folder's entry.
  if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    (void)::fsync(d);
    ::close(d);
  }
  return Status::success();
}

}  // namespace ternolk::tables
