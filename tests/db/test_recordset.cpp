// The recordset as the routines walk and edit it: moves and the end marks,
// the count, fields by name and position, adding, changing and deleting
// rows (also over joins), and the error numbers callers test.

#include <gtest/gtest.h>

#include "db/recordset.h"
#include "db_fixture.h"

namespace {

using db::Recordset;

long countOf(db::Connection& cn, const char* sql) {
  return dbtest::rowsOf(cn, QString::fromUtf8(sql))[0][0].toLong();
}

TEST(Recordset, MovesAndEndMarks) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_ColorPalette"), f.cn(), db::adOpenKeyset));
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_FALSE(rs.Bof());
  EXPECT_FALSE(rs.Eof());
  EXPECT_EQ(rs.value(QStringLiteral("No")).toLong(), 0);
  ASSERT_TRUE(rs.MoveLast());
  EXPECT_EQ(rs.value(0).toLong(), 14);
  ASSERT_TRUE(rs.MoveNext());
  EXPECT_TRUE(rs.Eof());
  EXPECT_FALSE(rs.MoveNext());
  EXPECT_EQ(rs.error().number, db::kErrNoCurrentRecord);
  EXPECT_TRUE(rs.value(0).isEmpty());
  EXPECT_EQ(rs.error().number, db::kErrNoCurrentRecord);
  ASSERT_TRUE(rs.MoveFirst());
  ASSERT_TRUE(rs.MovePrevious());
  EXPECT_TRUE(rs.Bof());
  EXPECT_FALSE(rs.MovePrevious());
  ASSERT_TRUE(rs.setAbsolutePosition(2));
  EXPECT_EQ(rs.value(QStringLiteral("補色")).toLong(), 15);
  EXPECT_EQ(rs.AbsolutePosition(), 2);
}

TEST(Recordset, EmptyResultIsAtBothEnds) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_名簿 where ID = 0"), f.cn()));
  EXPECT_TRUE(rs.Bof());
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_EQ(rs.FieldCount(), 9);
  EXPECT_TRUE(rs.MoveFirst());
}

TEST(Recordset, FieldsByNameAndPositionWithTypes) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(
      rs.Open(QStringLiteral("select ID, 日付, 勤務No from T_勤務表 where ID = 103 order by 日付"),
              f.cn()));
  EXPECT_EQ(rs.fieldName(1), QStringLiteral("日付"));
  EXPECT_EQ(rs.Fields(1).Type(), QStringLiteral("DATETIME"));
  EXPECT_TRUE(rs.value(QStringLiteral("日付")).isDate());
  EXPECT_EQ(rs.Fields(QStringLiteral("id")).value().type(), vb::Variant::Type::Long);
  EXPECT_EQ(rs.fieldIndex(QStringLiteral("T_勤務表.日付")), 1);
  EXPECT_TRUE(rs.Fields(QStringLiteral("なし")).value().isEmpty());
  EXPECT_EQ(rs.error().number, db::kErrItemNotFound);
  EXPECT_EQ(rs.Fields(7).Name(), QString());
}

TEST(Recordset, AddNewIsStoredByTheNextMove) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_ColorPalette"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  ASSERT_TRUE(rs.MoveLast());
  for (int no = 16; no <= 18; ++no) {
    ASSERT_TRUE(rs.AddNew());
    rs[QStringLiteral("No")] = no;
    rs[QStringLiteral("補色")] = no % 2 ? 0 : 15;
  }
  // The last one is still pending until Update.
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_ColorPalette"), 5);
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_ColorPalette"), 6);
  EXPECT_EQ(rs.RecordCount(), 6);
  EXPECT_EQ(rs.value(QStringLiteral("No")).toLong(), 18);
}

