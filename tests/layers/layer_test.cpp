// The layers hold by a check, not by discipline: every #include "…" of src/
// and cli/ points down the layer order or stays in its own module, no kind's
// core includes another kind and no kind's module another kind's module (a
// module may read another kind's core), no core file includes Qt, and only the portability
// unit (src/platform) includes a system header or calls the system by name.
// The same order holds for the link edges of the CMake targets, the command
// line's program links no Qt Widgets, and a folder the order does not know
// fails the check rather than passing unchecked. Where the tables lie is
// included by source files only, never by a header.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = TERNOLK_SOURCE_DIR;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a text that begin with `prefix`, without it.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

bool includesQt(const std::string& text) { return !linesAfter(text, "#include <Q").empty(); }

// A file is a window file when it or its header/source twin uses Qt.
bool isWindowFile(const fs::path& file) {
  fs::path twin = file;
  twin.replace_extension(file.extension() == ".h" ? ".cpp" : ".h");
  return includesQt(read(file)) || (fs::exists(twin) && includesQt(read(twin)));
}

struct Layer {
  std::string module;  // "generals", "tables", …
  int rank = 0;        // a file may include only lower ranks or its own module
  bool core = true;    // no Qt
};

// A folder the order does not name is a record kind's when it exports the
// kind's module (`*_module.h`): a new kind takes its layers by being one, not
// by a line here.
bool exportsAModule(const std::string& folder) {
  static std::map<std::string, bool> known;
  auto [it, added] = known.try_emplace(folder, false);
  if (added && fs::is_directory(kRoot / "src" / folder))
    for (const auto& e : fs::directory_iterator(kRoot / "src" / folder))
      if (e.is_regular_file() && e.path().filename().string().ends_with("_module.h")) it->second = true;
  return it->second;
}

// A kind's module (its table, its registry entry, its history words) sits in
// the kind's folder above the cores: it may read another kind's core (a city's
// force reads with its ruler) but never another kind's module.
bool isModuleFile(const fs::path& file) {
  const std::string stem = file.stem().string();
  for (const char* end : {"_table", "_changes", "_module"})
    if (stem.ends_with(end)) return true;
  return false;
}

// The order, lowest first: platform; gamefiles; records, pictures, history; editing;
// the generic tables; the editors' cores; cards; demo; the pictures' Qt part;
// changes; the kinds' modules; the UI kit; the cards' pictures; the editor
// windows; the registry of kinds; compare; the table and history windows;
// cli; app.
std::optional<Layer> layerOf(const fs::path& file) {
  const fs::path rel = fs::relative(file, kRoot);
  auto it = rel.begin();
  const std::string top = (it++)->string();
  // The command line reads and writes PNG through Qt, without widgets.
  if (top == "cli") return Layer{"cli", 90, false};
  if (top != "src" || it == rel.end()) return std::nullopt;
  const std::string m = (it++)->string();
  const bool window = isWindowFile(file);
  if (m == "platform") return Layer{m, -10};
  if (m == "gamefiles") return Layer{m, 0};
  if (m == "records" || m == "history") return Layer{m, 10};
  if (m == "pictures") return window ? Layer{"pictures_qt", 35, false} : Layer{m, 10};
  if (m == "editing") return Layer{m, 20};
  // The demo folder writes its records through the editors' cores.
  if (m == "demo") return Layer{m, 34};
  if (m == "ui") return Layer{m, 40, false};
  // New-general cards: a core over the new-general records, a picture drawn with the UI kit.
  if (m == "cards") return window ? Layer{"cards_qt", 45, false} : Layer{m, 32};
  // The comparison of saves reads both sides through the tables; its window sits below the history window, which opens
  // it.
  if (m == "compare") return window ? Layer{"compare_ui", 68, false} : Layer{m, 65};
  // What every kind's describer shares; the names a folder holds read the generals' core.
  if (m == "changes") return Layer{m, 36};
  // The table over a declaration knows no kind: every kind's module builds on it.
  if (m == "tables") {
    const bool ui = it != rel.end() && it->string() == "ui";
    return ui ? Layer{"tables_ui", 70, false} : Layer{m, 25};
  }
  // The registry lists every kind's module; every surface above iterates it.
  if (m == "kinds") return Layer{m, 60};
  if (m == "historyui") return Layer{m, 70, false};
  if (m == "app") return Layer{m, 100, false};
  if (exportsAModule(m)) {
    if (window) return Layer{m + " window", 50, false};
    return isModuleFile(file) ? Layer{m + " module", 38} : Layer{m, 30};
  }
  return std::nullopt;
}

