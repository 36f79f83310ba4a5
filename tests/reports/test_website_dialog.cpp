// The web-site dialog offscreen: what it shows on opening, what its buttons
// store, the folder picker, and a whole run from "作成開始".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/qt_test_support.h"
#include "qtui/progress_windows.h"
#include "reports/report_windows.h"
#include "reports/website_dialog.h"
#include "support/unwritable_folder.h"
#include "website_fixture.h"

namespace {

using db::keys::T_保守::HTML_ITEM;
using db::keys::T_保守::HTML_PATH;

class WebsiteDialog : public sitetest::SiteDb {
 protected:
  void TearDown() override {
    delete w;
    SiteDb::TearDown();
  }
  QString home(const char* folder) const {
    return m_home.path() + u'/' + QString::fromUtf8(folder);
  }
  void open() {
    w = static_cast<reports::frm公開用HTML作成*>(reports::make公開用HTML作成());
    w->show();
    qttest::settle();
  }
  QList<int> ticked() const {
    QList<int> l;
    for (int i = 0; i < reports::kSiteGroupCount; ++i)
      if (w->ChkShift[i]->isChecked()) l << i + 1;
    return l;
  }
  // Answers the folder picker with `folder`, or cancels it when "".
  static void answerPicker(const QString& folder) {
    qttest::whenModal<QFileDialog>([folder](QFileDialog* d) {
      EXPECT_EQ(d->windowTitle(), QStringLiteral("HTML作成先"));
      if (folder.isEmpty()) {
        d->reject();
        return;
      }
      d->selectFile(folder);
      QMetaObject::invokeMethod(d, "accept");
    });
  }

  QPointer<reports::frm公開用HTML作成> w;
};

TEST_F(WebsiteDialog, FirstOpensWithTheDefaultGroupsInThePublicFolder) {
  ASSERT_TRUE(QDir().mkpath(home("Public")));
  open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("公開用HTML作成"));
  EXPECT_EQ(ticked(), (QList<int>{1, 2, 3, 9}));
  EXPECT_EQ(w->txtPath->text(), home("Public"));
  EXPECT_EQ(w->lblPath->text(), QStringLiteral("HTMLの保存先は下記のパスになっています。"));
  EXPECT_EQ(w->lblPathName->text(), QStringLiteral("共有ドキュメント"));
  EXPECT_TRUE(w->cmd開始->isEnabled());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  QStringList captions;
  for (const QCheckBox* box : w->ChkShift) captions << box->text();
  EXPECT_EQ(captions, (QStringList{"総合シフト表", "シフト別人員", "日別シフト", "時間帯別",
                                   "個人別シフト", "不可勤務", "予約勤務", "シフト一覧",
                                   "勤務種別表", "要員設定", "各種設定値"}));

  w->resize(w->sizeHint());
  qttest::settle();
  const QImage shot = w->grab().toImage();
  EXPECT_GE(shot.width(), 300);
  qttest::saveShot(shot, "website_dialog");
}

