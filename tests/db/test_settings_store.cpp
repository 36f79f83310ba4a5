// The settings store reads and writes the one-row tables by key, in the file
// now open and in the base database; the reset writes exactly its values.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "common/data_stamp.h"
#include "common/text_file.h"
#include "db/db_recordsets.h"
#include "db/db_upkeep.h"
#include "db/form_size.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"
#include "support/setting_keys_guard.h"

namespace {

using testdb::FirstDb;

// With no length given, fromUtf16 reads up to the closing zero, so the text passed in has to be
// zero-terminated.
QString str(const char16_t* s) { return QString::fromUtf16(s); }

// A value of the key's kind that no default uses.
vb::Variant otherValue(const db::SettingKey& k) {
  // The declared type is put in lower case so that its spelling does not decide the branch. Types
  // not named below fall through to the text value.
  const QString type = str(k.type).toLower();
  if (type == u"yesno") return true;
  // The half is noon, so a store that kept only the day would return 45000 and fail the
  // comparison.
  if (type == u"date") return vb::Date{45000.5};
  // A quarter has an exact binary form, so going from float to double and back cannot change it.
  if (type == u"real") return 0.25f;
  if (type == u"int") return static_cast<int16_t>(4321);
  // The text takes in the start of the key, so that most mix-ups between keys show. It stays
  // within five characters, which keeps it short for narrow text columns.
  return QStringLiteral("値-%1").arg(str(k.key).left(3));
}

// Null is settled before the values are compared: it equals another Null and nothing else, so a
// lost value cannot pass as equal to zero or to empty text.
bool same(const vb::Variant& a, const vb::Variant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  return vb::looseEquals(a, b);
}

TEST_F(FirstDb, EveryKeyRoundTripsThroughSetDtAndGetDt) {
  for (const db::SettingKey& k : db::settingKeys()) {
    SCOPED_TRACE(QString(str(k.table) + u'.' + str(k.key)).toStdString());
    const vb::Variant v = otherValue(k);
    // SetDt returns an empty text on success and a message on failure. The assertion stops at the
    // first key that cannot be written, since reading it back would tell nothing.
    ASSERT_EQ(db::SetDt(str(k.table), str(k.key), v), QString());
    EXPECT_TRUE(same(db::GetDt(str(k.table), str(k.key)), v));
    // A third argument must not displace a value that is stored: the result has to be the value
    // written above, not -1.
    EXPECT_TRUE(same(db::GetDt(str(k.table), str(k.key), -1), v));
  }
}

TEST_F(FirstDb, BaseSettingsComeFromTheBaseDatabaseWhateverFileIsOpen) {
  // Another roster file, a copy of the base, is now the open one.
  const QString other = m_dir.path() + QStringLiteral("/other.mde");
  // The order matters: the connection is closed before its file is copied, and the shell's path
  // and name are changed before CnOpen, which then opens the copy.
  db::CnCloseAll();
  ASSERT_TRUE(QFile::copy(dbFile(), other));
  shell::state().DbPath = m_dir.path();
  shell::state().DbName = QStringLiteral("other.mde");
  ASSERT_EQ(db::CnOpen(), 0);
  for (const db::SettingKey& k : db::settingKeys()) {
    SCOPED_TRACE(QString(str(k.table) + u'.' + str(k.key)).toStdString());
    const vb::Variant v = otherValue(k);
    ASSERT_EQ(db::SetDtToBase(str(k.table), str(k.key), v), QString());
    EXPECT_TRUE(same(db::GetDtFromBase(str(k.table), str(k.key)), v));
    // The copy was made before any write, so it must still hold the first value of each key. A
    // base write that landed in the open file would show up here.
    EXPECT_TRUE(same(db::GetDt(str(k.table), str(k.key)), k.firstValue()));
  }
}

TEST_F(FirstDb, MissingKeysEmptyFieldsAndEmptyTables) {
  // The recorder must be in place before the first call, because a debug build otherwise asserts
  // on an undeclared key.
  testsupport::UndeclaredSettingKeys undeclared;
  EXPECT_TRUE(db::GetDt(u"T_設定値"_qs, u"無い設定"_qs).isEmpty());
  EXPECT_FALSE(db::SetDt(u"T_設定値"_qs, u"無い設定"_qs, 1).isEmpty());
  // This field exists and holds nothing, which reads as Null. Empty is kept for a key or a row
  // that is not there, and callers can tell the two apart.
  EXPECT_TRUE(db::GetDt(u"T_PrimeData"_qs, u"CurDate"_qs).isNull());
  // Once the single row is gone, a declared key reads as Empty, and a write reports an error
  // instead of adding the row again.
  exec(u"delete from T_保守"_qs);
  EXPECT_TRUE(db::GetDt(u"T_保守"_qs, u"HTML_PATH"_qs).isEmpty());
  EXPECT_FALSE(db::SetDt(u"T_保守"_qs, u"HTML_PATH"_qs, u"x"_qs).isEmpty());
  // A missing table shows the open error box and reads as Empty.
  EXPECT_TRUE(db::GetDt(u"T_無い表"_qs, u"x"_qs).isEmpty());
  EXPECT_FALSE(m_ui->texts(u"msgBox"_qs).isEmpty());
  // The missing key is listed twice, once for the read and once for the write, so the recorder
  // keeps repeats. Declared keys do not appear, even where their field is Null or their table has
  // no row.
  EXPECT_EQ(undeclared.keys(),
            (QStringList{u"T_設定値.無い設定"_qs, u"T_設定値.無い設定"_qs, u"T_無い表.x"_qs}));
}

TEST_F(FirstDb, AWriteWhoseEveryTryFailsIsReportedAndLogged) {
  // Another holder keeps the file reserved for its own writing; reading goes on.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().toUtf8().constData(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write reservation at once, without changing anything. The tries
  // of SetDt therefore find the file busy, while other connections can still read.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const QString e = db::SetDt(u"T_設定値"_qs, u"試行回数"_qs, static_cast<int16_t>(5));
  // The reservation is given up before the checks below, so a failed check cannot leave the file
  // held by this second connection.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(e.isEmpty());
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"試行回数"_qs).toLong(), 10);
  const QString log = textfile::read(m_dir.path() + QStringLiteral("/log/log.txt"));
  EXPECT_TRUE(log.contains(u"試行回数"_qs)) << log.toStdString();
}

