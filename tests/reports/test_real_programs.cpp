// The exports as real programs take them: the browser view in a headless
// Chromium, the copies in LibreOffice Calc.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/qt_test_support.h"
#include "common/grid.h"
#include "common/shell_state.h"
#include "db/first_db_fixture.h"
#include "export/browser_view.h"
#include "export/grid_export.h"
#include "export/recordset_copy.h"
#include "reports/tally_window.h"
#include "support/folder_server.h"
#include "support/private_environment.h"
#include "support/tally_db_fixture.h"
#include "support/web_driver.h"

namespace {

// A grid whose rows are the given lines, cells separated by "|".
grid::Grid gridOf(const QStringList& lines) {
  // The first line sets the number of columns, so the list must not be empty and no later line may
  // have more cells.
  const int cols = static_cast<int>(lines.front().split(u'|').size());
  grid::Grid g(static_cast<int>(lines.size()), cols, 1, 1);
  for (int r = 0; r < lines.size(); ++r) {
    const QStringList cells = lines[r].split(u'|');
    for (int c = 0; c < cells.size(); ++c) g.setText(r, c, cells[c]);
  }
  return g;
}

// A roster with a hidden row and its tally grid beside it.
struct RosterFixture {
  grid::Grid roster = gridOf({QStringLiteral("氏名|日数|時間"), QStringLiteral("山田 太郎|12|7.5"),
                              QStringLiteral("隠れ|1|1"), QStringLiteral("<鈴木>|-3|0.25")});
  // One value per roster row, header included; the "9" stands beside the hidden row and must
  // vanish with it.
  grid::Grid tally = gridOf(
      {QStringLiteral("計"), QStringLiteral("20"), QStringLiteral("9"), QStringLiteral("5")});
  // A height of 0 is what makes a row hidden.
  RosterFixture() { roster.setRowHeight(2, 0); }
  // The list points into this fixture, which therefore has to outlive its use.
  exporting::GridList grids() { return {&roster, &tally}; }
};

// The cells of the first sheet that Calc made of a file: "f:" numbers and
// "s:" texts, "" for an empty cell, rows without their trailing empties.
class Calc {
 public:
  // Writes the bytes to a file, has soffice convert it to flat XML and reads the cells back from
  // that. Failures come back as data: an empty list if the input can't be written, or a single
  // cell with a message, so that the caller's comparison fails and prints the reason.
  QList<QStringList> cells(const QString& name, const QByteArray& bytes, const QString& infilter) {
    const QString input = m_dir.filePath(name);
    QFile in(input);
    if (!in.open(QIODevice::WriteOnly) || in.write(bytes) != bytes.size()) return {};
    // Closing flushes the data before another process reads the file.
    in.close();
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) return {{QStringLiteral("soffice is not installed")}};
    QProcess p;
    p.setProcessEnvironment(testsupport::privateEnvironment(m_dir.path()));
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps the converter apart from the user's settings and from a
    // LibreOffice that is already running, which would otherwise take over the command.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + m_dir.path() +
                          QStringLiteral("/profile"),
                      QStringLiteral("--headless"), QStringLiteral("--infilter=") + infilter,
                      QStringLiteral("--convert-to"), QStringLiteral("fods"),
                      QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("out")), input});
    // Calc's first start lays down a whole profile: on a busy machine that
    // alone can take a minute, so the limit only stops a hung converter.
    if (!p.waitForFinished(240000)) {
      p.kill();
      p.waitForFinished();
    }
    // The converter names its output after the input: grid.tsv becomes out/grid.fods.
    QFile out(m_dir.filePath(QStringLiteral("out/") + QFileInfo(name).completeBaseName() +
                             QStringLiteral(".fods")));
    // No output file means that the conversion failed, so whatever the converter printed becomes
    // the result.
    if (!out.open(QIODevice::ReadOnly)) return {{QString::fromLocal8Bit(p.readAll())}};
    return parse(out.readAll());
  }

 private:
  // Walks the XML once: a row's start adds a list, a cell's start decides its kind, its paragraph
  // adds the text, and its end appends it to the current row.
  static QList<QStringList> parse(const QByteArray& fods) {
    QList<QStringList> rows;
    QXmlStreamReader xml(fods);
    int tables = 0;
    QString cell;
    int repeat = 1;
    while (!xml.atEnd()) {
      xml.readNext();
      const QStringView tag = xml.qualifiedName();
      // The second table's start ends the reading, so only the first sheet counts.
      if (xml.isStartElement() && tag == u"table:table" && ++tables > 1) break;
      if (xml.isStartElement() && tag == u"table:table-row") rows.append(QStringList());
      if (xml.isStartElement() && tag == u"table:table-cell") {
        const auto a = xml.attributes();
        const QStringView type = a.value(QStringLiteral("office:value-type"));
        // A run of equal cells is stored once with a count. Without the attribute toInt() gives 0,
        // which is raised to 1.
        repeat = std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
        // Numbers come from the value attribute, not from the displayed text, so the number format
        // has no influence. A cell without a type is empty; other types are read as text.
        cell = type == u"float"
                   ? QStringLiteral("f:") + a.value(QStringLiteral("office:value")).toString()
               : type.isEmpty() ? QString()
                                : QStringLiteral("s:");
      }
      // Only a text cell that has nothing yet takes a paragraph; a number keeps its value, since
      // its cell already begins with "f:".
      if (xml.isStartElement() && tag == u"text:p" && cell == u"s:")
        cell += xml.readElementText(QXmlStreamReader::IncludeChildElements);
      // Appended at the end tag, when the text is complete, and as often as the count says.
      if (xml.isEndElement() && tag == u"table:table-cell")
        for (int i = 0; i < repeat && !rows.isEmpty(); ++i) rows.last() << cell;
    }
    // The sheet may fill up its rows with repeated empty cells. Those go, while empty cells
    // between filled ones stay, as they hold the columns in place.
    for (QStringList& r : rows)
      while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    while (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
    return rows;
  }

  // Holds input, output and profile, and is removed together with the object, so each Calc starts
  // afresh.
  QTemporaryDir m_dir;
};

