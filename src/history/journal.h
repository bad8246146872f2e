#pragma once
// The journal the editor and ternolk-cli install for the process: it keeps one
// store per game folder under the data directory and records every game-file
// write there before it happens.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gamefiles/write_journal.h"
#include "history/store.h"

namespace ternolk::history {

// $XDG_DATA_HOME/ternolk, or ~/.local/share/ternolk when XDG_DATA_HOME is unset or empty.
std::filesystem::path dataDirectory();

class Journal : public gamefiles::WriteJournal {
public:
  explicit Journal(std::filesystem::path dataDir = dataDirectory());
  ~Journal() override;

  const std::filesystem::path& dataDir() const { return dataDir_; }

  // The store of a game folder, opened on first use and kept; a failure is
  // not kept, so a later attempt (after the user made room) may succeed.
  // Without `create`, a folder never written has no store: nullptr.
  Result<Store*> store(const gamefiles::GameFolder& folder, bool create = true);

  Result<std::int64_t> begin(const gamefiles::GameFolder& folder, std::string_view file, const gamefiles::WriteNote& note,
                             const std::vector<gamefiles::JournalArea>& areas) override;
  void done(const gamefiles::GameFolder& folder, std::int64_t id) override;
  void cancel(const gamefiles::GameFolder& folder, std::int64_t id) override;

private:
  std::filesystem::path dataDir_;
  std::map<std::string, std::unique_ptr<Store>> stores_;
};

// Creates the process's journal over dataDirectory() and installs it as the
// one every GameFolder writes through. Called once at start-up.
Journal& installProcessJournal();
// The installed journal; without one (a test of a window), one over
// dataDirectory() that is not installed, so the history can still be read.
Journal& currentJournal();

}  // namespace ternolk::history
