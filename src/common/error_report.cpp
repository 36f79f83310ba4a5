#include "common/error_report.h"

#include <QScopedValueRollback>
#include <new>

#include "common/log_files.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_error.h"

namespace common {

namespace {

constexpr int kErrOutOfMemory = 7;
constexpr int kErrInternal = 51;

}  // namespace

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const vb::Error& e) {
    return e.text();
  } catch (const std::bad_alloc&) {
    return QString::number(kErrOutOfMemory) + QStringLiteral(" メモリが不足しています。");
  } catch (const std::exception& e) {
    return QString::number(kErrInternal) + QStringLiteral(" 内部エラーです。(") +
           QString::fromLocal8Bit(e.what()) + u')';
  } catch (...) {
    return QString::number(kErrInternal) + QStringLiteral(" 内部エラーです。");
  }
}

void ReportError(const QString& text, const QString& title) noexcept {
  // Events run while the box waits: a timer that fails again meanwhile is
  // only logged, so boxes do not pile up.
  static bool showing = false;
  try {
    const QString shownTitle = title.isEmpty() ? shell::state().AppTitle : title;
    WriteLogQuiet(text + QStringLiteral("\r\n\r\n") + shownTitle);
    if (showing) return;
    const QScopedValueRollback shown(showing, true);
    ui::services().msgBox(text, ui::vbOKOnly, shownTitle);
  } catch (...) {
    // The report itself failed (a box that raised): the log has what it
    // could take, and the caller's window goes on.
  }
}

void ReportCurrentError(const QString& title) noexcept {
  QString text;
  try {
    text = ErrorText(std::current_exception());
  } catch (...) {
    text = QString::number(kErrInternal) + QStringLiteral(" 内部エラーです。");
  }
  ReportError(text, title);
}

}  // namespace common