// What both the text and the HTML copy must give: the hidden row is gone from both grids, the
// tally column follows the roster, and "<鈴木>" is still text, which in HTML needs its brackets
// escaped.
const QList<QStringList> kRosterCells = {
    {"s:氏名", "s:日数", "s:時間", "s:計"},
    {"s:山田 太郎", "f:12", "f:7.5", "f:20"},
    {"s:<鈴木>", "f:-3", "f:0.25", "f:5"},
};

// The TSV as it goes on the clipboard, opened in Calc: tab-separated UTF-8.
const QString kTsvFilter = QStringLiteral("Text - txt - csv (StarCalc):9,34,76");

TEST(CalcOpens, TheTextOfAGridCopy) {
  RosterFixture f;
  Calc calc;
  EXPECT_EQ(calc.cells(QStringLiteral("grid.tsv"), exporting::GridsToText(f.grids()).toUtf8(),
                       kTsvFilter),
            kRosterCells);
}

TEST(CalcOpens, TheClipboardHtmlTable) {
  RosterFixture f;
  Calc calc;
  // The three bytes in front are the UTF-8 byte order mark, by which the import recognises the
  // encoding.
  EXPECT_EQ(calc.cells(QStringLiteral("grid.html"),
                       "\xEF\xBB\xBF" + exporting::GridsToHtmlTable(f.grids()).toUtf8(),
                       QStringLiteral("calc_HTML_WebQuery")),
            kRosterCells);
}

class CalcOpensRs : public testdb::FirstDb {};

TEST_F(CalcOpensRs, TheRecordsetCopy) {
  exec(QStringLiteral("CREATE TABLE T_写し (Id LONG, 氏名 TEXT(20), 時間 DOUBLE)"));
  exec(QStringLiteral("INSERT INTO T_写し VALUES (1, '山田 太郎', 7.5)"));
  exec(QStringLiteral("INSERT INTO T_写し VALUES (2, '除く', 1)"));
  exec(QStringLiteral("INSERT INTO T_写し VALUES (3, '<鈴木>', -0.25)"));
  db::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("T_写し"), db::Cn(), db::adOpenKeyset, db::adLockOptimistic));
  // The copy has to respect the filter: record 2 is in the table but must not reach Calc.
  ASSERT_TRUE(rs.setFilter(QStringLiteral("Id <> 2")));
  QString text;
  ASSERT_EQ(exporting::RsCopyText(rs, text), QString());
  Calc calc;
  // The field names form the first row, and -0.25 arrives as a number despite its sign.
  EXPECT_EQ(calc.cells(QStringLiteral("rs.tsv"), text.toUtf8(), kTsvFilter),
            (QList<QStringList>{{"s:Id", "s:氏名", "s:時間"},
                                {"f:1", "s:山田 太郎", "f:7.5"},
                                {"f:3", "s:<鈴木>", "f:-0.25"}}));
}

