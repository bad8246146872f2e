/*
 * Converts between CP949 bytes, UTF-32 and UTF-8. Decoding turns bytes into UTF-32 in decodeChars,
 * with iconv for what is not ASCII, and then into UTF-8 through toUtf8; encoding splits the UTF-8
 * with toU32 and converts one character at a time. The iconv descriptors and the cache of decoded
 * pairs are thread-local, so threads share no conversion state, while calls on one thread reuse
 * them.
 */
#include "gamefiles/cp949.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace ternolk::cp949 {
namespace {

// Owns one iconv descriptor. Copying is deleted because two owners would close it twice.
// iconv_open reports failure as -1, so valid() has to be asked before the descriptor is used.
class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  // Null buffers put the descriptor back into its initial state, so nothing left by a failed
  // conversion reaches the next one.
  void reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
  iconv_t cd_;
};

const Converter& decoder() {
  // Naming the byte order keeps iconv from writing a byte order mark, so one character is exactly
  // four bytes, low byte first.
  thread_local Converter c("UTF-32LE", "CP949");
  return c;
}
const Converter& encoder() {
  thread_local Converter c("CP949", "UTF-32LE");
  return c;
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
  // NUL also gives one byte here, so callers can take an empty result as a failure.
  if (c < 0x80) return Bytes{static_cast<std::uint8_t>(c)};
  const Converter& conv = encoder();
  if (!conv.valid()) return {};
  conv.reset();
  unsigned char in[4];
  for (int i = 0; i < 4; ++i) in[i] = static_cast<unsigned char>((c >> (8 * i)) & 0xFF);
  char out[8];
  char* inp = reinterpret_cast<char*>(in);
  size_t inLeft = 4;
  char* outp = out;
  size_t outLeft = sizeof out;
  if (iconv(conv.get(), &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) return {};
  return Bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(outp));
}

// Markers in the pair cache: zero is what a fresh array holds, and 0xFFFFFFFF lies beyond
// U+10FFFF, so it cannot clash with a decoded character.
constexpr char32_t kUnknown = 0;
constexpr char32_t kNotAPair = 0xFFFFFFFF;

std::array<char32_t, 65536>& pairCache() {
  thread_local std::array<char32_t, 65536> cache{};
  return cache;
}

// The character of a valid two-byte code, or kNotAPair.
char32_t decodePair(const Converter& conv, std::uint8_t lead, std::uint8_t trail) {
  conv.reset();
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char* inp = in;
  size_t inLeft = 2;
  unsigned char out[8];
  char* outp = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  size_t rc = iconv(conv.get(), &inp, &inLeft, &outp, &outLeft);
  conv.reset();
  // The pair counts only when both bytes were consumed and exactly one character came out; two
  // characters would give eight bytes.
  if (rc == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return kNotAPair;
  return char32_t(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

}  // namespace

std::u32string decodeChars(ByteSpan bytes) {
  std::u32string result;
  const Converter& conv = decoder();
  if (!conv.valid()) {
    for (auto b : bytes) result += b < 0x80 ? char32_t(b) : char32_t(0xFFFD);
    return result;
  }
  conv.reset();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Plain ASCII (and NUL) needs no conversion.
    if (bytes[pos] < 0x80) {
      result += char32_t(bytes[pos]);
      ++pos;
      continue;
    }
    // Names repeat the same syllables, so each two-byte code goes through iconv once.
    if (pos + 1 < bytes.size()) {
      // The lead byte is the high half of the index, so each pair has its own slot. Refused pairs
      // are cached too, as kNotAPair.
      auto& slot = pairCache()[(bytes[pos] << 8) | bytes[pos + 1]];
      if (slot == kUnknown) slot = decodePair(conv, bytes[pos], bytes[pos + 1]);
      if (slot != kNotAPair) {
        result += slot;
        pos += 2;
        continue;
      }
    }
    // Reached for a lone last byte or a pair that decodePair refused.
    char* inp = const_cast<char*>(reinterpret_cast<const char*>(bytes.data() + pos));
    size_t inLeft = bytes.size() - pos >= 2 ? 2 : 1;
    unsigned char out[8];
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    size_t before = inLeft;
    size_t rc = iconv(conv.get(), &inp, &inLeft, &outp, &outLeft);
    size_t produced = sizeof out - outLeft;
    // Only one byte is given up, so a good byte after a bad one is kept: FF 41 gives U+FFFD and
    // then A.
    if (rc == static_cast<size_t>(-1) && produced == 0) {
      conv.reset();
      result += char32_t(0xFFFD);
      ++pos;
      continue;
    }
    for (size_t i = 0; i + 4 <= produced; i += 4) {
      result += char32_t(out[i] | (out[i + 1] << 8) | (out[i + 2] << 16) | (out[i + 3] << 24));
    }
    pos += before - inLeft;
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
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out += char32_t(0xFFFD); ++i; continue; }
    if (i + extra >= s.size() && extra > 0) {  // truncated sequence at the end
      out += char32_t(0xFFFD);
      break;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is replaced and the scan resumes right after it: C3 41 gives U+FFFD and
    // A.
    if (bad) { out += char32_t(0xFFFD); ++i; continue; }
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
