// 公開用HTML生成 on the sample ward as one read from 作成開始 to its last
// page. A sound site is published first; then a build whose read fails:
// the file lacks the saved query Q_予約 (its 予約勤務 page would show none
// of May's five reservations), or another program holds the file from
// 作成開始 on, or from the 要員設定 pictures on (the picture would show
// フレックス要員 優先 unticked), or from the settings window's pictures on;
// or another program reads the file from 作成開始 on, so that the choices
// cannot be stored (the build would publish the choices stored before). The build says nothing
// is done, tells the user once what it could not read, leaves the last site as it was and nothing
// of its own beside it, and no window it opened stays. A sound build after it publishes what the
// first one did. No build stores a tab or a window size of the windows its pictures pass through.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/report_sheet_steps.h"
#include "app/sample_ward_fixture.h"
#include "qtui/progress_windows.h"
#include "support/failed_loads.h"
#include "support/other_writer.h"

namespace {

// When the build's read fails, and how.
enum class Failure {
  ReservationQueryDropped,  // the file lacks Q_予約 from before 作成開始
  HeldFromTheStart,         // another program holds the file from 作成開始
  HeldFromTheStaffing,      // … from the 要員設定 pictures on
  HeldFromTheSettings,      // … from the 各種設定値 pictures on
  ReadFromTheStart,         // another program reads the file from 作成開始 on:
                            // the choices cannot be stored
};
struct FailureCase {
  const char* name;
  Failure failure;
  const char* told;  // what the one box says went wrong
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Every group of the site.
const QString kAllGroups = QStringLiteral("11111111111");

class SiteBuildReads : public apptest::SampleWardProgram,
                       public testing::WithParamInterface<FailureCase> {
 protected:
  QString folder() const { return m_folder.path(QStringLiteral("site")); }
  QString site() const { return folder() + QStringLiteral("/ShiftHtml"); }

  // Every file under the site, by its path in it, with its bytes; the start
  // page, which names the time of the build, by its name alone.
  std::map<QString, QByteArray> siteFiles() const {
    std::map<QString, QByteArray> files;
    for (QDirIterator it(site(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString path = it.next();
      const QString name = QDir(site()).relativeFilePath(path);
      QFile f(path);
      files[name] =
          name == u"bottom.html" || !f.open(QIODevice::ReadOnly) ? QByteArray() : f.readAll();
    }
    return files;
  }
  // What the chosen folder holds besides the site.
  QStringList besideTheSite() const {
    QStringList names = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                 QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("ShiftHtml"));
    return names;
  }
  // The tabs and window sizes the windows store when they close.
  static QStringList tabsAndSizes() {
    return rows(QStringLiteral("SELECT * FROM T_書式_画面 ORDER BY [No]")) +
           rows(QStringLiteral("SELECT 勤務種別タブNo, 動作設定タブNo, 要員設定タブNo FROM "
                               "T_基本設定"));
  }
  // The windows still open besides the control window and the roster
  // window: a window of the build left behind.
  QStringList windowsLeft() const {
    QStringList left;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != m_window.get() && w->objectName() != u"frmMain")
        left << w->windowTitle();
    return left;
  }
  // The saved query `name` made again as the file had it (`sql`), as a
  // repair from outside the program does.
  void makeAgain(const QString& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_folder.sampleWard()).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Runs `start` once the progress window shows `title`.
  void whenBuilding(const QString& title, const std::function<void()>& start) {
    m_ui->onDoEvents = [title, start, started = std::make_shared<bool>(false)] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<qtui::ProgressWindow*>(w);
            !*started && p && p->isVisible() && p->lblName->text() == title) {
          *started = true;
          start();
        }
    };
  }
  void publish() {
    m_ui->shown.clear();
    apptest::publishSite(*m_window, folder(), kAllGroups);
    m_ui->onDoEvents = nullptr;
  }
  QStringList boxes() { return m_ui->texts(QStringLiteral("msgBox")); }
  static bool saysMade(const QStringList& boxes) {
    return !boxes.filter(QStringLiteral("作成時間：")).isEmpty();
  }

  std::unique_ptr<testsupport::FailingLoad> m_failing;
  std::unique_ptr<testsupport::OtherWriter> m_reader;
};

