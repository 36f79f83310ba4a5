// The stored-months list holds the months whose days are stored, and every
// store and deletion names every other month whose days it takes. The
// sample ward with April stored, and May stored with its conditions or, as
// in an older file, both months without them: the conditions kept before a
// load or at the close list no month of their own; シフト表保存 and
// 作成例に保存 over another month's days ask before anything is written,
// naming that month and its days; 削除 names the days another listed month
// shares. 作成例に保存 onto an existing name replaces that file once the
// user says so, and writes nothing anywhere otherwise.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <ostream>

#include "app/roster_files.h"
#include "app/sample_ward_fixture.h"
#include "app/shell_window_fixture.h"
#include "app/stored_month_steps.h"
#include "common/lock_file.h"
#include "db/month_snapshots.h"

namespace {

namespace ctl = app::ctl;

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Kept { WithConditions, Without };

// What the file at `path` holds, byte for byte.
QByteArray fileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const char* const kMayKept = "2026/05/01|2026/05/31|620|○|1日";
const char* const kAprilKept = "2026/04/01|2026/04/30|600|○|1日";
const char* const kMayWithout = "2026/05/01|2026/05/31|620|-|1日（保存された初日から）";
const char* const kAprilWithout = "2026/04/01|2026/04/30|600|-|1日（保存された初日から）";

class MonthsAStoreTakes : public apptest::SampleWardProgram {
 protected:
  // April's stored days stored again as May's (4/30 also as 5/31); May
  // kept with April's conditions, or, as in an older file, neither month
  // kept with any.
  void storeMay(Kept kept) {
    ASSERT_EQ(db::CnOpen(), 0);
    const QString copy =
        u("INSERT INTO T_勤務表 (ID, 日付, 勤務No, 休平日, 予約) SELECT ID, %1, 勤務No, 休平日, "
          "予約 FROM T_勤務表 WHERE %2");
    ASSERT_TRUE(db::Cn().runNative(
        copy.arg(u("date(日付, '+1 month')"), u("substr(日付, 1, 7) = '2026-04'"))));
    ASSERT_TRUE(
        db::Cn().runNative(copy.arg(u("'2026-05-31'"), u("substr(日付, 1, 10) = '2026-04-30'"))));
    if (kept == Kept::WithConditions) {
      ASSERT_EQ(db::SaveCondTables(db::GetCondTableList(), u("202604_"), u("202605_")), 0);
      ASSERT_TRUE(db::Cn().runNative(u("UPDATE [202605_T_PrimeData] SET 作成月 = 5, 月日数 = 31")));
      ASSERT_TRUE(db::RecordSnapshotOrigin(u("202605_"), db::SnapshotOrigin::Store));
    } else {
      ASSERT_EQ(db::DropCondTables(db::GetCondTableList(), u("202604_")), 0);
    }
    const QStringList listed = kept == Kept::WithConditions
                                   ? QStringList{u(kMayKept), u(kAprilKept)}
                                   : QStringList{u(kMayWithout), u(kAprilWithout)};
    ASSERT_EQ(apptest::listedStoredMonths(*m_window), listed);
  }
  // The sample ward opened with May stored as storeMay stores it, and
  // 基準開始日 16 picked on April: the period April 16 .. May 15.
  void openOnAprilFrom16th(Kept kept) {
    startAndOpenTheSample();
    if (HasFatalFailure()) return;
    storeMay(kept);
    if (HasFatalFailure()) return;
    pickPeriod(2026, 4, 16);
  }
  QString sampleFile() const { return m_folder.sampleWard(); }
  // The first box shown since `m_ui->shown` was cleared.
  ui::ScriptedUi::Shown firstBox() {
    for (const auto& shown : m_ui->shown)
      if (shown.kind == u("msgBox")) return shown;
    return {};
  }
  // "作成例に保存(名前を付けて)" of debug mode, `path` chosen in the file
  // dialog; when it names a file, the dialog's question whether to replace
  // it answered はい, or いいえ and the dialog then cancelled.
  void saveAsSampleOnto(const QString& path, bool replace) {
    shell::state().DebugMode = -1;
    m_window->InitMenu(false);
    const bool exists = QFile::exists(path);
    qttest::whenModal<QFileDialog>([path, replace, exists](QFileDialog* d) {
      if (exists)
        qttest::whenModal<QMessageBox>([replace](QMessageBox* box) {
          QTest::mouseClick(box->button(replace ? QMessageBox::Yes : QMessageBox::No),
                            Qt::LeftButton);
        });
      d->selectFile(path);
      QMetaObject::invokeMethod(d, "accept");
      if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
    });
    m_window->action(ctl::mnu作成例に保存)->trigger();
    qttest::settle();
  }
  // Stored rows of May in the roster file at `path`.
  static QStringList mayRows(const QString& path) {
    QStringList rows;
    {
      db::Connection cn;
      if (!cn.Open(path)) return {u("cannot open")};
      db::QueryResult r;
      if (!cn.runNative(u("SELECT ID, substr(日付, 1, 10), 勤務No FROM T_勤務表 WHERE 日付 >= "
                          "'2026-05-01' ORDER BY ID, 日付"),
                        {}, &r))
        return {cn.error().text()};
      for (const auto& row : r.rows)
        rows << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    }
    db::lockfile::releaseUnused(path);
    return rows;
  }
};

// April and May kept with their conditions; 基準開始日 16 and month 3
// picked; April loaded, which keeps the conditions of March from the 16th
// first: the list shows April and May alone.
TEST_F(MonthsAStoreTakes, ConditionsKeptBeforeALoadListNoMonth) {
  startAndOpenTheSample();
  ASSERT_FALSE(HasFatalFailure());
  create();
  ASSERT_EQ(storeByMenu().value(1), u("保存"));
  pickPeriod(2026, 3, 16);
  apptest::loadStoredMonth(*m_window, u("2026/04/01"));
  ASSERT_EQ(model::period().RosterMonth, 4);
  EXPECT_EQ(rows(u("SELECT 作成月, 基準開始日 FROM [202603_T_PrimeData]")), QStringList{u("3|16")})
      << "March's conditions are kept";
  EXPECT_EQ(apptest::listedStoredMonths(*m_window), (QStringList{u(kMayKept), u(kAprilKept)}));
}

// April and May stored without their conditions; 基準開始日 16 on April, a
// creation, the program closed without storing (its conditions kept) and
// started again: April and May are listed, neither with conditions.
TEST_F(MonthsAStoreTakes, ConditionsKeptAtTheCloseListNoMonth) {
  openOnAprilFrom16th(Kept::Without);
  ASSERT_FALSE(HasFatalFailure());
  create();
  closeAndStartAgain(ui::vbNo);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(rows(u("SELECT 作成月, 基準開始日 FROM [202604_T_PrimeData]")), QStringList{u("4|16")})
      << "the conditions of April from the 16th are kept";
  EXPECT_EQ(apptest::listedStoredMonths(*m_window),
            (QStringList{u(kMayWithout), u(kAprilWithout)}));
}

// The same, the conditions kept at the close by an earlier build that did
// not record how they were kept: April and May are listed by their own
// periods, neither with conditions, and 削除 of each names no other month,
// none sharing its days.
TEST_F(MonthsAStoreTakes, ConditionsOfUnknownOriginListNoMonthAndHideNone) {
  openOnAprilFrom16th(Kept::Without);
  ASSERT_FALSE(HasFatalFailure());
  create();
  closeAndStartAgain(ui::vbNo);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db::CnOpen(), 0);
  ASSERT_TRUE(db::RecordSnapshotOrigin(u("202604_"), db::SnapshotOrigin::Unrecorded));
  ASSERT_EQ(rows(u("SELECT 作成月, 基準開始日 FROM [202604_T_PrimeData]")), QStringList{u("4|16")});
  const QStringList listed = apptest::listedStoredMonths(*m_window);
  EXPECT_EQ(listed, (QStringList{u(kMayWithout), u(kAprilWithout)}));
  const QByteArray before = fileHash(sampleFile());
  for (const QString& row : listed) {
    const QString start = row.section(u'|', 0, 0), end = row.section(u'|', 1, 1);
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {ui::vbCancel};
    apptest::deleteStoredMonthByMenu(*m_window, start);
    m_ui->msgBoxAnswers.clear();
    EXPECT_EQ(firstBox().text,
              start + u("～") + end + u("の勤務データを削除します。\r\nよろしいですか？"));
  }
  EXPECT_EQ(fileHash(sampleFile()), before);
}

