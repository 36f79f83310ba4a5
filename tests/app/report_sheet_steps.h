#pragma once
// The report sheets as a user leaves them open and as a test reads them: a
// sheet of the same kind built now with the open one's choices (what the
// open one must show), and the web site published from the file menu.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/cp932.h"
#include "common/period_state.h"
#include "db/settings_store.h"
#include "reports/website_dialog.h"
#include "views/report_sheets.h"

namespace apptest {

inline const char* const kReportSheets[] = {"frmSheet_シフト一覧", "frmSheet_シフト別",
                                            "frmSheet_個人別", "frmSheet_日別",
                                            "frmSheet_時間帯表"};

// The texts of every cell of a sheet's grid, a line a row.
inline QStringList gridTexts(const grid::Grid& g) {
  QStringList lines;
  for (int r = 0; r < g.rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < g.cols(); ++c) cells << g.text(r, c);
    lines << cells.join(u'|');
  }
  return lines;
}

// A sheet of the kind `formName` names built now, not shown, on the first
// entry of each of its lists.
inline std::unique_ptr<views::ReportSheet> reportSheetBuiltNow(const QString& formName) {
  if (formName == u"frmSheet_シフト一覧") return std::make_unique<views::frmSheet_シフト一覧>();
  if (formName == u"frmSheet_シフト別") return std::make_unique<views::frmSheet_シフト別>();
  if (formName == u"frmSheet_個人別") return std::make_unique<views::frmSheet_個人別>();
  if (formName == u"frmSheet_日別") return std::make_unique<views::frmSheet_日別>();
  return std::make_unique<views::frmSheet_時間帯表>();
}

// The open sheet of `formName` shows its period's month, the lists a sheet
// built now holds, and the grid that sheet shows with the open one's
// choices: the roster as it is.
inline void expectSheetShowsTheRosterAsItIs(const char* formName) {
  SCOPED_TRACE(formName);
  const model::PeriodState& p = model::period();
  auto* sheet =
      dynamic_cast<views::ReportSheet*>(views::OpenSheetForm(QString::fromUtf8(formName)));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->frame.lblDate->text(),
            QStringLiteral("%1年%2月").arg(p.RosterYear).arg(p.RosterMonth));
  std::unique_ptr<views::ReportSheet> now = reportSheetBuiltNow(QString::fromUtf8(formName));
  const QList<QComboBox*> lists = sheet->findChildren<QComboBox*>();
  const QList<QComboBox*> nowLists = now->findChildren<QComboBox*>();
  ASSERT_EQ(lists.size(), nowLists.size());
  for (qsizetype i = 0; i < lists.size(); ++i) {
    QStringList entries, nowEntries;
    for (int k = 0; k < lists[i]->count(); ++k) entries << lists[i]->itemText(k);
    for (int k = 0; k < nowLists[i]->count(); ++k) nowEntries << nowLists[i]->itemText(k);
    EXPECT_EQ(entries, nowEntries) << "list " << i;
    nowLists[i]->setCurrentIndex(nowLists[i]->findText(lists[i]->currentText()));
  }
  const QStringList shown = gridTexts(sheet->grid), built = gridTexts(now->grid);
  for (qsizetype r = 0; r < std::max(shown.size(), built.size()); ++r)
    if (shown.value(r) != built.value(r)) {
      ADD_FAILURE() << "row " << r << " shows\n"
                    << shown.value(r).toStdString() << "\ninstead of\n"
                    << built.value(r).toStdString();
      break;
    }
}

// 公開用HTML生成 of the file menu, the groups `item` chosen into `folder`
// (which exists), 作成開始: the dialog closes when the build has ended.
inline void publishSite(app::frm勤務管理& control, const QString& folder, const QString& item) {
  db::SetDt(db::keys::T_保守::HTML_PATH, folder);
  db::SetDt(db::keys::T_保守::HTML_ITEM, item);
  qttest::whenShown<reports::frm公開用HTML作成>([](reports::frm公開用HTML作成* dialog) {
    QTest::mouseClick(dialog->cmd開始, Qt::LeftButton);
  });
  control.action(app::ctl::mnuCreateHtml)->trigger();
  qttest::settle();
}

// A page of the site as its text; "<missing>" for a page it lacks.
inline QString sitePage(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return cp932::decode(f.readAll());
}

}  // namespace apptest
