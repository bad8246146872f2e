#pragma once
#include <functional>

#include "editing/change_rule.h"
#include "tables/record_table.h"

namespace ternolk::tables {

// The table's unsaved cells as the editor helper sees them: the save
// question and its 예 go through the table.
class TableChanges : public editing::ChangeTracking {
public:
  void setTable(RecordTable* table) { table_ = table; }
  // The window's own save (it asks about conflicts first); default: the table's.
  void setSave(std::function<Status()> save) { save_ = std::move(save); }
  // Follows the table (edits reach it through the model, a batch, an import).
  void sync() {
    if (table_ && table_->hasChanges()) markChanged();
    else clearChanged();
  }

protected:
  Status saveShown() override {
    if (save_) return save_();
    return table_ ? table_->save() : Status{};
  }

private:
  RecordTable* table_ = nullptr;
  std::function<Status()> save_;
};

}  // namespace ternolk::tables
