#pragma once
// 세이브비교대화상자 ("세이브 비교"): the records that differ between two saves
// of the game folder, or between a game file and the original the change
// history kept, grouped by kind, each with its changes in words. Filters by
// kind and by text; a double-click opens the record in its editor on this side.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "compare/compare.h"
#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QStandardItemModel;
class QTreeView;

namespace ternolk::compare {

class DiffFilter;

class CompareWindow : public QDialog {
  Q_OBJECT
public:
  explicit CompareWindow(ui::AppContext& ctx, QWidget* parent = nullptr);
  ~CompareWindow() override;

  // Two saves of the game folder: `here` is this side (the open save by default).
  void compareSlots(gamefiles::Slot here, gamefiles::Slot there);
  // A game file against its kept original; with the open save for the kinds
  // that read a save as well.
  void compareOriginal(const std::string& file);

  // Records listed (before filtering) and records shown.
  int recordCount() const { return static_cast<int>(diffs_.size()); }
  int shownCount() const;
  const std::vector<RecordDiff>& diffs() const { return diffs_; }

private:
  void run();
  void fill();
  void openRecord(const QModelIndex& index);
  void slotsChosen();

  ui::AppContext& ctx_;
  enum class Mode { Slots, Original } mode_ = Mode::Slots;
  std::optional<gamefiles::Slot> here_, there_;
  std::string file_;
  std::vector<RecordDiff> diffs_;

  QLabel* 비교_라벨 = nullptr;
  QComboBox* 이쪽_콤보 = nullptr;
  QComboBox* 저쪽_콤보 = nullptr;
  QComboBox* 종류_콤보 = nullptr;
  QLineEdit* 찾기_칸 = nullptr;
  QTreeView* 차이_목록 = nullptr;
  QLabel* 상태_라벨 = nullptr;
  QStandardItemModel* model_ = nullptr;
  DiffFilter* filter_ = nullptr;
};

// The window over two saves, this side the open save (else the first there is).
void showSlotCompare(ui::AppContext& ctx, QWidget* parent);
// The window over a file and its kept original.
void showOriginalCompare(ui::AppContext& ctx, const std::string& file, QWidget* parent);

}  // namespace ternolk::compare
