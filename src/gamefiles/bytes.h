#pragma once
// Little-endian access to byte buffers at fixed offsets. Records are kept as
// their raw bytes and read and written through these, so uninterpreted bytes
// survive by construction.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ternolk {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

inline std::uint8_t getU8(ByteSpan b, std::size_t off) { return b[off]; }
// The bytes 34 12 give 0x1234.
inline std::uint16_t getU16(ByteSpan b, std::size_t off) {
  return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}
inline std::int16_t getI16(ByteSpan b, std::size_t off) { return static_cast<std::int16_t>(getU16(b, off)); }
inline std::uint32_t getU32(ByteSpan b, std::size_t off) {
  // Each byte is widened to 32 unsigned bits before shifting; as a plain int, a top byte of 0x80
  // or more would run into the sign bit.
  return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
         (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}
inline std::int32_t getI32(ByteSpan b, std::size_t off) { return static_cast<std::int32_t>(getU32(b, off)); }

inline void putU8(MutableByteSpan b, std::size_t off, std::uint8_t v) { b[off] = v; }
inline void putU16(MutableByteSpan b, std::size_t off, std::uint16_t v) {
  b[off] = static_cast<std::uint8_t>(v & 0xFF);
  b[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putI16(MutableByteSpan b, std::size_t off, std::int16_t v) {
  putU16(b, off, static_cast<std::uint16_t>(v));
}
inline void putU32(MutableByteSpan b, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
inline void putI32(MutableByteSpan b, std::size_t off, std::int32_t v) {
  putU32(b, off, static_cast<std::uint32_t>(v));
}

}  // namespace ternolk