TEST_F(FirstDb, ResetWritesExactlyTheResetValues) {
  // Each key is first moved away from its default. Without this, a value the reset wrote could not
  // be told from one it left alone.
  for (const db::SettingKey& k : db::settingKeys())
    ASSERT_EQ(db::SetDt(str(k.table), str(k.key), otherValue(k)), QString());
  // Settings counted in pixels are stored in twips, so the factor has to be set before the reset
  // runs.
  shell::state().TwipsPerPixelY = 12;
  db::ResetSettingsToDefaults();
  for (const db::SettingKey& k : db::settingKeys()) {
    SCOPED_TRACE(QString(str(k.table) + u'.' + str(k.key)).toStdString());
    const vb::Variant now = db::GetDt(str(k.table), str(k.key));
    // A key with a reset value must now hold it, and a key without one must still hold the value
    // written at the start. Both a forgotten write and one too many fail.
    EXPECT_TRUE(same(now, k.atReset.given() ? k.atReset.value() : otherValue(k)))
        << now.toString().toStdString();
  }
  // These four values are written out rather than taken from the declaration. The splitter shows
  // the scaling: 120 pixels at 12 twips each give 1440.
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"個別設定_Splitter"_qs).toLong(), 120 * 12);
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"試行回数"_qs).toLong(), 10);
  EXPECT_EQ(db::GetDt(u"T_基本設定"_qs, u"確保優先"_qs).toLong(), 0);
  EXPECT_EQ(db::GetDt(u"T_設定値"_qs, u"HTML_SheetData"_qs).toLong(), 0);
}

