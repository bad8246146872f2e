#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"

namespace ternolk::cli {

// Exit codes of the command-line contract.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFile = 1;   // a game file missing, short, unreadable or not writable
inline constexpr int kExitUsage = 2;  // usage error or a value out of range

struct Invocation {
  std::optional<std::string> gameDir;  // --game
  std::vector<std::string> args;       // after the command name
  gamefiles::GameFolder folder() const;
  bool hasFlag(const std::string& flag) const;
  // Value after `--name`, e.g. --slot 3.
  std::optional<std::string> option(const std::string& name) const;
  // Arguments that are neither flags nor option values.
  std::vector<std::string> positional() const;
};

// Prints the message on stderr and returns the exit code for the error.
int fail(const Error& error);
int usage(const std::string& message);

// KEY=VALUE arguments, in order; nullopt (after printing) when one has no '='.
std::optional<std::vector<std::pair<std::string, std::string>>> parseAssignments(const std::vector<std::string>& args);

// Whole decimal number; nullopt when the text is not one.
std::optional<long long> parseInteger(const std::string& text);

// Prints one JSON document on stdout.
void printJson(const nlohmann::json& doc);

int cmdDemo(const Invocation& inv);
int cmdSlots(const Invocation& inv);
int cmdNames(const Invocation& inv);
int cmdGeneral(const Invocation& inv);
int cmdCity(const Invocation& inv);
int cmdPicture(const Invocation& inv);

}  // namespace ternolk::cli
