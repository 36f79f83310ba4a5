/*
 * Works on the script editor's texts as plain strings. Lines are split and joined at CR LF, so a
 * lone LF starts no new line, except in ScriptCommentRanges, whose patterns go by LF.
 * ScriptTemplate takes every language index but 0 as JavaScript, ToggleCommentBlock every index
 * but 1 as VBScript, and ScriptCommentRanges finds nothing for an index other than 0 and 1.
 */
#include "script/script_page_text.h"

#include <QRegularExpression>

#include "common/paths.h"
#include "common/shell_state.h"

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c) { return c == u' ' || c == QChar(0x3000) || c == u'\t'; }

}  // namespace

QString ScriptFunctionsPath() {
  return paths::join(paths::join(shell::state().MyPath, QStringLiteral("parts")),
                     QStringLiteral("script-functions.txt"));
}

QString ScriptTemplate(int lang) {
  const QStringList vbs{QStringLiteral("function JudgeKinmu()  '勤務可能判定"),
                        QString(),
                        QStringLiteral("'--- スクリプト開始  ---"),
                        QString(),
                        QString(),
                        QStringLiteral("\t'ここにスクリプトを記述します。"),
                        QString(),
                        QString(),
                        QStringLiteral("'--- スクリプト終わり --"),
                        QString(),
                        QStringLiteral("end function")};
  const QStringList js{QStringLiteral("function JudgeKinmu(){ // 勤務可能判定"),
                       QString(),
                       QStringLiteral("//--- スクリプト開始 ----"),
                       QString(),
                       QString(),
                       QStringLiteral("\t//ここにスクリプトを記述します。"),
                       QString(),
                       QString(),
                       QStringLiteral("//--- スクリプト終わり --"),
                       QString(),
                       QStringLiteral("}")};
  return (lang == 0 ? vbs : js).join(kCrLf);
}

QString WithOptionExplicit(const QString& text) {
  const QString first = text.section(kCrLf, 0, 0);
  if (first.compare(QStringLiteral("Option Explicit"), Qt::CaseInsensitive) == 0) return text;
  return QStringLiteral("Option Explicit") + kCrLf + text;
}

void SetScriptFuncList(QStringList& list, const QString& text) {
  list.clear();
  QString entry;
  for (const QString& line : text.split(kCrLf)) {
    // A line at the left margin closes the entry gathered so far, while empty and indented lines
    // join it. The lines "A", " x", "B" store one entry, "A" and " x" each with its CR LF, at the
    // moment "B" is met.
    if (!line.isEmpty() && !isBlank(line.front()) && !entry.isEmpty()) {
      list << entry;
      entry.clear();
    }
    entry += line + kCrLf;
  }
}

bool ToggleCommentBlock(QString& text, int selStart, int selLength, int lang, bool remove) {
  if (selStart <= 0) return false;
  const QString mark = lang == 1 ? QStringLiteral("//") : QStringLiteral("'");
  // Counting the line ends before a position gives the index of its line. In "a\r\nb\r\nc" a
  // selection from 3 of length 4 gives first 1 and last 2; with length 3 it ends on b's own line
  // end, and the -1 keeps last at 1, so line c is not touched.
  const int first = text.left(selStart).count(kCrLf);
  const int last = text.left(selStart + std::max(0, selLength - 1)).count(kCrLf);
  QStringList lines = text.split(kCrLf);
  bool changed = false;
  for (int i = first; i <= last && i < lines.size(); ++i) {
    QString& line = lines[i];
    if (!remove) {
      line.prepend(mark);
      changed = true;
      continue;
    }
    int k = 0;
    while (k < line.size() && isBlank(line[k])) ++k;
    // The mark is looked for after the indentation, which stays, and only one is taken off, so a
    // line commented twice remains a comment.
    if (line.mid(k).startsWith(mark)) {
      line.remove(k, mark.size());
      changed = true;
    }
  }
  text = lines.join(kCrLf);
  return changed;
}

std::vector<std::pair<int, int>> ScriptCommentRanges(const QString& text, int lang) {
  using RE = QRegularExpression;
  static const RE vbApostrophe(QStringLiteral("(?:^|(?<=\\s))'.+$"), RE::MultilineOption);
  static const RE vbRem(QStringLiteral("(?:^|(?<=\\s))rem.+$"),
                        RE::MultilineOption | RE::CaseInsensitiveOption);
  static const RE jsLine(QStringLiteral("//.+$"), RE::MultilineOption);
  static const RE jsBlock(QStringLiteral("/\\*[\\s\\S]+\\*/"));
  std::vector<const RE*> patterns;
  if (lang == 0) patterns = {&vbApostrophe, &vbRem};
  if (lang == 1) patterns = {&jsLine, &jsBlock};
  std::vector<std::pair<int, int>> ranges;
  // The ranges come pattern by pattern, not sorted by position, and may overlap: in "'a rem b"
  // both VBScript patterns match.
  for (const RE* re : patterns) {
    auto it = re->globalMatch(text);
    while (it.hasNext()) {
      const auto m = it.next();
      int length = static_cast<int>(m.capturedLength());
      // A CR before the LF belongs to the line end, not to the comment.
      if (length > 0 && text[m.capturedStart() + length - 1] == u'\r') --length;
      ranges.emplace_back(static_cast<int>(m.capturedStart()), length);
    }
  }
  return ranges;
}

}  // namespace script
