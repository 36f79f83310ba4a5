// The menu items the README names, against the control window's menus as a
// user who has not switched on the debug mode sees them: every path
// "A" › "B" › … that starts at a menu of the bar, and the adjustments it
// lists of 「作成後の個別調整」.

#include <gtest/gtest.h>

#include <QAction>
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
#include "support/module_state.h"

namespace {

// The README with every run of blanks and line ends one blank, as its
// sentences read.
QString readme() {
  QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/README.md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return QString::fromUtf8(f.readAll()).replace(blanks, QStringLiteral(" "));
}

// A caption as it reads: without the blanks, full-width ones too, that
// pad it.
QString bare(const QString& caption) {
  QString t = caption.trimmed();
  while (t.startsWith(u'\u3000')) t.remove(0, 1);
  while (t.endsWith(u'\u3000')) t.chop(1);
  return t;
}

// The item of `actions` shown as `name`; nullptr when none is shown.
QAction* shownItem(const QList<QAction*>& actions, const QString& name) {
  for (QAction* a : actions)
    if (a->isVisible() && bare(a->text()) == name) return a;
  return nullptr;
}

class ReadmeMenus : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    testsupport::resetAllState();
    common::setEndProgramHook([](int) {});
    m_folder.copyBuilt();
    m_window = std::make_unique<app::frm勤務管理>();
    ASSERT_TRUE(app::Form_Initialize(*m_window, m_folder.path(), QString()));
  }
  void TearDown() override {
    qttest::endProgram(m_window);
    common::setEndProgramHook({});
    testsupport::resetAllState();
  }
  // The menu of the bar shown as `name`; nullptr when there is none.
  QMenu* barMenu(const QString& name) const {
    QAction* a = shownItem(m_window->menuBar()->actions(), name);
    return a ? a->menu() : nullptr;
  }

  apptest::ProgramFolderCopy m_folder;
  ui::ScopedScriptedUi m_ui;
  std::unique_ptr<app::frm勤務管理> m_window;
};

TEST_F(ReadmeMenus, EveryMenuPathIsOneTheMenusShow) {
  static const QRegularExpression path(QStringLiteral("\"[^\"]+\"(?: › \"[^\"]+\")+"));
  static const QRegularExpression step(QStringLiteral("\"([^\"]+)\""));
  int checked = 0;
  for (const QRegularExpressionMatch& m : path.globalMatch(readme())) {
    QStringList names;
    for (const QRegularExpressionMatch& s : step.globalMatch(m.captured(0))) names << s.captured(1);
    QMenu* menu = barMenu(names.first());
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
  QMenu* options = barMenu(QStringLiteral("オプション"));
  ASSERT_NE(options, nullptr);
  QAction* adjustments = shownItem(options->actions(), QStringLiteral("作成後の個別調整"));
  ASSERT_NE(adjustments, nullptr);
  ASSERT_NE(adjustments->menu(), nullptr);
  static const QRegularExpression list(
      QStringLiteral("\"作成後の個別調整\" \\(((?:[^()]|\\([^()]*\\))*)\\)"));
  static const QRegularExpression separators(QStringLiteral(",| and "));
  static const QRegularExpression latin(QStringLiteral("^[A-Za-z ]*$"));
  int lists = 0;
  for (const QRegularExpressionMatch& m : list.globalMatch(readme())) {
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
