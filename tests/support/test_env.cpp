// Every test process keeps the change history (and, unless ctest names a
// settings file, its settings) in a data folder of its own,
// removed at exit, so no test reads or grows the user's real history (the
// editor and ternolk-cli run by tests inherit it).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedDataHome {
  std::filesystem::path dir;
  IsolatedDataHome() {
    dir = std::filesystem::temp_directory_path() / ("ternolk-test-data-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // Nor the user's settings, when the test runs outside ctest.
    setenv("TERNOLK_SETTINGS", (dir / "_Sam_.tmx").c_str(), 0);
  }
  ~IsolatedDataHome() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const IsolatedDataHome home;

}  // namespace
