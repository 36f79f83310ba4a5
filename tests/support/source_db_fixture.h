#pragma once
// The period database with a second roster database beside it, a copy of
// the first taken at set-up, to import from.

#include <QDir>
#include <QFile>

#include "common/lock_file.h"
#include "db/connection.h"
#include "support/period_db_fixture.h"

namespace testsupport {

class SourceDb : public PeriodDb {
 protected:
  void SetUp() override {
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/other")));
    ASSERT_TRUE(QFile::copy(dbFile(), sourceFile()));
  }
  QString sourceFile() const { return m_dir.path() + QStringLiteral("/other/源.mde"); }
  // Runs statements on the source in one go, failing the test on error.
  void execSource(const QStringList& sqls) {
    {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(sourceFile()));
      for (const QString& s : sqls)
        ASSERT_TRUE(cn.runNative(s)) << s.toStdString() << " " << cn.error().text().toStdString();
    }
    db::lockfile::releaseUnused();
  }
};

}  // namespace testsupport
