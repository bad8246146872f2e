// The unit on Windows (built with mingw-w64). Paths are wide; text is UTF-8.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <algorithm>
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

namespace {

std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Windows' error numbers as the C library's.
int errnoOfWindows(DWORD e) {
  switch (e) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_CANNOT_MAKE: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
  }
}

// A failed Windows call: its reason into errno, and false.
bool failedWindows() {
  errno = errnoOfWindows(GetLastError());
  return false;
}

HANDLE openForQuery(const fs::path& path, bool followLinks) {
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

bool flushHandle(HANDLE h) { return FlushFileBuffers(h) ? true : failedWindows(); }

std::optional<fs::path> absoluteFolderOf(const char* name) {
  auto v = environment(name);
  if (!v) return std::nullopt;
  fs::path p = pathFromUtf8(*v);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::optional<fs::path> knownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::optional<fs::path> out;
  if (SHGetKnownFolderPath(id, 0, nullptr, &found) == S_OK && found && *found) out = fs::path(found);
  CoTaskMemFree(found);
  return out;
}

}  // namespace

fs::path pathFromUtf8(std::string_view utf8) { return fs::path(wide(utf8)); }
std::string utf8Path(const fs::path& path) { return narrow(path.native()); }

std::string comparablePath(const fs::path& path) {
  std::wstring text = path.native();
  for (auto& c : text)
    if (c == L'/') c = L'\\';
  // "C:\" keeps its separator; "C:\Games\" does not.
  while (text.size() > 3 && text.back() == L'\\') text.pop_back();
  if (!text.empty())
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()), text.data(),
                  static_cast<int>(text.size()), nullptr, nullptr, 0);
  return narrow(text);
}

fs::path nameOnDisk(const fs::path& path) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(path.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return path;
  FindClose(h);
  return path.parent_path() / fs::path(found.cFileName);
}

std::optional<std::string> environment(const char* name) {
  const std::wstring w = wide(name);
  const wchar_t* v = _wgetenv(w.c_str());
  if (!v || !*v) return std::nullopt;
  return narrow(v);
}

int errnoOf(const std::error_code& ec) {
  if (!ec) return 0;
  if (ec.category() == std::system_category()) return errnoOfWindows(static_cast<DWORD>(ec.value()));
  return ec.value();
}

File openFile(const fs::path& path, const char* mode) {
  // "N": not inherited by a program this process starts.
  std::wstring m = wide(mode);
  m += L'N';
  return File(_wfopen(path.c_str(), m.c_str()));
}

bool seekTo(std::FILE* f, std::uint64_t offset) { return _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) == 0; }

bool flushToDisk(std::FILE* f) {
  if (std::fflush(f) != 0) return false;
    // The fault tests' failure point (test builds only), through the system call
    // itself as on POSIX: a handle the system refuses.
#ifdef TERNOLK_TEST_HOOKS
  const bool refuse = environment("TERNOLK_TEST_FAIL_AT") == std::optional<std::string>("sync");
#else
  const bool refuse = false;
#endif
  const auto h = refuse ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  return flushHandle(h);
}

// A rename written through (below) reaches the disk with its folder entry.
bool syncFolder(const fs::path&) { return true; }

bool replaceByRename(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? true
                                                                                                   : failedWindows();
}

bool removeFile(const fs::path& path) { return DeleteFileW(path.c_str()) ? true : failedWindows(); }

Replaced writeBesideAndReplace(const fs::path& target, std::span<const std::uint8_t> bytes, std::string_view suffix) {
  Replaced out;
  const fs::path dir = target.parent_path().empty() ? fs::path(L".") : target.parent_path();
  std::random_device rd;
  fs::path temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = dir / pathFromUtf8(".ternolk-" + std::to_string(rd()) + std::string(suffix));
    // CREATE_NEW: never over another file; no security attributes: not inherited.
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      out.error = errnoOfWindows(GetLastError());
      return out;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    out.error = EEXIST;
    return out;
  }
  auto fail = [&](int err) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    DeleteFileW(temp.c_str());
    out.error = err;
    return out;
  };
  for (std::size_t at = 0; at < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + at, chunk, &written, nullptr)) return fail(errnoOfWindows(GetLastError()));
    at += written;
  }
  if (!FlushFileBuffers(h)) return fail(errnoOfWindows(GetLastError()));
  if (!CloseHandle(h)) {
    h = INVALID_HANDLE_VALUE;
    return fail(errnoOfWindows(GetLastError()));
  }
  h = INVALID_HANDLE_VALUE;
  if (!replaceByRename(temp, target)) return fail(errno);
  out.replaced = true;
  return out;
}