std::vector<fs::path> sources() {
  std::vector<fs::path> out;
  for (const char* dir : {"src", "cli"})
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir))
      if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
        out.push_back(e.path());
  return out;
}

// The system's own headers and calls, which differ between POSIX and Windows.
const std::vector<std::string> kSystemHeaders = {"unistd.h",   "fcntl.h",   "sys/",     "iconv.h", "windows.h",
                                                 "io.h",       "direct.h",  "dirent.h", "pwd.h",   "shlobj.h",
                                                 "shellapi.h", "winbase.h", "winnt.h",  "share.h", "process.h",
                                                 "wchar.h",    "dlfcn.h",   "poll.h",   "signal.h"};
const std::vector<std::string> kSystemCalls = {
    "fopen(",     "freopen(",   "getenv(",      "_wgetenv(",    "setenv(",    "putenv(", "fseeko(", "ftello(",
    "_fseeki64(", "localtime(", "localtime_r(", "localtime_s(", "getpid(",    "flock(",  "fsync(",  "::open(",
    "::stat(",    "access(",    "popen(",       "_wfopen(",     "MoveFileEx", "iconv("};

// A file outside the portability unit that includes a system header or
// calls the system by name, one line each.
std::vector<std::string> systemCallsOf(const fs::path& file, const std::string& text) {
  std::vector<std::string> out;
  const fs::path rel = fs::relative(file, kRoot);
  auto it = rel.begin();
  const std::string top = (it++)->string();
  if (top == "src" && it != rel.end() && it->string() == "platform") return out;
  const std::string name = rel.string();
  for (const std::string& rest : linesAfter(text, "#include <")) {
    const std::string header = rest.substr(0, rest.find('>'));
    for (const auto& h : kSystemHeaders)
      if (header == h || (h.back() == '/' && header.rfind(h, 0) == 0))
        out.push_back(name + " includes the system header <" + header + "> (the portability unit's job)");
  }
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto code = line.substr(0, line.find("//"));
    for (const auto& call : kSystemCalls) {
      const auto at = code.find(call);
      if (at == std::string::npos) continue;
      // A word that ends in the call's name ("readAccess(", "Store::open(") is another function.
      std::size_t from = at;
      if (call[0] != ':' && from >= 2 && code.compare(from - 2, 2, "::") == 0) {
        from -= 2;
        if (from >= 3 && code.compare(from - 3, 3, "std") == 0) from -= 3;
      }
      const char before = from > 0 ? code[from - 1] : ' ';
      if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == ':') continue;
      out.push_back(name + " calls " + call + " (the portability unit's job): " + line);
    }
  }
  return out;
}

// The faults of one file's includes against the order, one line each.
std::vector<std::string> faultsOf(const fs::path& file, const std::string& text) {
  std::vector<std::string> out;
  const auto from = layerOf(file);
  if (!from) return out;
  const std::string name = fs::relative(file, kRoot).string();
  if (from->core && includesQt(text)) out.push_back(name + " is core code and includes Qt");
  for (const std::string& rest : linesAfter(text, "#include \"")) {
    const auto close = rest.find('"');
    if (close == std::string::npos || close == 0) continue;
    const std::string target = rest.substr(0, close);
    const fs::path path = kRoot / "src" / target;
    if (!fs::exists(path)) continue;  // a sibling of the file itself, or a generated header
    const auto to = layerOf(path);
    if (!to || to->module == from->module) continue;
    // An editor's window includes its own core.
    if (from->module == to->module + " window") continue;
    if (to->rank >= from->rank)
      out.push_back(name + " (" + from->module + ") includes " + target + " (" + to->module + ")");
  }
  return out;
}

TEST(Layers, EveryIncludePointsDownTheOrder) {
  std::size_t files = 0;
  for (const auto& file : sources()) {
    ++files;
    for (const auto& fault : faultsOf(file, read(file))) ADD_FAILURE() << fault;
  }
  EXPECT_GT(files, 100u);  // the tree was found
}

