#pragma once
// 作成日・動作設定 with June picked on 日付設定 and the window left open,
// while the user goes on working in it and beside it: the commands of that
// time as a user gives them, what each tells when it is done (or why it is
// refused: the roster shown is not the file's period until the window has
// closed), and what the file holds afterwards, read back by another
// connection.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

#include "app/beside_steps.h"
#include "app/raw_rows_steps.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "model/period_load.h"
#include "settings/holiday_table_tab.h"
#include "settings/raw_data_tab.h"
#include "support/other_writer.h"

namespace apptest {

// What is done while the window stays open after the pick.
enum class WhileOpen {
  Nothing,
  Store,          // the roster window's right-click シフト表保存: refused
  PrevUpdate,     // 前期勤務: 101's 30 April double-clicked for an entry: refused
  MonthLoad,      // a stored-months window beside it: April, 読み込み
  HolidayUpdate,  // tab 祝日表: 祝日表アップデート of a file with 2026/06/15
  RawEdit,        // tab 全勤務データ, April, 102: 30 April typed over with 3, Enter
  RawDelete,  // tab 全勤務データ, April, 102: 表示データを全て削除, both questions OK
};
struct WhileOpenRow {
  const char* name;
  WhileOpen step;
};
inline void PrintTo(const WhileOpenRow& r, std::ostream* os) { *os << r.name; }
inline const WhileOpenRow kWhileOpen[] = {
    {"Store", WhileOpen::Store},         {"PrevUpdate", WhileOpen::PrevUpdate},
    {"MonthLoad", WhileOpen::MonthLoad}, {"HolidayUpdate", WhileOpen::HolidayUpdate},
    {"RawEdit", WhileOpen::RawEdit},     {"RawDelete", WhileOpen::RawDelete},
};
// The steps that write the file while the window is open.
inline const WhileOpenRow kWritingSteps[] = {
    {"MonthLoad", WhileOpen::MonthLoad},
    {"HolidayUpdate", WhileOpen::HolidayUpdate},
    {"RawEdit", WhileOpen::RawEdit},
    {"RawDelete", WhileOpen::RawDelete},
};
// A step on the roster window: refused while the period picked is not
// loaded, the box saying that closing the window loads it.
inline bool refusedWhileOpen(WhileOpen step) {
  return step == WhileOpen::Store || step == WhileOpen::PrevUpdate;
}

// How the settings window is closed: as ever, or while another program
// holds a read of the file, or writes it.
enum class Close { Normally, WhileRead, WhileWritten };
inline const char* closeName(Close c) {
  switch (c) {
    case Close::Normally:
      return "ClosedNormally";
    case Close::WhileRead:
      return "ClosedWhileRead";
    case Close::WhileWritten:
      return "ClosedWhileWritten";
  }
  return "";
}

// The rows of `sql` on the file at `path`, fields joined by "|", as another
// program reads it: a journal that a killed program left is played back
// first, as at the next start.
inline QStringList fileRows(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  QStringList rows;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return {QStringLiteral("cannot open")};
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
    rows << QString::fromUtf8(sqlite3_errmsg(db));
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    QStringList fields;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    rows << fields.join(u'|');
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// While it lives, the first shift picker that comes up is noted and
// answered: `shift` taken from its list and Ok, or キャンセル when none is
// given. One that never comes up leaves nothing waiting for the next test.
class PickerWatch {
 public:
  explicit PickerWatch(QString shift = {}) : m_shift(std::move(shift)) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* p = dynamic_cast<conditions::frm入力_略称*>(QApplication::activeModalWidget());
      if (!p) return;
      m_timer.stop();
      m_shown = true;
      if (m_shift.isEmpty()) {
        QTest::mouseClick(p->Cmd[1], Qt::LeftButton);
        return;
      }
      qttest::pickFromList(p->cmb勤務名リスト, m_shift);
      QTest::mouseClick(p->Cmd[0], Qt::LeftButton);
    });
    m_timer.start();
  }
  PickerWatch(const PickerWatch&) = delete;
  PickerWatch& operator=(const PickerWatch&) = delete;
  bool shown() const { return m_shown; }

 private:
  QString m_shift;
  QTimer m_timer;
  bool m_shown = false;
};

