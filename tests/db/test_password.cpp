// The password file round-trips through its scrambler; the database's hash
// decides whether a password is right.

#include <gtest/gtest.h>

#include <QFile>

#include "common/cp932.h"
#include "common/text_file.h"
#include "db/db_password.h"
#include "db/password.h"
#include "first_db_fixture.h"
#include "support/unanswering_files.h"

namespace {

using testdb::FirstDb;

QString passwordFile() { return shell::state().SharePath + u"/DbPass"_qs; }

TEST(Scrambler, RestoresEveryText) {
  for (const QString& text :
       {QString(), u"a"_qs, u"KT730465"_qs, u"日本語とASCII混じり"_qs, QString(1010, u'x')}) {
    const QString scrambled = db::ScrambleText(db::kScrambleSeed, text);
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(db::UnscrambleText(db::kScrambleSeed, scrambled), text);
  }
  const QString long_ = QStringLiteral("0123456789abcdefghij");
  EXPECT_NE(db::ScrambleText(db::kScrambleSeed, long_), long_);
  EXPECT_EQ(db::MakeSwapTable(1, 50), db::MakeSwapTable(1, 50));
}

TEST_F(FirstDb, PasswordFileRoundTripsWithNewFillerEachTime) {
  for (const QString& pw : {u"secret"_qs, QString(), u"パス語"_qs}) {
    ASSERT_EQ(db::SetDbPassword(pw), QString());
    EXPECT_EQ(db::GetDbPassword(passwordFile()), pw);
  }
  QFile f(passwordFile());
  ASSERT_EQ(db::SetDbPassword(u"same"_qs), QString());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray first = f.readAll();
  f.close();
  ASSERT_EQ(db::SetDbPassword(u"same"_qs), QString());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_NE(f.readAll(), first);
  EXPECT_EQ(db::GetDbPassword(passwordFile()), u"same"_qs);
}

TEST_F(FirstDb, ShortFilesAndTheDefault) {
  // A text without the marker, or shorter than marker and filler, is no
  // password file; marker and filler alone hold the empty password.
  QString why;
  ASSERT_EQ(db::WriteScrambledFile(u"short"_qs, passwordFile()), QString());
  EXPECT_EQ(db::GetDbPassword(passwordFile(), &why), std::nullopt);
  EXPECT_TRUE(why.contains(passwordFile())) << why.toStdString();
  ASSERT_EQ(db::WriteScrambledFile(QString(1010, u'x'), passwordFile()), QString());
  EXPECT_EQ(db::GetDbPassword(passwordFile()), std::nullopt);
  ASSERT_EQ(db::WriteScrambledFile(u"TessalyPW1"_qs + QString(1000, u'x'), passwordFile()),
            QString());
  EXPECT_EQ(db::GetDbPassword(passwordFile()), QString());
  // A missing file is written with the default of Conf.txt.
  ASSERT_TRUE(QFile::remove(passwordFile()));
  textfile::write(shell::state().MyPath + u"/Conf.txt"_qs,
                  u"dbdriver=auto\n DBPassword = KT730465 \n"_qs);
  EXPECT_EQ(db::GetDbPassword(passwordFile()), u"KT730465"_qs);
  EXPECT_TRUE(QFile::exists(passwordFile()));
}

// An empty password file is what a write broken off leaves: it holds no
// password, not the empty one, and says why.
TEST_F(FirstDb, AnEmptyPasswordFileHoldsNoPassword) {
  QFile f(passwordFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.close();
  EXPECT_TRUE(db::ReadScrambledFile(passwordFile()).isEmpty());
  QString why;
  EXPECT_EQ(db::GetDbPassword(passwordFile(), &why), std::nullopt);
  EXPECT_TRUE(why.contains(passwordFile())) << why.toStdString();
}

// What a crash leaves holds no password, not the text of its bytes.
TEST_F(FirstDb, APasswordFileOfNulBytesHoldsNoPassword) {
  QFile f(passwordFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(QByteArray(3, '\0')), 3);
  f.close();
  QString why;
  EXPECT_EQ(db::GetDbPassword(passwordFile(), &why), std::nullopt);
  EXPECT_TRUE(why.contains(passwordFile())) << why.toStdString();
}

class AMissingPasswordFile : public FirstDb,
                             public testing::WithParamInterface<testsupport::UnansweringFile> {};

// Without a password file and with a Conf.txt that cannot be read or is
// empty, the default password is not known: no file is written from it,
// and the answer says why.
TEST_P(AMissingPasswordFile, IsNotWrittenFromAConfFileThatAnswersNothing) {
  QFile::remove(passwordFile());
  const QString conf = shell::state().MyPath + u"/Conf.txt"_qs;
  QFile::remove(conf);
  ASSERT_TRUE(testsupport::putUnanswering(GetParam(), conf));
  QString why;
  EXPECT_EQ(db::GetDbPassword(passwordFile(), &why), std::nullopt);
  EXPECT_TRUE(why.contains(conf)) << why.toStdString();
  EXPECT_FALSE(QFile::exists(passwordFile()));
}

INSTANTIATE_TEST_SUITE_P(ConfFiles, AMissingPasswordFile,
                         testing::ValuesIn(testsupport::kUnansweringFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstDb, TheFirstDatabaseKeepsNoPasswordAndOpensWithAny) {
  EXPECT_EQ(db::hasDbPassword(db::Cn()), false);
  EXPECT_EQ(db::CnOpenCheck(dbFile(), u"anything"_qs), QString());
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::setDbPassword(db::Cn(), u"KT730465"_qs));
  EXPECT_EQ(db::CnOpenCheck(dbFile(), u"KT730465"_qs), QString());
  EXPECT_EQ(db::CnOpenCheck(dbFile(), u"kt730465"_qs), db::kWrongPasswordText);
}

TEST_F(FirstDb, ADamagedHashMatchesNoPassword) {
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::setDbPassword(db::Cn(), u"KT730465"_qs));
  // A hash cut short (a damaged row) is still a password that nothing matches.
  ASSERT_TRUE(db::Cn().runNative(u"UPDATE sys_db_password SET hash = 'abcd'"_qs));
  EXPECT_EQ(db::hasDbPassword(db::Cn()), true);
  EXPECT_EQ(db::dbPasswordMatches(db::Cn(), u"KT730465"_qs), false);
  EXPECT_EQ(db::dbPasswordMatches(db::Cn(), QString()), false);
}

}  // namespace