// The program's kinds are found by the modules they export: their cores, modules
// and windows take the kinds' layers; a folder the order does not name and
// that exports no module has none.
TEST(Layers, AKindsFolderIsFoundByItsModule) {
  for (const char* kind : {"generals", "cities", "items", "newgenerals"}) {
    const std::string k = kind;
    const auto core = layerOf(kRoot / "src" / k / "x_record.cpp");
    const auto module = layerOf(kRoot / "src" / k / "x_module.h");
    ASSERT_TRUE(core && module) << kind;
    EXPECT_EQ(core->module, k);
    EXPECT_EQ(core->rank, 30);
    EXPECT_EQ(module->module, k + " module");
  }
  EXPECT_FALSE(layerOf(kRoot / "src" / "stray" / "stray_module.h"));
  EXPECT_EQ(layerOf(kRoot / "src" / "tables" / "kind_module.h")->module, "tables");
}

// Every folder of src/ has its place in the order.
TEST(Layers, EveryFolderHasALayer) {
  for (const auto& e : fs::directory_iterator(kRoot / "src")) {
    if (!e.is_directory()) continue;
    bool placed = false;
    for (const auto& f : fs::recursive_directory_iterator(e.path()))
      if (f.is_regular_file() && (f.path().extension() == ".h" || f.path().extension() == ".cpp")) {
        if (!layerOf(f.path()))
          ADD_FAILURE() << fs::relative(f.path(), kRoot).string() << " lies in a folder without a layer";
        placed = true;
      }
    EXPECT_TRUE(placed) << e.path().filename().string() << " holds no source the order could place";
  }
}

// ---- Where the tables lie.

// Where each kind's records lie (gamefiles/*_offsets.h, save_header_offset.h)
// is included by source files only: a header that pulled one would make a
// moved table rebuild every file that includes that header.
bool isOffsetsHeader(const std::string& target) {
  return target.rfind("gamefiles/", 0) == 0 && (target.ends_with("_offsets.h") || target.ends_with("_offset.h"));
}

std::vector<std::string> offsetFaultsOf(const fs::path& file, const std::string& text) {
  std::vector<std::string> out;
  if (file.extension() != ".h") return out;
  const std::string name = fs::relative(file, kRoot).string();
  if (isOffsetsHeader(name.substr(name.find('/') + 1))) return out;
  for (const std::string& rest : linesAfter(text, "#include \"")) {
    const std::string target = rest.substr(0, rest.find('"'));
    if (isOffsetsHeader(target)) out.push_back(name + " is a header and includes " + target);
  }
  return out;
}

