#include "cards/card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "cards/png_chunks.h"
#include "gamefiles/game_terms.h"
#include "gamefiles/korean_particles.h"
#include "newgenerals/newgeneral_keys.h"
#include "pictures/picture_format.h"
#include "records/codings.h"
#include "platform/text_path.h"

namespace ternolk::cards {

using newgenerals::NewGeneralValues;
using newgenerals::Table;
using json = nlohmann::ordered_json;

namespace {

// The order matters: keyText() returns names[i] for the key at position i.
constexpr std::array<std::string_view, 3> kNameKeys = {"surname", "given_name", "courtesy_name"};
constexpr std::array<std::string_view, 4> kAbilityKeys = {"war", "intelligence", "politics", "charm"};
constexpr std::array<std::string_view, 4> kExperienceKeys = {"war_exp", "intelligence_exp", "politics_exp",
                                                             "charm_exp"};
// JSON nested deeper than a card's own two levels is refused before it is parsed.
constexpr int kMaxDepth = 4;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

Error bad(std::string_view fileName, const std::string& why) {
  return rangeError("카드가 아닙니다: " + std::string(fileName) + " (" + why + ")");
}

// Counts brackets outside strings only, so a name holding "[" does not add depth. A valid card
// reaches 3: the document, general, and the skills or tactics array.
bool deeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

std::size_t pictureBytes(pictures::Kind kind) { return pictures::kindInfo(kind).bytes(); }

}  // namespace

// The keys in the order they are written and applied: 10 without experience, 14 with it.
std::vector<std::string_view> generalKeys(bool withExperience) {
  std::vector<std::string_view> keys(kNameKeys.begin(), kNameKeys.end());
  keys.insert(keys.end(), kAbilityKeys.begin(), kAbilityKeys.end());
  if (withExperience) keys.insert(keys.end(), kExperienceKeys.begin(), kExperienceKeys.end());
  keys.insert(keys.end(), {"skills", "tactics", "birth_year"});
  return keys;
}

// Packs three bytes into 24 bits and emits them as four 6-bit digits. The single byte 0x4D becomes
// n = 0x4D0000, whose first digits are 19 and 16, giving "TQ==".
std::string base64(ByteSpan bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Strict reverse of base64(): a length that is no multiple of 4, a space or a line break gives
// nullopt. Empty text gives empty bytes, which is a success.
std::optional<Bytes> unbase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the last group. Elsewhere "=" has no value
      // and is refused, and so is a digit after padding, as in "TQ=A".
      if (c == '=' && last && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      const int v = value(c);
      if (v < 0 || pad > 0) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    // Each "=" drops one byte from the end: "TQ==" gives n = 0x4D0000 with pad 2, so only 0x4D is
    // stored.
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  }
  return out;
}

// An integer of the card as it is written: unsigned ones above 2^63 − 1 stay
// themselves (read as a signed number, 2^64 − 1 would be −1), for the range
// check to refuse.
namespace {
std::string integerText(const json& number) {
  if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
  return std::to_string(number.get<std::int64_t>());
}
// Beyond 64 bits the JSON reader keeps an integer as a floating number.
bool hugeInteger(const json& number) {
  if (!number.is_number_float()) return false;
  const double x = number.get<double>();
  return std::isfinite(x) && std::fabs(x) >= 9223372036854775808.0;
}
}  // namespace

std::string keyText(const NewGeneralValues& v, std::string_view key) {
  for (int i = 0; i < 3; ++i)
    if (key == kNameKeys[i]) return v.names[i];
  if (key == "skills") return records::skillsText(v.skills);
  if (key == "tactics") return records::tacticsText(v.tactics);
  if (const auto row = newgenerals::newGeneralRowOf(key); row && keyRow(*row).plain) return std::to_string(v[*row]);
  return {};
}

std::string cardJson(const Card& card) {
  const NewGeneralValues& v = card.values;
  json general = json::object();
  for (auto key : generalKeys(card.withExperience)) {
    if (key == "skills") {
      json names = json::array();
      for (int s = 0; s < gamefiles::kSkillCount; ++s)
        if (v.skills[records::buttonOfSkill(s)]) names.push_back(std::string(gamefiles::kSkillNames[s]));
      general["skills"] = names;
    } else if (key == "tactics") {
      general["tactics"] = v.tactics;
    } else if (key == "surname" || key == "given_name" || key == "courtesy_name") {
      general[std::string(key)] = keyText(v, key);
    } else {
      general[std::string(key)] = v[*newgenerals::newGeneralRowOf(key)];
    }
  }
  json doc = json::object();
  doc["version"] = kCardVersion;
  doc["general"] = general;
  doc["large_face"] = base64(card.largeFace);
  doc["small_face"] = base64(card.smallFace);
  return doc.dump();
}

Result<Card> parseCard(std::string_view text, std::string_view fileName) {
  if (deeperThan(text, kMaxDepth)) return bad(fileName, "카드의 JSON이 너무 깊습니다");
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return bad(fileName, "카드의 글이 JSON 객체가 아닙니다");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "version" && it.key() != "general" && it.key() != "large_face" && it.key() != "small_face")
      return bad(fileName, "알 수 없는 키 " + it.key());
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<long long>() != kCardVersion)
    return bad(fileName, "카드 판(version)이 1이 아닙니다");
  if (!doc.contains("general") || !doc["general"].is_object()) return bad(fileName, "general이 없습니다");
  const json& g = doc["general"];

  Card card;
  card.withExperience = g.contains("war_exp");
  const auto keys = generalKeys(card.withExperience);
  for (auto it = g.begin(); it != g.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      return bad(fileName, "general에 알 수 없는 키 " + it.key() +
                               (card.withExperience ? "" : " (경험치는 넷 다 있어야 합니다)"));
  const Table table = card.withExperience ? Table::System : Table::Scenario;
  newgenerals::FieldSet fields;
  for (auto key : keys) {
    const std::string k(key);
    if (!g.contains(k))
      return bad(fileName, "general에 " + gamefiles::withParticle(k, gamefiles::Particle::IGa) + " 없습니다");
    const json& value = g[k];
    std::string valueText;
    if (key == "skills") {
      if (!value.is_array() || value.size() > static_cast<std::size_t>(gamefiles::kSkillCount))
        return bad(fileName, "skills는 특기 이름의 배열입니다");
      for (const auto& name : value) {
        if (!name.is_string() || gamefiles::skillNumber(name.get<std::string>()) < 0)
          return rangeError("카드의 특기를 알 수 없습니다: " + std::string(fileName) + " (" + name.dump() + ")");
        valueText += (valueText.empty() ? "" : ",") + name.get<std::string>();
      }
    } else if (key == "tactics") {
      if (!value.is_array() || value.size() != static_cast<std::size_t>(gamefiles::kTacticCount))
        return bad(fileName, "tactics는 레벨 15개의 배열입니다");
      for (const auto& level : value) {
        if (!level.is_number_integer()) return bad(fileName, "tactics의 레벨은 정수입니다");
        valueText += (valueText.empty() ? "" : ",") + integerText(level);
      }
    } else if (key == "surname" || key == "given_name" || key == "courtesy_name") {
      if (!value.is_string())
        return bad(fileName, gamefiles::withParticle(k, gamefiles::Particle::EunNeun) + " 글이어야 합니다");
      valueText = value.get<std::string>();
      if (valueText.find('\0') != std::string::npos) return bad(fileName, k + "에 0 문자가 있습니다");
    } else {
      if (hugeInteger(value))
        return rangeError("카드의 값이 맞지 않습니다: " + std::string(fileName) + " (" + k +
                          " 값이 범위를 벗어났습니다: " + value.dump() + ")");
      if (!value.is_number_integer())
        return bad(fileName, gamefiles::withParticle(k, gamefiles::Particle::EunNeun) + " 정수여야 합니다");
      valueText = integerText(value);
    }
    if (auto st = newgenerals::applyNewGeneralKey(table, card.values, fields, key, valueText); !st)
      return rangeError("카드의 값이 맞지 않습니다: " + std::string(fileName) + " (" + st.error().message + ")");
  }

  const std::pair<const char*, pictures::Kind> faces[] = {{"large_face", pictures::Kind::LargeFace},
                                                          {"small_face", pictures::Kind::SmallFace}};
  for (const auto& [key, kind] : faces) {
    if (!doc.contains(key) || !doc[key].is_string()) return bad(fileName, std::string(key) + "가 없습니다");
    auto bytes = unbase64(doc[key].get<std::string>());
    if (!bytes) return bad(fileName, std::string(key) + "가 BASE64가 아닙니다");
    if (bytes->size() != pictureBytes(kind))
      return rangeError("카드의 " + std::string(pictures::kindName(kind)) +
                        " 그림 크기가 맞지 않습니다: " + std::string(fileName) + " (" + std::to_string(bytes->size()) +
                        "바이트, " + std::to_string(pictureBytes(kind)) + "바이트여야 합니다)");
    (kind == pictures::Kind::LargeFace ? card.largeFace : card.smallFace) = std::move(*bytes);
  }
  return card;
}

