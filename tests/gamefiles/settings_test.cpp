#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "gamefiles/settings.h"
#include "support/test_support.h"

namespace ternolk::gamefiles {
namespace {
using testing::TempDir;

TEST(Settings, WritesOneCp949LineEndingInCrLf) {
  TempDir dir;
  auto file = dir / "sub" / "_Sam_.tmx";
  ASSERT_TRUE(writeSettings(file, "/games/삼국지8"));
  // The three syllables of 삼국지 take two CP949 bytes each, 0xBB through 0xF6; the ASCII characters
  // stay as they are. The folder "sub" did not exist, so the write has to create it.
  Bytes expected{'/', 'g', 'a', 'm', 'e', 's', '/', 0xBB, 0xEF, 0xB1, 0xB9, 0xC1, 0xF6, '8', '\r', '\n'};
  EXPECT_EQ(testing::readFile(file), expected);
  EXPECT_EQ(*readSettings(file), "/games/삼국지8");
  // Confirming again replaces the whole file.
  ASSERT_TRUE(writeSettings(file, "/x"));
  // The second path is shorter, so a write that did not truncate would leave the old tail behind
  // these four bytes.
  EXPECT_EQ(testing::readFile(file), (Bytes{'/', 'x', '\r', '\n'}));
}

TEST(Settings, OnlyTheFirstLineCounts) {
  TempDir dir;
  struct Case {
    Bytes content;
    std::optional<std::string> folder;
  } cases[] = {
      {{'/', 'a', '\r', '\n', '/', 'b', '\r', '\n'}, "/a"},
      {{'/', 'a', '\n', '/', 'b'}, "/a"},
      {{'/', 'a'}, "/a"},
      {{}, std::nullopt},
  };
  // The star takes the value out of a successful read; an empty file therefore succeeds with no
  // folder instead of failing.
  for (const auto& c : cases) {
    testing::writeFile(dir / "s.tmx", c.content);
    EXPECT_EQ(*readSettings(dir / "s.tmx"), c.folder);
  }
  EXPECT_EQ(*readSettings(dir / "missing.tmx"), std::nullopt);
}

// A settings file that is there but cannot be read is said, naming it; it is
// not taken for "no folder chosen" (and no stream exception escapes).
TEST(Settings, UnreadableFileIsAnErrorNamingIt) {
  TempDir dir;
  std::vector<std::filesystem::path> cases = {dir / "folder.tmx"};
  std::filesystem::create_directory(cases[0]);
  if (testing::canMakeUnreadable()) {
    cases.push_back(dir / "locked.tmx");
    testing::writeFile(cases.back(), Bytes{'/', 'a'});
    std::filesystem::permissions(cases.back(), std::filesystem::perms::none);
  }
  for (const auto& file : cases) {
    auto read = readSettings(file);
    ASSERT_FALSE(read) << file;
    EXPECT_NE(read.error().message.find("설정 파일"), std::string::npos) << read.error().message;
    EXPECT_NE(read.error().message.find(file.string()), std::string::npos) << read.error().message;
  }
}

TEST(Settings, UnwritableFileGivesAMessage) {
  TempDir dir;
  testing::writeFile(dir / "blocker", Bytes{1});
  auto st = writeSettings(dir / "blocker" / "_Sam_.tmx", "/a");  // parent is a file
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().message.find("설정 파일"), std::string::npos);
  EXPECT_FALSE(writeSettings(dir / "ok.tmx", "/games/😀"));  // no CP949 code
}

// Only a bounded first line is read: a huge settings file (a sparse one of
// gigabytes here) costs neither memory nor time, and a first line longer than
// any folder name is refused naming the file.
TEST(Settings, ReadsABoundedFirstLineAndRefusesALongerOne) {
  TempDir dir;
  namespace fs = std::filesystem;
  const std::size_t limit = kSettingsLineLimit;
  auto line = [](std::size_t n, bool end) {
    Bytes b(n, 'a');
    b[0] = '/';
    if (end) b.insert(b.end(), {'\r', '\n'});
    return b;
  };
  const struct {
    const char* name;
    Bytes content;
    std::uint64_t sparseTo;  // grown with zero bytes to this size (0: not)
    bool refused;
  } cases[] = {
      {"exactly-the-limit", line(limit, false), 0, false},
      {"limit-then-end", line(limit, true), 0, false},
      {"one-more", line(limit + 1, false), 0, true},
      {"long-line", line(3 * limit, true), 0, true},
      {"short-line-then-gigabytes", line(2, true), std::uint64_t{3} << 30, false},
      {"gigabytes-without-a-line-end", line(2, false), std::uint64_t{3} << 30, true},
  };
  for (const auto& c : cases) {
    const auto file = dir / c.name;
    testing::writeFile(file, c.content);
    if (c.sparseTo) fs::resize_file(file, c.sparseTo);
    auto read = readSettings(file);
    ASSERT_EQ(!read, c.refused) << c.name;
    if (c.refused) {
      EXPECT_NE(read.error().message.find("설정 파일의 첫 줄이 너무 깁니다"), std::string::npos)
          << read.error().message;
      EXPECT_NE(read.error().message.find(file.string()), std::string::npos) << read.error().message;
      EXPECT_EQ(read.error().kind, ErrorKind::Unreadable);
    } else {
      const std::size_t n = c.content.size() - (c.content.back() == '\n' ? 2 : 0);
      EXPECT_EQ(read->value_or("").size(), n) << c.name;
    }
    fs::remove(file);
  }
}

TEST(Settings, LocationFollowsEnvironment) {
  testing::setEnv("TERNOLK_SETTINGS", "/tmp/x/custom.tmx");
  EXPECT_EQ(settingsFilePath(), std::filesystem::path("/tmp/x/custom.tmx"));
  EXPECT_EQ(settingsReadPath(), settingsFilePath());
  testing::unsetEnv("TERNOLK_SETTINGS");
#ifdef _WIN32
  // The user's application-data folder, which a standard user can write.
  testing::setEnv("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  EXPECT_EQ(settingsFilePath(), std::filesystem::path("C:\\Users\\u\\AppData\\Roaming\\Ternolk\\_Sam_.tmx"));
#else
  testing::setEnv("XDG_CONFIG_HOME", "/tmp/cfg");
  EXPECT_EQ(settingsFilePath(), std::filesystem::path("/tmp/cfg/ternolk/_Sam_.tmx"));
  testing::unsetEnv("XDG_CONFIG_HOME");
  testing::setEnv("HOME", "/home/u");
  EXPECT_EQ(settingsFilePath(), std::filesystem::path("/home/u/.config/ternolk/_Sam_.tmx"));
  // Nothing of an earlier install is looked for here.
  EXPECT_EQ(settingsReadPath(), settingsFilePath());
#endif
}

}  // namespace
}  // namespace ternolk::gamefiles
