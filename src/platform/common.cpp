// The parts of the unit that are the same on every platform.
#include <cerrno>

#include "platform/errors.h"
#include "platform/files.h"

namespace ternolk::platform {
namespace fs = std::filesystem;

std::string errorReason(int err) {
  switch (err) {
    case EIO: return "입출력 오류";
    case ENOSPC: return "디스크 공간 부족";
#ifdef EDQUOT
    case EDQUOT: return "디스크 사용 한도 초과";
#endif
    case EROFS: return "읽기 전용 파일 시스템";
    case EFBIG: return "파일이 너무 큽니다";
    case EACCES:
    case EPERM: return "권한이 없습니다";
    case ENOENT: return "파일이나 폴더가 없습니다";
    case ENOTDIR: return "폴더가 아닌 것이 경로에 있습니다";
    case EISDIR: return "폴더입니다";
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return "다른 프로그램이 사용 중입니다";
    case ENAMETOOLONG: return "이름이 너무 깁니다";
    case EEXIST: return "이미 있습니다";
    case EMFILE:
    case ENFILE: return "열린 파일이 너무 많습니다";
    default: return {};
  }
}

Replaced replaceFileDurably(const fs::path& target, const fs::path& temp, std::span<const std::uint8_t> bytes,
                            std::optional<fs::perms> perms) {
  Replaced out;
  auto failed = [&](int err) {
    std::error_code ec;
    fs::remove(temp, ec);
    out.error = err ? err : EIO;
    return out;
  };
  File f = openFile(temp, "wb");
  if (!f) return failed(errno);
  int err = 0;
  auto check = [&](bool ok) {
    if (!ok && !err) err = errno ? errno : EIO;
  };
  check(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
  check(flushToDisk(f.get()));
  check(std::fclose(f.release()) == 0);
  if (err) return failed(err);
  if (perms) {
    std::error_code ec;
    fs::permissions(temp, *perms, ec);
    if (ec) return failed(errnoOf(ec));
  }
  if (!replaceByRename(temp, target)) return failed(errno);
  out.replaced = true;
  if (!syncFolder(target.parent_path())) out.error = errno ? errno : EIO;
  return out;
}

FileKind kindOfTarget(const fs::path& path) {
  const FileKind k = kindOf(path);
  if (k != FileKind::Link) return k;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  switch (st.type()) {
    case fs::file_type::regular: return FileKind::Regular;
    case fs::file_type::directory: return FileKind::Folder;
    case fs::file_type::fifo: return FileKind::Fifo;
    case fs::file_type::character:
    case fs::file_type::block: return FileKind::Device;
    case fs::file_type::socket: return FileKind::Socket;
    case fs::file_type::not_found:
    case fs::file_type::none: return FileKind::Missing;
    default: return FileKind::Other;
  }
}

}  // namespace ternolk::platform
