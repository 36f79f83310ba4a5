#pragma once
// Text searches of the VBScript function library. They run in time linear
// in the length of the text searched whatever the texts hold (two-way
// matching), so that a search is charged by the characters it reads.

#include <QString>
#include <QStringView>

namespace script::vbs {

// Where `needle` first occurs in `text` at or after `from`, or -1.
qsizetype findText(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs);
// Where `needle` last occurs in `text` starting at or before `last`, or -1.
qsizetype findLastText(QStringView text, QStringView needle, qsizetype last,
                       Qt::CaseSensitivity cs);

}  // namespace script::vbs
