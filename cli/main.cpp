// ternolk-cli: the command-line front end over the editor's core.
#include <iostream>
#include <map>
#include <string>

#include "cli_common.h"

using namespace ternolk::cli;

namespace {

const char* kUsage =
    "사용법: ternolk-cli [--game DIR] COMMAND [ARGS...]\n"
    "  demo DIR\n"
    "  slots [--json]\n"
    "  names [--json]\n"
    "  general show --slot K N [--json] | general set --slot K N KEY=VALUE...\n"
    "  city show --slot K N [--json] | city set --slot K N KEY=VALUE...\n"
    "  picture export KIND N FILE | picture import KIND N FILE\n";

}  // namespace

int main(int argc, char** argv) {
  Invocation inv;
  std::string command;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--game") {
      if (i + 1 >= argc) return usage(kUsage);
      inv.gameDir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return kExitOk;
    } else {
      command = a;
      ++i;
      break;
    }
  }
  for (; i < argc; ++i) inv.args.emplace_back(argv[i]);

  static const std::map<std::string, int (*)(const Invocation&)> commands = {
      {"demo", cmdDemo},   {"slots", cmdSlots}, {"names", cmdNames},       {"general", cmdGeneral},
      {"city", cmdCity},   {"picture", cmdPicture},
  };
  auto it = commands.find(command);
  if (it == commands.end()) return usage(kUsage);
  return it->second(inv);
}