TEST_F(WebsiteDialog, TicksTheStoredGroupsInTheStoredFolder) {
  ASSERT_TRUE(QDir().mkpath(home("Desktop")));
  const struct {
    const char* item;
    QString path;
    QList<int> ticked;
    const char* name;
  } cases[] = {
      {"101", out(), {1, 3}, ""},
      {"00000000001x1", out() + u'/', {11}, ""},
      {"11111111111", home("Desktop") + u'/', {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "デスクトップ"},
  };
  for (const auto& c : cases) {
    store(QString::fromUtf8(c.item), c.path);
    open();
    EXPECT_EQ(ticked(), c.ticked) << c.item;
    EXPECT_EQ(w->txtPath->text(), c.path) << c.item;
    EXPECT_EQ(w->lblPathName->text(), QString::fromUtf8(c.name)) << c.item;
    EXPECT_TRUE(w->cmd開始->isEnabled()) << c.item;
    delete w;
  }
}

TEST_F(WebsiteDialog, AllOnOrOffThenCloseStoresTheGroupsAndTheFolder) {
  for (const auto& [button, item] : {std::pair{0, "11111111111"}, std::pair{1, "00000000000"}}) {
    store(QStringLiteral("101"), out());
    open();
    w->cmdAllCheck[button]->click();
    w->cmd閉じる->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(stored(HTML_ITEM), QString::fromUtf8(item));
    EXPECT_EQ(stored(HTML_PATH), out());
  }
}

TEST_F(WebsiteDialog, TheCloseBoxStoresNothingAndTypingChangesNothing) {
  store(QStringLiteral("101"), out());
  open();
  w->cmdAllCheck[0]->click();
  for (int key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
    QApplication::sendEvent(w->txtPath, &press);
  }
  EXPECT_EQ(w->txtPath->text(), out());
  w->close();
  qttest::settle();
  EXPECT_EQ(stored(HTML_ITEM), QStringLiteral("101"));
}

TEST_F(WebsiteDialog, ACancelledPickerStillStoresTheFolderShown) {
  ASSERT_TRUE(QDir().mkpath(home("Public")));
  open();
  answerPicker(QString());
  w->cmd変更->click();
  EXPECT_EQ(w->txtPath->text(), home("Public"));
  EXPECT_EQ(stored(HTML_PATH), home("Public"));
  EXPECT_EQ(stored(HTML_ITEM), QString());
}

TEST_F(WebsiteDialog, APickedFolderIsShownNamedAndStored) {
  ASSERT_TRUE(QDir().mkpath(home("Public")));
  ASSERT_TRUE(QDir().mkpath(home("Desktop")));
  open();
  answerPicker(home("Desktop"));
  w->cmd変更->click();
  EXPECT_EQ(w->txtPath->text(), home("Desktop"));
  EXPECT_EQ(w->lblPathName->text(), QStringLiteral("デスクトップ"));
  EXPECT_EQ(stored(HTML_PATH), home("Desktop"));
}

// A folder of a path longer than 255 characters picked with 変更: it is
// stored whole, and 作成開始 writes the site into it, none into the folder
// stored before.
TEST_F(WebsiteDialog, AFolderOfALongPathIsStoredWholeAndTakesTheSite) {
  const QString folder = m_dir.path() + u'/' + QString(200, u'a') + u'/' + QString(60, u'b');
  ASSERT_GT(folder.size(), 255);
  ASSERT_TRUE(QDir().mkpath(folder));
  store(QStringLiteral("1"), out());
  open();
  answerPicker(folder);
  w->cmd変更->click();
  EXPECT_EQ(stored(HTML_PATH), folder);
  w->cmd開始->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/ShiftHtml/top.html")).isFile());
  EXPECT_FALSE(QFileInfo::exists(site()));
}

// Without any folder (the public folder is missing, as on a new machine)
// 作成開始 is off; a cancelled picker leaves it off; an existing folder
// picked with 変更 turns it on at once, and it writes the site there.
TEST_F(WebsiteDialog, StartFollowsTheFolderChosen) {
  open();
  EXPECT_EQ(w->txtPath->text(), home("Public"));
  EXPECT_FALSE(w->cmd開始->isEnabled());
  answerPicker(QString());
  QTest::mouseClick(w->cmd変更, Qt::LeftButton);
  EXPECT_FALSE(w->cmd開始->isEnabled());
  ASSERT_TRUE(QDir().mkpath(out()));
  answerPicker(out());
  QTest::mouseClick(w->cmd変更, Qt::LeftButton);
  EXPECT_EQ(w->txtPath->text(), out());
  EXPECT_TRUE(w->cmd開始->isEnabled());
  QTest::mouseClick(w->cmd開始, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(stored(HTML_PATH), out());
  EXPECT_TRUE(QFileInfo(site() + QStringLiteral("/top.html")).isFile());
}

// A folder picked that exists but cannot be written: 作成開始 says so once,
// naming the folder, writes nothing and closes.
TEST_F(WebsiteDialog, StartIntoAFolderThatCannotBeWrittenNamesIt) {
  store(QStringLiteral("1"), home("Public"));
  open();
  answerPicker(out());
  QTest::mouseClick(w->cmd変更, Qt::LeftButton);
  ASSERT_EQ(w->txtPath->text(), out());
  const testsupport::UnwritableFolder unwritable(out());
  if (!unwritable.refusesWrites()) GTEST_SKIP() << "this account writes into any folder";
  QTest::mouseClick(w->cmd開始, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), QStringList{QStringLiteral("エラー発生！")});
  EXPECT_EQ(m_ui->texts(QStringLiteral("msgBox")),
            QStringList{QStringLiteral("70 フォルダ '%1' に書き込めません。").arg(out())});
  EXPECT_FALSE(QFileInfo::exists(site()));
  EXPECT_EQ(m_ui->opened, QStringList());
}

TEST_F(WebsiteDialog, StartWritesTheSiteOfTheReloadedPeriodAndCloses) {
  store(QStringLiteral("1"), out());
  open();
  w->move(200, 500);
  w->ChkShift[7]->setChecked(true);
  exec(QStringLiteral("UPDATE T_PrimeData SET 作成月=5, 月日数=31"));
  bool dialogEnabled = true;
  QRect progress;
  m_ui->onDoEvents = [&] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<qtui::ProgressWindow*>(t) && t->isVisible()) progress = t->geometry();
    if (w) dialogEnabled = w->isEnabled();
  };
  w->cmd開始->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(dialogEnabled);
  EXPECT_EQ(progress.bottom() + 1 + 2, 500);
  EXPECT_EQ(shell::state().StopFlag, 0);
  EXPECT_EQ(stored(HTML_ITEM), QStringLiteral("10000001000"));
  const QString top = cp932::decode(bytes(QStringLiteral("top.html")));
  EXPECT_TRUE(top.contains(QStringLiteral("2024年05月</A>")));
  EXPECT_TRUE(top.contains(QStringLiteral("shift/index.html")));
  EXPECT_TRUE(top.contains(QStringLiteral("shift_list/1.html")));
  EXPECT_TRUE(cp932::decode(bytes(QStringLiteral("bottom.html")))
                  .contains(QStringLiteral("期間：2024/05/01～2024/05/31")));
  EXPECT_EQ(m_ui->opened.size(), 1);
}

}  // namespace
