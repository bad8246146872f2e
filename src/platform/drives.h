#pragma once
// The drives of the machine, for the search for the game.
#include <filesystem>
#include <vector>

namespace ternolk::platform {

// Whether paths begin with a drive (Windows), so the machine's places are its drives.
#ifdef _WIN32
inline constexpr bool kDriveLetters = true;
#else
inline constexpr bool kDriveLetters = false;
#endif

// The roots of the fixed (local, not removable, not network) drives, "C:\"
// style, in drive order; empty where the file system has no drives (POSIX).
std::vector<std::filesystem::path> fixedDriveRoots();

}  // namespace ternolk::platform
