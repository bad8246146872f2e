#pragma once
// Code page 949 (Unified Hangul Code) text of the game's files, through the
// program's own table of every two-byte code (cp949_table.inc, made from
// glibc's iconv by scripts/cp949_table.cpp), so every platform gives the same
// bytes and texts. Qt's "CP949" codec means IBM-949 on some platforms and decodes the
// extended Hangul range wrongly, so no Qt codec is used for game text.
#include <optional>
#include <string>
#include <string_view>

#include "gamefiles/bytes.h"

namespace ternolk::cp949 {

// Decodes bytes to UTF-8. Zero bytes decode to U+0000; an invalid sequence
// decodes to U+FFFD, one byte at a time, and decoding goes on.
std::string decode(ByteSpan bytes);
std::u32string decodeChars(ByteSpan bytes);

// Decodes up to the first zero byte (a NUL-terminated field).
std::string decodeZ(ByteSpan bytes);

// Encodes UTF-8 text; nullopt when a character has no CP949 code.
std::optional<Bytes> encode(std::string_view utf8);

// Encodes into a field of `width` bytes padded with zero bytes. Characters that
// do not fit are dropped whole, never half of a two-byte character; `cut` tells
// whether anything was dropped. nullopt when a character has no CP949 code.
std::optional<Bytes> encodeField(std::string_view utf8, std::size_t width, bool* cut = nullptr);

// UTF-8 helpers shared by callers that count characters.
std::u32string toU32(std::string_view utf8);
std::string toUtf8(std::u32string_view text);

}  // namespace ternolk::cp949
