/*
 * Exercises the file dialog helpers on two levels: pure string functions that parse filters,
 * complete extensions and join selections, and real QFileDialog runs. In the dialog runs, a
 * callback handed to whenModal acts as the user, so it has to be registered before the blocking
 * Show call that opens the dialog. The fixture gives each run its own temporary folder and resets
 * the shared shell state afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "app/qt_test_support.h"
#include "common/qt/file_dialogs.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "support/case_printer.h"
#include "support/module_state.h"

// Sits outside the anonymous namespace because gtest finds PrintTo by argument-dependent lookup,
// and QString lives in the global namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using qtui::completeExtension;

TEST(FileDialogs, FilterTextPairsDescriptionsWithPatterns) {
  // QStringLiteral takes its length from the array, so the text after the first embedded NUL
  // survives. A conversion from a plain char pointer would stop at the first description.
  const auto f = qtui::parseFilter(QStringLiteral("データ(*.mde)\0*.mde\0すべて(*.*)\0*.*\0"));
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], std::make_pair(QString("データ(*.mde)"), QString("*.mde")));
  EXPECT_EQ(qtui::qtNameFilters(f)[1], "すべて(*.*) (*.*)");
  EXPECT_EQ(qtui::qtNameFilters(qtui::parseFilter(QStringLiteral("絵\0*.bmp;*.gif\0")))[0],
            "絵 (*.bmp *.gif)");
}

struct ExtCase {
  QString typed, pattern, expected;
};
void PrintTo(const ExtCase& c, std::ostream* os) {
  testsupport::printFields(os, c.typed, c.pattern, c.expected);
}

class SaveExtension : public ::testing::TestWithParam<ExtCase> {};

TEST_P(SaveExtension, CompletesTheChosenPatternsExtension) {
  EXPECT_EQ(completeExtension(GetParam().typed, GetParam().pattern), GetParam().expected);
}

// An extension is appended, never swapped: roster.txt under *.mde becomes roster.txt.mde. The dot
// in the folder name d.x does not count as an extension, and *.CSV keeps its capitals.
INSTANTIATE_TEST_SUITE_P(All, SaveExtension,
                         ::testing::Values(ExtCase{"/d/roster", "*.mde", "/d/roster.mde"},
                                           ExtCase{"/d/roster.mde", "*.mde", "/d/roster.mde"},
                                           ExtCase{"/d/roster", "*.*", "/d/roster"},
                                           ExtCase{"/d/roster.txt", "*.mde", "/d/roster.txt.mde"},
                                           ExtCase{"/d.x/roster", "*.CSV", "/d.x/roster.CSV"}));

TEST(FileDialogs, MultipleSelectionIsFolderThenNames) {
  EXPECT_EQ(qtui::joinSelection({"/d/a.txt", "/d/b.txt", "/d/c.txt"}),
            QString("/d") + QChar(0) + "a.txt" + QChar(0) + "b.txt" + QChar(0) + "c.txt");
  EXPECT_EQ(qtui::joinSelection({"/d/a.txt"}), "/d/a.txt");
}

class FileDialogRuns : public ::testing::Test {
 protected:
  void SetUp() override { shell::state().MyPath = m_dir.path(); }
  void TearDown() override { testsupport::resetAllState(); }
  QString file(const QString& n) { return m_dir.filePath(n); }
  QTemporaryDir m_dir;
};

TEST_F(FileDialogRuns, SaveTakesANewNameAndAddsTheExtension) {
  ui::ScopedScriptedUi ui;
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "名前を付けて保存");
    d->selectFile(file("新しい表"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(
      qtui::ShowSaveDialog(m_dir.path(), nullptr, 0, "", QStringLiteral("表(*.mde)\0*.mde\0")),
      file("新しい表.mde"));
}

TEST_F(FileDialogRuns, SaveAsksBeforeTheCompletedNameOverwritesAFile) {
  ui::ScopedScriptedUi ui;
  QFile existing(file("old.mde"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  ui->msgBoxAnswers = {ui::vbNo};
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    // Only the completed name old.mde exists, not the typed old, so the question must come after
    // the extension is added. Answering No yields an empty result.
    d->selectFile(file("old"));
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(
      qtui::ShowSaveDialog(m_dir.path(), nullptr, 0, "", QStringLiteral("表(*.mde)\0*.mde\0")), "");
  ASSERT_EQ(ui->texts("msgBox").size(), 1);
  EXPECT_TRUE(ui->texts("msgBox")[0].contains("old.mde"));
}

TEST_F(FileDialogRuns, OpenWithTheDefaultFilterAndCancel) {
  QStringList filters;
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    // Copied out while the dialog is still open, since the checks run after the call has returned.
    filters = d->nameFilters();
    d->reject();
  });
  EXPECT_EQ(qtui::ShowOpenDialog(nullptr, m_dir.path(), 0, "", "", 0, ""), "");
  ASSERT_EQ(filters.size(), 5);
  EXPECT_TRUE(filters[0].startsWith("データファイル(*.dat)"));
}

TEST_F(FileDialogRuns, BrowseFolderReturnsTheChosenFolder) {
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(m_dir.path());
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(qtui::BrowseFolder(nullptr, "フォルダ", m_dir.path(), qtui::BIF_NONEWFOLDERBUTTON),
            m_dir.path());
}

}  // namespace
