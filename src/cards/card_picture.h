#pragma once
// What a person sees of a card: the general drawn in the program's look
// (faces, names, birth year, abilities, skills, tactics), saved as a PNG that
// carries the card's chunk. Needs a QGuiApplication (fonts).
#include <filesystem>

#include <QImage>

#include "cards/card.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "pictures/picture_format.h"

namespace ternolk::cards {

QImage drawCard(const Card& card, const pictures::Palette& facePalette);

// The PNG of drawCard with the card's iTXt chunk.
Result<Bytes> cardPng(const Card& card, const pictures::Palette& facePalette);

// Writes a card file whole or not at all (beside it, then renamed). A path
// that is a game file of `folder`, a folder, a FIFO or a device is refused
// (Range error), as is a folder that does not exist.
Status writeCardFile(const std::filesystem::path& path, ByteSpan png, const gamefiles::GameFolder& folder);

}  // namespace ternolk::cards
