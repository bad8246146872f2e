#pragma once
// A command-line program's start: its arguments as UTF-8 and its output as
// bytes. On Windows the arguments come from the wide command line, the console
// shows UTF-8, and standard output and error are binary (no "\n" → "\r\n").
#include <string>
#include <vector>

namespace ternolk::platform {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);
void prepareConsole();

}  // namespace ternolk::platform
