// Every test process keeps the change history (and, unless ctest names a
// settings file, its settings) in a data folder of its own,
// removed at exit, so no test reads or grows the user's real history (the
// editor and ternolk-cli run by tests inherit it).
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#ifdef _WIN32
// The temp folder's name is plain ASCII on Windows, so the narrow calls do.
void setVariable(const char* name, const std::filesystem::path& value, bool replace) {
  if (replace || !std::getenv(name)) _putenv_s(name, value.string().c_str());
}
long long processId() { return _getpid(); }
#else
void setVariable(const char* name, const std::filesystem::path& value, bool replace) {
  setenv(name, value.c_str(), replace ? 1 : 0);
}
long long processId() { return ::getpid(); }
#endif

struct IsolatedDataHome {
  std::filesystem::path dir;
  IsolatedDataHome() {
    dir = std::filesystem::temp_directory_path() / ("ternolk-test-data-" + std::to_string(processId()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    setVariable("XDG_DATA_HOME", dir, true);
    // Nor the user's settings, when the test runs outside ctest.
    setVariable("TERNOLK_SETTINGS", dir / "_Sam_.tmx", false);
  }
  ~IsolatedDataHome() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const IsolatedDataHome home;

}  // namespace
