// Every window of the list of kept copies that stays open beside another
// while the month, the period or the file changes under it, on the sample
// ward with May created and stored (April stored too): a month loaded from
// the stored-months window left open (April shown, May loaded), a period
// change in 日付設定 (June), the same with 作成開始日 16, another roster
// file opened (a copy of the ward whose own settings differ). The window is
// left untouched by a way out (a button that leaves it, the title bar's
// close box, Esc, a window that Esc leaves open then closed by its close
// box), and the roster stored with シフト表保存. Read back: every table of
// each file holds what it held once the change was made (the period in
// T_PrimeData, the settings, the conditions), the stored days of every
// month involved are the days stored before (June, never created, holds no
// work), and in the other file nothing of the first file's settings.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <map>

#include "app/roster_file_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/stored_month_steps.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"
#include "db/settings_store.h"
#include "generator/best_list.h"
#include "reports/report_windows.h"
#include "reports/tally_window.h"
#include "reports/website_dialog.h"
#include "settings/date_tab.h"
#include "settings/operation_settings_window.h"
#include "support/file_contents.h"
#include "views/allocation_bench.h"
#include "views/best_shift_list_window.h"
#include "views/generator_windows.h"
#include "views/optimize_weights_window.h"
#include "views/report_sheets.h"
#include "views/script_function_bench.h"
#include "views/sheet_frame.h"
#include "views/stored_months_window.h"

