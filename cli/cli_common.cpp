#include "cli_common.h"

#include <charconv>
#include <iostream>

#include "gamefiles/settings.h"

namespace ternolk::cli {

gamefiles::GameFolder Invocation::folder() const {
  if (gameDir) return gamefiles::GameFolder(*gameDir);
  if (auto stored = gamefiles::readSettings(gamefiles::settingsFilePath())) return gamefiles::GameFolder(*stored);
  return gamefiles::GameFolder();
}

bool Invocation::hasFlag(const std::string& flag) const {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

std::optional<std::string> Invocation::option(const std::string& name) const {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return std::nullopt;
}

std::vector<std::string> Invocation::positional() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& a = args[i];
    if (a == "--json") continue;
    if (a.rfind("--", 0) == 0) {
      ++i;  // options take one value
      continue;
    }
    out.push_back(a);
  }
  return out;
}

int fail(const Error& error) {
  std::cerr << error.message << '\n';
  return error.kind == ErrorKind::Range ? kExitUsage : kExitFile;
}

int usage(const std::string& message) {
  std::cerr << message << '\n';
  return kExitUsage;
}

std::optional<std::vector<std::pair<std::string, std::string>>> parseAssignments(const std::vector<std::string>& args) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& a : args) {
    auto eq = a.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "KEY=VALUE 형식이 아닙니다: " << a << '\n';
      return std::nullopt;
    }
    out.emplace_back(a.substr(0, eq), a.substr(eq + 1));
  }
  return out;
}

std::optional<long long> parseInteger(const std::string& text) {
  long long v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) return std::nullopt;
  return v;
}

void printJson(const nlohmann::json& doc) { std::cout << doc.dump(-1, ' ', false) << '\n'; }

}  // namespace ternolk::cli
