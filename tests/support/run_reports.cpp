/*
 * Takes one snapshot of the program's report texts and run lists, then looks up single breaks in
 * it. CollectRunReports fills the snapshot; isReported picks the report for the break's rule and
 * hands its text to a small line parser or searches the run sets. Nothing is recomputed, so a
 * break counts as reported only if the wording and layout expected here appear.
 */
#include "support/run_reports.h"

#include <QRegularExpression>

#include "common/period_state.h"
#include "generator/alert_reports.h"
#include "generator/check_lists.h"
#include "generator/check_reports.h"
#include "generator/creation_load.h"
#include "model/shell_services.h"

namespace rostercheck {

namespace {

// Run entries name a member by row of MemberList, while a Break carries the Id, so rows are
// translated before they are stored.
int memberId(int row) {
  return model::period().MemberList.get(row, model::membercol::Id).toString().toInt();
}

QStringList lines(const QString& text) {
  return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The lines of a cell report ("yyyy/mm/dd　 m: Id ...: reason") about the
// member on one of the days.
bool cellLine(const QString& text, const QDate& from, const QDate& to, int id,
              const QString& reason) {
  // The number before the colon is skipped; the second capture, after it, is the Id compared.
  static const QRegularExpression head(QStringLiteral("^(\\d{4}/\\d\\d/\\d\\d)　\\s*\\d+: (\\d+)"));
  for (const QString& line : lines(text)) {
    const QRegularExpressionMatch m = head.match(line);
    if (!m.hasMatch() || m.captured(2).toInt() != id || !line.contains(reason)) continue;
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy/MM/dd"));
    // Both ends count, so passing the same date twice asks for exactly that day.
    if (day >= from && day <= to) return true;
  }
  return false;
}

// A header line sets the date for the shift lines below it. With a period from 1 April, day 3
// looks for "04/03", then for a line whose number before the first colon is the shift.
bool shortOn(const RunReports& r, int day, int shift) {
  const QString date = r.first.addDays(day - 1).toString(QStringLiteral("MM/dd"));
  QString current;
  for (const QString& line : lines(r.shortfall)) {
    if (line.contains(QStringLiteral("(確保/要求)")))
      current = line.left(5);
    else if (current == date && line.trimmed().section(u':', 0, 0).toInt() == shift)
      return true;
  }
  return false;
}

// Grouped the other way round: "勤務:12 ..." makes 12 the current shift, and the member lines below
// belong to it.
bool lowOn(const RunReports& r, int id, int shift) {
  static const QRegularExpression member(QStringLiteral("　(\\d+):"));
  int current = 0;
  for (const QString& line : lines(r.lowerLimits)) {
    if (line.startsWith(QStringLiteral("勤務:")))
      current = line.mid(3).section(u' ', 0, 0).toInt();
    else if (current == shift && member.match(line).captured(1).toInt() == id)
      return true;
  }
  return false;
}

bool offPlan(const RunReports& r, int id) {
  static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+(\\d+) : "));
  for (const QString& l : lines(r.dayOffDeviation))
    if (line.match(l).captured(1).toInt() == id) return true;
  return false;
}

}  // namespace

RunReports CollectRunReports() {
  RunReports r;
  // Must come before the reports and before the period's start date is read.
  r.read = model::PrepareAnalysis();
  const model::PeriodState& p = model::period();
  r.first = QDate(p.RosterYear, p.RosterMonth, p.PeriodStartDay);
  r.shortfall = generator::GetYoinShort();
  r.lowerLimits = generator::GetMinKinmuShort(false, false);
  int from = 1;
  r.ruleViolations = model::GetRuleViolationText(-1, from);
  std::vector<model::WorkRunEntry> work;
  model::GetDayOnOverList(work);
  for (const auto& e : work) r.workRuns.emplace(memberId(e.member), e.firstDay, e.length);
  std::vector<model::RestRunEntry> rest;
  model::GetDayOffOverList(rest);
  for (const auto& e : rest) r.restRuns.emplace(memberId(e.member), e.firstDay, e.length);
  model::GetDayOffDeviation(r.dayOffDeviation);
  r.hissuPattern = model::GetHissuPatternText();
  return r;
}

bool isReported(const Break& b, const RunReports& r) {
  // Day 1 is the first date itself, hence the minus one.
  const QDate day = r.first.addDays(b.day - 1);
  switch (b.rule) {
    case Rule::HeadCount:
      return shortOn(r, b.day, b.shift);
    case Rule::NextDay:
      return cellLine(r.ruleViolations, day, day, b.memberId, QStringLiteral("連続勤務条件不可"));
    case Rule::Forbidden:
      return cellLine(r.ruleViolations, day, day.addDays(6), b.memberId,
                      QStringLiteral("禁止パターン"));
    case Rule::Required:
      // The report dates the missing successor, so a first shift on day 4 is looked for on day 5.
      return cellLine(r.hissuPattern, day.addDays(1), day.addDays(1), b.memberId,
                      QStringLiteral("なし"));
    case Rule::Unavailable:
      return cellLine(r.ruleViolations, day, day, b.memberId, QStringLiteral("個人不可条件と一致"));
    case Rule::Reserved:
      // No collected report is searched for this rule, so such a break always comes back as
      // unreported.
      return false;
    case Rule::WorkRun:
      // Member, first day and length must all agree, unlike rest runs, where an overlap is enough.
      return r.workRuns.count({b.memberId, b.day, b.length}) > 0;
    case Rule::RestRun:
      // The report counts a run from its first plain day off.
      for (const auto& [id, first, length] : r.restRuns)
        if (id == b.memberId && first <= b.day + b.length - 1 && first + length - 1 >= b.day)
          return true;
      return false;
    case Rule::WeekLimit:
      return cellLine(r.ruleViolations, day, day.addDays(6), b.memberId,
                      QStringLiteral("週間勤務日数"));
    case Rule::CountUpper:
      // Covers 41 days from the start, more than any month; the shift is not compared.
      return cellLine(r.ruleViolations, r.first, r.first.addDays(40), b.memberId,
                      QStringLiteral("勤務回数オーバー"));
    case Rule::CountLower:
      return lowOn(r, b.memberId, b.shift);
    case Rule::PlannedDaysOff:
      return offPlan(r, b.memberId);
  }
  return false;
}

}  // namespace rostercheck
