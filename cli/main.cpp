// ternolk-cli: the command-line front end over the editor's core.
#include <string>
#include <vector>

#include "cli_common.h"

int main(int argc, char** argv) { return ternolk::cli::run(std::vector<std::string>(argv + 1, argv + argc)); }