TEST(Recordset, EditsByMoveNextAndTypedConversion) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("Select [No],[補色] from T_ColorPalette;"), f.cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  // Texts from a grid go into number columns as numbers.
  for (const char* text : {"0", "15", "15"}) {
    ASSERT_TRUE(rs.setValue(1, vb::Variant(QString::fromUtf8(text))));
    ASSERT_TRUE(rs.MoveNext());
  }
  EXPECT_TRUE(rs.Eof());
  const auto rows = dbtest::rowsOf(
      f.cn(), QStringLiteral("SELECT 補色, typeof(補色) FROM T_ColorPalette ORDER BY [No]"));
  EXPECT_EQ(dbtest::texts(rows[0]).join(u'|'), QStringLiteral("0|integer"));
  EXPECT_EQ(dbtest::texts(rows[2]).join(u'|'), QStringLiteral("15|integer"));
  ASSERT_TRUE(rs.MoveFirst());
  EXPECT_FALSE(rs.setValue(1, vb::Variant(QStringLiteral("abc"))));
  EXPECT_EQ(rs.error().number, db::kErrErrorsOccurred);
}

TEST(Recordset, DatesAndYesNoAreStoredInTheirForms) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_名簿"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  ASSERT_TRUE(rs.AddNew());
  rs[QStringLiteral("ID")] = 105;
  rs[QStringLiteral("除外")] = vb::Variant(QStringLiteral("True"));
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(rs.value(QStringLiteral("除外")), vb::Variant(true));
  Recordset h;
  ASSERT_TRUE(h.Open(QStringLiteral("select * from T_管理_更新履歴"), f.cn(), db::adOpenKeyset,
                     db::adLockOptimistic));
  ASSERT_TRUE(h.AddNew());
  h[QStringLiteral("更新日時")] = vb::Variant(QStringLiteral("2024/04/01 8:05:00"));
  h[QStringLiteral("更新テーブル")] = vb::Variant(QStringLiteral("T_名簿"));
  ASSERT_TRUE(h.Update());
  const auto rows =
      dbtest::rowsOf(f.cn(), QStringLiteral("SELECT 除外 FROM T_名簿 WHERE ID = 105"));
  EXPECT_EQ(rows[0][0].toLong(), -1);
  db::QueryResult stored;
  ASSERT_TRUE(f.cn().runNative(
      QStringLiteral("SELECT 更新日時 || '|' FROM T_管理_更新履歴 ORDER BY 1 DESC"), {}, &stored));
  EXPECT_EQ(stored.rows[0][0].toString(), QStringLiteral("2024-04-01 08:05:00|"));
}

TEST(Recordset, DeleteKeepsTheCursorOnTheNextRow) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_ColorPalette order by [No]"), f.cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(rs.Delete());
  EXPECT_TRUE(rs.value(0).isEmpty());
  ASSERT_TRUE(rs.MoveNext());
  EXPECT_EQ(rs.value(0).toLong(), 1);
  EXPECT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_ColorPalette"), 2);
}

TEST(Recordset, RowsWithoutKeyAreFoundByTheirValues) {
  // Two equal rows in a table without a key: an edit changes exactly one.
  dbtest::Fixture f;
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_Work_不可 VALUES (101, 3, 2)")));
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_Work_不可 where Id = 101"), f.cn(),
                      db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_EQ(rs.RecordCount(), 2);
  rs[QStringLiteral("勤務")] = 4;
  ASSERT_TRUE(rs.MoveNext());
  rs[QStringLiteral("勤務")] = 8;
  ASSERT_TRUE(rs.Update());
  const auto rows = dbtest::rowsOf(
      f.cn(), QStringLiteral("SELECT 勤務 FROM T_Work_不可 WHERE Id = 101 ORDER BY 勤務"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].toLong(), 4);
  EXPECT_EQ(rows[1][0].toLong(), 8);
}

