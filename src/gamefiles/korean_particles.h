#pragma once
// Korean particles after a word the program fills in (a name, a number, a file
// name): 을/를, 이/가, 은/는 and 으로/로 depend on whether the word's last sound
// ends in a consonant (and 으로/로 on whether that consonant is ㄹ). Every
// message builds them here, so none reads "을(를)".
#include <string>
#include <string_view>

namespace ternolk::gamefiles {

enum class Particle {
  EulReul,  // 을 / 를 (object)
  IGa,      // 이 / 가 (subject)
  EunNeun,  // 은 / 는 (topic)
  EuroRo,   // 으로 / 로 (direction, means)
};

// The particle that follows `word`, UTF-8. The last Hangul syllable, digit or
// Latin letter decides, as the word is read aloud: a number by its Korean
// reading ("8" 팔, "10" 십, "2" 이), a capital or lone letter by its name ("L"
// 엘), a Latin word as Korean writes it ("skill" 스킬). Closing quotes,
// brackets and spaces after it are passed over. A word with none of these gets
// both forms, "을(를)".
std::string particleAfter(std::string_view word, Particle particle);

// `word` followed by its particle: withParticle("#8", Particle::EulReul) is "#8을".
std::string withParticle(std::string_view word, Particle particle);

}  // namespace ternolk::gamefiles
