#pragma once
// What the windows share: the game folder, the name lists, the open slot and
// the picture service. The main window owns one; every other window receives it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gamefiles/game_folder.h"
#include "gamefiles/name_lists.h"
#include "pictures/picture_service.h"
#include "platform/text_path.h"
#include "records/kind.h"

class QWidget;

namespace ternolk::ui {

using Editor = records::Editor;

struct AppContext {
  std::string SamPath;         // game folder, UTF-8; empty: current directory
  gamefiles::NameLists lists;  // 도시이름, 장수이름, 장수얼굴번호, 세이브신장수
  std::string 오픈파일번호;    // "", a slot digit "0".."8", or "X"
  int 선택장수 = 0;            // player general of the open slot
  int CurYear = 0;             // current year of the open slot
  std::string BmpFileName;     // user picture to import
  std::unique_ptr<pictures::PictureService> pictureService;

  // The main window listens here so its editor buttons and 보기파일번호 follow
  // the open slot, whichever window changed it.
  std::function<void()> openSlotChanged;

  // Bytes of a game file were put back from the change history (an undo, a
  // restored original): whoever shows game data reloads it. Keyed by listener,
  // which removes itself when it goes.
  std::map<const void*, std::function<void(const std::string& file)>> gameFilesChanged;
  void tellGameFilesChanged(const std::string& file) {
    auto listeners = gameFilesChanged;  // a listener may remove itself
    for (auto& [key, listener] : listeners)
      if (listener) listener(file);
  }

  // An editor window opens another editor through this, modally over
  // `parent`: `general` is the general it is for, `record` the record it
  // shows first. The program's registry of editors fills it in, so no editor
  // window needs to know another.
  struct EditorRequest {
    Editor editor = Editor::None;
    int general = -1;
    int record = -1;  // the record to show (a general's or city's number, a list position)
  };
  std::function<void(const EditorRequest&, QWidget* parent)> openEditor;
  void openEditorWindow(const EditorRequest& request, QWidget* parent) {
    if (openEditor) openEditor(request, parent);
  }

  // Every save of every window goes through this one session: the journal,
  // the bytes the windows read, the user's yes to overwriting. The program
  // gives it its journal at start; without one the windows only read (every
  // write of a game file is refused).
  std::shared_ptr<gamefiles::WriteSession> writeSession = std::make_shared<gamefiles::WriteSession>();
  gamefiles::GameFolder folder() const { return gamefiles::GameFolder(platform::pathFromUtf8(SamPath), writeSession); }
  // Writes of the game folder a stop left unfinished, in words for a warning
  // (what an editor shows may be half-written); empty when there are none.
  // The program fills it in from the change history.
  std::function<std::string()> unfinishedWrites;

  // A slot was opened in the open-save window.
  void openSlotFile(int digit, int player, int year) {
    오픈파일번호 = std::to_string(digit);
    선택장수 = player;
    CurYear = year;
    if (openSlotChanged) openSlotChanged();
  }
  // The new-general editor drops the open save: 오픈파일번호 becomes "X".
  void dropOpenSlot() {
    오픈파일번호.assign(1, 'X');  // not = "X": GCC 12 reports a false -Wrestrict there
    if (openSlotChanged) openSlotChanged();
  }

  // Digit 0..8 of the open slot; nullopt when no slot is open.
  std::optional<int> openSlotDigit() const {
    if (오픈파일번호.size() == 1 && 오픈파일번호[0] >= '0' && 오픈파일번호[0] <= '8') return 오픈파일번호[0] - '0';
    return std::nullopt;
  }
  // The open slot; nullopt when no slot is open.
  std::optional<gamefiles::Slot> openSlot() const {
    auto d = openSlotDigit();
    return d ? gamefiles::Slot::fromDigit(*d) : std::nullopt;
  }
};

}  // namespace ternolk::ui
