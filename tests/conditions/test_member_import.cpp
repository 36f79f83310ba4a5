// Members pasted from a spreadsheet into the staff roster, on the period
// database: the checks with their error list, the preview and what is stored.

#include <gtest/gtest.h>

#include "common/shell_state.h"
#include "conditions/member_import.h"
#include "db/db_connections.h"
#include "model/deleted_owners.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"

namespace {

using conditions::ImportTable;

// Six columns, so a data row pasted under this header needs five TABs, even where its later cells
// stay empty.
const QString kHeader = "ID\t氏名\t除外\t並び順\tグループNo\t予定休み数\r\n";

// The database, the clipboard and the recorded message boxes come from the period fixture. A test
// pastes through the same command as the button, then compares table snapshots taken before and
// after it.
class MemberImport : public testsupport::PeriodDb {
 protected:
  // Pastes `text` with the confirmation answered by `answer` ("" goes on).
  bool paste(const QString& text, const QString& answer = QString()) {
    // The clipboard and the answer must both be in place before the command runs, since it reads
    // them within the one call. When the text is refused by the checks, no confirmation opens and
    // the queued answer is left unused.
    m_ui->clipboard = text;
    m_ui->messageWindowAnswers.push_back(answer);
    return conditions::cmdPaste_Click(db::Cn(), [this](const QString& t) { progress << t; });
  }
  // Each row comes back as one string with its values joined by "|", Null shown as <null>, so an
  // empty text and Null can be told apart. The order by ID makes two snapshots comparable whatever
  // order the rows were written in.
  QStringList members() {
    return rows(
        "SELECT ID, 除外, 並び順, 氏名, フリガナ, グループNo, 補助GrpNo, 予定総勤務時間, "
        "メモ FROM T_名簿 ORDER BY ID");
  }
  // The planned days live in a table of their own, so a test that expects nothing stored has to
  // look here as well as at the roster.
  QStringList planned() {
    return rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 ORDER BY Id");
  }
  // Holds the plain message boxes only: the error list, refusals and questions. The preview with
  // its confirmation is recorded under "messageWindow" and is read separately.
  QStringList boxes() { return m_ui->texts("msgBox"); }
  // Status texts in the order the command reported them. An empty last one means that the status
  // was cleared at the end.
  QStringList progress;
};

TEST_F(MemberImport, LinesAreSplitIntoElevenFieldsSkippingEmptyLines) {
  // The text has a short header, a row of thirteen values, a last row without a line break, and
  // empty lines between them. Only the empty lines disappear, which leaves three rows.
  const ImportTable t = conditions::ParseImportText(
      "ID\t氏名\t\r\n\r\n1\ta\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\r\n\r\n2\tb");
  ASSERT_EQ(t.rows.size(), 3u);
  // The header is rows[0] and isn't counted: three rows give two data rows.
  EXPECT_EQ(t.dataRows(), 2);
  // The header line has only two names and a trailing TAB, so it is filled up with empty fields to
  // the fixed width.
  EXPECT_EQ(t.rows[0].size(), conditions::kImportFields);
  // Of thirteen values the first eleven are kept. The values 12 and 13 are dropped without an
  // error.
  EXPECT_EQ(t.rows[1].last(), "11");
  EXPECT_EQ(t.rows[2].mid(0, 3), (QStringList{"2", "b", ""}));
}

TEST(FindHeaderColumn, IgnoresCaseAndTakesTheLastMatch) {
  // Both "id" at 0 and "Id" at 2 match "ID", and the later one wins.
  EXPECT_EQ(conditions::FindHeaderColumn({"id", "氏名", "Id", "メモ"}, "ID"), 2);
  EXPECT_EQ(conditions::FindHeaderColumn({"id", "氏名"}, "氏名"), 1);
  // A missing column gives -1, which can't be taken for the first column, 0.
  EXPECT_EQ(conditions::FindHeaderColumn({"番号", "氏名"}, "ID"), -1);
}

// One cell under one header. The error holds only the message text; the test itself adds the line
// number, the header and the cell that come before it in the list.
struct CellCase {
  const char* name;
  const char* header;
  const char* cell;
  const char* error;  // "" accepted
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class ImportCellCheck : public testsupport::PeriodDb,
                        public ::testing::WithParamInterface<CellCase> {};

TEST_P(ImportCellCheck, GivesItsLineOfTheErrorList) {
  const CellCase& c = GetParam();
  // The cell under test is the third one of a row whose ID 5 and name are valid, so an error in
  // the result can only come from that cell.
  QString text = QString("ID\t氏名\t%1\r\n5\t名\t%2\r\n").arg(c.header, c.cell);
  // For these two headers the cell has to be the ID or name column itself, because a third column
  // of the same name would be a duplicate header. The comparison is case-sensitive, so the "id"
  // case keeps the text above, where "abc" stands in a second id column beside a valid ID.
  if (QString(c.header) == "ID" || QString(c.header) == "氏名")
    text = QString("%1\t予備\r\n%2\tx\r\n").arg(c.header, c.cell);
  ImportTable t = conditions::ParseImportText(text);
  const QString errors = conditions::CheckImportRows(t, db::Cn());
  const QString expected =
      *c.error ? QString("2行目 %1 - %2 : %3\r\n").arg(c.header, c.cell, c.error) : QString();
  EXPECT_EQ(errors, expected);
}

// The space at the end belongs to the message. The lists are compared exactly, so dropping it here
// breaks the tests that use it.
const char* kExcluded = "空白 , TRUE , FALSE , 1 , -1 のいずれかを指定して下さい。 ";
const char* kWholeLong = "-2147483648～2147483647 の整数を入力して下さい。";
const char* kControl = "制御文字は使用できません。";
// Limits come in pairs where possible: 999999 passes for 並び順 and 1000000 does not, 31 passes for
// 予定休み数 and 32 does not. Full-width digits are read as numbers and then held to the same limits,
// so "３１" passes and "３２" is refused. Control characters are refused even in メモ, which accepts
// ordinary text such as "abc". The text "8:30" is refused as hours but accepted as 許容日数.
INSTANTIATE_TEST_SUITE_P(
    Cells, ImportCellCheck,
    ::testing::Values(CellCase{"ExcludedTrueLower", "除外", "true", ""},
                      CellCase{"ExcludedMinusOne", "除外", "-1", ""},
                      CellCase{"ExcludedFalse", "除外", "FALSE", ""},
                      CellCase{"ExcludedZero", "除外", "0", kExcluded},
                      CellCase{"ExcludedTwo", "除外", "2", kExcluded},
                      CellCase{"OrderLowest", "並び順", "-999999", ""},
                      CellCase{"OrderHighest", "並び順", "999999", ""},
                      CellCase{"OrderTooHigh", "並び順", "1000000", "-999999～999999の整数を入力"},
                      CellCase{"OrderFraction", "並び順", "1.5", "-999999～999999の整数を入力"},
                      CellCase{"IdLetters", "ID", "abc", "1～1999999999の整数を入力"},
                      CellCase{"IdZero", "ID", "0", "1～1999999999の整数を入力"},
                      CellCase{"IdTooHigh", "ID", "2000000000", "1～1999999999の整数を入力"},
                      CellCase{"IdLowerCaseHeaderUnchecked", "id", "abc", ""},
                      CellCase{"NameEmpty", "氏名", "", "空白は不許可"},
                      CellCase{"NameWithAControl", "氏名", "青\x1b木", kControl},
                      CellCase{"OtherColumnWithAControl", "メモ", "a\fb", kControl},
                      CellCase{"GroupTooHigh", "グループNo", "999999", "0以上の整数を入力"},
                      CellCase{"GroupNegative", "グループNo", "-1", "0以上の整数を入力"},
                      CellCase{"PlannedHighest", "予定休み数", "31", ""},
                      CellCase{"PlannedTooHigh", "予定休み数", "32", "0以上31以下の整数を入力"},
                      CellCase{"OtherColumnsUnchecked", "メモ", "abc", ""},
                      CellCase{"HoursAsATime", "予定勤務時間", "8:30", kWholeLong},
                      CellCase{"HoursAsAWord", "予定勤務時間", "abc", kWholeLong},
                      CellCase{"HoursUnderTheirColumnsName", "予定総勤務時間", "8:30", kWholeLong},
                      CellCase{"HoursInFullWidth", "予定勤務時間", "１５０", ""},
                      CellCase{"IdInFullWidth", "ID", "１２１", ""},
                      CellCase{"OrderInFullWidth", "並び順", "－１２", ""},
                      CellCase{"GroupInFullWidth", "グループNo", "３", ""},
                      CellCase{"PlannedInFullWidth", "予定休み数", "３１", ""},
                      CellCase{"PlannedInFullWidthTooHigh", "予定休み数", "３２",
                               "0以上31以下の整数を入力"},
                      CellCase{"ExcludedInFullWidth", "除外", "－１", ""},
                      CellCase{"ToleranceReadByItsLeadingNumber", "許容日数", "8:30", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemberImport, ExcludedCellsBecomeBooleans) {
  ImportTable t = conditions::ParseImportText("ID\t氏名\t除外\r\n1\ta\tTRUE\r\n2\tb\t\r\n3\tc\t1");
  // The check also rewrites the cells of the table it is given, which is why the table isn't const
  // and why this call has to come before the cells are read below.
  EXPECT_EQ(conditions::CheckImportRows(t, db::Cn()), "");
  // TRUE and 1 both become -1.
  EXPECT_EQ(t.rows[1][2], "-1");
  // An empty cell becomes 0, although a 0 typed into the cell is itself refused by the check.
  EXPECT_EQ(t.rows[2][2], "0");
  EXPECT_EQ(t.rows[3][2], "-1");
}

TEST_F(MemberImport, TheCopyButtonsTextPastedBackChangesOnlyEmptyPlannedDays) {
  // The copy shows an empty text and Null alike; an empty cell stores Null.
  exec("UPDATE T_名簿 SET 補助GrpNo = Null WHERE ID = 101");
  // Taken after the update above, so that the later comparison expects the Null in 101 and not the
  // value it had before.
  const QStringList before = members();
  // The copy button's layout: field names each followed by a TAB.
  const QString copied =
      "除外\tID\t並び順\t氏名\tフリガナ\tグループNo\t補助GrpNo\t予定休み数\t許容日数\t予定勤務時間"
      "\tメモ\t\r\n"
      "False\t101\t1\t青木\t\t1\t\t8\t1\t160\t\r\n"
      "False\t102\t2\t井上\t\t2\t3\t10\t\t\t\r\n"
      "False\t105\t3\t小野\t\t9\t\t\t\t\t\r\n";
  EXPECT_TRUE(paste(copied));
  const QStringList shown = m_ui->texts("messageWindow");
  ASSERT_EQ(shown.size(), 1);
  // The preview gives the number of rows first and then one line for each, in the order pasted.
  // All three IDs are in the roster already, so each line says 変更 even though the roster values
  // are the same.
  EXPECT_TRUE(
      shown[0].startsWith("全3件 宜しいですか？\r\n\r\n変更 : 101　青木\r\n変更 : 102　井上\r\n"
                          "変更 : 105　小野\r\n"));
  EXPECT_TRUE(shown[0].contains("追加・更新確認"));
  EXPECT_EQ(members(), before);
  // An empty cell under a planned-days header is stored as 0: 102 gets tolerance 0 and 105 gets 0
  // for both figures. Members 103 and 106 are not in the text and keep their rows.
  EXPECT_EQ(planned(), (QStringList{"101|8|1", "102|10|0", "103|8|<null>", "105|0|0", "106|9|2"}));
  EXPECT_EQ(progress.last(), "");
  EXPECT_TRUE(progress.contains("名簿設定中・・残 - 0"));
  // The count is of the rows still to do, so with three rows it passes through 2 while the text is
  // analysed.
  EXPECT_TRUE(progress.contains("データ解析中・・残 - 2"));
}

TEST_F(MemberImport, ANewLineIsAddedAndAnExistingOneChangesOnlyItsColumns) {
  EXPECT_TRUE(
      paste("ID\t氏名\t予定休み数\r\n"
            "201\t新人\t7\r\n"
            "102\t井上改\t\r\n"));
  // Whether a line says 追加 or 変更 depends on the ID being in the roster, not on the name: 102 comes
  // with a new name and is still a change.
  EXPECT_TRUE(
      m_ui->texts("messageWindow")[0].contains("追加 : 201　新人\r\n変更 : 102　井上改\r\n"));
  // Columns that the header doesn't name are left alone in an existing row, so 102 keeps its order
  // 2, group 2 and sub-group 3. In a new row they are Null, except 除外, which is False.
  EXPECT_EQ(
      rows(
          "SELECT ID, 除外, 並び順, 氏名, グループNo, 補助GrpNo FROM T_名簿 WHERE ID IN (102, 201) "
          "ORDER BY ID"),
      (QStringList{"102|False|2|井上改|2|3", "201|False|<null>|新人|<null>|<null>"}));
  // Only 予定休み数 was named: the tolerance keeps its value, empty for a new row.
  EXPECT_EQ(rows("SELECT Id, 予定休み数, 許容日数 FROM T_Work_予定休み数 WHERE Id IN (102, 201) "
                 "ORDER BY Id"),
            (QStringList{"102|0|", "201|7|<null>"}));
}

TEST_F(MemberImport, OnlyIdAndNameAddsNoPlannedDaysRow) {
  // The lower-case header also shows that the whole import, not just the column search, accepts
  // "id" for ID.
  EXPECT_TRUE(paste("id\t氏名\r\n300\t三百\r\n"));
  EXPECT_EQ(rows("SELECT ID, 氏名 FROM T_名簿 WHERE ID = 300"), QStringList{"300|三百"});
  // Without a planned-days column in the header no row is created in that table, not even one with
  // zeros.
  EXPECT_EQ(rows("SELECT Id FROM T_Work_予定休み数 WHERE Id = 300"), QStringList{});
}

TEST_F(MemberImport, TheSameNewIdTwiceIsAddedOnceWithTheLaterValues) {
  EXPECT_TRUE(paste("ID\t氏名\r\n301\t前\r\n301\t後\r\n"));
  // The preview is made before anything is stored, so 301 is still unknown for both lines and both
  // are shown as additions.
  EXPECT_TRUE(m_ui->texts("messageWindow")[0].contains("追加 : 301　前\r\n追加 : 301　後\r\n"));
  EXPECT_EQ(rows("SELECT ID, 氏名 FROM T_名簿 WHERE ID = 301"), QStringList{"301|後"});
}

TEST_F(MemberImport, BadCellsGiveTheErrorListAndStoreNothing) {
  const QStringList before = members();
  // The row for 201 is valid on its own. It must not be stored either, because the check goes
  // through all the rows before the first one is written.
  EXPECT_FALSE(paste(kHeader + "201\t新人\t\t\t\t\r\n"
                               "abc\t誰\t0\t\t\t32\r\n"));
  // All three bad cells of the row are reported, not only the first. The QString around kExcluded
  // is needed since two plain character pointers can't be joined with a plus.
  EXPECT_EQ(boxes(), QStringList{"3行目 ID - abc : 1～1999999999の整数を入力\r\n"
                                 "3行目 除外 - 0 : " +
                                 QString(kExcluded) +
                                 "\r\n"
                                 "3行目 予定休み数 - 32 : 0以上31以下の整数を入力\r\n"});
  // With errors in the list the confirmation isn't shown at all, so there is no way to go on with
  // only the good rows.
  EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty());
  EXPECT_EQ(members(), before);
  // The status is cleared on the failing path too.
  EXPECT_EQ(progress.last(), "");
}

TEST_F(MemberImport, CancelStoresNothing) {
  const QStringList before = members();
  const QStringList days = planned();
  // One new and one existing member, each with planned days, so that a cancel is tested against
  // additions and changes in both tables.
  EXPECT_FALSE(paste(kHeader + "201\t新人\t\t\t\t5\r\n101\t青木\t\t\t\t3\r\n", "Cancel"));
  EXPECT_EQ(members(), before);
  EXPECT_EQ(planned(), days);
}

// The box is the complete text of the message, compared exactly and expected to be the only one
// shown.
struct RefusalCase {
  const char* name;
  const char* text;
  const char* box;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ImportRefusal : public MemberImport, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusal, ShowsItsMessageAndStoresNothing) {
  const QStringList before = members();
  EXPECT_FALSE(paste(GetParam().text));
  EXPECT_EQ(boxes(), QStringList{GetParam().box});
  EXPECT_EQ(members(), before);
}

// An empty clipboard has a message of its own. A missing column is reported under a heading for
// the clipboard data, and the row values are not mentioned even where they would be valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, ImportRefusal,
    ::testing::Values(
        RefusalCase{"EmptyClipboard", "", "クリップボードにテキストデータがありません。"},
        RefusalCase{"NoName", "ID\tメモ\r\n1\tx\r\n",
                    "-- クリップボード内のデータ --\r\n\r\n氏名 フィールドがありません\r\n"},
        RefusalCase{"NoId", "番号\t氏名\r\n1\tx\r\n",
                    "-- クリップボード内のデータ --\r\n\r\nID フィールドがありません\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
  const char* name;
  const char* field;  // as the header names it
  int length;         // of the text pasted into 101's row
  int size;           // of the field's column when the text is refused; 0 stored
  // The tolerance cases use digits instead, so that their text differs from an ordinary figure
  // only in its length.
  char16_t fill = u'長';
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ImportedTextLength : public MemberImport, public ::testing::WithParamInterface<LengthCase> {};

// A text longer than its column is refused by the check, before the
// confirmation, on the line of its row and field, and nothing is stored;
// one of the column's size is stored.
TEST_P(ImportedTextLength, IsStoredOnlyWithinTheColumnsSize) {
  const LengthCase& c = GetParam();
  const QStringList before = members();
  const QStringList days = planned();
  // The fill is a single UTF-16 unit, so the length of the string is also its number of
  // characters.
  const QString text(c.length, QChar(c.fill));
  // 101 keeps its name where another field is pasted; 201 comes first.
  const QString field = QString::fromUtf8(c.field);
  const QString pasted =
      field == u"氏名"
          ? QStringLiteral("ID\t氏名\r\n201\t新人\r\n101\t%1\r\n").arg(text)
          : QStringLiteral("ID\t氏名\t%1\r\n201\t新人\t\r\n101\t青木\t%2\r\n").arg(field, text);
  EXPECT_EQ(paste(pasted), c.size == 0);
  if (c.size == 0) {
    // The tolerance is the one tested field outside the roster. The condition on ID fits both
    // tables, since SQL column names ignore case.
    const QString table =
        field == u"許容日数" ? QStringLiteral("T_Work_予定休み数") : QStringLiteral("T_名簿");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2 WHERE ID = 101").arg(field, table)),
              QStringList{text});
    return;
  }
  // Long values are cut to 20 characters and an ellipsis in the message. A name of 51 characters
  // is cut, while the tolerance of eleven digits is quoted whole.
  const QString quoted = c.length > 20 ? text.left(20) + QStringLiteral("…") : text;
  // The first arg call fills %1, in both its places, and %2. The size then goes to %3, the lowest
  // marker that is left.
  EXPECT_EQ(boxes(), QStringList{QStringLiteral("3行目 %1 - %2 : フィールド '%1' には %3 "
                                                "文字までしか入力できません。\r\n")
                                     .arg(field, quoted)
                                     .arg(c.size)});
  EXPECT_TRUE(m_ui->texts("messageWindow").isEmpty()) << "asked nothing";
  EXPECT_EQ(members(), before);
  EXPECT_EQ(planned(), days);
}

// Most columns are tried at their size and one above it: 50 and 51 for the name, 200 and 201 for
// the note, 10 and 11 for the tolerance. The name of ten thousand characters must get the same
// tidy refusal as one of 51.
INSTANTIATE_TEST_SUITE_P(
    Fields, ImportedTextLength,
    ::testing::Values(LengthCase{"NameOfTenThousand", "氏名", 10000, 50},
                      LengthCase{"NameOfFiftyOne", "氏名", 51, 50},
                      LengthCase{"NameOfFifty", "氏名", 50, 0},
                      LengthCase{"ReadingOfFiftyOne", "フリガナ", 51, 50},
                      LengthCase{"NoteOfTwoHundredAndOne", "メモ", 201, 200},
                      LengthCase{"NoteOfTwoHundred", "メモ", 200, 0},
                      LengthCase{"SubGroupsOfAHundredAndOne", "補助GrpNo", 101, 100},
                      LengthCase{"AllowedDaysOfElevenFigures", "許容日数", 11, 10, u'1'},
                      LengthCase{"AllowedDaysOfTenFigures", "許容日数", 10, 0, u'1'}),
    [](const auto& info) { return std::string(info.param.name); });

// 青木 (101), renamed 青木二 and deleted as a row in 保守 with her stored day,
// reservation and conditions kept under her ID: pasted back under that
// name she is asked nothing and takes them back; anyone else pasted under
// 101 is asked first, naming both and what stays under the ID: いいえ, the
// default, stores nothing; はい stores the newcomer, who takes it all over
// as 青木二 put back.
class DeletedMemberImport : public MemberImport {
 protected:
  void SetUp() override {
    MemberImport::SetUp();
    exec("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日) VALUES (101, '2024-03-31', 3, 0)");
    // Only the roster row goes. What the other tables hold under 101 stays, and that is what these
    // tests follow.
    exec("DELETE FROM T_名簿 WHERE ID = 101");
    // The recorded name differs from the 青木 of the test database, so a pasted name can only match
    // through this record.
    ASSERT_TRUE(model::RecordOwnerDeletions(db::Cn(), model::Owner::Member, {{101, {"青木二"}}}));
    before = kept();
    // Each kind must have at least one row. Otherwise comparing with this snapshot later would
    // succeed without proving that anything was kept.
    for (const QString kind : {"day|", "reserved|", "unavailable|", "combination|"})
      ASSERT_FALSE(before.filter(kind).isEmpty()) << kind.toStdString();
  }
  // The literal in the first column names the table a row came from, so rows of different tables
  // can't be mistaken for each other in the joined list.
  QStringList kept() {
    return rows("SELECT 'day', 日付, 勤務No FROM T_勤務表 WHERE ID = 101") +
           rows("SELECT 'reserved', 日付, 勤務 FROM T_Work_予約 WHERE Id = 101") +
           rows("SELECT 'unavailable', 日付, 勤務 FROM T_Work_不可 WHERE Id = 101") +
           rows("SELECT 'combination', [No] FROM T_Work_組み合せ条件_Sub WHERE Id = 101");
  }
  QStringList before;
};

TEST_F(DeletedMemberImport, IsPastedBackWholeAskedNothing) {
  EXPECT_TRUE(paste("ID\t氏名\r\n101\t青木二\r\n"));
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"青木二"});
  EXPECT_EQ(kept(), before);
  // Once the member is back in the roster, the record of the deletion is gone as well.
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Member), model::DeletedOwners{});
}