TEST_P(SiteBuildReads, AFailedReadKeepsTheLastSiteAndSaysSoOnce) {
  const Failure failure = GetParam().failure;
  startAndOpenTheSample();
  create();
  ASSERT_NE(rosterWindow(), nullptr);
  ASSERT_TRUE(QDir().mkpath(folder()));
  const QStringList placesBefore = tabsAndSizes();
  publish();
  ASSERT_TRUE(saysMade(boxes())) << boxes().join(u'\n').toStdString();
  const std::map<QString, QByteArray> published = siteFiles();
  ASSERT_TRUE(published.count(QStringLiteral("yoyaku/index.html")));
  EXPECT_EQ(tabsAndSizes(), placesBefore) << "a sound build";

  const QString file = m_folder.sampleWard();
  const QStringList reservationQuery =
      rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Q_予約'"));
  ASSERT_EQ(reservationQuery.size(), 1);
  switch (failure) {
    case Failure::ReservationQueryDropped:
      m_failing = std::make_unique<testsupport::FailingLoad>(testsupport::LoadFailure::QueryMissing,
                                                             file, QStringLiteral("Q_予約"));
      break;
    case Failure::HeldFromTheStart:
      qttest::whenShown<reports::frm公開用HTML作成>([this, file](reports::frm公開用HTML作成*) {
        m_failing = std::make_unique<testsupport::FailingLoad>(
            testsupport::LoadFailure::HeldDuringLoad, file, QString());
      });
      break;
    case Failure::HeldFromTheStaffing:
    case Failure::HeldFromTheSettings:
      whenBuilding(failure == Failure::HeldFromTheStaffing ? QStringLiteral("要員設定")
                                                           : QStringLiteral("各種設定値"),
                   [this, file] {
                     m_failing = std::make_unique<testsupport::FailingLoad>(
                         testsupport::LoadFailure::HeldDuringLoad, file, QString());
                   });
      break;
    case Failure::ReadFromTheStart:
      qttest::whenShown<reports::frm公開用HTML作成>([this, file](reports::frm公開用HTML作成*) {
        m_reader = std::make_unique<testsupport::OtherWriter>(
            file, "BEGIN; SELECT COUNT(*) FROM T_PrimeData");
      });
      break;
  }
  publish();
  ASSERT_TRUE(m_failing || m_reader) << "the failure was made";
  if (m_failing) m_failing->loadDone();
  m_reader.reset();
  const QStringList told = boxes();
  EXPECT_FALSE(saysMade(told)) << told.join(u'\n').toStdString();
  ASSERT_EQ(told.size(), 1) << told.join(u"\n----\n").toStdString();
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), QStringList{QStringLiteral("エラー発生！")});
  EXPECT_TRUE(told[0].contains(QString::fromUtf8(GetParam().told))) << told[0].toStdString();
  EXPECT_TRUE(
      told[0].contains(QStringLiteral("HTMLは作成していません。前に作成したHTMLはそのままです。")));
  EXPECT_TRUE(siteFiles() == published) << "the last site as it was";
  EXPECT_EQ(besideTheSite(), QStringList());
  EXPECT_EQ(windowsLeft(), QStringList());
  EXPECT_EQ(tabsAndSizes(), placesBefore) << "a failed build";

  if (failure == Failure::ReservationQueryDropped) makeAgain(reservationQuery[0]);
  publish();
  EXPECT_TRUE(saysMade(boxes())) << boxes().join(u'\n').toStdString();
  EXPECT_TRUE(siteFiles() == published) << "a sound build after the failed one";
  EXPECT_EQ(besideTheSite(), QStringList());
  EXPECT_EQ(tabsAndSizes(), placesBefore) << "the sound build after";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SiteBuildReads,
    testing::Values(
        FailureCase{"ReservationQueryDropped", Failure::ReservationQueryDropped, "・Q_予約"},
        FailureCase{"HeldFromTheStart", Failure::HeldFromTheStart, "読み込めませんでした"},
        FailureCase{"HeldFromTheStaffing", Failure::HeldFromTheStaffing, "読み込めませんでした"},
        FailureCase{"HeldFromTheSettings", Failure::HeldFromTheSettings, "読み込めませんでした"},
        FailureCase{"ReadFromTheStart", Failure::ReadFromTheStart, "保存できませんでした"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
