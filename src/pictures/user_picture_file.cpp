#include "pictures/user_picture_file.h"
#include "platform/text_path.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace ternolk::pictures {

namespace {

namespace fs = std::filesystem;

std::uint64_t le(ByteSpan d, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
  return v;
}

Error cutOff(const std::string& path, std::size_t actual) {
  return Error{ErrorKind::Short, "그림 파일이 잘렸습니다 (헤더가 밝힌 크기보다 먼저, " + std::to_string(actual) +
                                     "바이트에서 끝납니다): " + path};
}

// The end the header declares for the pixel data, when it declares one.
std::optional<std::uint64_t> bmpDeclaredEnd(ByteSpan d) {
  if (d.size() < 18) return 18;  // file header and the info header's size
  const std::uint64_t pixelsAt = le(d, 10, 4), infoSize = le(d, 14, 4);
  std::uint64_t width = 0, height = 0, bits = 0, compression = 0, sizeImage = 0;
  if (infoSize == 12) {  // OS/2 core header
    if (d.size() < 26) return 26;
    width = le(d, 18, 2);
    height = le(d, 20, 2);
    bits = le(d, 24, 2);
  } else if (infoSize >= 40) {
    if (d.size() < 54) return 54;
    const auto w = static_cast<std::int32_t>(le(d, 18, 4)), h = static_cast<std::int32_t>(le(d, 22, 4));
    width = static_cast<std::uint64_t>(w < 0 ? -static_cast<std::int64_t>(w) : w);
    height = static_cast<std::uint64_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
    bits = le(d, 28, 2);
    compression = le(d, 30, 4);
    sizeImage = le(d, 34, 4);
  } else {
    return std::nullopt;  // not a header the import knows; the reader refuses it
  }
  switch (compression) {
    case 0:  // rows of pixels, each padded to four bytes
    case 3:  // the same, with colour masks
      return pixelsAt + (width * bits + 31) / 32 * 4 * height;
    case 1:  // RLE8 and RLE4 declare the size of their stream
    case 2:
      if (sizeImage == 0) return std::nullopt;
      return pixelsAt + sizeImage;
    default: return std::nullopt;
  }
}

// The first frame of a GIF: header, colour tables, extensions and the image's
// data blocks up to their terminator. nullopt when all of it is there, else
// a length past the end of the data.
std::optional<std::uint64_t> gifShortAt(ByteSpan d) {
  const std::uint64_t past = d.size() + 1;
  std::size_t at = 13;
  if (d.size() < at) return past;
  if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
  auto skipBlocks = [&]() -> bool {  // sub-blocks up to the empty one
    while (at < d.size()) {
      const std::size_t n = d[at];
      at += 1 + n;
      if (n == 0) return at <= d.size();
    }
    return false;
  };
  while (true) {
    if (at >= d.size()) return past;
    const std::uint8_t tag = d[at];
    if (tag == 0x21) {  // extension: label, then its blocks
      at += 2;
      if (!skipBlocks()) return past;
    } else if (tag == 0x2C) {  // image descriptor, local table, code size, data
      if (at + 10 > d.size()) return past;
      const std::uint8_t packed = d[at + 9];
      at += 10;
      if (packed & 0x80) at += 3u << ((packed & 7) + 1);
      at += 1;
      if (at > d.size() || !skipBlocks()) return past;
      return std::nullopt;
    } else {
      return std::nullopt;  // trailer or unknown: the reader judges it
    }
  }
}

}  // namespace

Status checkUserFileKind(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(platform::pathFromUtf8(path), ec);
  if (ec || status.type() == fs::file_type::not_found)
    return Error{ErrorKind::Missing, "그림 파일을 열 수 없습니다: " + path};
  if (status.type() != fs::file_type::regular)
    return Error{ErrorKind::Unreadable, "그림 파일이 보통 파일이 아닙니다 (폴더나 장치는 가져올 수 없습니다): " + path};
  return Status::success();
}

Result<Bytes> readUserFile(const std::string& path) {
  if (auto s = checkUserFileKind(path); !s) return s.error();
  std::ifstream in(platform::pathFromUtf8(path), std::ios::binary);
  if (!in) return Error{ErrorKind::Unreadable, "그림 파일을 열 수 없습니다: " + path};
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Error{ErrorKind::Unreadable, "그림 파일을 읽을 수 없습니다: " + path};
  return bytes;
}

Status checkUserPictureComplete(ByteSpan data, const std::string& path) {
  std::optional<std::uint64_t> needed;
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
    needed = bmpDeclaredEnd(data);
  } else if (data.size() >= 6 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F') {
    needed = gifShortAt(data);
  }
  if (needed && *needed > data.size()) return cutOff(path, data.size());
  return Status::success();
}

}  // namespace ternolk::pictures
