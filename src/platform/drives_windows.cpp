#include "platform/drives.h"

#include <windows.h>

#include <string>

namespace ternolk::platform {

std::vector<std::filesystem::path> fixedDriveRoots() {
  std::vector<std::filesystem::path> roots;
  // "C:\<NUL>D:\<NUL>...<NUL><NUL>"
  wchar_t buffer[4 * 26 + 1] = {};
  const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buffer) - 1), buffer);
  if (n == 0 || n >= std::size(buffer)) return roots;
  for (const wchar_t* root = buffer; *root; root += std::wcslen(root) + 1) {
    // Removable, optical and network drives may be slow or not ready: not searched.
    if (GetDriveTypeW(root) == DRIVE_FIXED) roots.emplace_back(std::wstring(root));
  }
  return roots;
}

}  // namespace ternolk::platform
