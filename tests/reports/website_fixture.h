#pragma once
// A period of 30 days (April 2024) with three members, the second in no
// group, and three shift types, the number 2 shown first, loaded as the web-site dialog loads it;
// the roster window's grids laid out for it; the html-parts of the built program beside the test's
// program folder; a home folder of the test's own, so that the user's folders are the test's.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "common/cp932.h"
#include "common/file_routines.h"
#include "common/shell_state.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "model/period_loader.h"
#include "model/sheet_grids.h"

namespace sitetest {

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedEnv() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

class SiteDb : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    const char* statements[] = {
        "UPDATE T_PrimeData SET 作成年=2024, 作成月=4, 基準開始日=1, 作成開始日=1, 月日数=30",
        "UPDATE T_基本設定 SET 休み記号='休'",
        "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
        "VALUES (1, '日勤', '日', 1, 8, 2, 2)",
        "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
        "VALUES (2, '夜勤', '夜', 1, 8, 9, 1)",
        "INSERT INTO T_勤務種別表 ([No], 勤務名, 略称, 区分, 勤務時間, 色, 並び順) "
        "VALUES (3, '公休', '公', 0, 0, 7, 3)",
        "INSERT INTO T_グループ (グループNo, グループ名, 色) VALUES (1, 'A班', 0)",
        "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (201, 0, 1, '青木', 1)",
        "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名) VALUES (202, 0, 2, '井上')",
        "INSERT INTO T_名簿 (ID, 除外, 並び順, 氏名, グループNo) VALUES (203, 0, 3, '上田', 1)",
    };
    for (const char* sql : statements) {
      exec(QString::fromUtf8(sql));
      if (HasFatalFailure()) return;
    }
    ASSERT_FALSE(common::CopyFolder(QStringLiteral(TESSALY_PROGRAM_DIR "/parts/html-parts"),
                                    m_dir.path() + QStringLiteral("/parts/html-parts")));
    ASSERT_TRUE(QDir().mkpath(out()));
    load();
    m_ui->startTime = QDateTime(QDate(2024, 3, 25), QTime(9, 5));
  }

  // The period as the web-site dialog reloads it, in the roster window's
  // grids as the site reads them.
  static void load() {
    model::ReadPrimeData();
    model::LayoutSheetGrids(false);
  }
  // The output folder the tests choose.
  QString out() const { return m_dir.path() + QStringLiteral("/out"); }
  QString site() const { return out() + QStringLiteral("/ShiftHtml"); }
  void store(const QString& item, const QString& path) {
    ASSERT_EQ(db::SetDt(db::keys::T_保守::HTML_ITEM, item), QString());
    ASSERT_EQ(db::SetDt(db::keys::T_保守::HTML_PATH, path), QString());
  }
  QString stored(const db::SettingName& key) { return db::GetDt(key).toString(); }
  QByteArray bytes(const QString& name) {
    QFile f(site() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Every file and folder under the site, relative to it, folders with "/".
  QStringList tree() {
    QStringList l;
    for (QDirIterator it(site(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      const QFileInfo fi(it.next());
      l << QDir(site()).relativeFilePath(fi.filePath()) + (fi.isDir() ? QStringLiteral("/") : "");
    }
    l.sort();
    return l;
  }

  // Qt keeps the folder of its own settings from their first use: taken
  // before HOME moves, the file dialogs write where they always do, not
  // into a home folder already removed.
  static bool pinQtSettingsFolder() {
    QSettings pin(QSettings::UserScope, QStringLiteral("QtProject"));
    return true;
  }

  bool m_settingsPinned = pinQtSettingsFolder();
  QTemporaryDir m_home;
  ScopedEnv m_homeEnv{"HOME", m_home.path()};
  ScopedEnv m_configEnv{"XDG_CONFIG_HOME", m_home.path() + QStringLiteral("/.config")};
};

}  // namespace sitetest
