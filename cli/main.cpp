// ternolk-cli: the command-line front end over the editor's core.
#include <string>
#include <vector>

#include "cli_common.h"
#include "history/journal.h"

int main(int argc, char** argv) {
  // Every game-file write of this process is journaled first.
  ternolk::history::Journal journal;
  return ternolk::cli::run(std::vector<std::string>(argv + 1, argv + argc), &journal);
}
