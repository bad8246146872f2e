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

// Writes a card file by the one export rule (gamefiles/export_file.h): never
// a file of `folder`, a read-only file, a folder, FIFO or device (Range
// error, with the reason), whole or not at all.
Status writeCardFile(const std::filesystem::path& path, ByteSpan png, const gamefiles::GameFolder& folder);

}  // namespace ternolk::cards
