// The program run as a user runs it, with a script playing the user:
//   program_journeys first-month PROGRAM_FOLDER
//   program_journeys stored-month PROGRAM_FOLDER
//   program_journeys refused-base PROGRAM_FOLDER
//   program_journeys refused-roster-file PROGRAM_FOLDER ROSTER_FILE
//   program_journeys optimiser-stop PROGRAM_FOLDER ROSTER_FILE
//   program_journeys custom-query-stop PROGRAM_FOLDER ROSTER_FILE
//   program_journeys custom-query-error PROGRAM_FOLDER ROSTER_FILE
//   program_journeys shared-switch PROGRAM_FOLDER SHARED_FOLDER
//   program_journeys shared-backup PROGRAM_FOLDER
//   program_journeys open-and-close PROGRAM_FOLDER [ROSTER_FILE]
//   program_journeys held-base-switch PROGRAM_FOLDER ROSTER_FILE
//   program_journeys roster-file-elsewhere PROGRAM_FOLDER ROSTER_FILE
//   program_journeys held-maintenance PROGRAM_FOLDER SOURCE_FILE
//   program_journeys refused-month PROGRAM_FOLDER ROSTER_FILE
//   program_journeys refused-raw-rows PROGRAM_FOLDER ROSTER_FILE
//   program_journeys member-back-in PROGRAM_FOLDER ROSTER_FILE
//   program_journeys month-reloaded PROGRAM_FOLDER ROSTER_FILE
//   program_journeys hold-roster-file PROGRAM_FOLDER ROSTER_FILE
//   program_journeys open-named PROGRAM_FOLDER FILE_NAME
//   program_journeys delete-named PROGRAM_FOLDER FILE_NAME
//   program_journeys rename-named PROGRAM_FOLDER FILE_NAME
//   program_journeys delete-backup PROGRAM_FOLDER BACKUP_NAME
//   program_journeys replaced-owners PROGRAM_FOLDER ROSTER_FILE
//   program_journeys long-holiday-name PROGRAM_FOLDER ROSTER_FILE
//   program_journeys windows-left-open PROGRAM_FOLDER ROSTER_FILE
//   program_journeys copies-left-open PROGRAM_FOLDER ROSTER_FILE
//   program_journeys later-start-day PROGRAM_FOLDER ROSTER_FILE
//   program_journeys month-then-later-start-day PROGRAM_FOLDER ROSTER_FILE
//   program_journeys later-start-day-again PROGRAM_FOLDER ROSTER_FILE
//   program_journeys readme-ward PROGRAM_FOLDER
//   program_journeys readme-ward-winter PROGRAM_FOLDER
//   program_journeys deleted-type-days PROGRAM_FOLDER ROSTER_FILE
//   program_journeys held-month-load PROGRAM_FOLDER ROSTER_FILE
//   program_journeys leave-window PROGRAM_FOLDER OPENER|WAY
//   program_journeys close-while-waiting PROGRAM_FOLDER
//   program_journeys period-pick-left-open PROGRAM_FOLDER ROSTER_FILE
// Each prints the steps it finished and ends as the program ends (0 after
// its close button, 1 after a refused start), or with 2 and a report when a
// step went wrong. The refused ones and those after shared-backup answer
// every message box and print it; some wait for the test, which puts a file
// of the name they wait for in the program folder once it has done its part.

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <typeinfo>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/program_run.h"
#include "app/sample_window.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/vb_date.h"
#include "conditions/input_dialogs.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"
#include "db/db_connections.h"
#include "export/tally_queries.h"
#include "generator/best_list.h"
#include "journeys/readme_ward.h"
#include "journeys/user_player.h"
#include "model/grid_bridge.h"
#include "model/sheet_grids.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/msg_box_window.h"
#include "qtui/progress_windows.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "reports/tally_window.h"
#include "settings/backup_window.h"
#include "settings/date_tab.h"
#include "settings/holiday_table_tab.h"
#include "settings/maintenance_window.h"
#include "settings/operation_settings_window.h"
#include "support/file_contents.h"
#include "views/best_shift_list_window.h"
#include "views/frm_main.h"
#include "views/optimize_progress_window.h"
#include "views/optimize_weights_window.h"
#include "views/report_sheets.h"
#include "views/roster_grid_pane.h"
#include "views/shift_flag_dialogs.h"
#include "views/stored_months_window.h"
#include "views/swap_list_window.h"

namespace {

using namespace journey;
using namespace Qt::StringLiterals;
namespace ctl = app::ctl;

const QString kSample = QStringLiteral("作成例_一般病棟.mde");
constexpr int kStepLimitMs = 150000;

app::frm勤務管理* control() { return shown<app::frm勤務管理>(); }
views::frmMain* roster() { return shown<views::frmMain>(); }

// The program waits for the user: nothing modal, nothing running.
bool idle() {
  const app::frm勤務管理* c = control();
  return c && !QApplication::activeModalWidget() && !c->cmd停止->isEnabled() &&
         c->button(ctl::cmd勤務表作成)->isEnabled();
}

void chooseItem(QStringView name) { choose(control()->action(name)); }

// How a box is answered: a key pressed, or a button clicked.
using Answer = std::function<void(QMessageBox*)>;
Answer byKey(int key, const QString& text = {}) {
  return [key, text](QMessageBox* box) { pressKey(box, key, text); };
}
// A click on OK, as a user answers a question whose default is キャンセル.
Answer clickOk() {
  return [](QMessageBox* box) { click(box->button(QMessageBox::Ok)); };
}

// A user who reads every message box (printed as "box: title|text", line
// breaks as "/") and answers it, whatever the steps wait for: as given for
// its title, else with Return.
class BoxReader : public QObject {
 public:
  explicit BoxReader(std::map<QString, Answer> answers = {}) : m_answers(std::move(answers)) {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { look(); });
  }
  // Whether a box read so far had this title, or a text that begins so.
  bool saw(const QString& titleOrLead) const {
    return std::any_of(m_read.cbegin(), m_read.cend(), [&](const auto& box) {
      return box.first == titleOrLead || box.second.startsWith(titleOrLead);
    });
  }
  int count() const { return static_cast<int>(m_read.size()); }
  QString lastTitle() const { return m_read.empty() ? QString() : m_read.back().first; }

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == m_answered) return;
    // The user reads the box first: what the program queued before it has
    // run (in the box's event loop) by the time it is answered.
    if (box != m_reading) {
      m_reading = box;
      m_readThrough = false;
      QMetaObject::invokeMethod(
          this, [this] { m_readThrough = true; }, Qt::QueuedConnection);
      return;
    }
    if (!m_readThrough) return;
    m_answered = box;
    m_read.emplace_back(box->windowTitle(), box->text());
    std::printf(
        "box: %s|%s\n", box->windowTitle().toUtf8().constData(),
        box->text().replace(QStringLiteral("\r\n"), QStringLiteral("/")).toUtf8().constData());
    std::fflush(stdout);
    const auto answer = m_answers.find(box->windowTitle());
    if (answer == m_answers.end())
      pressKey(box, Qt::Key_Return);
    else
      answer->second(box);
  }

  std::map<QString, Answer> m_answers;
  std::vector<std::pair<QString, QString>> m_read;
  QPointer<QMessageBox> m_answered;
  QPointer<QMessageBox> m_reading;
  bool m_readThrough = false;
};

// The reader of the journeys that read every box; made in main.
std::unique_ptr<BoxReader>& boxes() {
  static std::unique_ptr<BoxReader> reader;
  return reader;
}

// The program folder, where the test leaves its signals.
QString& programFolder() {
  static QString folder;
  return folder;
}

// The test has done its part (held a file, let it go): a file of that name
// is in the program folder.
bool signalled(const char* name) {
  return QFile::exists(programFolder() + u'/' + QString::fromUtf8(name));
}

// The modal window titled `title` answered with `key`.
Step answer(const char* name, const QString& title, int key, const QString& text = QString()) {
  return {name, [title] { return modalTitled(title) != nullptr; },
          [title, key, text] { pressKey(modalTitled(title), key, text); }};
}

// The stored months window listing a month, and `act` done on it.
Step storedMonthsListed(std::function<void(views::frm既存シフト読込*)> act) {
  return {"the stored months window lists the month",
          [] {
            const auto* w = shown<views::frm既存シフト読込>();
            return w && w->ListV->topLevelItemCount() > 0;
          },
          [act] { act(shown<views::frm既存シフト読込>()); }};
}

// The roster's cell text of member row m (from 1) on day d (from 1).
QString cell(int m, int d) {
  const grid::Grid& g = model::sheets().flxSheet;
  return g.text(g.fixedRows() + m - 1, g.fixedCols() + d - 1);
}

bool rosterFilled() {
  const model::PeriodState& p = model::period();
  int work = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d) work += p.Time_Table[m][d] != 0;
  return p.Member_Cnt > 0 && work > p.Member_Cnt * p.Day_Cnt / 2;
}

// The roster files window lists the sample ward alone: it is chosen (to be
// opened at every start when `automatic`) and OK clicked.
Step sampleWardChosen(bool automatic) {
  return {"the sample chooser lists the sample ward",
          [] {
            auto* w = dynamic_cast<app::frm作成例*>(QApplication::activeModalWidget());
            return w && w->lst作成例->count() == 1;
          },
          [automatic] {
            auto* w = dynamic_cast<app::frm作成例*>(QApplication::activeModalWidget());
            click(w->lst作成例->viewport(),
                  w->lst作成例->visualItemRect(w->lst作成例->item(0)).center());
            if (automatic) click(w->chk次回自動起動);
            click(w->cmd閉じる[0]);
          }};
}

