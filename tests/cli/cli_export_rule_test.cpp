// The one export rule, held for every kind of export of the command line:
// CSV, cards and pictures refuse every file of the game folder (by name in any
// letter case, and through links), read-only files, folders and FIFOs, with
// nothing changed; a full disk or a read-only mount is said in words.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "cli_runner.h"
#include "support/test_support.h"

namespace ternolk::testing {
namespace {

namespace fs = std::filesystem;

// Bytes and mode of every file under `dir`.
std::map<std::string, std::pair<Bytes, unsigned>> files(const fs::path& dir) {
  std::map<std::string, std::pair<Bytes, unsigned>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto st = fs::symlink_status(e.path());
    out[fs::relative(e.path(), dir).string()] = {
        fs::is_regular_file(st) ? readFile(e.path()) : Bytes{},
        static_cast<unsigned>(st.permissions()) | static_cast<unsigned>(st.type()) << 16};
  }
  return out;
}

class CliExportRule : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    demo_ = new TempDir;
    ASSERT_EQ(runCli({"demo", (demo_->path() / "game").string()}).exitCode, 0);
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  void SetUp() override {
    setEnv("XDG_DATA_HOME", data.path());
    fs::copy(demo_->path() / "game", game());
    writeFile(game() / "readme.txt", Bytes{'r', 'e', 'a', 'd'});
    writeFile(game() / "_PIC1_.BMP", Bytes(54, 1));
  }
  fs::path game() const { return dir.path() / "game"; }
  CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", game().string()});
    return runCli(args);
  }
  static TempDir* demo_;
  TempDir dir, data, outside;
};
TempDir* CliExportRule::demo_ = nullptr;

// Each kind of export, writing FILE.
const std::vector<std::pair<const char*, std::function<std::vector<std::string>(const std::string&)>>> kExports = {
    {"csv",
     [](const std::string& f) {
       return std::vector<std::string>{"general", "export", "--slot", "1", f};
     }},
    {"card",
     [](const std::string& f) {
       return std::vector<std::string>{"newgeneral", "card", "export", "600", f};
     }},
    {"bmp picture",
     [](const std::string& f) {
       return std::vector<std::string>{"picture", "export", "small-face", "1", f};
     }},
    {"png picture",
     [](const std::string& f) {
       return std::vector<std::string>{"picture", "export", "large-face", "1", f};
     }},
};

std::string endingOf(const std::string& kind) {
  return kind == "csv" ? ".csv" : kind == "bmp picture" ? ".bmp" : ".png";
}

TEST_F(CliExportRule, EveryExportRefusesTheGameFolderReadOnlyFilesAndOddFilesWithNothingChanged) {
  // Targets made for each case; the path given to the export.
  struct Target {
    const char* what;
    std::function<fs::path(CliExportRule&)> make;
  };
  const Target targets[] = {
      {"SAM8.EXE", [](CliExportRule& t) { return t.game() / "SAM8.EXE"; }},
      {"sam8.exe in another letter case", [](CliExportRule& t) { return t.game() / "sam8.exe"; }},
      {"a game file", [](CliExportRule& t) { return t.game() / "D_SCE.S8"; }},
      {"a file of the folder the program does not know", [](CliExportRule& t) { return t.game() / "README.TXT"; }},
      {"a scratch bitmap", [](CliExportRule& t) { return t.game() / "_pic1_.bmp"; }},
#ifndef _WIN32  // symbolic links need privileges there, and there are no FIFOs
      {"a link from elsewhere to SAM8.EXE",
       [](CliExportRule& t) {
         fs::create_symlink(t.game() / "SAM8.EXE", t.outside / "link.png");
         return t.outside / "link.png";
       }},
      {"a FIFO",
       [](CliExportRule& t) {
         ::mkfifo((t.outside / "pipe.bmp").c_str(), 0644);
         return t.outside / "pipe.bmp";
       }},
#endif
      {"a hard link to a file of the folder",
       [](CliExportRule& t) {
         fs::create_hard_link(t.game() / "readme.txt", t.outside / "hard.csv");
         return t.outside / "hard.csv";
       }},
      {"a read-only file",
       [](CliExportRule& t) {
         writeFile(t.outside / "kept.png", Bytes{'k'});
         fs::permissions(t.outside / "kept.png", fs::perms::owner_read | fs::perms::group_read);
         return t.outside / "kept.png";
       }},
      {"a folder",
       [](CliExportRule& t) {
         fs::create_directory(t.outside / "folder.csv");
         return t.outside / "folder.csv";
       }},
  };
  for (const auto& [kind, args] : kExports) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(kind) + ": " + target.what);
      for (const auto& e : fs::directory_iterator(outside.path())) {
        // Windows removes no file that carries the read-only attribute.
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(e.path());
      }
      const fs::path file = target.make(*this);
      const auto gameBefore = files(game()), outsideBefore = files(outside.path());
      const auto r = run(args(file.string()));
      EXPECT_EQ(r.exitCode, 2) << r.err;
      EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
      EXPECT_EQ(files(game()), gameBefore);
      EXPECT_EQ(files(outside.path()), outsideBefore);
    }
  }
  // What the rule lets through: a new file anywhere, and a file of the
  // export's own kind in the folder (in any letter case), whose permissions stay.
  for (const auto& [kind, args] : kExports) {
    SCOPED_TRACE(kind);
    const std::string ending = endingOf(kind);
    const fs::path mine = game() / ("mine" + ending);
    writeFile(mine, Bytes{'o', 'l', 'd'});
    fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto perms = fs::status(mine).permissions();  // as the system keeps them (Windows: no read-only attribute)
    EXPECT_EQ(run(args((outside / ("new" + ending)).string())).exitCode, 0);
    EXPECT_TRUE(fs::exists(outside / ("new" + ending)));
    auto r = run(args(mine.string()));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readFile(mine), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(fs::status(mine).permissions(), perms);
  }
}

