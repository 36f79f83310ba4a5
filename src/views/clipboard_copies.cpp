/*
 * Turns a recordset or a tree list into TAB-separated text and puts it on the clipboard. Both
 * copies go through place(), and the message of success appears only when it returns true.
 */
#include "views/clipboard_copies.h"

#include <QTreeWidget>

#include "common/clipboard_routines.h"
#include "common/command_reads.h"
#include "common/entered_text.h"
#include "common/ui_services.h"
#include "export/grid_export.h"
#include "export/recordset_copy.h"

namespace reports {

namespace {

// Places the text; a clipboard that refuses every try gets the error box.
bool place(const QString& text) {
  // 0 is the result for success.
  if (common::SetClipboardText(text) == 0) return true;
  exporting::DspClipboardFailed();
  return false;
}

}  // namespace

void CopyRsToClipboard(QWidget* control, db::Recordset& rs) {
  QString text;
  QString error;
  // The grid may be null. It is shown again before any message, also when the reading gave an
  // error text.
  if (control) control->hide();
  error = exporting::RsCopyText(rs, text);
  if (control) control->show();
  if (!error.isEmpty()) {
    ui::services().msgBox(error, ui::vbOKOnly, QStringLiteral("クリップボード転記エラー"));
    return;
  }
  if (!place(text)) return;
  common::TellDone(
      QStringLiteral("クリップボードにコピーしました。エクセルなどに貼り付けて御利用下さい。"),
      ui::vbOKOnly, QStringLiteral("クロップボードに転記完了"));
}

// Every field, the last included, is followed by a TAB, so each line ends in TAB and line break.
void CopyListViewToClipboard(QTreeWidget* listView) {
  QString text;
  const QTreeWidgetItem* header = listView->headerItem();
  // Quoted as every copy is, so that a paste gives each text back whole.
  for (int c = 0; c < listView->columnCount(); ++c)
    text += common::tabField(header->text(c)) + u'\t';
  text += QStringLiteral("\r\n");
  for (int i = 0; i < listView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = listView->topLevelItem(i);
    // The first column is copied with its spaces; the others are trimmed at both ends.
    text += common::tabField(item->text(0)) + u'\t';
    for (int c = 1; c < listView->columnCount(); ++c)
      text += common::tabField(item->text(c).trimmed()) + u'\t';
    text += QStringLiteral("\r\n");
  }
  if (!place(text)) return;
  common::TellDone(QStringLiteral("リストをクリップボードにコピーしました。\r\n\r\n"
                                  "エクセルなどに貼り付けてご利用下さい。"),
                   ui::vbOKOnly, QStringLiteral("コピー完了"));
}

}  // namespace reports
