// ternolk-cli: the command-line front end over the editor's core.
#include <string>
#include <vector>

#include "cli_common.h"
#include "history/journal.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // UTF-8 arguments and byte-exact output on every platform.
  ternolk::platform::prepareConsole();
  // Every game-file write of this process is journaled first.
  ternolk::history::Journal journal;
  return ternolk::cli::run(ternolk::platform::commandLineArguments(argc, argv), &journal);
}
