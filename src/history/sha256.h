#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lower-case hex digits: the
// digest a kept original is checked against before it is used.
#include <string>

#include "gamefiles/bytes.h"

namespace ternolk::history {

std::string sha256Hex(ByteSpan bytes);

}  // namespace ternolk::history
