#pragma once
// Changes in words. The history knows no record; whoever composes the program
// registers describers that turn the bytes of an area into lines such as
// "충성 74 → 99" and say which bytes they named. Changed bytes nobody named are
// listed by offset.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamefiles/bytes.h"
#include "history/entry.h"

namespace ternolk::history {

// One written area: the game file's name and the bytes at `offset` before and after.
struct AreaChange {
  std::string_view file;
  std::uint64_t offset = 0;
  ByteSpan before;
  ByteSpan after;

  std::uint64_t end() const { return offset + after.size(); }
  // [begin, end) lies wholly inside this area.
  bool covers(std::uint64_t begin, std::uint64_t end) const { return begin >= offset && end <= this->end(); }
};

class ChangeWords {
public:
  void line(std::string text) { lines_.push_back(std::move(text)); }
  // The bytes [begin, end) of the file are accounted for by the lines given.
  void named(std::uint64_t begin, std::uint64_t end) { named_.emplace_back(begin, end); }

  const std::vector<std::string>& lines() const { return lines_; }
  bool isNamed(std::uint64_t offset) const;

private:
  std::vector<std::string> lines_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> named_;
};

// Sees every area of one entry at once, so a record written as several areas
// (the eight support blocks of a city save) can be summed up in one line.
using Describer = std::function<void(const std::vector<AreaChange>&, ChangeWords&)>;

class Describers {
public:
  void add(Describer d) { list_.push_back(std::move(d)); }
  std::vector<std::string> describe(std::string_view file, const std::vector<Area>& areas) const;
  // A damaged entry is one line saying so.
  std::vector<std::string> describe(const Entry& e) const;

private:
  std::vector<Describer> list_;
};

// "바이트 55870: 4a → 63", for runs of changed bytes no describer named.
std::vector<std::string> unnamedChanges(const AreaChange& change, const ChangeWords& words, std::size_t maxLines = 20);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD;
// `replaced` is set when there was one. Stored texts are data: a damaged
// one must not break a listing.
std::string replaceInvalidUtf8(std::string_view text, bool& replaced);

// Lower-case hex without separators ("4a00").
std::string toHex(ByteSpan bytes);

}  // namespace ternolk::history