TEST(Layers, OnlySourceFilesIncludeWhereTheTablesLie) {
  for (const auto& file : sources())
    for (const auto& fault : offsetFaultsOf(file, read(file))) ADD_FAILURE() << fault;
  const struct {
    const char* file;
    const char* text;
    bool fault;
  } cases[] = {
      {"src/items/item_record.h", "#include \"gamefiles/item_offsets.h\"\n", true},
      {"src/generals/general_editor.h", "#include \"gamefiles/general_offsets.h\"\n", true},
      {"src/gamefiles/save_header.h", "#include \"gamefiles/save_header_offset.h\"\n", true},
      {"cli/cli_common.h", "#include \"gamefiles/city_offsets.h\"\n", true},
      {"src/items/item_store.cpp", "#include \"gamefiles/item_offsets.h\"\n", false},
      {"src/items/item_record.h", "#include \"gamefiles/item_sizes.h\"\n", false},
      {"src/gamefiles/city_offsets.h", "#include \"gamefiles/city_sizes.h\"\n", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!offsetFaultsOf(kRoot / c.file, c.text).empty(), c.fault) << c.file << ": " << c.text;
}

// ---- Link edges.

struct Target {
  std::string name;
  fs::path dir;                // its CMakeLists.txt's folder
  std::optional<Layer> layer;  // of its first source
  bool widgets = false;        // links Qt6::Widgets itself
  bool qt = false;             // links any Qt module itself
  std::vector<std::string> links;
};

// The words of a CMake call's arguments, from `from` (just after its "(") to its ")".
std::vector<std::string> callWords(const std::string& text, std::size_t from) {
  std::vector<std::string> out;
  std::string word;
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) out.push_back(word), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// Every target the CMakeLists.txt of src/ and cli/ make, with its own links.
std::map<std::string, Target> targets() {
  std::map<std::string, Target> out;
  const std::vector<std::string> makers = {"ternolk_core_library(",   "ternolk_qt_library(", "ternolk_window_library(",
                                           "ternolk_window_program(", "add_library(",        "add_executable("};
  for (const char* top : {"src", "cli"})
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (e.path().filename() != "CMakeLists.txt") continue;
      const std::string text = read(e.path());
      for (const auto& maker : makers)
        for (std::size_t at = text.find(maker); at != std::string::npos; at = text.find(maker, at + 1)) {
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
          const auto words = callWords(text, at + maker.size());
          if (words.empty()) continue;
          Target& t = out[words[0]];
          t.name = words[0];
          t.dir = e.path().parent_path();
          t.widgets = t.widgets || maker == "ternolk_window_library(" || maker == "ternolk_window_program(";
          std::string section;
          for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w == "SOURCES" || w == "LINKS" || w == "PRIVATE_LINKS" || w == "STATIC" || w == "INTERFACE") {
              section = w;
              continue;
            }
            if (section == "SOURCES" || (section == "STATIC" && maker == "add_library(") ||
                maker == "add_executable(") {
              if (!t.layer && (w.ends_with(".cpp") || w.ends_with(".h")) && w.find('$') == std::string::npos)
                t.layer = layerOf(t.dir / w);
            } else if (section == "LINKS" || section == "PRIVATE_LINKS") {
              t.links.push_back(w);
            }
          }
        }
      // target_link_libraries(NAME [PUBLIC|PRIVATE] …)
      for (std::size_t at = text.find("target_link_libraries("); at != std::string::npos;
           at = text.find("target_link_libraries(", at + 1)) {
        const auto words = callWords(text, at + 22);
        if (words.empty()) continue;
        for (std::size_t i = 1; i < words.size(); ++i)
          if (words[i] != "PUBLIC" && words[i] != "PRIVATE" && words[i] != "INTERFACE")
            out[words[0]].links.push_back(words[i]);
      }
    }
  for (auto& [name, t] : out)
    for (const auto& l : t.links) {
      t.widgets = t.widgets || l == "Qt6::Widgets";
      t.qt = t.qt || l.rfind("Qt6::", 0) == 0;
    }
  return out;
}

// The faults of the link edges, one line each.
std::vector<std::string> linkFaults(const std::map<std::string, Target>& all) {
  std::vector<std::string> out;
  for (const auto& [name, t] : all) {
    if (!t.layer) {
      out.push_back(name + " (" + fs::relative(t.dir, kRoot).string() + ") has no layer");
      continue;
    }
    if (t.layer->core && (t.qt || t.widgets)) out.push_back(name + " is core code and links Qt");
    for (const auto& l : t.links) {
      auto it = all.find(l);
      if (it == all.end() || !it->second.layer) continue;  // a library from outside (Qt, SQLite, csv…)
      const Layer& to = *it->second.layer;
      if (to.module == t.layer->module || t.layer->module == to.module + " window") continue;
      if (to.rank >= t.layer->rank)
        out.push_back(name + " (" + t.layer->module + ") links " + l + " (" + to.module + ")");
    }
  }
  return out;
}

// Every target `name` reaches through its links, itself included.
std::set<std::string> closure(const std::map<std::string, Target>& all, const std::string& name) {
  std::set<std::string> seen;
  std::vector<std::string> todo{name};
  while (!todo.empty()) {
    const std::string n = todo.back();
    todo.pop_back();
    if (!seen.insert(n).second) continue;
    if (auto it = all.find(n); it != all.end())
      for (const auto& l : it->second.links) todo.push_back(l);
  }
  return seen;
}

TEST(Layers, EveryLinkEdgePointsDownTheOrder) {
  const auto all = targets();
  EXPECT_GT(all.size(), 20u);  // the targets were found
  for (const auto& fault : linkFaults(all)) ADD_FAILURE() << fault;
}

