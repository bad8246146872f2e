#pragma once
// What every editor shares about unsaved changes: the changed-since-load flag,
// which keys in a value box count as an edit, and the rule for leaving the
// record on show (switching record or closing the window). One rule for every
// editor, so the windows cannot disagree about when the save question comes.
#include <array>
#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "gamefiles/result.h"

namespace ternolk::editing {

// A key press in a value box, reduced to what decides whether it edits.
struct Key {
  enum class Kind {
    Character,  // produces text (a digit, a letter, a sign)
    Backspace,
    Delete,
    Enter,  // main or keypad
    Other,  // arrows, Home/End, Tab, Escape, Shift alone ...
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

// Which fields of the record on show a save writes. Each field's shown value
// (a box's text, a list entry, a face number, the flags of a packed field) is
// remembered, as text, when the record is loaded or saved; a save writes only
// the fields whose shown value differs now and lays them over the record as
// loaded. A field the user did not change so keeps its stored bytes whatever
// its display does to them (a value above a box's limit, a byte no entry
// shows), and a packed field (skills, tactics, status, office) is rebuilt only
// when one of its parts changed. Index i is the editor's field i.
template <std::size_t N>
class ShownAtLoad {
public:
  using Shown = std::array<std::string, N>;
  using Fields = std::bitset<N>;

  void remember(Shown shown) { loaded_ = std::move(shown); }
  const Shown& loaded() const { return loaded_; }
  // The fields whose shown value is not the one remembered.
  Fields changedFields(const Shown& now) const {
    Fields changed;
    for (std::size_t i = 0; i < N; ++i) changed[i] = now[i] != loaded_[i];
    return changed;
  }

private:
  Shown loaded_{};
};

// Every editor core derives from this and says how it saves the record on show.
class ChangeTracking {
public:
  virtual ~ChangeTracking() = default;

  // Changed since the last load or save: the one accessor of every editor.
  bool changed() const { return changed_; }
  void markChanged() { setChanged(true); }
  // Told whenever the flag turns (a window marks its title with it).
  void onChangedFlag(std::function<void(bool)> told) { told_ = std::move(told); }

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
    setChanged(false);
    return {true, std::nullopt};
  }

protected:
  // Saves the record on show; clears the flag itself on success.
  virtual Status saveShown() = 0;
  void clearChanged() { setChanged(false); }

private:
  void setChanged(bool changed) {
    if (changed == changed_) return;
    changed_ = changed;
    if (told_) told_(changed);
  }
  bool changed_ = false;
  std::function<void(bool)> told_;
};

}  // namespace ternolk::editing