// Rows alike in every value in a table without a key (one member's day
// stored twice): an edit of the second row changes the second record, also
// after a row alike before it was deleted.
TEST(Recordset, AlikeRowsWithoutKeyAreToldApartByTheirOrder) {
  dbtest::Fixture f;
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_Work_不可 VALUES (102, 5, 2)")));
  const auto stored = [&f] {
    QStringList rows;
    for (const auto& row : dbtest::rowsOf(
             f.cn(),
             QStringLiteral(
                 "SELECT 勤務 FROM T_Work_不可 WHERE Id = 102 AND 日付 = 5 ORDER BY rowid")))
      rows << dbtest::texts(row).join(u'|');
    return rows;
  };
  ASSERT_EQ(stored(), (QStringList{"2", "2"}));
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_Work_不可 where Id = 102 and 日付 = 5"),
                      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(rs.MoveNext());
  rs[QStringLiteral("勤務")] = 4;
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(stored(), (QStringList{"2", "4"}));

  ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_Work_不可 VALUES (102, 5, 2)")));
  Recordset again;
  ASSERT_TRUE(again.Open(QStringLiteral("select * from T_Work_不可 where 日付 = 5 and 勤務 = 2"),
                         f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_EQ(again.RecordCount(), 2);
  ASSERT_TRUE(again.Delete());
  ASSERT_TRUE(again.MoveNext());
  again[QStringLiteral("勤務")] = 8;
  ASSERT_TRUE(again.Update());
  EXPECT_EQ(stored(), (QStringList{"4", "8"}));
}

TEST(Recordset, AKeylessRowOfNullsIsChangedNotAddedAgain) {
  // A one-row settings table whose every value is still Null.
  dbtest::Fixture f;
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("CREATE TABLE T_Nulls (a LONG, b TEXT(10))")));
  ASSERT_TRUE(f.cn().Execute(QStringLiteral("INSERT INTO T_Nulls VALUES (Null, Null)")));
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_Nulls"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  rs[QStringLiteral("a")] = 7;
  ASSERT_TRUE(rs.Update());
  const auto rows = dbtest::rowsOf(f.cn(), QStringLiteral("SELECT a FROM T_Nulls"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].toLong(), 7);
}

