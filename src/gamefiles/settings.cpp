/*
 * Finds the settings file and moves one line of text between it and the program, as CP949 on disk
 * and UTF-8 in memory. The path functions are independent of the reading and writing, which take
 * the file as an argument. A missing file is an ordinary result, while failed reads and writes
 * come back as errors that carry the path.
 */
#include "gamefiles/settings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "gamefiles/cp949.h"

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

fs::path settingsFilePath() {
  // A variable set to an empty string counts as unset, here and below.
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

Result<std::optional<std::string>> readSettings(const fs::path& file) {
  const std::string shown = file.string();
  std::error_code ec;
  const auto status = fs::status(file, ec);
  // Tested before ec, because a missing file may set ec as well and must not become an error.
  if (status.type() == fs::file_type::not_found) return std::optional<std::string>();
  if (status.type() == fs::file_type::directory)
    return Error{ErrorKind::Unreadable, "설정 파일 자리에 폴더가 있어 설정 파일을 읽을 수 없습니다: " + shown};
  // Plain C reads: a stream would throw on a failed read, and a FIFO or device
  // could block or never end.
  const Error unreadable{ErrorKind::Unreadable, "설정 파일을 읽을 수 없습니다: " + shown};
  if (ec || status.type() != fs::file_type::regular) return unreadable;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return unreadable;
  std::string data;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread returns 0 both at the end and on a failure, so ferror has to tell them apart before the
  // file is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return unreadable;
  if (data.empty()) return std::optional<std::string>();
  // Without a line end the whole text is the line; "abc\r\ndef" gives "abc".
  auto end = data.find_first_of("\r\n");
  std::string line = data.substr(0, end);
  return std::optional<std::string>(
      cp949::decode(ByteSpan(reinterpret_cast<const std::uint8_t*>(line.data()), line.size())));
}

Status writeSettings(const fs::path& file, const std::string& folderUtf8) {
  const std::string shown = file.string();
  // Encoded before the file is opened: opening truncates it, and a name that cannot be encoded
  // must leave the old line in place.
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
  // Pushes out buffered bytes so that a failed write shows in the check below instead of being
  // lost in the destructor.
  out.flush();
  if (!out) return Error{ErrorKind::ReadOnly, "설정 파일을 쓸 수 없습니다: " + shown};
  return Status::success();
}

}  // namespace ternolk::gamefiles
