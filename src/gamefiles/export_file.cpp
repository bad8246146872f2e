#include "gamefiles/export_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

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
  return refused(std::string(kind.word) + " 파일을 쓸 수 없습니다: " + shown(file) +
                 (reason.empty() ? "" : " (" + reason + ")"));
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

// Why a path that is no regular file is not written.
const char* notRegularReason(platform::FileKind kind) {
  switch (kind) {
    case platform::FileKind::Folder: return "폴더입니다";
    case platform::FileKind::Fifo: return "파이프(FIFO)입니다";
    case platform::FileKind::Device: return "장치 파일입니다";
    case platform::FileKind::Socket: return "소켓입니다";
    case platform::FileKind::Link: return "링크입니다";
    default: return "일반 파일이 아닙니다";
  }
}

// The scratch bitmap as the folder holds it, whatever it is (a link is not
// followed): the name in another letter case is the same file to the game.
fs::path scratchPath(const GameFolder& folder, std::string_view name) {
  const fs::path dir = folder.root().empty() ? fs::path(".") : folder.root();
  const fs::path exact = dir / platform::pathFromUtf8(name);
  // The name as it stands on disk, so that messages name the file the player
  // sees (on Windows the name asked for reaches it in any letter case).
  std::optional<fs::path> other;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string onDisk = shown(it->path().filename());
    if (onDisk == name) return it->path();
    if (!other && sameFileName(onDisk, name)) other = it->path();
  }
  return other ? *other : exact;
}

// A scratch bitmap is a file of the game folder: a failure is the folder's (exit 1).
Error scratchRefused(const fs::path& file, std::string_view name, const std::string& reason) {
  return Error{ErrorKind::ReadOnly, "그림 임시 파일을 쓸 수 없습니다: " + shown(file) + " (" + reason + ")",
               std::string(name)};
}

// Bytes of an existing scratch bitmap kept around a partial write: far more
// than the largest bitmap, so a huge file there is never read whole.
constexpr std::uint64_t kScratchKept = 1 << 20;

}  // namespace

Status checkExportKind(const ExportKind& kind, const fs::path& file) {
  const auto found = platform::kindOfTarget(file);
  if (found == platform::FileKind::Missing || found == platform::FileKind::Regular) return Status::success();
  return refused(withParticle(kind.word, Particle::EulReul) + " 쓸 파일이 " + notRegularReason(found) + ": " +
                 shown(file));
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

Status checkScratchTarget(const GameFolder& folder, std::string_view name) {
  const fs::path file = scratchPath(folder, name);
  const auto kind = platform::kindOf(file);
  if (kind == platform::FileKind::Missing) {
    const fs::path dir = file.parent_path();
    if (platform::kindOfTarget(dir) != platform::FileKind::Folder)
      return scratchRefused(file, name, "그런 폴더가 없습니다: " + shown(dir));
    return Status::success();
  }
  // Not through a link, even one the rename would only replace: what it names
  // is someone else's file.
  if (kind == platform::FileKind::Link) {
    std::error_code ec;
    const fs::path to = fs::read_symlink(file, ec);
    return scratchRefused(file, name, std::string(notRegularReason(kind)) + (ec ? "" : ": " + shown(to)));
  }
  if (kind != platform::FileKind::Regular) return scratchRefused(file, name, notRegularReason(kind));
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    // The bitmap itself, in whatever letter case it was asked for (on Windows
    // the name asked for reaches the file on disk).
    if (sameFileName(shown(it->path().filename()), shown(file.filename()))) continue;
    if (platform::sameFile(it->path(), file))
      return scratchRefused(file, name, "게임 폴더의 다른 파일과 같은 파일입니다: " + shown(it->path().filename()));
  }
  if (platform::markedReadOnly(file)) return scratchRefused(file, name, "읽기 전용 파일입니다");
  if (const int err = platform::writeDenied(file)) return scratchRefused(file, name, platform::errorReason(err));
  return Status::success();
}

Status writeScratchFile(const GameFolder& folder, std::string_view name, std::uint64_t offset, ByteSpan bytes) {
  if (auto st = checkScratchTarget(folder, name); !st) return st;
  const fs::path file = scratchPath(folder, name);
  // A write of part of the bitmap keeps the rest of it as it is.
  Bytes whole;
  if (platform::kindOf(file) == platform::FileKind::Regular) {
    // Closed before the rename: Windows does not replace a file that is open.
    platform::File in = platform::openFile(file, "rb");
    if (!in) return scratchRefused(file, name, platform::errorReason(errno));
    whole.resize(static_cast<std::size_t>(std::max<std::uint64_t>(kScratchKept, offset + bytes.size())));
    whole.resize(std::fread(whole.data(), 1, whole.size(), in.get()));
    in.reset();
  }
  if (whole.size() < offset + bytes.size()) whole.resize(static_cast<std::size_t>(offset + bytes.size()), 0);
  std::copy(bytes.begin(), bytes.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset));
  // Beside and renamed, as every export: a failure never leaves half a bitmap,
  // and the rename replaces the name itself, never a file it might reach.
  const auto done = platform::writeBesideAndReplace(file, whole, ".tmp");
  if (!done.replaced) return scratchRefused(file, name, platform::errorReason(done.error ? done.error : EIO));
  return Status::success();
}

}  // namespace ternolk::gamefiles
