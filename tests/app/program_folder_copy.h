#pragma once
// A program folder of the test's own, laid out from the one the build
// makes, for tests that start the program as a user does; it goes with the
// object.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/file_routines.h"

namespace apptest {

// The sample ward the build puts in the folder 拡張シフト表.
inline const QString kSampleWard = QStringLiteral("作成例_一般病棟.mde");

class ProgramFolderCopy {
 public:
  ProgramFolderCopy() = default;
  // The program folder at `subfolder` of the temporary one.
  explicit ProgramFolderCopy(const QString& subfolder) : m_sub(subfolder) {
    if (isValid()) QDir().mkpath(path());
  }
  bool isValid() const { return m_tmp.isValid(); }
  QString path() const { return m_sub.isEmpty() ? m_tmp.path() : m_tmp.path() + u'/' + m_sub; }
  QString path(const QString& name) const { return path() + u'/' + name; }
  QString sampleWard() const { return path(QStringLiteral("拡張シフト表/") + kSampleWard); }

  // The built program as delivered: its database, the sample ward, the
  // parts and an empty log folder.
  void copyBuilt() {
    copyFile(QStringLiteral("Shift/App_Data/shift_db.mde"));
    copyFile(QStringLiteral("拡張シフト表/") + kSampleWard);
    copyParts();
  }
  // The built program itself, which takes the folder it lies in as its own.
  void copyProgram() {
    copyFile(QStringLiteral("tessaly"));
    QFile(path(QStringLiteral("tessaly")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // The built parts and an empty log folder.
  void copyParts() {
    ASSERT_FALSE(common::CopyFolder(built(QStringLiteral("parts")), path(QStringLiteral("parts"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("log"))));
  }
  // The built folder's file `name` at the same place here, for the program
  // to write.
  void copyFile(const QString& name) {
    const QString from = built(name), to = path(name);
    ASSERT_TRUE(QFile::exists(from)) << "the build did not make " << from.toStdString();
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_TRUE(QFile::copy(from, to));
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

 private:
  static QString built(const QString& name) {
    return QStringLiteral(TESSALY_PROGRAM_DIR) + u'/' + name;
  }

  QTemporaryDir m_tmp;
  QString m_sub;
};

}  // namespace apptest
