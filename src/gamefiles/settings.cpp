#include "gamefiles/settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gamefiles/cp949.h"

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

fs::path settingsFilePath() {
  if (const char* env = std::getenv("TERNOLK_SETTINGS"); env && *env) return fs::path(env);
#ifdef _WIN32
  return fs::path("C:\\_Sam_.tmx");
#else
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else {
    base = fs::current_path();
  }
  return base / "ternolk" / "_Sam_.tmx";
#endif
}

std::optional<std::string> readSettings(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) return std::nullopt;
  auto end = data.find_first_of("\r\n");
  std::string line = data.substr(0, end);
  return cp949::decode(ByteSpan(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

Status writeSettings(const fs::path& file, const std::string& folderUtf8) {
  const std::string shown = file.string();
  auto encoded = cp949::encode(folderUtf8);
  if (!encoded) {
    return Error{ErrorKind::Other, "폴더 이름에 저장할 수 없는 글자가 있어 설정 파일을 쓰지 못했습니다: " + shown};
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return Error{ErrorKind::ReadOnly, "설정 파일을 쓸 수 없습니다: " + shown};
  out.write(reinterpret_cast<const char*>(encoded->data()), static_cast<std::streamsize>(encoded->size()));
  out.write("\r\n", 2);
  out.flush();
  if (!out) return Error{ErrorKind::ReadOnly, "설정 파일을 쓸 수 없습니다: " + shown};
  return Status::success();
}

}  // namespace ternolk::gamefiles
