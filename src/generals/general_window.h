#pragma once
// 장수대화상자: the general editor window. It binds widgets to GeneralEditor,
// which holds the state and the rules; the window forwards events and redraws.
#include <array>
#include <memory>

#include "generals/general_editor.h"
#include "ui/editor_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ternolk::ui {
class SearchCombo;
class SkillTacticButtons;
}  // namespace ternolk::ui

namespace ternolk::generals {

class GeneralWindow : public ui::EditorDialog {
  Q_OBJECT
public:
  explicit GeneralWindow(ui::AppContext& context, QWidget* parent = nullptr);
  ~GeneralWindow() override;

  // Public routines of the window.
  void DataLoadtRtn(int n);
  // General n, as a row of 일람 asks for it.
  void showRecord(int n) override { DataLoadtRtn(n); }
  void SaveJangsuRTN(int n);
  void SearukLoadtRtn();
  void ChoiseSosok(GeneralEditor::SosokStep step);
  void BmpMake(int face);

  int JangsuEditing() const { return editor_->changed() ? 1 : 0; }
  int Ch_FaceNo() const { return editor_->Ch_FaceNo(); }
  GeneralEditor& editor() { return *editor_; }

protected:
  Status reloadShown() override;
  QStringList shownFiles() const override;
  QList<QRect> tabGroups() const override;

private:
  void buildControls();
  void openWindow();
  void showState();
  void showFace();
  void showSkill(int index);
  void showTactic(int index);
  void listActivated(int entry);
  void boxTextChanged(generals::GeneralRow box, QLineEdit* edit, const QString& text);
  void saveClicked();
  void showError(const Error& error);
  QLineEdit* box(generals::GeneralRow b) const { return boxes_[b.index]; }

  std::unique_ptr<GeneralEditor> editor_;

  ui::SearchCombo* 장수리스트_콤보 = nullptr;
  QLineEdit* 장수번호 = nullptr;
  QLabel* 장수이름 = nullptr;
  QLabel* 파일번호 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* 사진 = nullptr;
  QLabel* 임시얼굴번호_라벨 = nullptr;
  std::array<QPushButton*, 8> 얼굴이동{};
  QPushButton* 복구 = nullptr;
  QLabel* faceHint_ = nullptr;  // says why a scenario general has no face moves
  QComboBox* 세력_콤보 = nullptr;
  QComboBox* 소재_콤보 = nullptr;
  QComboBox* 신분_콤보 = nullptr;
  QComboBox* 직위_콤보 = nullptr;
  std::array<QLineEdit*, generals::kGeneralRowCount> boxes_{};  // by row: 능력치, 경험치, 충성_값 .. 임관_값, 출생
  QLabel* 출생_라벨 = nullptr;
  ui::SkillTacticButtons* skillButtons_ = nullptr;  // 특기_버튼, 전법_버튼, 전법_레벨, 전체특기, 전체전법
  QPushButton* 아이템레벨 = nullptr;
  QComboBox* 친밀_콤보 = nullptr;
  QComboBox* 건강_콤보 = nullptr;
  QComboBox* 성별_콤보 = nullptr;
  QComboBox* 군단_콤보 = nullptr;
  QComboBox* 실행_콤보 = nullptr;
};

}  // namespace ternolk::generals
