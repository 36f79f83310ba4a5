// The sample ward, May as planned, stored with シフト表保存 of the file menu;
// then a step that builds the roster window's grids again: its フォント or
// 列幅 picked, 旧暦表示 ticked, or April deleted in the stored-months window.
// The requirement rows (要求数) of the allocation grid show the head counts
// as before the store, and the counts above them keep their colours. The
// site published after May is stored again, the font changed and changed
// back, is the one published before that store.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QtTest/QTest>
#include <map>

#include "app/report_sheet_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_month_steps.h"

namespace {

namespace ctl = app::ctl;

// The steps after the store.
enum class Step { FontSize, ColumnWidth, LunarRows, MonthDeleted };
struct StepCase {
  const char* name;
  Step step;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class RequirementsAfterAStore : public apptest::SampleWardProgram {
 protected:
  // The requirement section of the allocation grid, a line a row: its
  // texts, and the colours of the counts above it, which are painted
  // against it.
  static QStringList requirementRows() {
    const grid::Grid& g = model::sheets().flxAllocate;
    const int s = model::period().Shift_Cnt;
    QStringList lines;
    for (int r = 1; r <= 2 * s + 3 && r < g.rows(); ++r) {
      QStringList cells;
      for (int c = g.fixedCols(); c < g.cols(); ++c)
        cells << (r <= s ? QString::number(g.backColor(r, c)) : g.text(r, c));
      lines << cells.join(u'|');
    }
    return lines;
  }
  // Another item of the roster window's list `combo` picked, as the user
  // picks it: the one after the item shown (or before the last).
  static void pickAnother(QComboBox* combo) {
    const int at = combo->currentIndex() + 1 < combo->count() ? combo->currentIndex() + 1
                                                              : combo->currentIndex() - 1;
    ASSERT_GE(at, 0);
    qttest::pickFromList(combo, combo->itemText(at));
    qttest::settle();
  }
  // April clicked in the stored-months window of the file menu, 削除, OK,
  // and the window closed.
  void deleteApril() {
    qttest::whenShown<views::frm既存シフト読込>([this](views::frm既存シフト読込* window) {
      apptest::pickStoredMonth(window, QStringLiteral("2026/04/01"));
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
      QTest::mouseClick(window->cmd削除, Qt::LeftButton);
      qttest::settle();
      m_ui->msgBoxAnswers.clear();
      QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
    });
    m_window->action(ctl::mnuシフト表読込)->trigger();
    qttest::settle();
    ASSERT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 < '2026-05-01'")),
              QStringList{"0"});
  }
};

class RosterRebuiltAfterAStore : public RequirementsAfterAStore,
                                 public testing::WithParamInterface<StepCase> {};

TEST_P(RosterRebuiltAfterAStore, ShowsTheRequirementsAsBeforeTheStore) {
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  qttest::settle();
  const QStringList before = requirementRows();
  ASSERT_TRUE(before.join(QString()).contains(QStringLiteral("7"))) << "weekdays ask 日勤 7";
  storeByMenu();
  ASSERT_EQ(rows(QStringLiteral("SELECT count(*) FROM T_勤務表 WHERE 日付 >= '2026-05-01'")),
            QStringList{"620"});

  switch (GetParam().step) {
    case Step::FontSize:
      pickAnother(roster->frMain->cmbFontSize);
      break;
    case Step::ColumnWidth:
      pickAnother(roster->frMain->cmb列幅);
      break;
    case Step::LunarRows:
      QTest::mouseClick(roster->frMain->chk旧暦表示, Qt::LeftButton);
      qttest::settle();
      break;
    case Step::MonthDeleted:
      deleteApril();
      break;
  }
  EXPECT_EQ(requirementRows(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, RosterRebuiltAfterAStore,
                         testing::Values(StepCase{"FontSize", Step::FontSize},
                                         StepCase{"ColumnWidth", Step::ColumnWidth},
                                         StepCase{"LunarRows", Step::LunarRows},
                                         StepCase{"MonthDeleted", Step::MonthDeleted}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every file of the site under `site` by its path in it, with its bytes;
// the start page, which names the time of the build, by its name alone.
std::map<QString, QByteArray> siteFiles(const QString& site) {
  std::map<QString, QByteArray> files;
  for (QDirIterator it(site, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString path = it.next();
    const QString name = QDir(site).relativeFilePath(path);
    QFile f(path);
    files[name] =
        name == u"bottom.html" || !f.open(QIODevice::ReadOnly) ? QByteArray() : f.readAll();
  }
  return files;
}

TEST_F(RequirementsAfterAStore, TheSitePublishedAfterAStoreIsTheOnePublishedBefore) {
  startAndOpenTheSample();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  qttest::settle();
  const QString folder = m_folder.path(QStringLiteral("site"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString site = folder + QStringLiteral("/ShiftHtml");
  const QString allGroups = QStringLiteral("11111111111");
  // May's days stored first, so that the pages showing the stored rows show
  // the same rows before and after the store that follows.
  storeByMenu();
  apptest::publishSite(*m_window, folder, allGroups);
  const std::map<QString, QByteArray> before = siteFiles(site);
  ASSERT_TRUE(before.count(QStringLiteral("shift/index.html")));

  storeByMenu();
  QComboBox* font = roster->frMain->cmbFontSize;
  const QString size = font->currentText();
  pickAnother(font);
  qttest::pickFromList(font, size);
  qttest::settle();
  apptest::publishSite(*m_window, folder, allGroups);
  const std::map<QString, QByteArray> after = siteFiles(site);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before)
    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name.toStdString();
}

}  // namespace
