#pragma once
// An error that reached the edge of a command or a window's handler: shown
// as the handlers show a run-time error (number, one blank, description,
// the OK button, the window's title) and written to log.txt.

#include <QString>
#include <exception>

namespace common {

// "number description" of an error in flight: a vb::Error as it is; memory
// running out as error 7; anything else as an internal error (51).
QString ErrorText(const std::exception_ptr& error);

// The box and the line of log.txt for an error whose handler ran in the
// window titled `title` (the program's title when empty). The log line is
// the text, two line breaks and the title; a log that cannot be written is
// passed over. An error reported while the box of another is up is only
// logged. Never throws.
void ReportError(const QString& text, const QString& title) noexcept;

// ReportError of the error in flight; call it inside a catch block.
void ReportCurrentError(const QString& title) noexcept;

}  // namespace common
