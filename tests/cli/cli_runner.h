/*
 * Joins the quoted arguments into one shell command, reads stdout from a popen pipe, and sends
 * stderr to a temporary file that is read after the process has ended. That file's name varies
 * only with the process id, so calls within one process must follow one another.
 */
#pragma once
// Runs ternolk-cli and captures its exit code, stdout and stderr.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ternolk::testing {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
  // reopens them.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline CliRun runCli(const std::vector<std::string>& args) {
  auto errFile = std::filesystem::temp_directory_path() / ("ternolk-cli-err-" + std::to_string(::getpid()));
  std::string cmd = shellQuote(TERNOLK_CLI);
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += " 2>" + shellQuote(errFile.string());
  CliRun run;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  run.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace ternolk::testing
