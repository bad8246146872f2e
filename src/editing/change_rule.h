#pragma once
// What every editor shares about unsaved changes: the changed-since-load flag,
// which keys in a value box count as an edit, and the rule for leaving the
// record on show (switching record or closing the window). One rule for every
// editor, so the windows cannot disagree about when the save question comes.
#include <optional>

#include "gamefiles/result.h"

namespace ternolk::editing {

// A key press in a value box, reduced to what decides whether it edits.
struct Key {
  enum class Kind {
    Character,  // produces text (a digit, a letter, a sign)
    Backspace,
    Delete,
    Enter,      // main or keypad
    Other,      // arrows, Home/End, Tab, Escape, Shift alone ...
  };
  Kind kind = Kind::Other;
  bool shortcut = false;  // held with Ctrl or Alt: copy, select all, paste ...
};

// A key counts when it types a character or is Backspace, Delete or Enter,
// whether or not the text changes. Shortcuts do not count by themselves; the
// text change a paste or cut makes counts through `textEdited`.
constexpr bool keyCountsAsEdit(Key key) {
  if (key.shortcut) return false;
  return key.kind != Key::Kind::Other;
}

// The answers of the save question before leaving changed values.
enum class LeaveAnswer {
  Save,     // 예: save, then leave; a failed save stays
  Discard,  // 아니오: leave without saving
  Stay,     // 취소 (or the question closed): stay with the values on show
};

struct LeaveResult {
  bool left = false;
  std::optional<Error> error;  // the failed save that kept the editor in place
  explicit operator bool() const { return left; }
};

// Every editor core derives from this and says how it saves the record on show.
class ChangeTracking {
public:
  virtual ~ChangeTracking() = default;

  bool changed() const { return changed_; }
  void markChanged() { changed_ = true; }

  // A key in one of the editor's value boxes; true when it counted.
  bool keyTyped(Key key) {
    if (!keyCountsAsEdit(key)) return false;
    markChanged();
    return true;
  }
  // The user changed a box's text without a counted key (paste, cut, a
  // context-menu delete, undo).
  void textEdited() { markChanged(); }

  // Whether leaving must ask the save question first.
  bool mustAskBeforeLeaving() const { return changed_; }

  // The leave rule. Without changes every answer leaves. With changes: Save
  // saves the record on show and leaves only when that succeeded; Discard drops
  // the changes; Stay keeps everything as it is.
  LeaveResult leave(LeaveAnswer answer) {
    if (!changed_) return {true, std::nullopt};
    switch (answer) {
      case LeaveAnswer::Stay: return {false, std::nullopt};
      case LeaveAnswer::Save:
        if (Status st = saveShown(); !st) return {false, st.error()};
        break;
      case LeaveAnswer::Discard: break;
    }
    changed_ = false;
    return {true, std::nullopt};
  }

protected:
  // Saves the record on show; clears the flag itself on success.
  virtual Status saveShown() = 0;
  void clearChanged() { changed_ = false; }

private:
  bool changed_ = false;
};

}  // namespace ternolk::editing
