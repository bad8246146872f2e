#include "cards/png_chunks.h"

#include <array>

namespace ternolk::cards {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Does no bounds check, so off + 4 bytes must be known to exist. The casts come before the shifts
// because a byte promotes to signed int, where 0x89 << 24 does not fit.
std::uint32_t be32(ByteSpan b, std::size_t off) {
  return (static_cast<std::uint32_t>(b[off]) << 24) | (static_cast<std::uint32_t>(b[off + 1]) << 16) |
         (static_cast<std::uint32_t>(b[off + 2]) << 8) | static_cast<std::uint32_t>(b[off + 3]);
}
void putBe32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

const std::array<std::uint32_t, 256>& crcTable() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

struct Chunk {
  std::size_t start = 0;  // of the length field
  std::uint32_t length = 0;
  std::string_view type;
  ByteSpan data;
};

Error notACard(std::string_view fileName, const std::string& why) {
  return rangeError("카드가 아닙니다: " + std::string(fileName) + " (" + why + ")");
}

// Walks the chunk list; `visit` returns false to stop early.
template <class Visit>
Status walk(ByteSpan png, std::string_view fileName, Visit visit) {
  if (png.size() > kMaxPngBytes) return notACard(fileName, "파일이 너무 큽니다");
  if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
    return notACard(fileName, "PNG 파일이 아닙니다");
  std::size_t at = kSignature.size();
  bool first = true;
  while (true) {
    // Twelve bytes are the length, type and CRC fields around empty data. The checks below keep at
    // within the file, so the subtraction cannot wrap, and a list that runs out before IEND ends
    // here.
    if (png.size() - at < 12) return notACard(fileName, "PNG 파일이 중간에 끝납니다");
    Chunk c;
    c.start = at;
    c.length = be32(png, at);
    // This bound also keeps the 32-bit sums 4 + c.length and 12 + c.length from wrapping.
    if (c.length > kMaxChunkBytes) return notACard(fileName, "PNG 조각이 너무 큽니다");
    if (png.size() - at - 12 < c.length) return notACard(fileName, "PNG 파일이 중간에 끝납니다");
    c.type = std::string_view(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    c.data = png.subspan(at + 8, c.length);
    const std::uint32_t stored = be32(png, at + 8 + c.length);
    // The CRC covers the type and the data but not the length field, hence the start at at + 4.
    if (crc32(png.subspan(at + 4, 4 + c.length)) != stored) return notACard(fileName, "PNG 조각의 CRC가 맞지 않습니다");
    if (first && c.type != "IHDR") return notACard(fileName, "PNG 파일의 첫 조각이 IHDR이 아닙니다");
    first = false;
    // An early stop counts as success, so a visitor that refuses a chunk must keep its own reason.
    if (!visit(c)) return Status::success();
    at += 12 + c.length;
    if (c.type == "IEND") return Status::success();
  }
}

}  // namespace

// The inversions at both ends cancel between calls, so crc32(b, crc32(a)) equals the CRC of a
// followed by b.
std::uint32_t crc32(ByteSpan bytes, std::uint32_t crc) {
  const auto& t = crcTable();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = t[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int more = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte counts too: a three-byte form has more = 2 and needs at least 3 bytes left.
    if (text.size() - i <= static_cast<std::size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // E0 80 80 decodes to 0 and is refused as overlong, ED A0 80 to the surrogate 0xD800. Two-byte
    // forms need no test, since the lowest, C2 80, is already 0x80.
    if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += more + 1;
  }
  return true;
}

Result<std::string> readTextChunk(ByteSpan png, std::string_view keyword, std::string_view fileName) {
  std::optional<std::string> found;
  std::optional<Error> refused;
  bool ended = false;
  auto walked = walk(png, fileName, [&](const Chunk& c) {
    if (c.type == "IEND") ended = true;
    if (c.type != "iTXt") return true;
    // keyword \0 compression-flag method language \0 translated-keyword \0 text
    const auto* p = reinterpret_cast<const char*>(c.data.data());
    const std::string_view data(p, c.data.size());
    const auto end = data.find('\0');
    if (end == std::string_view::npos || data.substr(0, end) != keyword) return true;
    if (found) {
      refused = notACard(fileName, "'" + std::string(keyword) + "' 조각이 둘 이상입니다");
      return false;
    }
    std::size_t at = end + 1;
    if (data.size() - at < 2) {
      refused = notACard(fileName, "'" + std::string(keyword) + "' 조각이 깨졌습니다");
      return false;
    }
    if (data[at] != 0) {
      refused = notACard(fileName, "'" + std::string(keyword) + "' 조각이 압축되어 있습니다");
      return false;
    }
    at += 2;
    for (int field = 0; field < 2; ++field) {  // language tag, translated keyword
      const auto z = data.find('\0', at);
      if (z == std::string_view::npos) {
        refused = notACard(fileName, "'" + std::string(keyword) + "' 조각이 깨졌습니다");
        return false;
      }
      at = z + 1;
    }
    const std::string_view text = data.substr(at);
    if (!isUtf8(text)) {
      refused = notACard(fileName, "'" + std::string(keyword) + "' 조각이 UTF-8이 아닙니다");
      return false;
    }
    found = std::string(text);
    return true;
  });
  if (!walked) return walked.error();
  if (refused) return *refused;
  if (!ended) return notACard(fileName, "PNG 파일이 중간에 끝납니다");
  // Any picture may be chosen by mistake: said in words, the chunk named for a bug report.
  if (!found)
    return rangeError("이 그림은 장수 카드가 아닙니다: " + std::string(fileName) + " ('" + std::string(keyword) +
                      "' 조각이 없습니다)");
  return *found;
}

// Chunks already in the file are kept: adding a keyword that is already there gives a file that
// readTextChunk refuses as having two.
Result<Bytes> withTextChunk(ByteSpan png, std::string_view keyword, std::string_view text) {
  std::optional<std::size_t> iend;
  auto walked = walk(png, "PNG", [&](const Chunk& c) {
    if (c.type == "IEND") iend = c.start;
    return true;
  });
  if (!walked) return walked.error();
  if (!iend) return rangeError("PNG 파일에 IEND 조각이 없습니다");
  if (keyword.empty() || keyword.size() > 79) return rangeError("PNG 글 조각의 이름은 1~79바이트입니다");
  Bytes data(keyword.begin(), keyword.end());
  data.insert(data.end(), {0, 0, 0, 0, 0});  // end of keyword, not compressed, method 0, no language, no translation
  data.insert(data.end(), text.begin(), text.end());
  if (data.size() > kMaxChunkBytes) return rangeError("PNG 글 조각이 너무 큽니다");

  Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(*iend));
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  // Kept as an offset because the inserts below may move the buffer.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), {'i', 'T', 'X', 't'});
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(ByteSpan(out.data() + typeAt, out.size() - typeAt)));
  out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(*iend), png.end());
  return out;
}

}  // namespace ternolk::cards
