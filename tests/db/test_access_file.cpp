// Loading the export text of a desktop-database file into SQLite.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/lock_file.h"
#include "db/access_file.h"
#include "db/catalog.h"

namespace {

using namespace Qt::StringLiterals;

// Gives each test a new database file to load into, and reads tables back in a form that shows the
// stored type as well as the value.
class AccessExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_cn.Create(m_dir.path() + u"/converted.db"_s));
  }
  void TearDown() override {
    m_cn.Close();
    db::lockfile::releaseUnused();
  }
  // Each row's values as SQL literals, joined with "|".
  QStringList literals(const QString& table) {
    // The names are taken from the catalog because loading may rename columns, so the header of
    // the export cannot be relied on here.
    const QStringList columns = db::catalog::read(m_cn)->columns(table)->names();
    QStringList quoted;
    // SQLite's quote() keeps apart what plain text would merge: the number 5 gives 5, the text 5
    // gives '5', empty text gives '' and Null gives NULL.
    for (const QString& c : columns) quoted << u"quote(\""_s + c + u"\")"_s;
    db::QueryResult result;
    EXPECT_TRUE(m_cn.runNative(u"SELECT "_s + quoted.join(u", ") + u" FROM \""_s + table + u'"', {},
                               &result));
    QStringList lines;
    for (const auto& row : result.rows) {
      QStringList fields;
      for (const auto& v : row) fields << v.toString();
      lines << fields.join(u'|');
    }
    return lines;
  }

  QTemporaryDir m_dir;
  db::Connection m_cn;
};

TEST_F(AccessExport, KeepsTextDatesYesNoAndNullApart) {
  const QByteArray csv =
      u"Id,名前,メモ,日付,時刻,有効,数,空\n"
      "1,\"山田\",\"一行目\r\n二行目 \"\"引用\"\"\",\"2024-04-01 00:00:00\",1899-12-30 08:30:00,"
      "TRUE,2.5,\n"
      "2,\"\",\"a,b\",2024-04-02 13:45:00,\"1899-12-30 17:00:00\",FALSE,-3,\"\"\n"_s.toUtf8();

  ASSERT_EQ(db::LoadExportText(m_cn, u"T_例"_s, csv, {u"名前"_s, u"数"_s}), QString());

  // Only the columns named in the call keep their names; the others become "c" plus their position
  // from 0, so 数, the seventh, stays and its neighbours are c5 and c7.
  EXPECT_EQ(
      db::catalog::read(m_cn)->columns(u"T_例"_s)->names(),
      QStringList({u"c0"_s, u"名前"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s, u"数"_s, u"c7"_s}));
  // A midnight time is dropped from a date, and the day 1899-12-30 from a time. TRUE is stored as
  // -1. An empty field without quotes becomes NULL, while a quoted one stays empty text.
  EXPECT_EQ(
      literals(u"T_例"_s),
      QStringList({u"1|'山田'|'一行目\r\n二行目 \"引用\"'|'2024-04-01'|'08:30:00'|-1|2.5|NULL"_s,
                   u"2|''|'a,b'|'2024-04-02 13:45:00'|'17:00:00'|0|-3|''"_s}));
}

TEST_F(AccessExport, ARowThatDoesNotMatchTheHeaderLoadsNothing) {
  const struct {
    const char* name;
    QByteArray csv;
  } cases[] = {
      {"TooFewFields", "a,b\n1,2\n3\n"},
      {"UnclosedQuote", "a,b\n1,\"x\n"},
      {"NoHeader", ""},
  };
  for (const auto& c : cases) {
    EXPECT_NE(db::LoadExportText(m_cn, QString::fromLatin1(c.name), c.csv, {}), QString())
        << c.name;
    // In TooFewFields the row "1,2" is valid and only the next one is short, yet not even the
    // table may remain.
    EXPECT_FALSE(db::catalog::read(m_cn)->has(QString::fromLatin1(c.name))) << c.name;
  }
}

TEST(AccessFile, AFileThatIsNoDatabaseGivesTheToolsError) {
  if (!db::accessToolsAvailable()) GTEST_SKIP() << "mdbtools is not installed";
  QTemporaryDir dir;
  QFile text(dir.path() + u"/集計.mdb"_s);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a database file\n");
  // Closing writes out the buffered text, so the conversion finds it in the file.
  text.close();
  EXPECT_NE(
      db::ConvertAccessFile(text.fileName(), dir.path() + u"/out.db"_s, {{u"T"_s, {}}}, 20000),
      QString());
  db::lockfile::releaseUnused();
}

}  // namespace
