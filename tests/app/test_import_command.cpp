// The control window's import from Quorvane: its folder picker.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "db/access_file.h"
#include "db/first_db_fixture.h"

namespace {

using namespace Qt::StringLiterals;

// Builds the control window on the database that FirstDb prepares, triggers the import and cancels
// its picker, then compares T_PrimeData with the rows read beforehand.
class ImportCommand : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked before
    // the window is built.
    if (HasFatalFailure()) return;
    w = std::make_unique<app::frm勤務管理>();
  }
  void TearDown() override {
    // The window goes first, while the base fixture is still set up.
    w.reset();
    FirstDb::TearDown();
  }
  std::unique_ptr<app::frm勤務管理> w;
};

TEST_F(ImportCommand, AsksForTheFolderInAPickerOfTheWindowAndACancelChangesNothing) {
  if (!db::accessToolsAvailable()) GTEST_SKIP() << "mdbtools is not installed";
  const QStringList before = rows(u"SELECT 作成年, 作成月 FROM T_PrimeData"_s);
  QString title;
  QWidget* owner = nullptr;
  bool foldersOnly = false;
  // Registered before the trigger, since a modal picker holds up the code that opened it. The
  // findings are copied out for checking after the reject.
  qttest::whenModal<QFileDialog>([&](QFileDialog* d) {
    title = d->windowTitle();
    owner = d->parentWidget();
    foldersOnly = d->fileMode() == QFileDialog::Directory && d->testOption(QFileDialog::ReadOnly);
    d->reject();
  });
  w->action(app::ctl::mnuImportData)->trigger();

  EXPECT_EQ(title, u"インポートするシフト表を作成したフォルダを選択して下さい。"_s);
  EXPECT_EQ(owner, w.get());
  EXPECT_TRUE(foldersOnly);
  EXPECT_EQ(m_ui->texts(u"msgBox"_s), QStringList());
  EXPECT_EQ(rows(u"SELECT 作成年, 作成月 FROM T_PrimeData"_s), before);
}

}  // namespace
