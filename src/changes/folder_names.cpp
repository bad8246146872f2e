#include "changes/folder_names.h"

#include "changes/record_words.h"
#include "gamefiles/owner_offsets.h"
#include "records/presenter.h"
#include "generals/force_rulers.h"
#include "generals/general_record.h"

namespace ternolk::changes {

namespace {
constexpr int kOwnerEntries = 256;  // an owner byte reaches every entry
}  // namespace

FolderNames::SaveNames* FolderNames::save(std::string_view file) {
  if (!isSaveFile(file)) return nullptr;
  const int digit = file[5] - '0';
  const auto slot = *gamefiles::Slot::fromDigit(digit);
  if (!lists_) {
    lists_.emplace();
    // Numbered names stand in for a scenario file that cannot be read.
    if (!gamefiles::JangsuListRtn(folder_, *lists_)) gamefiles::fillFallbackGenerals(*lists_);
  }
  auto [it, added] = saves_.try_emplace(digit);
  if (added) {
    if (auto rulers = generals::readForceRulers(folder_, slot)) it->second.rulers = std::move(*rulers);
    namespace save = gamefiles::save;
    if (auto owners = folder_.read(slot.fileName(), save::kOwnerTable, save::kOwnerEntrySize * kOwnerEntries))
      for (int k = 0; k < kOwnerEntries; ++k)
        it->second.ownerForces[k] = (*owners)[save::kOwnerEntrySize * k + save::kOwnerEntryForce];
    it->second.listed = static_cast<bool>(gamefiles::Save_SinJangsuListRtn(folder_, *lists_, slot));
  }
  return &it->second;
}

std::string FolderNames::forceText(std::string_view file, int force) {
  std::string ruler;
  if (force != generals::kNoForce)
    if (SaveNames* s = save(file))
      if (auto r = s->rulers.find(force); r != s->rulers.end()) ruler = generalName(file, r->second);
  return generals::forceText(force, ruler);
}

std::string FolderNames::ownerText(std::string_view file, int owner) {
  if (owner == generals::kNoForce) return std::string(records::kNoneWord);
  if (SaveNames* s = save(file))
    if (auto f = s->ownerForces.find(owner); f != s->ownerForces.end() && f->second != generals::kNoForce)
      if (auto r = s->rulers.find(f->second); r != s->rulers.end())
        if (const std::string name = generalName(file, r->second); !name.empty())
          return std::to_string(owner) + " · " + name;
  return std::to_string(owner);
}

std::string FolderNames::generalName(std::string_view file, int n) {
  if (!save(file)) return {};
  return lists_->generalName(*gamefiles::Slot::fromDigit(file[5] - '0'), n);
}

std::string FolderNames::cityName(int n) {
  if (!cities_) {
    gamefiles::NameLists lists;
    // An empty list set first likewise stops a failed read from repeating.
    cities_.emplace();
    if (gamefiles::DosiListRtn(folder_, lists)) cities_ = std::move(lists.도시이름);
  }
  return n >= 1 && n <= static_cast<int>(cities_->size()) ? (*cities_)[n - 1] : std::string();
}

}  // namespace ternolk::changes
