#pragma once
// What a test needs to give input while the program is busy: the program's
// own services (its real message boxes, its own running of events), a hand
// that answers each box as a user does, and a statement of the program's
// file at which the input is given (a slow disk keeps the program there).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/db_connections.h"
#include "qtui/msg_box_window.h"
#include "qtui/qt_ui_services.h"

namespace apptest {

// Runs `give` once, within the first statement of the file at `path` for
// which `when` holds, on every connection the program has to it now or
// opens from now on: what a user gives while that statement keeps the
// program waiting.
class AtAStatement {
 public:
  using When = std::function<bool(sqlite3_stmt*, const char* sql)>;
  AtAStatement(const QString& path, When when, std::function<void()> give)
      : m_path(QFileInfo(path).canonicalFilePath()),
        m_when(std::move(when)),
        m_give(std::move(give)) {
    EXPECT_EQ(armed(), nullptr) << "one at a time";
    armed() = this;
    if (sqlite3* open = db::Cn().handle()) follow(open);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&AtAStatement::opened));
  }
  ~AtAStatement() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&AtAStatement::opened));
    for (sqlite3* db : m_followed) sqlite3_trace_v2(db, 0, nullptr, nullptr);
    armed() = nullptr;
  }
  AtAStatement(const AtAStatement&) = delete;
  AtAStatement& operator=(const AtAStatement&) = delete;

  bool given() const { return m_given; }

 private:
  static AtAStatement*& armed() {
    static AtAStatement* at = nullptr;
    return at;
  }
  static int opened(sqlite3* db, const char**, const void*) {
    if (AtAStatement* at = armed()) at->follow(db);
    return SQLITE_OK;
  }
  void follow(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || QFileInfo(QString::fromUtf8(file)).canonicalFilePath() != m_path) return;
    m_followed.push_back(db);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &AtAStatement::traced, this);
  }
  static int traced(unsigned event, void* self, void* p, void* x) {
    auto* at = static_cast<AtAStatement*>(self);
    if (event == SQLITE_TRACE_CLOSE) {
      std::erase(at->m_followed, static_cast<sqlite3*>(p));
      return 0;
    }
    if (!at->m_given && at->m_when(static_cast<sqlite3_stmt*>(p), static_cast<const char*>(x))) {
      at->m_given = true;
      at->m_give();
    }
    return 0;
  }

  // Every open makes a new handle, which the watch follows.
  db::NewHandlesOnly m_newHandles;
  QString m_path;
  When m_when;
  std::function<void()> m_give;
  std::vector<sqlite3*> m_followed;
  bool m_given = false;
};

// Answers every modal box as a user does, with a click on a button:
// 保存確認 (whether to store the roster shown) with いいえ, the others with
// OK or はい (the first button of the program's own window). The boxes'
// "title|text".
class BoxAnswerer {
 public:
  BoxAnswerer() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* up = QApplication::activeModalWidget();
      if (!up || !up->isVisible() || up == m_answering) return;
      QAbstractButton* button = nullptr;
      if (auto* box = qobject_cast<QMessageBox*>(up)) {
        told << box->windowTitle() + u'|' + box->text();
        if (box->windowTitle() == u"保存確認") button = box->button(QMessageBox::No);
        for (const auto yes : {QMessageBox::Ok, QMessageBox::Yes})
          if (!button) button = box->button(yes);
        if (!button) button = box->defaultButton();
      } else if (auto* window = qobject_cast<qtui::MsgBoxWindow*>(up)) {
        told << window->windowTitle() + u'|' +
                    (window->plainBox() ? window->plainBox()->toPlainText() : QString());
        button = window->button(0);
      }
      if (!button) return;
      m_answering = up;
      QTest::mouseClick(button, Qt::LeftButton);
    });
    m_timer.start();
  }
  QStringList told;

 private:
  QTimer m_timer;
  QPointer<QWidget> m_answering;
};

}  // namespace apptest