// Start on the sample ward, create its roster and save it; then `then`.
std::vector<Step> createAndSave(std::function<void()> then) {
  return {
      answer("the sample ward's hint", QStringLiteral("作成例読込完了"), Qt::Key_Return),
      {"the sample ward is open",
       [] { return idle() && shell::state().DbName == kSample && roster(); },
       [] { click(control()->button(ctl::cmd勤務表作成)); }},
      answer("the creation run reports its end", QStringLiteral("作成完了"), Qt::Key_Return),
      {"the creation run ends with a filled roster",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      answer("the save asks to add the month", QStringLiteral("確認"), Qt::Key_Return),
      answer("the save is done", QStringLiteral("保存"), Qt::Key_Return),
      {"the roster is saved", [] { return idle() && shell::state().ShiftUnsaved == 0; },
       std::move(then)},
  };
}

// Start on the folder with the sample ward, open it from the file menu,
// create its roster, save it, switch the automatic load of the latest
// month on, close.
std::vector<Step> firstMonth() {
  std::vector<Step> steps = {
      {"the control window waits", idle, [] { chooseItem(ctl::mnu作成例の読込); }},
      sampleWardChosen(true),
  };
  for (Step& step : createAndSave([] { chooseItem(ctl::mnuシフト表読込); }))
    steps.push_back(std::move(step));
  steps.push_back(storedMonthsListed([](views::frm既存シフト読込* w) {
    click(w->chk最新シフト自動読込);
    click(w->cmd閉じる);
  }));
  steps.push_back({"the stored months window is closed",
                   [] { return idle() && !shown<views::frm既存シフト読込>(); },
                   [] { click(control()->button(ctl::cmd閉じる)); }});
  return steps;
}

using Roster = decltype(model::PeriodState::Time_Table);

// What a journey did, for its later steps.
struct Changes {
  QString edited;       // the shift chosen for member row 1 on day 1
  Roster before;        // the roster before the exchange
  int boxesBefore = 0;  // the message boxes read before a command
};
Changes& changes() {
  static Changes c;
  return c;
}

// The roster's cells that differ from `before`, as (member row, day).
std::vector<std::pair<int, int>> changedCells(const Roster& before) {
  const model::PeriodState& p = model::period();
  std::vector<std::pair<int, int>> cells;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (p.Time_Table[m][d] != before[m][d]) cells.emplace_back(m, d);
  return cells;
}

// Prints a roster cell as "ID|day|shift number" for the test to find in
// the saved file.
void report(const char* what, int m, int d) {
  std::printf("%s: %d|%d|%d\n", what, common::GetMemberIdFromRow(m), d,
              static_cast<int>(model::period().Time_Table[m][d]));
  std::fflush(stdout);
}

// Member row 1, day 1 of the roster grid.
QPoint firstCell(qtui::GridView* view) {
  const grid::Grid& g = view->grid();
  return view->cellRect(g.fixedRows(), g.fixedCols()).center();
}

views::frmリストボックス_交換* exchangeList() {
  return dynamic_cast<views::frmリストボックス_交換*>(QApplication::activeModalWidget());
}

// The first line of the list that names an exchange.
QListWidgetItem* firstExchange(const views::frmリストボックス_交換* w) {
  for (int i = 0; i < w->lstItem->count(); ++i)
    if (w->lstItem->item(i)->text().count(u'\t') >= 8) return w->lstItem->item(i);
  return nullptr;
}

bool twoCellsOfOneDayExchanged() {
  const auto cells = changedCells(changes().before);
  if (cells.size() != 2) return false;
  const auto [a, dayA] = cells[0];
  const auto [b, dayB] = cells[1];
  const Roster& before = changes().before;
  const Roster& now = model::period().Time_Table;
  return dayA == dayB && now[a][dayA] == before[b][dayA] && now[b][dayA] == before[a][dayA];
}

// A double click on member row 1, day 1 of the roster grid.
void editFirstCell() {
  qtui::GridView* view = roster()->picSheet->flxSheet;
  doubleClick(view->viewport(), firstCell(view));
}

// The shift picker: the first shift (not the day off) that differs from the
// cell's, and OK.
Step anotherShiftChosen() {
  return {"the shift picker offers the shifts",
          [] { return dynamic_cast<conditions::frm入力_略称*>(QApplication::activeModalWidget()); },
          [] {
            auto* w = dynamic_cast<conditions::frm入力_略称*>(QApplication::activeModalWidget());
            QComboBox* list = w->cmb勤務名リスト;
            for (int i = 1; i < list->count() && changes().edited.isEmpty(); ++i)
              if (const QString shift = list->itemText(i);
                  !shift.isEmpty() && shift != model::period().RestMark && shift != cell(1, 1)) {
                list->setCurrentIndex(i);
                changes().edited = shift;
              }
            click(w->Cmd[0]);
          }};
}

bool firstCellEdited() {
  return idle() && !changes().edited.isEmpty() && cell(1, 1) == changes().edited &&
         shell::state().ShiftUnsaved != 0;
}

// Start again: the sample ward and its latest stored month open by
// themselves. Open that month from the file menu, choose another shift for
// a cell, exchange two cells from the list of possible exchanges, close and
// save at the question.
std::vector<Step> storedMonth() {
  return {
      {"the start opens the sample ward's stored month",
       [] {
         return idle() && roster() && shell::state().DbName == kSample && rosterFilled() &&
                shell::state().ShiftUnsaved == 0;
       },
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed([](views::frm既存シフト読込* w) {
        QTreeWidgetItem* month = w->ListV->topLevelItem(0);
        click(w->ListV->viewport(), w->ListV->visualItemRect(month).center());
        click(w->cmd読み込み);
      }),
      {"the month is loaded and its window gone",
       [] { return idle() && !shown<views::frm既存シフト読込>() && rosterFilled(); },
       editFirstCell},
      anotherShiftChosen(),
      {"the cell shows the chosen shift", firstCellEdited,
       [] { chooseItem(ctl::mnu交換可能勤務一覧); }},
      answer("the exchange check asks for a member", QStringLiteral("入替可能判定"),
             Qt::Key_Return),
      {"the exchange list offers an exchange",
       [] {
         return exchangeList() && exchangeList()->frItem->isEnabled() &&
                firstExchange(exchangeList());
       },
       [] {
         // The check has read the roster from the grid.
         if (common::GetShiftAbbr(model::period().Time_Table[1][1]) != changes().edited)
           fail(QStringLiteral("the exchange list"),
                QStringLiteral("the edit is not in the roster"));
         report("edited", 1, 1);
         changes().before = model::period().Time_Table;
         QListWidget* list = exchangeList()->lstItem;
         click(list->viewport(), list->visualItemRect(firstExchange(exchangeList())).center());
       }},
      {"the exchange button is on",
       [] { return exchangeList() && exchangeList()->cmdOk[0]->isEnabled(); },
       [] { click(exchangeList()->cmdOk[0]); }},
      answer("the exchange is confirmed", QStringLiteral("勤務交換"), Qt::Key_Return),
      {"two cells of one day are exchanged",
       [] {
         return exchangeList() && exchangeList()->cmdOk[1]->isEnabled() &&
                twoCellsOfOneDayExchanged();
       },
       [] {
         for (const auto& [m, d] : changedCells(changes().before)) report("exchanged", m, d);
         click(exchangeList()->cmdOk[2]);
       }},
      answer("the exchange check asks for the next member", QStringLiteral("入替可能判定"),
             Qt::Key_Escape),
      {"the control window waits with the roster unsaved",
       [] { return idle() && shell::state().ShiftUnsaved != 0; },
       [] { click(control()->button(ctl::cmd閉じる)); }},
      answer("the close asks to save", QStringLiteral("保存確認"), Qt::Key_Y, QStringLiteral("y")),
      answer("the save asks to replace the month", QStringLiteral("既存データあり"),
             Qt::Key_Return),
      answer("the save is done", QStringLiteral("保存"), Qt::Key_Return),
  };
}

// The optimiser's window watched as a user's eye follows it while a long
// random exchange runs: whether it stays one window, shown, from its first
// showing to the end of the run, and which round the run is at (from the
// splash "ランダム入替中 i/n"). Once the window is fully painted and a few
// rounds have passed, it clicks 中止 once.
class OptimiserWatch : public QObject {
 public:
  OptimiserWatch() {
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
  }
  void start() { m_timer.start(); }
  bool clicked() const { return m_clickRound > 0; }
  void report() const {
    std::printf("optimiser window: replaced %d, hidden %d\n", m_replaced, m_hidden);
    std::printf("rounds: clicked at %d, last %d of %d\n", m_clickRound, m_round, m_rounds);
    std::fflush(stdout);
  }

 private:
  // The round that the splash names, 0 when none.
  void readRound() {
    const QString lead = QStringLiteral("ランダム入替中 ");
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QLabel* label : top->findChildren<QLabel*>())
        if (top->isVisible() && label->text().startsWith(lead)) {
          const QStringList parts = label->text().mid(lead.size()).split(u'/');
          if (parts.size() != 2) continue;
          m_round = std::max(m_round, parts[0].toInt());
          m_rounds = parts[1].toInt();
        }
  }
  void look() {
    readRound();
    views::frm最適化* w = views::optimizeWindow();
    if (!m_seen) {
      m_seen = w && w->isVisible();
      m_window = w;
      return;
    }
    if (m_ended) return;
    // Unloaded after the stop: the run is over.
    if (!w && clicked()) {
      m_ended = true;
      return;
    }
    if (w != m_window) {
      ++m_replaced;
      m_window = w;
    }
    if (!w) return;
    if (!w->isVisible()) ++m_hidden;
    if (!clicked() && m_round >= 5 && w->windowOpacity() >= 1.0) {
      click(w->cmd中止);
      m_clickRound = m_round;
    }
  }

  QTimer m_timer;
  QPointer<views::frm最適化> m_window;
  bool m_seen = false, m_ended = false;
  int m_replaced = 0, m_hidden = 0, m_round = 0, m_rounds = 0, m_clickRound = 0;
};

// Made once the application runs, and left to the end of the process.
OptimiserWatch& optimiserWatch() {
  static OptimiserWatch* watch = new OptimiserWatch;
  return *watch;
}

// Start on the sample ward, create its roster, then a random exchange of
// 9999 rounds from the optimiser's launcher, stopped with 中止 and Yes;
// close without saving.
std::vector<Step> optimiserStop() {
  return {
      answer("the sample ward's hint", QStringLiteral("作成例読込完了"), Qt::Key_Return),
      {"the sample ward is open", [] { return idle() && roster(); },
       [] { click(control()->button(ctl::cmd勤務表作成)); }},
      answer("the creation run reports its end", QStringLiteral("作成完了"), Qt::Key_Return),
      {"the creation run ends with a filled roster", [] { return idle() && rosterFilled(); },
       [] { choose(control()->action(ctl::mnuOptimize, 2)); }},
      {"the launcher is open",
       [] {
         auto* w = shown<views::frm最適化荷重設定>();
         return w && w->cmd試行回数->lineEdit();
       },
       [] {
         auto* w = shown<views::frm最適化荷重設定>();
         QLineEdit* count = w->cmd試行回数->lineEdit();
         QCoreApplication::postEvent(
             count, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier));
         for (const QChar c : QStringLiteral("9999")) {
           QCoreApplication::postEvent(
               count, new QKeyEvent(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QString(c)));
           QCoreApplication::postEvent(
               count, new QKeyEvent(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier, QString(c)));
         }
         click(w->cmd最適化[2]);
         optimiserWatch().start();
       }},
      answer("the stop asks", QStringLiteral("中止確認"), Qt::Key_Y, QStringLiteral("y")),
      answer("the exchange reports its end", QStringLiteral("ランダム入替完了"), Qt::Key_Return),
      {"the control window waits with the roster unsaved",
       [] { return idle() && shell::state().ShiftUnsaved != 0; },
       [] {
         optimiserWatch().report();
         click(control()->button(ctl::cmd閉じる));
       }},
      answer("the close asks to save", QStringLiteral("保存確認"), Qt::Key_N, QStringLiteral("n")),
  };
}

// The message box on top when its text begins with `lead`, read out as
// "box: title|text" (line breaks as "/") and answered with `button`.
Step boxSaying(const char* name, const QString& lead, QMessageBox::StandardButton button) {
  const auto box = [lead] {
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b && b->isVisible() && b->text().startsWith(lead) ? b : nullptr;
  };
  return {
      name, [box] { return box() != nullptr; },
      [box, button] {
        QMessageBox* b = box();
        std::printf(
            "box: %s|%s\n", b->windowTitle().toUtf8().constData(),
            b->text().replace(QStringLiteral("\r\n"), QStringLiteral("/")).toUtf8().constData());
        std::fflush(stdout);
        click(b->button(button));
      }};
}

