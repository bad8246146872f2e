#include "gamefiles/cp949.h"

#include <array>
#include <cstdint>

namespace ternolk::cp949 {
namespace {

#include "gamefiles/cp949_table.inc"

constexpr int kTrails = 190;  // 0x41..0xFE

// The character of a two-byte code; 0 when the pair is none.
char32_t decodePair(std::uint8_t lead, std::uint8_t trail) {
  if (lead < 0x81 || lead > 0xFE || trail < 0x41 || trail > 0xFE) return 0;
  return kCp949Table[(lead - 0x81) * kTrails + (trail - 0x41)];
}

// Every character of the table to its code (the table is one to one).
const std::array<std::uint16_t, 65536>& codes() {
  static const auto table = [] {
    std::array<std::uint16_t, 65536> t{};
    for (int i = 0; i < 126 * kTrails; ++i)
      if (const auto c = kCp949Table[i])
        t[c] = static_cast<std::uint16_t>(((0x81 + i / kTrails) << 8) | (0x41 + i % kTrails));
    return t;
  }();
  return table;
}

// U+AC00 takes the three-byte branch: 0xE0 | 0x0A, 0x80 | 0x30 and 0x80 | 0x00 give EA B0 80.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Encodes one character; empty when it has no code.
Bytes encodeChar(char32_t c) {
  if (c < 0x80) return Bytes{static_cast<std::uint8_t>(c)};
  if (c > 0xFFFF) return {};
  const std::uint16_t code = codes()[c];
  if (!code) return {};
  return Bytes{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF)};
}

}  // namespace

std::u32string decodeChars(ByteSpan bytes) {
  std::u32string result;
  result.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] < 0x80) {
      result += char32_t(bytes[pos]);
      ++pos;
      continue;
    }
    if (pos + 1 < bytes.size()) {
      if (const char32_t c = decodePair(bytes[pos], bytes[pos + 1])) {
        result += c;
        pos += 2;
        continue;
      }
    }
    // No character: one replacement per byte, and decoding goes on.
    result += char32_t(0xFFFD);
    ++pos;
  }
  return result;
}

std::string decode(ByteSpan bytes) { return toUtf8(decodeChars(bytes)); }

std::string decodeZ(ByteSpan bytes) {
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0) ++n;
  return decode(bytes.first(n));
}

std::optional<Bytes> encode(std::string_view utf8) {
  Bytes out;
  for (char32_t c : toU32(utf8)) {
    Bytes b = encodeChar(c);
    if (b.empty()) return std::nullopt;
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

std::optional<Bytes> encodeField(std::string_view utf8, std::size_t width, bool* cut) {
  Bytes out;
  bool dropped = false;
  for (char32_t c : toU32(utf8)) {
    Bytes b = encodeChar(c);
    if (b.empty()) return std::nullopt;
    // After the first character that does not fit, later ones are dropped too, even shorter ones,
    // so the field holds an unbroken start of the text. With width 5, three two-byte syllables
    // leave two and one zero byte. The loop runs on so that a character without a code is still
    // reported.
    if (dropped || out.size() + b.size() > width) {
      dropped = true;
      continue;
    }
    out.insert(out.end(), b.begin(), b.end());
  }
  // Text that fills the width exactly gets no terminating zero.
  out.resize(width, 0);
  if (cut) *cut = dropped;
  return out;
}

std::u32string toU32(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out += char32_t(0xFFFD);
      ++i;
      continue;
    }
    if (i + extra >= s.size() && extra > 0) {  // truncated sequence at the end
      out += char32_t(0xFFFD);
      break;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) {
      out += char32_t(0xFFFD);
      ++i;
      continue;
    }
    out += cp;
    i += extra + 1;
  }
  return out;
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) appendUtf8(out, c);
  return out;
}

}  // namespace ternolk::cp949
