#include "conditions/editor_commands.h"

#include <QMenu>
#include <QWidget>

#include "common/grid.h"
#include "common/grid_clipboard.h"
#include "common/qt/window_routines.h"
#include "common/ui_services.h"
#include "common/vb_format.h"
#include "conditions/condition_windows.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "model/period_state.h"

namespace conditions {

void EditorGridCommands::copyButton() const { exporting::CopyGridsToClipboard({grid}); }

void EditorGridCommands::copySelection() const { common::GridCopy(*grid); }

void EditorGridCommands::copyPlain() const {
  ui::services().setClipboardText(QString());
  exporting::copyToClipboard(exporting::GridsToText({grid}), exporting::kKindText);
}

void EditorGridCommands::copyHtml() const {
  ui::services().setClipboardText(QString());
  exporting::copyToClipboard(exporting::GridsToHtmlPage({grid}, exporting::kBrowserPartsPrefix),
                             exporting::kKindHtml);
}

void EditorGridCommands::showInBrowser() const {
  ui::services().setClipboardText(QString());
  exporting::DspInBrowser(exporting::GridsToHtmlPage({grid}, exporting::kBrowserPartsPrefix), title,
                          PeriodMonthText(), QString());
}

QAction* EditorGridCommands::addCopyItem(QMenu* menu) const {
  const EditorGridCommands c = *this;
  QAction* copy = menu->addAction(QStringLiteral("コピー"), [c] { c.copySelection(); });
  copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  copy->setShortcutVisibleInContextMenu(true);
  return copy;
}

void EditorGridCommands::addWholeGridItems(QMenu* menu, const QString& browserCaption) const {
  const EditorGridCommands c = *this;
  menu->addAction(QStringLiteral("全コピー（テキスト）"), [c] { c.copyPlain(); });
  menu->addAction(QStringLiteral("全コピー（HTML）"), [c] { c.copyHtml(); });
  menu->addAction(browserCaption, [c] { c.showInBrowser(); });
}

void EditorGridCommands::loadSize(QWidget* window) const {
  if (sizeRow != kNoSizeRow) qtui::LoadFormSizeInto(window, sizeRow);
}

void EditorGridCommands::saveSize(const QWidget* window) const {
  if (sizeRow != kNoSizeRow) qtui::SaveFormSizeOf(window, sizeRow);
}

QString PeriodMonthText() {
  return vb::Format(model::period().PeriodStartDate, QStringLiteral("yyyy年mm月"));
}

QString TypedCell::type(grid::Grid& g, QChar digit) {
  const bool same = g.row() == row && g.col() == col;
  const QString text = (same ? g.cellText() : QString()) + digit;
  g.setCellText(text);
  row = g.row();
  col = g.col();
  return text;
}

void cmd月間休み日数設定_Click(QWidget* caller) {
  qtui::ShowAndWait(make予定休み(caller));
  qtui::SetCtrlFocus(caller);
}

}  // namespace conditions