Result<Card> cardOfPng(ByteSpan png, std::string_view fileName) {
  auto text = readTextChunk(png, kChunkKeyword, fileName);
  if (!text) return text.error();
  return parseCard(*text, fileName);
}

Result<Card> readCardFile(const std::filesystem::path& path) {
  const std::string name = platform::utf8Path(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (!std::filesystem::exists(path, ec)) return Error{ErrorKind::Unreadable, "카드 파일이 없습니다: " + name};
    return Error{ErrorKind::Unreadable, "카드 파일이 보통 파일이 아닙니다: " + name};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{ErrorKind::Unreadable, "카드 파일을 읽을 수 없습니다: " + name};
  // Read in pieces, up to one byte more than a card may have (which tells a
  // too large file): the buffer grows with the file, so a card of 200 KB
  // never takes the 16 MB a largest one would.
  Bytes bytes;
  std::array<char, 64 * 1024> piece;
  while (in && bytes.size() <= kMaxPngBytes) {
    in.read(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), kMaxPngBytes + 1 - bytes.size())));
    bytes.insert(bytes.end(), piece.data(), piece.data() + in.gcount());
  }
  if (in.bad()) return Error{ErrorKind::Unreadable, "카드 파일을 읽을 수 없습니다: " + name};
  return cardOfPng(bytes, name);
}

}  // namespace ternolk::cards
