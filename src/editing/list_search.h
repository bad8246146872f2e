#pragma once
// The search every editor list runs when the user types part of a name and
// presses Enter: the first entry whose text contains the typed text, compared
// without regard to ASCII letter case (Hangul has no case). An empty text is
// contained in every entry and finds the first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ternolk::editing {

inline std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Index (0-based) of the first of `entries` containing `typed`, or nothing.
inline std::optional<int> findFirstContaining(const std::vector<std::string>& entries, std::string_view typed) {
  const std::string needle = lowerAscii(typed);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (lowerAscii(entries[i]).find(needle) != std::string::npos) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace ternolk::editing
