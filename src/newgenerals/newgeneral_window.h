#pragma once
// 신장수대화상자: the editor of scenario generals (D_sce.s8) and new generals
// (svd_sys.sav). It binds widgets to NewGeneralEditor, which holds the state
// and the rules; the window forwards events and redraws. Closing only hides
// it; the main window keeps it until a save slot is opened.
#include <array>
#include <memory>

#include "newgenerals/newgeneral_editor.h"
#include "ui/editor_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ternolk::ui {
class SearchCombo;
class SkillTacticButtons;
}  // namespace ternolk::ui

namespace ternolk::newgenerals {

// The three notices of the window.
inline constexpr std::array<const char*, 3> kNotices = {
    "삼국지 원본파일이 변경됩니다.", "G_maindy.s8 , D_Sce.s8 파일을 백업 해 두십시오",
    "초기설정으로 되돌아간 후 다시 로드하세요  세이브파일의 신장수는 변경되지 않습니다."};

class NewGeneralWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  explicit NewGeneralWindow(ui::AppContext& context, QWidget* parent = nullptr);
  ~NewGeneralWindow() override;

  // ---- Public routines of the window.
  void SinJangsuListRtn();
  void SinDataLoadtRtn(int position);
  // The general at list position `position`: a system record from 600 on, else a scenario general.
  void showRecord(int position) override;
  void OrgDataLoadtRtn(int position);
  void SaveSinJangsuRTN(int position);
  void SaveOrgJangsuRTN(int position);
  void BmpMake(int face);

  int SinJangsuEditing() const { return editor_->changed() ? 1 : 0; }
  int Ch_FaceNo() const { return editor_->Ch_FaceNo(); }
  NewGeneralEditor& editor() { return *editor_; }

  // The face editor wrote both faces of `face`: it becomes the working face.
  void faceWritten(int face);

  // The shown general as a card file (the values as saved). False, with a
  // message shown, when it could not be written.
  bool exportCard(const QString& path);
  // Shows the card import window for the card in `path` over the shown
  // general; its pictures and values are written only when the user accepts.
  void importCard(const QString& path);

protected:
  // Closing only hides the window: what the answer left is shown next time.
  void closeAnswered() override { showState(); }
  Status reloadShown() override;
  QStringList shownFiles() const override;

private:
  void buildControls();
  void fillList();
  void showState();
  void showFace();
  void listActivated(int entry);
  void boxTextChanged(NewGeneralRow box, QLineEdit* edit, const QString& text);
  void saveClicked();
  void faceEditClicked();
  void itemEditClicked();
  QLineEdit* box(NewGeneralRow b) const { return boxes_[b.index]; }

  std::unique_ptr<NewGeneralEditor> editor_;
  ui::SkillTacticButtons* skills_ = nullptr;

  ui::SearchCombo* 장수리스트_콤보 = nullptr;
  QLabel* 장수이름 = nullptr;
  QLineEdit* 장수번호 = nullptr;
  QLabel* 레코드_라벨 = nullptr;  // which table and record the entry is
  std::array<QLabel*, 3> 라벨글{};
  QLabel* 출생_라벨 = nullptr;
  std::array<QLineEdit*, kNewGeneralRowCount> boxes_{};  // by row: 바꿀이름(1..3), 출생, 능력치(1..4), 경험치(1..4)
  QLabel* 사진 = nullptr;
  QLineEdit* 얼굴번호 = nullptr;
  QLabel* 임시얼굴번호_라벨 = nullptr;
  std::array<QPushButton*, 8> 얼굴이동{};
  QPushButton* 복구 = nullptr;
  QPushButton* 얼굴편집 = nullptr;
  QPushButton* 아이템편집 = nullptr;
  QPushButton* 카드로내보내기 = nullptr;
  QPushButton* 카드가져오기 = nullptr;
  std::array<QLabel*, 3> Label1{};
};

}  // namespace ternolk::newgenerals
