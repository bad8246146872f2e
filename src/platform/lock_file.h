#pragma once
// The write lock of a game folder: an exclusive lock on a file that every
// writer opens (flock on POSIX, LockFileEx on Windows). Held while the object
// lives and lock() succeeded; released by the system when the process ends.
#include <cstdint>
#include <filesystem>

namespace ternolk::platform {

class LockFile {
public:
  LockFile() = default;
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Opens the file, creating it when missing; false (errno set) when it cannot be.
  bool open(const std::filesystem::path& file);
  enum class Try { Taken, Busy, Failed };
  // One attempt without waiting: Busy while another holder keeps it.
  Try tryLock();
  // Releases the lock and closes the file.
  void close();

private:
  std::intptr_t handle_ = -1;
  bool locked_ = false;
};

}  // namespace ternolk::platform