FileKind kindOf(const fs::path& path) {
  HANDLE h = openForQuery(path, false);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME ? FileKind::Missing
                                                                                             : FileKind::Other;
  }
  FileKind kind = FileKind::Other;
  switch (GetFileType(h)) {
    case FILE_TYPE_CHAR: kind = FileKind::Device; break;
    case FILE_TYPE_PIPE: kind = FileKind::Fifo; break;
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info;
      if (!GetFileInformationByHandle(h, &info)) break;
      if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) kind = FileKind::Link;
      else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) kind = FileKind::Folder;
      else kind = FileKind::Regular;
      break;
    }
    default: break;
  }
  CloseHandle(h);
  return kind;
}

bool markedReadOnly(const fs::path& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

int writeDenied(const fs::path& path) { return _waccess(path.c_str(), 2) == 0 ? 0 : errno; }

bool sameFile(const fs::path& a, const fs::path& b) {
  auto identity = [](const fs::path& p, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = openForQuery(p, true);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!identity(a, ia) || !identity(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

std::tm localTime(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

std::optional<std::tm> modifiedLocalTime(const fs::path& path) {
  struct _stat64 st {};
  if (_wstat64(path.c_str(), &st) != 0) return std::nullopt;
  return localTime(static_cast<std::time_t>(st.st_mtime));
}

long long processId() { return static_cast<long long>(GetCurrentProcessId()); }

LockFile::~LockFile() { close(); }

bool LockFile::open(const fs::path& file) {
  close();
  // Shared for reading and writing: the lock, not the open, keeps writers apart.
  HANDLE h =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failedWindows();
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return true;
}

LockFile::Try LockFile::tryLock() {
  if (handle_ == -1) return Try::Failed;
  OVERLAPPED at{};
  if (LockFileEx(reinterpret_cast<HANDLE>(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at)) {
    locked_ = true;
    return Try::Taken;
  }
  const DWORD e = GetLastError();
  if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return Try::Busy;
  errno = errnoOfWindows(e);
  return Try::Failed;
}

void LockFile::close() {
  if (handle_ == -1) return;
  const int err = errno;
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  if (locked_) {
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
  }
  CloseHandle(h);
  handle_ = -1;
  locked_ = false;
  errno = err;
}

// %APPDATA% and %LOCALAPPDATA% as the variables give them (so tests can
// point them elsewhere), else as the shell knows them.
std::optional<fs::path> settingsFolder() {
  auto base = absoluteFolderOf("APPDATA");
  if (!base) base = knownFolder(FOLDERID_RoamingAppData);
  if (!base) return std::nullopt;
  return *base / L"Ternolk";
}

std::optional<fs::path> dataFolder() {
  if (auto xdg = absoluteFolderOf("XDG_DATA_HOME")) return *xdg / L"ternolk";
  auto base = absoluteFolderOf("LOCALAPPDATA");
  if (!base) base = knownFolder(FOLDERID_LocalAppData);
  if (!base) return std::nullopt;
  return *base / L"Ternolk";
}

std::optional<fs::path> legacySettingsFile() { return fs::path(L"C:\\_Sam_.tmx"); }

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!args) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  std::vector<std::string> out;
  for (int i = 1; i < n; ++i) out.push_back(narrow(args[i]));
  LocalFree(args);
  return out;
}

void prepareConsole() {
  // Output is UTF-8 bytes exactly as on Linux: no "\n" → "\r\n" in JSON or CSV.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  // A Windows terminal shows those bytes as Korean text.
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

// The Windows heap gives large blocks back as they are freed.
void returnLargeBlocksAtOnce() {}
void returnFreedMemory() {}

}  // namespace ternolk::platform