// The lists below are written out apart from the declaration, so that a
// default declared by mistake fails here even though the tests above take
// their expectations from the declaration itself.
TEST(SettingKeys, TheResetLeavesExactlyTheseKeysAlone) {
  const std::pair<const char16_t*, const char16_t*> kept[] = {
      {u"T_プログラム設定値", u"初期画面"},
      {u"T_設定値", u"許容適用再試行回数"},
      {u"T_設定値", u"幅_MyMsgBox"},
      {u"T_設定値", u"高_MyMsgBox"},
      {u"T_設定値", u"列幅拡張率"},
      {u"T_設定値", u"UseOldHissuPattern"},
      {u"T_設定値", u"シフト表もスクロール"},
      {u"T_設定値", u"列幅_ID"},
      {u"T_設定値", u"列幅_氏名"},
      {u"T_設定値", u"列幅_前勤務"},
      {u"T_設定値", u"Main_Splitter"},
      {u"T_設定値", u"集計表タブNo"},
      {u"T_設定値", u"要員設定_Splitter"},
      {u"T_設定値", u"最小勤務時間"},
      {u"T_設定値", u"集計表幅高"},
      {u"T_設定値", u"集計表列幅"},
      {u"T_設定値", u"集計表Tab"},
      {u"T_基本設定", u"勤務リスト"},
      {u"T_基本設定", u"連続必須休日スキップ"},
      {u"T_基本設定", u"勤務集中"},
      {u"T_基本設定", u"優先勤務略称"},
  };
  // An entry that names no declared key would match nothing in the loop below and go unnoticed, so
  // each one is looked up first.
  for (const auto& [table, key] : kept)
    EXPECT_NE(db::findSettingKey(str(table), str(key)), nullptr) << str(key).toStdString();
  // In T_PrimeData the rule is turned round: these three keys are reset and the others are kept,
  // which is why the table is not in the list above.
  const QStringList periodKeysReset{u"概要"_qs, u"説明"_qs, u"不可予約_曜日固定"_qs};
  int reset = 0;
  for (const db::SettingKey& k : db::settingKeys()) {
    const QString table = str(k.table), key = str(k.key);
    SCOPED_TRACE(QString(table + u'.' + key).toStdString());
    const bool listed = std::any_of(std::begin(kept), std::end(kept), [&](const auto& e) {
      return table == str(e.first) && key == str(e.second);
    });
    const bool wholeTableKept = table == u"T_保守" || table == u"T_休日" ||
                                (table == u"T_PrimeData" && !periodKeysReset.contains(key));
    // The comparison works both ways: a kept key that gains a reset value fails, and so does an
    // unlisted key that has none.
    EXPECT_EQ(k.atReset.given(), !(listed || wholeTableKept));
    reset += k.atReset.given();
  }
  // 115 writes, one key of them written twice.
  EXPECT_EQ(reset, 114);
}

TEST(SettingKeys, KeysWhoseDefaultsAtAddAndAtResetDiffer) {
  using V = db::SettingValue;
  struct Case {
    const char16_t* table;
    const char16_t* key;
    V atAdd, atReset;
  };
  // An empty pair of braces stands for no reset value. The TwipsY entries hold the number before
  // scaling, so 120 here is what the reset test reads back as 1440.
  const Case cases[] = {
      {u"T_設定値", u"試行回数", {V::Int, 3}, {V::Int, 10}},
      {u"T_基本設定", u"荷重_総勤務日数_今期", {V::Int, 20}, {V::Int, 10}},
      {u"T_基本設定", u"荷重_総勤務日数", {V::Int, 20}, {V::Int, 10}},
      {u"T_基本設定", u"確保優先", {V::Int, 2}, {V::Int, 0}},
      // False when added, the integer 0 when reset.
      {u"T_設定値", u"HTML_SheetData", {V::Bool, 0}, {V::Int, 0}},
      {u"T_設定値", u"要員設定_Splitter", {V::TwipsY, 400}, {}},
      {u"T_設定値", u"個別設定_Splitter", {V::TwipsY, 120}, {V::TwipsY, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.key).toStdString());
    const db::SettingKey* k = db::findSettingKey(str(c.table), str(c.key));
    ASSERT_NE(k, nullptr);
    // Kinds are compared as well as numbers, because False and the integer 0 both carry the number
    // 0 and only the kind tells them apart.
    EXPECT_EQ(k->atAdd.kind, c.atAdd.kind);
    EXPECT_EQ(k->atAdd.number, c.atAdd.number);
    EXPECT_EQ(k->atReset.kind, c.atReset.kind);
    EXPECT_EQ(k->atReset.number, c.atReset.number);
  }
}

