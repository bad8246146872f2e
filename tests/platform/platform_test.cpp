// The portability unit: what the rest of the program relies on, on a real
// file system (a temp folder of the test's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/places.h"
#include "platform/text_path.h"
#include "support/test_support.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ternolk::platform {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// Sets (or with nullptr removes) a variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    old_ = environment(name);
    set(value);
  }
  ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  void set(const char* value) {
#ifdef _WIN32
    // Wide: the values are UTF-8 text (an empty one removes the variable).
    _wputenv_s(pathFromUtf8(name_).c_str(), pathFromUtf8(value ? value : "").c_str());
#else
    if (value) ::setenv(name_.c_str(), value, 1);
    else ::unsetenv(name_.c_str());
#endif
  }
  std::string name_;
  std::optional<std::string> old_;
};

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(TextPath, KoreanNamesSurviveTheRoundTripAndReachTheSameFile) {
  TempDir dir;
  for (const std::string name : {"조조.sav", "삼국지8", "a b.csv", "曹操 – 魏"}) {
    const fs::path p = pathFromUtf8(name);
    EXPECT_EQ(utf8Path(p), name);
    EXPECT_EQ(utf8Path(p.filename()), name);
    // A file made under the name is listed under the same name.
    ASSERT_TRUE(openFile(dir.path() / p, "wb")) << name;
    bool listed = false;
    for (const auto& e : fs::directory_iterator(dir.path())) listed = listed || utf8Path(e.path().filename()) == name;
    EXPECT_TRUE(listed) << name;
  }
  EXPECT_EQ(utf8Path(pathFromUtf8("게임/svd_00.sav").parent_path()), "게임");
}

// One text for every spelling of a folder that the file system treats alike.
TEST(TextPath, ComparablePathsOfOneFolderAreEqual) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Games\\삼국지8\\", "c:/games/삼국지8", true},
      {"C:\\Games\\SAM8", "C:\\GAMES\\sam8\\\\", true},
      {"C:\\", "c:\\", true},
      {"C:\\Games\\a", "C:\\Games\\b", false},
#else
      {"/games/삼국지8/", "/games/삼국지8", true},
      {"/games/sam8//", "/games/sam8", true},
      {"/games/SAM8", "/games/sam8", false},  // two folders here
      {"/", "/", true},
#endif
  };
  for (const auto& c : cases)
    EXPECT_EQ(comparablePath(pathFromUtf8(c.a)) == comparablePath(pathFromUtf8(c.b)), c.same) << c.a << " " << c.b;
#ifndef _WIN32
  EXPECT_EQ(comparablePath("/"), "/");
  EXPECT_EQ(comparablePath("/games/sam8/"), "/games/sam8");
#endif
}

// The name as the folder lists it, whatever the letter case asked.
TEST(TextPath, NameOnDiskKeepsTheFoldersSpelling) {
  TempDir dir;
  testing::writeFile(dir / "SVD_00.SAV", Bytes{1});
  EXPECT_EQ(nameOnDisk(dir / "SVD_00.SAV"), dir / "SVD_00.SAV");
#ifdef _WIN32
  EXPECT_EQ(nameOnDisk(dir / "svd_00.sav").filename(), fs::path("SVD_00.SAV"));
#endif
  EXPECT_EQ(nameOnDisk(dir / "missing"), dir / "missing");
}

TEST(Environment, EmptyIsUnset) {
  {
    ScopedEnv v("TERNOLK_PLATFORM_TEST", "값");
    EXPECT_EQ(environment("TERNOLK_PLATFORM_TEST"), "값");
  }
  {
    ScopedEnv v("TERNOLK_PLATFORM_TEST", "");
    EXPECT_EQ(environment("TERNOLK_PLATFORM_TEST"), std::nullopt);
  }
  EXPECT_EQ(environment("TERNOLK_PLATFORM_TEST"), std::nullopt);
}

