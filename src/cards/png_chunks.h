#pragma once
// The chunks of a PNG file, as far as a card needs them: walk the chunk list
// of bytes a user handed us (every length bounded, every CRC checked), find
// one iTXt text by its keyword, and put one into a PNG we made ourselves.
// Nothing here decodes pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"
#include "gamefiles/result.h"

namespace ternolk::cards {

// A PNG file larger than this is no card (a card is a few hundred kilobytes).
inline constexpr std::size_t kMaxPngBytes = 16u * 1024 * 1024;
// No chunk of a card comes near this; a longer one is refused unread.
inline constexpr std::size_t kMaxChunkBytes = 4u * 1024 * 1024;

std::uint32_t crc32(ByteSpan bytes, std::uint32_t crc = 0);

// The text of the one uncompressed iTXt chunk with `keyword`. `fileName`
// names the file in messages. Refused (Range errors, Korean): not a PNG, a
// chunk past the end or longer than kMaxChunkBytes, a wrong CRC, no such
// chunk, two of them, a compressed one, a text that is not UTF-8.
Result<std::string> readTextChunk(ByteSpan png, std::string_view keyword, std::string_view fileName);

// `png` (a PNG we wrote) with an uncompressed iTXt chunk `keyword` = `text`
// put right before its IEND chunk.
Result<Bytes> withTextChunk(ByteSpan png, std::string_view keyword, std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view text);

}  // namespace ternolk::cards
