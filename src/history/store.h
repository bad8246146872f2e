#pragma once
// The history of one game folder: an SQLite database and the kept originals,
// in a folder of their own under the data directory. An entry is committed
// (with the file's original kept, the first time) before the game file is
// written.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "history/entry.h"

namespace ternolk::history {

class Database;

class Store {
public:
  // Opens or creates the store of `gameRoot` under `dataDir`.
  static Result<std::unique_ptr<Store>> open(const std::filesystem::path& dataDir,
                                             const std::filesystem::path& gameRoot);
  // Opens the store for reading only: it creates, repairs and notes nothing,
  // in the database or beside it. nullptr when the folder has no database (it
  // was never written); a database that cannot be read is an error naming it.
  // Tables it lacks (an emptied database, one of another shape) read as empty.
  static Result<std::unique_ptr<Store>> openReadOnly(const std::filesystem::path& dataDir,
                                                     const std::filesystem::path& gameRoot);
  ~Store();

  // The folder holding the database and the originals.
  const std::filesystem::path& directory() const { return dir_; }
  // The database file, for messages.
  const std::filesystem::path& databaseFile() const;
  // Set when the database was found empty (cut to nothing, or its tables
  // gone) while kept originals show it held entries: what to tell the user.
  // Empty otherwise.
  std::string lostEntries() const;

  Result<std::int64_t> begin(const gamefiles::GameFolder& folder, std::string_view file,
                             const gamefiles::WriteNote& note, const std::vector<Area>& areas);
  Status setState(std::int64_t id, std::string_view state);
  Status markDone(std::int64_t id);
  Status drop(std::int64_t id);

  // Groups: begun pending, set done or torn, dropped with no entries left.
  Result<std::int64_t> beginGroup(std::string_view description);
  Status setGroupState(std::int64_t group, std::string_view state);
  Status dropGroup(std::int64_t group);
  // Groups still pending, oldest first.
  Result<std::vector<std::int64_t>> pendingGroups() const;

  // Leftovers of a copy of an original that a stop cut short.
  void removePartialCopies();

  // Newest first.
  Result<std::vector<Entry>> entries() const;
  Result<std::optional<Entry>> entry(std::int64_t id) const;
  Result<std::vector<Entry>> pending() const;

  // Files whose original is kept, as named when kept.
  Result<std::vector<std::string>> originalFiles() const;
  // The kept copy of `file` (any letter case); nullopt when none is kept.
  std::optional<std::filesystem::path> originalPath(std::string_view file) const;
  // The kept copy of `file` when it is there whole (the size and, where the
  // database has it, the SHA-256 digest noted when kept); an error saying the
  // original is lost or damaged otherwise.
  Result<std::filesystem::path> intactOriginal(std::string_view file) const;

  bool readOnly() const { return readOnly_; }

private:
  // What a database read only may lack; a writable store has made all of it.
  struct Shape {
    bool entries = true, areas = true, groups = true, originals = true, meta = true, groupColumn = true,
         originalDigest = true;
  };
  Store(std::filesystem::path dir, std::unique_ptr<Database> db);
  Status keepOriginal(const gamefiles::GameFolder& folder, std::string_view file);
  Result<std::vector<Entry>> select(std::string_view where, std::int64_t arg) const;
  bool everDone(std::string_view file) const;

  std::filesystem::path dir_;
  std::unique_ptr<Database> db_;
  bool readOnly_ = false;
  Shape shape_;
};

// The folder name of a game folder's store: its last name and a hash of its full path.
std::string storeKey(const std::filesystem::path& gameRoot);

}  // namespace ternolk::history
