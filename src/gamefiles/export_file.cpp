#include "gamefiles/export_file.h"

#include <cerrno>

#include "gamefiles/durable_file.h"
#include "gamefiles/korean_particles.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_path.h"

namespace ternolk::gamefiles {

namespace fs = std::filesystem;

namespace {

Error refused(std::string message) { return Error{ErrorKind::Range, std::move(message)}; }

std::string shown(const fs::path& p) { return platform::utf8Path(p); }

Error cannotWrite(const ExportKind& kind, const fs::path& file, const std::string& reason) {
  return refused(std::string(kind.word) + " 파일을 쓸 수 없습니다: " + shown(file) + (reason.empty() ? "" : " (" + reason + ")"));
}
Error cannotWrite(const ExportKind& kind, const fs::path& file, int err) {
  return cannotWrite(kind, file, platform::errorReason(err));
}

// The scratch bitmaps the game and the editor share: the game's, not an export's.
bool isScratchName(std::string_view name) {
  for (const char* n : {"_pic1_.bmp", "_pic2_.bmp", "_pic3_.bmp"})
    if (sameFileName(name, n)) return true;
  return false;
}

// A file of the game folder that no export may take, by its name alone.
bool isGameFolderFile(std::string_view name) {
  return isGameFileName(name) || sameFileName(name, "SAM8.EXE") || isScratchName(name);
}

bool hasEnding(const ExportKind& kind, std::string_view name) {
  for (auto ending : kind.endings)
    if (name.size() > ending.size() && sameFileName(name.substr(name.size() - ending.size()), ending)) return true;
  return false;
}

// A link is followed to the file it names, as opening it would.
fs::path followed(const fs::path& file) {
  if (platform::kindOf(file) != platform::FileKind::Link) return file;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(file, ec);
  return ec ? file : target;
}

}  // namespace

Status checkExportKind(const ExportKind& kind, const fs::path& file) {
  const char* what = nullptr;
  switch (platform::kindOfTarget(file)) {
    case platform::FileKind::Missing:
    case platform::FileKind::Regular: return Status::success();
    case platform::FileKind::Folder: what = "폴더입니다"; break;
    case platform::FileKind::Fifo: what = "파이프(FIFO)입니다"; break;
    case platform::FileKind::Device: what = "장치 파일입니다"; break;
    case platform::FileKind::Socket: what = "소켓입니다"; break;
    default: what = "일반 파일이 아닙니다"; break;
  }
  return refused(withParticle(kind.word, Particle::EulReul) + " 쓸 파일이 " + what + ": " + shown(file));
}

Status checkExportTarget(const ExportKind& kind, const GameFolder& folder, const fs::path& file) {
  if (auto st = checkExportKind(kind, file); !st) return st;
  const fs::path target = followed(file);
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (platform::kindOfTarget(parent) != platform::FileKind::Folder)
    return cannotWrite(kind, file, "그런 폴더가 없습니다: " + shown(parent));
  const fs::path gameDir = folder.root().empty() ? fs::path(".") : folder.root();
  const std::string name = shown(target.filename());
  auto gameFile = [&](const std::string& what) {
    return refused("게임 폴더의 파일에는 내보내지 않습니다: " + what + " (다른 " + std::string(kind.word) +
                   " 파일 이름을 주십시오)");
  };
  if (platform::sameFile(parent, gameDir)) {
    if (isGameFolderFile(name)) return gameFile(shown(file));
    // Any file of the folder in another letter case is the same file to the game.
    std::error_code ec;
    if (!hasEnding(kind, name))
      for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec))
        if (sameFileName(shown(it->path().filename()), name)) return gameFile(shown(file));
  }
  const bool exists = platform::kindOfTarget(target) == platform::FileKind::Regular;
  if (exists) {
    // Reached through a hard link, or a link from elsewhere.
    std::error_code ec;
    for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string other = shown(it->path().filename());
      if ((isGameFolderFile(other) || !hasEnding(kind, other)) && platform::sameFile(it->path(), target))
        return gameFile(shown(file) + " → " + other);
    }
    if (platform::markedReadOnly(target)) return cannotWrite(kind, file, "읽기 전용 파일입니다");
    if (const int err = platform::writeDenied(target)) return cannotWrite(kind, file, err);
  }
  return Status::success();
}

Status writeExport(const ExportKind& kind, const fs::path& file, ByteSpan bytes) {
  if (auto st = checkExportKind(kind, file); !st) return st;
  const fs::path target = followed(file);
  if (platform::markedReadOnly(target)) return cannotWrite(kind, file, "읽기 전용 파일입니다");
  // The new name is short and of its own (".ternolk-N.tmp"), never the
  // target's name lengthened: beside a 240-byte name it is still legal.
  const auto done = platform::writeBesideAndReplace(target, bytes, ".tmp");
  if (!done.replaced) return cannotWrite(kind, file, done.error);
  return Status::success();
}

Status exportFile(const ExportKind& kind, const GameFolder& folder, const fs::path& file, ByteSpan bytes) {
  if (auto st = checkExportTarget(kind, folder, file); !st) return st;
  return writeExport(kind, file, bytes);
}

}  // namespace ternolk::gamefiles