class PeriodPickSteps : public BesideChanges {
 public:
  static constexpr int kHolidayTab = 4;
  static constexpr int kRawTab = 5;

  // What the file holds of the period, the stored days, the holidays and
  // the holiday list.
  QString period() const {
    return fileRows(m_folder.sampleWard(),
                    "SELECT 作成年, 作成月, 月日数, 基準開始日, 作成開始日 FROM T_PrimeData")
        .join(u';');
  }
  QStringList days() const {
    return fileRows(m_folder.sampleWard(),
                    "SELECT ID, substr(日付, 1, 10), 勤務No, 予約 FROM T_勤務表 ORDER BY ID, 日付");
  }
  QStringList holidays() const {
    return fileRows(m_folder.sampleWard(),
                    "SELECT substr(日付, 1, 10), 祝日名 FROM T_祝日表 ORDER BY 日付");
  }
  QString holidayListStart() const {
    return fileRows(m_folder.sampleWard(), "SELECT substr(min(d), 1, 10) FROM T_休日リスト")
        .join(u';');
  }

  // The sample ward as the steps find it: May stored once, the roster window
  // shown, a stored-months window beside it for a month load.
  void prepare(WhileOpen step) {
    startAndOpenTheSample();
    if (HasFatalFailure()) return;
    ASSERT_NE(roster(), nullptr);
    storeByMenu();
    ASSERT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")));
    if (step == WhileOpen::MonthLoad) openStoredMonths();
    if (step == WhileOpen::HolidayUpdate) {
      QFile f(holidayFile());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QStringLiteral("2026/06/15\t臨時休日\r\n").toUtf8());
    }
    qttest::settle();
    m_ui->shown.clear();
  }
  QString holidayFile() const { return m_folder.path(QStringLiteral("holidays.txt")); }

  // 作成日・動作設定 opened from the control window on 日付設定, June picked
  // from the month list; `whileOpen` runs with the window left open, then
  // `close` closes it.
  void pickJuneAndLeaveOpen(const std::function<void(settings::frm動作設定*)>& whileOpen,
                            const std::function<void(settings::frm動作設定*)>& close) {
    pickAndLeaveOpen(6, whileOpen, close);
  }
  // The same with month `month` picked.
  void pickAndLeaveOpen(int month, const std::function<void(settings::frm動作設定*)>& whileOpen,
                        const std::function<void(settings::frm動作設定*)>& close) {
    db::SetDt(db::keys::T_基本設定::動作設定タブNo, 1);
    EXPECT_TRUE(qttest::useOpenedWindow<settings::frm動作設定>(
        m_window->action(app::ctl::mnu作成日設定), [&](settings::frm動作設定* window) {
          QComboBox* months = window->date->cmb月;
          const int at = months->findText(QString::number(month));
          months->setCurrentIndex(at);
          emit months->activated(at);
          qttest::settle();
          whileOpen(window);
          close(window);
        }));
    qttest::settle();
  }

  // June picked, the window closed while another program writes the file:
  // the reload fails, and May stays shown; with `candidates`, the candidate
  // list of a best-candidate run of May stays open beside it.
  void failTheReload(bool candidates = false) {
    prepare(WhileOpen::Nothing);
    if (HasFatalFailure()) return;
    ASSERT_NE(roster(), nullptr);
    if (candidates) prepareCandidates();
    if (HasFatalFailure()) return;
    std::optional<testsupport::OtherWriter> other;
    pickJuneAndLeaveOpen([](settings::frm動作設定*) {},
                         [&](settings::frm動作設定* window) {
                           other.emplace(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
                           QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
                         });
    other.reset();
    qttest::settle();
    ASSERT_EQ(model::period().RosterMonth, 5);
    ASSERT_EQ(model::FilePeriodNotShown(), QStringLiteral("2026年6月"));
    m_ui->shown.clear();
  }

  // The day cells of 前期勤務.
  static QStringList pastCells() {
    const grid::Grid& g = model::sheets().flxPast10;
    QStringList texts;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
      for (int c = g.fixedCols(); c < g.cols(); ++c) texts << g.text(r, c);
    return texts;
  }

  // Another program's hold of the file for a close `close`, in `other`
  // (none for a close as ever).
  void holdForClose(Close close, std::optional<testsupport::OtherWriter>& other) const {
    if (close == Close::WhileRead)
      other.emplace(m_folder.sampleWard(), "BEGIN; SELECT count(*) FROM T_勤務表");
    if (close == Close::WhileWritten) other.emplace(m_folder.sampleWard(), "BEGIN EXCLUSIVE");
  }

  // Whether the step was refused in one box that says how to go on.
  bool toldRefused() {
    const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
    return told.size() == 1 &&
           told[0].contains(QStringLiteral("「作成日・動作設定」の画面を閉じると、2026年6月を"
                                           "読み込みます。"));
  }
  // Member `id`'s last day of 前期勤務 double-clicked for an entry, as the
  // user does: whether the shift picker came up (早 is then picked, or 遅
  // where the day shows 早, Ok).
  bool tryPrevEntry(const QString& id) {
    qtui::GridView* view = pastView();
    const grid::Grid& g = view->grid();
    view->refresh();
    const int row = pastRowOf(g, id);
    const QPoint at = view->cellRect(row, g.cols() - 1).center();
    const PickerWatch picker(g.text(row, g.cols() - 1) == u"早" ? QStringLiteral("遅")
                                                                : QStringLiteral("早"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    qttest::settle();
    return picker.shown();
  }

  // 閉じる of the window, its question answered OK, while another program
  // reads the file or writes it as `close` says: `other` holds it until it
  // is reset.
  void closeWindow(settings::frm動作設定* window, Close close,
                   std::optional<testsupport::OtherWriter>& other) {
    holdForClose(close, other);
    m_ui->msgBoxAnswers = {ui::vbOK};
    QTest::mouseClick(window->cmdClose[0], Qt::LeftButton);
  }

  // Whether the step told the user it is done.
  bool toldDone(WhileOpen step) {
    const QStringList told = m_ui->texts(QStringLiteral("msgBox"));
    switch (step) {
      case WhileOpen::Nothing:
        return false;
      case WhileOpen::Store:
        return told.contains(QStringLiteral("保存完了！"));
      case WhileOpen::HolidayUpdate:
        return told.contains(QStringLiteral("更新完了！"));
      case WhileOpen::PrevUpdate:
      case WhileOpen::MonthLoad:
      case WhileOpen::RawEdit:
      case WhileOpen::RawDelete:
        return m_shownDone;
    }
    return false;
  }

  // The step given as a user gives it.
  void give(WhileOpen step, settings::frm動作設定* window) {
    m_shownDone = false;
    m_ui->shown.clear();
    switch (step) {
      case WhileOpen::Nothing:
        return;
      case WhileOpen::Store:
        return storeFromRoster();
      case WhileOpen::PrevUpdate:
        EXPECT_FALSE(tryPrevEntry(QStringLiteral("101"))) << "no entry is taken";
        EXPECT_FALSE(roster()->picMain->cmd先月データ保存->isEnabled());
        return;
      case WhileOpen::MonthLoad:
        loadFromStoredMonths(m_storedMonths, QStringLiteral("2026/04/01"));
        m_shownDone = model::period().RosterMonth == 4 && !m_storedMonths;
        return;
      case WhileOpen::HolidayUpdate: {
        ASSERT_TRUE(window->selectTab(kHolidayTab));
        auto* tab = dynamic_cast<settings::HolidayTableTab*>(window->tab(kHolidayTab));
        ASSERT_NE(tab, nullptr);
        const QString path = holidayFile();
        qttest::whenModal<QFileDialog>([path](QFileDialog* d) {
          d->selectFile(path);
          QMetaObject::invokeMethod(d, "accept");
        });
        m_ui->msgBoxAnswers = {ui::vbOK};
        QTest::mouseClick(tab->cmdUpdate, Qt::LeftButton);
        qttest::settle();
        m_ui->msgBoxAnswers.clear();
        return;
      }
      case WhileOpen::RawEdit:
      case WhileOpen::RawDelete: {
        QTableView* grid = rawRowsOf102InApril(window);
        if (HasFatalFailure()) return;
        if (step == WhileOpen::RawEdit) {
          const int at = rowShowing(grid, QStringLiteral("102"), QStringLiteral("2026-04-30"));
          ASSERT_GE(at, 0);
          clickCell(grid, at, columnOf(grid, QStringLiteral("勤務No")));
          grid->setFocus();
          QTest::keyClick(grid, Qt::Key_3);
          QWidget* editor = grid->indexWidget(grid->currentIndex());
          QTest::keyClick(editor ? editor : grid, Qt::Key_Return);
          qttest::settle();
          m_shownDone = grid->model()
                                ->index(at, columnOf(grid, QStringLiteral("勤務No")))
                                .data()
                                .toString() == u"3" &&
                        m_ui->texts(QStringLiteral("msgBox")).isEmpty();
        } else {
          auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(kRawTab));
          m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
          QTest::mouseClick(tab->cmdDelete, Qt::LeftButton);
          qttest::settle();
          m_ui->msgBoxAnswers.clear();
          m_shownDone = m_ui->titles(QStringLiteral("msgBox")) ==
                        QStringList({QStringLiteral("削除確認"), QStringLiteral("再確認"),
                                     QStringLiteral("表示中のシフトについて")});
        }
        return;
      }
    }
  }

  // What the file holds after the step, given what it held before it
  // (`daysBefore`, `holidaysBefore`) with June picked (`june`): the step's
  // own change and nothing else.
  void expectTheStepsWriteAlone(WhileOpen step, const QStringList& daysBefore,
                                const QStringList& holidaysBefore, const QString& june) {
    QStringList written, holidaysWritten;
    QString periodNow = june;
    const auto replaced = [&](const QString& key, const QString& shift) {
      for (const QString& row : daysBefore)
        if (row.startsWith(key))
          written << u'-' + row << u'+' + key + shift + u'|' + row.section(u'|', 3);
    };
    switch (step) {
      case WhileOpen::Nothing:
      case WhileOpen::Store:
      case WhileOpen::PrevUpdate:
        break;
      case WhileOpen::MonthLoad:
        periodNow = fileRows(m_folder.sampleWard(),
                             "SELECT 作成年, 作成月, 月日数, 基準開始日, 作成開始日 FROM "
                             "[202604_T_PrimeData]")
                        .join(u';');
        break;
      case WhileOpen::HolidayUpdate:
        holidaysWritten << QStringLiteral("+2026-06-15|臨時休日");
        break;
      case WhileOpen::RawEdit:
        replaced(QStringLiteral("102|2026-04-30|"), QStringLiteral("3"));
        break;
      case WhileOpen::RawDelete:
        for (const QString& row : daysBefore)
          if (row.startsWith(QStringLiteral("102|2026-04-"))) written << u'-' + row;
        break;
    }
    EXPECT_EQ(changes(daysBefore, days()), written);
    EXPECT_EQ(changes(holidaysBefore, holidays()), holidaysWritten);
    EXPECT_EQ(period(), periodNow);
  }

  static QString memberName(int id) {
    return common::GetMemberNameFromRow(common::GetMemberRowFromId(id));
  }

  // The tab 全勤務データ over April, member 102 chosen: its grid.
  QTableView* rawRowsOf102InApril(settings::frm動作設定* window) {
    EXPECT_TRUE(window->selectTab(kRawTab));
    auto* tab = dynamic_cast<settings::RawDataTab*>(window->tab(kRawTab));
    EXPECT_NE(tab, nullptr);
    if (!tab) return nullptr;
    tab->DTP_全勤務データ[0]->setDate(QDate(2026, 4, 1));
    tab->DTP_全勤務データ[1]->setDate(QDate(2026, 4, 30));
    qttest::settle();
    QComboBox* members = tab->cmb_全勤務データ_氏名;
    const int member = members->findData(102);
    EXPECT_GE(member, 0);
    members->setCurrentIndex(member);
    emit members->activated(member);
    qttest::settle();
    QTableView* grid = tab->DataGrid_全勤務データ;
    EXPECT_EQ(tab->lblCount->text(), QStringLiteral("30")) << "102's 30 days of April";
    return grid;
  }

  bool m_shownDone = false;
};

}  // namespace apptest