TEST_F(FirstDb, LoadTableToArrayReadsRowsWithNullsLeftEmpty) {
  // Group 2 goes in before group 1, so finding 'A' in the first row proves that the rows are
  // sorted and not merely read in the order they were added.
  exec(u"insert into T_グループ (グループNo, グループ名, 色) values (2, 'B', null)"_qs);
  exec(u"insert into T_グループ (グループNo, グループ名, 色) values (1, 'A', 3)"_qs);
  vb::VArray2 arr;
  ASSERT_EQ(db::LoadTableToArray(arr, u"T_グループ"_qs), 2);
  // The first index is the row and the second the column. Rows start at 1, because row 0 is set
  // aside and its first element holds the number of rows, here 2.
  EXPECT_EQ(arr(0, 0).toLong(), 2);
  EXPECT_EQ(arr(1, 1).toString(), u"A"_qs);  // ordered by the first column
  EXPECT_TRUE(arr(2, 2).isEmpty());
  EXPECT_EQ(arr.ubound2(), 5);  // one spare column
  // The argument may be a query as well as a table name, and SELECT is recognised in whatever case
  // it is written. Its one row replaces the two loaded before.
  ASSERT_EQ(db::LoadTableToArray(arr, u"SeLeCt グループ名 from T_グループ where グループNo=2"_qs),
            1);
  EXPECT_EQ(arr(1, 0).toString(), u"B"_qs);
  // With no rows, only row 0 is left, holding the count 0, so a loop from 1 to that count does
  // nothing.
  ASSERT_EQ(db::LoadTableToArray(arr, u"T_祝日表"_qs), 0);
  EXPECT_EQ(arr.ubound1(), 0);
  EXPECT_EQ(arr(0, 0).toLong(), 0);
  // A read that fails is no table without rows: -1, the array as it was.
  const uint32_t failed = common::FailedReads();
  ASSERT_EQ(db::LoadTableToArray(arr, u"SELECT * FROM T_無い表"_qs), -1);
  EXPECT_EQ(arr(0, 0).toLong(), 0);
  // The counter also holds failures from earlier reads, so only its rise by one is checked.
  EXPECT_EQ(common::FailedReads(), failed + 1);
}

TEST_F(FirstDb, FieldExistsAlsoOnAnEmptyTableAndClosesRs) {
  // The table has no rows, so the answer has to come from its columns and not from a record.
  EXPECT_EQ(db::FieldExists(u"T_祝日表"_qs, u"祝日名"_qs), true);
  // FieldExists works through the shared recordset that Rs returns. It has to be closed again
  // whether the field is found or not, or the next user would meet it open.
  EXPECT_FALSE(db::Rs().isOpen());
  EXPECT_EQ(db::FieldExists(u"T_休日"_qs, u"指定区分"_qs), true);
  EXPECT_FALSE(db::Rs().isOpen());
  EXPECT_EQ(db::FieldExists(u"T_休日"_qs, u"無い列"_qs), false);
  EXPECT_FALSE(db::Rs().isOpen());
  // A table that cannot be read tells nothing of its columns.
  EXPECT_EQ(db::FieldExists(u"T_無い表"_qs, u"無い列"_qs), std::nullopt);
}

