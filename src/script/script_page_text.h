#pragma once
// What the script editor page does to its texts without a widget: the two
// templates of the judging function, the first line VBScript needs, the
// split of the function reference into entries, the commenting of a block
// of lines and where the comments lie.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace script {

// parts/script-functions.txt below the program's folder.
QString ScriptFunctionsPath();

// Language index of the page: 0 VBScript, 1 JavaScript.
QString ScriptTemplate(int lang);
// The text with "Option Explicit" and CR LF in front unless its first line
// already is that (letter case aside).
QString WithOptionExplicit(const QString& text);

// Entries of a reference text: an entry begins at a non-empty line that does
// not begin with a blank, a full-width blank or a tab. Only entries followed
// by another are stored, so the text's last block is never listed.
void SetScriptFuncList(QStringList& list, const QString& text);

// Comments (remove false) or uncomments the lines that the selection
// touches, lines split at CR LF; the mark is "//" for JavaScript, "'" for
// VBScript. A selection starting at 0 changes nothing. True when a line
// changed.
bool ToggleCommentBlock(QString& text, int selStart, int selLength, int lang, bool remove);

// Start and length of every comment of the text in the language (lines
// end at LF): VBScript "'" or "rem" after a blank to the line's end;
// JavaScript "//" to the line's end and one run from the first "/*" to the
// last "*/".
std::vector<std::pair<int, int>> ScriptCommentRanges(const QString& text, int lang);

}  // namespace script
