#pragma once
// The general editor without widgets: the working state of the general on
// show, the affiliation rules that keep force, location, status and office
// consistent, the value-box rules, the change flag, and load and save through
// the game folder. The window only forwards events here and redraws.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/change_rule.h"
#include "editing/face_stepper.h"
#include "editing/skills_tactics.h"
#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "gamefiles/result.h"
#include "generals/general_record.h"

namespace ternolk::generals {

// The value boxes are named by the rows they show: every plain row, the
// years in service (임관_값) and the birth year (출생).
bool hasBox(GeneralRow row);
inline constexpr GeneralRow kYearsBox = generalRow("years_in_service");
inline constexpr GeneralRow kBirthBox = generalRow("birth_year");

inline constexpr std::string_view kNoBirth = "----";

// The limits of a value box for the one typing rule (records::applyTypingRule):
// the field's range, with the boxes' own upper rules: 소지금 above 10000
// becomes "9999"; 임관 from CurYear - 99 up becomes "0".
records::TypingLimits boxLimits(GeneralRow box, int curYear);
// The number a box's text stands for, rounded halves to even ("5.5" is 6;
// "-" and non-numbers read as 0).
long long boxNumber(std::string_view text);

using editing::kFaceMoveCaptions;

struct ListEntry {
  int general = 0;
  std::string name;
};

struct EditorSetup {
  gamefiles::GameFolder folder;
  gamefiles::NameLists* lists = nullptr;  // the shared lists; a saved face updates them
  gamefiles::Slot slot;                   // the open slot
  int curYear = 0;
};

class GeneralEditor : public editing::ChangeTracking {
public:
  explicit GeneralEditor(EditorSetup setup);

  // Opening: the general list, the force list, then general `selected`
  // (falls back to the first entry when it is not listed).
  Status open(int selected);

  // ---- The routines of the window.
  Status SearukLoadtRtn();
  // Reads general n; on failure nothing changes.
  Status DataLoadtRtn(int n);
  // Writes the changed values on show into general n's record, location
  // entry and, from 600, its save block, over what the file holds now (the
  // general's store). Everything is checked first; all or nothing is written.
  // Afterwards the general is shown as the file holds it. The change flag
  // clears only when the save succeeded.
  Status SaveJangsuRTN(int n);
  // The affiliation step after a selection of one of the four boxes.
  enum class SosokStep { Force = 1, Location = 2, Status = 3, Office = 4 };
  void ChoiseSosok(SosokStep step);

  // ---- User events.
  // A general chosen in the list (after the save-on-leave question).
  Status chooseGeneral(int entry);
  // Enter in the list: first entry whose name contains `typed`, ignoring case.
  std::optional<int> searchList(std::string_view typed) const;

  void clickForce(int entry);
  void clickLocation(int entry);
  void clickStatus(int entry);
  void clickOffice(int entry);
  void dropDownOffice();

  // New text of a box; returns the text after its rule.
  const std::string& setBoxText(GeneralRow box, std::string_view text);
  // A key typed into a box, by the editors' shared key rule; true when it
  // counted as a change. The disabled birth box of a scenario general never counts.
  bool keyPressed(GeneralRow box, editing::Key key = {editing::Key::Kind::Character});
  // A box's text changed by the user without a counted key (paste, cut).
  void textEdited(GeneralRow box);

  void toggleSkill(int index);  // button index 0..25
  void raiseTactic(int index);  // tactic index 0..14
  void learnAllSkills();
  void learnAllTactics();
  void moveFace(int button);  // 1..8
  void restoreFace();

  // Save-on-leave is the shared leave rule (editing::ChangeTracking::leave):
  // 예 saves the general on show and stays when that fails.

  // ---- State for the window.
  const std::vector<ListEntry>& generalList() const { return list_; }
  int listEntryOf(int general) const;
  int shownGeneral() const { return shown_; }  // 장수번호; -1 before the first load
  const std::string& shownName() const { return name_; }
  gamefiles::Slot slot() const { return setup_.slot; }
  int curYear() const { return setup_.curYear; }
  const std::vector<std::string>& cityNames() const;

  // Force list: decimal numbers then "없음"; shown as "12 · 유비" where the
  // save has a ruler (status 군주) for the force.
  const std::vector<int>& forceNumbers() const { return forces_; }
  std::vector<std::string> forceTexts() const;
  // Name of the ruler of `force` as the general list shows it; empty when none.
  std::string rulerName(int force) const;
  int storedForce() const { return areas_.record[kForceOffset]; }

  int forceEntry() const { return forceEntry_; }        // -1: the stored force is not listed
  int locationEntry() const { return locationEntry_; }  // -1: stored location has no city
  int statusEntry() const { return statusEntry_; }      // -1: stored status has no entry
  int officeEntry() const { return officeEntry_; }      // 0..8, 9 "------", -1 stored grade 9..15
  bool officeEnabled() const { return officeEnabled_; }
  bool withForce() const { return withForce_; }
  const std::array<std::string_view, 5>& statuses() const { return statusList(withForce_); }
  int storedLocation() const { return locationIndex(areas_.location); }
  int storedOfficeGrade() const { return officeGrade(areas_.record); }

  const std::string& boxText(GeneralRow box) const { return boxes_[box.index]; }
  bool birthEnabled() const { return birthEnabled_; }
  const SkillFlags& skills() const { return skillsTactics_.skills(); }
  const TacticLevels& tactics() const { return skillsTactics_.tactics(); }
  int Ch_FaceNo() const { return face_.face(); }
  bool faceControlsVisible() const { return shown_ >= kFirstNewGeneral; }

  const GeneralAreas& areas() const { return areas_; }

  // The values the boxes and selections stand for, as a save would write them.
  GeneralValues values() const;
  // The fields whose shown value differs from the one shown at load (or the
  // last save): the fields a save writes.
  FieldSet changedFields() const { return shownAtLoad_.changedFields(shownFields()); }

protected:
  Status saveShown() override;

private:
  // The texts of the written value boxes checked against their ranges before a save.
  Status checkBoxTexts(const FieldSet& fields) const;
  // Each field's shown value, by row.
  std::array<std::string, kGeneralRowCount> shownFields() const;
  // The steps of ChoiseSosok.
  void forceChosen();
  void locationChosen();
  void statusChosen();
  void officeChosen();
  // Shows general a.number as `a` holds it: the state of a fresh load.
  void show(const GeneralAreas& a);
  void selectStatus(int entry);
  void selectOffice(int entry);
  int storedFaceOf(int n) const;

  EditorSetup setup_;
  std::vector<ListEntry> list_;
  std::vector<int> forces_;
  std::map<int, int> rulers_;  // force -> general number of its 군주
  std::vector<std::string> noCities_;

  int shown_ = -1;
  std::string name_;
  GeneralAreas areas_;
  std::array<std::string, kGeneralRowCount> boxes_;  // by row; rows without a box stay empty
  bool birthEnabled_ = false;
  editing::SkillsAndTactics skillsTactics_;
  editing::FaceStepper face_;
  editing::ShownAtLoad<kGeneralRowCount> shownAtLoad_;

  // Selections of the four boxes and the indexes remembered between events.
  int forceEntry_ = -1, locationEntry_ = -1, statusEntry_ = -1, officeEntry_ = -1;
  int forceIndex_ = -1, locationIndex_ = -1, statusIndex_ = -1, officeIndex_ = -1;
  bool withForce_ = false;
  bool officeEnabled_ = false;
};

}  // namespace ternolk::generals
