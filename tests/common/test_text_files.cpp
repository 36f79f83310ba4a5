/*
 * Checks the way between QString and bytes: the CP932 codec, text files written and read in a
 * named encoding, the choice of encoding for files that come from the user, and path helpers. The
 * codec is tested first because the file tests expect its bytes. decodeFromUser is tried on bytes
 * in memory, with the holiday names in four encodings and then with a table of edge cases;
 * readFromUser adds the file and the error message. Tests that touch the disk work in a
 * QTemporaryDir, which removes itself when the test ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "common/cp932.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "common/vb_error.h"

TEST(Cp932, EncodesTheWindowsExtensions) {
  // "～" (U+FF5E) exists only in the Windows variant of Shift-JIS.
  EXPECT_EQ(cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60", 2));
  // "①" is not in plain Shift-JIS either, so a codec for the standard set would fail here.
  EXPECT_EQ(cp932::encode(QStringLiteral("①")), QByteArray("\x87\x40", 2));
  EXPECT_EQ(cp932::decode(cp932::encode(QStringLiteral("勤務表ｱｲｳabc"))),
            QStringLiteral("勤務表ｱｲｳabc"));
  // A character outside the code page becomes "?".
  EXPECT_EQ(cp932::encode(QStringLiteral("a😀b")), QByteArray("a?b"));
}

// Width is the number of CP932 bytes: "A日ｱ" is 1 + 2 + 1 = 4. The emoji is two UTF-16 units but
// counts 1, because it is encoded as a single "?".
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
  // The returned text is an error message, empty on success. The lone "\n" becomes CR LF, while
  // the existing "\r\n" must not gain a second CR.
  ASSERT_EQ(textfile::write(path, QStringLiteral("日勤\n夜勤\r\nend")), "");
  // write puts no line break after "end", so the appended text continues that line. appendLine
  // then closes the line with CR LF.
  ASSERT_EQ(textfile::appendLine(path, QStringLiteral("～")), "");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x93\xfa\x8b\xce\r\n\x96\xe9\x8b\xce\r\nend\x81\x60\r\n"));
  // The final CR LF ends the third line and does not start an empty fourth one.
  EXPECT_EQ(textfile::readLines(path), (QStringList{"日勤", "夜勤", "end～"}));
}

TEST(TextFile, ReadsUtf8AndUtf16WithTheirMarks) {
  QTemporaryDir dir;
  QFile u8(dir.filePath("u8.txt"));
  ASSERT_TRUE(u8.open(QIODevice::WriteOnly));
  // Nine bytes: three for the mark and three for each of the two characters. The mark must not
  // show up in the text that is read.
  u8.write(
      "\xEF\xBB\xBF"
      "共有",
      9);
  u8.close();
  EXPECT_EQ(textfile::read(u8.fileName(), "utf-8"), QStringLiteral("共有"));
  QFile u16(dir.filePath("u16.txt"));
  ASSERT_TRUE(u16.open(QIODevice::WriteOnly));
  // The literal is split because the "A" would otherwise be read as a further hex digit of "\xFE".
  // The length is given because the text holds NUL bytes.
  u16.write(
      "\xFF\xFE"
      "A\0B\0",
      6);
  u16.close();
  EXPECT_EQ(textfile::read(u16.fileName(), "unicode"), QStringLiteral("AB"));
  int error = 0;
  textfile::read(dir.filePath("missing.txt"), "shift_jis", &error);
  EXPECT_EQ(error, vb::errFileNotFound);
  // A missing folder reports the same code as a missing file.
  textfile::read(dir.filePath("missing/x.txt"), "shift_jis", &error);
  EXPECT_EQ(error, vb::errFileNotFound);
  // error still holds the code of the failed read, so this shows that a successful read sets it
  // back to 0.
  textfile::read(u16.fileName(), "unicode", &error);
  EXPECT_EQ(error, 0);
}

// The national holidays' names as the user's file may hold them: saved by
// a sheet on Windows (CP932) or on a Linux desktop (UTF-8, with or without
// its mark, or UTF-16 with its mark). Some names' UTF-8 bytes read as CP932
// too (建国記念の日 as 「蟒ｺ蝗ｽ險伜ｿｵ縺ｮ譌･」); every name reads back whole.
const char16_t* const kHolidayNames[] = {
    u"元日",         u"成人の日",   u"建国記念の日", u"天皇誕生日",   u"春分の日",
    u"昭和の日",     u"憲法記念日", u"みどりの日",   u"こどもの日",   u"海の日",
    u"山の日",       u"敬老の日",   u"秋分の日",     u"スポーツの日", u"文化の日",
    u"勤労感謝の日", u"振替休日",   u"国民の休日",   u"体育の日",     u"休日"};

enum class Saved { Cp932, Utf8, Utf8WithMark, Utf16WithMark };
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct SavedAs {
  const char* name;
  Saved saved;
};
// GoogleTest finds this by the type of its argument and prints the name in place of raw bytes. It
// must stay in the namespace of SavedAs.
void PrintTo(const SavedAs& c, std::ostream* os) { *os << c.name; }

QByteArray savedAs(Saved saved, const QString& text) {
  switch (saved) {
    case Saved::Cp932:
      return cp932::encode(text);
    case Saved::Utf8:
      return text.toUtf8();
    case Saved::Utf8WithMark:
      return "\xEF\xBB\xBF" + text.toUtf8();
    case Saved::Utf16WithMark:
      // The flag is needed: without it the encoder writes no mark, and decodeFromUser refuses
      // UTF-16 that has none.
      return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
  }
  // Each enumerator returns above; this covers a value outside the enumeration.
  return {};
}

class HolidayNamesFromTheUser : public testing::TestWithParam<SavedAs> {};

TEST_P(HolidayNamesFromTheUser, ReadBackWhole) {
  for (const char16_t* name : kHolidayNames) {
    const QString line = QStringLiteral("2025/01/01\t") + QString::fromUtf16(name);
    EXPECT_EQ(textfile::decodeFromUser(savedAs(GetParam().saved, line)), line)
        << line.toStdString();
  }
}

// The last argument names each instance after its encoding instead of its index, so a failure
// reads as ReadBackWhole/Utf8.
INSTANTIATE_TEST_SUITE_P(Encodings, HolidayNamesFromTheUser,
                         testing::Values(SavedAs{"Cp932", Saved::Cp932},
                                         SavedAs{"Utf8", Saved::Utf8},
                                         SavedAs{"Utf8WithItsMark", Saved::Utf8WithMark},
                                         SavedAs{"Utf16WithItsMark", Saved::Utf16WithMark}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that only one code reads, that both read, and that none reads.
TEST(TextFromTheUser, IsTakenInTheCodeThatReadsItOrRefused) {
  // A mark settles the code, and bytes that do not fit it are refused without trying another.
  // Without a mark, whole UTF-8 wins even where CP932 could read the bytes too; CP932 comes next.
  // Bytes with a NUL are refused in both, which keeps out UTF-16 without its mark.
  struct Case {
    const char* what;
    // Cases that hold NUL bytes pass an explicit length, since a plain literal would end at the
    // first NUL.
    QByteArray bytes;
    // No value means the bytes must be refused. That differs from an empty text, which is the
    // right result for no bytes.
    std::optional<QString> text;
  };
  const Case cases[] = {
      {"ASCII alone", "2025/01/01\tNew Year", QStringLiteral("2025/01/01\tNew Year")},
      // Half-width kana in CP932 too ("ﾃｽﾃｽ"); whole UTF-8 is UTF-8.
      {"whole UTF-8 that CP932 reads too", "\xC3\xBD\xC3\xBD", QStringLiteral("ýý")},
      {"UTF-8 Japanese that CP932 reads too", "\xE6\xB5\xB7\xE3\x81\xAE\xE6\x97\xA5",
       QStringLiteral("海の日")},
      {"UTF-8 beyond the characters of CP932", "F\xC3\xAAte \xF0\x9F\x8C\x8A",
       QStringLiteral("Fête 🌊")},
      // U+301C, which CP932 writes as its "～".
      {"a wave dash in UTF-8", "\xE3\x80\x9C", QStringLiteral("\u301C")},
      {"CP932 Japanese", "\x8A\x43\x82\xCC\x93\xFA", QStringLiteral("海の日")},
      {"UTF-16 after its little-endian mark", QByteArray("\xFF\xFE\x77\x6D\x6E\x30", 6),
       QStringLiteral("海の")},
      {"UTF-16 after its big-endian mark", QByteArray("\xFE\xFF\x6D\x77\x30\x6E", 6),
       QStringLiteral("海の")},
      {"UTF-16 without its mark",
       QByteArray("2\x00"
                  "0\x00",
                  4),
       std::nullopt},
      {"UTF-16 after its mark, cut in a character", QByteArray("\xFF\xFE\x77\x6D\x6E", 5),
       std::nullopt},
      {"UTF-16 after its mark, half of a pair", QByteArray("\xFF\xFE\x3C\xD8\x41\x00", 6),
       std::nullopt},
      // No whole UTF-8, so CP932.
      {"UTF-8 cut in a character", "\xE6\xB5\xB7\xE3\x81", QStringLiteral("豬ｷ縺")},
      {"a NUL among CP932 bytes", QByteArray("\x8A\x43\x00", 3), std::nullopt},
      {"neither: a lone continuation byte and an undefined lead", "\x80\xFD", std::nullopt},
      {"neither: a character of UTF-8, then a byte CP932 leaves undefined", "\xE5\xBB\xBA\xFD",
       std::nullopt},
      {"a mark before bytes that are no UTF-8", "\xEF\xBB\xBF\x8C\xB3\x93\xFA", std::nullopt},
      {"nothing at all", "", QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(textfile::decodeFromUser(c.bytes), c.text) << c.what;
}

TEST(TextFromTheUser, AFileInNeitherCodeIsRefusedByName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("祝日.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("2025/01/01\t\x80\xFD");
  f.close();
  // Filled beforehand, so that the check below proves a refusal empties the output and does not
  // leave old text in it.
  QString text = QStringLiteral("left");
  const QString error = textfile::readFromUser(path, &text);
  EXPECT_TRUE(error.contains(QStringLiteral("'%1'").arg(path))) << error.toStdString();
  EXPECT_EQ(text, QString());
  EXPECT_TRUE(textfile::readFromUser(dir.filePath(QStringLiteral("missing.txt")), &text)
                  .contains(dir.filePath(QStringLiteral("missing.txt"))));
}

TEST(Paths, BothSeparatorsAndCaseFreeNames) {
  EXPECT_EQ(paths::normalize("Shift\\App_Data\\\\shift_db.mde"), "Shift/App_Data/shift_db.mde");
  // The second part is appended although it starts with a separator, and the doubled separator at
  // the joint becomes one.
  EXPECT_EQ(paths::join("/opt/t/", "\\log\\log.txt"), "/opt/t/log/log.txt");
  EXPECT_TRUE(paths::isAbsolute("\\x"));
  EXPECT_FALSE(paths::isAbsolute("x/y"));
  EXPECT_TRUE(paths::sameFileName("Shift_Db.MDE", "shift_db.mde"));
}
