#pragma once
// The control window beside the roster window on the period fixture (April
// 2024, five members), with scripted UI services.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <memory>

#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/shell_state.h"
#include "common/text_file.h"
#include "db/db_connections.h"
#include "qtui/table_windows.h"
#include "views/roster_window_fixture.h"
#include "views/stored_months_window.h"

namespace apptest {

// The months listed in the stored-months window of the control window's
// file menu, by their first day as listed; the window is closed.
inline QStringList storedMonths(app::frm勤務管理& control) {
  QStringList starts;
  qttest::whenShown<views::frm既存シフト読込>([&starts](views::frm既存シフト読込* window) {
    for (int i = 0; i < window->ListV->topLevelItemCount(); ++i)
      starts << window->ListV->topLevelItem(i)->text(1);
    QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
  return starts;
}

// The month starting on `start` clicked in the stored-months window of the
// control window's file menu, then 読み込み.
inline void loadStoredMonth(app::frm勤務管理& control, const QString& start) {
  bool listed = false;
  qttest::whenShown<views::frm既存シフト読込>([&](views::frm既存シフト読込* window) {
    QTreeWidget* list = window->ListV;
    const QList<QTreeWidgetItem*> items = list->findItems(start, Qt::MatchExactly, 1);
    listed = items.size() == 1;
    if (listed)
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(items[0]).center());
    QTest::mouseClick(listed ? window->cmd読み込み : window->cmd閉じる, Qt::LeftButton);
  });
  control.action(app::ctl::mnuシフト表読込)->trigger();
  qttest::settle();
  EXPECT_TRUE(listed) << start.toStdString();
  ASSERT_EQ(db::CnOpen(), 0);
}

// "作成例に保存(名前を付けて)" of debug mode, the file dialog taken with the
// name it offers: the path chosen.
inline QString saveAsSample(app::frm勤務管理& control) {
  shell::state().DebugMode = -1;
  control.InitMenu(false);
  QString chosen;
  qttest::whenModal<QFileDialog>([&chosen](QFileDialog* d) {
    chosen = d->selectedFiles().value(0);
    QMetaObject::invokeMethod(d, "accept");
  });
  control.action(app::ctl::mnu作成例に保存)->trigger();
  qttest::settle();
  return chosen;
}

class ShellWindow : public viewstest::RosterWindow {
 protected:
  void SetUp() override {
    RosterWindow::SetUp();
    if (HasFatalFailure()) return;
    w = std::make_unique<app::frm勤務管理>();
  }
  void TearDown() override {
    w.reset();
    RosterWindow::TearDown();
  }
  // The lines of a file of the log folder; none when it is missing.
  QStringList logLines(const QString& name) const {
    return textfile::readLines(m_dir.path() + QStringLiteral("/log/") + name);
  }
  // The texts of one kind shown, with their titles: "title|text".
  QStringList boxes(const QString& kind) {
    QStringList out;
    for (const auto& s : m_ui->shown)
      if (s.kind == kind) out << s.title + u'|' + s.text;
    return out;
  }

  std::unique_ptr<app::frm勤務管理> w;
};

// Every CSV window that opens while it lives: its text is kept and the
// window closed.
class CsvWindows {
 public:
  CsvWindows() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* csv = qobject_cast<qtui::CsvViewerWindow*>(QApplication::activeModalWidget())) {
        texts << csv->txtData->toPlainText();
        shot = csv->grab().toImage();
        csv->close();
      }
    });
    m_timer.start(5);
  }
  QStringList texts;
  QImage shot;  // of the last window

 private:
  QTimer m_timer;
};

}  // namespace apptest
