#include "support/test_support.h"

#ifdef _WIN32
#include <stdlib.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "gamefiles/cp949.h"
#include "gamefiles/game_files.h"
#include "gamefiles/save_header_offset.h"
#include "gamefiles/general_offsets.h"
#include "gamefiles/city_offsets.h"
#include "gamefiles/newgeneral_offsets.h"

namespace ternolk::testing {
namespace fs = std::filesystem;

#ifdef _WIN32
namespace {
std::wstring wideText(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }
}  // namespace

void setEnv(const std::string& name, const std::string& value) {
  _wputenv_s(wideText(name).c_str(), wideText(value).c_str());
}
void unsetEnv(const std::string& name) { _wputenv_s(wideText(name).c_str(), L""); }
bool canMakeUnreadable() { return false; }
bool runsUnderWine() {
  // Wine's ntdll names its version; Windows' own has no such export.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#else
void setEnv(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }
void unsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }
bool canMakeUnreadable() { return ::geteuid() != 0; }
bool runsUnderWine() { return false; }
#endif

void setEnv(const std::string& name, const fs::path& value) {
  const auto text = value.u8string();
  setEnv(name, std::string(text.begin(), text.end()));
}
void setEnv(const std::string& name, const char* value) { setEnv(name, std::string(value)); }

// create_directory returns false when the folder already exists, so a name in use leads to another
// random number and a folder is never shared. Other failures throw at once.
TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    auto p = fs::temp_directory_path() / ("ternolk-test-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("no temp dir");
}

TempDir::~TempDir() {
  // The error_code overloads keep a failing clean-up from throwing out of the destructor.
  std::error_code ec;
  // Read-only files made by tests must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives empty Bytes, the same as an empty file.
Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void patchFile(const fs::path& p, std::uint64_t offset, const Bytes& bytes) {
  // Opening for both reading and writing without trunc keeps the bytes around the patch, and does
  // not create a missing file.
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint64_t> changedOffsets(const Bytes& a, const Bytes& b) {
  std::vector<std::uint64_t> out;
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The length tests come first so that neither index runs past its end. For {1, 2} and {1, 3,
    // 4} the result is 1 and 2.
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
  }
  return out;
}

bool changesOnlyWithin(const Bytes& before, const Bytes& after, const std::vector<Range>& allowed) {
  // A change of length fails whatever the ranges allow. With equal lengths, an empty list of
  // ranges demands identical files.
  if (before.size() != after.size()) return false;
  for (auto off : changedOffsets(before, after)) {
    bool ok = false;
    for (const auto& r : allowed) ok = ok || (off >= r.begin && off < r.end);
    if (!ok) return false;
  }
  return true;
}

Bytes cp949Field(const std::string& utf8, std::size_t width) {
  auto b = cp949::encodeField(utf8, width);
  if (!b) throw std::runtime_error("not CP949: " + utf8);
  return *b;
}

namespace {
Bytes pattern(std::size_t size, unsigned seed) {
  Bytes b(size);
  // The same seed gives the same bytes on every run. The added constant keeps seed 0 from a zero
  // state, which the shifts and XORs below could never leave.
  std::uint32_t x = seed * 2654435761u + 12345;
  for (auto& v : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<std::uint8_t>(x);
  }
  return b;
}
}  // namespace

void FixtureFolder::writeScenario() {
  Bytes b = pattern(kScenarioFileSize, 7);
  for (int n = 1; n <= 50; ++n) {
    Bytes name = cp949Field("도시" + std::to_string(n), 12);
    // Entries are 14 bytes apart with a 12-byte name from their third byte, so city 3 has its name
    // at 14 * 2 + 2 = 30 past kCityNames.
    std::copy(name.begin(), name.end(), b.begin() + gamefiles::scenario::kCityNames + 14 * (n - 1) + 2);
  }
  for (int g = 0; g < 598; ++g) {
    auto off = gamefiles::scenario::generalOffset(g);
    // General 42 gets "장", "42" and an empty third part, plus 42 as its face number, so a test can
    // tell from either which record it reads.
    Bytes p1 = cp949Field("장", 4), p2 = cp949Field(std::to_string(g % 10000), 4), p3(4, 0);
    std::copy(p1.begin(), p1.end(), b.begin() + off + 2);
    std::copy(p2.begin(), p2.end(), b.begin() + off + 18);
    std::copy(p3.begin(), p3.end(), b.begin() + off + 34);
    putI16(b, off + 39, static_cast<std::int16_t>(g));
  }
  writeFile(file("D_sce.s8"), b);
}

void FixtureFolder::writeSave(int digit) {
  Bytes b = pattern(kSaveFileSize, 100 + digit);
  // No new generals unless a test adds them.
  std::fill(b.begin() + gamefiles::save::kNewGeneralBlocks, b.begin() + gamefiles::save::kNewGeneralBlocks + 60 * 100,
            0);
  auto h = gamefiles::save::kHeader;
  b[h + 0] = 90;
  b[h + 1] = 89;
  b[h + 5] = 40;
  putI16(b, h + 6, 5);
  b[h + 15] = 0x3A;
  writeFile(file(gamefiles::slotFileName(digit)), b);
}

void FixtureFolder::writeSys() { writeFile(file("svd_sys.sav"), pattern(kSysFileSize, 3)); }
void FixtureFolder::writePalette() { writeFile(file("P_main.s8"), pattern(kPaletteFileSize, 5)); }

void FixtureFolder::setScenarioGeneralName(int g, const std::string& p1, const std::string& p2, const std::string& p3) {
  // The offsets must match those in writeScenario. The face number at +39 stays as it was.
  auto off = gamefiles::scenario::generalOffset(g);
  patchFile(file("D_sce.s8"), off + 2, cp949Field(p1, 4));
  patchFile(file("D_sce.s8"), off + 18, cp949Field(p2, 4));
  patchFile(file("D_sce.s8"), off + 34, cp949Field(p3, 4));
}

void FixtureFolder::setNewGeneral(int digit, int block, const std::string& p1, const std::string& p2,
                                  const std::string& p3, int face) {
  auto off = gamefiles::save::newGeneralBlockOffset(block);
  auto f = file(gamefiles::slotFileName(digit));
  patchFile(f, off + 0, cp949Field(p1, 4));
  patchFile(f, off + 5, cp949Field(p2, 4));
  patchFile(f, off + 10, cp949Field(p3, 4));
  // patchFile takes bytes, so the face number is first encoded into a two-byte buffer.
  Bytes fb(2);
  putI16(fb, 0, static_cast<std::int16_t>(face));
  patchFile(f, off + 48, fb);
}

}  // namespace ternolk::testing
