#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/cp932.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "common/vb_error.h"

TEST(Cp932, EncodesTheWindowsExtensions) {
  // "～" (U+FF5E) exists only in the Windows variant of Shift-JIS.
  EXPECT_EQ(cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60", 2));
  EXPECT_EQ(cp932::encode(QStringLiteral("①")), QByteArray("\x87\x40", 2));
  EXPECT_EQ(cp932::decode(cp932::encode(QStringLiteral("勤務表ｱｲｳabc"))),
            QStringLiteral("勤務表ｱｲｳabc"));
  // A character outside the code page becomes "?".
  EXPECT_EQ(cp932::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
}

TEST(Cp932, ByteWidthCountsFullWidthAsTwo) {
  struct Case {
    const char16_t* text;
    int width;
  } cases[] = {{u"", 0}, {u"abc", 3}, {u"日勤", 4}, {u"ｱｲ", 2}, {u"A日ｱ", 4}, {u"😀", 1}};
  for (const Case& c : cases) EXPECT_EQ(cp932::byteWidth(QString::fromUtf16(c.text)), c.width);
}

TEST(TextFile, WritesCp932WithCrLfAndReadsItBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_EQ(textfile::write(path, QStringLiteral("日勤\n夜勤\r\nend")), "");
  ASSERT_EQ(textfile::appendLine(path, QStringLiteral("～")), "");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x93\xfa\x8b\xce\r\n\x96\xe9\x8b\xce\r\nend\x81\x60\r\n"));
  EXPECT_EQ(textfile::readLines(path), (QStringList{"日勤", "夜勤", "end～"}));
}

TEST(TextFile, ReadsUtf8AndUtf16WithTheirMarks) {
  QTemporaryDir dir;
  QFile u8(dir.filePath("u8.txt"));
  ASSERT_TRUE(u8.open(QIODevice::WriteOnly));
  u8.write(
      "\xEF\xBB\xBF"
      "共有",
      9);
  u8.close();
  EXPECT_EQ(textfile::read(u8.fileName(), "utf-8"), QStringLiteral("共有"));
  QFile u16(dir.filePath("u16.txt"));
  ASSERT_TRUE(u16.open(QIODevice::WriteOnly));
  u16.write(
      "\xFF\xFE"
      "A\0B\0",
      6);
  u16.close();
  EXPECT_EQ(textfile::read(u16.fileName(), "unicode"), QStringLiteral("AB"));
  int error = 0;
  textfile::read(dir.filePath("missing.txt"), "shift_jis", &error);
  EXPECT_EQ(error, vb::errFileNotFound);
  textfile::read(dir.filePath("missing/x.txt"), "shift_jis", &error);
  EXPECT_EQ(error, vb::errFileNotFound);
  textfile::read(u16.fileName(), "unicode", &error);
  EXPECT_EQ(error, 0);
}

TEST(Paths, BothSeparatorsAndCaseFreeNames) {
  EXPECT_EQ(paths::normalize("Shift\\App_Data\\\\shift_db.mde"), "Shift/App_Data/shift_db.mde");
  EXPECT_EQ(paths::join("/opt/t/", "\\log\\log.txt"), "/opt/t/log/log.txt");
  EXPECT_TRUE(paths::isAbsolute("\\x"));
  EXPECT_FALSE(paths::isAbsolute("x/y"));
  EXPECT_TRUE(paths::sameFileName("Shift_Db.MDE", "shift_db.mde"));
}
