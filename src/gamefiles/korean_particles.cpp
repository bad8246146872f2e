#include "gamefiles/korean_particles.h"

#include <cstdint>
#include <optional>

namespace ternolk::gamefiles {

namespace {

// How a word's last sound ends.
enum class Ending { Vowel, Consonant, Rieul };

// Code points of `s`, last first, one at a time.
class Backwards {
public:
  explicit Backwards(std::string_view s) : s_(s), end_(s.size()) {}
  std::optional<char32_t> next() {
    if (end_ == 0) return std::nullopt;
    std::size_t start = end_ - 1;
    while (start > 0 && (static_cast<unsigned char>(s_[start]) & 0xC0) == 0x80) --start;
    const auto* p = reinterpret_cast<const unsigned char*>(s_.data() + start);
    const std::size_t n = end_ - start;
    end_ = start;
    if (n == 1) return p[0];
    if (n == 2) return static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    if (n == 3) return static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    if (n == 4)
      return static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                                   (p[3] & 0x3F));
    return U'\uFFFD';
  }

private:
  std::string_view s_;
  std::size_t end_;
};

bool passedOver(char32_t c) {
  switch (c) {
    case U' ':
    case U')':
    case U']':
    case U'}':
    case U'"':
    case U'\'':
    case U'>':
    case U'\u2019':
    case U'\u201D':
    case U'\u300D':
    case U'\u300F':
    case U'\u3009':
    case U'\u300B':
    case U'\u00BB':
    case U'\uFF09': return true;
    default: return false;
  }
}

// A Hangul syllable: its final consonant (jongseong) index, 0 for none, 8 for ㄹ.
std::optional<Ending> syllableEnding(char32_t c) {
  if (c < 0xAC00 || c > 0xD7A3) return std::nullopt;
  const int final = static_cast<int>((c - 0xAC00) % 28);
  return final == 0 ? Ending::Vowel : final == 8 ? Ending::Rieul : Ending::Consonant;
}

bool isLatin(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }

// A letter alone or at the end of capitals ("L", "CSV") is read by its name:
// 엘 and 알 end in ㄹ, 엠 and 엔 in a consonant, the rest (에이, 비 ... 제트) in
// a vowel. A word is read as Korean writes it: a final l is ㄹ ("skill" 스킬), a
// final m, n or ng a consonant ("item" 아이템), anything else a vowel, as r is
// silent and a 으 is added after other consonants ("year" 이어, "set" 세트).
Ending letterEnding(char32_t last, std::optional<char32_t> before) {
  const bool spelled = !before || !isLatin(*before) || (isUpper(last) && isUpper(*before));
  const char32_t c = isUpper(last) ? last - U'A' + U'a' : last;
  if (spelled) {
    if (c == U'l' || c == U'r') return Ending::Rieul;
    if (c == U'm' || c == U'n') return Ending::Consonant;
    return Ending::Vowel;
  }
  if (c == U'l') return Ending::Rieul;
  if (c == U'm' || c == U'n' || (c == U'g' && (*before == U'n' || *before == U'N'))) return Ending::Consonant;
  return Ending::Vowel;
}

// A number read in Korean ends on its last non-zero digit (일, 이, 삼 ...), or,
// with zeros after it, on the unit they make (십, 백, 천, 만, 억 ...), which all
// end in a consonant other than ㄹ; a lone zero is 영.
Ending digitsEnding(char32_t last, bool trailingZeros) {
  if (trailingZeros || last == U'0') return Ending::Consonant;
  switch (last) {
    case U'1':
    case U'7':
    case U'8': return Ending::Rieul;  // 일, 칠, 팔
    case U'3':
    case U'6': return Ending::Consonant;  // 삼, 육
    default: return Ending::Vowel;        // 이, 사, 오, 구
  }
}

std::optional<Ending> endingOf(std::string_view word) {
  Backwards it(word);
  std::optional<char32_t> c = it.next();
  while (c && passedOver(*c)) c = it.next();
  if (!c) return std::nullopt;
  if (*c >= U'0' && *c <= U'9') {
    // Zeros at the end name a unit only after another digit: "10" 십, "0" 영.
    bool zeros = false;
    char32_t digit = *c;
    while (digit == U'0') {
      const auto before = it.next();
      if (!before || *before < U'0' || *before > U'9') break;
      zeros = true;
      digit = *before;
    }
    return digitsEnding(digit, zeros && digit != U'0');
  }
  if (auto e = syllableEnding(*c)) return e;
  if (isLatin(*c)) return letterEnding(*c, it.next());
  return std::nullopt;
}

struct Forms {
  const char* afterConsonant;
  const char* afterVowel;
  const char* both;
};

Forms formsOf(Particle p) {
  switch (p) {
    case Particle::EulReul: return {"을", "를", "을(를)"};
    case Particle::IGa: return {"이", "가", "이(가)"};
    case Particle::EunNeun: return {"은", "는", "은(는)"};
    case Particle::EuroRo: return {"으로", "로", "(으)로"};
  }
  return {"", "", ""};
}

}  // namespace

std::string particleAfter(std::string_view word, Particle particle) {
  const Forms forms = formsOf(particle);
  const auto ending = endingOf(word);
  if (!ending) return forms.both;
  if (*ending == Ending::Vowel) return forms.afterVowel;
  // ㄹ takes 로 as a vowel does; every other particle treats it as a consonant.
  if (*ending == Ending::Rieul && particle == Particle::EuroRo) return forms.afterVowel;
  return forms.afterConsonant;
}

std::string withParticle(std::string_view word, Particle particle) {
  return std::string(word) + particleAfter(word, particle);
}

}  // namespace ternolk::gamefiles
