#pragma once
#include "editing/change_rule.h"
#include "tables/record_table.h"

namespace ternolk::tables {

// The table's unsaved cells as the editor helper sees them: the save
// question and its 예 go through the table.
class TableChanges : public editing::ChangeTracking {
public:
  void setTable(RecordTable* table) { table_ = table; }
  // Follows the table (edits reach it through the model, a batch, an import).
  void sync() {
    if (table_ && table_->hasChanges()) markChanged();
    else clearChanged();
  }

protected:
  Status saveShown() override { return table_ ? table_->save() : Status{}; }

private:
  RecordTable* table_ = nullptr;
};

}  // namespace ternolk::tables
