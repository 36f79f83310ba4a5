// One table over the loads of the period's data (the start, シフト表読込,
// the period change, 強制更新, 拡張シフト表の読込) × {another program holds
// the file during the load only; the file lacks the saved query the load
// reads}: the period and the roster shown before the load stay, the user is
// told what could not be read, and シフト表保存 is refused, naming the
// load, with nothing stored. A load that opens a file makes a query the
// file lacks again, as the upgrade at open makes its missing tables: the
// load then goes through.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "common/cp932.h"
#include "db/catalog.h"
#include "db/db_recordsets.h"
#include "model/period_load.h"
#include "settings/date_tab.h"
#include "support/damaged_files.h"
#include "support/failed_loads.h"
#include "views/roster_option_bar.h"
#include "views/stored_months_window.h"

namespace apptest {
namespace {

using testsupport::LoadFailure;
namespace ctl = app::ctl;

// The failure of a load, from a moment of it to its end: at once, or from
// the first step after the progress text `from` shows.
class FailureDuring {
 public:
  FailureDuring(LoadFailure how, QString file, QString query, ui::ScriptedUi& ui, QString from = {})
      : m_how(how), m_file(std::move(file)), m_query(std::move(query)), m_ui(ui) {
    if (from.isEmpty()) {
      begin();
      return;
    }
    m_watching = true;
    m_ui.onDoEvents = [this, from] {
      if (m_failing || m_done) return;
      for (const ui::ScriptedUi::Shown& s : m_ui.shown)
        if (s.kind == u"splash" && s.text.contains(from)) {
          begin();
          return;
        }
    };
  }
  ~FailureDuring() { end(); }
  FailureDuring(const FailureDuring&) = delete;
  FailureDuring& operator=(const FailureDuring&) = delete;

  // The load is over.
  void end() {
    m_done = true;
    if (std::exchange(m_watching, false)) m_ui.onDoEvents = nullptr;
    if (m_failing) m_failing->loadDone();
  }
  bool began() const { return m_failing.has_value(); }

 private:
  void begin() { m_failing.emplace(m_how, m_file, m_query); }