namespace {

using namespace Qt::StringLiterals;
namespace ctl = app::ctl;
namespace kb = db::keys::T_基本設定;

const QString kOtherWard = QStringLiteral("第一病棟.mde");

// The windows: those opened beside the control window, and those it waits
// for (opened from its menu, beside the roster and the stored-months
// window only).
enum class Win {
  StoredMonths,
  Website,
  Weights,
  BestList,
  Judgement,
  ScriptFunctions,
  Sheet,     // `index`: the sheet of views::kJumpTargets
  Settings,  // `index`: the tab shown, 0 .. 6
  Reservations,
  Unavailable,
  Staffing,
  ShiftTypes,
  StaffRoster,
  Tally,
};
enum class Change { MonthLoad, PeriodChange, PeriodChangeFrom16, OtherFile };

struct Row {
  const char* name;
  Win win;
  int index;
  Change change;
  const char* way;  // "button:caption", "close-box" or "esc"
  // What the way out may write besides: the rewrite of the unavailable
  // shifts in the window's own keying at their first closing.
  bool unavailRekeyed = false;
  // 最小値 pressed in the optimiser's window before the change.
  bool weightsStoredBefore = false;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

using testsupport::contentChanges;
using testsupport::FileContents;

// What the file `file` holds, read through a connection of the test's own.
FileContents contentsOf(const QString& file) {
  db::Connection cn;
  if (!cn.OpenReadOnly(file)) {
    ADD_FAILURE() << "cannot open " << file.toStdString();
    return {};
  }
  QString error;
  FileContents contents = testsupport::fileContents(cn, &error);
  EXPECT_EQ(error, QString()) << file.toStdString();
  return contents;
}

// The caption of a button without its mnemonic.
QString captionOf(const QAbstractButton* b) {
  return b->text().remove(QRegularExpression(QStringLiteral(R"(\(&\w\))"))).remove(u'&').trimmed();
}

class WindowsLeftUntouched : public apptest::SampleWardProgram,
                             public testing::WithParamInterface<Row> {
 protected:
  void TearDown() override {
    for (QPointer<QWidget>& w : m_open)
      if (w) w->close();
    SampleWardProgram::TearDown();
  }

  QString ward(const QString& name) const { return m_folder.path(u"拡張シフト表/"_s + name); }
  QString htmlFolder(const char* name) const {
    return m_folder.path(u"html_"_s + QString::fromUtf8(name));
  }

  // May created and stored; the other ward a copy of the file with
  // settings of its own; April loaded and the stored-months window left
  // open for a month load.
  void prepare(const Row& r) {
    const Change change = r.change;
    startAndOpenTheSample();
    create();
    storeByMenu();
    m_roster = rosterWindow();
    ASSERT_NE(m_roster, nullptr);
    if (r.win == Win::BestList) bestRun();
    ASSERT_TRUE(QDir().mkpath(htmlFolder("a")));
    ASSERT_TRUE(QDir().mkpath(htmlFolder("b")));
    db::SetDt(db::keys::T_保守::HTML_PATH, htmlFolder("a"));
    db::SetDt(db::keys::T_保守::HTML_ITEM, QStringLiteral("11000000000"));
    if (change == Change::OtherFile) {
      db::CnCloseAll();
      ASSERT_TRUE(QFile::copy(m_folder.sampleWard(), ward(kOtherWard)));
      QFile(ward(kOtherWard)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      db::Connection cn;
      ASSERT_TRUE(cn.Open(ward(kOtherWard)));
      ASSERT_TRUE(cn.runNative(u"UPDATE T_保守 SET HTML_PATH = ?, HTML_ITEM = '00110000000'"_s,
                               {htmlFolder("b")}));
      ASSERT_TRUE(cn.runNative(
          u"UPDATE T_基本設定 SET 荷重_総勤務日数_今期 = 20, 荷重_各勤務日数_今期 = 50, "
          "荷重_単勤総数_今期 = 5"_s));
      ASSERT_TRUE(cn.runNative(u"UPDATE T_設定値 SET 最新シフト自動読込 = -1"_s));
      cn.Close();
      db::lockfile::releaseUnused();
    }
    if (change == Change::MonthLoad) {
      apptest::loadStoredMonth(*m_window, QStringLiteral("2026/04/01"));
      ASSERT_EQ(model::period().RosterMonth, 4);
      m_storedMonths = views::make既存シフト読込(*m_roster);
      m_storedMonths->show();
      m_open << m_storedMonths.data();
      qttest::settle();
    }
  }

  // 設定 → ベストシフト and a creation of a minute by the services' clock,
  // the best stored: the candidates' list is shown.
  void bestRun() {
    views::InstallBestShiftListWindow();
    m_window->action(ctl::mnuBestShift)->trigger();
    db::SetDt(db::keys::T_設定値::作成時間上限, 1);
    m_window->button(ctl::cmd勤務表作成)->click();
    qttest::settle();
    storeByMenu();
    ASSERT_TRUE(views::bestShiftListWindow());
  }

  // The window of the row opened beside the control window.
  QWidget* openBeside(const Row& r) {
    QWidget* w = nullptr;
    switch (r.win) {
      case Win::StoredMonths:
        if (!m_storedMonths) {
          m_storedMonths = views::make既存シフト読込(*m_roster);
          m_open << m_storedMonths.data();
        }
        w = m_storedMonths;
        break;
      case Win::Website:
        w = reports::make公開用HTML作成(m_window.get());
        break;
      case Win::Weights: {
        w = views::make最適化荷重設定();
        w->show();
        auto* weights = static_cast<views::frm最適化荷重設定*>(w);
        weights->StopCountdown();
        if (r.weightsStoredBefore) QTest::mouseClick(weights->cmd値設定_荷重[1], Qt::LeftButton);
        break;
      }
      case Win::BestList:
        w = views::bestShiftListWindow();
        break;
      case Win::Judgement:
        m_window->action(ctl::mnu勤務可能判定)->trigger();
        w = shownWindow<views::frm勤務可能判定>();
        break;
      case Win::ScriptFunctions:
        m_window->action(ctl::mnuDebug_ScriptFunction1)->trigger();
        w = shownWindow<views::frmスクリプト関数デバッグ>();
        break;
      case Win::Sheet:
        w = views::ShowSheetForm(views::kJumpTargets[static_cast<size_t>(r.index)]);
        break;
      default:
        ADD_FAILURE() << "not a window beside the control window";
    }
    if (w) {
      w->show();
      m_open << w;
    }
    qttest::settle();
    return w;
  }
  template <typename W>
  static W* shownWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* found = dynamic_cast<W*>(top); found && found->isVisible()) return found;
    return nullptr;
  }

  // 各種設定 on 日付設定: (作成開始日 16, then) month 6 picked from its
  // list, the notice answered; `within` the window is left.
  static void pickJune(settings::frm動作設定* w, bool from16) {
    if (from16) qttest::pickFromList(w->date->cmb作成開始日, QStringLiteral("16"));
    qttest::pickFromList(w->date->cmb月, QStringLiteral("6"));
    qttest::settle();
  }