TEST_F(DeletedMemberImport, AnotherUnderHerIdIsAskedAndStoredNothingAtNo) {
  // No answer is queued for the message box, so the question gets its default, いいえ.
  EXPECT_FALSE(paste("ID\t氏名\r\n101\t木村\r\n"));
  ASSERT_EQ(boxes().size(), 1) << boxes().join(u'\n').toStdString();
  // Fragments of the question: the pasted name beside the deleted one, the month with its stored
  // days, the kinds of conditions kept, and what answering no means.
  for (const char* said : {"ID=101「木村」← 削除したメンバー「青木二」", "2024年03月 3日分",
                           "予約勤務", "不可勤務", "「いいえ」－何も書き込みません。"})
    EXPECT_TRUE(boxes()[0].contains(QString::fromUtf8(said))) << said << " in\n"
                                                              << boxes()[0].toStdString();
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"ID確認"});
  EXPECT_EQ(rows("SELECT count(*) FROM T_名簿 WHERE ID = 101"), QStringList{"0"});
  EXPECT_EQ(kept(), before);
  // After a no the deletion record must survive, or the ID would no longer be known as that of
  // 青木二.
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Member),
            (model::DeletedOwners{{101, {"青木二"}}}));
}

TEST_F(DeletedMemberImport, AnotherUnderHerIdTakesItAllOverAtYes) {
  // This answers the question about the ID. The confirmation of the preview has its own queue,
  // which paste fills.
  m_ui->msgBoxAnswers = {ui::vbYes};
  EXPECT_TRUE(paste("ID\t氏名\r\n101\t木村\r\n"));
  EXPECT_EQ(m_ui->titles("msgBox"), QStringList{"ID確認"});
  EXPECT_EQ(rows("SELECT 氏名 FROM T_名簿 WHERE ID = 101"), QStringList{"木村"});
  // The kept rows are tied to the ID alone, so they pass to 木村 without being rewritten.
  EXPECT_EQ(kept(), before);
  EXPECT_EQ(model::DeletedOwnersOf(db::Cn(), model::Owner::Member), model::DeletedOwners{});
}

// A row that the database refuses (here a trigger of the file) ends the
// import; the rows before it stay stored.
TEST_F(MemberImport, ARowTheDatabaseRefusesEndsTheImportAfterTheRowsBefore) {
  // ABORT undoes only the INSERT that raised it, so rows written by earlier statements are not
  // affected by the trigger itself.
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON T_名簿 WHEN NEW.ID = 202 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // The result is false although 201 has been stored: false doesn't mean that the roster is
  // unchanged.
  EXPECT_FALSE(
      paste("ID\t氏名\t予定勤務時間\r\n"
            "201\t新人\t100\r\n"
            "202\t次\t120\r\n"));
  ASSERT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_EQ(m_ui->shown.back().title, "エラー発生");
  // The hours come in under the header 予定勤務時間 and are stored in the column 予定総勤務時間. 201 remains
  // because the rows are not undone together.
  EXPECT_EQ(rows("SELECT ID, 予定総勤務時間 FROM T_名簿 WHERE ID > 200"), QStringList{"201|100"});
}

}  // namespace
