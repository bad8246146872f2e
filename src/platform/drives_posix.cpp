#include "platform/drives.h"

namespace ternolk::platform {

// One tree: the places worth searching are found from the home folder.
std::vector<std::filesystem::path> fixedDriveRoots() { return {}; }

}  // namespace ternolk::platform
