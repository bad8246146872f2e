#include "gamefiles/settings.h"

#include <cstdio>

#include "gamefiles/cp949.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/text_path.h"

namespace ternolk::gamefiles {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "_Sam_.tmx";
}  // namespace

fs::path settingsFilePath() {
  if (auto env = platform::environment("TERNOLK_SETTINGS")) return platform::pathFromUtf8(*env);
  // Without a home the settings stay in the current folder, as they always did.
  const auto folder = platform::settingsFolder();
  return (folder ? *folder : fs::current_path() / "ternolk") / kFileName;
}

fs::path settingsReadPath() {
  const fs::path own = settingsFilePath();
  if (platform::environment("TERNOLK_SETTINGS")) return own;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(own, ec))) return own;
  if (auto legacy = platform::legacySettingsFile(); legacy && fs::exists(*legacy, ec)) return *legacy;
  return own;
}

Result<std::optional<std::string>> readSettings(const fs::path& file) {
  const std::string shown = platform::utf8Path(file);
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return std::optional<std::string>();
  if (status.type() == fs::file_type::directory)
    return Error{ErrorKind::Unreadable, "설정 파일 자리에 폴더가 있어 설정 파일을 읽을 수 없습니다: " + shown};
  // Plain C reads: a stream would throw on a failed read, and a FIFO or device
  // could block or never end.
  const Error unreadable{ErrorKind::Unreadable, "설정 파일을 읽을 수 없습니다: " + shown};
  if (ec || status.type() != fs::file_type::regular) return unreadable;
  platform::File f = platform::openFile(file, "rb");
  if (!f) return unreadable;
  // Only the first line is read, and no more of it than a folder name can be
  // long: a huge file costs no memory and no time.
  std::string data(kSettingsLineLimit + 1, '\0');
  std::size_t have = 0;
  std::size_t end = std::string::npos;
  while (have < data.size()) {
    const std::size_t n = std::fread(data.data() + have, 1, data.size() - have, f.get());
    if (n == 0) break;
    end = data.find_first_of("\r\n", have);
    have += n;
    if (end < have) break;
    end = std::string::npos;
  }
  const bool failed = std::ferror(f.get()) != 0;
  f.reset();
  if (failed) return unreadable;
  if (have == 0) return std::optional<std::string>();
  if (end == std::string::npos) {
    if (have > kSettingsLineLimit)
      return Error{ErrorKind::Unreadable, "설정 파일의 첫 줄이 너무 깁니다 (" + std::to_string(kSettingsLineLimit) +
                                              "바이트 안에 줄 끝이 없습니다): " + shown};
    end = have;
  }
  const std::string line = data.substr(0, end);
  return std::optional<std::string>(
      cp949::decode(ByteSpan(reinterpret_cast<const std::uint8_t*>(line.data()), line.size())));
}

Status writeSettings(const fs::path& file, const std::string& folderUtf8) {
  const std::string shown = platform::utf8Path(file);
  auto encoded = cp949::encode(folderUtf8);
  if (!encoded) {
    return Error{ErrorKind::Other, "폴더 이름에 저장할 수 없는 글자가 있어 설정 파일을 쓰지 못했습니다: " + shown};
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const Error refused{ErrorKind::ReadOnly, "설정 파일을 쓸 수 없습니다: " + shown};
  platform::File out = platform::openFile(file, "wb");
  if (!out) return refused;
  encoded->push_back('\r');
  encoded->push_back('\n');
  if (std::fwrite(encoded->data(), 1, encoded->size(), out.get()) != encoded->size()) return refused;
  if (std::fclose(out.release()) != 0) return refused;
  return Status::success();
}

}  // namespace ternolk::gamefiles
