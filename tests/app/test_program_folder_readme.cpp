// The README's account of the program folder against the folder itself: the
// one the build lays out, with what the first start adds, and the years of
// the lunisolar calendar it ships.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "app/control_form.h"
#include "app/program_folder_copy.h"
#include "app/qt_test_support.h"
#include "app/start_up.h"
#include "common/program_end.h"
#include "common/scripted_ui.h"
#include "common/text_file.h"
#include "support/module_state.h"

namespace {

// The README's section on the program folder, up to the next section.
QString programFolderSection() {
  QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/README.md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(f.readAll());
  const qsizetype from = text.indexOf(QStringLiteral("\n## The program folder"));
  const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
  return from < 0 ? QString() : text.mid(from, to < 0 ? -1 : to - from);
}

// The entries of `folder` and those of its folders `parts` and `Shift`, as
// paths from it.
QStringList entriesOf(const QString& folder) {
  QStringList entries;
  const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot;
  for (const QString& name : QDir(folder).entryList(filters)) {
    entries << name;
    if (name == u"parts" || name == u"Shift")
      for (const QString& inner : QDir(folder + u'/' + name).entryList(filters))
        entries << name + u'/' + inner;
  }
  return entries;
}

class ProgramFolderReadme : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    testsupport::resetAllState();
    common::setEndProgramHook([](int) {});
    m_folder.copyBuilt();
  }
  void TearDown() override {
    qttest::endProgram(m_window);
    common::setEndProgramHook({});
    testsupport::resetAllState();
  }

  apptest::ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> m_window;
};

// Every entry of the built folder, and every one that the first start adds,
// is named in the section (a folder by a path within it).
TEST_F(ProgramFolderReadme, NamesEveryEntryOfTheFolder) {
  m_window = std::make_unique<app::frm勤務管理>();
  ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  const QString section = programFolderSection();
  ASSERT_FALSE(section.isEmpty());
  QStringList entries = entriesOf(QStringLiteral(TESSALY_PROGRAM_DIR));
  for (const QString& added : entriesOf(m_folder.path()))
    if (!entries.contains(added)) entries << added;
  for (const QString& entry : {QStringLiteral("Shift/BackUp"), QStringLiteral("Shift/DbPass")})
    EXPECT_TRUE(entries.contains(entry)) << entry.toStdString() << " is not made";
  for (const QString& entry : entries)
    EXPECT_TRUE(section.contains(u'`' + entry)) << entry.toStdString() << " is not named";
}

// The calendar's first and last lines bound it; the section names both
// years.
TEST_F(ProgramFolderReadme, GivesTheYearsOfTheShippedCalendar) {
  const QStringList lines =
      textfile::readLines(m_folder.path(QStringLiteral("parts/lunar-solar-calendar.txt")));
  QStringList years;
  for (const QString& line : lines)
    if (!line.isEmpty()) years << line.left(4);
  ASSERT_GE(years.size(), 2);
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QString section = programFolderSection().replace(blanks, QStringLiteral(" "));
  EXPECT_TRUE(section.contains(QStringLiteral("from %1 to %2").arg(years.first(), years.last())))
      << years.first().toStdString() << " to " << years.last().toStdString();
}

}  // namespace
