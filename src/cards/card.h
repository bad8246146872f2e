#pragma once
// A card: one general of the new-general editor (scenario or system table)
// and the two pictures of its face, as the JSON the card's PNG carries in its
// `ternolk-general` iTXt chunk. A card is someone else's file: everything in
// it is checked before it is believed, and nothing in it names a file.
#include <filesystem>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"
#include "newgenerals/newgeneral_record.h"

namespace ternolk::cards {

inline constexpr std::string_view kChunkKeyword = "ternolk-general";
inline constexpr int kCardVersion = 1;

struct Card {
  // Made from a system record: it carries the four experience values.
  bool withExperience = false;
  // Names, birth year, abilities, experience, skills and tactics; `face` is
  // not part of a card (the importer chooses the face number).
  newgenerals::NewGeneralValues values;
  Bytes largeFace;  // 160 x 180 palette indices of the face palette, top row first
  Bytes smallFace;  // 64 x 80
};

// The keys of `general` in the order `newgeneral show` gives them.
std::vector<std::string_view> generalKeys(bool withExperience);

// {"version":1,"general":{…},"large_face":"BASE64","small_face":"BASE64"}.
std::string cardJson(const Card& card);
// The card in `json`; every key, type, value range and picture size is
// checked (the ranges of the table the card was made from). `fileName` names
// the file in messages. Errors are Range errors in Korean.
Result<Card> parseCard(std::string_view json, std::string_view fileName);

// The card carried by a PNG file: read once, bounded in size. A file that
// cannot be read is an Unreadable error naming it; anything that is no
// valid card a Range error.
Result<Card> readCardFile(const std::filesystem::path& path);
// The card carried by PNG bytes already in memory.
Result<Card> cardOfPng(ByteSpan png, std::string_view fileName);

// The value of one key as `newgeneral show` gives it ("skills" as names,
// "tactics" as levels), as the text `newgeneral set` takes for it.
std::string keyText(const newgenerals::NewGeneralValues& values, std::string_view key);

std::string base64(ByteSpan bytes);
// Strict: only the standard alphabet, padding only at the end, length a multiple of 4.
std::optional<Bytes> unbase64(std::string_view text);

}  // namespace ternolk::cards