// The command line draws a card with QtGui alone: nothing it links pulls in widgets.
TEST(Layers, TheCommandLineLinksNoWidgets) {
  const auto all = targets();
  ASSERT_TRUE(all.count("ternolk-cli"));
  for (const auto& n : closure(all, "ternolk-cli")) {
    auto it = all.find(n);
    if (it != all.end()) {
      EXPECT_FALSE(it->second.widgets) << "ternolk-cli links " << n << ", which links Qt Widgets";
    }
  }
}

TEST(Layers, OnlyThePortabilityUnitCallsTheSystem) {
  for (const auto& file : sources())
    for (const auto& fault : systemCallsOf(file, read(file))) ADD_FAILURE() << fault;
}

TEST(Layers, TheSystemCheckCatchesHeadersAndCalls) {
  const struct {
    const char* file;
    const char* text;
    bool fault;
  } cases[] = {
      {"src/gamefiles/game_folder.cpp", "#include <unistd.h>\n", true},
      {"src/history/journal.cpp", "#include <sys/file.h>\n", true},
      {"src/gamefiles/cp949.cpp", "#include <iconv.h>\n", true},
      {"cli/main.cpp", "#include <windows.h>\n", true},
      {"src/gamefiles/settings.cpp", "  std::FILE* f = std::fopen(file.c_str(), \"rb\");\n", true},
      {"src/history/journal.cpp", "  if (const char* h = std::getenv(\"HOME\")) {}\n", true},
      {"src/history/store.cpp", "  localtime_r(&t, &tm);\n", true},
      {"src/tables/csv_file.cpp", "  if (::access(p, W_OK) != 0) {}\n", true},
      {"src/platform/posix.cpp", "#include <unistd.h>\n  ::fsync(fd);\n", false},
      {"src/gamefiles/game_folder.cpp", "#include <cstdio>\n#include <filesystem>\n", false},
      {"src/gamefiles/game_folder.cpp", "  auto f = platform::openFile(p, \"rb\");  // not fopen(p)\n", false},
      {"src/tables/roster.cpp", "  readAccess(x);\n", false},
      {"src/history/store.cpp", "  auto db = Database::open(dir / \"history.sqlite3\");\n", false},
      {"src/tables/csv_file.cpp", "  const int fd = ::open(temp.c_str(), O_WRONLY);\n", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!systemCallsOf(kRoot / c.file, c.text).empty(), c.fault) << c.file << ": " << c.text;
}

// The check itself: an include up the order, across editor folders or of Qt
// in a core file is caught; includes down the order and inside a module pass.
TEST(Layers, TheCheckCatchesUpwardIncludes) {
  const struct {
    const char* file;
    const char* text;
    bool fault;
  } cases[] = {
      {"src/records/codings.cpp", "#include \"tables/record_table.h\"\n", true},
      {"src/gamefiles/game_folder.cpp", "#include \"history/journal.h\"\n", true},
      {"src/generals/general_record.cpp", "#include \"cities/city_record.h\"\n", true},
      {"src/generals/general_record.cpp", "#include \"ui/theme.h\"\n", true},
      {"src/generals/general_record.cpp", "#include <QString>\n", true},
      {"src/tables/record_table.cpp", "#include \"changes/record_words.h\"\n", true},
      {"cli/cmd_tables.cpp", "#include \"app/main_window.h\"\n", true},
      {"src/tables/record_table.cpp", "#include \"records/kind.h\"\n#include \"editing/record_store.h\"\n", false},
      // The generic tables know no kind; a kind's module builds on them and on its core.
      {"src/tables/record_table.cpp", "#include \"generals/general_kind.h\"\n", true},
      {"src/generals/general_table.cpp", "#include \"tables/record_table.h\"\n#include \"generals/general_store.h\"\n",
       false},
      {"src/generals/general_changes.cpp", "#include \"changes/record_words.h\"\n", false},
      {"src/generals/general_record.cpp", "#include \"tables/record_table.h\"\n", false},
      {"src/tables/csv.cpp", "#include \"kinds/kind_registry.h\"\n", true},
      {"src/tables/kind_module.h", "#include \"generals/general_module.h\"\n", true},
      // A core never reaches its module; a module reads another kind's core, never its module.
      {"src/generals/general_store.cpp", "#include \"generals/general_module.h\"\n", true},
      {"src/generals/general_changes.cpp", "#include \"generals/general_module.h\"\n", false},
      {"src/cities/city_table.cpp", "#include \"generals/force_rulers.h\"\n", false},
      {"src/cities/city_table.cpp", "#include \"generals/general_module.h\"\n", true},
      {"src/items/item_changes.cpp", "#include \"newgenerals/newgeneral_module.h\"\n", true},
      // The shared words sit below every kind's module.
      {"src/changes/record_words.cpp", "#include \"generals/general_module.h\"\n", true},
      // Only the registry and what sits above it know every kind.
      {"src/items/item_table.cpp", "#include \"kinds/kind_registry.h\"\n", true},
      {"src/kinds/kind_registry.cpp", "#include \"generals/general_module.h\"\n", false},
      {"src/compare/compare.cpp", "#include \"kinds/kind_registry.h\"\n", false},
      {"cli/cmd_general.cpp", "#include \"generals/general_module.h\"\n", false},
      {"src/generals/general_window.cpp", "#include \"generals/general_editor.h\"\n#include \"ui/theme.h\"\n", false},
      {"src/app/main_window.cpp", "#include \"tables/ui/roster_window.h\"\n", false},
      // The demo writes through the editors' cores, which never reach back; it stays below the UI kit.
      {"src/demo/demo_data_files.cpp", "#include \"generals/general_record.h\"\n", false},
      {"src/newgenerals/newgeneral_record.cpp", "#include \"demo/demo_files.h\"\n", true},
      {"src/demo/demo_game.cpp", "#include \"ui/theme.h\"\n", true},
      // The portability unit sits below everything.
      {"src/platform/posix.cpp", "#include \"gamefiles/bytes.h\"\n", true},
      {"src/gamefiles/game_folder.cpp", "#include \"platform/files.h\"\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!faultsOf(kRoot / c.file, c.text).empty(), c.fault) << c.file << ": " << c.text;
}

// The link check itself: a link up the order, Qt in a core library, a target
// in a folder without a layer are caught; links down the order pass.
TEST(Layers, TheLinkCheckCatchesUpwardLinks) {
  auto tree = targets();
  ASSERT_TRUE(linkFaults(tree).empty());
  const struct {
    const char* what;
    const char* target;
    const char* link;
    bool fault;
  } cases[] = {
      {"a core library links a window library", "ternolk_generals", "ternolk_ui", true},
      {"the gamefiles link the history", "ternolk_gamefiles", "ternolk_history", true},
      {"an editor core links another", "ternolk_generals", "ternolk_cities", true},
      {"a core library links Qt", "ternolk_records", "Qt6::Core", true},
      {"a window links its core", "ternolk_generals_ui", "ternolk_generals", false},
      {"the generic tables link an editor core", "ternolk_tables", "ternolk_generals", true},
      {"a kind's module links its core", "ternolk_generals_module", "ternolk_generals", false},
      {"a kind's module links another kind's module", "ternolk_cities_module", "ternolk_generals_module", true},
      {"a kind's core links its module", "ternolk_items", "ternolk_items_module", true},
      {"a kind's module links the registry", "ternolk_items_module", "ternolk_kinds", true},
      {"the registry links a kind's module", "ternolk_kinds", "ternolk_newgenerals_module", false},
  };
  for (const auto& c : cases) {
    auto changed = tree;
    auto& t = changed[c.target];
    t.links.push_back(c.link);
    t.qt = t.qt || std::string(c.link).rfind("Qt6::", 0) == 0;
    EXPECT_EQ(!linkFaults(changed).empty(), c.fault) << c.what;
  }
  auto stray = tree;
  stray["ternolk_stray"] = Target{"ternolk_stray", kRoot / "src" / "stray", std::nullopt, false, false, {}};
  EXPECT_FALSE(linkFaults(stray).empty());
  // A window library anywhere below the command line shows.
  auto widened = tree;
  widened["ternolk_cards_picture"].widgets = true;
  EXPECT_TRUE(closure(widened, "ternolk-cli").count("ternolk_cards_picture"));
}

}  // namespace
