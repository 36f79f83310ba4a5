/*
 * Prepares a data root with a backup folder and a fixed time, opens the backup window on request,
 * and turns its effects into texts and lists that tests can compare. SetUp runs before open, which
 * the accessors of the window's list rely on through w. Messages are read from the scripted user
 * interface, files from disk.
 */
#pragma once
// The backup window's tests: the first database as the base database of a
// temporary data root, the scripted clock at 2024/04/15 09:30:12, and the
// contents of database files to compare.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>

#include "app/qt_test_support.h"
#include "common/shell_procedures.h"
#include "db/first_db_fixture.h"
#include "settings/backup_window.h"
#include "settings/settings_windows.h"

namespace backuptest {

inline void putBytes(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(content);
}

class BackupTest : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before m_ui is used.
    if (HasFatalFailure()) return;
    m_ui->startTime = QDateTime(QDate(2024, 4, 15), QTime(9, 30, 12));
    ui::resetRecordingShellProcedures();
    QDir().mkpath(folder());
  }
  void TearDown() override {
    // The window goes before the database beneath it. If it has already been destroyed, the
    // QPointer is null and delete does nothing.
    delete w.data();
    FirstDb::TearDown();
  }
  void open() {
    w = static_cast<settings::frmバックアップ*>(settings::makeバックアップ());
    w->resize(900, 650);
    w->show();
    qttest::waitTimersFired(w);
  }
  QString folder() const { return m_dir.path() + QStringLiteral("/Shift/BackUp"); }
  QString inFolder(const QString& name) const { return folder() + u'/' + name; }
  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Every row of every table of a database file, table by table.
  static QStringList contentOf(const QString& path, const QStringList& skip = {}) {
    db::Connection cn;
    if (!cn.Open(path)) return {QStringLiteral("cannot open ") + path};
    db::QueryResult tables;
    // Sorting by name gives two files with equal tables the same line order.
    cn.runNative(
        QStringLiteral("select name from sqlite_master where type = 'table' order by name"), {},
        &tables);
    QStringList lines;
    for (const auto& row : tables.rows) {
      const QString table = row[0].toString();
      if (skip.contains(table)) continue;
      lines << u'[' + table + u']';
      lines << testdb::dump(cn, QStringLiteral("select * from [") + table + u']');
    }
    cn.Close();
    db::lockfile::releaseUnused();
    return lines;
  }
  QStringList listed() const {
    QStringList l;
    for (int i = 0; i < w->lstBackup->count(); ++i) l << w->lstBackup->item(i)->text();
    return l;
  }
  QStringList shown(const QString& kind = QStringLiteral("msgBox")) {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == kind) l << s.title + u':' + s.text;
    return l;
  }
  QStringList filesIn(const QString& dir) const {
    // Hidden files are listed too, so leftovers with a leading dot show up.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QPointer<settings::frmバックアップ> w;
};

}  // namespace backuptest