// Every picture shown refreshes its scratch bitmap in the game folder; one
// that is not a regular file of its own is refused before anything is
// written: the export writes no file, the import changes no picture, exit 1
// naming the bitmap, every file of the folder as it was.
TEST_F(CliExportRule, PicturesRefuseAScratchBitmapThatIsNotARegularFileOfItsOwn) {
  const fs::path in = outside / "in.png";
  ASSERT_EQ(run({"picture", "export", "small-face", "1", in.string()}).exitCode, 0);
  const fs::path scratch = game() / "_PIC1_.BMP";
  struct Case {
    const char* what;
    std::function<void(CliExportRule&)> make;  // makes _PIC1_.BMP
  };
  const Case cases[] = {
#ifndef _WIN32  // symbolic links need privileges there, and there are no FIFOs
      {"symbolic link to SAM8.EXE", [](CliExportRule& t) { fs::create_symlink("SAM8.EXE", t.game() / "_PIC1_.BMP"); }},
      {"FIFO", [](CliExportRule& t) { ::mkfifo((t.game() / "_PIC1_.BMP").c_str(), 0644); }},
#endif
      {"hard link to a game file",
       [](CliExportRule& t) { fs::create_hard_link(t.game() / "D_sce.s8", t.game() / "_PIC1_.BMP"); }},
      {"hard link to SAM8.EXE",
       [](CliExportRule& t) { fs::create_hard_link(t.game() / "SAM8.EXE", t.game() / "_PIC1_.BMP"); }},
      {"read-only file",
       [](CliExportRule& t) {
         writeFile(t.game() / "_PIC1_.BMP", Bytes(54, 1));
         fs::permissions(t.game() / "_PIC1_.BMP",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       }},
      {"folder", [](CliExportRule& t) { fs::create_directory(t.game() / "_PIC1_.BMP"); }},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"picture", "export", "small-face", "1", (outside / "out.png").string()},
      {"picture", "export", "small-face", "1", (outside / "out.bmp").string()},
      {"picture", "import", "small-face", "2", in.string()},
  };
  for (const auto& c : cases) {
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(c.what) + ": " + command[1]);
      if (fs::exists(fs::symlink_status(scratch)) && !fs::is_symlink(fs::symlink_status(scratch)))
        fs::permissions(scratch, fs::perms::owner_write, fs::perm_options::add);
      fs::remove_all(scratch);
      c.make(*this);
      const auto gameBefore = files(game()), outsideBefore = files(outside.path());
      const auto r = run(command);
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("그림 임시 파일을 쓸 수 없습니다: "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("_PIC1_.BMP"), std::string::npos) << r.err;
      EXPECT_EQ(files(game()), gameBefore);
      EXPECT_EQ(files(outside.path()), outsideBefore);
    }
  }
  // A bitmap of its own is written in place of whatever stood there.
  fs::permissions(scratch, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(scratch);
  writeFile(scratch, Bytes(54, 1));
  const auto r = run({"picture", "export", "small-face", "1", (outside / "out.bmp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readFile(scratch), readFile(outside / "out.bmp"));
}

#ifndef _WIN32  // mount namespaces are Linux's
// A full disk and a read-only mount, each in a mount namespace of its own so
// nothing outlives the run: the reason is said, an existing file stays as it was.
TEST_F(CliExportRule, AFullDiskOrAReadOnlyMountIsSaidAndLeavesTheFileAsItWas) {
  if (::geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root and mount namespaces";
  const fs::path mnt = outside / "mnt";
  fs::create_directory(mnt);
  struct Case {
    const char* what;
    const char* setup;  // after the mount, with an old file in it; M is the mount
    const char* reason;
  };
  const Case cases[] = {
      {"full disk", "{ dd if=/dev/zero of=M/fill bs=1k count=64 2>/dev/null; true; }", "디스크 공간 부족"},
      {"read-only mount", "mount -o remount,ro M", "읽기 전용 파일 시스템"},
  };
  const std::string m = shellQuote(mnt.string());
  for (const auto& [kind, args] : kExports) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.what);
      const std::string file = (mnt / ("out" + endingOf(kind))).string();
      std::string export_ = shellQuote(TERNOLK_CLI) + " --game " + shellQuote(game().string());
      for (const auto& a : args(file)) export_ += " " + shellQuote(a);
      std::string setup = c.setup;
      setup.replace(setup.find('M'), 1, m);
      const std::string script = "mount -t tmpfs -o size=64k tmpfs " + m + " && printf old > " + shellQuote(file) +
                                 " && " + setup + " && { " + export_ + "; echo \"exit $?\"; cat " + shellQuote(file) +
                                 "; }";
      FILE* p = ::popen(("unshare -m sh -c " + shellQuote(script) + " 2>&1").c_str(), "r");
      ASSERT_TRUE(p);
      std::string out;
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      ::pclose(p);
      EXPECT_NE(out.find(c.reason), std::string::npos) << out;
      EXPECT_NE(out.find("exit 2\nold"), std::string::npos) << out;
    }
  }
}

#endif

}  // namespace
}  // namespace ternolk::testing
