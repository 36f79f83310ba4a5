// The README's first ward, followed as it is written, on a program folder
// as the build lays it down (the test puts the holiday file beside it):
// the first month, holidays from the file, six shift types (明 and 希 rest
// types), 夜 followed by 明 on the tab 勤務連続条件, twelve members pasted
// with their planned days off, head counts by 簡単転記, a requested day
// off, the month created, its days off evened out (休±均等化, 勤務日数調整)
// and stored; then each next month (from December the year, then the
// month), 簡単転記 again, 初期値使用 switched on once, created, evened out
// and stored; the program closed. The small dialogs and the abbreviation
// picker are taken with the keys. Every box is read and answered with its
// default button by the journeys' box reader.

#include "journeys/readme_ward.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>

#include "app/control_form.h"
#include "app/control_names.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "conditions/input_dialogs.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_grid.h"
#include "conditions/shift_type_window.h"
#include "conditions/staff_roster_window.h"
#include "conditions/staffing_window.h"
#include "journeys/readme_holidays.h"
#include "qtui/grid_view.h"
#include "qtui/msg_box_window.h"
#include "qtui/recordset_model.h"
#include "settings/date_tab.h"
#include "settings/holiday_rules_tab.h"
#include "settings/holiday_table_tab.h"
#include "settings/operation_settings_window.h"
#include "views/shift_flag_dialogs.h"

