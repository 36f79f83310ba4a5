#pragma once
// The program started in a program folder of its own (a copy of the first
// database in Shift/App_Data), with scripted UI services and the program's
// end recorded instead of carried out.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/control_form.h"
#include "app/qt_test_support.h"
#include "app/start_up.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "db/connection.h"
#include "db/first_db_fixture.h"
#include "support/module_state.h"

namespace apptest {

class StartUp : public testing::Test {
 public:  // the tables of cases arrange through these
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    testsupport::resetAllState();
    common::setEndProgramHook([this](int code) { ends << code; });
    QDir().mkpath(path("Shift/App_Data"));
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), path(kDb)));
    QFile(path(kDb)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  void TearDown() override {
    qttest::endProgram(window);
    if (m_heldLock >= 0) ::close(m_heldLock);
    m_heldLock = -1;
    common::setEndProgramHook({});
    testsupport::resetAllState();
  }

  // A fresh program folder for the next case of a table.
  void restart() {
    StartUp::TearDown();
    QDir(m_tmp.path()).removeRecursively();
    QDir().mkpath(m_tmp.path());
    ends.clear();
    m_ui->shown.clear();
    SetUp();
  }
  QString path(const QString& name) const { return paths::join(m_tmp.path(), name); }
  void put(const QString& name, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }
  bool start(const QString& commandLine = {}) {
    window = std::make_unique<app::frm勤務管理>();
    return app::Form_Initialize(*window, m_tmp.path(), commandLine);
  }
  // Changes the database while no start holds it.
  void change(const std::function<void(db::Connection&)>& edit) {
    db::Connection cn;
    ASSERT_TRUE(cn.Open(path(kDb)));
    edit(cn);
    cn.Close();
    db::lockfile::releaseAll();
  }
  // A roster file of the folder 拡張シフト表: a database, or `content`.
  void putRosterFile(const QString& name, const QByteArray& content = {}) {
    const QString file = path(QStringLiteral("拡張シフト表/") + name);
    if (!content.isEmpty()) return put(QStringLiteral("拡張シフト表/") + name, content);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(QFile::copy(testdb::templateFile(), file));
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The built sample ward as the file `name` of the folder: the program's
  // own database or a roster file.
  void putSampleWard(const QString& name) {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile::remove(path(name));
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(TESSALY_PROGRAM_DIR) + QStringLiteral("/拡張シフト表/作成例_一般病棟.mde"),
        path(name)));
    QFile(path(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The program ended and started again in the same folder.
  bool startAgain(const QString& commandLine = {}) {
    qttest::endProgram(window);
    testsupport::resetAllState();
    ends.clear();
    m_ui->shown.clear();
    return start(commandLine);
  }
  void exec(const QString& sql) {
    change([&sql](db::Connection& cn) { EXPECT_TRUE(cn.Execute(sql)) << sql.toStdString(); });
  }
  // Another program holding the database's lock.
  void holdLock() {
    m_heldLock = ::open(QFile::encodeName(db::lockfile::lockPathFor(path(kDb))).constData(),
                        O_CREAT | O_RDWR, 0644);
    ASSERT_GE(m_heldLock, 0);
    ASSERT_EQ(::flock(m_heldLock, LOCK_EX | LOCK_NB), 0);
  }
  QStringList boxes(const QString& kind = "msgBox") {
    QStringList l;
    for (const auto& s : m_ui->shown)
      if (s.kind == kind) l << s.title + u'|' + s.text;
    return l;
  }

  const QString kDb = QStringLiteral("Shift/App_Data/shift_db.mde");
  QTemporaryDir m_tmp;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> window;
  QList<int> ends;
  int m_heldLock = -1;
};

}  // namespace apptest