  LoadFailure m_how;
  QString m_file, m_query;
  ui::ScriptedUi& m_ui;
  std::optional<testsupport::FailingLoad> m_failing;
  bool m_done = false;
  bool m_watching = false;  // the steps of the load are watched for `from`
};

class PeriodLoadThatFails;

// A load of the table.
struct PeriodLoadRow {
  const char* name;
  // The saved query the load reads.
  QString query;
  // The load opens its file: the upgrade at open makes the query again.
  bool opensTheFile;
  // What the program shows before the load, as the user left it.
  std::function<void(PeriodLoadThatFails&)> before;
  // The load as the user runs it, failing as `how` says.
  std::function<void(PeriodLoadThatFails&, LoadFailure how)> load;
};

struct PeriodLoadCase {
  const PeriodLoadRow* row;
  LoadFailure failure;
};
void PrintTo(const PeriodLoadCase& c, std::ostream* os) {
  *os << c.row->name << '_' << testsupport::loadFailureName(c.failure);
}

// The period and the roster as the program holds and shows them.
struct Shown {
  int year, month, days, members, shifts;
  QStringList memberIds, sheet;
  std::vector<int32_t> days0;
  // The roster window's captions; none before the window is made.
  QStringList caption;
  bool operator==(const Shown& o) const {
    return std::tie(year, month, days, members, shifts, memberIds, sheet, days0) ==
               std::tie(o.year, o.month, o.days, o.members, o.shifts, o.memberIds, o.sheet,
                        o.days0) &&
           (caption.isEmpty() || o.caption.isEmpty() || caption == o.caption);
  }
};
void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.year << '/' << s.month << ' ' << s.days << " days, " << s.members << " members ["
      << s.memberIds.join(u',').toStdString() << "], " << s.shifts << " shifts, caption "
      << s.caption.join(u' ').toStdString() << ", sheet "
      << s.sheet.mid(0, 40).join(u' ').toStdString();
}

class PeriodLoadThatFails : public SampleWardProgram,
                            public testing::WithParamInterface<PeriodLoadCase> {
 public:
  using SampleWardProgram::changeSample;
  using SampleWardProgram::create;
  using SampleWardProgram::pickMonth;
  using SampleWardProgram::startAndOpenTheSample;
  void start() {
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  }
  QString base() const { return m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde")); }
  ui::ScriptedUi& ui() { return *m_ui; }
  app::frm勤務管理& control() { return *m_window; }
  std::unique_ptr<app::frm勤務管理>& window() { return m_window; }
  ProgramFolderCopy& folder() { return m_folder; }

  static Shown shown() {
    const model::PeriodState& p = model::period();
    Shown s{p.RosterYear, p.RosterMonth, p.Day_Cnt, p.Member_Cnt, p.Shift_Cnt, {}, {}, {}, {}};
    for (int m = 1; m <= p.Member_Cnt; ++m) {
      s.memberIds << p.MemberList.get(m, model::membercol::Id).toString();
      for (int d = 1; d <= p.Day_Cnt; ++d) s.days0.push_back(p.Time_Table[m][d]);
    }
    const grid::Grid& g = sheet();
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 0; c < g.cols(); ++c) s.sheet << g.text(r, c);
    // The month shown; that the file holds another is the caption's note.
    if (auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain")))
      s.caption = QStringList{roster->frMain->lbl基準開始年月->text().section(u'（', 0, 0),
                              roster->frMain->lbl作成開始日->text()};
    return s;
  }
  // What a load that fails from a step of the start found, when the test
  // cannot see it before.
  std::optional<Shown> atFailure;
};

// The stored-months window of the file menu, April picked, 読み込み; the
// failure from the click to the load's end.
void loadApril(PeriodLoadThatFails& t, LoadFailure how) {
  qttest::whenShown<views::frm既存シフト読込>([&t, how](views::frm既存シフト読込* window) {
    QTreeWidget* list = window->ListV;
    const QList<QTreeWidgetItem*> items =
        list->findItems(QStringLiteral("2026/04/01"), Qt::MatchExactly, 1);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
    {
      FailureDuring failing(how, t.folder().sampleWard(), QStringLiteral("Q_勤務表"), t.ui());
      QTest::mouseClick(window->cmd読み込み, Qt::LeftButton);
    }
    if (window->isVisible()) QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  t.control().action(ctl::mnuシフト表読込)->trigger();
  qttest::settle();
}

// June picked on the dates tab of 各種設定 (the file's once picked), 閉じる:
// the failure from the close to the end of the reload that follows the
// window.
void changeToJune(PeriodLoadThatFails& t, LoadFailure how) {
  std::optional<FailureDuring> failing;
  t.pickMonth(6, {}, [&] {
    failing.emplace(how, t.folder().sampleWard(), QStringLiteral("Q_勤務表"), t.ui());
  });
  qttest::settle();
  EXPECT_TRUE(failing && failing->began());
}

// 強制更新 of the option menu, failing from its start.
void forcedRefresh(PeriodLoadThatFails& t, LoadFailure how) {
  FailureDuring failing(how, t.folder().sampleWard(), QStringLiteral("Q_勤務表"), t.ui());
  t.control().action(ctl::mnu強制情報更新)->trigger();
  qttest::settle();
}

// 拡張シフト表の読込 of the sample ward, whose newest month is loaded with
// it: held from that month's load, or lacking the query from the start.
void openTheSample(PeriodLoadThatFails& t, LoadFailure how) {
  FailureDuring failing(
      how, t.folder().sampleWard(), QStringLiteral("Q_勤務表"), t.ui(),
      how == LoadFailure::HeldDuringLoad ? QStringLiteral("シフト表を読み込み中") : QString());
  qttest::whenModal<QDialog>([](QDialog* d) {
    auto* w = dynamic_cast<app::frm作成例*>(d);
    ASSERT_NE(w, nullptr);
    w->lst作成例->setCurrentRow(0);
    w->cmd閉じる[0]->click();
  });
  t.control().action(ctl::mnu作成例の読込)->trigger();
  qttest::settle();
}

// The program started on its own database: held from the step after the
// settings are read through the start's refresh, or lacking the query from
// before the start.
void startTheProgram(PeriodLoadThatFails& t, LoadFailure how) {
  std::optional<FailureDuring> failing;
  size_t began = 0;  // the steps shown before the failure began
  if (how == LoadFailure::QueryMissing) {
    failing.emplace(how, t.base(), QStringLiteral("Q_勤務表"), t.ui());
  } else {
    // The settings read, their splash goes: the refresh is next.
    t.ui().onDoEvents = [&t, &failing, &began, how] {
      const auto& shown = t.ui().shown;
      const auto read = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.kind == u"bootProgress" && s.text.endsWith(QStringLiteral("基本設定値読込"));
      });
      const bool settingsRead = std::any_of(
          read, shown.end(), [](const auto& s) { return s.kind == u"splash" && s.text.isEmpty(); });
      if (failing) {
        // The refresh is over once the boot splash goes.
        if (std::any_of(shown.begin() + static_cast<std::ptrdiff_t>(began), shown.end(),
                        [](const auto& s) { return s.kind == u"boot" && s.text.isEmpty(); }))
          failing->end();
        return;
      }
      if (!settingsRead) return;
      // What the refresh finds: the settings read, no roster yet.
      t.atFailure = PeriodLoadThatFails::shown();
      began = shown.size();
      failing.emplace(how, t.base(), QString(), t.ui());
    };
  }
  t.start();
  if (failing) failing->end();
  t.ui().onDoEvents = nullptr;
  qttest::settle();
}

// シフト表作成 of the control window, failing from its start.
void createRoster(PeriodLoadThatFails& t, LoadFailure how) {
  FailureDuring failing(how, t.folder().sampleWard(), QStringLiteral("Q_勤務表"), t.ui());
  t.create();
}

const PeriodLoadRow kRows[] = {
    {"Start", QStringLiteral("Q_勤務表"), true, [](PeriodLoadThatFails&) {}, startTheProgram},
    {"StoredMonthLoad", QStringLiteral("Q_勤務表"), false,
     [](PeriodLoadThatFails& t) { t.startAndOpenTheSample(); }, loadApril},
    {"PeriodChange", QStringLiteral("Q_勤務表"), false,
     [](PeriodLoadThatFails& t) { t.startAndOpenTheSample(); }, changeToJune},
    {"ForcedRefresh", QStringLiteral("Q_勤務表"), false,
     [](PeriodLoadThatFails& t) { t.startAndOpenTheSample(); }, forcedRefresh},
    {"Creation", QStringLiteral("Q_勤務表"), false,
     [](PeriodLoadThatFails& t) { t.startAndOpenTheSample(); }, createRoster},
    {"RosterFileOpen", QStringLiteral("Q_勤務表"), true,
     [](PeriodLoadThatFails& t) {
       t.changeSample(QStringLiteral("UPDATE T_設定値 SET 最新シフト自動読込 = -1"));
       t.start();
     },
     openTheSample},
};

std::vector<PeriodLoadCase> cases() {
  std::vector<PeriodLoadCase> out;
  for (const PeriodLoadRow& row : kRows)
    for (LoadFailure f : {LoadFailure::HeldDuringLoad, LoadFailure::QueryMissing})
      out.push_back({&row, f});
  return out;
}

// Pictures of the roster window and of the last box titled `title`, as a
// user sees them (kept only when pictures are asked for).
void saveShots(const ui::ScriptedUi& ui, const QString& title, const QString& name) {
  if (qttest::shotFolder().isEmpty()) return;
  if (auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain")))
    qttest::saveShot(roster, name + QStringLiteral("_roster"));
  for (auto s = ui.shown.rbegin(); s != ui.shown.rend(); ++s)
    if (s->kind == u"msgBox" && s->title == title) {
      QMessageBox box(QMessageBox::Warning, s->title, s->text, QMessageBox::Ok);
      box.show();
      qttest::saveShot(&box, name + QStringLiteral("_box"));
      box.close();
      return;
    }
}

bool hasQuery(const QString& file, const QString& query) {
  return testsupport::tableRows(file, {query}).filter(QStringLiteral("no such table")).isEmpty();
}

TEST_P(PeriodLoadThatFails, KeepsWhatWasShownTellsAndStoresNothing) {
  const PeriodLoadCase& c = GetParam();
  c.row->before(*this);
  if (HasFatalFailure()) return;
  const Shown before = shown();
  const QString file = c.row->name == std::string("Start") ? base() : m_folder.sampleWard();
  const auto storedDays = [this] {
    return testsupport::tableRows(base(), {QStringLiteral("T_勤務表")}) +
           testsupport::tableRows(m_folder.sampleWard(), {QStringLiteral("T_勤務表")});
  };
  const QStringList stored = storedDays();
  m_ui->shown.clear();

  c.row->load(*this, c.failure);
  if (HasFatalFailure()) return;
  const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
  const Shown kept = atFailure.value_or(before);

  if (c.failure == LoadFailure::QueryMissing && c.row->opensTheFile) {
    // Made again at the open: the load goes through and may be stored.
    EXPECT_TRUE(hasQuery(file, c.row->query));
    EXPECT_TRUE(told.filter(QStringLiteral("読み込めませんでした")).isEmpty())
        << told.join(u'\n').toStdString();
    EXPECT_EQ(model::FailedPeriodLoad(), QString());
    return;
  }
  EXPECT_FALSE(told.filter(QStringLiteral("読み込めませんでした")).isEmpty())
      << "told: " << told.join(u'\n').toStdString();
  EXPECT_EQ(shown(), kept);
  EXPECT_NE(model::FailedPeriodLoad(), QString());
  // June picked is the file's: the roster says that it shows another month.
  if (c.row->name == std::string("PeriodChange")) {
    EXPECT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
    auto* roster = dynamic_cast<views::frmMain*>(views::OpenSheetForm("frmMain"));
    ASSERT_NE(roster, nullptr);
    EXPECT_TRUE(
        roster->frMain->lbl基準開始年月->text().contains(QStringLiteral("ファイルは2026年6月")));
    // One box tells the failure: the settings window's size and tab, which
    // its close could not store, are no command left undone.
    QStringList titles;
    for (const ui::ScriptedUi::Shown& box : m_ui->shown)
      if (box.kind == u"msgBox" && box.title != u"日付変更時のご注意" &&
          box.title != u"テーブル／クエリオープンエラー")
        titles << box.title;
    EXPECT_EQ(titles, QStringList{model::FailedPeriodLoad()}) << told.join(u'\n').toStdString();
  }
  const std::string shot = testing::PrintToString(c);
  saveShots(*m_ui, model::FailedPeriodLoad(), QString::fromStdString(shot));
  // Waiting is the advice only where another program held the file; a file
  // that lacks what was read is said to be read no better by waiting.
  const auto advisesAsItShould = [this, &c](const QString& title) {
    const bool held = c.failure == LoadFailure::HeldDuringLoad;
    for (const auto& box : m_ui->shown) {
      if (box.kind != u"msgBox" || box.title != title) continue;
      EXPECT_EQ(box.text.contains(QStringLiteral("ほかのプログラムの書き込みが終わってから")), held)
          << box.text.toStdString();
      EXPECT_EQ(box.text.contains(QStringLiteral("待っても読み込めません")), !held)
          << box.text.toStdString();
    }
  };
  advisesAsItShould(model::FailedPeriodLoad());

  // The file free again: the store is refused, naming the load.
  const QStringList titles = storeByMenu();
  advisesAsItShould(QStringLiteral("保存できません"));
  saveShots(*m_ui, QStringLiteral("保存できません"), QString::fromStdString(shot) + "_store");
  EXPECT_TRUE(titles.contains(QStringLiteral("保存できません"))) << titles.join(u' ').toStdString();
  EXPECT_FALSE(m_ui->texts(QStringLiteral("msgBox"))
                   .filter(QStringLiteral("「%1」").arg(model::FailedPeriodLoad()))
                   .isEmpty());
  EXPECT_EQ(storedDays(), stored);
  EXPECT_EQ(shown(), kept);
}

using FailedLoadsOfARun = SampleWardProgram;

// Only the first failed open of a run shows its own box: every load that
// fails is told all the same, the second as the first.
TEST_F(FailedLoadsOfARun, AreEachTold) {
  startAndOpenTheSample();
  m_ui->shown.clear();
  for (int load = 1; load <= 2; ++load) {
    {
      testsupport::FailingLoad held(LoadFailure::HeldDuringLoad, m_folder.sampleWard(), {});
      m_window->action(ctl::mnu強制情報更新)->trigger();
    }
    qttest::settle();
    EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")).count(QStringLiteral("強制更新")), load)
        << m_ui->titles(QStringLiteral("msgBox")).join(u' ').toStdString();
    // The run's first failed open has shown its box: the open boxes of the
    // second load are only logged.
    EXPECT_EQ(db::OpenErrShown(), -1);
  }
}

// How a file without one of its saved queries is opened.
struct QueryOpening {
  const char* name;
  bool atStart;  // opened by the start, as the file used last
};
void PrintTo(const QueryOpening& o, std::ostream* os) { *os << o.name; }

class SampleWardWithoutAQuery : public SampleWardProgram,
                                public testing::WithParamInterface<QueryOpening> {};

// A copy of the sample ward without its saved query Q_予約 opens with the
// query made again, named in log.txt: it reads the reservations stored.
TEST_P(SampleWardWithoutAQuery, OpensWithTheQueryMadeAgain) {
  changeSample(QStringLiteral("DROP VIEW Q_予約"));
  ASSERT_FALSE(hasQuery(m_folder.sampleWard(), QStringLiteral("Q_予約")));
  if (GetParam().atStart) {
    {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(m_folder.path(QStringLiteral("Shift/App_Data/shift_db.mde"))));
      ASSERT_TRUE(cn.runNative(QStringLiteral("UPDATE T_設定値 SET 前回使用DB = ?, "
                                              "前回使用DB自動起動 = -1"),
                               {kSampleWard}));
    }
    db::lockfile::releaseUnused();
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  } else {
    startAndOpenTheSample();
  }
  qttest::settle();
  EXPECT_EQ(shell::state().DbName, kSampleWard);
  EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox")).filter(QStringLiteral("Q_予約")).isEmpty())
      << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  const QStringList reserved =
      testsupport::tableRows(m_folder.sampleWard(), {QStringLiteral("Q_予約")});
  EXPECT_FALSE(reserved.isEmpty());
  EXPECT_EQ(reserved.size(),
            testsupport::tableRows(m_folder.sampleWard(), {QStringLiteral("T_Work_予約")}).size());
  EXPECT_TRUE(cp932::decode(testsupport::readBytes(m_folder.path(QStringLiteral("log/log.txt"))))
                  .contains(QStringLiteral("クエリ Q_予約 がなかったため、作り直しました。")));
}

INSTANTIATE_TEST_SUITE_P(Openings, SampleWardWithoutAQuery,
                         testing::Values(QueryOpening{"FromTheFileMenu", false},
                                         QueryOpening{"AtTheStart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Loads, PeriodLoadThatFails, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<PeriodLoadCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
}  // namespace apptest