TEST(Recordset, JoinWritesEachColumnToItsTableAndAddsTheOuterRow) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(
      QStringLiteral(
          "SELECT T_名簿.ID, T_名簿.氏名, T_Work_予定休み数.予定休み数, T_Work_予定休み数.許容日数 "
          "FROM T_Work_予定休み数 RIGHT JOIN T_名簿 ON T_Work_予定休み数.Id = T_名簿.ID "
          "ORDER BY T_名簿.ID"),
      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  // 101 has a planned-days row: both tables change.
  rs[QStringLiteral("氏名")] = vb::Variant(QStringLiteral("青木二"));
  rs[QStringLiteral("予定休み数")] = 10;
  ASSERT_TRUE(rs.MoveNext());
  // 102 has none: the row is added with the member's ID as its key.
  EXPECT_TRUE(rs.value(QStringLiteral("予定休み数")).isNull());
  rs[QStringLiteral("予定休み数")] = 7;
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(rs.value(QStringLiteral("予定休み数")).toLong(), 7);
  const auto rows = dbtest::rowsOf(
      f.cn(), QStringLiteral("SELECT Id, 予定休み数 FROM T_Work_予定休み数 ORDER BY Id"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(dbtest::texts(rows[0]).join(u'|'), QStringLiteral("101|10"));
  EXPECT_EQ(dbtest::texts(rows[1]).join(u'|'), QStringLiteral("102|7"));
  EXPECT_EQ(dbtest::rowsOf(f.cn(), QStringLiteral("SELECT 氏名 FROM T_名簿 WHERE ID = 101"))[0][0]
                .toString(),
            QStringLiteral("青木二"));
  // A second edit of the same row finds the row it added.
  rs[QStringLiteral("許容日数")] = vb::Variant(QStringLiteral("2"));
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(
      countOf(f.cn(), "SELECT Count(*) FROM T_Work_予定休み数 WHERE Id = 102 AND 許容日数 = '2'"),
      1);
}

// Rows that share their values are told apart by the key that the join
// equates them with: the planned days beside a member (their own key shown
// only as the member's ID), and a stored day beside its member (a table
// without a key), each edited in the row of a member after the first.
TEST(Recordset, AJoinedRowIsFoundByTheKeyItsPartnerHolds) {
  dbtest::Fixture f;
  ASSERT_TRUE(f.cn().Execute(
      QStringLiteral("UPDATE T_Work_予定休み数 SET 予定休み数 = 8, 許容日数 = '1'")));
  Recordset planned;
  ASSERT_TRUE(planned.Open(
      QStringLiteral(
          "SELECT T_名簿.ID, T_名簿.氏名, T_Work_予定休み数.予定休み数 FROM T_Work_予定休み数 "
          "RIGHT JOIN T_名簿 ON T_Work_予定休み数.Id = T_名簿.ID ORDER BY T_名簿.ID"),
      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(planned.setAbsolutePosition(3));
  ASSERT_EQ(planned.value(QStringLiteral("氏名")).toString(), QStringLiteral("上田"));
  planned[QStringLiteral("予定休み数")] = 5;
  ASSERT_TRUE(planned.Update());
  QStringList stored;
  for (const auto& row : dbtest::rowsOf(
           f.cn(), QStringLiteral("SELECT Id, 予定休み数 FROM T_Work_予定休み数 ORDER BY Id")))
    stored << dbtest::texts(row).join(u'|');
  EXPECT_EQ(stored, (QStringList{"101|8", "103|5"}));

  // 101 and 103 both have a day off on 3/2.
  Recordset days;
  ASSERT_TRUE(days.Open(
      QStringLiteral(
          "SELECT T_勤務表.日付, T_勤務表.勤務No, T_名簿.ID, T_名簿.氏名 FROM T_勤務表 INNER JOIN "
          "T_名簿 ON T_勤務表.ID = T_名簿.ID WHERE T_勤務表.日付 = #2024/03/02# "
          "ORDER BY T_名簿.ID"),
      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(days.setAbsolutePosition(3));
  ASSERT_EQ(days.value(QStringLiteral("氏名")).toString(), QStringLiteral("上田"));
  days[QStringLiteral("勤務No")] = 2;
  ASSERT_TRUE(days.Update());
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_勤務表 WHERE ID = 103 AND 勤務No = 2"), 1);
  EXPECT_EQ(countOf(f.cn(),
                    "SELECT Count(*) FROM T_勤務表 WHERE ID = 101 AND 勤務No = 0 AND 日付 = "
                    "#2024/03/02#"),
            1);
}

// The stored days of 1 March beside their members, the row of 101 edited
// once (its row found and kept), and then the whole of T_勤務表 written
// afresh, as another window stores the roster: the members in another order,
// so that 101's row now lies where 103's first row was. The next edit or
// delete of 101's shown row reaches 101's row, or is refused when that row
// no longer holds what was read; never another member's.
enum class NextStep { Edit, Delete };
struct RewrittenCase {
  const char* name;
  bool changedMeanwhile;  // 101's 勤務No stored anew as 3
  NextStep step;
};
void PrintTo(const RewrittenCase& c, std::ostream* os) { *os << c.name; }

class RewrittenTable : public testing::TestWithParam<RewrittenCase> {};

QStringList storedDays(db::Connection& cn) {
  QStringList rows;
  for (const auto& row : dbtest::rowsOf(
           cn, QStringLiteral("SELECT ID, 日付, 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付")))
    rows << dbtest::texts(row).join(u'|');
  return rows;
}

TEST_P(RewrittenTable, AShownRowIsWrittenOnlyWhereItsMembersDayIs) {
  const RewrittenCase& c = GetParam();
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(
      QStringLiteral("SELECT T_勤務表.日付, T_勤務表.勤務No, T_勤務表.予約, T_名簿.ID, T_名簿.氏名 "
                     "FROM T_勤務表 INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID "
                     "WHERE T_勤務表.日付 = #2024/03/01# ORDER BY T_名簿.ID"),
      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_EQ(rs.value(QStringLiteral("ID")).toLong(), 101);
  rs[QStringLiteral("予約")] = 1;
  ASSERT_TRUE(rs.Update());

  for (const char* sql :
       {"CREATE TEMP TABLE kept AS SELECT * FROM T_勤務表", "DELETE FROM T_勤務表",
        "INSERT INTO T_勤務表 SELECT * FROM kept ORDER BY ID DESC, 日付", "DROP TABLE kept"}) {
    ASSERT_TRUE(f.cn().runNative(QString::fromUtf8(sql))) << sql;
  }
  if (c.changedMeanwhile) {
    ASSERT_TRUE(f.cn().Execute(
        QStringLiteral("UPDATE T_勤務表 SET 勤務No = 3 WHERE ID = 101 AND 日付 = #2024/03/01#")));
  }
  QStringList expected = storedDays(f.cn());

  const QString day = QStringLiteral("101|2024/03/01|%1|1").arg(c.changedMeanwhile ? 3 : 1);
  const int at = static_cast<int>(expected.indexOf(day));
  ASSERT_GE(at, 0) << testing::PrintToString(expected);
  bool done = false;
  if (c.step == NextStep::Edit) {
    rs[QStringLiteral("勤務No")] = 4;
    done = rs.Update();
    if (done) {
      expected[at] = QStringLiteral("101|2024/03/01|4|1");
    }
  } else {
    done = rs.Delete();
    if (done) {
      expected.removeAt(at);
    }
  }
  EXPECT_EQ(done, !c.changedMeanwhile);
  if (!done) {
    EXPECT_EQ(rs.error().number, db::kErrRowNotFound);
  }
  EXPECT_EQ(storedDays(f.cn()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewrittenTable,
    testing::Values(RewrittenCase{"EditAfterTheSameRows", false, NextStep::Edit},
                    RewrittenCase{"DeleteAfterTheSameRows", false, NextStep::Delete},
                    RewrittenCase{"EditAfterAChangedRow", true, NextStep::Edit},
                    RewrittenCase{"DeleteAfterAChangedRow", true, NextStep::Delete}),
    [](const auto& info) { return std::string(info.param.name); });

// A row added without a value for a Yes/No column that has no default of
// its own stores false there, so that it reads as a flag left off: through
// a table and through the outer side of a join. A value given, Null
// included, and a column's own default are kept.
TEST(Recordset, AddedRowsStoreFalseInYesNoColumnsTheyBringNoValueFor) {
  dbtest::Fixture f;
  ASSERT_TRUE(f.cn().runNative(
      QStringLiteral("CREATE TABLE T_印 (No LONG, 済 YESNO, 可 BIT, 既定 YESNO DEFAULT -1)")));
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM T_印"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  const struct {
    const char* name;
    std::vector<std::pair<const char*, vb::Variant>> set;
    const char* stored;
  } cases[] = {
      {"NoneOfThem", {{"No", 1}}, "1|False|False|True"},
      {"GivenValues", {{"No", 2}, {"済", true}, {"可", vb::Variant::null()}}, "2|True|<null>|True"},
      {"DefaultOverridden", {{"No", 3}, {"既定", false}}, "3|False|False|False"},
      {"Nothing", {}, "<null>|False|False|True"},
  };
  QStringList expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rs.AddNew());
    for (const auto& [field, value] : c.set)
      ASSERT_TRUE(rs.setValue(QString::fromUtf8(field), value));
    ASSERT_TRUE(rs.Update());
    expected << QString::fromUtf8(c.stored);
  }
  QStringList stored;
  for (const auto& row :
       dbtest::rowsOf(f.cn(), QStringLiteral("SELECT No, 済, 可, 既定 FROM T_印")))
    stored << dbtest::texts(row).join(u'|');
  EXPECT_EQ(stored, expected);

  // A member added through the member list with its planned days.
  Recordset joined;
  ASSERT_TRUE(joined.Open(
      QStringLiteral(
          "SELECT T_名簿.ID, T_名簿.氏名, T_Work_予定休み数.予定休み数 "
          "FROM T_Work_予定休み数 RIGHT JOIN T_名簿 ON T_Work_予定休み数.Id = T_名簿.ID"),
      f.cn(), db::adOpenKeyset, db::adLockOptimistic));
  ASSERT_TRUE(joined.AddNew());
  joined[QStringLiteral("ID")] = 105;
  joined[QStringLiteral("氏名")] = vb::Variant(QStringLiteral("小野"));
  ASSERT_TRUE(joined.Update());
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_名簿 WHERE ID = 105 AND 除外 = 0"), 1);
}

TEST(Recordset, ThreeTableTallyWritesBackByKey) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(
      QStringLiteral(
          "SELECT T_勤務表.日付, T_勤務表.勤務No, T_名簿.氏名, T_勤務種別表.略称 FROM (T_勤務表 "
          "INNER JOIN T_名簿 ON T_勤務表.ID = T_名簿.ID) INNER JOIN T_勤務種別表 ON "
          "T_勤務表.勤務No = T_勤務種別表.[No] WHERE T_勤務表.ID = 102 ORDER BY 日付"),
      f.cn(), db::adOpenStatic, db::adLockOptimistic));
  ASSERT_EQ(rs.RecordCount(), 3);
  rs[QStringLiteral("略称")] = vb::Variant(QStringLiteral("Ｙ"));
  rs[QStringLiteral("勤務No")] = 3;
  ASSERT_TRUE(rs.Update());
  EXPECT_EQ(
      dbtest::rowsOf(f.cn(), QStringLiteral("SELECT 略称 FROM T_勤務種別表 WHERE [No] = 2"))[0][0]
          .toString(),
      QStringLiteral("Ｙ"));
  EXPECT_EQ(
      countOf(
          f.cn(),
          "SELECT Count(*) FROM T_勤務表 WHERE ID = 102 AND 勤務No = 3 AND 日付 = #2024/03/01#"),
      1);
}

TEST(Recordset, ReadOnlyAndExpressionsRefuseEdits) {
  dbtest::Fixture f;
  Recordset ro;
  ASSERT_TRUE(ro.Open(QStringLiteral("select * from T_名簿"), f.cn()));
  EXPECT_FALSE(ro.setValue(0, 1));
  EXPECT_EQ(ro.error().number, db::kErrNotUpdatable);
  EXPECT_FALSE(ro.AddNew());
  Recordset ex;
  ASSERT_TRUE(ex.Open(QStringLiteral("select ID + 1 AS n from T_名簿"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  EXPECT_FALSE(ex.setValue(0, 1));
  EXPECT_EQ(ex.error().number, db::kErrErrorsOccurred);
}

TEST(Recordset, OpenStateErrorsAndActionStatements) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("T_名簿"), f.cn()));
  EXPECT_FALSE(rs.Open(QStringLiteral("T_名簿"), f.cn()));
  EXPECT_EQ(rs.error().number, db::kErrObjectOpen);
  rs.Close();
  // An action statement runs at Open and leaves the recordset closed.
  ASSERT_TRUE(rs.Open(QStringLiteral("delete * from T_管理_更新履歴"), f.cn(), db::adOpenKeyset,
                      db::adLockOptimistic));
  EXPECT_FALSE(rs.isOpen());
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_管理_更新履歴"), 0);
  EXPECT_FALSE(rs.Open(QStringLiteral("select * from T_無い"), f.cn()));
  EXPECT_EQ(rs.error().number, db::kErrNoTable);
  EXPECT_EQ(db::lastError().number, db::kErrNoTable);
  // Closing the connection closes its recordsets.
  ASSERT_TRUE(rs.Open(QStringLiteral("T_名簿"), f.cn()));
  f.cn().Close();
  EXPECT_FALSE(rs.isOpen());
}

TEST(Recordset, FilterLimitsTheRowsAndClearsAgain) {
  dbtest::Fixture f;
  Recordset rs;
  rs.setFilter(QStringLiteral("ID = 101 And 日付 >= #2024/03/03#"));
  ASSERT_TRUE(rs.Open(QStringLiteral("select * from T_勤務表"), f.cn(), db::adOpenStatic,
                      db::adLockOptimistic));
  EXPECT_EQ(rs.RecordCount(), 3);
  // Rows read through the filter still write back.
  rs[QStringLiteral("予約")] = 1;
  ASSERT_TRUE(rs.setFilter(QString()));
  EXPECT_EQ(rs.RecordCount(), 13);
  EXPECT_EQ(countOf(f.cn(), "SELECT Count(*) FROM T_勤務表 WHERE 予約 = 1"), 1);
}

TEST(Recordset, GetRowsReadsToTheEnd) {
  dbtest::Fixture f;
  Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("Select [No],[補色] from T_ColorPalette"), f.cn()));
  ASSERT_TRUE(rs.MoveNext());
  const auto rows = rs.GetRows();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(rows[0][1].toLong(), 14);
  EXPECT_TRUE(rs.Eof());
}

}  // namespace
