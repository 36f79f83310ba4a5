// The sample ward with May created and stored, shown in the roster window
// (作成開始日 1 or 16), while another window writes May's stored days:
// 全勤務データ of 作成日・動作設定 (佐藤's 4th typed over), the table editor
// of 保守 (the same day), the import of T_勤務表 in 保守 and 全てインポート
// (佐藤's and 鈴木's 1st to 15th from another file). The roster holds
// nothing unsaved, or 佐藤's 4th picked by hand, and the user then answers
// the question that names the days written (はい: the stored days, いいえ:
// the roster's). Then シフト表作成 and シフト表保存. Read back from the file:
// the roster shows the days written as soon as nothing unsaved stands in
// the way; else the next creation asks, naming every day that differs; the
// days before the start day are those chosen, and the store writes what the
// roster shows without counting a day it did not read.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/control_names.h"
#include "app/sample_ward_fixture.h"
#include "app/stored_day_writers.h"
#include "common/member_lookup.h"
#include "common/shift_lookup.h"
#include "model/grid_bridge.h"

namespace {

namespace ctl = app::ctl;

// The window that writes May's stored days.
enum class Writer { RawRows, TableEditor, RosterImport, AllImport };
// What the roster holds when the days are written, and the answer to the
// question that names them.
enum class Held { NothingUnsaved, TypedTakingTheStored, TypedKeepingTheRosters };

struct WrittenCase {
  Writer writer;
  Held held;
  int startDay;
};

std::string caseName(const WrittenCase& c) {
  static const char* const writers[] = {"RawRows", "TableEditor", "RosterImport", "AllImport"};
  static const char* const held[] = {"NothingUnsaved", "TypedTakingTheStored",
                                     "TypedKeepingTheRosters"};
  return std::string(writers[static_cast<int>(c.writer)]) + "_" + held[static_cast<int>(c.held)] +
         "_FromDay" + std::to_string(c.startDay);
}
void PrintTo(const WrittenCase& c, std::ostream* os) { *os << caseName(c); }

// May's days of each member.
using Days = apptest::MemberDays;

constexpr int kSato = 101, kSuzuki = 102, kDay = 4;

// May's days of the sample ward, stored and shown.
class MayDays : public apptest::SampleWardProgram {
 protected:
  // May's stored days, read back from the file.
  static Days storedDays() {
    Days days;
    for (const QString& row : rows(QStringLiteral(
             "SELECT ID, Day(日付), 勤務No FROM T_勤務表 WHERE 日付 >= #2026/05/01# AND 日付 <= "
             "#2026/05/31#")))
      days[{row.section(u'|', 0, 0).toInt(), row.section(u'|', 1, 1).toInt()}] =
          row.section(u'|', 2, 2).toInt();
    return days;
  }
  static int shown(int id, int day) { return shownDays().at({id, day}); }
};

class DaysWrittenElsewhere : public MayDays, public testing::WithParamInterface<WrittenCase> {
 protected:
  // 佐藤's and 鈴木's 1st to 15th: 佐藤's `shift` and 鈴木's 日, in a copy
  // of the ward as it is now.
  QString otherFile(int shift) {
    return apptest::wardCopy(
        m_folder, m_folder.sampleWard(),
        QStringLiteral("UPDATE T_勤務表 SET 勤務No = %1 WHERE ID = %2 AND 日付 BETWEEN "
                       "'2026-05-01' AND '2026-05-15'; UPDATE T_勤務表 SET 勤務No = 1 WHERE ID "
                       "= %3 AND 日付 BETWEEN '2026-05-01' AND '2026-05-15'")
            .arg(shift)
            .arg(kSato)
            .arg(kSuzuki));
  }
  void write(const WrittenCase& c, int shift) {
    const apptest::StoredDayWrite day{kSato, QDate(2026, 5, kDay), shift};
    switch (c.writer) {
      case Writer::RawRows:
        return apptest::writeInRawRows(*m_window, day);
      case Writer::TableEditor:
        return apptest::writeInTableEditor(*m_window, day);
      case Writer::RosterImport:
        return apptest::importInMaintenance(*m_window, *m_ui, otherFile(shift),
                                            QStringLiteral("T_勤務表"));
      case Writer::AllImport: {
        // テーブルのインポート; the roster typed over is offered for storing
        // first (はい keeps it stored, いいえ drops it); インポート完了.
        std::deque<int> answers{ui::vbOK};
        if (c.held != Held::NothingUnsaved)
          answers.push_back(c.held == Held::TypedKeepingTheRosters ? ui::vbYes : ui::vbNo);
        answers.push_back(ui::vbOK);
        return apptest::inMaintenance(
            *m_window, *m_ui, otherFile(shift), answers,
            [](settings::frm保守* w) { QTest::mouseClick(w->cmd全てインポート, Qt::LeftButton); });
      }
    }
  }
};

TEST_P(DaysWrittenElsewhere, AreReadBackAsWrittenOrTheUserWasAsked) {
  const WrittenCase& c = GetParam();
  const bool typed = c.held != Held::NothingUnsaved;
  startAndOpenTheSample();
  create();
  storeByMenu();
  if (c.startDay != 1) chooseCreationStartDay(c.startDay);
  ASSERT_FALSE(HasFatalFailure());
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  ASSERT_EQ(shownDays(), storedDays());

  // The shift written on 佐藤's 4th, and the one picked there by hand: each
  // another than the day holds, and than each other.
  const int was = shown(kSato, kDay);
  int written = 0, picked = 0;
  for (const int s : {2, 1, 4})
    if (!written && s != was) written = s;
  for (const int s : {4, 1, 2})
    if (!picked && s != was && s != written) picked = s;
  if (typed) {
    pickIntoCell(roster, common::GetMemberNameFromRow(common::GetMemberRowFromId(kSato)), kDay,
                 common::GetShiftAbbr(picked));
    ASSERT_FALSE(HasFatalFailure());
  }
  const Days before = shownDays();

  write(c, written);
  ASSERT_FALSE(HasFatalFailure());
  const Days stored = storedDays();
  ASSERT_EQ(stored.at({kSato, kDay}), written);
  // Where the roster differs from the days written: the days to ask about.
  QList<std::pair<int, int>> differing;
  for (const auto& [day, shift] : stored)
    if (before.at(day) != shift) differing << day;
  ASSERT_TRUE(differing.contains(std::pair{kSato, kDay}));
  // 全てインポート asks about the roster typed over itself, and shows the
  // file's days as when it is opened.
  const bool asked = typed && c.writer != Writer::AllImport;
  EXPECT_EQ(shownDays(), asked ? before : stored) << "the roster as the other window left it";

  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
  if (asked)
    m_ui->msgBoxAnswers.push_front(c.held == Held::TypedTakingTheStored ? ui::vbYes : ui::vbNo);
  m_window->button(ctl::cmd勤務表作成)->click();
  qttest::settle();
  m_ui->msgBoxAnswers.clear();
  QString question;
  for (const auto& s : m_ui->shown)
    if (s.title == u"保存済みの勤務の変更") {
      EXPECT_TRUE(question.isEmpty()) << "asked twice";
      question = s.text;
    }
  EXPECT_EQ(!question.isEmpty(), asked) << question.toStdString();
  if (asked) {
    EXPECT_TRUE(question.contains(QStringLiteral("次の%1日").arg(differing.size())))
        << question.toStdString();
    // Each day on its member's line.
    for (const auto& [id, day] : differing) {
      const QString line = question.section(QStringLiteral("\r\n%1 ").arg(id), 1, 1)
                               .section(QStringLiteral("\r\n"), 0, 0);
      EXPECT_TRUE(line.contains(QStringLiteral("5/%1 ").arg(day)))
          << id << " " << day << ": " << question.toStdString();
    }
  }

  // The days before the start day stay through the creation: those written
  // or, where the user kept the roster's, those it showed.
  const Days created = shownDays();
  const bool rostersKept = asked && c.held == Held::TypedKeepingTheRosters;
  for (const auto& [day, shift] : created)
    if (day.second < c.startDay) {
      EXPECT_EQ(shift, (rostersKept ? before : stored).at(day))
          << day.first << " on May " << day.second;
    }

  const QStringList titles = storeByMenu();
  EXPECT_TRUE(titles.contains(QStringLiteral("既存データあり"))) << titles.join(u',').toStdString();
  EXPECT_FALSE(titles.contains(QStringLiteral("保存済みの勤務の変更")));
  for (const QString& text : m_ui->texts(QStringLiteral("msgBox")))
    EXPECT_FALSE(text.contains(QStringLiteral("読み込まれていない"))) << text.toStdString();
  EXPECT_EQ(storedDays(), created);
}

std::vector<WrittenCase> writtenCases() {
  std::vector<WrittenCase> cases;
  for (const Writer w :
       {Writer::RawRows, Writer::TableEditor, Writer::RosterImport, Writer::AllImport})
    for (const Held h :
         {Held::NothingUnsaved, Held::TypedTakingTheStored, Held::TypedKeepingTheRosters})
      for (const int day : {1, 16}) cases.push_back({w, h, day});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Writes, DaysWrittenElsewhere, testing::ValuesIn(writtenCases()),
                         [](const auto& info) { return caseName(info.param); });

// The shift types changed as a table (a type's 勤務名 typed over in 保守's
// table editor, or T_勤務種別表 imported in 保守 from a copy of the ward so
// changed) while 佐藤's 10th is picked by hand and not stored; then a stored
// day written in 保守's table editor: 鈴木's 4 May, or 鈴木's 15 April (of
// another month). シフト表保存: 「保存済みの勤務の変更」 names exactly 鈴木's
// 4th (はい), or is not asked; nothing is named as unread. Read back: the
// day picked and the day written are stored.
enum class TypesChange { TableEdit, TableImport };
struct TypesCase {
  TypesChange change;
  bool thisMonth;  // the stored day written is one of May
};
std::string typesCaseName(const TypesCase& c) {
  return std::string(c.change == TypesChange::TableEdit ? "TableEdit" : "TableImport") +
         (c.thisMonth ? "_ThisMonthWritten" : "_AnotherMonthWritten");
}
void PrintTo(const TypesCase& c, std::ostream* os) { *os << typesCaseName(c); }

class DaysWrittenAfterTheShiftTypes : public MayDays,
                                      public testing::WithParamInterface<TypesCase> {
 protected:
  // Type 1's 勤務名 with an "x" added, as a table.
  void changeTheShiftTypes(TypesChange change) {
    const QString name = rows(QStringLiteral("SELECT 勤務名 FROM T_勤務種別表 WHERE No = 1"))[0];
    if (change == TypesChange::TableImport)
      return apptest::importInMaintenance(
          *m_window, *m_ui,
          apptest::wardCopy(m_folder, m_folder.sampleWard(),
                            QStringLiteral("UPDATE T_勤務種別表 SET 勤務名 = 勤務名 || 'x' "
                                           "WHERE No = 1")),
          QStringLiteral("T_勤務種別表"));
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm保守>(
        m_window->action(ctl::mnu保守タブ, 2), [&name](settings::frm保守* window) {
          settingstest::inTableViewer(
              *window, QStringLiteral("T_勤務種別表"), [&name](qtui::TableEditorWindow* viewer) {
                QTest::mouseClick(viewer->chkAllowEdit, Qt::LeftButton, {},
                                  viewer->chkAllowEdit->rect().center());
                QTableView* table = viewer->DataGrid_Table;
                const int row =
                    apptest::rowShowing(table, name, apptest::columnOf(table, "勤務名"));
                ASSERT_GE(row, 0);
                apptest::typeIntoCell(table, row, apptest::columnOf(table, "勤務名"), name + u'x');
              });
          QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
        }));
  }
};

