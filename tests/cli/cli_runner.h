#pragma once
// Runs ternolk-cli and captures its exit code, stdout and stderr.
#ifdef _WIN32
#include <process.h>
#include <stdio.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <atomic>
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

// A file name for one run's stderr, unique in the process (tests may run the
// program from several threads at once).
inline std::filesystem::path errorFileName(long long pid) {
  static std::atomic<int> runs{0};
  return std::filesystem::temp_directory_path() /
         ("ternolk-cli-err-" + std::to_string(pid) + "-" + std::to_string(runs.fetch_add(1)));
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

#ifdef _WIN32
// One argument as the program's command-line parser reads it back
// (CommandLineToArgvW rules: backslashes double only before a quote).
inline std::string windowsQuote(const std::string& s) {
  std::string q = "\"";
  std::size_t backslashes = 0;
  for (char c : s) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    q.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    q += c;
    backslashes = 0;
  }
  q.append(backslashes * 2, '\\');
  return q + "\"";
}

inline std::wstring wideText(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

inline CliRun runCli(const std::vector<std::string>& args) {
  const auto errFile = errorFileName(_getpid());
  const auto errName = errFile.u8string();
  std::string cmd = windowsQuote(TERNOLK_CLI);
  for (const auto& a : args) cmd += " " + windowsQuote(a);
  cmd += " 2>" + windowsQuote(std::string(errName.begin(), errName.end()));
  // cmd.exe /c drops the first and the last quote of a line that begins with one.
  cmd = "\"" + cmd + "\"";
  CliRun run;
  FILE* p = _wpopen(wideText(cmd).c_str(), L"rb");
  if (!p) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
  run.exitCode = _pclose(p);
  std::ifstream e(errFile, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  e.close();
  std::filesystem::remove(errFile);
  return run;
}
#else
inline CliRun runCli(const std::vector<std::string>& args) {
  const auto errFile = errorFileName(::getpid());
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
#endif

}  // namespace ternolk::testing
