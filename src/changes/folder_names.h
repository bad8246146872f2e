#pragma once
// Names the words take from the game folder beyond the bytes of an entry: the
// ruler of a force and the name of a general of a save, as the folder holds
// them when the history is read. Each save's names are read once, on first use.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "records/kind.h"

namespace ternolk::changes {

class FolderNames final : public records::FolderReferences {
public:
  explicit FolderNames(gamefiles::GameFolder folder) : folder_(std::move(folder)) {}

  // The folder as it is now, for words a kind reads from it itself.
  const gamefiles::GameFolder& folder() const { return folder_; }

  std::string forceText(std::string_view file, int force) override;
  std::string generalName(std::string_view file, int n) override;
  // The name of city n (1..50) in the scenario file; empty when not known.
  std::string cityName(int n) override;
  std::string ownerText(std::string_view file, int owner) override;

private:
  struct SaveNames {
    std::map<int, int> rulers;       // force -> general
    std::map<int, int> ownerForces;  // owner entry -> force
    bool listed = false;             // the save's new generals are in lists_
  };
  SaveNames* save(std::string_view file);

  gamefiles::GameFolder folder_;
  std::optional<gamefiles::NameLists> lists_;
  std::map<int, SaveNames> saves_;  // by slot digit
  std::optional<std::vector<std::string>> cities_;
};

}  // namespace ternolk::changes
