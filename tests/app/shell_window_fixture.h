#pragma once
// The control window beside the roster window on the period fixture (April
// 2024, five members), with scripted UI services.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

#include "app/control_form.h"
#include "common/text_file.h"
#include "qtui/table_windows.h"
#include "views/roster_window_fixture.h"

namespace apptest {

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
