/*
 * Turns the roster cell that is current at construction into a day off by exchanging shifts. The
 * constructor keeps a snapshot of the cell's member, date and shift and shows it in read-only
 * boxes. The start button refuses a cell without text, asks, finds the cell again in the roster as
 * it stands now, and only then has a plan searched, shown and applied. The kept cell text ties
 * these steps together: it is empty for a day off and emptied after a successful exchange, so that
 * a second start is refused.
 */
#include "views/readjust_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/vb_date.h"
#include "model/sheet_grids.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"

namespace views {

namespace {

QLineEdit* field(QWidget* parent, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setReadOnly(true);
  return box;
}

}  // namespace

frm再調整::frm再調整() : QWidget(nullptr, Qt::Window) {
  setWindowTitle(QStringLiteral("スケジュール再調整"));
  setFont(qtui::gothicFont(10, true));

  // The roster cell current now is the one to turn into a day off.
  const model::PeriodState& p = model::period();
  const grid::Grid& sheet = model::sheets().flxSheet;
  // Header rows and columns are subtracted to get the numbers from 1 that Time_Table is indexed
  // by: with 2 fixed rows, row 2 is member 1.
  const int member = sheet.row() - sheet.fixedRows() + 1;
  const int day = sheet.col() - sheet.fixedCols() + 1;
  m_baseDate = p.PeriodStartDate;
  // On a header or beyond the members and days the fields keep their zeros and empty texts, and
  // the start button then treats the cell as blank.
  if (member >= 1 && member <= p.Member_Cnt && day >= 1 && day <= p.Day_Cnt) {
    m_member = member;
    m_day = day;
    const int32_t shiftNo = p.Time_Table[member][day];
    m_memberId = common::GetMemberIdFromRow(member);
    m_shiftNo = shiftNo;
    // A rest shift leaves the text empty even if the cell shows something, since an empty text
    // stands for a day off from here on.
    if (!common::IsRestShift(shiftNo)) m_cellText = sheet.cellText();
    m_name = common::GetMemberNameFromRow(member);
    m_shiftName = common::GetShiftName(shiftNo);
    // Day 1 is the start date itself, hence the minus 1: with a start serial of 45000, day 10 is
    // 45009.
    m_dateText = vb::defaultText(vb::Date{m_baseDate.serial + day - 1});
  }

  Label5 = new QLabel(QStringLiteral("休みに設定するセルを選択して"), this);
  Label4 = new QLabel(QStringLiteral("[ 休みに変更 ] ボタンをクリックしてください。"), this);
  txtTargetDay = field(this, m_dateText);
  txtTarget = field(this, m_cellText);
  txtID = field(this, m_member ? QString::number(common::GetMemberIdFromRow(m_member)) : QString());
  txt氏名 = field(this, m_name);
  txt勤務名 = field(this, m_cellText.isEmpty() ? QString() : m_shiftName);
  Label2 = new QLabel(QStringLiteral("氏名"), this);
  Label3 = new QLabel(QStringLiteral("勤務名"), this);
  cmd再調整 = new QPushButton(QStringLiteral("休みに変更"), this);
  cmd戻す = new QPushButton(QStringLiteral("戻す"), this);
  cmd閉じる = new QPushButton(QStringLiteral("閉じる"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(Label5, 0, 0, 1, 4);
  layout->addWidget(Label4, 1, 0, 1, 4);
  layout->addWidget(txtTargetDay, 2, 0);
  layout->addWidget(txtTarget, 2, 1);
  layout->addWidget(txtID, 2, 2);
  layout->addWidget(Label2, 3, 0);
  layout->addWidget(txt氏名, 3, 1, 1, 3);
  layout->addWidget(Label3, 4, 0);
  layout->addWidget(txt勤務名, 4, 1, 1, 3);
  layout->addWidget(cmd再調整, 5, 1);
  layout->addWidget(cmd戻す, 5, 2);
  layout->addWidget(cmd閉じる, 5, 3);
  connect(cmd再調整, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd再調整_Click(); }));
  connect(cmd閉じる, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmd閉じる_Click(); }));
}

