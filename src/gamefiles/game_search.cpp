#include "gamefiles/game_search.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/drives.h"
#include "platform/text_path.h"

namespace ternolk::gamefiles {
namespace fs = std::filesystem;
namespace {

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// One spelling per folder, so two routes to it count once.
std::string folderKey(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  if (ec) c = p.lexically_normal();
  return c.generic_string();
}

// Folders under which Wine managers keep one prefix per child folder, and what
// leads from such a child to the prefix.
struct PrefixFamily {
  const char* parent;
  const char* childToPrefix;
};
constexpr PrefixFamily kPrefixFamilies[] = {
    {".steam/steam/steamapps/compatdata", "pfx"},  // Steam's compatibility layer (Proton)
    {".local/share/Steam/steamapps/compatdata", "pfx"},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata", "pfx"},
    {".local/share/bottles/bottles", ""},  // Bottles
    {".var/app/com.usebottles.bottles/data/bottles/bottles", ""},
    {"Games", ""},                  // Lutris
    {"Games/Heroic/Prefixes", ""},  // Heroic
    {"Games/Heroic/Prefixes/default", ""},
    {".PlayOnLinux/wineprefix", ""},    // PlayOnLinux
    {".cxoffice", ""},                  // CrossOver
    {".local/share/wineprefixes", ""},  // winetricks
};

std::vector<fs::path> childFolders(const fs::path& parent) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(parent, fs::directory_options::skip_permission_denied, ec);
  if (ec) return out;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code sec;
    if (it->is_directory(sec)) out.push_back(it->path());
  }
  // Directory order is the file system's: sorted, the list is the same every time.
  std::sort(out.begin(), out.end());
  return out;
}

std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Large trees no game is installed in.
bool passOver(const fs::path& folder) {
  const std::string name = asciiLower(folder.filename().generic_string());
  if (name.empty() || name.front() == '$') return true;  // $Recycle.Bin, $WinREAgent, ...
  static const std::set<std::string> kNames = {"windows", "windows.old", "system volume information",
                                               "appdata", "programdata", "recovery"};
  return kNames.contains(name);
}

// A folder an environment variable names, when it names an absolute one.
std::optional<fs::path> folderOf(const char* variable) {
  auto text = platform::environment(variable);
  if (!text) return std::nullopt;
  fs::path p = platform::pathFromUtf8(*text);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace

SearchGround SearchGround::thisMachine() {
  SearchGround g;
  g.windows = platform::kDriveLetters;
  if (g.windows) {
    // A 64-bit program sees both Program Files folders; %ProgramW6432% names
    // the 64-bit one also when %ProgramFiles% does not.
    for (const char* v : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"})
      if (auto p = folderOf(v)) g.programFiles.push_back(*p);
    g.driveRoots = platform::fixedDriveRoots();
  } else {
    g.home = folderOf("HOME");
    g.winePrefix = folderOf("WINEPREFIX");
  }
  return g;
}

std::vector<SearchPlace> usualGamePlaces(const SearchGround& ground) {
  std::vector<SearchPlace> places;
  std::set<std::string> seen;
  auto add = [&](const fs::path& root, int depth) {
    if (root.empty() || !isFolder(root)) return;
    if (!seen.insert(folderKey(root)).second) return;
    places.push_back({root, depth});
  };
  if (ground.windows) {
    for (const fs::path& p : ground.programFiles) add(p, kProgramFilesDepth);
    for (const fs::path& p : ground.driveRoots) add(p, kDriveRootDepth);
    return places;
  }
  auto addPrefix = [&](const fs::path& prefix) { add(prefix / "drive_c", kWineDriveDepth); };
  if (ground.winePrefix) addPrefix(*ground.winePrefix);
  if (!ground.home) return places;
  addPrefix(*ground.home / ".wine");
  for (const PrefixFamily& family : kPrefixFamilies)
    for (const fs::path& child : childFolders(*ground.home / family.parent))
      addPrefix(*family.childToPrefix ? child / family.childToPrefix : child);
  return places;
}

std::size_t findGameFolders(const std::vector<SearchPlace>& places, const std::function<void(const fs::path&)>& found,
                            const std::function<bool()>& stop, const SearchLimits& limits) {
  std::size_t visited = 0;
  std::set<std::string> reported;
  for (const SearchPlace& place : places) {
    std::deque<std::pair<fs::path, int>> queue{{place.root, 0}};
    while (!queue.empty()) {
      if (stop && stop()) return visited;
      if (visited >= limits.maxFolders) return visited;
      auto [folder, level] = std::move(queue.front());
      queue.pop_front();
      ++visited;
      std::error_code ec;
      fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
      if (ec) continue;
      bool holdsGame = false;
      std::vector<fs::path> below;
      for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code sec;
        const fs::file_status link = it->symlink_status(sec);
        if (sec || fs::is_symlink(link)) continue;
        if (fs::is_regular_file(link)) {
          if (it->path().filename() == "SAM8.EXE") holdsGame = true;
        } else if (fs::is_directory(link) && level < place.depth && !passOver(it->path())) {
          below.push_back(it->path());
        }
      }
      if (holdsGame && reported.insert(folderKey(folder)).second) found(folder);
      std::sort(below.begin(), below.end());
      for (fs::path& p : below) queue.emplace_back(std::move(p), level + 1);
    }
  }
  return visited;
}

}  // namespace ternolk::gamefiles
