#include "gamefiles/korean_particles.h"

#include <gtest/gtest.h>

using ternolk::gamefiles::Particle;
using ternolk::gamefiles::particleAfter;
using ternolk::gamefiles::withParticle;

namespace {

struct Case {
  const char* word;
  const char* eulReul;
  const char* iGa;
  const char* eunNeun;
  const char* euroRo;
};

// Each word with the four particles a Korean reader expects after it.
const Case kCases[] = {
    // Hangul: no final, a final, a final ㄹ (which takes 로).
    {"조조", "를", "가", "는", "로"},
    {"조운", "을", "이", "은", "으로"},
    {"홍옥패", "를", "가", "는", "로"},
    {"없는이름", "을", "이", "은", "으로"},
    {"낙양", "을", "이", "은", "으로"},
    {"서울", "을", "이", "은", "로"},
    // Digits by their Korean reading: 일 칠 팔 end in ㄹ, 삼 육 영 in another
    // consonant, 이 사 오 구 in a vowel.
    {"#1", "을", "이", "은", "로"},
    {"#2", "를", "가", "는", "로"},
    {"#3", "을", "이", "은", "으로"},
    {"#4", "를", "가", "는", "로"},
    {"#5", "를", "가", "는", "로"},
    {"#6", "을", "이", "은", "으로"},
    {"#7", "을", "이", "은", "로"},
    {"#8", "을", "이", "은", "로"},
    {"#9", "를", "가", "는", "로"},
    {"0", "을", "이", "은", "으로"},
    // Trailing zeros make a unit: 십 백 천 만, never ㄹ.
    {"10", "을", "이", "은", "으로"},
    {"100", "을", "이", "은", "으로"},
    {"2000", "을", "이", "은", "으로"},
    {"12", "를", "가", "는", "로"},
    {"위치 598", "을", "이", "은", "로"},
    // Letters alone or in capitals by their names; words as Korean writes
    // them (skill 스킬, item 아이템, year 이어, status 스테이터스).
    {"L", "을", "이", "은", "로"},
    {"세력 R", "을", "이", "은", "로"},  // 알
    {"r", "을", "이", "은", "로"},
    {"AR", "을", "이", "은", "로"},
    {"car", "를", "가", "는", "로"},  // a final r in a word is silent (카)
    {"x", "를", "가", "는", "로"},
    {"CSV", "를", "가", "는", "로"},
    {"HTML", "을", "이", "은", "로"},
    {"skill", "을", "이", "은", "로"},
    {"item", "을", "이", "은", "으로"},
    {"string", "을", "이", "은", "으로"},
    {"birth_year", "를", "가", "는", "로"},
    {"status", "를", "가", "는", "로"},
    {"loyalty", "를", "가", "는", "로"},
    // File names end on their last letter or digit.
    {"svd_00.sav", "를", "가", "는", "로"},
    {"D_sce.s8", "을", "이", "은", "로"},
    // Closing quotes and brackets are passed over.
    {"‘없는이름’", "을", "이", "은", "으로"},
    {"\"조조\"", "를", "가", "는", "로"},
    {"장수 42 (조운)", "을", "이", "은", "으로"},
    // Nothing to read: both forms.
    {"", "을(를)", "이(가)", "은(는)", "(으)로"},
    {"==", "을(를)", "이(가)", "은(는)", "(으)로"},
};

TEST(KoreanParticles, ChosenFromTheLastSoundAsTheWordIsRead) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(particleAfter(c.word, Particle::EulReul), c.eulReul);
    EXPECT_EQ(particleAfter(c.word, Particle::IGa), c.iGa);
    EXPECT_EQ(particleAfter(c.word, Particle::EunNeun), c.eunNeun);
    EXPECT_EQ(particleAfter(c.word, Particle::EuroRo), c.euroRo);
  }
}

TEST(KoreanParticles, WithParticleAppendsIt) {
  EXPECT_EQ(withParticle("#8", Particle::EulReul), "#8을");
  EXPECT_EQ(withParticle("#2", Particle::EulReul), "#2를");
  EXPECT_EQ(withParticle("D_sce.s8", Particle::EulReul), "D_sce.s8을");
}

}  // namespace
