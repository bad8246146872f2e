// The unit on POSIX systems (Linux).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/memory.h"
#include "platform/places.h"
#include "platform/text_path.h"

namespace ternolk::platform {
namespace fs = std::filesystem;

fs::path pathFromUtf8(std::string_view utf8) { return fs::path(std::string(utf8)); }
std::string utf8Path(const fs::path& path) { return path.string(); }

std::string comparablePath(const fs::path& path) {
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Names are matched with their case here: the path is the name on disk.
fs::path nameOnDisk(const fs::path& path) { return path; }

std::optional<std::string> environment(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

int errnoOf(const std::error_code& ec) { return ec ? ec.value() : 0; }

File openFile(const fs::path& path, const char* mode) {
  // "e": O_CLOEXEC, not inherited by a program this process starts.
  std::string m(mode);
  m += 'e';
  return File(std::fopen(path.c_str(), m.c_str()));
}

bool seekTo(std::FILE* f, std::uint64_t offset) { return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0; }

bool flushToDisk(std::FILE* f) {
  // The fault tests' failure point (test builds only) goes through the system
  // call itself (a descriptor the system refuses), so a flush that never
  // reaches the disk is noticed.
#ifdef TERNOLK_TEST_HOOKS
  const bool refuse = environment("TERNOLK_TEST_FAIL_AT") == std::optional<std::string>("sync");
#else
  const bool refuse = false;
#endif
  return std::fflush(f) == 0 && ::fsync(refuse ? -1 : fileno(f)) == 0;
}

bool syncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

bool replaceByRename(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool removeFile(const fs::path& path) { return ::unlink(path.c_str()) == 0; }

Replaced writeBesideAndReplace(const fs::path& target, std::span<const std::uint8_t> bytes, std::string_view suffix) {
  Replaced out;
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;

  std::random_device rd;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = dir / (".ternolk-" + std::to_string(rd()) + std::string(suffix));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      out.error = errno;
      return out;
    }
  }
  if (fd < 0) {
    out.error = EEXIST;
    return out;
  }
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    out.error = err;
    return out;
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return fail(errno);
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    at += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    out.error = errno;
    ::unlink(temp.c_str());
    return out;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    out.error = errno;
    ::unlink(temp.c_str());
    return out;
  }
  out.replaced = true;
  if (!syncFolder(dir)) out.error = errno ? errno : EIO;
  return out;
}

FileKind kindOf(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  if (S_ISDIR(st.st_mode)) return FileKind::Folder;
  if (S_ISLNK(st.st_mode)) return FileKind::Link;
  if (S_ISFIFO(st.st_mode)) return FileKind::Fifo;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return FileKind::Device;
  if (S_ISSOCK(st.st_mode)) return FileKind::Socket;
  return FileKind::Other;
}

bool markedReadOnly(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int writeDenied(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

bool sameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::tm localTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::optional<std::tm> modifiedLocalTime(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return localTime(st.st_mtime);
}

long long processId() { return static_cast<long long>(::getpid()); }

LockFile::~LockFile() { close(); }

bool LockFile::open(const fs::path& file) {
  close();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

LockFile::Try LockFile::tryLock() {
  if (handle_ < 0) return Try::Failed;
  if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0) {
    locked_ = true;
    return Try::Taken;
  }
  return errno == EWOULDBLOCK || errno == EINTR ? Try::Busy : Try::Failed;
}

void LockFile::close() {
  if (handle_ < 0) return;
  const int err = errno;
  if (locked_) ::flock(static_cast<int>(handle_), LOCK_UN);
  ::close(static_cast<int>(handle_));
  handle_ = -1;
  locked_ = false;
  errno = err;
}

namespace {
// A variable naming a folder counts only when absolute.
std::optional<fs::path> absoluteFolderOf(const char* name) {
  auto v = environment(name);
  if (!v) return std::nullopt;
  fs::path p(*v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}
}  // namespace

std::optional<fs::path> settingsFolder() {
  if (auto xdg = absoluteFolderOf("XDG_CONFIG_HOME")) return *xdg / "ternolk";
  if (auto home = absoluteFolderOf("HOME")) return *home / ".config" / "ternolk";
  return std::nullopt;
}

std::optional<fs::path> dataFolder() {
  if (auto xdg = absoluteFolderOf("XDG_DATA_HOME")) return *xdg / "ternolk";
  if (auto home = absoluteFolderOf("HOME")) return *home / ".local" / "share" / "ternolk";
  return std::nullopt;
}

std::optional<fs::path> legacySettingsFile() { return std::nullopt; }

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void prepareConsole() {}

void returnLargeBlocksAtOnce() {
#ifdef __GLIBC__
  // A window background is at least a few hundred kilobytes; a list row or a
  // string stays well below.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void returnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace ternolk::platform
