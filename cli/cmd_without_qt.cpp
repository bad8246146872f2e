// A build without Qt (TERNOLK_WITH_QT off) has no picture or card commands:
// both need Qt's image readers and painter. The groups are simply not added.
#include "cli_common.h"

namespace ternolk::cli {

CLI::App* addPictureCommands(CLI::App&, Context&) { return nullptr; }

CLI::App* addCardCommands(CLI::App&, Context&) { return nullptr; }

}  // namespace ternolk::cli
