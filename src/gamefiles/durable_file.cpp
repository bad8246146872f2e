#include "gamefiles/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "gamefiles/write_journal.h"

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

bool sameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool syncFile(std::FILE* f) {
  // The fault tests' failure point goes through the system call itself (a
  // descriptor the system refuses), so a sync that is not made is noticed.
  const int fd = testFailAt("sync") ? -1 : fileno(f);
  return std::fflush(f) == 0 && ::fsync(fd) == 0;
}

bool syncDirectory(const fs::path& dir) {
  // Not inherited by a program this process may start.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

DurableReplace replaceFileDurably(const fs::path& target, const fs::path& temp, ByteSpan bytes,
                                  std::optional<fs::perms> perms) {
  DurableReplace out;
  auto failed = [&](int err) {
    std::error_code ec;
    fs::remove(temp, ec);
    out.error = err ? err : EIO;
    return out;
  };
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return failed(errno);
  int err = 0;
  auto check = [&](bool ok) {
    if (!ok && !err) err = errno ? errno : EIO;
  };
  check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  check(syncFile(f));
  check(std::fclose(f) == 0);
  if (err) return failed(err);
  std::error_code ec;
  if (perms) {
    fs::permissions(temp, *perms, ec);
    if (ec) return failed(ec.value());
  }
  fs::rename(temp, target, ec);
  if (ec) return failed(ec.value());
  out.replaced = true;
  if (!syncDirectory(target.parent_path())) out.error = errno ? errno : EIO;
  return out;
}

}  // namespace ternolk::gamefiles