// Start on the program's own database, choose the shared folder in the
// maintenance window's database tab and agree to the share file's update;
// close.
std::vector<Step> sharedSwitch(const QString& folder) {
  return {
      {"the control window waits", idle, [] { choose(control()->action(ctl::mnu保守タブ, 0)); }},
      {"the maintenance window is open",
       [] { return shown<settings::frm保守>() && !QApplication::activeModalWidget(); },
       [folder] {
         auto* w = shown<settings::frm保守>();
         // The folder dialog, answered as the user would pick the folder.
         w->chooseFolder = [folder](const QString&, const QString&) { return folder; };
         click(w->cmd共有データベース指定[0]);
       }},
      {"the share file's update asks",
       [] {
         return qobject_cast<qtui::MsgBoxWindow*>(
             modalTitled(QStringLiteral("共有ファイルパスの更新")));
       },
       [] {
         click(qobject_cast<qtui::MsgBoxWindow*>(QApplication::activeModalWidget())->button(0));
       }},
      {"the program works on the shared database",
       [folder] {
         return shell::state().SharePath == folder && shown<settings::frm保守>() &&
                !QApplication::activeModalWidget();
       },
       [] { click(shown<settings::frm保守>()->cmdClose[0]); }},
      {"the maintenance window is closed", [] { return idle() && !shown<settings::frm保守>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// The backup window while no question is open.
settings::frmバックアップ* backupWindow() {
  return QApplication::activeModalWidget() ? nullptr : shown<settings::frmバックアップ>();
}

// Start again, make a manual backup in the backup window and restore it;
// close. The base database the start found is printed as "base: path".
std::vector<Step> sharedBackup() {
  return {
      {"the control window waits", [] { return idle() && roster(); },
       [] {
         const shell::ShellState& s = shell::state();
         std::printf("base: %s/%s\n", s.DbBasePath.toUtf8().constData(),
                     s.DbNameOrg.toUtf8().constData());
         std::fflush(stdout);
         chooseItem(ctl::mnuBackup);
       }},
      {"the backup window is open", [] { return backupWindow() != nullptr; },
       [] { click(backupWindow()->cmdSave); }},
      boxSaying("the manual backup reports", QStringLiteral("手動バックアップ完了！"),
                QMessageBox::Ok),
      {"the backup made is selected",
       [] {
         const settings::frmバックアップ* w = backupWindow();
         return w && !w->txtSelect->text().isEmpty() && w->cmd復元->isEnabled();
       },
       [] { click(backupWindow()->cmd復元); }},
      boxSaying("the restore asks", QStringLiteral("バックアップデータベース [ "), QMessageBox::Ok),
      boxSaying("the restore reports", QStringLiteral("復元完了！"), QMessageBox::Ok),
      {"the backup window waits", [] { return backupWindow() != nullptr; },
       [] { click(backupWindow()->cmdClose[0]); }},
      {"the backup window is closed", [] { return idle() && !shown<settings::frmバックアップ>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// The line of the backup window's list that names `name`.
QListWidgetItem* listedBackup(const QString& name) {
  const settings::frmバックアップ* w = backupWindow();
  const auto found =
      w ? w->lstBackup->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
  return found.isEmpty() ? nullptr : found.first();
}

// Start (its automatic backup prunes the copies beyond the generations
// kept); in the backup window the backup `name` clicked, then 削除 (agreed
// to); once answered, whether the list still holds `name` is printed as
// "listed: yes" or "no", and the window and the program are closed.
std::vector<Step> deleteBackup(const QString& name) {
  return {
      {"the control window waits", [] { return idle() && roster(); },
       [] { chooseItem(ctl::mnuBackup); }},
      {"the backup window lists the backup", [name] { return listedBackup(name) != nullptr; },
       [name] {
         const settings::frmバックアップ* w = backupWindow();
         click(w->lstBackup->viewport(), w->lstBackup->visualItemRect(listedBackup(name)).center());
       }},
      {"the backup is chosen",
       [name] {
         const settings::frmバックアップ* w = backupWindow();
         return w && w->txtSelect->text() == name && w->cmd削除->isEnabled();
       },
       [] { click(backupWindow()->cmd削除); }},
      {"the deletion is answered",
       [name] { return backupWindow() && (boxes()->count() > 1 || !listedBackup(name)); },
       [name] {
         std::printf("listed: %s\n", listedBackup(name) ? "yes" : "no");
         std::fflush(stdout);
         click(backupWindow()->cmdClose[0]);
       }},
      {"the backup window is closed", [] { return idle() && !shown<settings::frmバックアップ>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// A start on a base database that the start refuses: the program is to end
// by itself after its message.
std::vector<Step> refusedBase() { return {}; }

// A start with a roster file on the command line that the start refuses:
// the program goes on with its own database; close.
std::vector<Step> refusedRosterFile() {
  return {
      {"the control window waits on the program's own database",
       [] { return idle() && roster() && shell::state().DbName == u"shift_db.mde"; },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// Prints where the program is: its database and the roster window's title.
void reportWhere() {
  std::printf("on: %s\ntitle: %s\n", shell::state().DbName.toUtf8().constData(),
              roster() ? roster()->windowTitle().toUtf8().constData() : "");
  std::fflush(stdout);
}

// The start waits, on whichever database it took; close.
std::vector<Step> openAndClose() {
  return {{"the control window waits", [] { return idle() && roster(); },
           [] {
             reportWhere();
             click(control()->button(ctl::cmd閉じる));
           }}};
}

// The roster file named on the command line is open, its hint read.
Step rosterFileOpen(std::function<void()> act) {
  return {"the roster file is open",
          [] { return idle() && roster() && boxes()->saw(u"作成例読込完了"_s); }, std::move(act)};
}

// `first` (ending with a step whose act edits member row 1 on day 1), then
// another shift for that cell, シフト表保存, close; the cell stored is
// printed as "edited: ".
std::vector<Step> thenEditSaveAndClose(std::vector<Step> first) {
  first.push_back(anotherShiftChosen());
  first.push_back({"the cell shows the chosen shift", firstCellEdited,
                   [] { chooseItem(ctl::mnuシフト表保存); }});
  first.push_back(
      {"the roster is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了"_s); },
       [] {
         report("edited", 1, 1);
         reportWhere();
         click(control()->button(ctl::cmd閉じる));
       }});
  return first;
}

// Start on a roster file. Once the test holds the program's own database
// ("held"), 既定のデータベース; once it has let go ("released"), another
// shift for member row 1 on day 1, シフト表保存, close.
std::vector<Step> heldBaseSwitch() {
  return thenEditSaveAndClose({
      rosterFileOpen({}),
      {"the test holds the program's own database", [] { return idle() && signalled("held"); },
       [] { chooseItem(ctl::mnu既定のデータベース); }},
      {"the switch is answered", [] { return idle() && boxes()->saw(u"既定のデータベース"_s); },
       reportWhere},
      {"the test has let the database go", [] { return idle() && signalled("released"); },
       editFirstCell},
  });
}

// Start on a roster file and keep it open; once another program has tried
// it ("tried"), another shift for member row 1 on day 1, シフト表保存, close.
std::vector<Step> holdRosterFile() {
  return thenEditSaveAndClose({
      rosterFileOpen({}),
      {"the other program has tried the file", [] { return idle() && signalled("tried"); },
       editFirstCell},
  });
}

// April of the stored months window picked and 読み込み clicked.
void loadApril(views::frm既存シフト読込* w) {
  const QList<QTreeWidgetItem*> april = w->ListV->findItems(u"2026/04/01"_s, Qt::MatchExactly, 1);
  if (april.isEmpty()) return;
  click(w->ListV->viewport(), w->ListV->visualItemRect(april.first()).center());
  click(w->cmd読み込み);
}

void printShownMonth() {
  std::printf("shown: %d/%d\n", model::period().RosterYear, model::period().RosterMonth);
  std::fflush(stdout);
}

// Start on a roster file; シフト表読込 of April while another program holds
// the file ("held"): the load tells what it could not read; シフト表保存
// then is refused. Once the file is free again ("released"), April loaded
// again and stored; close.
std::vector<Step> heldMonthLoad() {
  return {
      rosterFileOpen([] { chooseItem(ctl::mnuシフト表読込); }),
      storedMonthsListed([](views::frm既存シフト読込*) {}),
      {"the test holds the roster file",
       [] { return shown<views::frm既存シフト読込>() && signalled("held"); },
       [] { loadApril(shown<views::frm既存シフト読込>()); }},
      {"the load tells what it could not read",
       [] {
         return shown<views::frm既存シフト読込>() && !QApplication::activeModalWidget() &&
                boxes()->saw(u"データを読み込めませんでした。"_s);
       },
       [] {
         printShownMonth();
         click(shown<views::frm既存シフト読込>()->cmd閉じる);
       }},
      {"the stored months window is closed",
       [] { return idle() && !shown<views::frm既存シフト読込>(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"the store is refused", [] { return idle() && boxes()->saw(u"保存できません"_s); },
       printShownMonth},
      {"the test has let the file go", [] { return idle() && signalled("released"); },
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed(loadApril),
      {"April is loaded",
       [] {
         return idle() && !shown<views::frm既存シフト読込>() && model::period().RosterMonth == 4;
       },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"April is stored", [] { return idle() && boxes()->saw(u"保存完了！"_s); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// The roster files window, open on top.
app::frm作成例* rosterFilesWindow() {
  return dynamic_cast<app::frm作成例*>(QApplication::activeModalWidget());
}

// The line of the roster files window that names `name`.
QListWidgetItem* listed(const QString& name) {
  const app::frm作成例* w = rosterFilesWindow();
  const auto found =
      w ? w->lst作成例->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
  return found.isEmpty() ? nullptr : found.first();
}

QPoint centreOf(const app::frm作成例* w, QListWidgetItem* item) {
  return w->lst作成例->visualItemRect(item).center();
}

// The roster files window once it lists `name`; `act` done on it.
Step rosterFileListed(const QString& name, std::function<void(app::frm作成例*)> act) {
  return {"the roster files window lists the file", [name] { return listed(name) != nullptr; },
          [act] { act(rosterFilesWindow()); }};
}

// Start on the program's own database and open the roster file `name` from
// the file menu; once the opening is answered, close.
std::vector<Step> openNamed(const QString& name) {
  return {
      {"the control window waits", [] { return idle() && roster(); },
       [] { chooseItem(ctl::mnu作成例の読込); }},
      rosterFileListed(name,
                       [name](app::frm作成例* w) {
                         click(w->lst作成例->viewport(), centreOf(w, listed(name)));
                         click(w->cmd閉じる[0]);
                       }),
      {"the opening is answered", [] { return idle() && boxes()->count() > 0; },
       [] {
         reportWhere();
         click(control()->button(ctl::cmd閉じる));
       }},
  };
}

// Start on the program's own database; in the roster files window the right
// button on `name`, then 削除, or 名前の変更 to "renamed.mde" (each agreed
// to); once answered, whether the window still lists `name` is printed as
// "listed: yes" or "no", the window cancelled and the program closed.
std::vector<Step> changeNamed(const QString& name, bool rename) {
  std::vector<Step> steps = {
      {"the control window waits", [] { return idle() && roster(); },
       [] { chooseItem(ctl::mnu作成例の読込); }},
      rosterFileListed(name,
                       [name](app::frm作成例* w) {
                         rightClick(w->lst作成例->viewport(), centreOf(w, listed(name)));
                       }),
      {"the shortcut menu is open",
       [] {
         return rosterFilesWindow() &&
                QApplication::activePopupWidget() == rosterFilesWindow()->mnuShortcut;
       },
       [rename] {
         QMenu* menu = rosterFilesWindow()->mnuShortcut;
         QAction* item = rename ? rosterFilesWindow()->mnuRename : rosterFilesWindow()->mnuDelete;
         click(menu, menu->actionGeometry(item).center());
       }},
  };
  if (rename)
    steps.push_back({"the new name is asked",
                     [] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); },
                     [] {
                       QWidget* dialog = QApplication::activeModalWidget();
                       pressKey(dialog, Qt::Key_A, {}, Qt::ControlModifier);
                       typeText(dialog, u"renamed.mde"_s);
                       pressKey(dialog, Qt::Key_Return);
                     }});
  steps.push_back({"the change is answered",
                   [name] {
                     return rosterFilesWindow() && boxes()->count() > 0 &&
                            (boxes()->count() > 1 || !listed(name));
                   },
                   [name] {
                     std::printf("listed: %s\n", listed(name) ? "yes" : "no");
                     std::fflush(stdout);
                     click(rosterFilesWindow()->cmd閉じる[1]);
                   }});
  steps.push_back({"the roster files window is closed", [] { return idle() && roster(); },
                   [] { click(control()->button(ctl::cmd閉じる)); }});
  return steps;
}

// Start on a roster file and go back to the program's own database; once
// another program has opened the roster file ("held"), open it again from
// the file menu; close.
std::vector<Step> rosterFileElsewhere() {
  return {
      rosterFileOpen([] { chooseItem(ctl::mnu既定のデータベース); }),
      {"the program is back on its own database",
       [] { return idle() && shell::state().DbName == u"shift_db.mde"; },
       {}},
      {"the other program has the roster file open", [] { return idle() && signalled("held"); },
       [] { chooseItem(ctl::mnu作成例の読込); }},
      sampleWardChosen(false),
      {"the opening is answered", idle,
       [] {
         reportWhere();
         click(control()->button(ctl::cmd閉じる));
       }},
  };
}

// The maintenance window while no question is open.
settings::frm保守* maintenance() {
  return QApplication::activeModalWidget() ? nullptr : shown<settings::frm保守>();
}

// Start on the program's own database. Once the test holds it ("held"), the
// maintenance window's database tab; once it has let go ("released"), the
// tab of the table list and 全てインポート from `source`; close.
std::vector<Step> heldMaintenance(const QString& source) {
  return {
      {"the program waits on its own database", [] { return idle() && roster(); }, {}},
      {"the test holds the program's own database", [] { return idle() && signalled("held"); },
       [] { choose(control()->action(ctl::mnu保守タブ, 0)); }},
      {"the maintenance window has told and gone",
       [] { return idle() && boxes()->count() > 0 && !shown<settings::frm保守>(); },
       {}},
      {"the test has let the database go", [] { return idle() && signalled("released"); },
       [] { choose(control()->action(ctl::mnu保守タブ, 2)); }},
      {"the maintenance window lists the tables",
       [] { return maintenance() && maintenance()->tableList.rows() > 2; },
       [source] {
         settings::frm保守* w = maintenance();
         w->chooseFile = [source](const QString&, const QString&, int, int) { return source; };
         click(w->cmd全てインポート);
       }},
      {"the import is answered",
       [] {
         return maintenance() &&
                (boxes()->saw(u"インポート完了"_s) || boxes()->saw(u"インポートエラー"_s));
       },
       [] { click(maintenance()->cmdClose[0]); }},
      {"the maintenance window is closed", [] { return idle() && !shown<settings::frm保守>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// Start on a roster file whose newest stored month the program refuses;
// another shift for member row 1 on day 1; シフト表読込 of that month, given
// up at 保存確認 (No); close, again No at 保存確認.
std::vector<Step> refusedMonth() {
  return {
      {"the roster file is open",
       [] { return idle() && roster() && shell::state().DbName == kSample; }, editFirstCell},
      anotherShiftChosen(),
      {"the cell shows the chosen shift", firstCellEdited,
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed([](views::frm既存シフト読込* w) {
        changes().boxesBefore = boxes()->count();
        click(w->ListV->viewport(), w->ListV->visualItemRect(w->ListV->topLevelItem(0)).center());
        click(w->cmd読み込み);
      }),
      {"the load is refused",
       [] {
         return shown<views::frm既存シフト読込>() && !QApplication::activeModalWidget() &&
                boxes()->count() > changes().boxesBefore && boxes()->lastTitle() == u"読込中止";
       },
       [] {
         std::printf("unsaved: %s\n", shell::state().ShiftUnsaved != 0 ? "yes" : "no");
         std::fflush(stdout);
         click(shown<views::frm既存シフト読込>()->cmd閉じる);
       }},
      {"the stored months window is closed",
       [] { return idle() && !shown<views::frm既存シフト読込>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// The tally window while no question is open.
reports::frm集計* tally() {
  return QApplication::activeModalWidget() ? nullptr : shown<reports::frm集計>();
}

QTableView* rawRows() { return tally()->grid(exporting::kTab全勤務データ); }

// The cell of the raw rows' first row under the column `field`.
QModelIndex firstRawCell(const QString& field) {
  QAbstractItemModel* m = rawRows()->model();
  for (int c = 0; m && c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
      return m->index(0, c);
  return {};
}

// The raw rows' first row double-clicked in `field`, all of its text chosen
// with Ctrl+A, `typed` typed key by key and Enter pressed.
std::vector<Step> typedIntoFirstRawRow(const QString& field, const QString& typed) {
  return {
      {"the raw rows wait",
       [field] { return tally() && !qtui::isEditing(rawRows()) && firstRawCell(field).isValid(); },
       [field] {
         QTableView* grid = rawRows();
         doubleClick(grid->viewport(), grid->visualRect(firstRawCell(field)).center());
       }},
      {"the cell's editor is open",
       [field] {
         // The keys go where the window's focus is, active or not.
         QWidget* editor = tally() ? rawRows()->indexWidget(firstRawCell(field)) : nullptr;
         return editor && tally()->focusWidget() == editor;
       },
       [typed] {
         reports::frm集計* w = tally();
         pressKey(w, Qt::Key_A, QString(), Qt::ControlModifier);
         for (const QChar c : typed) pressKey(w, Qt::Key_0 + c.digitValue(), QString(c));
         pressKey(w, Qt::Key_Return);
       }},
      // The box is read and answered meanwhile.
      {"the refused value stays in its editor",
       [field, typed] {
         const auto* editor =
             tally() ? qobject_cast<QLineEdit*>(rawRows()->indexWidget(firstRawCell(field)))
                     : nullptr;
         return editor && editor->text() == typed && boxes()->count() > changes().boxesBefore;
       },
       [field] {
         const QModelIndex at = rawRows()->currentIndex();
         std::printf("kept: %s|%s at row %d\n", field.toUtf8().constData(),
                     qobject_cast<QLineEdit*>(rawRows()->indexWidget(firstRawCell(field)))
                         ->text()
                         .toUtf8()
                         .constData(),
                     at.row() + 1);
         std::fflush(stdout);
         changes().boxesBefore = boxes()->count();
         pressKey(tally(), Qt::Key_Escape);
       }},
  };
}

// Start on the sample ward; the tally window from the data menu, its raw
// rows (全勤務データ) from April 1st (the period's month stepped back with
// Down); 3000000 typed into 日付 of the first row and Enter, Esc; 99 into its
// 勤務No and Enter, Esc; close the tally window and the program.
std::vector<Step> refusedRawRows() {
  std::vector<Step> steps = {
      rosterFileOpen([] { chooseItem(ctl::mnu集計表); }),
      {"the tally window is open",
       [] { return tally() && tally()->TabStrip1->tabBar()->isEnabled(); },
       [] {
         QTabBar* tabs = tally()->TabStrip1->tabBar();
         click(tabs, tabs->tabRect(exporting::kTab全勤務データ - 1).center());
       }},
      {"the raw rows are shown",
       [] {
         return tally() && tally()->currentTab() == exporting::kTab全勤務データ &&
                tally()->TabStrip1->tabBar()->isEnabled();
       },
       [] {
         // The first day's month, one back: the caret to the month, Down.
         QDateEdit* from = tally()->dtp(exporting::kTab全勤務データ, 0);
         pressKey(from, Qt::Key_Home);
         for (int i = 0; i < 5; ++i) pressKey(from, Qt::Key_Right);
         pressKey(from, Qt::Key_Down);
       }},
      {"the raw rows begin on April 1st",
       [] {
         return tally() &&
                tally()->dtp(exporting::kTab全勤務データ, 0)->date() == QDate(2026, 4, 1) &&
                firstRawCell(QStringLiteral("日付")).data().toString() == u"2026/04/01";
       },
       [] {
         const QModelIndex id = firstRawCell(QStringLiteral("ID"));
         std::printf("row 1: %s|%s\n",
                     firstRawCell(QStringLiteral("日付")).data().toString().toUtf8().constData(),
                     id.data().toString().toUtf8().constData());
         std::fflush(stdout);
         changes().boxesBefore = boxes()->count();
       }},
  };
  for (const auto& [field, typed] : {std::pair{u"日付"_s, u"3000000"_s}, {u"勤務No"_s, u"99"_s}})
    for (Step& step : typedIntoFirstRawRow(field, typed)) steps.push_back(std::move(step));
  steps.push_back({"the shift is given up", [] { return tally() && !qtui::isEditing(rawRows()); },
                   [] { click(tally()->cmdClose[0]); }});
  steps.push_back({"the tally window is closed",
                   [] { return idle() && !shown<reports::frm集計>(); },
                   [] { click(control()->button(ctl::cmd閉じる)); }});
  return steps;
}

// Prints member `id`'s roster as "what: ID|day|shift number" lines.
void reportMember(const char* what, int id) {
  const int m = common::GetMemberRowFromId(id);
  for (int d = 1; m > 0 && d <= model::period().Day_Cnt; ++d) report(what, m, d);
}

conditions::frm名簿設定* staffRoster() {
  return QApplication::activeModalWidget() ? nullptr : shown<conditions::frm名簿設定>();
}

// The staff roster window's cell of 除外 of member `id`.
QModelIndex exclusionCell(int id) {
  const conditions::frm名簿設定* w = staffRoster();
  if (!w || !w->model()) return {};
  for (int r = 0; r < w->model()->records(); ++r)
    if (w->model()->text(r, conditions::membercol::ID) == QString::number(id))
      return w->model()->index(r, conditions::membercol::除外);
  return {};
}

// In the staff roster window (all members shown when `showAll`): 除外 of
// member `id` typed over with `value` and Enter, then 閉じる, after which
// the roster has `members` members.
std::vector<Step> typeExclusion(int id, const QString& value, bool showAll, int members) {
  return {
      {"the staff roster window lists the members",
       [id, showAll] {
         return staffRoster() && exclusionCell(id).isValid() &&
                staffRoster()->chk全て表示->isChecked() == showAll;
       },
       [id] {
         QTableView* grid = staffRoster()->DataGrid_名簿;
         const QModelIndex at = exclusionCell(id);
         grid->scrollTo(at);
         doubleClick(grid->viewport(), grid->visualRect(at).center());
       }},
      {"the cell's editor is open",
       [id] {
         return staffRoster() && staffRoster()->DataGrid_名簿->indexWidget(exclusionCell(id));
       },
       [value] {
         QWidget* window = staffRoster();
         pressKey(window, Qt::Key_A, QString(), Qt::ControlModifier);
         for (const QChar c : value)
           pressKey(window, c == u'-' ? Qt::Key_Minus : Qt::Key_0 + (c.unicode() - u'0'),
                    QString(c));
         pressKey(window, Qt::Key_Return);
       }},
      {"the value is taken",
       [id] { return staffRoster() && !qtui::isEditing(staffRoster()->DataGrid_名簿); },
       [] { click(staffRoster()->cmdClose[0]); }},
      {"the staff roster window is closed",
       [members] {
         return idle() && !shown<conditions::frm名簿設定>() &&
                model::period().Member_Cnt == members;
       },
       {}},
  };
}

// Start on the sample ward; create, save. 除外 of 119 set to -1 in the staff
// roster window, then, with 全て表示, to 0; another shift for member row 1
// on day 1; close, はい to the save. 119's days are printed as saved first
// ("stored: ") and as shown once back ("shown: ").
std::vector<Step> memberBackIn() {
  std::vector<Step> steps = createAndSave([] {
    reportMember("stored", 119);
    chooseItem(ctl::mnu名簿設定);
  });
  const auto add = [&steps](std::vector<Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
  };
  add(typeExclusion(119, QStringLiteral("-1"), false, 19));
  steps.back().act = [] { chooseItem(ctl::mnu名簿設定); };
  add({{"the staff roster window is open again", [] { return staffRoster() != nullptr; },
        [] { click(staffRoster()->chk全て表示); }}});
  add(typeExclusion(119, QStringLiteral("0"), true, 20));
  steps.back().act = [] {
    reportMember("shown", 119);
    editFirstCell();
  };
  add({anotherShiftChosen(),
       {"the cell shows the chosen shift", firstCellEdited,
        [] { click(control()->button(ctl::cmd閉じる)); }},
       answer("the close asks to save", QStringLiteral("保存確認"), Qt::Key_Y, QStringLiteral("y")),
       answer("the save asks to replace the month", QStringLiteral("既存データあり"),
              Qt::Key_Return),
       answer("the save is done", QStringLiteral("保存"), Qt::Key_Return)});
  return steps;
}

// The roster's grid point of member `id` on day `day`.
QPoint rosterCell(int id, int day) {
  qtui::GridView* view = roster()->picSheet->flxSheet;
  const grid::Grid& g = view->grid();
  return view->cellRect(g.fixedRows() + common::GetMemberRowFromId(id) - 1, g.fixedCols() + day - 1)
      .center();
}

// Start on the sample ward; create, save. 108's reserved 20 May emptied with
// Delete; シフト表読込 of May, いいえ to the save; シフト表保存; close.
std::vector<Step> monthReloaded() {
  std::vector<Step> steps = createAndSave([] {
    qtui::GridView* view = roster()->picSheet->flxSheet;
    click(view->viewport(), rosterCell(108, 20));
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, {}));
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Delete, {}));
  });
  const std::vector<Step> more = {
      {"the reserved cell is emptied",
       [] {
         return idle() && cell(common::GetMemberRowFromId(108), 20).isEmpty() &&
                shell::state().ShiftUnsaved != 0;
       },
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed([](views::frm既存シフト読込* w) {
        click(w->ListV->viewport(), w->ListV->visualItemRect(w->ListV->topLevelItem(0)).center());
        click(w->cmd読み込み);
      }),
      answer("the load asks to save", QStringLiteral("保存確認"), Qt::Key_N, QStringLiteral("n")),
      {"the stored month is on the screen",
       [] {
         return idle() && !shown<views::frm既存シフト読込>() &&
                !cell(common::GetMemberRowFromId(108), 20).isEmpty();
       },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      answer("the save asks to replace the month", QStringLiteral("既存データあり"),
             Qt::Key_Return),
      answer("the save is done", QStringLiteral("保存"), Qt::Key_Return),
      {"the roster is saved", [] { return idle() && shell::state().ShiftUnsaved == 0; },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// The settings window while no question is open.
settings::frm動作設定* settingsWindow() {
  return QApplication::activeModalWidget() ? nullptr : shown<settings::frm動作設定>();
}

void clickSettingsTab(int index) {
  QTabBar* tabs = settingsWindow()->TabStrip1;
  click(tabs, tabs->tabRect(index).center());
}

QTableView* holidayGrid() {
  return static_cast<settings::HolidayTableTab*>(settingsWindow()->tab(4))->DataGrid_祝日表;
}

// The name cell of 2026/05/06 in the holiday grid, when listed.
QModelIndex substituteHolidayName() {
  const QAbstractItemModel* m = holidayGrid()->model();
  for (int r = 0; m && r < m->rowCount(); ++r)
    if (m->index(r, 0).data().toString() == u"2026/05/06") return m->index(r, 1);
  return {};
}

const QString kLongHolidayName = u"振替休日（５月３日の憲法記念日が日曜日のため）"_s;

QComboBox* monthBox() { return settingsWindow()->date->cmb月; }

// A date box of the dates tab clicked, its text selected and typed over
// with the digits of `number` one by one, Enter.
void typeNumber(QComboBox* combo, const QString& number) {
  QLineEdit* box = combo->lineEdit();
  click(box);
  pressKey(box, Qt::Key_A, {}, Qt::ControlModifier);
  for (const QChar digit : number) pressKey(box, Qt::Key_0 + digit.digitValue(), QString(digit));
  pressKey(box, Qt::Key_Return);
}

void typeMonth(const QString& month) { typeNumber(monthBox(), month); }

// Start on the sample ward. In 作成日・動作設定, 祝日表: 2026/05/06's name
// typed over with a name of 23 characters (committed as an input method
// commits it), Enter; 日付設定: the month typed over with June, then with
// May again; 閉じる. Then create the month's roster, store it, close.
std::vector<Step> longHolidayName() {
  return {
      rosterFileOpen([] { click(control()->button(ctl::cmd作成日設定)); }),
      {"the settings window is open", [] { return settingsWindow() != nullptr; },
       [] { clickSettingsTab(4); }},
      {"the holiday table lists 2026/05/06",
       [] {
         return settingsWindow() && settingsWindow()->currentTab() == 4 &&
                substituteHolidayName().isValid();
       },
       [] {
         const QModelIndex name = substituteHolidayName();
         doubleClick(holidayGrid()->viewport(), holidayGrid()->visualRect(name).center());
       }},
      {"the name's editor is open",
       [] {
         return settingsWindow() && qobject_cast<QLineEdit*>(holidayGrid()->indexWidget(
                                        holidayGrid()->currentIndex())) != nullptr;
       },
       [] {
         QWidget* editor = holidayGrid()->indexWidget(holidayGrid()->currentIndex());
         pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
         auto* commit = new QInputMethodEvent;
         commit->setCommitString(kLongHolidayName);
         QCoreApplication::postEvent(editor, commit);
         pressKey(editor, Qt::Key_Return);
       }},
      {"the name is taken",
       [] {
         return settingsWindow() && !qtui::isEditing(holidayGrid()) &&
                substituteHolidayName().data().toString() == kLongHolidayName;
       },
       [] { clickSettingsTab(0); }},
      {"the dates tab shows May",
       [] {
         return settingsWindow() && settingsWindow()->currentTab() == 0 &&
                monthBox()->currentText() == u"5";
       },
       [] { typeMonth(QStringLiteral("6")); }},
      {"the month is June", [] { return settingsWindow() && monthBox()->currentText() == u"6"; },
       [] { typeMonth(QStringLiteral("5")); }},
      {"the month is May again",
       [] { return settingsWindow() && monthBox()->currentText() == u"5"; },
       [] { click(settingsWindow()->cmdClose[0]); }},
      {"the settings window is closed", [] { return idle() && !shown<settings::frm動作設定>(); },
       [] { click(control()->button(ctl::cmd勤務表作成)); }},
      answer("the creation run reports its end", QStringLiteral("作成完了"), Qt::Key_Return),
      {"the creation run ends with a filled roster",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"the roster is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了！"_s); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

QComboBox* startDayBox() { return settingsWindow()->date->cmb作成開始日; }

// 作成日・動作設定 (opened by the step before), 日付設定: 作成開始日 typed
// over with 16, Enter; 閉じる; then `then`.
std::vector<Step> startDaySixteen(std::function<void()> then) {
  return {
      {"the settings window is open", [] { return settingsWindow() != nullptr; },
       [] { clickSettingsTab(0); }},
      {"the dates tab shows the first day",
       [] {
         return settingsWindow() && settingsWindow()->currentTab() == 0 &&
                startDayBox()->currentText() == u"1";
       },
       [] { typeNumber(startDayBox(), u"16"_s); }},
      {"the start day is the 16th",
       [] { return settingsWindow() && startDayBox()->currentText() == u"16"; },
       [] { click(settingsWindow()->cmdClose[0]); }},
      {"the settings window is closed",
       [] {
         return idle() && !shown<settings::frm動作設定>() && model::period().StartDayIdx == 16;
       },
       std::move(then)},
  };
}

// シフト表作成 (clicked by the step before) from the 16th, シフト表保存,
// close.
std::vector<Step> createFromTheSixteenthAndStore() {
  return {
      answer("the creation run reports its end", QStringLiteral("作成完了"), Qt::Key_Return),
      {"the creation run ends with the roster from the 16th",
       [] { return idle() && shell::state().ShiftUnsaved != 0; },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"the roster is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了！"_s); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// Start on the sample ward. In 作成日・動作設定, 日付設定: 作成開始日 typed
// over with 16, Enter; 閉じる. Then create the roster, store it, close.
std::vector<Step> laterStartDay() {
  std::vector<Step> steps = {rosterFileOpen([] { click(control()->button(ctl::cmd作成日設定)); })};
  for (Step& step : startDaySixteen([] { click(control()->button(ctl::cmd勤務表作成)); }))
    steps.push_back(std::move(step));
  for (Step& step : createFromTheSixteenthAndStore()) steps.push_back(std::move(step));
  return steps;
}

// Start on the sample ward. In 作成日・動作設定, 日付設定: the month typed
// over with June, its notice answered; once the test holds the file
// ("held"), 閉じる; once it has let the file go ("released"), close.
std::vector<Step> periodPickLeftOpen() {
  return {
      rosterFileOpen([] { click(control()->button(ctl::cmd作成日設定)); }),
      {"the settings window is open", [] { return settingsWindow() != nullptr; },
       [] { clickSettingsTab(0); }},
      {"the dates tab shows May",
       [] {
         return settingsWindow() && settingsWindow()->currentTab() == 0 &&
                monthBox()->currentText() == u"5";
       },
       [] { typeMonth(QStringLiteral("6")); }},
      {"June is picked",
       [] {
         return settingsWindow() && monthBox()->currentText() == u"6" &&
                boxes()->saw(u"日付変更時のご注意"_s);
       },
       {}},
      {"the test holds the file", [] { return settingsWindow() && signalled("held"); },
       [] { click(settingsWindow()->cmdClose[0]); }},
      {"the settings window is closed", [] { return idle() && !shown<settings::frm動作設定>(); },
       printShownMonth},
      {"the test has let the file go", [] { return idle() && signalled("released"); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// Start on the sample ward: create May, store it. In 作成日・動作設定,
// 日付設定: 作成開始日 typed over with 16, Enter; 閉じる; close.
std::vector<Step> monthThenLaterStartDay() {
  std::vector<Step> steps = {
      rosterFileOpen([] { click(control()->button(ctl::cmd勤務表作成)); }),
      answer("the creation run reports its end", QStringLiteral("作成完了"), Qt::Key_Return),
      {"the creation run ends with a filled roster",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"the month is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了！"_s); },
       [] { click(control()->button(ctl::cmd作成日設定)); }},
  };
  for (Step& step : startDaySixteen([] { click(control()->button(ctl::cmd閉じる)); }))
    steps.push_back(std::move(step));
  return steps;
}

// Start again on the sample ward, whose May is stored and created from the
// 16th: the roster's cells before the 16th that hold a shift are printed
// ("shown before the start day: N"); create the roster, store it over the
// month, close.
std::vector<Step> laterStartDayAgain() {
  std::vector<Step> steps = {
      {"the roster file is open from the 16th",
       [] {
         return idle() && roster() && boxes()->saw(u"作成例読込完了"_s) &&
                model::period().StartDayIdx == 16;
       },
       [] {
         const model::PeriodState& p = model::period();
         int shown = 0;
         for (int m = 1; m <= p.Member_Cnt; ++m)
           for (int d = 1; d < p.StartDayIdx; ++d) shown += p.Time_Table[m][d] != 0;
         std::printf("shown before the start day: %d\n", shown);
         std::fflush(stdout);
         click(control()->button(ctl::cmd勤務表作成));
       }},
  };
  for (Step& step : createFromTheSixteenthAndStore()) steps.push_back(std::move(step));
  return steps;
}

// The offscreen platform says at every raise that it cannot; the rest of
// Qt's messages stay.
void dropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

// The window of a running custom query, watched as the user's eye follows
// it: once it shows, its stop button is clicked, once. A timer looks, since
// the program runs events while the query runs without ever waiting.
class QueryWatch : public QObject {
 public:
  QueryWatch() {
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
  }
  void start() { m_timer.start(); }
  void report() const {
    std::printf("query window: clicked %d\n", m_clicked ? 1 : 0);
    std::fflush(stdout);
  }

 private:
  void look() {
    auto* w = shown<qtui::ProgressWindow>();
    if (!w || w->lblName->text() != QStringLiteral("クエリ実行中・・・")) return;
    click(w->cmdCancel);
    m_clicked = true;
    m_timer.stop();
  }

  QTimer m_timer;
  bool m_clicked = false;
};

QueryWatch& queryWatch() {
  static QueryWatch* watch = new QueryWatch;
  return *watch;
}

qtui::CsvViewerWindow* csvViewer() {
  return dynamic_cast<qtui::CsvViewerWindow*>(QApplication::activeModalWidget());
}

// Start on the sample ward, run its first custom query (one that never
// ends) from the file menu and stop it with its window's button; once the
// box has said so, run the second custom query, read its rows (printed as
// "csv: " with "/" for line breaks) and close.
std::vector<Step> customQueryStop() {
  return {
      rosterFileOpen([] {
        queryWatch().start();
        choose(control()->action(ctl::mnuCustomQuery, 0));
      }),
      {"the stop is told", [] { return idle() && boxes()->saw(u"クエリを中止しました。"_s); },
       [] {
         queryWatch().report();
         choose(control()->action(ctl::mnuCustomQuery, 1));
       }},
      {"the second query shows its rows", [] { return csvViewer() != nullptr; },
       [] {
         std::printf("csv: %s\n",
                     csvViewer()->txtData->toPlainText().replace(u'\n', u'/').toUtf8().constData());
         std::fflush(stdout);
         pressKey(csvViewer(), Qt::Key_Escape);
       }},
      {"the rows are closed", [] { return idle() && !shown<qtui::CsvViewerWindow>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

// Start on the sample ward, run its first custom query (one whose column
// the table lacks) from the file menu: its open error box is read and
// answered; then シフト表作成, whose end is told; the roster's cells are
// counted ("filled: yes"), and the program closes.
std::vector<Step> customQueryError() {
  return {
      rosterFileOpen([] { choose(control()->action(ctl::mnuCustomQuery, 0)); }),
      {"the failed open is told",
       [] { return idle() && boxes()->saw(u"テーブル／クエリオープンエラー"_s); },
       [] { click(control()->button(ctl::cmd勤務表作成)); }},
      {"the creation run is over", [] { return modalTitled(u"作成完了"_s) != nullptr || idle(); },
       [] {
         if (QWidget* done = modalTitled(u"作成完了"_s)) {
           std::printf("told: 作成完了\n");
           pressKey(done, Qt::Key_Return);
         }
       }},
      {"the program waits again", idle,
       [] {
         std::printf("filled: %s\n", rosterFilled() ? "yes" : "no");
         std::fflush(stdout);
         click(control()->button(ctl::cmd閉じる));
       }},
  };
}

// ---- Numbers that change hands ----------------------------------------

conditions::frm勤務種別* shiftTypes() { return shown<conditions::frm勤務種別>(); }
template <typename W>
W* modalOf() {
  return dynamic_cast<W*>(QApplication::activeModalWidget());
}

// The model row of a data grid that shows `key` in column `col`; -1 none.
int gridRow(QTableView* view, const QString& key, int col) {
  for (int r = 0; r < view->model()->rowCount(); ++r)
    if (view->model()->index(r, col).data().toString() == key) return r;
  return -1;
}
QString gridText(QTableView* view, int row, int col) {
  return view->model()->index(row, col).data().toString();
}
// The centre of a data grid's cell, scrolled into view.
QPoint gridCell(QTableView* view, int row, int col) {
  const QModelIndex at = view->model()->index(row, col);
  view->scrollTo(at);
  return view->visualRect(at).center();
}
QLineEdit* cellEditor(QTableView* view, int row, int col) {
  return qobject_cast<QLineEdit*>(view->indexWidget(view->model()->index(row, col)));
}
// The rows `first` .. `last` picked by their headers: a press on the first
// row's header, a drag to the last one's, the button let go there.
void pickRows(QTableView* view, int first, int last) {
  view->scrollTo(view->model()->index(last, 0));
  view->scrollTo(view->model()->index(first, 0));
  QHeaderView* header = view->verticalHeader();
  const auto at = [header](int row) {
    return QPoint(header->width() / 2, header->sectionViewportPosition(row) + 4);
  };
  postMouse(header->viewport(), QEvent::MouseButtonPress, at(first));
  postMouse(header->viewport(), QEvent::MouseMove, at(last));
  postMouse(header->viewport(), QEvent::MouseButtonRelease, at(last));
}
// A key pressed and released on `target`.
void keyOn(QWidget* target, int key, const QString& text = {}) {
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}
// A text typed into `target` one character at a time, as the keyboard or
// the input method gives them.
void typeInto(QWidget* target, const QString& text) {
  for (const QChar c : text) keyOn(target, Qt::Key_unknown, QString(c));
}
// A cell of the shift-type table clicked (twice for a double click) with
// the pointer over it, as the window reads the pointer.
void pointAtType(int row, int col, bool twice) {
  qtui::GridView* view = shiftTypes()->flx勤務種別表;
  const QPoint at = view->cellRect(row, col).center();
  QCursor::setPos(view->viewport()->mapToGlobal(at));
  if (twice)
    doubleClick(view->viewport(), at);
  else
    click(view->viewport(), at);
}
int typeRow(const QString& name) {
  const grid::Grid& g = shiftTypes()->gridSyu;
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, conditions::stcol::勤務名) == name) return r;
  return -1;
}
bool noModal() { return QApplication::activeModalWidget() == nullptr; }

// A cell of the shift-type table pointed at and cleared with Delete.
Step typeCellCleared(const char* name, int row, int col) {
  return {name, [row, col] { return noModal() && !shiftTypes()->gridSyu.text(row, col).isEmpty(); },
          [row, col] {
            pointAtType(row, col, false);
            keyOn(shiftTypes()->flx勤務種別表, Qt::Key_Delete);
          }};
}
// The text dialog of a shift type's cell answered with `text`.
Step typeTextEntered(const char* name, const QString& text) {
  return {name, [] { return modalOf<conditions::frm入力_文字>() != nullptr; },
          [text] {
            auto* d = modalOf<conditions::frm入力_文字>();
            QCoreApplication::postEvent(
                d->Text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier));
            typeInto(d->Text1, text);
            click(d->Cmd[0]);
          }};
}
// The row a new record is typed into: the grid's last line, or the row
// above the new line offered once typing began there.
int newRow(QTableView* view) {
  return qobject_cast<qtui::RecordsetModel*>(view->model())->records();
}
// A new row of a data grid: its cell double-clicked, `text` typed, Enter.
Step gridCellTyped(const char* name, std::function<QTableView*()> view, int col,
                   const QString& text) {
  return {name,
          [view, col] {
            QTableView* v = staffRoster() ? view() : nullptr;
            if (!v) return false;
            const int row = newRow(v);
            return cellEditor(v, row, col) || gridText(v, row, col).isEmpty();
          },
          [view, col, text] {
            QTableView* v = view();
            const int row = newRow(v);
            if (!cellEditor(v, row, col)) {
              doubleClick(v->viewport(), gridCell(v, row, col));
              return;
            }
            QLineEdit* editor = cellEditor(v, row, col);
            QCoreApplication::postEvent(
                editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier));
            typeInto(editor, text);
            keyOn(editor, Qt::Key_Return);
          }};
}

// The shift types window: 遅番 (row 3) moved to the last row, 6, with the
// order button, its number, abbreviation and name cleared, 保存.
std::vector<Step> lateShiftClearedAndStored() {
  namespace stc = conditions::stcol;
  return {
      {"the shift types window shows 遅番 in row 3",
       [] { return shiftTypes() && noModal() && typeRow(u"遅番"_s) == 3; },
       [] {
         pointAtType(3, stc::勤務名, false);
         for (int i = 0; i < 3; ++i) click(shiftTypes()->cmdOrder[1]);
       }},
      {"遅番 is moved to row 6", [] { return noModal() && typeRow(u"遅番"_s) == 6; }, {}},
      typeCellCleared("遅番's number is cleared", 6, stc::No),
      typeCellCleared("遅番's abbreviation is cleared", 6, stc::略称),
      typeCellCleared("遅番's name is cleared", 6, stc::勤務名),
      {"row 6 is empty",
       [] { return noModal() && shiftTypes()->gridSyu.text(6, stc::勤務名).isEmpty(); },
       [] { click(shiftTypes()->cmd保存); }},
  };
}

// Start on the sample ward. 名簿設定: members 119 and 120 deleted (both
// questions answered OK), a new member 119 新人一郎 added, 閉じる.
// 勤務種別: 遅番 moved to the last row and its number, abbreviation and
// name cleared, 保存 (the deletion's question answered OK); 応援 / 応 typed
// into that row, 夜勤's number 4 → 8 picked from its list, 保存, 閉じる.
// グループ設定: group 5 deleted (OK), a new group 5 新班 typed, whose
// question (what group 5 left) is answered with its default, キャンセル;
// Esc, 閉じる; close the program.
std::vector<Step> replacedOwners() {
  const auto members = [] { return staffRoster()->DataGrid_名簿; };
  const auto groups = [] { return staffRoster()->DataGrid_グループ; };
  namespace mc = conditions::membercol;
  namespace stc = conditions::stcol;
  std::vector<Step> steps = {
      rosterFileOpen([] { chooseItem(ctl::mnu名簿設定); }),
      {"the member page lists 119 and 120",
       [] {
         return staffRoster() && staffRoster()->model() && noModal() &&
                gridRow(staffRoster()->DataGrid_名簿, u"120"_s, mc::ID) >= 0;
       },
       [] {
         QTableView* v = staffRoster()->DataGrid_名簿;
         pickRows(v, gridRow(v, u"119"_s, mc::ID), gridRow(v, u"120"_s, mc::ID));
       }},
      {"119 and 120 are picked",
       [] {
         QTableView* v = staffRoster()->DataGrid_名簿;
         return noModal() && v->selectionModel()->selectedRows().size() == 2;
       },
       [] { keyOn(staffRoster()->DataGrid_名簿, Qt::Key_Delete); }},
      {"the two members are gone",
       [] {
         return noModal() && gridRow(staffRoster()->DataGrid_名簿, u"119"_s, mc::ID) < 0 &&
                boxes()->count() == 3;
       },
       {}},
  };
  // The editor opens on the first double click, the text goes in on the next look.
  for (const auto& [name, col, text] :
       {std::tuple{"the new member's ID is opened", mc::ID, u"119"_s},
        std::tuple{"the new member's ID is typed", mc::ID, u"119"_s},
        std::tuple{"the new member's name is opened", mc::氏名, u"新人一郎"_s},
        std::tuple{"the new member's name is typed", mc::氏名, u"新人一郎"_s}})
    steps.push_back(gridCellTyped(name, members, col, text));
  const std::vector<Step> rest = {
      {"the new member's row is left",
       [] {
         QTableView* v = staffRoster()->DataGrid_名簿;
         const int row = newRow(v);
         return noModal() && !cellEditor(v, row, mc::氏名) &&
                gridText(v, row, mc::氏名) == u"新人一郎"_s;
       },
       [] {
         QTableView* v = staffRoster()->DataGrid_名簿;
         click(v->viewport(), gridCell(v, 0, mc::メモ));
       }},
      {"the new member is stored",
       [] { return noModal() && staffRoster()->model()->pendingRow() < 0; },
       [] { click(staffRoster()->cmdClose[0]); }},
      {"the staff roster window is closed", [] { return idle() && !staffRoster(); },
       [] { chooseItem(ctl::mnu勤務種別); }},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  for (Step& step : lateShiftClearedAndStored()) steps.push_back(std::move(step));
  const std::vector<Step> deleted = {
      {"遅番 is deleted",
       [] { return noModal() && boxes()->saw(u"保存完了"_s) && model::period().Shift_Cnt == 5; },
       [] { pointAtType(6, stc::勤務名, true); }},
      typeTextEntered("応援 is typed", u"応援"_s),
      {"row 6 is named 応援",
       [] { return noModal() && shiftTypes()->gridSyu.text(6, stc::勤務名) == u"応援"_s; },
       [] { pointAtType(6, stc::略称, true); }},
      typeTextEntered("応 is typed", u"応"_s),
      {"row 6 is abbreviated 応",
       [] { return noModal() && shiftTypes()->gridSyu.text(6, stc::略称) == u"応"_s; },
       [] { pointAtType(typeRow(u"夜勤"_s), stc::No, true); }},
      {"夜勤's number list is open",
       [] { return modalOf<conditions::frm入力_リスト>() != nullptr; },
       [] {
         // Down to 8, the list's keys taking one item a key.
         auto* d = modalOf<conditions::frm入力_リスト>();
         for (int i = d->cmbリスト->currentIndex(); i < d->cmbリスト->findText(u"8"_s); ++i)
           keyOn(d->cmbリスト, Qt::Key_Down);
         click(d->Cmd[0]);
       }},
      {"夜勤 is numbered 8",
       [] {
         return noModal() && shiftTypes()->gridSyu.text(typeRow(u"夜勤"_s), stc::No) == u"8"_s;
       },
       [] {
         changes().boxesBefore = boxes()->count();
         click(shiftTypes()->cmd保存);
       }},
      {"the types are stored",
       [] {
         return noModal() && boxes()->count() > changes().boxesBefore &&
                boxes()->lastTitle() != u"入力不正"_s && model::period().Shift_Cnt == 6;
       },
       [] { click(shiftTypes()->cmd閉じる); }},
      {"the shift types window is closed", [] { return idle() && !shiftTypes(); },
       [] { chooseItem(ctl::mnuグループ設定); }},
      {"the group page lists group 5",
       [] {
         return staffRoster() && staffRoster()->model() && noModal() &&
                staffRoster()->selectedTab() == 2 &&
                gridRow(staffRoster()->DataGrid_グループ, u"5"_s, 0) >= 0;
       },
       [] {
         QTableView* v = staffRoster()->DataGrid_グループ;
         pickRows(v, gridRow(v, u"5"_s, 0), gridRow(v, u"5"_s, 0));
         keyOn(v, Qt::Key_Delete);
       }},
      {"group 5 is gone",
       [] { return noModal() && gridRow(staffRoster()->DataGrid_グループ, u"5"_s, 0) < 0; },
       {}},
  };
  steps.insert(steps.end(), deleted.begin(), deleted.end());
  for (const auto& [name, col, text] :
       {std::tuple{"the new group's number is opened", int(conditions::groupcol::No), u"5"_s},
        std::tuple{"the new group's number is typed", int(conditions::groupcol::No), u"5"_s},
        std::tuple{"the new group's name is opened", int(conditions::groupcol::グループ名),
                   u"新班"_s},
        std::tuple{"the new group's name is typed", int(conditions::groupcol::グループ名),
                   u"新班"_s}})
    steps.push_back(gridCellTyped(name, groups, col, text));
  const std::vector<Step> last = {
      {"the new group's row is left",
       [] {
         QTableView* v = staffRoster()->DataGrid_グループ;
         const int row = newRow(v);
         return noModal() && !cellEditor(v, row, conditions::groupcol::グループ名) &&
                gridText(v, row, conditions::groupcol::グループ名) == u"新班"_s;
       },
       [] {
         QTableView* v = staffRoster()->DataGrid_グループ;
         click(v->viewport(), gridCell(v, 0, conditions::groupcol::メモ));
       }},
      {"the number is asked about and not taken",
       [] {
         return noModal() &&
                boxes()->saw(u"グループNo=5 のグループはありませんが、次のメンバーと条件が"_s);
       },
       [] {
         keyOn(staffRoster()->DataGrid_グループ, Qt::Key_Escape);
         click(staffRoster()->cmdClose[1]);
       }},
      {"the staff roster window is closed again", [] { return idle() && !staffRoster(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
  steps.insert(steps.end(), last.begin(), last.end());
  return steps;
}

// ---- A deleted type's stored days

// The modal message box that says `text`, answered with Return.
Step boxSaying(const char* name, const QString& text) {
  return {name,
          [text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible() && box->text() == text;
          },
          [] { pressKey(QApplication::activeModalWidget(), Qt::Key_Return); }};
}
// The question titled `title` answered with its OK button (キャンセル is
// its default).
Step okClicked(const char* name, const QString& title) {
  return {
      name, [title] { return modalTitled(title) != nullptr; },
      [title] { click(qobject_cast<QMessageBox*>(modalTitled(title))->button(QMessageBox::Ok)); }};
}
// Prints every roster cell that stands for shift 3 as "what: ID|day|3".
void reportShift3(const char* what) {
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (model::GetSheetShift(m, d) == 3 && p.Time_Table[m][d] == 3) report(what, m, d);
}
// A roster cell that stands for a work shift other than 3 and holds no
// reservation, emptied with Delete: the roster is unsaved.
void emptyACellOfAnotherShift() {
  const model::PeriodState& p = model::period();
  for (int m = 1; m <= p.Member_Cnt; ++m)
    for (int d = 1; d <= p.Day_Cnt; ++d)
      if (p.Time_Table[m][d] > 0 && p.Time_Table[m][d] != 3 && p.ReserveTable.get(m, d) == 0) {
        qtui::GridView* view = roster()->picSheet->flxSheet;
        click(view->viewport(), rosterCell(common::GetMemberIdFromRow(m), d));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, {}));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Delete, {}));
        return;
      }
}

// Start on the sample ward; create, save (the cells of 遅番, No 3, printed
// as "late: "). 勤務種別: 遅番 moved to the last row and its number,
// abbreviation and name cleared, 保存, OK to the deletion's question,
// 閉じる. シフト表読込 of May (the cells that stand for 3 printed as
// "shown: "); シフト表保存; wait for the test ("read"); a cell of another
// shift emptied; close, はい to the save.
std::vector<Step> deletedTypeDays() {
  std::vector<Step> steps = createAndSave([] {
    reportShift3("late");
    chooseItem(ctl::mnu勤務種別);
  });
  for (Step& step : lateShiftClearedAndStored()) steps.push_back(std::move(step));
  const std::vector<Step> more = {
      okClicked("the deletion asks", QStringLiteral("削除確認")),
      boxSaying("the types are stored", QStringLiteral("保存完了")),
      {"遅番 is deleted", [] { return noModal() && model::period().Shift_Cnt == 5; },
       [] { click(shiftTypes()->cmd閉じる); }},
      {"the shift types window is closed", [] { return idle() && !shiftTypes(); },
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed([](views::frm既存シフト読込* w) {
        click(w->ListV->viewport(), w->ListV->visualItemRect(w->ListV->topLevelItem(0)).center());
        click(w->cmd読み込み);
      }),
      {"May is loaded again",
       [] {
         return idle() && !shown<views::frm既存シフト読込>() && model::period().RosterMonth == 5;
       },
       [] {
         reportShift3("shown");
         chooseItem(ctl::mnuシフト表保存);
       }},
      answer("the save asks to replace the month", QStringLiteral("既存データあり"),
             Qt::Key_Return),
      answer("the save is done", QStringLiteral("保存"), Qt::Key_Return),
      {"the month is stored by the menu",
       [] { return idle() && shell::state().ShiftUnsaved == 0; },
       {}},
      {"the test has read the file", [] { return idle() && signalled("read"); },
       emptyACellOfAnotherShift},
      {"a cell is emptied", [] { return idle() && shell::state().ShiftUnsaved != 0; },
       [] { click(control()->button(ctl::cmd閉じる)); }},
      answer("the close asks to save", QStringLiteral("保存確認"), Qt::Key_Y, QStringLiteral("y")),
      answer("the close's save asks to replace the month", QStringLiteral("既存データあり"),
             Qt::Key_Return),
      answer("the close's save is done", QStringLiteral("保存"), Qt::Key_Return),
  };
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// ---- Windows left open beside the roster window

// The open cell editor of `view`, nullptr when none is open.
QLineEdit* editorOf(const QAbstractItemView* view) {
  return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
}
bool editorOpenIn(const QAbstractItemView* view) { return editorOf(view) != nullptr; }

// The text typed into the open cell editor of `view`, key by key, and Return.
void typeIntoEditor(QAbstractItemView* view, const QString& text) {
  QLineEdit* editor = editorOf(view);
  const auto key = [editor](int code, const QString& typed, Qt::KeyboardModifiers modifiers) {
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, code, modifiers, typed));
    QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, code, modifiers, typed));
  };
  key(Qt::Key_A, {}, Qt::ControlModifier);
  for (const QChar c : text) key(Qt::Key_0 + (c.unicode() - u'0'), QString(c), Qt::NoModifier);
  key(Qt::Key_Return, {}, Qt::NoModifier);
}

// A double click on the cell of a data grid, its window taken up first as a
// click into it does.
void doubleClickCell(QTableView* view, int row, int column) {
  view->window()->activateWindow();
  const QModelIndex at = view->model()->index(row, column);
  view->scrollTo(at);
  doubleClick(view->viewport(), view->visualRect(at).center());
}

views::frmSheet_個人別* personSheet() { return shown<views::frmSheet_個人別>(); }

// The member page of 名簿設定 opened from the control window: 並び順 of 佐藤
// (101) typed as `order`, Enter, 閉じる.
std::vector<Step> orderOf101(const QString& order, std::function<void()> after) {
  const auto row101 = [] {
    const conditions::frm名簿設定* w = staffRoster();
    for (int r = 0; r < w->model()->records(); ++r)
      if (w->model()->text(r, conditions::membercol::ID) == u"101") return r;
    return -1;
  };
  return {
      {"the member page lists the members",
       [row101] { return staffRoster() && !QApplication::activeModalWidget() && row101() >= 0; },
       [row101] {
         doubleClickCell(staffRoster()->DataGrid_名簿, row101(), conditions::membercol::並び順);
       }},
      {"the order's editor is open",
       [] { return staffRoster() && editorOpenIn(staffRoster()->DataGrid_名簿); },
       [order] { typeIntoEditor(staffRoster()->DataGrid_名簿, order); }},
      {"the order is taken",
       [row101, order] {
         return staffRoster() && !editorOpenIn(staffRoster()->DataGrid_名簿) &&
                staffRoster()->model()->text(row101(), conditions::membercol::並び順) == order;
       },
       [] { click(staffRoster()->cmdClose[0]); }},
      {"the member page is closed", [] { return idle() && !staffRoster(); }, std::move(after)},
  };
}

// What the person sheet's calendar shows, as "calendar: ID|day|shift
// number", the ID that of the member it is titled with.
void reportCalendar() {
  const views::frmSheet_個人別* sheet = personSheet();
  const model::PeriodState& p = model::period();
  int id = 0;
  for (int m = 1; m <= p.Member_Cnt; ++m)
    if (common::GetMemberNameFromRow(m) == sheet->cmbName->currentText())
      id = common::GetMemberIdFromRow(m);
  const int lead = vb::Weekday(p.PeriodStartDate) - 1;
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const int pos = lead + d - 1;
    std::printf("calendar: %d|%d|%d\n", id, d,
                common::GetShiftNoFromAbbr(sheet->grid.text(1 + 4 * (pos / 7) + 3, pos % 7)));
  }
  std::fflush(stdout);
}

// Start on the sample ward and create and store its May; 佐藤 (101) last in
// 名簿設定. The tally's raw rows: the first row's 予約 typed 0; the roster
// window's right-click シフト表保存; the first row's 勤務No typed 2 (printed
// as "tally: ID|day|2"), 閉じる. The person sheet ("個人別"); 佐藤 first again in 名簿設定; 佐藤
// picked in the sheet (the calendar printed). シフト表読込, and without closing it
// 拡張シフト表の読込 of 第一病棟.mde; the stored-months window (printed as "listed: title|first
// days and counts") then deletes April; close.
std::vector<Step> windowsLeftOpen() {
  std::vector<Step> steps = {
      rosterFileOpen([] { click(control()->button(ctl::cmd勤務表作成)); }),
      answer("the creation run reports its end", u"作成完了"_s, Qt::Key_Return),
      {"the creation run ends with a filled roster",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"the roster is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了"_s); },
       [] { chooseItem(ctl::mnu名簿設定); }},
  };
  const auto add = [&steps](std::vector<Step> more) {
    for (Step& s : more) steps.push_back(std::move(s));
  };
  add(orderOf101(u"99"_s, [] { chooseItem(ctl::mnu集計表); }));
  add({
      {"the tally is open",
       [] { return tally() && tally()->isEnabled() && !QApplication::activeModalWidget(); },
       [] {
         QTabBar* tabs = tally()->TabStrip1->tabBar();
         click(tabs, tabs->tabRect(exporting::kTab全勤務データ - 1).center());
       }},
      {"the raw rows are shown",
       [] {
         return tally() && tally()->currentTab() == exporting::kTab全勤務データ &&
                rawRows()->model() && rawRows()->model()->rowCount() > 1;
       },
       [] { doubleClickCell(rawRows(), 0, firstRawCell(u"予約"_s).column()); }},
      {"the reservation's editor is open", [] { return tally() && editorOpenIn(rawRows()); },
       [] {
         changes().boxesBefore = boxes()->count();
         typeIntoEditor(rawRows(), u"0"_s);
       }},
      {"the reservation is taken",
       [] {
         return tally() && !editorOpenIn(rawRows()) &&
                firstRawCell(u"予約"_s).data().toString() == u"0";
       },
       [] {
         QWidget* viewport = roster()->picSheet->flxSheet->viewport();
         const QPoint at = firstCell(roster()->picSheet->flxSheet);
         QCoreApplication::postEvent(viewport, new QContextMenuEvent(QContextMenuEvent::Mouse, at,
                                                                     viewport->mapToGlobal(at)));
       }},
      {"the roster's menu is open",
       [] {
         auto* menu = roster()->picSheet->flxSheet->findChild<QMenu*>();
         return menu && menu->isVisible();
       },
       [] {
         auto* menu = roster()->picSheet->flxSheet->findChild<QMenu*>();
         for (QAction* a : menu->actions())
           if (a->text() == u"シフト表保存") click(menu, menu->actionGeometry(a).center());
       }},
      {"the roster is stored again",
       [] {
         return tally() && !QApplication::activeModalWidget() &&
                boxes()->count() >= changes().boxesBefore + 2 && boxes()->lastTitle() == u"保存" &&
                rawRows()->model() && rawRows()->model()->rowCount() > 1;
       },
       [] { doubleClickCell(rawRows(), 0, firstRawCell(u"勤務No"_s).column()); }},
      {"the shift's editor is open", [] { return tally() && editorOpenIn(rawRows()); },
       [] {
         std::printf("tally: %s|%s|2\n",
                     firstRawCell(u"Id"_s).data().toString().toUtf8().constData(),
                     firstRawCell(u"日付"_s).data().toString().toUtf8().constData());
         std::fflush(stdout);
         typeIntoEditor(rawRows(), u"2"_s);
       }},
      {"the shift is taken", [] { return tally() && !editorOpenIn(rawRows()); },
       [] { click(tally()->cmdClose[0]); }},
      // The roster window's 集計表 waits for its sheet by running events
      // itself, where no step is looked at: the sheet is shown as a jump
      // button shows it.
      {"the tally is closed", [] { return idle() && !tally(); },
       [] { views::ShowSheetForm(u"frmSheet_個人別"_s); }},
      {"the person sheet is shown", [] { return personSheet() && idle(); },
       [] { chooseItem(ctl::mnu名簿設定); }},
  });
  add(orderOf101(u"1"_s, [] { click(personSheet()->cmbName); }));
  add({
      {"the name list is open", [] { return personSheet()->cmbName->view()->isVisible(); },
       [] {
         // With the keys: a click that soon after the opening is not taken.
         QComboBox* names = personSheet()->cmbName;
         QAbstractItemView* list = names->view();
         const auto key = [list](int code) {
           QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier));
           QCoreApplication::postEvent(list,
                                       new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier));
         };
         key(Qt::Key_Home);
         for (int i = names->findText(u"佐藤　美咲"_s); i > 0; --i) key(Qt::Key_Down);
         key(Qt::Key_Return);
       }},
      {"the calendar is 佐藤's",
       [] {
         return !personSheet()->cmbName->view()->isVisible() &&
                personSheet()->cmbName->currentText() == u"佐藤　美咲";
       },
       [] {
         reportCalendar();
         chooseItem(ctl::mnuシフト表読込);
       }},
      storedMonthsListed([](views::frm既存シフト読込*) { chooseItem(ctl::mnu作成例の読込); }),
      {"the chooser lists both wards",
       [] {
         auto* w = dynamic_cast<app::frm作成例*>(QApplication::activeModalWidget());
         return w && w->lst作成例->count() == 2;
       },
       [] {
         auto* w = dynamic_cast<app::frm作成例*>(QApplication::activeModalWidget());
         QListWidgetItem* ward = w->lst作成例->findItems(u"第一病棟.mde"_s, Qt::MatchExactly)[0];
         click(w->lst作成例->viewport(), w->lst作成例->visualItemRect(ward).center());
         click(w->cmd閉じる[0]);
       }},
      {"the other ward is open",
       [] {
         return shell::state().DbName == u"第一病棟.mde" && !QApplication::activeModalWidget() &&
                boxes()->lastTitle() == u"作成例読込完了" && shown<views::frm既存シフト読込>();
       },
       [] {
         const auto* w = shown<views::frm既存シフト読込>();
         QStringList months;
         for (int i = 0; i < w->ListV->topLevelItemCount(); ++i)
           months << w->ListV->topLevelItem(i)->text(1) + u' ' + w->ListV->topLevelItem(i)->text(3);
         std::printf("listed: %s|%s\n", w->windowTitle().toUtf8().constData(),
                     months.join(u',').toUtf8().constData());
         std::fflush(stdout);
         const QList<QTreeWidgetItem*> april =
             w->ListV->findItems(u"2026/04/01"_s, Qt::MatchExactly, 1);
         if (april.isEmpty()) fail(u"the other ward is open"_s, u"April is not listed"_s);
         click(w->ListV->viewport(), w->ListV->visualItemRect(april[0]).center());
         click(w->cmd削除);
       }},
      {"the delete is done",
       [] {
         return boxes()->lastTitle() == u"Tessaly" && boxes()->saw(u"削除完了"_s) &&
                !QApplication::activeModalWidget() && shown<views::frm既存シフト読込>();
       },
       [] { click(shown<views::frm既存シフト読込>()->cmd閉じる); }},
      {"the stored months window is closed",
       [] { return idle() && !shown<views::frm既存シフト読込>(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  });
  return steps;
}

// ---- Every window left untouched ---------------------------------------

// The window a leave-window journey opened, and the windows up before it.
struct LeftWindow {
  QPointer<QWidget> window;
  QList<QWidget*> before;
  QString way;
};
LeftWindow& leftWindow() {
  static LeftWindow w;
  return w;
}

// A window of the program's own as a user sees one: no message box (the
// reader answers those), no menu, list or tip.
bool userWindow(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return w->isVisible() && (type == Qt::Window || type == Qt::Dialog) &&
         !qobject_cast<const QMessageBox*>(w) && w != control() && w != roster();
}

// The window opened since the opener: the modal one on top, or a new one.
QWidget* openedWindow() {
  if (QWidget* modal = QApplication::activeModalWidget())
    return qobject_cast<QMessageBox*>(modal) ? nullptr : modal;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (userWindow(w) && !leftWindow().before.contains(w)) return w;
  return nullptr;
}

bool timersFired(const QWidget* w) {
  for (const QTimer* t : w->findChildren<QTimer*>())
    if (t->isSingleShot() && t->isActive()) return false;
  return true;
}

QList<QAbstractButton*> buttonsOf(QWidget* w) {
  QList<QAbstractButton*> buttons;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->isVisible() && qobject_cast<QPushButton*>(b)) buttons << b;
  return buttons;
}
QString buttonText(const QAbstractButton* b) {
  return b->text().remove(QRegularExpression(QStringLiteral(R"(\(&\w\))"))).remove(u'&').trimmed();
}

// Opens what `opener` names: "ITEM" or "ITEM:INDEX", a button or a menu item
// of the control window; "roster:集計表", the roster window's button.
void openBy(const QString& opener) {
  leftWindow().before.clear();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (userWindow(w)) leftWindow().before << w;
  if (opener == u"roster:集計表") {
    click(roster()->frMain->cmdSheet_syukei);
    return;
  }
  const QString name = opener.section(u':', 0, 0);
  if (QPushButton* b = control()->button(name)) {
    click(b);
    return;
  }
  const bool indexed = opener.contains(u':');
  QAction* item = control()->action(name, indexed ? opener.section(u':', 1).toInt() : -1);
  if (!item) fail(u"open the window"_s, u"no item "_s + opener);
  choose(item);
}

// Leaves the window `way`: "button:TEXT" clicks its button of that text,
// "close-box" is the window system's close request, "esc" the Esc key.
void leaveBy(QWidget* w, const QString& way) {
  if (way == u"close-box") {
    QCoreApplication::postEvent(w->windowHandle(), new QCloseEvent);
    return;
  }
  if (way == u"esc") {
    pressKey(w, Qt::Key_Escape);
    return;
  }
  QStringList texts;
  for (QAbstractButton* b : buttonsOf(w)) {
    if (u"button:"_s + buttonText(b) == way && b->isEnabled()) {
      click(b);
      return;
    }
    texts << buttonText(b);
  }
  fail(u"leave the window"_s, u"no button for "_s + way + u" among "_s + texts.join(u','));
}

// The file open now, as texts to compare.
testsupport::FileContents fileContents() {
  QString error;
  testsupport::FileContents contents;
  if (db::CnOpen() == 0) contents = testsupport::fileContents(db::Cn(), &error);
  if (db::CnOpen() != 0 || !error.isEmpty()) fail(u"read the file"_s, error);
  return contents;
}
// Prints each row written or gone since `before` as "written: table|-row"
// or "written: table|+row".
void reportWritten(const testsupport::FileContents& before) {
  for (const QString& line : testsupport::contentChanges(before, fileContents()))
    std::printf("written: %s\n", qUtf8Printable(line));
  std::fflush(stdout);
}

// Start on the sample ward; open the window `opener` names (printed as
// "window: class|title|buttons") and leave it by `way`; a window still open
// after Esc is then closed by its close box. What the file holds then and
// before the window opened is compared ("written: "). Close the program.
std::vector<Step> leaveWindow(const QString& opener, const QString& way) {
  static testsupport::FileContents before;
  std::vector<Step> steps = {
      rosterFileOpen([opener] {
        before = fileContents();
        openBy(opener);
      }),
      {"the window is open",
       [] {
         QWidget* w = openedWindow();
         return w && w->isVisible() && timersFired(w) &&
                (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w);
       },
       [way] {
         QWidget* w = openedWindow();
         leftWindow().window = w;
         QStringList texts;
         for (QAbstractButton* b : buttonsOf(w)) texts << buttonText(b);
         std::printf("window: %s|%s|%s\n", typeid(*w).name(), w->windowTitle().toUtf8().constData(),
                     texts.join(u',').toUtf8().constData());
         std::fflush(stdout);
         leaveBy(w, way);
       }},
      {"the way out is taken",
       [] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
       [way] {
         QPointer<QWidget>& w = leftWindow().window;
         if (!w || !w->isVisible() || way != u"esc") return;
         std::printf("esc: kept open\n");
         std::fflush(stdout);
         leaveBy(w, u"close-box"_s);
       }},
      {"the window is closed",
       [] {
         const QPointer<QWidget>& w = leftWindow().window;
         return idle() && roster() && (!w || !w->isVisible());
       },
       [] {
         std::printf("left: %s\n", leftWindow().window ? "hidden" : "gone");
         reportWritten(before);
         click(control()->button(ctl::cmd閉じる));
       }},
  };
  // The roster window waits for its sheets in a loop of its own.
  if (opener.startsWith(u"roster:")) steps[1].duringWait = steps[2].duringWait = true;
  return steps;
}

// ---- Copies left open --------------------------------------------------

conditions::frm予約勤務* reservations() { return shown<conditions::frm予約勤務>(); }
views::frmベストシフトリスト* candidates() { return shown<views::frmベストシフトリスト>(); }

// The reservations window's cell of member `id` on day `day` double-clicked:
// the shift picker opens.
void pickReservation(int id, int day) {
  qtui::GridView* view = reservations()->flx予約勤務;
  grid::Grid& g = reservations()->grid;
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, 0).startsWith(QString::number(id))) {
      // Scrolled to the row first, as the user scrolls.
      g.setTopRow(r);
      view->refresh();
      doubleClick(view->viewport(), view->cellRect(r, day).center());
      return;
    }
  fail(u"pick a reservation"_s, u"no row of %1"_s.arg(id));
}
QString reservationShown(int id, int day) {
  const grid::Grid& g = reservations()->grid;
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, 0).startsWith(QString::number(id))) return g.text(r, day);
  return {};
}
// The shift picker open: `abbr` taken from its list, Ok.
Step reservationPicked(const char* name, const QString& abbr) {
  return {name, [] { return modalOf<conditions::frm入力_略称>() != nullptr; },
          [abbr] {
            auto* d = modalOf<conditions::frm入力_略称>();
            d->cmb勤務名リスト->setCurrentIndex(d->cmb勤務名リスト->findText(abbr));
            click(d->Cmd[0]);
          }};
}
// The row of candidate 2 clicked in the candidate list, then シフト復元.
void restoreCandidateTwo() {
  QTreeWidget* list = candidates()->lstBestShiftList;
  const QList<QTreeWidgetItem*> rows = list->findItems(u"2"_s, Qt::MatchExactly, 0);
  if (rows.isEmpty()) fail(u"restore candidate 2"_s, u"not listed"_s);
  click(list->viewport(), list->visualItemRect(rows[0]).center());
  click(candidates()->cmdRestore);
}
// The number list of shift type `type` opened with a double click.
Step typeNumberOpened(const char* name, const QString& type) {
  return {name, [type] { return shiftTypes() && noModal() && typeRow(type) > 0; },
          [type] { pointAtType(typeRow(type), conditions::stcol::No, true); }};
}
// The number list open: `no` taken with the keys, Ok.
Step numberPicked(const char* name, const QString& no) {
  return {name, [] { return modalOf<conditions::frm入力_リスト>() != nullptr; },
          [no] {
            auto* d = modalOf<conditions::frm入力_リスト>();
            const int to = d->cmbリスト->findText(no);
            for (int i = d->cmbリスト->currentIndex(); i < to; ++i)
              keyOn(d->cmbリスト, Qt::Key_Down);
            for (int i = d->cmbリスト->currentIndex(); i > to; --i) keyOn(d->cmbリスト, Qt::Key_Up);
            click(d->Cmd[0]);
          }};
}

// Start on the sample ward (a time limit of five minutes).
// Create May and store it; 名簿設定: 101 last; April loaded. シフト表読込
// left open; 予約設定 (April): 希 on 101 × the 3rd; May loaded from the
// stored-months window; 保存 is refused, キャンセル. Then 設定 → ベストシフト,
// シフト表作成, 中止 after two candidates, the best restored; the
// candidate list stays open. 勤務種別: 遅番 3 → 8, 夜勤 4 → 3, 保存, 閉じる;
// candidate 2 restored (printed first as "candidate: ID|day|shift number").
// 予約設定: 希 on 101 × the 4th, 保存; candidate 2 restored again, refused;
// シフト表保存; close.
std::vector<Step> copiesLeftOpen() {
  std::vector<Step> steps = {
      rosterFileOpen([] { click(control()->button(ctl::cmd勤務表作成)); }),
      answer("the creation run reports its end", u"作成完了"_s, Qt::Key_Return),
      {"the first creation run ends with a roster",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"May is stored",
       [] { return idle() && shell::state().ShiftUnsaved == 0 && boxes()->saw(u"保存完了"_s); },
       [] { chooseItem(ctl::mnu名簿設定); }},
  };
  const auto add = [&steps](std::vector<Step> more) {
    for (Step& s : more) steps.push_back(std::move(s));
  };
  add(orderOf101(u"99"_s, [] { chooseItem(ctl::mnuシフト表読込); }));
  const auto clickMonth = [](const QString& start) {
    auto* w = shown<views::frm既存シフト読込>();
    const QList<QTreeWidgetItem*> items = w->ListV->findItems(start, Qt::MatchExactly, 1);
    if (items.isEmpty()) fail(u"a stored month"_s, start + u" is not listed"_s);
    click(w->ListV->viewport(), w->ListV->visualItemRect(items[0]).center());
    click(w->cmd読み込み);
  };
  add({
      storedMonthsListed([clickMonth](views::frm既存シフト読込*) { clickMonth(u"2026/04/01"_s); }),
      {"April is loaded",
       [] {
         return idle() && model::period().RosterMonth == 4 && !shown<views::frm既存シフト読込>();
       },
       [] { chooseItem(ctl::mnuシフト表読込); }},
      storedMonthsListed([](views::frm既存シフト読込*) { chooseItem(ctl::mnu予約勤務); }),
      {"the reservations of April are shown",
       [] {
         return reservations() && noModal() && reservations()->windowTitle().endsWith(u"04月"_s);
       },
       [] { pickReservation(101, 3); }},
      reservationPicked("希 is picked for 101 on the 3rd", u"希"_s),
      {"希 is shown on 101's 3rd", [] { return noModal() && reservationShown(101, 3) == u"希"; },
       [clickMonth] { clickMonth(u"2026/05/01"_s); }},
      {"May is loaded beside the reservations window",
       [] {
         return noModal() && model::period().RosterMonth == 5 &&
                !shown<views::frm既存シフト読込>() && reservations();
       },
       [] { click(reservations()->cmd閉じる[0]); }},
      {"the save is refused",
       [] { return noModal() && boxes()->saw(u"保存できません"_s) && reservations(); },
       [] { click(reservations()->cmd閉じる[1]); }},
      {"the reservations window is closed", [] { return idle() && !reservations(); },
       [] { chooseItem(ctl::mnuBestShift); }},
      {"best-candidate mode explains itself",
       [] { return qobject_cast<qtui::MsgBoxWindow*>(QApplication::activeModalWidget()); },
       [] {
         click(qobject_cast<qtui::MsgBoxWindow*>(QApplication::activeModalWidget())->button(0));
       }},
      {"best-candidate mode is on", [] { return idle() && model::period().BestShiftCnt != 0; },
       [] { click(control()->button(ctl::cmd勤務表作成)); }},
      {"two candidates are made",
       [] { return generator::bestList().BestCnt >= 2 && control()->cmd停止->isEnabled(); },
       [] { click(control()->cmd停止); }},
      {"the candidates are listed", [] { return idle() && candidates(); },
       [] { chooseItem(ctl::mnu勤務種別); }},
      typeNumberOpened("遅番's number list is opened", u"遅番"_s),
      numberPicked("遅番 is numbered 8", u"8"_s),
      typeNumberOpened("夜勤's number list is opened", u"夜勤"_s),
      numberPicked("夜勤 is numbered 3", u"3"_s),
      {"both numbers are typed",
       [] {
         return noModal() &&
                shiftTypes()->gridSyu.text(typeRow(u"夜勤"_s), conditions::stcol::No) == u"3"_s;
       },
       [] {
         changes().boxesBefore = boxes()->count();
         click(shiftTypes()->cmd保存);
       }},
      {"the types are stored", [] { return noModal() && boxes()->count() > changes().boxesBefore; },
       [] { click(shiftTypes()->cmd閉じる); }},
      {"the shift types window is closed", [] { return idle() && !shiftTypes() && candidates(); },
       [] {
         const generator::AttemptCopy& a = generator::bestList().BestTables[2];
         for (size_t m = 0; m < a.madeFor.memberIds.size(); ++m)
           for (int d = 1; d <= a.madeFor.days; ++d)
             std::printf("candidate: %ld|%d|%d\n", a.madeFor.memberIds[m], d,
                         static_cast<int>(a.Time_Table[static_cast<int>(m) + 1][d]));
         std::fflush(stdout);
         restoreCandidateTwo();
       }},
      {"candidate 2 is restored", [] { return idle() && !boxes()->saw(u"復元できません"_s); },
       [] { chooseItem(ctl::mnu予約勤務); }},
      {"the reservations of May are shown", [] { return reservations() && noModal(); },
       [] { pickReservation(101, 4); }},
      reservationPicked("希 is picked for 101 on the 4th", u"希"_s),
      {"希 is shown on 101's 4th", [] { return noModal() && reservationShown(101, 4) == u"希"; },
       [] { click(reservations()->cmd閉じる[0]); }},
      {"the reservation is saved", [] { return idle() && !reservations(); },
       [] { restoreCandidateTwo(); }},
      {"the restore is refused", [] { return idle() && boxes()->saw(u"復元できません"_s); },
       [] { chooseItem(ctl::mnuシフト表保存); }},
      {"May is stored again", [] { return idle() && shell::state().ShiftUnsaved == 0; },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  });
  return steps;
}

// Start on the sample ward; 予約設定: 日 on 101 × the 1st. The window
// system's request to close the control window, then the roster window:
// each time the reservations window stays in front with its typing. 保存;
// close.
std::vector<Step> closeWhileWaiting() {
  const auto closeBox = [](QWidget* w) {
    QCoreApplication::postEvent(w->windowHandle(), new QCloseEvent);
  };
  const auto typingShown = [] {
    return noModal() && reservations() && reservationShown(101, 1) == u"日";
  };
  const auto typingInFront = [typingShown] {
    return typingShown() && QApplication::activeWindow() == reservations();
  };
  return {
      rosterFileOpen([] { click(control()->button(ctl::cmd個人予約設定)); }),
      {"the reservations window is open",
       [] { return reservations() && noModal() && timersFired(reservations()); },
       [] { pickReservation(101, 1); }},
      reservationPicked("日 is picked for 101 on the 1st", u"日"_s),
      {"日 is shown on 101's 1st", typingShown, [closeBox] { closeBox(control()); }},
      {"the control window's close request is taken up", typingInFront,
       [closeBox] { closeBox(roster()); }},
      {"the roster window's close request is taken up",
       [typingInFront] { return typingInFront() && roster(); },
       [] { click(reservations()->cmd閉じる[0]); }},
      {"the reservation is saved", [] { return idle() && !reservations(); },
       [] { click(control()->button(ctl::cmd閉じる)); }},
  };
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace Qt::StringLiterals;
  qInstallMessageHandler(dropPlatformNotices);
  qtui::Application app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(
        stderr,
        "usage: program_journeys "
        "first-month|stored-month|optimiser-stop|custom-query-stop|custom-query-error|refused-base|"
        "refused-roster-file|"
        "shared-switch|shared-backup|open-and-close|held-base-switch|"
        "roster-file-elsewhere|held-maintenance|refused-month|member-back-in|"
        "month-reloaded|refused-raw-rows|hold-roster-file|open-named|delete-named|"
        "rename-named|delete-backup|replaced-owners|long-holiday-name|"
        "windows-left-open|copies-left-open|later-start-day|month-then-later-start-day|"
        "later-start-day-again|readme-ward|readme-ward-winter|"
        "deleted-type-days|held-month-load|leave-window|close-while-waiting|"
        "period-pick-left-open "
        "PROGRAM_FOLDER [COMMAND_LINE|SHARED_FOLDER|SOURCE_FILE|FILE_NAME|OPENER|WAY]\n");
    return 64;
  }
  const QString& journey = args[1];
  programFolder() = args[2];
  // The journeys that answer boxes themselves; the others read every box.
  const QStringList answering = {u"first-month"_s,    u"stored-month"_s,     u"optimiser-stop"_s,
                                 u"shared-switch"_s,  u"shared-backup"_s,    u"member-back-in"_s,
                                 u"month-reloaded"_s, u"deleted-type-days"_s};
  std::map<QString, Answer> answers{{u"保存確認"_s, byKey(Qt::Key_N, u"n"_s)},
                                    {u"レコード削除"_s, clickOk()},
                                    {u"削除確認"_s, clickOk()},
                                    {u"リネーム確認"_s, clickOk()},
                                    {u"バックファイル削除"_s, clickOk()}};
  // The copies left open: the run is stopped, and the typed reservations
  // are given up when their window is closed.
  if (journey == u"copies-left-open") {
    answers[u"中止"_s] = [](QMessageBox* box) { click(box->button(QMessageBox::Yes)); };
    answers[u"確認"_s] = clickOk();
  }
  if (!answering.contains(journey)) boxes() = std::make_unique<BoxReader>(std::move(answers));
  const std::map<QString, std::function<std::vector<Step>()>> journeys = {
      {u"first-month"_s, firstMonth},
      {u"stored-month"_s, storedMonth},
      {u"optimiser-stop"_s, optimiserStop},
      {u"custom-query-stop"_s, customQueryStop},
      {u"custom-query-error"_s, customQueryError},
      {u"shared-switch"_s, [&] { return sharedSwitch(args.value(3)); }},
      {u"shared-backup"_s, sharedBackup},
      {u"refused-base"_s, refusedBase},
      {u"refused-roster-file"_s, refusedRosterFile},
      {u"open-and-close"_s, openAndClose},
      {u"held-base-switch"_s, heldBaseSwitch},
      {u"roster-file-elsewhere"_s, rosterFileElsewhere},
      {u"held-maintenance"_s, [&] { return heldMaintenance(args.value(3)); }},
      {u"refused-month"_s, refusedMonth},
      {u"refused-raw-rows"_s, refusedRawRows},
      {u"member-back-in"_s, memberBackIn},
      {u"month-reloaded"_s, monthReloaded},
      {u"hold-roster-file"_s, holdRosterFile},
      {u"open-named"_s, [&] { return openNamed(args.value(3)); }},
      {u"delete-named"_s, [&] { return changeNamed(args.value(3), false); }},
      {u"rename-named"_s, [&] { return changeNamed(args.value(3), true); }},
      {u"delete-backup"_s, [&] { return deleteBackup(args.value(3)); }},
      {u"replaced-owners"_s, replacedOwners},
      {u"long-holiday-name"_s, longHolidayName},
      {u"windows-left-open"_s, windowsLeftOpen},
      {u"copies-left-open"_s, copiesLeftOpen},
      {u"later-start-day"_s, laterStartDay},
      {u"month-then-later-start-day"_s, monthThenLaterStartDay},
      {u"later-start-day-again"_s, laterStartDayAgain},
      {u"readme-ward"_s, [&] { return journey::readmeWard(args[2], 2026, 5, 2); }},
      {u"readme-ward-winter"_s, [&] { return journey::readmeWard(args[2], 2026, 12, 3); }},
      {u"deleted-type-days"_s, deletedTypeDays},
      {u"held-month-load"_s, heldMonthLoad},
      {u"leave-window"_s,
       [&] {
         return leaveWindow(args.value(3).section(u'|', 0, 0), args.value(3).section(u'|', 1));
       }},
      {u"close-while-waiting"_s, closeWhileWaiting},
      {u"period-pick-left-open"_s, periodPickLeftOpen},
  };
  const auto found = journeys.find(journey);
  if (found == journeys.end()) {
    std::fprintf(stderr, "no journey %s\n", journey.toUtf8().constData());
    return 64;
  }
  UserPlayer player(found->second(), kStepLimitMs);
  player.start();
  // The shared folder, the import's source and a file name to choose are the
  // journey's, not a command line of the program.
  const bool ownArgument =
      QStringList{u"shared-switch"_s, u"held-maintenance"_s, u"open-named"_s,
                  u"delete-named"_s,  u"rename-named"_s,     u"delete-backup"_s}
          .contains(journey);
  // The windows are left (or asked to close beside) on the sample ward.
  if (journey == u"leave-window" || journey == u"close-while-waiting")
    return app::RunProgram(args[2], kSample);
  return app::RunProgram(args[2], ownArgument ? QString() : args.value(3));
}
