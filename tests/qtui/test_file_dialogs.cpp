/*
 * Drives the program's open, save and folder dialogs through real Qt file dialogs, and checks the
 * text helpers that serve them: filter parsing, extension completion and the joining of several
 * chosen files. A dialog call returns only when its dialog ends, so each such test first leaves a
 * handler with whenModal, then makes the call and compares the path it returns. The fixture gives
 * each test a temporary folder, used both as the program's own path and as the folder the dialogs
 * start in, and resets the shared state afterwards.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "app/qt_test_support.h"
#include "common/scripted_ui.h"
#include "common/shell_state.h"
#include "qtui/file_dialogs.h"
#include "support/case_printer.h"
#include "support/module_state.h"

// Stands outside the unnamed namespace: gtest finds PrintTo through the namespace of the
// argument's type, which for QString is the global one, and that lookup does not enter an unnamed
// namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using qtui::completeExtension;

TEST(FileDialogs, FilterTextPairsDescriptionsWithPatterns) {
  // QStringLiteral keeps the whole literal with its embedded zeros; a conversion from a plain char
  // pointer would stop at the first. The four pieces make two pairs.
  const auto f = qtui::parseFilter(QStringLiteral("データ(*.mde)\0*.mde\0すべて(*.*)\0*.*\0"));
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], std::make_pair(QString("データ(*.mde)"), QString("*.mde")));
  // The pattern is appended in parentheses even where the description already shows one.
  EXPECT_EQ(qtui::qtNameFilters(f)[1], "すべて(*.*) (*.*)");
  // The semicolon between two patterns becomes a space.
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

// An extension already there is not doubled, *.* adds nothing, and another extension stays with
// the pattern's put after it. The dot in the folder name d.x does not count as an extension, and
// the pattern's capitals are kept.
INSTANTIATE_TEST_SUITE_P(All, SaveExtension,
                         ::testing::Values(ExtCase{"/d/roster", "*.mde", "/d/roster.mde"},
                                           ExtCase{"/d/roster.mde", "*.mde", "/d/roster.mde"},
                                           ExtCase{"/d/roster", "*.*", "/d/roster"},
                                           ExtCase{"/d/roster.txt", "*.mde", "/d/roster.txt.mde"},
                                           ExtCase{"/d.x/roster", "*.CSV", "/d.x/roster.CSV"}));

TEST(FileDialogs, MultipleSelectionIsFolderThenNames) {
  // The folder comes once, then the bare names, with a zero character between the parts; a single
  // file stays a full path.
  EXPECT_EQ(qtui::joinSelection({"/d/a.txt", "/d/b.txt", "/d/c.txt"}),
            QString("/d") + QChar(0) + "a.txt" + QChar(0) + "b.txt" + QChar(0) + "c.txt");
  EXPECT_EQ(qtui::joinSelection({"/d/a.txt"}), "/d/a.txt");
}

class FileDialogRuns : public ::testing::Test {
 protected:
  void SetUp() override { shell::state().MyPath = m_dir.path(); }
  // Without the reset, MyPath would still name a folder that m_dir removes when it is destroyed.
  void TearDown() override { testsupport::resetAllState(); }
  QString file(const QString& n) { return m_dir.filePath(n); }
  QTemporaryDir m_dir;
};

TEST_F(FileDialogRuns, SaveTakesANewNameAndAddsTheExtension) {
  ui::ScopedScriptedUi ui;
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "名前を付けて保存");
    d->selectFile(file("新しい表"));
    // accept is protected in QFileDialog, so it is called by name through the meta object.
    QMetaObject::invokeMethod(d, "accept");
  });
  EXPECT_EQ(
      qtui::ShowSaveDialog(m_dir.path(), nullptr, 0, "", QStringLiteral("表(*.mde)\0*.mde\0")),
      file("新しい表.mde"));
}

TEST_F(FileDialogRuns, SaveAsksBeforeTheCompletedNameOverwritesAFile) {
  ui::ScopedScriptedUi ui;
  // The file has the completed name; the typed "old" matches no file. The question can therefore
  // only follow from the name after ".mde" is added, and vbNo makes the call return an empty
  // string.
  QFile existing(file("old.mde"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  ui->msgBoxAnswers = {ui::vbNo};
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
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
    filters = d->nameFilters();
    d->reject();
  });
  EXPECT_EQ(qtui::ShowOpenDialog(nullptr, m_dir.path(), 0, "", "", 0, ""), "");
  ASSERT_EQ(filters.size(), 5);
  EXPECT_TRUE(filters[0].startsWith("データファイル(*.dat)"));
}

// The file dialog in Japanese, its detail columns wide enough for what they
// show.
TEST_F(FileDialogRuns, OpenDialogReadsJapaneseAndShowsWholeDates) {
  qttest::ScopedQtJapanese japanese;
  ASSERT_TRUE(japanese.installed());
  // Column widths that an earlier dialog stored would be taken up again.
  QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");
  QFile some(file("勤務表.dat"));
  ASSERT_TRUE(some.open(QIODevice::WriteOnly));
  some.close();
  QMap<QString, QString> labels;
  QStringList buttons;
  std::vector<std::pair<int, int>> widths;  // shown, needed
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    auto* list = d->findChild<QTreeView*>();
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    // The model reads the folder in the background, so no rows can mean not loaded yet. The loop
    // ends when the folder is loaded, or after ten seconds so the test cannot hang.
    if (files->rowCount(list->rootIndex()) == 0) {
      QEventLoop loading;
      QObject::connect(files, &QFileSystemModel::directoryLoaded, &loading, &QEventLoop::quit);
      QTimer::singleShot(10000, &loading, &QEventLoop::quit);
      loading.exec();
    }
    qttest::settle();
    for (auto* l : d->findChildren<QLabel*>())
      labels[l->objectName()] = qttest::withoutMnemonic(l->text());
    for (auto* b : d->findChildren<QPushButton*>()) buttons << qttest::withoutMnemonic(b->text());
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the base
    // pointer.
    const QAbstractItemView* view = list;
    // Column 0, the file name, is left out; the three after it must be at least as wide as their
    // contents ask.
    for (int c = 1; c < list->header()->count(); ++c)
      widths.emplace_back(list->header()->sectionSize(c), view->sizeHintForColumn(c));
    d->reject();
  });
  qtui::ShowOpenDialog(nullptr, m_dir.path(), 0, "", "", 0, "");
  EXPECT_EQ(labels["lookInLabel"], "アドレス:");
  EXPECT_EQ(labels["fileNameLabel"], "ファイル名:");
  EXPECT_EQ(labels["fileTypeLabel"], "ファイルの種類:");
  EXPECT_TRUE(buttons.contains("開く")) << buttons.join(",").toStdString();
  EXPECT_TRUE(buttons.contains("キャンセル"));
  ASSERT_EQ(widths.size(), 3u);  // size, type, date
  for (auto [shown, needed] : widths) EXPECT_GE(shown, needed);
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
