// The five report sheets left open beside the roster window while the
// roster itself changes, on the sample ward: a creation, a hand edit (101's
// shift on 1 May deleted), a store, a best candidate restored, a 前期勤務
// update, a month loaded, another file, and the program started again. The
// 日別 sheet is opened as a user opens it (the roster window's 集計表, then
// its 日別), on 2026/05/01. Afterwards every sheet shows the roster as it
// is, and the web site published from the file menu shows it too, on the
// pages of the entries the sheets showed already.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

#include "app/report_sheet_steps.h"
#include "app/roster_file_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "model/grid_bridge.h"
#include "model/holiday_work.h"
#include "qtui/grid_view.h"
#include "reports/site_pages.h"
#include "views/best_shift_list_window.h"
#include "views/frm_main.h"
#include "views/roster_option_bar.h"
#include "views/tally_tabs.h"

namespace {

namespace ctl = app::ctl;

const QString kOtherWard = QStringLiteral("第一病棟.mde");

// What changes the roster while the sheets are open.
enum class Change {
  Creation,          // シフト表作成 of a May not yet created
  HandEdit,          // the roster window: 101's cell on the 1st, Delete
  Store,             // シフト表保存 of the file menu
  BestRestore,       // the candidate list: candidate 2, シフト復元
  PrevPeriodUpdate,  // 前期勤務: 101's 30 April picked 早, ★更新
  MonthLoad,         // April, 読み込み from the stored months
  OtherFile,         // 拡張シフト表の読込 of another ward
  Start,             // the program closed and started again (the sheets opened after)
};
struct ChangeCase {
  const char* name;
  Change change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Each series of the site: its folder, the sheet it is written from and
// the title of its table.
struct Series {
  const char* folder;
  const char* sheet;
  const char* title;
};
const Series kSeries[] = {
    {"shift_list", "frmSheet_シフト一覧", "シフト一覧"},
    {"shift_betu", "frmSheet_シフト別", "シフト別人員"},
    {"kojin_betu", "frmSheet_個人別", "個人別"},
    {"hibetu_shift", "frmSheet_日別", "日別要員"},
    {"jikantai_betu", "frmSheet_時間帯表", "時間帯表"},
};

class SheetsFollowTheRoster : public apptest::SampleWardProgram,
                              public testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    // As the program does: the run's candidates in their window.
    views::InstallBestShiftListWindow();
  }

  // The roster window's 集計表 opens the time-band sheet and waits (letting
  // events run) while a sheet is open; there the user goes on to 日別, which
  // shows the first day. Then 集計表 once more, and the other three sheets.
  void openSheetsAsAUser() {
    views::frmMain* roster = rosterWindow();
    ASSERT_NE(roster, nullptr);
    m_ui->onDoEvents = [] { QCoreApplication::processEvents(); };
    qttest::whenShown<views::frmSheet_時間帯表>([](views::frmSheet_時間帯表* sheet) {
      QTest::mouseClick(sheet->frame.cmdJump[2], Qt::LeftButton);
    });
    QTest::mouseClick(roster->frMain->cmdSheet_syukei, Qt::LeftButton);
    m_ui->onDoEvents = nullptr;
    qttest::settle();
    auto* day = dynamic_cast<views::frmSheet_日別*>(views::OpenSheetForm("frmSheet_日別"));
    ASSERT_TRUE(day && day->isVisible());
    ASSERT_EQ(day->cmbDate->currentIndex(), 0);
    for (const char* name :
         {"frmSheet_時間帯表", "frmSheet_シフト一覧", "frmSheet_シフト別", "frmSheet_個人別"})
      ASSERT_NE(views::ShowSheetForm(QString::fromUtf8(name)), nullptr) << name;
    qttest::settle();
  }