enum class Store { ByMenu, AsSample };
struct StoreCase {
  const char* name;
  Kept kept;
  Store store;
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreOverOtherMonths : public MonthsAStoreTakes,
                             public testing::WithParamInterface<StoreCase> {
 protected:
  // The store, its first question answered `answer` and any other OK: the
  // copy's path of 作成例に保存, "" for シフト表保存.
  QString storeNow(int answer) {
    m_ui->shown.clear();
    m_ui->msgBoxAnswers = {answer, ui::vbOK, ui::vbOK};
    QString copy;
    if (GetParam().store == Store::ByMenu) {
      m_window->action(ctl::mnuシフト表保存)->trigger();
      qttest::settle();
    } else {
      copy = apptest::saveAsSample(*m_window);
    }
    m_ui->msgBoxAnswers.clear();
    return copy;
  }
};

// April from the 16th created over April's 4/16 to 4/30 and May's 5/1 to
// 5/15: the store names both months and their days before it writes, with
// キャンセル as default; キャンセル writes nothing, OK stores.
TEST_P(StoreOverOtherMonths, NamesEachMonthAndItsDaysBeforeWriting) {
  openOnAprilFrom16th(GetParam().kept);
  ASSERT_FALSE(HasFatalFailure());
  create();
  const QByteArray before = fileHash(sampleFile());

  const QString notMade = storeNow(ui::vbCancel);
  const ui::ScriptedUi::Shown asked = firstBox();
  EXPECT_EQ(asked.title, u("既存データあり"));
  EXPECT_TRUE(
      asked.text.contains(u("2026年4月（2026/04/01～2026/04/30）の保存済みの勤務のうち "
                            "2026/04/16～2026/04/30 も")))
      << asked.text.toStdString();
  EXPECT_TRUE(
      asked.text.contains(u("2026年5月（2026/05/01～2026/05/31）の保存済みの勤務のうち "
                            "2026/05/01～2026/05/15 も")))
      << asked.text.toStdString();
  EXPECT_EQ(asked.style & ui::vbDefaultButton2, ui::vbDefaultButton2);
  EXPECT_EQ(m_ui->texts(u("msgBox")).size(), 1) << "nothing more after キャンセル";
  EXPECT_EQ(fileHash(sampleFile()), before);
  if (GetParam().store == Store::AsSample) {
    ASSERT_FALSE(notMade.isEmpty());
    EXPECT_FALSE(QFile::exists(notMade));
  }

  const QString made = storeNow(ui::vbOK);
  EXPECT_EQ(firstBox().title, u("既存データあり"));
  EXPECT_EQ(m_ui->texts(u("msgBox")).value(1),
            GetParam().store == Store::ByMenu ? u("保存完了！") : u("保存完了"));
  EXPECT_NE(fileHash(sampleFile()), before);
  if (GetParam().store == Store::AsSample) {
    EXPECT_EQ(mayRows(made), mayRows(sampleFile()));
    QFile::remove(made);
  }
}

INSTANTIATE_TEST_SUITE_P(
    StoresAndKeeping, StoreOverOtherMonths,
    testing::Values(StoreCase{"KeptByMenu", Kept::WithConditions, Store::ByMenu},
                    StoreCase{"KeptAsSample", Kept::WithConditions, Store::AsSample},
                    StoreCase{"WithoutByMenu", Kept::Without, Store::ByMenu},
                    StoreCase{"WithoutAsSample", Kept::Without, Store::AsSample}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeletionCase {
  const char* name;
  Kept kept;
  const char* row;  // the first day of the month deleted
  std::vector<const char*> shared;
};
void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class DeletionOfASharingMonth : public MonthsAStoreTakes,
                                public testing::WithParamInterface<DeletionCase> {};

// April from the 16th stored over April's and May's days; a month deleted
// from the list names the days that each other listed month shares, and
// キャンセル deletes nothing.
TEST_P(DeletionOfASharingMonth, NamesTheSharedDays) {
  const DeletionCase& c = GetParam();
  openOnAprilFrom16th(c.kept);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(storeByMenu().value(1), u("保存"));
  const QByteArray before = fileHash(sampleFile());
  m_ui->shown.clear();
  m_ui->msgBoxAnswers = {ui::vbCancel};
  apptest::deleteStoredMonthByMenu(*m_window, u(c.row));
  m_ui->msgBoxAnswers.clear();

  const ui::ScriptedUi::Shown asked = firstBox();
  EXPECT_EQ(asked.title, u("削除確認"));
  for (const char* days : c.shared)
    EXPECT_TRUE(asked.text.contains(u(days))) << asked.text.toStdString();
  EXPECT_EQ(asked.text.count(u("うち ")), static_cast<qsizetype>(c.shared.size()))
      << asked.text.toStdString();
  EXPECT_EQ(asked.style & ui::vbDefaultButton2, c.shared.empty() ? 0 : ui::vbDefaultButton2);
  EXPECT_EQ(fileHash(sampleFile()), before);
}

const char* const kMayShares =
    "うち 2026/05/01～2026/05/15 は、2026年5月（2026/05/01～2026/05/31）の期間の日でもあります。";
const char* const kApril16SharesMay =
    "うち 2026/05/01～2026/05/15 は、2026年4月（2026/04/16～2026/05/15）の期間の日でもあります。";
const char* const kApril16SharesApril =
    "うち 2026/04/16～2026/04/30 は、2026年4月（2026/04/16～2026/05/15）の期間の日でもあります。";

// April from the 16th took April's days from 4/16 (and its conditions)
// and May's first half: those are its own days now, and April's own days
// end on 4/15, so that its deletion names only May, kept with its own
// conditions, whose period still holds 5/1 .. 5/15. Without its conditions,
// May's days left after April from the 16th took its first half hold no
// month from the 1st: they are listed by the current first day, sharing
// nothing with April.
INSTANTIATE_TEST_SUITE_P(
    Months, DeletionOfASharingMonth,
    testing::Values(
        DeletionCase{"KeptFrom16th", Kept::WithConditions, "2026/04/16", {kMayShares}},
        DeletionCase{"WithoutFrom16th", Kept::Without, "2026/04/16", {}},
        DeletionCase{"KeptMay", Kept::WithConditions, "2026/05/01", {kApril16SharesMay}},
        DeletionCase{"WithoutApril", Kept::Without, "2026/04/01", {kApril16SharesApril}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
  const char* name;
  bool replace;  // はい to the question whether to replace the file
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class SampleOntoAnExistingName : public MonthsAStoreTakes,
                                 public testing::WithParamInterface<ReplaceCase> {};

// May created; 作成例に保存 onto a roster file of the folder: はい replaces
// it with a copy holding May as stored and says so once; いいえ (then the
// dialog cancelled) writes nothing anywhere.
TEST_P(SampleOntoAnExistingName, ReplacesItOnlyWhenTold) {
  startAndOpenTheSample();
  ASSERT_FALSE(HasFatalFailure());
  create();
  const QString existing = app::SampleFolder() + u("/既存.mde");
  ASSERT_TRUE(QFile::copy(sampleFile(), existing));
  const QByteArray before = fileHash(sampleFile()), existingBefore = fileHash(existing);
  m_ui->shown.clear();
  saveAsSampleOnto(existing, GetParam().replace);

  if (GetParam().replace) {
    EXPECT_EQ(m_ui->texts(u("msgBox")), QStringList{u("保存完了")});
    EXPECT_NE(fileHash(sampleFile()), before) << "May is stored";
    EXPECT_FALSE(mayRows(sampleFile()).isEmpty());
    EXPECT_EQ(mayRows(existing), mayRows(sampleFile()));
  } else {
    EXPECT_EQ(m_ui->texts(u("msgBox")), QStringList());
    EXPECT_EQ(fileHash(sampleFile()), before);
    EXPECT_EQ(fileHash(existing), existingBefore);
  }
  QFile::remove(existing);
}

INSTANTIATE_TEST_SUITE_P(Answers, SampleOntoAnExistingName,
                         testing::Values(ReplaceCase{"Yes", true}, ReplaceCase{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 作成例に保存 where no copy can be made: onto the roster file open, or
// into a folder gone meanwhile. One box says it was not saved; the open
// file is as it was and the roster stays unsaved.
TEST_F(MonthsAStoreTakes, SampleThatCannotBeCopiedStoresNothing) {
  startAndOpenTheSample();
  ASSERT_FALSE(HasFatalFailure());
  create();
  const QByteArray before = fileHash(sampleFile());
  for (const QString& path : {sampleFile(), app::SampleFolder() + u("/消えた/写し.mde")}) {
    SCOPED_TRACE(path.toStdString());
    m_ui->shown.clear();
    saveAsSampleOnto(path, true);
    const QStringList told = m_ui->texts(u("msgBox"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(u("保存できませんでした。"))) << told[0].toStdString();
    EXPECT_EQ(fileHash(sampleFile()), before);
    EXPECT_NE(shell::state().ShiftUnsaved, 0);
  }
}

}  // namespace