// The history's place never depends on the current directory: a relative
// variable is ignored, and without a home there is no place at all.
TEST(Places, OnlyAbsoluteFoldersCount) {
  TempDir dir;
  const std::string home = utf8Path(dir.path() / "home");
  const std::string data = utf8Path(dir.path() / "data");
#ifdef _WIN32
  // The user's folder is %LOCALAPPDATA%; XDG_DATA_HOME still counts first.
  const char* homeVariable = "LOCALAPPDATA";
  const fs::path below = "Ternolk";
#else
  const char* homeVariable = "HOME";
  const fs::path below = fs::path(".local") / "share" / "ternolk";
#endif
  const struct {
    const char* xdgData;
    const char* home;
    std::optional<fs::path> want;
  } cases[] = {
      {data.c_str(), home.c_str(), fs::path(data) / "ternolk"},
      {nullptr, home.c_str(), fs::path(home) / below},
      {"", home.c_str(), fs::path(home) / below},
      {"rel/data", home.c_str(), fs::path(home) / below},
      {data.c_str(), nullptr, fs::path(data) / "ternolk"},
#ifndef _WIN32
      {nullptr, nullptr, std::nullopt},
      {"rel/data", nullptr, std::nullopt},
      {nullptr, "relative-home", std::nullopt},
#endif
  };
  for (const auto& c : cases) {
    ScopedEnv x("XDG_DATA_HOME", c.xdgData);
    ScopedEnv h(homeVariable, c.home);
    EXPECT_EQ(dataFolder(), c.want) << (c.xdgData ? c.xdgData : "-") << " " << (c.home ? c.home : "-");
  }
}

