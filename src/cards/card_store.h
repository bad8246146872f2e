#pragma once
// Cards and the game folder: make the card of a general of the new-general
// editor's list, and put a card into a general (its record, and its two face
// pictures under the face number the user chose) as one change.
#include <string>
#include <vector>

#include "cards/card.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/result.h"
#include "newgenerals/newgeneral_store.h"
#include "pictures/picture_format.h"

namespace ternolk::cards {

// The entry at list position `position` of the new-general editor's list; a
// separator or a position past the list is a Range error.
Result<newgenerals::ListEntry> listEntry(const gamefiles::GameFolder& folder, int position);
Result<newgenerals::NewGeneralValues> readValues(const gamefiles::GameFolder& folder,
                                                 const newgenerals::ListEntry& entry);

// The pixels of face `face` of a face kind, read without touching anything
// else (no scratch bitmap is written).
Result<Bytes> readFacePixels(const gamefiles::GameFolder& folder, pictures::Kind kind, int face);
// The face palette, for drawing.
Result<pictures::Palette> readFacePalette(const gamefiles::GameFolder& folder);

struct Source {
  newgenerals::ListEntry entry;
  Card card;
  int face = 0;  // the face number the pictures were read from
};
Result<Source> cardOfGeneral(const gamefiles::GameFolder& folder, int position);

struct Import {
  newgenerals::ListEntry entry;
  newgenerals::NewGeneralValues before;  // the record now
  newgenerals::NewGeneralValues after;   // with the card's values and the chosen face
  std::vector<std::string> changedKeys;  // in the order of `show`, `face` last
  int face = 0;
  Bytes largeBefore, smallBefore;  // face `face` now
  Bytes largeAfter, smallAfter;    // the card's pictures
  bool largeChanges() const { return largeBefore != largeAfter; }
  bool smallChanges() const { return smallBefore != smallAfter; }
  bool changesNothing() const { return changedKeys.empty() && !largeChanges() && !smallChanges(); }
  // Internal: the record as read, its bytes with the card laid over, and the fields the card changes.
  Bytes recordRead;
  Bytes recordAfter;
  newgenerals::FieldSet fields;
};

// What importing `card` into list position `position` with face number
// `face` would change; checked whole (every value against the target
// table's ranges, the face number) and nothing is written. The `*_exp`
// keys come over only from a system card into a system record.
Result<Import> planImport(const gamefiles::GameFolder& folder, int position, const Card& card, int face);
// Writes the planned record and pictures as one group in the history (both
// files or neither); what does not change is not written. The card's fields
// go over the record as the file holds it now, through the new generals'
// store: one another program changed since the plan is a conflict.
Status writeImport(const gamefiles::GameFolder& folder, const Import& plan);

// Generals of the new-general editor's list (scenario and system) whose
// face is `face`, by shown name, leaving out list position `except`.
Result<std::vector<std::string>> generalsWithFace(const gamefiles::GameFolder& folder, int face, int except = -1);
// The words that warn an import onto face `face` for list position
// `position`: the other generals who use that face (whose faces change with
// it), by name; empty when none does, or when the list cannot be read.
std::string sharedFaceWarning(const gamefiles::GameFolder& folder, int face, int position);
// The lowest face number 0..745 no general of the list uses; nullopt when all are used.
Result<std::optional<int>> firstUnusedFace(const gamefiles::GameFolder& folder);

}  // namespace ternolk::cards
