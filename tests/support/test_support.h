#pragma once
// Temp folders, small synthetic game folders and whole-file comparison.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamefiles/bytes.h"
#include "gamefiles/game_folder.h"

namespace ternolk::testing {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// A folder over `root` that writes its game files without a history, as a
// test's synthetic folder does (the programs' folders write only through a
// journal; such a session exists in test builds alone).
inline gamefiles::GameFolder unjournaledFolder(const std::filesystem::path& root) {
  return gamefiles::GameFolder(root, gamefiles::WriteSession::unjournaled());
}

Bytes readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const Bytes& bytes);
// Writes `bytes` at `offset` of an existing file.
void patchFile(const std::filesystem::path& p, std::uint64_t offset, const Bytes& bytes);

// Offsets at which two byte strings differ (and every offset past the shorter one).
std::vector<std::uint64_t> changedOffsets(const Bytes& before, const Bytes& after);
// True when every changed offset lies in one of the [begin, end) ranges.
struct Range {
  std::uint64_t begin, end;
};
bool changesOnlyWithin(const Bytes& before, const Bytes& after, const std::vector<Range>& allowed);

// CP949 bytes of UTF-8 text padded to width.
Bytes cp949Field(const std::string& utf8, std::size_t width);

// Environment variables of the test process and of the programs it starts;
// values are UTF-8 text (or a path). On Windows an empty value removes the variable.
void setEnv(const std::string& name, const std::string& value);
void setEnv(const std::string& name, const std::filesystem::path& value);
void setEnv(const std::string& name, const char* value);
void unsetEnv(const std::string& name);
// While it lives, another program's write lands in every save between the
// store's read and its write (a program that takes no lock): `bytes` at
// `offset` of `file`, through the test hook TERNOLK_TEST_PATCH_AT=write.
class WriteUnderTheSave {
public:
  WriteUnderTheSave(const std::filesystem::path& file, std::uint64_t offset, const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) hex += {digits[b >> 4], digits[b & 15]};
    setEnv("TERNOLK_TEST_PATCH_AT", "write");
    setEnv("TERNOLK_TEST_PATCH", file.string() + ":" + std::to_string(offset) + ":" + hex);
  }
  ~WriteUnderTheSave() {
    unsetEnv("TERNOLK_TEST_PATCH_AT");
    unsetEnv("TERNOLK_TEST_PATCH");
  }
  WriteUnderTheSave(const WriteUnderTheSave&) = delete;
  WriteUnderTheSave& operator=(const WriteUnderTheSave&) = delete;
};

// A file can be made unreadable to this test by its permissions: not as root
// (who reads every file), not on Windows (whose only permission is the
// read-only attribute).
bool canMakeUnreadable();
// A Windows program run by wine (on Linux), where some drawing differs from
// Windows' own.
bool runsUnderWine();

// Sizes used for synthetic game files: large enough for every area the editor uses.
inline constexpr std::size_t kSaveFileSize = 92160;
inline constexpr std::size_t kScenarioFileSize = 60000;
inline constexpr std::size_t kSysFileSize = 14848;
inline constexpr std::size_t kPaletteFileSize = 1604 + 1024 * 331;

// A small synthetic game folder: D_sce.s8 with city and general names, save
// files of the given slot digits filled with a byte pattern, svd_sys.sav and
// P_main.s8. G_MAINDY.S8 is left to tests that need it (it is large).
struct FixtureFolder {
  TempDir dir;
  std::filesystem::path path() const { return dir.path(); }
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  void writeScenario();       // names: city n "도시n", general g "장g" / face g
  void writeSave(int digit);  // pattern bytes, a header, no new generals
  void writeSys();
  void writePalette();
  void setScenarioGeneralName(int g, const std::string& p1, const std::string& p2, const std::string& p3);
  void setNewGeneral(int digit, int block, const std::string& p1, const std::string& p2, const std::string& p3,
                     int face);
};

}  // namespace ternolk::testing
