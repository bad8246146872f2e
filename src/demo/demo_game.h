#pragma once
// A complete synthetic game folder for first runs, screenshots and tests.
// Deterministic; nothing in it comes from the real game.
#include <filesystem>

#include "gamefiles/result.h"

namespace ternolk::demo {

// Writes every file of the file set into `dir` (created if missing).
Status writeDemoFolder(const std::filesystem::path& dir);

}  // namespace ternolk::demo
