#pragma once
// Built-in calls in a judging script: finding them, replacing them by their
// values, and the converted form that is made once per script text, whose
// call sites ask a host function for values evaluated per candidate cell.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/variant.h"
#include "script/script_builtin.h"

namespace script {

// The built-in name that ends head (case ignored) and stands alone there:
// head is the name, or the character before it is neither an ASCII letter
// nor a double quote. "" when none.
QString FindBuiltinName(const QString& head, const QStringList& names);

// The script text that the value of a call becomes: a value that reads
// wholly as a number as that number, true and false as they are, any other
// text (and every text value) as a string literal of the language, so that
// stored text never becomes code.
QString scriptLiteral(const BuiltinValue& value, bool vbs);
// The value a host function hands the script for the same value.
vb::Variant scriptValue(const BuiltinValue& value);

// The text that replaces one call: its name as the list spells it and its
// argument text with the inner calls already replaced.
using CallEvaluator = std::function<QString(const QString& name, const QString& argText)>;

// Replaces every built-in call by its value, inner calls first, pass after
// pass until a pass replaces nothing. A backslash before a name becomes the
// marker "27ZZ" and leaves the call as written; a call without its closing
// parenthesis stays, and ends every pass there.
QString ConvertBuiltinCalls(const QString& text, const CallEvaluator& evaluate);

// Per character: true inside a comment or a string literal.
std::vector<bool> outsideCodeMask(const QString& text, bool vbs);
// The function to run: JudgeKinmu when a header outside comments defines
// it, else the first such header's name ("function", blanks, the name up to
// its "(", a ")" later on the line; case ignored). "" when none.
QString findJudgingFunction(const QString& code, bool vbs);

// One call site of the converted form: argText holds the inner calls as
// markers of earlier sites.
struct CallSite {
  int id = -1;
  QString name;
  QString argText;
};

// The stored script converted once. Values of the sites, evaluated in
// their order, give the same calls and the same converted text as the
// replacement of the text itself. hostCalls is false when a call site
// stands where a host call would not mean its value (in a comment or a
// string, glued to a name or a number): the text is then converted anew
// at every consultation.
struct ConvertedScript {
  QString language;
  QString source;
  bool vbs = false;
  QString function;
  std::vector<CallSite> sites;
  QString shape;  // the converted text with the sites as markers
  bool hostCalls = false;
  QString engineCode;  // shape with host calls in place of the markers
};
ConvertedScript convertOnce(const QString& language, const QString& source);

// The host function that the engine code calls with a site's number.
extern const QString kSiteHost;

// The sites' literals in order of evaluation; a site's argument text gets
// the literals of the sites it holds.
QString siteArgText(const CallSite& site, const std::vector<QString>& literals);
// The converted text for the literals of a consultation.
QString renderConverted(const ConvertedScript& script, const std::vector<QString>& literals);
// Line and column of the engine code as line and column of the converted
// text (a place inside a host call maps to the start of its value).
void mapEnginePosition(const ConvertedScript& script, const std::vector<QString>& literals,
                       int& line, int& column);

}  // namespace script