  void make(Change change) {
    switch (change) {
      case Change::MonthLoad:
        ASSERT_TRUE(m_storedMonths);
        apptest::loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/05/01"));
        ASSERT_EQ(model::period().RosterMonth, 5);
        return;
      case Change::PeriodChange:
      case Change::PeriodChangeFrom16:
        db::SetDt(kb::動作設定タブNo, 1);
        EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
            m_window->action(ctl::mnu作成日設定), [change](settings::frm動作設定* w) {
              pickJune(w, change == Change::PeriodChangeFrom16);
              QTest::mouseClick(w->cmdClose[0], Qt::LeftButton);
            }));
        ASSERT_EQ(model::period().RosterMonth, 6);
        return;
      case Change::OtherFile:
        apptest::openRosterFile(*m_window, kOtherWard);
        return;
    }
  }

  // Leaves `w` by `way`; a window Esc leaves open is closed by its close box.
  static void leave(QWidget* w, const QString& way) {
    ASSERT_TRUE(w && w->isVisible()) << "the window went with the change";
    if (way == u"close-box") {
      qttest::closeByTitleBar(w);
    } else if (way == u"esc") {
      QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
      QTest::keyClick(focus, Qt::Key_Escape);
      qttest::settle();
      if (w->isVisible()) qttest::closeByTitleBar(w);
    } else {
      QStringList captions;
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        if (u"button:"_s + captionOf(b) == way) {
          QTest::mouseClick(b, Qt::LeftButton);
          return;
        }
        captions << captionOf(b);
      }
      FAIL() << "no button for " << way.toStdString() << " among "
             << captions.join(u',').toStdString();
    }
  }

  // The window of a settings row, opened from the control window's menu
  // (which waits for it): `use` runs in it.
  void inSettingsWindow(const Row& r, const std::function<void(QWidget*)>& use) {
    const auto run = [&](auto* w) { use(w); };
    bool used = false;
    switch (r.win) {
      case Win::Settings:
        db::SetDt(kb::動作設定タブNo, r.index + 1);
        used = qttest::useOpenedWindow<settings::frm動作設定>(m_window->action(ctl::mnu作成日設定),
                                                              run);
        break;
      case Win::Reservations:
        used = qttest::useOpenedWindow<conditions::frm予約勤務>(m_window->action(ctl::mnu予約勤務),
                                                                run);
        break;
      case Win::Unavailable:
        used = qttest::useOpenedWindow<conditions::frm不可勤務>(m_window->action(ctl::mnu不可勤務),
                                                                run);
        break;
      case Win::Staffing:
        used = qttest::useOpenedWindow<conditions::frm要員設定>(m_window->action(ctl::mnu要員設定),
                                                                run);
        break;
      case Win::ShiftTypes:
        used = qttest::useOpenedWindow<conditions::frm勤務種別>(m_window->action(ctl::mnu勤務種別),
                                                                run);
        break;
      case Win::StaffRoster:
        used = qttest::useOpenedWindow<conditions::frm名簿設定>(m_window->action(ctl::mnu名簿設定),
                                                                run);
        break;
      case Win::Tally:
        used = qttest::useOpenedWindow<reports::frm集計>(m_window->action(ctl::mnu集計表), run);
        break;
      default:
        ADD_FAILURE() << "not a window the control window waits for";
    }
    EXPECT_TRUE(used);
    qttest::settle();
  }

  // How each month's conditions were kept, "prefix|origin" (none in a file
  // that records none).
  static QStringList keptOrigins(const QString& file) {
    db::Connection cn;
    if (!cn.OpenReadOnly(file)) return {QStringLiteral("cannot open ") + file};
    if (testdb::dump(cn, QStringLiteral("SELECT name FROM sqlite_master WHERE name = "
                                        "'sys_snapshot_origins'"))
            .isEmpty())
      return {};
    return testdb::dump(
        cn, QStringLiteral("SELECT prefix, origin FROM sys_snapshot_origins ORDER BY 1"));
  }

  static QString daysOf(int month) {
    return QStringLiteral(
               "SELECT ID, substr(日付, 1, 10), 勤務No FROM T_勤務表 WHERE "
               "substr(日付, 1, 7) = '2026-%1' ORDER BY ID, 日付")
        .arg(month, 2, 10, QLatin1Char('0'));
  }
  QStringList storedDays(const QString& file, int month) {
    db::Connection cn;
    if (!cn.OpenReadOnly(file)) return {QStringLiteral("cannot open ") + file};
    return testdb::dump(cn, daysOf(month));
  }

  views::frmMain* m_roster = nullptr;
  QPointer<views::frm既存シフト読込> m_storedMonths;
  QList<QPointer<QWidget>> m_open;
};