TEST_P(DaysWrittenAfterTheShiftTypes, NameOnlyTheDaysWrittenElsewhere) {
  const TypesCase& c = GetParam();
  startAndOpenTheSample();
  create();
  storeByMenu();
  views::frmMain* roster = rosterWindow();
  ASSERT_NE(roster, nullptr);
  const int was = shown(kSato, 10);
  const int picked = was == 4 ? 2 : 4;
  pickIntoCell(roster, common::GetMemberNameFromRow(common::GetMemberRowFromId(kSato)), 10,
               common::GetShiftAbbr(picked));
  ASSERT_FALSE(HasFatalFailure());

  changeTheShiftTypes(c.change);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(rows(QStringLiteral("SELECT substr(勤務名, -1) FROM T_勤務種別表 WHERE No = 1")),
            QStringList{QStringLiteral("x")});
  apptest::StoredDayWrite written{kSuzuki, c.thisMonth ? QDate(2026, 5, kDay) : QDate(2026, 4, 15),
                                  0};
  const int stored = apptest::storedShift(written.id, written.day);
  ASSERT_GE(stored, 0);
  for (const int s : {2, 1, 3, 5})
    if (!written.shift && s != stored && (!c.thisMonth || s != shown(kSuzuki, kDay)))
      written.shift = s;
  apptest::writeInTableEditor(*m_window, written);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(apptest::storedShift(written.id, written.day), written.shift);

  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  if (c.thisMonth) m_ui->msgBoxAnswers.push_front(ui::vbYes);
  m_window->action(ctl::mnuシフト表保存)->trigger();
  qttest::settle();
  m_ui->msgBoxAnswers.clear();
  QStringList questions;
  for (const auto& box : m_ui->shown) {
    if (box.title == u"保存済みの勤務の変更") questions << box.text;
    EXPECT_FALSE(box.text.contains(QStringLiteral("読み込まれていない"))) << box.text.toStdString();
  }
  if (c.thisMonth) {
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("次の1日"))) << questions[0].toStdString();
    EXPECT_TRUE(
        questions[0].contains(QStringLiteral("\r\n%1 ").arg(kSuzuki) +
                              common::GetMemberNameFromRow(common::GetMemberRowFromId(kSuzuki)) +
                              QStringLiteral(" : 5/%1 ").arg(kDay)))
        << questions[0].toStdString();
  } else {
    EXPECT_EQ(questions, QStringList());
  }
  EXPECT_EQ(apptest::storedShift(kSato, QDate(2026, 5, 10)), picked);
  EXPECT_EQ(apptest::storedShift(written.id, written.day), written.shift);
}

INSTANTIATE_TEST_SUITE_P(Types, DaysWrittenAfterTheShiftTypes,
                         testing::Values(TypesCase{TypesChange::TableEdit, false},
                                         TypesCase{TypesChange::TableEdit, true},
                                         TypesCase{TypesChange::TableImport, false},
                                         TypesCase{TypesChange::TableImport, true}),
                         [](const auto& info) { return typesCaseName(info.param); });

}  // namespace
