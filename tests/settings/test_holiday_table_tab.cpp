// The national-holiday tab: the year filter, the sort arrows, the Delete
// key, and the import of a tab-separated text file, all or nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/cp932.h"
#include "common/vb_date.h"
#include "common/vb_format.h"
#include "data_tab_fixture.h"
#include "db/db_connections.h"
#include "settings/holiday_table_tab.h"
#include "support/private_environment.h"

namespace {

using settingstest::DataTabTest;

const QStringList kBefore = {"2024/12/31|大晦日", "2025/01/01|旧元日", "2025/01/02|旧休",
                             "2025/02/11|旧建国", "2025/03/20|春分の日"};

class HolidayTable : public DataTabTest {
 protected:
  void SetUp() override {
    DataTabTest::SetUp();
    if (HasFatalFailure()) return;
    exec("DELETE FROM T_祝日表");
    for (const QString& r : kBefore) {
      const QStringList f = r.split('|');
      ASSERT_TRUE(db::Cn().Execute("INSERT INTO T_祝日表 (日付, 祝日名) VALUES (?, ?)",
                                   {vb::Variant(f[0]).toDate(), f[1]}));
    }
  }
  settings::HolidayTableTab* t() { return tabAt<settings::HolidayTableTab>(4); }
  QStringList holidays() { return rows("SELECT 日付, 祝日名 FROM T_祝日表 ORDER BY 日付, 祝日名"); }
  QString writeFile(const QByteArray& bytes) {
    const QString path = m_dir.path() + "/holidays.txt";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // Chooses the file in the dialog and answers the questions in order. The
  // dialog opens a folder rather than hand it over; one handed over all the
  // same (a file replaced by a folder since) reaches the import.
  void import(const QString& path, std::deque<int> answers = {ui::vbOK, ui::vbOK}) {
    m_ui->msgBoxAnswers = answers;
    qttest::whenModal<QFileDialog>([path](QFileDialog* d) {
      d->selectFile(path);
      if (QFileInfo(path).isDir())
        QMetaObject::invokeMethod(d, "done", Q_ARG(int, QDialog::Accepted));
      else
        QMetaObject::invokeMethod(d, "accept");
    });
    t()->cmdUpdate_Click();
  }
  QStringList shownRows() {
    QStringList l;
    QTableView* g = t()->DataGrid_祝日表;
    for (int r = 0; r < modelOf(g)->records(); ++r) l << cell(g, r, 0) + "|" + cell(g, r, 1);
    return l;
  }
};

const QStringList kAfter = {"2024/12/31|大晦日", "2025/01/01|元日", "2025/01/13|成人の日",
                            "2025/02/11|建国記念の日", "2025/03/20|春分の日"};

struct FileCase {
  const char* name;
  const char* text;
  QStringList after;
  const char* invalid;  // the box's listed lines, nullptr when the import goes on
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ImportFile : public HolidayTable, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ImportFile, ReplacesExactlyTheFilesRangeOrNothing) {
  open(5);
  import(writeFile(cp932::encode(QString::fromUtf8(GetParam().text))));
  EXPECT_EQ(holidays(), GetParam().after);
  if (GetParam().invalid) {
    ASSERT_EQ(boxTitles(), QStringList{"エラー発生"});
    EXPECT_EQ(m_ui->shown.back().text, QStringLiteral("不正データ\r\n\r\n") + GetParam().invalid);
  } else {
    ASSERT_EQ(boxTitles(), (QStringList{"祝日表更新", ""}));
    EXPECT_EQ(m_ui->shown[0].text, "最小日:2025/01/01\r\n最大日:2025/02/11\r\n\r\n更新しますか？");
    EXPECT_EQ(m_ui->shown[1].text, "更新完了！");
  }
  close();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportFile,
    ::testing::Values(
        FileCase{"AnyOrder",
                 "2025/02/11\t建国記念の日\r\n2025/01/01\t元日\r\n2025/01/13\t成人の日\r\n", kAfter,
                 nullptr},
        FileCase{"TitleLineSkippedAndThirdFieldIgnored",
                 "祝日一覧\r\n2025/01/13\t成人の日\t月曜\r\n\r\n2025/01/01\t元日\r\n2025/02/"
                 "11\t建国記念の日",
                 kAfter, nullptr},
        FileCase{"HeaderLine", "日付\t祝日名\r\n2025/01/01\t元日\r\n", kBefore, "日付\t祝日名\r\n"},
        FileCase{"NoValidLine", "祝日一覧\r\n\r\n", kBefore, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Lets a reader that still waits on the named pipe at `path` after a
// generous limit go (one line, then the end), so that an import that waits
// on it fails the test instead of holding it for good. Nothing for a path
// that is no pipe.
class PipeWaitGuard {
 public:
  explicit PipeWaitGuard(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    m_thread = std::thread([this, pipe = QFile::encodeName(path)] {
      std::unique_lock lock(m_mutex);
      while (!m_over.wait_for(lock, std::chrono::seconds(20), [this] { return m_done; })) {
        m_letGo = true;
        const int fd = ::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        [[maybe_unused]] const ssize_t written = ::write(fd, "\n", 1);
        ::close(fd);
      }
    });
  }
  ~PipeWaitGuard() { finish(); }
  // The import is over: whether a reader waited on the pipe.
  bool finish() {
    {
      const std::lock_guard lock(m_mutex);
      m_done = true;
    }
    m_over.notify_all();
    if (m_thread.joinable()) m_thread.join();
    return m_letGo;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_over;
  bool m_done = false;
  bool m_letGo = false;
  std::thread m_thread;
};

// What the user chooses as the holiday file: the holidays written in it as
// tab-separated lines, what stands at the chosen path, and how the import
// ends: every name stored whole, or a refusal that names the file and says
// why.
struct ChosenFile {
  const char* name;
  QStringList holidays;  // date|name
  // Makes what stands at `path` from the lines' text; returns the path chosen.
  QString (*make)(const QString& path, const QString& text);
  const char* refusal;  // words of the refusal; nullptr when the names are stored
};
void PrintTo(const ChosenFile& c, std::ostream* os) { *os << c.name; }

template <QByteArray (*Saved)(const QString&)>
QString savedAs(const QString& path, const QString& text) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Saved(text));
  return path;
}
QByteArray cp932Bytes(const QString& text) { return cp932::encode(text); }
QByteArray utf8Bytes(const QString& text) { return text.toUtf8(); }
QByteArray utf8WithItsMark(const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }
QByteArray utf16WithItsMark(const QString& text) {
  return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
}
// As a sheet of a system that ends its lines with CR alone saves it.
QByteArray utf8CrOnly(const QString& text) {
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).toUtf8();
}
QByteArray nothing(const QString&) { return {}; }
QByteArray inNeitherCode(const QString&) {
  return "2025/01/01\t\x8C\xB3\x93\xFA\r\n2025/01/13\t\x80\xFD\r\n";
}
QString namedPipe(const QString& path, const QString&) {
  EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  return path;
}
QString folder(const QString& path, const QString&) {
  EXPECT_TRUE(QDir().mkdir(path));
  return path;
}
QString device(const QString&, const QString&) { return QStringLiteral("/dev/null"); }

const QStringList kYear2025 = {
    "2025/01/01|元日",         "2025/01/13|成人の日",   "2025/02/11|建国記念の日",
    "2025/02/23|天皇誕生日",   "2025/02/24|振替休日",   "2025/03/20|春分の日",
    "2025/04/29|昭和の日",     "2025/05/03|憲法記念日", "2025/05/04|みどりの日",
    "2025/05/05|こどもの日",   "2025/05/06|振替休日",   "2025/07/21|海の日",
    "2025/08/11|山の日",       "2025/09/15|敬老の日",   "2025/09/23|秋分の日",
    "2025/10/13|スポーツの日", "2025/11/03|文化の日",   "2025/11/23|勤労感謝の日",
    "2025/11/24|振替休日"};

class ImportChosenFile : public HolidayTable, public ::testing::WithParamInterface<ChosenFile> {
 protected:
  // The table after the file's range was replaced by its holidays.
  static QStringList replacedBy(QStringList holidays) {
    holidays.sort();
    const QString first = holidays.first().section(u'|', 0, 0);
    const QString last = holidays.last().section(u'|', 0, 0);
    QStringList table = holidays;
    for (const QString& kept : kBefore)
      if (const QString date = kept.section(u'|', 0, 0); date < first || date > last) table << kept;
    table.sort();
    return table;
  }
};

// The import never waits on what it is given; a text file is read in the
// code it was saved in, its names stored and shown whole; anything else is
// refused before anything is asked or stored, naming the file and why.
TEST_P(ImportChosenFile, StoresEveryNameWholeOrRefusesTheFileSayingWhy) {
  const ChosenFile& c = GetParam();
  QString text;
  for (const QString& h : c.holidays) text += QString(h).replace(u'|', u'\t') + "\r\n";
  const QString path = c.make(m_dir.path() + "/holidays.txt", text);
  open(5);
  PipeWaitGuard waits(path);
  import(path);
  EXPECT_FALSE(waits.finish()) << "the import waited on the pipe";
  if (c.refusal) {
    ASSERT_EQ(boxTitles(), QStringList{"エラー発生"});
    const QString told = m_ui->shown.back().text;
    EXPECT_TRUE(told.contains("'" + path + "'") && told.contains(QString::fromUtf8(c.refusal)))
        << told.toStdString();
    EXPECT_EQ(holidays(), kBefore);
  } else {
    ASSERT_EQ(boxTitles(), (QStringList{"祝日表更新", ""}));
    EXPECT_EQ(holidays(), replacedBy(c.holidays));
    settingstest::choose(t()->cmb年_祝日, c.holidays.first().left(4));
    QStringList shown = shownRows(), file = c.holidays;
    shown.sort();
    file.sort();
    EXPECT_EQ(shown, file);
  }
  close();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportChosenFile,
    ::testing::Values(ChosenFile{"Utf8WithAnEmoji",
                                 {"2027/07/19|海の日🌊", "2027/08/11|山の日⛰"},
                                 savedAs<utf8Bytes>,
                                 nullptr},
                      ChosenFile{"Utf8WithAnAccent",
                                 {"2027/10/11|Fête du sport", "2027/11/23|勤労感謝の日"},
                                 savedAs<utf8Bytes>,
                                 nullptr},
                      // 鷗 is in JIS X 0213 but not in CP932.
                      ChosenFile{
                          "Utf8BeyondCp932", {"2027/01/19|鷗外の日"}, savedAs<utf8Bytes>, nullptr},
                      ChosenFile{"Utf8Japanese", kYear2025, savedAs<utf8Bytes>, nullptr},
                      ChosenFile{"Cp932Japanese", kYear2025, savedAs<cp932Bytes>, nullptr},
                      ChosenFile{"CrOnlyLineEnds",
                                 {"2027/09/20|敬老の日", "2027/09/23|秋分の日"},
                                 savedAs<utf8CrOnly>,
                                 nullptr},
                      ChosenFile{"AFieldWithAControlCharacter",
                                 {"2027/09/20|敬老の日", "2027/09/23|秋分\vの日"},
                                 savedAs<utf8Bytes>,
                                 "2 行目に制御文字 (U+000B)"},
                      ChosenFile{"Utf8WithItsMark", kYear2025, savedAs<utf8WithItsMark>, nullptr},
                      ChosenFile{"Utf16WithItsMark", kYear2025, savedAs<utf16WithItsMark>, nullptr},
                      ChosenFile{"InNeitherCode", kYear2025, savedAs<inNeitherCode>, "文字コード"},
                      ChosenFile{"NamedPipe", kYear2025, namedPipe, "パイプで、ファイルではない"},
                      ChosenFile{"Folder", kYear2025, folder, "フォルダで、ファイルではない"},
                      ChosenFile{"Device", kYear2025, device, "デバイスで、ファイルではない"},
                      ChosenFile{"EmptyFile", kYear2025, savedAs<nothing>, "空 (0 バイト)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HolidayTable, CancelOfTheQuestionChangesNothing) {
  open(5);
  import(writeFile(cp932::encode(QStringLiteral("2025/01/01\t元日\r\n"))), {ui::vbCancel});
  EXPECT_EQ(holidays(), kBefore);
  close();
}

TEST_F(HolidayTable, AFailureMidwayChangesNothingAndIsReported) {
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON T_祝日表 WHEN NEW.祝日名 = '成人の日' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  open(5);
  import(writeFile(cp932::encode(QString::fromUtf8(
      "2025/01/01\t元日\r\n2025/01/13\t成人の日\r\n2025/02/11\t建国記念の日\r\n"))));
  EXPECT_EQ(holidays(), kBefore);
  // The store's refusal, and no word of success.
  ASSERT_EQ(boxTitles(), (QStringList{"祝日表更新", ""}));
  EXPECT_NE(m_ui->shown.back().text, "更新完了！");
  close();
}

TEST_F(HolidayTable, ANameLongerThanItsColumnChangesNothingAndIsNamed) {
  open(5);
  import(writeFile(cp932::encode(QStringLiteral("2025/01/01\t元日\r\n2025/01/13\t") +
                                 QString(51, QChar(u'祝')) + QStringLiteral("\r\n"))));
  EXPECT_EQ(holidays(), kBefore);
  ASSERT_EQ(boxTitles(), (QStringList{"祝日表更新", ""}));
  EXPECT_TRUE(m_ui->shown.back().text.contains(QStringLiteral("'祝日名' には 50 文字まで")))
      << m_ui->shown.back().text.toStdString();
  close();
}

// A sheet saved by a spreadsheet program as tab-separated Shift-JIS text:
// its text cells come quoted and its lines end with LF.
TEST_F(HolidayTable, AFileSavedByCalcIsImported) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  ASSERT_FALSE(soffice.isEmpty()) << "soffice is not installed";
  QTemporaryDir work;
  const QString sheet = work.filePath("holidays.csv");
  QFile in(sheet);
  ASSERT_TRUE(in.open(QIODevice::WriteOnly));
  in.write("2025/02/11,建国記念の日\n2025/01/01,元日\n2025/01/13,成人の日\n");
  in.close();
  QProcess p;
  p.setProcessEnvironment(testsupport::privateEnvironment(work.path()));
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(soffice,
          {"-env:UserInstallation=file://" + work.path() + "/profile", "--headless",
           "--infilter=CSV:44,34,76,1,1/2/2/2", "--convert-to",
           "txt:Text - txt - csv (StarCalc):9,34,64,1", "--outdir", work.filePath("out"), sheet});
  ASSERT_TRUE(p.waitForFinished(240000));
  QFile out(work.filePath("out/holidays.txt"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << p.readAll().toStdString();
  const QByteArray bytes = out.readAll();
  ASSERT_TRUE(bytes.contains(cp932::encode("元日")));
  open(5);
  import(writeFile(bytes));
  EXPECT_EQ(holidays(), kAfter);
  close();
}

TEST_F(HolidayTable, TheYearFilterShowsThatYearOrAll) {
  open(5);
  settingstest::choose(t()->cmb年_祝日, "2025");
  EXPECT_EQ(shownRows().size(), 4);
  settingstest::choose(t()->cmb年_祝日, "*");
  EXPECT_EQ(shownRows().size(), 5);
  close();
}

TEST_F(HolidayTable, TheArrowsSortByTheirColumnFirst) {
  open(5);
  settingstest::choose(t()->cmb年_祝日, "*");
  t()->lblSort_Click(0);
  EXPECT_EQ(t()->lblSort[0]->text(), "▽");
  EXPECT_EQ(shownRows().first(), "2025/03/20|春分の日");
  ASSERT_TRUE(db::Cn().Execute("INSERT INTO T_祝日表 (日付, 祝日名) VALUES (?, '大晦日')",
                               {vb::Variant(vb::DateSerial(2025, 12, 31))}));
  t()->lblSort_Click(1);
  EXPECT_EQ(t()->lblSort[1]->text(), "▽");
  // By name descending, then by date descending: the two of one name last.
  EXPECT_EQ(shownRows().mid(4), (QStringList{"2025/12/31|大晦日", "2024/12/31|大晦日"}));
  close();
}

struct TypedDateCase {
  const char* name;
  const char* typed;
  const char* read;  // yyyy/mm/dd, "" for no date; this year is 2025
};
void PrintTo(const TypedDateCase& c, std::ostream* os) { *os << c.name; }

class TypedHoliday : public ::testing::TestWithParam<TypedDateCase> {};

TEST_P(TypedHoliday, ReadsAMonthAndDayAsThisYearsAndRefusesWhatIsNoDate) {
  const TypedDateCase& c = GetParam();
  vb::Date d;
  const bool read = settings::ReadTypedHoliday(QString::fromUtf8(c.typed), 2025, &d);
  EXPECT_EQ(read ? vb::Format(vb::Variant(d), "yyyy/mm/dd") : QString(), c.read);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedHoliday,
                         ::testing::Values(TypedDateCase{"MonthAndDay", "5/15", "2025/05/15"},
                                           TypedDateCase{"MonthAndDayInBlanks", " 1/2 ",
                                                         "2025/01/02"},
                                           TypedDateCase{"NoSuchDay", "2/29", ""},
                                           TypedDateCase{"WithTheYear", "2026/5/15", "2026/05/15"},
                                           TypedDateCase{"YearLast", "5/15/2024", "2024/05/15"},
                                           TypedDateCase{"TimeOfDay", "12:30", ""},
                                           TypedDateCase{"EndOfADayAlone", "24:00", ""},
                                           TypedDateCase{"DayAtItsEnd", "2024-02-28 24:00", ""},
                                           TypedDateCase{"Words", "来月", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The new row's cells as the user fills them: a click, the keys, Enter.
class HolidayTyping : public HolidayTable {
 protected:
  QTableView* grid() { return t()->DataGrid_祝日表; }
  void clickCell(int row, int column) {
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(row, column)).center());
  }
  // Enters text into the clicked cell: the first key opens its editor,
  // Enter offers the text to the grid.
  void enterCell(const QString& text) {
    QTest::keyClick(grid(), text[0].unicode() < 128 ? text[0].toLatin1() : 'a');
    QLineEdit* editor = nullptr;
    qttest::waitUntil(
        [&] {
          editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
          return editor != nullptr;
        },
        "the cell editor");
    ASSERT_NE(editor, nullptr);
    editor->setText(text);  // what the input method leaves in it
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // Enters text that the grid takes.
  void typeCell(const QString& text) {
    enterCell(text);
    qttest::waitUntil([this] { return !qtui::isEditing(grid()); }, "the cell to be taken");
    qttest::settle();
  }
  int adding() { return modelOf(grid())->records(); }
  // The window opened on 2025/03/01 with every holiday listed and the date
  // cell of the adding row clicked: that row.
  int clickNewDate() {
    m_ui->startTime = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    open(5);
    settingstest::choose(t()->cmb年_祝日, "*");
    const int row = adding();
    clickCell(row, 0);
    return row;
  }
};

// The note beside the grid offers a date of this year without its year.
TEST_F(HolidayTyping, ADateWithoutItsYearIsThisYears) {
  const int row = clickNewDate();
  typeCell(QStringLiteral("5/15"));
  qttest::saveShot(w->grab().toImage(), "settings_holiday_typed_without_year");
  clickCell(row, 1);
  typeCell(QStringLiteral("休日"));
  QTest::keyClick(grid(), Qt::Key_Return);
  qttest::settle();
  EXPECT_EQ(boxTitles(), QStringList());
  EXPECT_TRUE(holidays().contains("2025/05/15|休日")) << holidays().join(' ').toStdString();
  EXPECT_EQ(holidays().size(), kBefore.size() + 1);
  close();
}

// A text that is no date (words, or a time that ends a day, alone or after
// one) is refused in words; the Enter after it, and a row with a name but
// no date, store nothing.
struct NoDateCase {
  const char* name;
  const char* typed;
};
void PrintTo(const NoDateCase& c, std::ostream* os) { *os << c.name; }

class HolidayNoDate : public HolidayTyping, public ::testing::WithParamInterface<NoDateCase> {};

TEST_P(HolidayNoDate, NoRowIsStoredWithoutADate) {
  const int row = clickNewDate();
  enterCell(QString::fromUtf8(GetParam().typed));
  ASSERT_FALSE(HasFatalFailure());
  qttest::waitUntil([this] { return !m_ui->texts("msgBox").isEmpty(); }, "the refusal");
  qttest::settle();
  ASSERT_EQ(m_ui->texts("msgBox").size(), 1);
  EXPECT_TRUE(m_ui->texts("msgBox")[0].contains("日付ではありません"));
  EXPECT_FALSE(m_ui->texts("msgBox")[0].contains("-2147217887"));
  if (QWidget* open = grid()->indexWidget(grid()->currentIndex()))
    QTest::keyClick(open, Qt::Key_Escape);
  qttest::settle();
  QTest::keyClick(grid(), Qt::Key_Return);
  qttest::settle();
  EXPECT_EQ(holidays().size(), kBefore.size());

  clickCell(row, 1);
  typeCell(QStringLiteral("休日"));
  clickCell(0, 1);
  qttest::settle();
  EXPECT_EQ(m_ui->texts("msgBox").last(), "日付 は必須です。");
  close();
  db::CnOpen();
  EXPECT_EQ(holidays().size(), kBefore.size());
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_祝日表 WHERE 日付 IS NULL"), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Typed, HolidayNoDate,
                         ::testing::Values(NoDateCase{"Words", "来月"},
                                           NoDateCase{"EndOfADayAlone", "24:00"},
                                           NoDateCase{"DayAtItsEnd", "2024-02-28 24:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A double-click opens the cell's editor, as in every other grid; what is
// pasted there is stored with the row.
TEST_F(HolidayTyping, ADoubleClickEditsTheCell) {
  open(5);
  settingstest::choose(t()->cmb年_祝日, "*");
  const QModelIndex name = grid()->model()->index(1, 1);
  ASSERT_EQ(name.data().toString(), "旧元日");
  // A double-click: the press and release of the first click, then the second.
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(name).center());
  QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(name).center());
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(qttest::waitUntil(
      [&] { return (editor = qobject_cast<QLineEdit*>(grid()->indexWidget(name))) != nullptr; },
      "the cell editor after a double-click", 3000));
  QGuiApplication::clipboard()->setText(QStringLiteral("元日"));
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  qttest::waitUntil([this] { return !qtui::isEditing(grid()); }, "the cell to be taken");
  QTest::keyClick(grid(), Qt::Key_Return);
  qttest::settle();
  qttest::saveShot(w, "settings_holiday_double_click_edited");
  EXPECT_TRUE(holidays().contains("2025/01/01|元日")) << holidays().join(' ').toStdString();
  close();
}

TEST_F(HolidayTable, DeleteAnsweredCancelKeepsTheRowAndOkDeletesIt) {
  open(5);
  settingstest::choose(t()->cmb年_祝日, "*");
  QTableView* g = t()->DataGrid_祝日表;
  g->setFocus();
  g->setCurrentIndex(g->model()->index(0, 0));
  m_ui->msgBoxAnswers = {ui::vbCancel};
  settingstest::typeKey(g, Qt::Key_Delete);
  EXPECT_EQ(holidays().size(), 5);
  EXPECT_EQ(boxTitles(), QStringList{"削除確認"});
  EXPECT_FALSE(settings::isDirty(t()->page()));
  m_ui->msgBoxAnswers = {ui::vbOK};
  settingstest::typeKey(g, Qt::Key_Delete);
  EXPECT_EQ(holidays().size(), 4);
  EXPECT_TRUE(settings::isDirty(t()->page()));
  close();
}

}  // namespace
