#pragma once
// The new-general editor without widgets: the list, the working values of the
// entry on show, the value-box rules, skills, tactics and face moves, the
// change flag and the five list, load and save routines. The window forwards
// events here and redraws.
#include <array>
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
#include "newgenerals/newgeneral_record.h"
#include "newgenerals/newgeneral_store.h"

namespace ternolk::newgenerals {

// The text boxes are named by the rows they show: 바꿀이름(1..3) the name
// parts, 출생, 능력치(1..4) and 경험치(1..4) the plain rows but the face
// (which has its stepper).
bool hasBox(NewGeneralRow row);
bool isNameBox(NewGeneralRow row);

// 얼굴이동(1..8): <, <<, <<<, |<, >, >>, >>>, >|
using editing::kFaceMoveCaptions;

struct EditorSetup {
  gamefiles::GameFolder folder;
  gamefiles::NameLists* lists = nullptr;  // the main window's 장수이름; a scenario save renames its entry
};

class NewGeneralEditor : public editing::ChangeTracking {
public:
  explicit NewGeneralEditor(EditorSetup setup);

  // Opening: the change flag cleared, the list built, position 0 selected.
  Status open();

  // ---- The routines.
  void SinJangsuListRtn();
  Status SinDataLoadtRtn(int position);  // a system entry
  Status OrgDataLoadtRtn(int position);  // a scenario entry
  // Writes the working values into the entry's record (all checked first, all
  // or nothing), refreshes the entry's text and loads the entry again.
  Status SaveSinJangsuRTN(int position);
  Status SaveOrgJangsuRTN(int position);

  // ---- User events.
  // Selecting an entry after the leave question was answered: loads it. A
  // failed load leaves the entry on show as it was.
  Status select(int position);
  // Enter in the list: first entry containing `typed`, ignoring ASCII case.
  std::optional<int> searchList(std::string_view typed) const;
  // 저장_버튼: saves the entry on show with the routine its position calls for.
  Status saveShownEntry();

  // A name box keeps its text; a value box runs the typing rule of its field
  // in the shown entry's table (records::applyTypingRule).
  const std::string& setBoxText(NewGeneralRow box, std::string_view text);
  bool keyPressed(NewGeneralRow box, editing::Key key = {editing::Key::Kind::Character});
  void toggleSkill(int index);  // button index 0..25
  void raiseTactic(int index);  // tactic index 0..14
  void learnAllSkills();
  void learnAllTactics();
  void moveFace(int button);  // 1..8
  void restoreFace();
  // The face editor wrote face `face`: it becomes the working face (no change mark).
  void faceWritten(int face);

  // ---- State for the window.
  const std::vector<ListEntry>& list() const { return list_; }
  int shownPosition() const { return shown_; }  // 장수번호; -1 before the first load
  const ListEntry* shownEntry() const;
  const std::string& shownName() const { return name_; }  // 장수이름
  const std::string& boxText(NewGeneralRow b) const { return boxes_[b.index]; }
  const records::SkillFlags& skills() const { return skillsTactics_.skills(); }
  const records::TacticLevels& tactics() const { return skillsTactics_.tactics(); }
  int Ch_FaceNo() const { return face_.face(); }
  int 얼굴번호() const { return loadedFace_; }
  bool experienceShown() const;  // system records have experience
  bool separatorShown() const;

  // The values the boxes stand for, as a save would write them; the first
  // box that holds no number as an error. Boxes outside `fields` are not read.
  Result<NewGeneralValues> values(const FieldSet& fields = allFields()) const;
  // The fields whose shown value differs from the one shown at load (or the
  // last save): the fields a save writes.
  FieldSet changedFields() const { return shownAtLoad_.changedFields(shownFields()); }

protected:
  Status saveShown() override { return saveShownEntry(); }

private:
  void showValues(const NewGeneralValues& v, int position);
  void showBlank(int position);
  void renameEntry(int position, const std::string& name);
  int storedFace() const;
  Table shownTable() const;
  // Each field's shown value, by row.
  std::array<std::string, kNewGeneralRowCount> shownFields() const;

  EditorSetup setup_;
  std::vector<ListEntry> list_;
  int shown_ = -1;
  std::string name_;
  std::array<std::string, kNewGeneralRowCount> boxes_;  // by row; rows without a box stay empty
  editing::SkillsAndTactics skillsTactics_;
  editing::FaceStepper face_;
  int loadedFace_ = 0;
  editing::ShownAtLoad<kNewGeneralRowCount> shownAtLoad_;
  // The records last read or written, so a save carries their other bytes.
  SystemRecord system_{};
  ScenarioRecord scenario_{};
};

}  // namespace ternolk::newgenerals
