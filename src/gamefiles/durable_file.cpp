#include "gamefiles/durable_file.h"

#include <algorithm>
#include <cctype>

namespace ternolk::gamefiles {

bool sameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace ternolk::gamefiles