void frm再調整::cmd再調整_Click() {
  ui::UiServices& ui = ui::services();
  if (m_cellText.isEmpty()) {
    ui.msgBox(QStringLiteral("選択セルは空白(休み)です！"), ui::vbOKOnly + ui::vbSystemModal,
              QStringLiteral("無効"));
    return;
  }
  const QString question = m_dateText + QStringLiteral(" の < ") + m_name +
                           QStringLiteral(" >さんの< ") + m_shiftName +
                           QStringLiteral(
                               " >を休みにしてスケジュールを再調整します！\r\n"
                               "よろしいですか？");
  // The cell is looked up only after the OK, because the roster can have changed since the window
  // opened. The search then uses the member row and day found there.
  if (ui.msgBox(question, ui::vbOKCancel + ui::vbSystemModal, QStringLiteral("再調整")) ==
          ui::vbOK &&
      findCellAgain())
    ShowPlan();
}

bool frm再調整::findCellAgain() {
  const model::PeriodState& p = model::period();
  const int member = common::GetMemberRowFromId(static_cast<int>(m_memberId));
  // The kept day counts from the period it was read in and is converted to the present one. Opened
  // on day 10 of a period starting at serial 45000, the same date is day 7 once the period starts
  // at 45003.
  const int day = static_cast<int>(m_baseDate.serial - p.PeriodStartDate.serial) + m_day;
  // The range is checked before the table is indexed: an unknown member or a date outside the
  // period must not reach Time_Table.
  if (member >= 1 && member <= p.Member_Cnt && day >= 1 && day <= p.Day_Cnt &&
      p.Time_Table[member][day] == m_shiftNo) {
    // Day and base date are replaced together, as the day has a meaning only with its start date.
    // Updating the day alone would shift it twice at the next lookup.
    m_member = member;
    m_day = day;
    m_baseDate = p.PeriodStartDate;
    return true;
  }
  ui::services().msgBox(
      QStringLiteral("この画面を開いた後に、") + m_dateText + QStringLiteral(" の < ") + m_name +
          QStringLiteral(" >さんの勤務が変わったか、その人・その日がシフト表から外れました。"
                         "\r\n\r\n何も変えていません。セルを選び直してから開き直してください。"),
      ui::vbOKOnly + ui::vbSystemModal, QStringLiteral("再調整"));
  return false;
}

void frm再調整::cmd閉じる_Click() { close(); }

void frm再調整::ShowPlan() {
  ui::UiServices& ui = ui::services();
  generator::PlanPush(m_plan, 0, 0, 0);
  cmd再調整->setEnabled(false);
  if (generator::SearchPlan(m_plan, m_day, m_member) == 0) {
    ui.msgBox(QStringLiteral("調整失敗"), ui::vbOKOnly + ui::vbSystemModal, QString());
    return;
  }
  // The plan's text uses the base date that findCellAgain has just renewed, so that its dates
  // match the days searched.
  const QString text =
      generator::PlanText(m_plan, m_baseDate) + QStringLiteral("\r\n入れ替えますか？");
  if (ui.msgBox(text, ui::vbOKCancel + ui::vbSystemModal, QStringLiteral("勤務調整")) != ui::vbOK)
    return;
  // Applying can still fail after the OK; the cell's text is then kept, as the cell was not turned
  // into a day off.
  if (!generator::ApplyPlan(m_plan)) {
    ui.msgBox(QStringLiteral("調整失敗"), ui::vbOKOnly + ui::vbSystemModal, QString());
    return;
  }
  // The cell is a day off now.
  m_cellText.clear();
  // The boxes follow the emptied text, and the button, enabled again, now answers that the cell is
  // blank.
  txtTarget->clear();
  txt勤務名->clear();
  cmd再調整->setEnabled(true);
}

}  // namespace views