  // 設定 → ベストシフト, a run of a minute by the services' clock.
  void bestRun() {
    m_window->action(ctl::mnuBestShift)->trigger();
    db::SetDt(db::keys::T_設定値::作成時間上限, 1);
    m_window->button(ctl::cmd勤務表作成)->click();
    qttest::settle();
    ASSERT_GE(generator::bestList().BestTables.size(), 3u) << "two candidates";
  }
  void restoreCandidate(long n) {
    views::frmベストシフトリスト* list = views::bestShiftListWindow();
    ASSERT_TRUE(list && list->isVisible());
    QTreeWidget* tree = list->lstBestShiftList;
    const QList<QTreeWidgetItem*> rows = tree->findItems(QString::number(n), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    tree->scrollToItem(rows[0]);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows[0]).center());
    QTest::mouseClick(list->cmdRestore, Qt::LeftButton);
    qttest::settle();
  }
  // The cell of member `id` on day `day` of the roster window clicked, then
  // the Delete key.
  void deleteCell(const char* id, int day) {
    views::frmMain* roster = rosterWindow();
    ASSERT_NE(roster, nullptr);
    qtui::GridView* view = roster->picSheet->flxSheet;
    const grid::Grid& g = sheet();
    int row = -1;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      if (g.text(r, 0) == QString::fromUtf8(id)) row = r;
    ASSERT_GE(row, 0) << id;
    view->refresh();
    const QRect rect = view->cellRect(row, g.fixedCols() + day - 1);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClick(view, Qt::Key_Delete);
    qttest::settle();
  }
  // 前期勤務 of the roster window: 101's last day of April picked 早, then
  // ★更新, both questions answered OK.
  void updatePreviousPeriod() {
    views::frmMain* form = rosterWindow();
    ASSERT_NE(form, nullptr);
    form->picMain->TabStrip1->setCurrentIndex(2);
    qttest::settle();
    qtui::GridView* view = form->picMain->TallyGrids[2];
    const grid::Grid& g = view->grid();
    ASSERT_EQ(g.text(g.fixedRows(), 0), "101");
    ASSERT_NE(g.text(g.fixedRows(), g.cols() - 1), "早");
    pickIntoViewCell(view, g.fixedRows(), g.cols() - 1, QStringLiteral("早"));
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    QTest::mouseClick(form->picMain->cmd先月データ保存, Qt::LeftButton);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
    ASSERT_EQ(rows("SELECT 勤務No FROM T_勤務表 WHERE ID = 101 AND 日付 >= #2026/04/30# AND 日付 "
                   "< #2026/05/01#"),
              QStringList{QString::number(common::GetShiftNoFromAbbr(QStringLiteral("早")))})
        << m_ui->texts("msgBox").join(u'\n').toStdString();
  }

  // The program and the sample ward as the change needs them, and the
  // sheets opened.
  void prepare(Change change) {
    startAndOpenTheSample();
    if (change == Change::BestRestore) {
      bestRun();
    } else if (change != Change::Creation) {
      create();
    }
    if (change == Change::MonthLoad || change == Change::Start) storeByMenu();
    if (change == Change::OtherFile) {
      const QString other = m_folder.path(QStringLiteral("拡張シフト表/") + kOtherWard);
      ASSERT_TRUE(QFile::copy(
          QStringLiteral(TESSALY_PROGRAM_DIR "/拡張シフト表/") + apptest::kSampleWard, other));
      QFile(other).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (change == Change::Start) {
      closeAndStartAgain(ui::vbOK);
      if (HasFatalFailure()) return;
    }
    openSheetsAsAUser();
  }

  void make(Change change) {
    switch (change) {
      case Change::Creation:
        return create();
      case Change::HandEdit:
        ASSERT_FALSE(cell(1, 1).isEmpty()) << "101 works on the 1st";
        deleteCell("101", 1);
        ASSERT_EQ(cell(1, 1), QString());
        return;
      case Change::Store:
        storeByMenu();
        return;
      case Change::BestRestore:
        return restoreCandidate(2);
      case Change::PrevPeriodUpdate:
        return updatePreviousPeriod();
      case Change::MonthLoad:
        apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
        ASSERT_EQ(model::period().RosterMonth, 4);
        return;
      case Change::OtherFile:
        return apptest::openRosterFile(*m_window, kOtherWard);
      case Change::Start:
        return;
    }
  }

  // The names of the shift of display row `shiftRow` on day `day` of the
  // roster shown, in member order.
  static QStringList onShift(int shiftRow, int day) {
    const model::PeriodState& p = model::period();
    QStringList names;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      if (model::GetSheetShift(m, day) == common::GetShiftNoFromRow(shiftRow))
        names << common::GetMemberNameFromRow(m);
    return names;
  }

  // The site of the five series published from the file menu: the page of
  // each series' first entry (the one each open sheet showed) holds the
  // table a sheet built now holds, and the 日別 page of the 1st names, under
  // each shift, who works it on the roster.
  void checkSite() {
    const QString folder = m_folder.path(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_ui->shown.clear();
    apptest::publishSite(*m_window, folder, QStringLiteral("01111001000"));
    ASSERT_TRUE(m_ui->texts("msgBox").value(0).startsWith(QStringLiteral("作成時間：")))
        << m_ui->texts("msgBox").join(u'\n').toStdString();
    const QString site = folder + QStringLiteral("/ShiftHtml/");
    for (const Series& s : kSeries) {
      SCOPED_TRACE(s.folder);
      std::unique_ptr<views::ReportSheet> now =
          apptest::reportSheetBuiltNow(QString::fromUtf8(s.sheet));
      const QString table = QStringLiteral("<table style='margin-left:20px;' class='%1'><tbody>")
                                .arg(QString::fromUtf8(s.title)) +
                            reports::FlxToHtmlRows(now->grid) + QStringLiteral("</tbody></table>");
      EXPECT_TRUE(apptest::sitePage(site + QString::fromUtf8(s.folder) + QStringLiteral("/1.html"))
                      .contains(table));
    }
    const QString firstDay = apptest::sitePage(site + QStringLiteral("hibetu_shift/1.html"));
    const model::PeriodState& p = model::period();
    for (int i = 1; i <= p.Shift_Cnt; ++i) {
      const QString name = p.ShiftTable(i, model::shiftcol::勤務名).toString();
      const int at = static_cast<int>(firstDay.indexOf(QStringLiteral(">%1</td>").arg(name)));
      ASSERT_GE(at, 0) << name.toStdString();
      const QString row = firstDay.mid(at, firstDay.indexOf(QStringLiteral("</TR>"), at) - at);
      for (int m = 1; m <= p.Member_Cnt; ++m) {
        const QString member = common::GetMemberNameFromRow(m);
        EXPECT_EQ(row.contains(QStringLiteral(">%1</td>").arg(member)),
                  onShift(i, 1).contains(member))
            << member.toStdString() << " under " << name.toStdString();
      }
    }
  }
};

TEST_P(SheetsFollowTheRoster, ShowAndPublishTheRosterAsItIs) {
  const Change change = GetParam().change;
  prepare(change);
  if (HasFatalFailure()) return;
  make(change);
  if (HasFatalFailure()) return;
  qttest::settle();
  for (const char* name : apptest::kReportSheets) apptest::expectSheetShowsTheRosterAsItIs(name);
  checkSite();
}

INSTANTIATE_TEST_SUITE_P(Changes, SheetsFollowTheRoster,
                         testing::Values(ChangeCase{"Creation", Change::Creation},
                                         ChangeCase{"HandEdit", Change::HandEdit},
                                         ChangeCase{"Store", Change::Store},
                                         ChangeCase{"BestRestore", Change::BestRestore},
                                         ChangeCase{"PrevPeriodUpdate", Change::PrevPeriodUpdate},
                                         ChangeCase{"MonthLoad", Change::MonthLoad},
                                         ChangeCase{"OtherFile", Change::OtherFile},
                                         ChangeCase{"Start", Change::Start}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
