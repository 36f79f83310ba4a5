#pragma once
// The start-up check for an unpacked folder whose set-up has not run, and a
// few small routines that many windows share.

#include <QString>

#include "common/variant.h"

namespace common {

// False when no set-up program ("セットアップ.*") lies beside the program.
// True when "setup_log.txt" is there, in debug mode, or when no control file
// is missing. Otherwise asks whether to go on: No ends the program at once,
// Yes gives false.
bool ChkSetupRun();
// One line (CR LF) per file of "parts/ocxs" that the system folder lacks;
// "" when none is missing or the folder is absent.
QString GetMissingOcx();
// Every line prefixed with its number (from 1) in `numberFormat` and a blank.
QString AddLineNumbers(const QString& text, const QString& numberFormat);
// Display width: the CP932 bytes of the value's text.
long ByteLen(const vb::Variant& value);
// True when the text is not empty and holds only the digits 0 to 9.
bool IsDigits(const QString& text);
// The first date of the period.
vb::Date GetBaseStartDate();

}  // namespace common