TEST(Places, SettingsFolderFollowsTheSameRule) {
#ifndef _WIN32
  TempDir dir;
  const std::string home = utf8Path(dir.path());
  ScopedEnv h("HOME", home.c_str());
  {
    ScopedEnv x("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(settingsFolder(), fs::path(home) / ".config" / "ternolk");
  }
  {
    ScopedEnv x("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(settingsFolder(), fs::path("/cfg") / "ternolk");
  }
  EXPECT_EQ(legacySettingsFile(), std::nullopt);
#else
  ScopedEnv a("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  ASSERT_TRUE(settingsFolder());
  EXPECT_EQ(utf8Path(settingsFolder()->filename()), "Ternolk");
  EXPECT_EQ(legacySettingsFile(), fs::path("C:\\_Sam_.tmx"));
#endif
}

TEST(Files, KindOfEveryKindOfPath) {
  TempDir dir;
  testing::writeFile(dir / "file", Bytes{1});
  fs::create_directory(dir / "folder");
  std::error_code ec;
  fs::create_symlink(dir / "file", dir / "link", ec);
  const bool links = !ec;
  fs::create_symlink(dir / "gone", dir / "dangling", ec);
  const struct {
    fs::path path;
    FileKind kind, target;
    bool needsLinks;
  } cases[] = {
      {dir / "file", FileKind::Regular, FileKind::Regular, false},
      {dir / "folder", FileKind::Folder, FileKind::Folder, false},
      {dir / "missing", FileKind::Missing, FileKind::Missing, false},
      {dir / "file" / "below", FileKind::Missing, FileKind::Missing, false},
      {dir / "link", FileKind::Link, FileKind::Regular, true},
      {dir / "dangling", FileKind::Link, FileKind::Missing, true},
#ifndef _WIN32
      {"/dev/null", FileKind::Device, FileKind::Device, false},
#endif
  };
  for (const auto& c : cases) {
    if (c.needsLinks && !links) continue;
    EXPECT_EQ(kindOf(c.path), c.kind) << c.path;
    EXPECT_EQ(kindOfTarget(c.path), c.target) << c.path;
  }
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(kindOf(dir / "fifo"), FileKind::Fifo);
#endif
}

// Read-only is what the file says, for root as for anyone; the system's own
// check is kept apart (it passes for root).
TEST(Files, ReadOnlyByTheFileItself) {
  TempDir dir;
  testing::writeFile(dir / "rw", Bytes{1});
  testing::writeFile(dir / "ro", Bytes{1});
  fs::permissions(dir / "ro", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(markedReadOnly(dir / "rw"));
  EXPECT_TRUE(markedReadOnly(dir / "ro"));
  EXPECT_FALSE(markedReadOnly(dir / "missing"));
  EXPECT_EQ(writeDenied(dir / "rw"), 0);
  EXPECT_NE(writeDenied(dir / "missing"), 0);
#ifndef _WIN32
  if (::geteuid() != 0) {
    EXPECT_EQ(writeDenied(dir / "ro"), EACCES);
  }
#endif
  fs::permissions(dir / "ro", fs::perms::owner_write, fs::perm_options::add);
}

TEST(Files, SameFileThroughEverySpelling) {
  TempDir dir;
  testing::writeFile(dir / "a", Bytes{1});
  testing::writeFile(dir / "twin", Bytes{1});  // same bytes, another file
  fs::create_directory(dir / "sub");
  std::error_code ec;
  fs::create_hard_link(dir / "a", dir / "hard", ec);
  const bool hard = !ec;
  fs::create_symlink(dir / "a", dir / "soft", ec);
  const bool soft = !ec;
  EXPECT_TRUE(sameFile(dir / "a", dir / "a"));
  EXPECT_TRUE(sameFile(dir / "a", dir / "sub" / ".." / "a"));
  if (hard) {
    EXPECT_TRUE(sameFile(dir / "a", dir / "hard"));
  }
  if (soft) {
    EXPECT_TRUE(sameFile(dir / "soft", dir / "a"));
  }
  EXPECT_FALSE(sameFile(dir / "a", dir / "twin"));
  EXPECT_FALSE(sameFile(dir / "a", dir / "missing"));
  EXPECT_FALSE(sameFile(dir / "missing", dir / "missing"));
}

TEST(Files, WriteBesideReplacesWholeKeepsPermissionsAndLeavesNothingElse) {
  TempDir dir;
  const fs::path target = dir / "out.csv";
  testing::writeFile(target, bytesOf("old old old"));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const auto done = writeBesideAndReplace(target, bytesOf("new"), ".csv.tmp");
  EXPECT_TRUE(done.replaced);
  EXPECT_EQ(done.error, 0);
  EXPECT_EQ(testing::readFile(target), bytesOf("new"));
#ifndef _WIN32
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  // A new file, and an empty one.
  EXPECT_TRUE(writeBesideAndReplace(dir / "fresh", {}).replaced);
  EXPECT_EQ(testing::readFile(dir / "fresh"), Bytes{});
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(utf8Path(e.path().filename()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fresh", "out.csv"}));
}

TEST(Files, AFailedReplaceSaysWhyAndChangesNothing) {
  TempDir dir;
  const auto noFolder = writeBesideAndReplace(dir / "none" / "out.csv", bytesOf("x"));
  EXPECT_FALSE(noFolder.replaced);
  EXPECT_EQ(noFolder.error, ENOENT);
  // Over a folder: the new file is written, the rename refused, the temp file removed.
  fs::create_directory(dir / "folder");
  testing::writeFile(dir / "folder" / "inside", Bytes{1});
  const auto overFolder = writeBesideAndReplace(dir / "folder", bytesOf("x"));
  EXPECT_FALSE(overFolder.replaced);
  EXPECT_NE(overFolder.error, 0);
  const auto durable = replaceFileDurably(dir / "folder", dir / "temp", bytesOf("x"));
  EXPECT_FALSE(durable.replaced);
  EXPECT_FALSE(fs::exists(dir / "temp"));
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++count;
  EXPECT_EQ(count, 1u);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST(Files, DurableReplaceGivesThePermissionsAsked) {
  TempDir dir;
  testing::writeFile(dir / "f", bytesOf("before"));
  const auto done = replaceFileDurably(dir / "f", dir / ".f.new", bytesOf("after!"), fs::perms::owner_read);
  EXPECT_TRUE(done.replaced);
  EXPECT_EQ(done.error, 0);
  EXPECT_EQ(testing::readFile(dir / "f"), bytesOf("after!"));
  EXPECT_FALSE(fs::exists(dir / ".f.new"));
  EXPECT_TRUE(markedReadOnly(dir / "f"));
  fs::permissions(dir / "f", fs::perms::owner_write, fs::perm_options::add);
}

// A game file may be longer than 2 GiB: seeks take 64-bit offsets (sparse here).
TEST(Files, SeeksPastFourGibibytes) {
  TempDir dir;
  const std::uint64_t beyond = (std::uint64_t{5} << 30) + 3;
  {
    File f = openFile(dir / "big", "w+b");
    ASSERT_TRUE(f);
    ASSERT_TRUE(seekTo(f.get(), beyond));
    ASSERT_EQ(std::fputc(0x5A, f.get()), 0x5A);
    ASSERT_TRUE(flushToDisk(f.get()));
  }
  EXPECT_EQ(fs::file_size(dir / "big"), beyond + 1);
  File f = openFile(dir / "big", "rb");
  ASSERT_TRUE(seekTo(f.get(), beyond));
  EXPECT_EQ(std::fgetc(f.get()), 0x5A);
}

TEST(Files, OpenFileNeverCreatesForReading) {
  TempDir dir;
  EXPECT_FALSE(openFile(dir / "missing", "rb"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(openFile(dir / "missing", "r+b"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(Files, ModificationTimeInLocalTime) {
  TempDir dir;
  testing::writeFile(dir / "f", Bytes{1});
  const auto when = std::chrono::system_clock::now() - std::chrono::hours(30);
  fs::last_write_time(dir / "f", fs::file_time_type::clock::from_sys(when));
  const auto got = modifiedLocalTime(dir / "f");
  ASSERT_TRUE(got);
  const std::tm want = localTime(std::chrono::system_clock::to_time_t(when));
  EXPECT_EQ(got->tm_year, want.tm_year);
  EXPECT_EQ(got->tm_yday, want.tm_yday);
  EXPECT_EQ(got->tm_hour, want.tm_hour);
  EXPECT_EQ(got->tm_min, want.tm_min);
  EXPECT_FALSE(modifiedLocalTime(dir / "missing"));
  EXPECT_GT(processId(), 0);
}

// Two holders in one process conflict as two processes do: the folder's
// writers are kept apart whoever they are.
TEST(LockFileTest, OneHolderAtATime) {
  TempDir dir;
  LockFile a, b;
  ASSERT_TRUE(a.open(dir / "write.lock"));
  ASSERT_TRUE(b.open(dir / "write.lock"));
  EXPECT_EQ(a.tryLock(), LockFile::Try::Taken);
  EXPECT_EQ(b.tryLock(), LockFile::Try::Busy);
  a.close();
  EXPECT_EQ(b.tryLock(), LockFile::Try::Taken);
  b.close();
  EXPECT_TRUE(fs::exists(dir / "write.lock"));

  LockFile none;
  EXPECT_FALSE(none.open(dir / "missing" / "write.lock"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(none.tryLock(), LockFile::Try::Failed);
}

#ifdef _WIN32
// A file another program holds open without sharing (as the game may): it is
// neither opened for writing nor replaced, and the reason is said.
TEST(Files, AFileHeldOpenByAnotherProgramIsNeitherWrittenNorReplaced) {
  TempDir dir;
  testing::writeFile(dir / "svd_00.sav", bytesOf("held"));
  testing::writeFile(dir / "new", bytesOf("new!"));
  HANDLE held = CreateFileW((dir / "svd_00.sav").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(openFile(dir / "svd_00.sav", "r+b"));
  EXPECT_FALSE(replaceByRename(dir / "new", dir / "svd_00.sav"));
  EXPECT_FALSE(errorReason(errno).empty()) << errno;
  const auto done = writeBesideAndReplace(dir / "svd_00.sav", bytesOf("other"));
  EXPECT_FALSE(done.replaced);
  CloseHandle(held);
  EXPECT_EQ(testing::readFile(dir / "svd_00.sav"), bytesOf("held"));
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++count;
  EXPECT_EQ(count, 2u);  // no temporary file left beside it
}
#endif

TEST(Errors, ReasonsInWords) {
  const struct {
    int err;
    const char* words;
  } cases[] = {
      {ENOSPC, "디스크 공간 부족"},
      {EROFS, "읽기 전용 파일 시스템"},
      {EACCES, "권한이 없습니다"},
      {EPERM, "권한이 없습니다"},
      {EIO, "입출력 오류"},
      {EFBIG, "파일이 너무 큽니다"},
      {EBUSY, "다른 프로그램이 사용 중입니다"},
      {ENOENT, "파일이나 폴더가 없습니다"},
      {0, ""},
      {EINTR, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(errorReason(c.err), c.words) << c.err;
  EXPECT_EQ(errnoOf(std::make_error_code(std::errc::no_space_on_device)), ENOSPC);
  EXPECT_EQ(errnoOf(std::error_code()), 0);
}

}  // namespace
}  // namespace ternolk::platform