using CalcOpensTally = testsupport::TallyDb;

// The work-days crosstab as its copy button puts it on the clipboard: the
// blank-padded numbers arrive as numbers (Calc drops the leading blank of
// the one-digit headings).
TEST_F(CalcOpensTally, TheWorkDaysCrosstabCopy) {
  reports::frm集計 w;
  // The tab constants count from 1, the tab strip and the click handler from 0.
  w.TabStrip1->setCurrentIndex(exporting::kTab勤務日数クロス集計 - 1);
  w.cmdCopy_Click(exporting::kTab勤務日数クロス集計 - 1);
  Calc calc;
  // The total is the sum of its row, 1 + 0.5 + 1 = 2.5 for 101. The empty cells between the values
  // keep each count under its heading, while trailing ones are cut by the parser, so rows differ
  // in length.
  EXPECT_EQ(
      calc.cells(QStringLiteral("tally.tsv"), m_ui->clipboard.toUtf8(), kTsvFilter),
      (QList<QStringList>{{"s:No", "s:ID", "s:氏名", "s:合計", "s:1:日", "s:2:夜", "s:3:半",
                           "s:0: 休み", "s:12:研"},
                          {"f:1", "f:999", "", "f:1", "f:1"},
                          {"f:2", "f:106", "s:加藤", "f:1", "f:1"},
                          {"f:3", "f:103", "s:上田", "f:2", "f:1", "f:1"},
                          {"f:4", "f:101", "s:青木", "f:2.5", "f:1", "", "f:0.5", "", "f:1"}}));
}

// The browser view's page as the browser shows it, served from the desktop
// folder so that a link outside the page's folder fails as it would there.
class BrowserShows : public ::testing::Test {
 protected:
  // Points HOME at a temporary folder so that the page lands on a desktop of the test's own. The
  // old value is kept for TearDown, because the environment belongs to the whole process and later
  // tests would inherit the change.
  void SetUp() override {
    ASSERT_TRUE(m_home.isValid());
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    ASSERT_TRUE(QDir().mkpath(desktop()));
    // The reset comes before the program folder is set, so that it can't undo that setting.
    shell::resetState();
    shell::setProgramFolder(QStringLiteral(TESSALY_PROGRAM_DIR));
  }
  void TearDown() override {
    qputenv("HOME", m_savedHome);
    shell::resetState();
  }
  QString desktop() const { return m_home.path() + QStringLiteral("/Desktop"); }

  QTemporaryDir m_home;
  QByteArray m_savedHome;
  ui::ScopedScriptedUi m_ui;
};

