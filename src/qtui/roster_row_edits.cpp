#include "qtui/roster_row_edits.h"

#include "common/data_stamp.h"
#include "common/ui_services.h"
#include "export/tally_queries.h"
#include "qtui/recordset_model.h"

namespace qtui {

void refuseWhatNoRosterHolds(RecordsetModel* model, db::Connection& cn) {
  const auto textOf = [model](int row, const QString& field) {
    for (int c = 0; c < model->columnCount(); ++c) {
      const QString header = model->headerData(c, Qt::Horizontal).toString();
      if (header.compare(field, Qt::CaseInsensitive) == 0) return model->text(row, c);
    }
    return QString();
  };
  const auto told = [](const QString& refusal) {
    if (refusal.isEmpty()) return true;
    ui::services().msgBox(refusal, ui::vbOKOnly, QStringLiteral("入力エラー"));
    return false;
  };
  model->setCellCheck([model, &cn, textOf, told](int row, int column, const QString& text) {
    const common::ReadWatch reads;
    const QString refusal = exporting::RawRowEditRefusal(
        cn, model->headerData(column, Qt::Horizontal).toString(), text,
        textOf(row, QStringLiteral("ID")), textOf(row, QStringLiteral("日付")));
    // A value of a new row that another program's write kept the check from
    // reading is checked again as the row is stored, which that write keeps
    // out as well: it stays typed, and leaving or closing tells or asks
    // about the row. A stored row's edit, written at once, is refused.
    if (!refusal.isEmpty() && row >= model->records() && reads.anotherProgramHeld()) return true;
    return told(refusal);
  });
  RecordsetModel::RowHooks hooks;
  hooks.checkRow = [&cn, textOf, told](int row) {
    return told(exporting::RawNewRowRefusal(cn, textOf(row, QStringLiteral("ID")),
                                            textOf(row, QStringLiteral("日付")),
                                            textOf(row, QStringLiteral("勤務No"))));
  };
  model->setRowEdits(hooks, RecordsetModel::Held::AddedRow);
}

}  // namespace qtui
