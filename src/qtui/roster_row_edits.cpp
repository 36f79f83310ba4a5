#include "qtui/roster_row_edits.h"

#include "common/ui_services.h"
#include "export/tally_queries.h"
#include "qtui/recordset_model.h"

namespace qtui {

void refuseWhatNoRosterHolds(RecordsetModel* model, db::Connection& cn) {
  model->setCellCheck([model, &cn](int row, int column, const QString& text) {
    auto textOf = [&](const QString& field) {
      for (int c = 0; c < model->columnCount(); ++c) {
        const QString header = model->headerData(c, Qt::Horizontal).toString();
        if (header.compare(field, Qt::CaseInsensitive) == 0) return model->text(row, c);
      }
      return QString();
    };
    const QString refusal =
        exporting::RawRowEditRefusal(cn, model->headerData(column, Qt::Horizontal).toString(), text,
                                     textOf(QStringLiteral("ID")), textOf(QStringLiteral("日付")));
    if (refusal.isEmpty()) return true;
    ui::services().msgBox(refusal, ui::vbOKOnly, QStringLiteral("入力エラー"));
    return false;
  });
}

}  // namespace qtui
