// Settings keys are named by constants made from their declarations; a key
// given as text that the declarations lack is caught instead of reading Empty.

#include <gtest/gtest.h>

#include <functional>

#include "common/text_file.h"
#include "db/settings_keys.h"
#include "db/settings_store.h"
#include "first_db_fixture.h"
#include "support/setting_keys_guard.h"

namespace {

using testdb::FirstDb;

// The expected names are written out by hand, so a constant whose table or key part drifts from
// its declaration fails here even though it still compiles.
TEST(SettingKeys, ConstantsSpellTheDeclaredTableAndKey) {
  namespace keys = db::keys;
  const std::pair<db::SettingName, const char*> cases[] = {
      {keys::T_設定値::試行回数, "T_設定値.試行回数"},
      {keys::T_基本設定::荷重_総勤務日数_今期, "T_基本設定.荷重_総勤務日数_今期"},
      {keys::T_プログラム設定値::乱数CountUp, "T_プログラム設定値.乱数CountUp"},
      {keys::T_PrimeData::作成期間, "T_PrimeData.作成期間"},
      {keys::T_保守::文言_不可, "T_保守.文言_不可"},
      {keys::T_休日::NoNationalHoliday, "T_休日.NoNationalHoliday"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(name.tableName() + u'.' + name.keyName(), QString::fromUtf8(text));
    // Right spelling is not enough: the lookup also has to find the pair among the declarations,
    // and it gives null for a pair it does not know.
    EXPECT_NE(db::findSettingKey(name.tableName(), name.keyName()), nullptr) << text;
  }
}

TEST_F(FirstDb, KeysGivenAsTextAreCheckedAgainstTheDeclarations) {
  // The list holds the exact names a call must report, as table, dot and key. An empty list means
  // that the call must report nothing.
  struct TextCase {
    const char* name;
    std::function<void()> call;
    QStringList undeclared;
  };
  const TextCase cases[] = {
      {"GetDt of a mistyped key",
       [] { EXPECT_TRUE(db::GetDt(u"T_設定値"_qs, u"試行回教"_qs).isEmpty()); },
       {u"T_設定値.試行回教"_qs}},
      {"SetDt of a key of another table",
       [] { db::SetDt(u"T_基本設定"_qs, u"試行回数"_qs, 1); },
       {u"T_基本設定.試行回数"_qs}},
      {"GetDtFromBase",
       [] { db::GetDtFromBase(u"T_PrimeData"_qs, u"作成年月"_qs); },
       {u"T_PrimeData.作成年月"_qs}},
      {"SetDtToBase",
       [] { db::SetDtToBase(u"T_休日"_qs, u"固定"_qs, u"0"_qs); },
       {u"T_休日.固定"_qs}},
      // Other tables: their columns as the schema declares them.
      {"a column of another table",
       [] { db::GetDt(u"T_名簿"_qs, u"名前"_qs); },
       {u"T_名簿.名前"_qs}},
      {"a mistyped table",
       [] { db::GetDt(u"T_設定置"_qs, u"試行回数"_qs); },
       {u"T_設定置.試行回数"_qs}},
      {"a declared column of another table", [] { db::GetDt(u"T_名簿"_qs, u"氏名"_qs); }, {}},
      // Names are matched as the file matches them, case ignored.
      {"a declared key in other case",
       [] { EXPECT_EQ(db::GetDt(u"t_設定値"_qs, u"excel_zoom"_qs).toLong(), 85); },
       {}},
      {"a constant", [] { EXPECT_EQ(db::GetDt(db::keys::T_設定値::試行回数).toLong(), 10); }, {}},
  };
  for (const TextCase& c : cases) {
    // The recorder has to exist before the call it watches. A new one for each case keeps the keys
    // of one case out of the next.
    testsupport::UndeclaredSettingKeys undeclared;
    c.call();
    EXPECT_EQ(undeclared.keys(), c.undeclared) << c.name;
  }
}

#ifdef QT_NO_DEBUG
// Without a handler a release build writes an undeclared key to log.txt, once.
TEST_F(FirstDb, UndeclaredKeyIsLoggedOnceInReleaseBuilds) {
  db::setUndeclaredKeyHandler({});
  // Four uses of one key, three reads and a write, must leave one line in the log, while the other
  // key still gets its own. So repeats are dropped for each key, not after the first report of the
  // run.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(db::GetDt(u"T_設定値"_qs, u"無い鍵"_qs).isEmpty());
  db::SetDt(u"T_設定値"_qs, u"無い鍵"_qs, 1);
  db::GetDt(u"T_設定値"_qs, u"別の鍵"_qs);
  const QString log = textfile::read(m_dir.path() + QStringLiteral("/log/log.txt"));
  EXPECT_EQ(log.count(u"未宣言の設定キー T_設定値.無い鍵"_qs), 1) << log.toStdString();
  EXPECT_EQ(log.count(u"未宣言の設定キー T_設定値.別の鍵"_qs), 1) << log.toStdString();
  db::setUndeclaredKeyHandler({});
}
#else
TEST(SettingKeysDeathTest, UndeclaredKeyAssertsInDebugBuilds) {
  // The statement runs in a child process, so the assertion ends that process and not the test
  // run. The text is matched against what the child writes to its error stream.
  EXPECT_DEATH(db::checkDeclaredKey(u"T_設定値"_qs, u"無い鍵"_qs), "undeclared settings key");
}
#endif

}  // namespace