namespace journey {

namespace {

using namespace Qt::StringLiterals;
namespace ctl = app::ctl;
namespace stc = conditions::stcol;

// The ward: six shift types (the last two rest types, for the night's next
// day and for requested days off), their least head counts on working days
// and on holidays, twelve members as a spreadsheet copies them.
struct ShiftType {
  QString name, abbreviation;
  bool rest;
  QString weekday, holiday;
};
const ShiftType kTypes[] = {
    {u"日勤"_s, u"日"_s, false, u"3"_s, u"2"_s}, {u"早番"_s, u"早"_s, false, u"1"_s, u"1"_s},
    {u"遅番"_s, u"遅"_s, false, u"1"_s, u"1"_s}, {u"夜勤"_s, u"夜"_s, false, u"1"_s, u"1"_s},
    {u"明け"_s, u"明"_s, true, {}, {}},          {u"希望休"_s, u"希"_s, true, {}, {}}};
constexpr int kTypeCount = static_cast<int>(std::size(kTypes));
constexpr int kWorkTypes = 4;
// Nine planned days off each: the month needs fewer shifts than they
// could work, as a newcomer's first month often does.
const QString kMembers =
    u"ID\t氏名\t除外\t予定休み数\r\n1\t青木\t\t9\r\n2\t伊藤\t\t9\r\n3\t上田\t\t9\r\n"
    u"4\t江藤\t\t9\r\n5\t大野\t\t9\r\n6\t加藤\t\t9\r\n7\t木村\t\t9\r\n8\t工藤\t\t9\r\n"
    u"9\t小林\t\t9\r\n10\t佐藤\t\t9\r\n11\t鈴木\t\t9\r\n12\t高橋\t\t9\r\n"_s;
// The requested day off: member 1 on the tenth of the first month.
constexpr int kRequestedDay = 10;

app::frm勤務管理* control() { return shown<app::frm勤務管理>(); }

bool noModal() { return QApplication::activeModalWidget() == nullptr; }

// The program waits for the user: nothing modal, nothing running.
bool idle() {
  const app::frm勤務管理* c = control();
  return c && noModal() && !c->cmd停止->isEnabled() && c->button(ctl::cmd勤務表作成)->isEnabled();
}

template <typename W>
W* modalOf() {
  return dynamic_cast<W*>(QApplication::activeModalWidget());
}
// A window of the journey, shown and not behind a modal one.
template <typename W>
W* window() {
  return noModal() ? shown<W>() : nullptr;
}

void keyOn(QWidget* target, int key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}
// Typed over what `target` holds, a character a key.
void typeOver(QWidget* target, const QString& text) {
  keyOn(target, Qt::Key_A, {}, Qt::ControlModifier);
  for (const QChar c : text) keyOn(target, Qt::Key_unknown, QString(c));
}

// With TESSALY_SHOT_DIR set, a picture of each shown window named after
// the step.
void shot(const QString& name) {
  static int n = 0;
  const QString folder = qEnvironmentVariable("TESSALY_SHOT_DIR");
  if (folder.isEmpty()) return;
  ++n;
  int i = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      w->grab().save(QStringLiteral("%1/readme_%2_%3_%4_%5.png")
                         .arg(folder)
                         .arg(n, 2, 10, QChar(u'0'))
                         .arg(name)
                         .arg(++i)
                         .arg(w->windowTitle().replace(u'/', u'-')));
}

// ---- 作成日・動作設定 ------------------------------------------------

settings::frm動作設定* settingsWindow() { return window<settings::frm動作設定>(); }

void clickTab(int index) {
  QTabBar* tabs = settingsWindow()->TabStrip1;
  click(tabs, tabs->tabRect(index).center());
}
Step tabShown(const char* name, int index, std::function<void()> act) {
  return {name, [index] { return settingsWindow() && settingsWindow()->currentTab() == index; },
          std::move(act)};
}
settings::DateTab* dates() { return settingsWindow()->date; }

// A date list's text typed over, Enter.
void typeDate(QComboBox* list, const QString& text) {
  click(list->lineEdit());
  typeOver(list->lineEdit(), text);
  keyOn(list->lineEdit(), Qt::Key_Return);
}

settings::HolidayRulesTab* holidayRules() {
  return static_cast<settings::HolidayRulesTab*>(settingsWindow()->tab(3));
}
settings::HolidayTableTab* holidayTable() {
  return static_cast<settings::HolidayTableTab*>(settingsWindow()->tab(4));
}

// ---- data grids ------------------------------------------------------

QModelIndex gridIndex(QTableView* view, int row, int col) { return view->model()->index(row, col); }
QPoint gridCell(QTableView* view, int row, int col) {
  view->scrollTo(gridIndex(view, row, col));
  return view->visualRect(gridIndex(view, row, col)).center();
}
QLineEdit* cellEditor(QTableView* view, int row, int col) {
  return qobject_cast<QLineEdit*>(view->indexWidget(gridIndex(view, row, col)));
}
// A cell of a data grid typed: double-clicked, its text typed, Enter. Two
// steps, the editor opened in the first.
std::vector<Step> gridCellTyped(const char* name, std::function<QTableView*()> view, int row,
                                int col, const QString& text) {
  return {
      {name, [view] { return view() != nullptr; },
       [view, row, col] { doubleClick(view()->viewport(), gridCell(view(), row, col)); }},
      {"  its editor is open", [view, row, col] { return view() && cellEditor(view(), row, col); },
       [view, row, col, text] {
         QLineEdit* editor = cellEditor(view(), row, col);
         typeOver(editor, text);
         keyOn(editor, Qt::Key_Return);
       }}};
}

// ---- 勤務種別 --------------------------------------------------------

conditions::frm勤務種別* shiftTypes() { return window<conditions::frm勤務種別>(); }

// A cell of the shift-type table double-clicked with the pointer over it,
// as the window reads the pointer.
void doubleClickType(int row, int col) {
  qtui::GridView* view = shiftTypes()->flx勤務種別表;
  const QPoint at = view->cellRect(row, col).center();
  QCursor::setPos(view->viewport()->mapToGlobal(at));
  doubleClick(view->viewport(), at);
}
// A shift type's cell entered: double-clicked, then the text typed into
// its dialog, OK.
std::vector<Step> typeCellEntered(const char* name, int row, int col, const QString& text) {
  return {{name, [] { return shiftTypes() != nullptr; }, [row, col] { doubleClickType(row, col); }},
          {"  its dialog is open", [] { return modalOf<conditions::frm入力_文字>() != nullptr; },
           [text] {
             auto* d = modalOf<conditions::frm入力_文字>();
             typeOver(d->Text1, text);
             click(d->Cmd[0]);
           }}};
}
// An item of a list dialog (a shift type's 区分) taken with the keys: Down
// to the item, Enter for Ok.
template <typename Dialog>
void pickInList(Dialog*, QComboBox* list, const QString& item) {
  for (int i = list->currentIndex(); i < list->findText(item); ++i) keyOn(list, Qt::Key_Down);
  keyOn(list, Qt::Key_Return);
}
// An abbreviation taken in the abbreviation picker with the keys: typed,
// Enter for Ok.
void typeInPicker(const QString& abbreviation) {
  QComboBox* list = modalOf<conditions::frm入力_略称>()->cmb勤務名リスト;
  keyOn(list, Qt::Key_unknown, abbreviation);
  keyOn(list, Qt::Key_Return);
}
bool pickerUp() { return modalOf<conditions::frm入力_略称>() != nullptr; }

// ---- 名簿設定, 要員数設定, 予約設定 --------------------------------

conditions::frm名簿設定* staffRoster() { return window<conditions::frm名簿設定>(); }
conditions::frm要員設定* staffing() { return window<conditions::frm要員設定>(); }
conditions::frm予約勤務* reservations() { return window<conditions::frm予約勤務>(); }

// 日勤's head count on day d in 要員数設定.
QString dayShiftCount(int d) {
  const grid::Grid& g = staffing()->grid;
  for (int r = g.fixedRows(); r < g.rows(); ++r)
    if (g.text(r, 0).endsWith(u"日勤"_s)) return g.text(r, d);
  return {};
}

// A day off of the ward: Saturday and Sunday (固定休) and the holidays of
// the file.
bool wardDayOff(const QDate& day) {
  if (day.dayOfWeek() >= 6) return true;
  const QString text = day.toString(u"yyyy/MM/dd"_s);
  return std::any_of(
      std::begin(kReadmeHolidays), std::end(kReadmeHolidays),
      [&text](const char* line) { return QString::fromUtf8(line).startsWith(text); });
}

// 要員数設定 shows 日勤's counts of the weekday table on every day of the
// roster's month: 3 on a working day, 2 on a day off.
bool countsFilledIn() {
  if (!staffing()) return false;
  const model::PeriodState& p = model::period();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    const QDate day(p.RosterYear, p.RosterMonth, d);
    if (dayShiftCount(d) != (wardDayOff(day) ? kTypes[0].holiday : kTypes[0].weekday)) return false;
  }
  return true;
}

// ---- the roster ------------------------------------------------------

// The twelve members hold work on every day.
bool rosterFilled() {
  const model::PeriodState& p = model::period();
  for (int d = 1; d <= p.Day_Cnt; ++d) {
    int work = 0;
    for (int m = 1; m <= p.Member_Cnt; ++m) work += p.Time_Table[m][d] != 0;
    if (work == 0) return false;
  }
  return p.Member_Cnt == 12;
}

// The program's own message window titled `title`, read (printed as a
// box) and answered with its default button.
Step programWindowAnswered(const char* name, const QString& title) {
  return {name,
          [title] {
            auto* w = modalOf<qtui::MsgBoxWindow>();
            return w && w->isVisible() && w->windowTitle() == title;
          },
          [] {
            auto* w = modalOf<qtui::MsgBoxWindow>();
            const QString text =
                w->plainBox() ? w->plainBox()->toPlainText() : w->richBox()->toPlainText();
            std::printf("box: %s|%s\n", w->windowTitle().toUtf8().constData(),
                        QString(text).replace(u'\n', u'/').toUtf8().constData());
            std::fflush(stdout);
            click(w->defaultButton());
          }};
}

// The menu item `name` chosen (its boxes answered by the box reader), and
// then `next` once it has run.
std::vector<Step> menuItemRun(const char* name, QStringView item, std::function<void()> next) {
  static bool ran = false;
  return {{name, idle,
           [item] {
             ran = false;
             QAction* action = control()->action(item);
             QObject::connect(
                 action, &QAction::triggered, action, [] { ran = true; }, Qt::SingleShotConnection);
             choose(action);
           }},
          {"  it has run", [] { return ran && idle(); }, std::move(next)}};
}

// The roster created, its days off evened out, and stored: シフト表作成,
// オプション › 作成後の個別調整 › 休±均等化 and 勤務日数調整, then
// シフト表保存; every box answered with its default button.
std::vector<Step> createAndStore(const char* month, std::function<void()> then) {
  std::vector<Step> steps = {
      {month, idle, [] { click(control()->button(ctl::cmd勤務表作成)); }},
      programWindowAnswered("  the creation reports its end", u"作成完了"_s),
      {"  the roster is created",
       [] { return idle() && shell::state().ShiftUnsaved != 0 && rosterFilled(); },
       {}}};
  for (Step& s : menuItemRun("  休±均等化", ctl::mnuAdjOveroff, {})) steps.push_back(std::move(s));
  for (Step& s : menuItemRun("  勤務日数調整", ctl::mnuDayAdj,
                             [] { choose(control()->action(ctl::mnuシフト表保存)); }))
    steps.push_back(std::move(s));
  steps.insert(steps.end(), {{"  the roster is stored",
                              [] { return idle() && shell::state().ShiftUnsaved == 0; },
                              [month, then = std::move(then)] {
                                shot(QString::fromUtf8(month));
                                then();
                              }}});
  return steps;
}

}  // namespace

