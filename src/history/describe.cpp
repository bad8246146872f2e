#include "history/describe.h"

namespace ternolk::history {

// Ranges are half-open: named(10, 12) covers 10 and 11 but not 12.
bool ChangeWords::isNamed(std::uint64_t offset) const {
  for (const auto& [b, e] : named_)
    if (offset >= b && offset < e) return true;
  return false;
}

std::string toHex(ByteSpan bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    // High half first: 0x4a becomes "4a".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string replaceInvalidUtf8(std::string_view text, bool& replaced) {
  std::string out;
  out.reserve(text.size());
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = b[i];
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) len = 1, cp = c;
    else if (c >= 0xc2 && c <= 0xdf) len = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef) len = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4) len = 4, cp = c & 0x07;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      ok = (b[i + k] & 0xc0) == 0x80;
      cp = (cp << 6) | (b[i + k] & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
    if (ok &&
        ((len == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff))))
      ok = false;
    if (!ok) {
      out += "\xEF\xBF\xBD";
      replaced = true;
      ++i;
      continue;
    }
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

namespace {

std::string spacedHex(ByteSpan bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += toHex(bytes.subspan(i, 1));
  }
  return out;
}

}  // namespace

std::vector<std::string> unnamedChanges(const AreaChange& c, const ChangeWords& words, std::size_t maxLines) {
  constexpr std::size_t kShownBytes = 8;
  std::vector<std::string> out;
  std::size_t runs = 0;
  const std::size_t n = std::min(c.before.size(), c.after.size());
  for (std::size_t i = 0; i < n;) {
    if (c.before[i] == c.after[i] || words.isNamed(c.offset + i)) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < n && c.before[j] != c.after[j] && !words.isNamed(c.offset + j)) ++j;
    ++runs;
    if (out.size() < maxLines) {
      const auto first = c.offset + i, last = c.offset + j - 1;
      std::string where = "바이트 " + std::to_string(first) + (j - i > 1 ? "~" + std::to_string(last) : "");
      if (j - i <= kShownBytes)
        out.push_back(where + ": " + spacedHex(c.before.subspan(i, j - i)) + " → " +
                      spacedHex(c.after.subspan(i, j - i)));
      else out.push_back(where + ": " + std::to_string(j - i) + "바이트 바뀜");
    }
    i = j;
  }
  if (runs > out.size()) out.push_back("그 밖에 " + std::to_string(runs - out.size()) + "곳 바뀜");
  return out;
}

std::vector<std::string> Describers::describe(const Entry& e) const {
  if (!e.damage.empty()) return {"손상된 기록 (" + e.damage + ")"};
  return describe(e.file, e.areas);
}

std::vector<std::string> Describers::describe(std::string_view file, const std::vector<Area>& areas) const {
  // Describers read the before- and after-bytes side by side: an area whose
  // two sides differ in length (a damaged database) is never given to them.
  std::vector<AreaChange> changes;
  for (const auto& a : areas)
    if (a.before.size() == a.after.size()) changes.push_back(AreaChange{file, a.offset, a.before, a.after});
  ChangeWords words;
  for (const auto& d : list_) d(changes, words);
  std::vector<std::string> out = words.lines();
  // The line limit applies to each area separately.
  for (const auto& c : changes) {
    auto rest = unnamedChanges(c, words);
    out.insert(out.end(), rest.begin(), rest.end());
  }
  return out;
}

}  // namespace ternolk::history