TEST_F(FirstDb, KeyedReadsAndWritesBindTheKeyValue) {
  // The doubled quote is SQL spelling for the name A's. The lookup below passes that name with its
  // single quote, which would end the text early if it were pasted into the statement.
  exec(u"insert into T_グループ (グループNo, グループ名, 色) values (1, 'A''s', 3)"_qs);
  exec(u"insert into T_グループ (グループNo, グループ名, 色) values (2, 'B', 4)"_qs);
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2024/01/01#, '元日')"_qs);
  exec(u"insert into T_祝日表 (日付, 祝日名) values (#2024/01/01#, '二番目')"_qs);
  EXPECT_EQ(db::LookupByKey(u"T_グループ"_qs, u"グループ名"_qs, u"A's"_qs, u"色"_qs)->toLong(), 3);
  // As a bound value this is one piece of text that equals no group number, so no row is found.
  // Pasted into the statement, it would make the condition true for each row.
  EXPECT_TRUE(
      db::LookupByKey(u"T_グループ"_qs, u"グループNo"_qs, u"1) or (1=1"_qs, u"色"_qs)->isEmpty());
  EXPECT_EQ(db::FindByKey(u"T_グループ"_qs, u"グループNo"_qs, 2, u"グループ名"_qs)->toString(),
            u"B"_qs);
  // A result that holds Empty means that the table was read and no row matched. A result without a
  // value, as below, means that the read itself failed.
  EXPECT_TRUE(db::FindByKey(u"T_グループ"_qs, u"グループNo"_qs, 9, u"グループ名"_qs)->isEmpty());
  // A table that cannot be read is no row not found.
  EXPECT_FALSE(db::LookupByKey(u"T_無い表"_qs, u"ID"_qs, 1, u"ID"_qs).has_value());
  EXPECT_FALSE(db::FindByKey(u"T_無い表"_qs, u"ID"_qs, 1, u"ID"_qs).has_value());
  // Only the first matching row changes.
  EXPECT_EQ(db::UpdateByKey(u"T_祝日表"_qs, u"祝日名"_qs, u"元日"_qs, u"祝日名"_qs, u"新"_qs),
            QString());
  EXPECT_EQ(rows(u"select 祝日名 from T_祝日表"_qs), QStringList({"新", "二番目"}));
}

TEST_F(FirstDb, WindowSizesAreStoredAndRaisedToASixthOfTheScreen) {
  // A sixth is 200 by 150 pixels, and at 15 twips to the pixel that makes 3000 by 2250.
  m_ui->screen = QSize(1200, 900);  // a sixth: 3000 by 2250 twips
  long w = 0, h = 0;
  db::LoadFormSize(0, &w, &h);
  EXPECT_EQ(w, 15000);
  EXPECT_EQ(h, 10000);
  // The small size is accepted when it is saved; the lower limit shows on loading, where 100
  // becomes 3000 and 2000 becomes 2250.
  ASSERT_TRUE(db::SaveFormSize(2, 100, 2000));
  db::LoadFormSize(2, &w, &h);
  EXPECT_EQ(w, 3000);
  EXPECT_EQ(h, 2250);
  // A Null height also comes back as the lower limit. The width of the same row is above its limit
  // and is returned as stored.
  exec(u"update T_書式_画面 set Height=null where No=3"_qs);
  db::LoadFormSize(3, &w, &h);
  EXPECT_EQ(w, 15480);
  EXPECT_EQ(h, 2250);
  // No window has the number 99, so there is no row to change, and the call reports this by
  // returning false.
  EXPECT_FALSE(db::SaveFormSize(99, 5000, 5000));
}

TEST_F(FirstDb, FlagNumberingFollowsTheStoredSetting) {
  EXPECT_FALSE(db::IsFlagNoBase());
  // The setting changes between two calls, so an answer remembered from the first call would fail
  // the second check.
  db::SetDt(u"T_設定値"_qs, u"フラグNo基準"_qs, 1);
  EXPECT_TRUE(db::IsFlagNoBase());
}

}  // namespace