std::vector<Step> readmeWard(const QString& programFolder, int year, int month, int months) {
  std::vector<Step> steps;
  const auto add = [&steps](std::vector<Step> more) {
    for (Step& s : more) steps.push_back(std::move(s));
  };
  const QString firstYear = QString::number(year), firstMonth = QString::number(month);
  // 1. The month first: 作成日・動作設定, 日付設定, the year and the month
  //    typed; the roster's month changes as the window closes.
  add({{"the program waits", idle, [] { click(control()->button(ctl::cmd作成日設定)); }},
       tabShown("日付設定 is shown", 0, [firstYear] { typeDate(dates()->cmb年, firstYear); }),
       {"the year is typed",
        [firstYear] { return settingsWindow() && dates()->cmb年->currentText() == firstYear; },
        [firstMonth] { typeDate(dates()->cmb月, firstMonth); }},
       {"the month is typed",
        [firstMonth] { return settingsWindow() && dates()->cmb月->currentText() == firstMonth; },
        [] { clickTab(4); }},
       // 2. Holidays: 祝日表, 祝日表アップデート, the file chosen.
       tabShown("祝日表 is shown", 4, [] { click(holidayTable()->cmdUpdate); }),
       {"the file dialog is open", [] { return modalOf<QFileDialog>() != nullptr; },
        [programFolder] {
          // Chosen as the dialog's list and its 開く choose it.
          QFileDialog* d = modalOf<QFileDialog>();
          d->selectFile(programFolder + u"/祝日.txt"_s);
          QMetaObject::invokeMethod(d, &QDialog::accept, Qt::QueuedConnection);
        }},
       {"the holidays are read",
        [] {
          return settingsWindow() && holidayTable()->DataGrid_祝日表->model() &&
                 holidayTable()->DataGrid_祝日表->model()->rowCount() > 1;
        },
        [] { clickTab(3); }},
       //    Weekly days off: 休日関連, 日曜 and 土曜 ticked.
       tabShown("休日関連 is shown", 3,
                [] {
                  click(holidayRules()->chk曜日[0]);
                  click(holidayRules()->chk曜日[6]);
                }),
       {"Sunday and Saturday are days off",
        [] {
          return settingsWindow() && holidayRules()->chk曜日[0]->isChecked() &&
                 holidayRules()->chk曜日[6]->isChecked();
        },
        [] { click(settingsWindow()->cmdClose[0]); }},
       // 3. Shift types: 勤務種別設定, a row a type.
       {"the settings window is closed", [] { return idle() && !shown<settings::frm動作設定>(); },
        [] { click(control()->button(ctl::cmd勤務種別設定)); }}});
  for (int t = 0; t < kTypeCount; ++t) {
    const ShiftType& type = kTypes[t];
    add(typeCellEntered("a shift type's name is entered", t + 1, stc::勤務名, type.name));
    add(typeCellEntered("its abbreviation is entered", t + 1, stc::略称, type.abbreviation));
    if (!type.rest) continue;
    add({{"the rest type's 区分 is opened",
          [t] { return shiftTypes() && !shiftTypes()->gridSyu.text(t + 1, stc::略称).isEmpty(); },
          [t] { doubleClickType(t + 1, stc::区分); }},
         {"  its list is open", [] { return modalOf<conditions::frm入力_リスト>() != nullptr; },
          [] {
            auto* d = modalOf<conditions::frm入力_リスト>();
            pickInList(d, d->cmbリスト, u"休"_s);
          }}});
  }
  add({{"the six types are entered",
        [] { return shiftTypes() && shiftTypes()->gridSyu.text(kTypeCount, stc::区分) == u"休"_s; },
        [] { click(shiftTypes()->cmd保存); }},
       // 4. The night's next day: 勤務連続条件, 夜 then 明 in the first row
       //    of 連続勤務必須パターン, 保存.
       {"the types are stored", [] { return shiftTypes() && model::period().Shift_Cnt == 6; },
        [] {
          QTabBar* tabs = shiftTypes()->TabStrip1;
          click(tabs, tabs->tabRect(1).center());
        }},
       {"勤務連続条件 is shown", [] { return shiftTypes() && shiftTypes()->selectedTab() == 2; },
        [] {
          qtui::GridView* view = shiftTypes()->flx連続勤務必須パターン;
          doubleClick(view->viewport(), view->cellRect(1, 1).center());
        }},
       {"  the first step's picker is open", pickerUp, [] { typeInPicker(u"夜"_s); }},
       {"the sequence begins with 夜",
        [] { return shiftTypes() && shiftTypes()->gridHissu.text(1, 1) == u"夜"_s; },
        [] {
          qtui::GridView* view = shiftTypes()->flx連続勤務必須パターン;
          doubleClick(view->viewport(), view->cellRect(1, 2).center());
        }},
       {"  the second step's picker is open", pickerUp, [] { typeInPicker(u"明"_s); }},
       {"the sequence is 夜 then 明",
        [] { return shiftTypes() && shiftTypes()->gridHissu.text(1, 2) == u"明"_s; },
        [] { click(shiftTypes()->cmd保存); }},
       {"the sequence is stored",
        [] {
          return shiftTypes() && shiftTypes()->pageMark(1).isEmpty() &&
                 shiftTypes()->gridHissu.text(1, 2) == u"明"_s;
        },
        [] { click(shiftTypes()->cmd閉じる); }},
       // 5. Members: 名簿設定, a spreadsheet's table pasted.
       {"the shift types window is closed",
        [] { return idle() && !shown<conditions::frm勤務種別>(); },
        [] { choose(control()->action(ctl::mnu名簿設定)); }},
       {"the member page is open", [] { return staffRoster() && staffRoster()->model(); },
        [] {
          QGuiApplication::clipboard()->setText(kMembers);
          click(staffRoster()->cmdPaste);
        }},
       {"the paste asks", [] { return modalOf<qtui::MsgBoxWindow>() != nullptr; },
        [] { click(modalOf<qtui::MsgBoxWindow>()->button(0)); }},
       {"the twelve members are listed",
        [] { return staffRoster() && staffRoster()->model()->records() == 12; },
        [] { click(staffRoster()->cmdClose[0]); }},
       // 6. Head counts: the weekday table of 簡単転記 on 休日関連, then
       //    要員数設定, 簡単転記, 保存.
       {"the staff roster window is closed",
        [] { return idle() && !shown<conditions::frm名簿設定>(); },
        [] { click(control()->button(ctl::cmd作成日設定)); }},
       {"the settings window is open again", [] { return settingsWindow() != nullptr; },
        [] { clickTab(3); }},
       tabShown("休日関連 lists the types", 3, {})});
  const auto counts = [] {
    return settingsWindow() ? holidayRules()->DataGrid_休平日要人数 : nullptr;
  };
  for (int t = 0; t < kWorkTypes; ++t) {
    add(gridCellTyped("a type's count on working days", counts, t, 3, kTypes[t].weekday));
    add(gridCellTyped("its count on holidays", counts, t, 4, kTypes[t].holiday));
  }
  add({{"the weekday table is filled",
        [counts] {
          return counts() && !qtui::isEditing(counts()) &&
                 counts()->model()->index(kWorkTypes - 1, 4).data().toString() ==
                     kTypes[kWorkTypes - 1].holiday;
        },
        [] { click(settingsWindow()->cmdClose[0]); }},
       {"the settings window is closed again",
        [] { return idle() && !shown<settings::frm動作設定>(); },
        [] { click(control()->button(ctl::cmd要員設定)); }},
       {"要員数設定 is open", [] { return staffing() != nullptr; },
        [] { click(staffing()->cmd簡単転記); }},
       {"the counts are filled in", countsFilledIn, [] { click(staffing()->cmd閉じる[0]); }},
       // 7. A requested day off: 予約設定, member 1's day double-clicked,
       //    希 typed in the picker, Enter, 保存.
       {"要員数設定 is closed", [] { return idle() && !shown<conditions::frm要員設定>(); },
        [] { click(control()->button(ctl::cmd個人予約設定)); }},
       {"予約設定 is open", [] { return reservations() != nullptr; },
        [] {
          qtui::GridView* view = reservations()->flx予約勤務;
          doubleClick(view->viewport(), view->cellRect(1, kRequestedDay).center());
        }},
       {"the abbreviations' picker is open", pickerUp, [] { typeInPicker(u"希"_s); }},
       {"the day holds 希",
        [] { return reservations() && reservations()->grid.text(1, kRequestedDay) == u"希"_s; },
        [] { click(reservations()->cmd閉じる[0]); }},
       {"予約設定 is closed", [] { return idle() && !shown<conditions::frm予約勤務>(); }, {}}});
  // 8. Create and store the first month.
  const auto next = [months](int i) {
    return [i, months] {
      click(control()->button(i + 1 < months ? ctl::cmd作成日設定 : ctl::cmd閉じる));
    };
  };
  add(createAndStore("the first month is created", next(0)));
  // The next months: the month list's Down (from December, the year's
  // Down and then the month 1), 簡単転記 again, 初期値使用 on after the
  // first month, created and stored.
  for (int i = 1; i < months; ++i) {
    const QDate first = QDate(year, month, 1).addMonths(i);
    const QString nextYear = QString::number(first.year()),
                  nextMonth = QString::number(first.month());
    add({{"the settings window is open for the next month",
          [] { return settingsWindow() != nullptr; }, [] { clickTab(0); }},
         tabShown("日付設定 shows the month stored", 0, [nextMonth] {
           QComboBox* list = nextMonth == u"1"_s ? dates()->cmb年 : dates()->cmb月;
           click(list->lineEdit());
           keyOn(list->lineEdit(), Qt::Key_Down);
         })});
    if (nextMonth == u"1"_s)
      add({{"the year is the next one",
            [nextYear] { return settingsWindow() && dates()->cmb年->currentText() == nextYear; },
            [] { typeDate(dates()->cmb月, u"1"_s); }}});
    add({{"the month is the next one",
          [nextYear, nextMonth] {
            return settingsWindow() && dates()->cmb年->currentText() == nextYear &&
                   dates()->cmb月->currentText() == nextMonth;
          },
          [] { click(settingsWindow()->cmdClose[0]); }},
         {"the next month is the roster's",
          [first] {
            return idle() && model::period().RosterYear == first.year() &&
                   model::period().RosterMonth == first.month();
          },
          [] { click(control()->button(ctl::cmd要員設定)); }},
         {"要員数設定 is open for the month", [] { return staffing() != nullptr; },
          [] { click(staffing()->cmd簡単転記); }},
         {"its counts are filled in", countsFilledIn, [] { click(staffing()->cmd閉じる[0]); }}});
    if (i == 1)
      add({{"要員数設定 is closed again",
            [] { return idle() && !shown<conditions::frm要員設定>(); },
            [] { choose(control()->action(ctl::mnuUseInitVal)); }},
           {"初期値使用 is on",
            [] { return idle() && control()->action(ctl::mnuUseInitVal)->isChecked(); },
            {}}});
    else
      add({{"要員数設定 is closed again",
            [] { return idle() && !shown<conditions::frm要員設定>(); },
            {}}});
    add(createAndStore("the next month is created", next(i)));
  }
  return steps;
}

}  // namespace journey