TEST_F(BrowserShows, TheRosterPageWithItsStylesAndScriptsInShiftJis) {
  RosterFixture f;
  // Colours are given with red in the lowest byte: 0x0000FF must come out as rgb(255, 0, 0) and
  // 0x00FFFF as rgb(255, 255, 0).
  f.roster.setForeColor(1, 1, 0x0000FF);                        // red
  f.roster.setBackColor(1, 2, 0x00FFFF);                        // yellow
  f.roster.setBackColor(3, 0, static_cast<long>(0x8000000FL));  // button face: none
  // This character lies outside Shift_JIS, so it reaches the browser intact only if the page
  // writes it as a character reference.
  f.tally.setText(3, 0, QStringLiteral("𠮷"));
  exporting::DspInBrowser(exporting::GridsToHtmlPage(f.grids(), exporting::kBrowserPartsPrefix),
                          QStringLiteral("シフト表"), QStringLiteral("2024年04月"),
                          QStringLiteral("body{width:3500px;}"));
  // The scripted UI records the request to open the page instead of starting a browser; the page
  // itself is loaded below.
  ASSERT_EQ(m_ui->opened.size(), 1);

  testsupport::FolderServer server(desktop());
  ASSERT_NE(server.port(), 0);
  testsupport::WebDriver browser;
  ASSERT_TRUE(browser.ok()) << browser.error().toStdString();
  ASSERT_TRUE(browser.navigate(server.url(QStringLiteral("tmp-Tessaly/tmp-シフト表.html"))))
      << browser.error().toStdString();

  // Collects everything in one call. Each cell becomes "text|colour|background", joined by " ; "
  // within a row; separator cells are left out of the rows and counted apart.
  const QJsonValue page = browser.execute(QStringLiteral(
      "const cells = Array.from(document.querySelectorAll('table.tbl-common tr')).map(tr =>"
      "  Array.from(tr.querySelectorAll('td:not(.sepalator-table)')).map(td => {"
      "    const s = getComputedStyle(td);"
      "    return td.textContent + '|' + s.color + '|' + s.backgroundColor; }).join(' ; '));"
      "const sep = document.querySelector('td.sepalator-table');"
      "return { charset: document.characterSet, title: document.title,"
      "  heading: document.querySelector('h2').textContent,"
      "  sub: document.querySelector('h2 + div').textContent,"
      "  separators: document.querySelectorAll('td.sepalator-table').length,"
      "  separatorBorder: getComputedStyle(sep).borderTopStyle,"
      "  jquery: typeof jQuery, cells: cells };"));
  EXPECT_EQ(page[u"charset"].toString(), QStringLiteral("Shift_JIS"));
  EXPECT_EQ(page[u"title"].toString(), QStringLiteral("シフト表"));
  EXPECT_EQ(page[u"heading"].toString(), QStringLiteral("シフト表"));
  EXPECT_EQ(page[u"sub"].toString(), QStringLiteral("2024年04月"));
  EXPECT_EQ(page[u"separators"].toInt(), 6);
  EXPECT_EQ(page[u"separatorBorder"].toString(), QStringLiteral("none"));  // style2.css applies
  // The type is "function" only if the script was both loaded and run.
  EXPECT_EQ(page[u"jquery"].toString(), QStringLiteral("function"));
  const QString black = QStringLiteral("rgb(0, 0, 0)"), none = QStringLiteral("rgba(0, 0, 0, 0)");
  const QStringList expected = {
      QStringList{"氏名|" + black + '|' + none, "日数|" + black + '|' + none,
                  "時間|" + black + '|' + none, "計|" + black + '|' + none}
          .join(QStringLiteral(" ; ")),
      QStringList{"山田 太郎|" + black + '|' + none, "12|rgb(255, 0, 0)|" + none,
                  "7.5|" + black + "|rgb(255, 255, 0)", "20|" + black + '|' + none}
          .join(QStringLiteral(" ; ")),
      QStringList{"<鈴木>|" + black + '|' + none, "-3|" + black + '|' + none,
                  "0.25|" + black + '|' + none, "𠮷|" + black + '|' + none}
          .join(QStringLiteral(" ; ")),
  };
  QStringList got;
  for (const QJsonValue& row : page[u"cells"].toArray()) got << row.toString();
  EXPECT_EQ(got, expected);

  // The browser asks an HTTP server for its icon of its own accord; a page
  // opened from its file never does, so that request is left out.
  const QString icon = QStringLiteral("/favicon.ico");
  QStringList requested;
  for (const auto& r : server.requests())
    if (r.path != icon) requested << QStringLiteral("%1 %2").arg(r.status).arg(r.path);
  // The browser fetches the parts in no fixed order, so the list is sorted before it is compared.
  requested.sort();
  // The whole list is compared, so a missing part, an extra request or a status other than 200
  // fails the test.
  EXPECT_EQ(requested,
            (QStringList{
                "200 /tmp-Tessaly/html-parts/jquery.js", "200 /tmp-Tessaly/html-parts/js.js",
                "200 /tmp-Tessaly/html-parts/style.css", "200 /tmp-Tessaly/html-parts/style2.css",
                "200 /tmp-Tessaly/tmp-シフト表.html"}));
  // The messages are gathered rather than counted, so that a failure shows their text; entries
  // about the icon are skipped for the reason given above.
  QStringList errors;
  for (const QString& e : browser.consoleEntries())
    if (!e.contains(icon) && (e.startsWith(u"SEVERE") || e.startsWith(u"WARNING"))) errors << e;
  EXPECT_EQ(errors, QStringList());
}

}  // namespace
