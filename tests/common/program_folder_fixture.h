#pragma once
// A fresh program folder in a temporary directory, scripted UI services, and
// the shell state pointed at that folder for the length of one test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/paths.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "support/module_state.h"

class ProgramFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tmp.isValid());
    testsupport::resetAllState();
    shell::setProgramFolder(m_tmp.path());
  }
  void TearDown() override { testsupport::resetAllState(); }

  QString path(const QString& name) const { return paths::join(m_tmp.path(), name); }
  QByteArray bytes(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  void put(const QString& name, const QByteArray& content) const {
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }

  QTemporaryDir m_tmp;
  ui::ScopedScriptedUi m_ui;
};
