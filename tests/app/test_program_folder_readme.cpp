// The README against the program: its account of the program folder
// against the folder the build lays out, with what the first start adds,
// and the years of the lunisolar calendar it ships; the menu items it names
// against the control window's menus as a user who has not switched on the
// debug mode sees them: every path "A" › "B" › … that starts at a menu of
// the bar, and the adjustments it lists of 「作成後の個別調整」.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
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

QString readme() {
  QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/README.md"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The README with every run of blanks and line ends one blank, as its
// sentences read.
QString readmeSentences() {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return readme().replace(blanks, QStringLiteral(" "));
}

// The README's section on the program folder, up to the next section.
QString programFolderSection() {
  const QString text = readme();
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

// The item of `actions` shown as `name` (without the blanks, full-width
// ones too, that pad a caption); nullptr when none is shown.
QAction* shownItem(const QList<QAction*>& actions, const QString& name) {
  for (QAction* a : actions)
    if (a->isVisible() && a->text().trimmed() == name) return a;
  return nullptr;
}

// The menu of the control window's bar shown as `name`; nullptr when there
// is none.
QMenu* barMenu(const std::unique_ptr<app::frm勤務管理>& window, const QString& name) {
  QAction* a = shownItem(window->menuBar()->actions(), name);
  return a ? a->menu() : nullptr;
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
  // The program started in the folder copied.
  void start() {
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  }

  apptest::ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> m_window;
};

// Every entry of the built folder, and every one that the first start adds,
// is named in the section (a folder by a path within it).
TEST_F(ProgramFolderReadme, NamesEveryEntryOfTheFolder) {
  start();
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

using ReadmeMenus = ProgramFolderReadme;

TEST_F(ReadmeMenus, EveryMenuPathIsOneTheMenusShow) {
  start();
  static const QRegularExpression path(QStringLiteral("\"[^\"]+\"(?: › \"[^\"]+\")+"));
  static const QRegularExpression step(QStringLiteral("\"([^\"]+)\""));
  int checked = 0;
  for (const QRegularExpressionMatch& m : path.globalMatch(readmeSentences())) {
    QStringList names;
    for (const QRegularExpressionMatch& s : step.globalMatch(m.captured(0))) names << s.captured(1);
    QMenu* menu = barMenu(m_window, names.first());
    // A path through a window's buttons and tabs.
    if (!menu) continue;
    ++checked;
    for (qsizetype i = 1; i < names.size(); ++i) {
      QAction* item = menu ? shownItem(menu->actions(), names[i]) : nullptr;
      EXPECT_NE(item, nullptr) << m.captured(0).toStdString() << ": no item "
                               << names[i].toStdString() << " shown";
      menu = item ? item->menu() : nullptr;
    }
  }
  EXPECT_GE(checked, 4);
}

TEST_F(ReadmeMenus, TheAdjustmentsListedAreThoseTheMenuShows) {
  start();
  QMenu* options = barMenu(m_window, QStringLiteral("オプション"));
  ASSERT_NE(options, nullptr);
  QAction* adjustments = shownItem(options->actions(), QStringLiteral("作成後の個別調整"));
  ASSERT_NE(adjustments, nullptr);
  ASSERT_NE(adjustments->menu(), nullptr);
  static const QRegularExpression list(
      QStringLiteral("\"作成後の個別調整\" \\(((?:[^()]|\\([^()]*\\))*)\\)"));
  static const QRegularExpression separators(QStringLiteral(",| and "));
  static const QRegularExpression latin(QStringLiteral("^[A-Za-z ]*$"));
  int lists = 0;
  for (const QRegularExpressionMatch& m : list.globalMatch(readmeSentences())) {
    ++lists;
    for (const QString& part : m.captured(1).split(separators, Qt::SkipEmptyParts)) {
      const QString name = part.trimmed();
      if (name.isEmpty() || latin.match(name).hasMatch()) continue;
      EXPECT_NE(shownItem(adjustments->menu()->actions(), name), nullptr)
          << name.toStdString() << " is listed but not shown";
    }
  }
  EXPECT_GE(lists, 1);
}

}  // namespace
