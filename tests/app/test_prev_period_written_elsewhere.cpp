// The sample ward with May shown: an entry typed into the roster window's
// tab 前期勤務 and not yet written (鈴木 102's 30 April typed over with 夜);
// then another window writes a stored day of April (全勤務データ of
// 作成日・動作設定, 全勤務データ of 集計表, 保守's import of T_勤務表 from a
// copy of the ward): 103's 29th, or 鈴木's 30th itself.
// ★更新, both questions OK. Read back from the file: the entry alone is
// written, every other day of April keeps what the other window left; on
// the entry's own day nothing is written and the refusal names the day.

#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "app/beside_steps.h"
#include "app/stored_day_writers.h"
#include "common/shift_lookup.h"

namespace {

enum class Writer { RawRows, TallyRawRows, RosterImport };
enum class Day { Another, TheEntrys };

struct WriterCase {
  Writer writer;
  Day day;
};
std::string caseName(const WriterCase& c) {
  static const char* const writers[] = {"RawRows", "TallyRawRows", "RosterImport"};
  return std::string(writers[static_cast<int>(c.writer)]) +
         (c.day == Day::Another ? "_AnotherDay" : "_TheEntrysDay");
}
void PrintTo(const WriterCase& c, std::ostream* os) { *os << caseName(c); }

constexpr int kSuzuki = 102;
const QDate kEntryDay(2026, 4, 30);
constexpr int kEntryShift = 4;  // 夜

class PrevPeriodWrittenElsewhere : public apptest::BesideChanges,
                                   public testing::WithParamInterface<WriterCase> {
 protected:
  void write(Writer writer, const apptest::StoredDayWrite& w) {
    switch (writer) {
      case Writer::RawRows:
        return apptest::writeInRawRows(*m_window, w);
      case Writer::TallyRawRows:
        return apptest::writeInTallyRawRows(*m_window, w);
      case Writer::RosterImport:
        return apptest::importInMaintenance(
            *m_window, *m_ui,
            apptest::wardCopy(m_folder, m_folder.sampleWard(),
                              QStringLiteral("UPDATE T_勤務表 SET 勤務No = %1 WHERE ID = %2 AND "
                                             "日付 = '%3'")
                                  .arg(w.shift)
                                  .arg(w.id)
                                  .arg(w.dayText())),
            QStringLiteral("T_勤務表"));
    }
  }
};

TEST_P(PrevPeriodWrittenElsewhere, TheEntryAloneIsWrittenOrRefusedNamingItsDay) {
  const WriterCase& c = GetParam();
  startAndOpenTheSample();
  ASSERT_NE(roster(), nullptr);
  const int entryWas = apptest::storedShift(kSuzuki, kEntryDay);
  ASSERT_GE(entryWas, 0);
  ASSERT_NE(entryWas, kEntryShift);
  typePrevEntry(QString::number(kSuzuki), QStringLiteral("夜"));
  ASSERT_FALSE(HasFatalFailure());

  // Another shift than the day holds, and than the entry.
  apptest::StoredDayWrite written{c.day == Day::Another ? 103 : kSuzuki,
                                  c.day == Day::Another ? QDate(2026, 4, 29) : kEntryDay, 0};
  const int was = apptest::storedShift(written.id, written.day);
  ASSERT_GE(was, 0);
  for (const int s : {2, 1, 3, 5})
    if (!written.shift && s != was && s != entryWas && s != kEntryShift) written.shift = s;
  write(c.writer, written);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(apptest::storedShift(written.id, written.day), written.shift);
  const QStringList before = fileDays(apptest::kSampleWard);

  m_ui->shown.clear();
  writePrevEntries();
  const QStringList changed = changes(before, fileDays(apptest::kSampleWard));
  if (c.day == Day::Another) {
    const QString row = QStringLiteral("102|2026/04/30|%1|0");
    EXPECT_EQ(changed, (QStringList{u'-' + row.arg(entryWas), u'+' + row.arg(kEntryShift)}));
  } else {
    EXPECT_EQ(changed, QStringList());
    const QStringList texts = m_ui->texts(QStringLiteral("msgBox"));
    ASSERT_EQ(m_ui->titles(QStringLiteral("msgBox")), QStringList{QStringLiteral("更新できません")})
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].contains(
        QStringLiteral("\r\n102：2026/04/30 : %1 > %2\r\n")
            .arg(common::GetDspAbbr(entryWas), common::GetDspAbbr(written.shift))))
        << texts[0].toStdString();
  }
}

std::vector<WriterCase> writerCases() {
  std::vector<WriterCase> cases;
  for (const Writer w : {Writer::RawRows, Writer::TallyRawRows, Writer::RosterImport})
    for (const Day d : {Day::Another, Day::TheEntrys}) cases.push_back({w, d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Writers, PrevPeriodWrittenElsewhere, testing::ValuesIn(writerCases()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