bool besideTheControlWindow(Win w) {
  return w == Win::StoredMonths || w == Win::Website || w == Win::Weights || w == Win::BestList ||
         w == Win::Judgement || w == Win::ScriptFunctions || w == Win::Sheet;
}

TEST_P(WindowsLeftUntouched, WriteNothingOfAnotherMonthOrFile) {
  const Row& r = GetParam();
  const QString way = QString::fromUtf8(r.way);
  prepare(r);
  if (HasFatalFailure()) return;
  const QString fileA = m_folder.sampleWard();
  const QString fileB = ward(kOtherWard);
  const bool otherFile = r.change == Change::OtherFile;
  std::map<int, QStringList> daysBefore;
  for (int month : {4, 5, 6}) daysBefore[month] = storedDays(fileA, month);
  FileContents changedA, changedB;
  QStringList originsA, originsB;
  const auto changed = [&] {
    changedA = contentsOf(fileA);
    originsA = keptOrigins(fileA);
    if (otherFile) {
      changedB = contentsOf(fileB);
      originsB = keptOrigins(fileB);
    }
  };

  if (besideTheControlWindow(r.win)) {
    QPointer<QWidget> w = openBeside(r);
    ASSERT_TRUE(w);
    make(r.change);
    if (HasFatalFailure()) return;
    if (w) qttest::saveShot(w, QString::fromUtf8(r.name));
    changed();
    // The stored-months window's own load is its way out.
    if (!(r.win == Win::StoredMonths && r.change == Change::MonthLoad)) leave(w, way);
    qttest::settle();
  } else if (r.win == Win::Settings && r.change != Change::MonthLoad) {
    // The period changed in the window itself, on its dates tab.
    inSettingsWindow(r, [&](QWidget* w) {
      pickJune(static_cast<settings::frm動作設定*>(w), r.change == Change::PeriodChangeFrom16);
      leave(w, way);
    });
    ASSERT_EQ(model::period().RosterMonth, 6);
    changed();
  } else {
    ASSERT_EQ(r.change, Change::MonthLoad) << "the control window waits for the window";
    inSettingsWindow(r, [&](QWidget* w) {
      make(r.change);
      changed();
      leave(w, way);
    });
  }
  if (HasFatalFailure()) return;
  m_ui->shown.clear();
  storeByMenu();
  const int shown = model::period().RosterMonth;
  EXPECT_EQ(shown, r.change == Change::MonthLoad || otherFile ? 5 : 6);

  // Each file as the change left it, but the stored days of the month shown
  // (read below) and, once stored, its conditions kept with it.
  const QString monthTables = QStringLiteral("2026%1_").arg(shown, 2, 10, QLatin1Char('0'));
  const QString origins = QStringLiteral("sys_snapshot_origins");
  const auto skipped = [&](const QString& t) {
    return t == u"T_勤務表" || t.startsWith(monthTables) || t == origins;
  };
  QStringList written;
  if (otherFile) {
    written =
        contentChanges(changedA, contentsOf(fileA), [&](const QString& t) { return t == origins; });
    written += contentChanges(changedB, contentsOf(fileB), skipped);
  } else {
    written = contentChanges(changedA, contentsOf(fileA), skipped);
  }
  // Of how the months' conditions were kept, the store records its own
  // month's alone: kept by a store.
  QStringList stored = otherFile ? originsB : originsA;
  stored.removeIf([&](const QString& row) { return row.startsWith(monthTables); });
  stored << monthTables + QStringLiteral("|1");
  stored.sort();
  EXPECT_EQ(keptOrigins(otherFile ? fileB : fileA), stored);
  if (otherFile) {
    EXPECT_EQ(keptOrigins(fileA), originsA);
  }
  if (r.unavailRekeyed) {
    written.removeAll(QStringLiteral("T_基本設定|-不可_NUM_FLAG=0"));
    written.removeAll(QStringLiteral("T_基本設定|+不可_NUM_FLAG=1"));
  }
  EXPECT_EQ(written, QStringList()) << "written by the window or the store";

  // The stored days: April and May as stored before, June no work; the
  // other ward's May as copied.
  EXPECT_EQ(storedDays(fileA, 4), daysBefore[4]);
  EXPECT_EQ(storedDays(fileA, 5), daysBefore[5]);
  if (otherFile) {
    EXPECT_EQ(storedDays(fileB, 5), daysBefore[5]);
    EXPECT_EQ(storedDays(fileB, 4), daysBefore[4]);
  }
  {
    db::Connection cn;
    ASSERT_TRUE(cn.OpenReadOnly(fileA));
    EXPECT_EQ(testdb::dump(cn, QStringLiteral("SELECT ID, 日付, 勤務No FROM T_勤務表 WHERE "
                                              "substr(日付, 1, 7) = '2026-06' AND 勤務No > 0 "
                                              "AND 予約 = 0")),
              QStringList())
        << "June was never created: it holds its reservations only";
  }

  // The site of the other ward goes into its own folder only.
  if (r.win == Win::Website && way == u"button:作成開始") {
    EXPECT_TRUE(QDir(htmlFolder("a")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot) ||
                !otherFile)
        << "the first ward's folder";
    EXPECT_FALSE(
        QDir(htmlFolder(otherFile ? "b" : "a")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
  }
}

// The rows: each window with each change another window can make while it
// is open, and each way out.
std::vector<Row> rows() {
  struct Beside {
    const char* name;
    Win win;
    int index;
    std::vector<const char*> ways;
  };
  const std::vector<Beside> beside = {
      {"StoredMonths", Win::StoredMonths, 0, {"button:閉じる", "close-box", "esc"}},
      {"Website", Win::Website, 0, {"button:閉じる", "close-box", "esc"}},
      {"Weights", Win::Weights, 0, {"button:キャンセル", "close-box", "esc"}},
      {"BestList", Win::BestList, 0, {"button:閉じる", "close-box", "esc"}},
      {"Judgement", Win::Judgement, 0, {"button:閉じる", "close-box", "esc"}},
      {"ScriptFunctions", Win::ScriptFunctions, 0, {"close-box", "esc"}},
      {"ShiftSheet", Win::Sheet, 1, {"button:シフト表に戻る", "close-box"}},
      {"DaySheet", Win::Sheet, 2, {"close-box"}},
      {"ShiftListSheet", Win::Sheet, 3, {"close-box"}},
      {"TimeBandSheet", Win::Sheet, 4, {"close-box", "esc"}},
      {"PersonSheet", Win::Sheet, 5, {"close-box"}},
  };
  const std::pair<const char*, Change> changes[] = {
      {"AtAMonthLoad", Change::MonthLoad},
      {"AtAPeriodChange", Change::PeriodChange},
      {"AtAPeriodChangeFromThe16th", Change::PeriodChangeFrom16},
      {"AtAnotherFile", Change::OtherFile}};
  const auto wayName = [](std::string_view way) -> std::string {
    if (way == "close-box") return "ByTheCloseBox";
    if (way == "esc") return "ByEsc";
    if (way == "button:シフト表に戻る") return "BackToTheRoster";
    return "ByItsButton";
  };
  // Names that live as long as the test program.
  static std::vector<std::string> names;
  names.reserve(400);
  std::vector<Row> rows;
  const auto add = [&](const std::string& name, Row row) {
    names.push_back(name);
    row.name = names.back().c_str();
    rows.push_back(row);
  };
  for (const Beside& b : beside)
    for (const auto& [changeName, change] : changes)
      for (size_t i = 0; i < b.ways.size(); ++i) {
        // The stored-months window's own load closes it.
        if (b.win == Win::StoredMonths && change == Change::MonthLoad && i > 0) continue;
        add(std::string(b.name) + changeName + wayName(b.ways[i]),
            {nullptr, b.win, b.index, change, b.ways[i]});
      }
  // The website built, and the weights stored before another file.
  add("WebsiteBuiltAtAnotherFile",
      {nullptr, Win::Website, 0, Change::OtherFile, "button:作成開始"});
  add("WebsiteBuiltAtAMonthLoad", {nullptr, Win::Website, 0, Change::MonthLoad, "button:作成開始"});
  add("WeightsStoredBeforeAnotherFile",
      {nullptr, Win::Weights, 0, Change::OtherFile, "button:キャンセル", false, true});

  // The windows the control window waits for, beside the stored-months
  // window: a month load.
  struct Waited {
    const char* name;
    Win win;
    int index;
    std::vector<const char*> ways;
    bool unavailRekeyed = false;
  };
  const std::vector<Waited> waited = {
      {"DatesTab", Win::Settings, 0, {"button:閉じる", "close-box", "esc"}},
      {"CreationTab", Win::Settings, 1, {"button:閉じる", "close-box"}},
      {"FormatTab", Win::Settings, 2, {"button:閉じる", "close-box"}},
      {"HolidayRulesTab", Win::Settings, 3, {"button:閉じる", "close-box"}},
      {"HolidayTableTab", Win::Settings, 4, {"button:閉じる", "close-box"}},
      {"RawDataTab", Win::Settings, 5, {"button:閉じる", "close-box"}},
      {"CustomizeTab", Win::Settings, 6, {"button:閉じる", "close-box"}},
      {"Reservations", Win::Reservations, 0, {"button:キャンセル", "close-box", "esc"}},
      {"Unavailable", Win::Unavailable, 0, {"button:キャンセル", "close-box", "esc"}, true},
      {"Staffing", Win::Staffing, 0, {"button:キャンセル", "close-box", "esc"}},
      {"ShiftTypes", Win::ShiftTypes, 0, {"button:閉じる", "close-box", "esc"}},
      {"StaffRoster", Win::StaffRoster, 0, {"button:閉じる", "close-box", "esc"}},
      {"Tally", Win::Tally, 0, {"button:閉じる", "close-box", "esc"}},
  };
  for (const Waited& w : waited)
    for (const char* way : w.ways)
      add(std::string(w.name) + "AtAMonthLoad" + wayName(way),
          {nullptr, w.win, w.index, Change::MonthLoad, way, w.unavailRekeyed});
  // The period changed on the dates tab itself.
  for (const auto& [changeName, change] :
       {std::pair{"AtAPeriodChange", Change::PeriodChange},
        std::pair{"AtAPeriodChangeFromThe16th", Change::PeriodChangeFrom16}})
    for (const char* way : {"button:閉じる", "close-box", "esc"})
      add(std::string("DatesTabItself") + changeName + wayName(way),
          {nullptr, Win::Settings, 0, change, way});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsLeftUntouched, testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// 個人不可設定 left untouched on the sample ward, whose unavailable shifts
// are written once in the window's own keying at that close: what that
// write tells is not delivered to the window on its way out, so it is not
// read again while it goes (here the pump runs the pending deletions, as a
// window system's may).
class UnavailableWindowLeft : public apptest::SampleWardProgram,
                              public testing::WithParamInterface<const char*> {};

TEST_P(UnavailableWindowLeft, GoesWithoutReadingItselfAgain) {
  const QString way = QString::fromUtf8(GetParam());
  startAndOpenTheSample();
  m_ui->onDoEvents = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
  QPointer<QWidget> left;
  EXPECT_TRUE(qttest::useOpenedWindow<conditions::frm不可勤務>(
      m_window->action(ctl::mnu不可勤務), [&](conditions::frm不可勤務* w) {
        left = w;
        if (way == u"close-box")
          qttest::closeByTitleBar(w);
        else
          QTest::mouseClick(w->cmd閉じる[1], Qt::LeftButton);
      }));
  qttest::settle();
  m_ui->onDoEvents = nullptr;
  EXPECT_FALSE(left) << "the window is gone";
  EXPECT_EQ(rows(QStringLiteral("SELECT 不可_NUM_FLAG FROM T_基本設定")), QStringList{"1"})
      << "written in the window's keying";
}

INSTANTIATE_TEST_SUITE_P(Ways, UnavailableWindowLeft, testing::Values("cancel", "close-box"),
                         [](const auto& info) {
                           return std::string(info.param) == "cancel" ? "ByCancel"
                                                                      : "ByTheCloseBox";
                         });
