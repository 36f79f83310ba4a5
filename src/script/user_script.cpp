/*
 * Runs the stored judging script for one candidate cell and turns its answer into a refusal, a
 * cancel, an error or an empty string. RunUserScript passes the cell to RunScriptCode, which
 * evaluates the built-in calls, adds the code to the shared engine and runs the function. Where
 * the conversion allows it, the values reach the script through a host function and compiled code
 * is reused; otherwise they are written into the text, which is compiled anew. Engine, conversion
 * and values live in state(), so lastConvertedScript() describes the latest consultation.
 */
#include "script/user_script.h"

#include "common/member_lookup.h"
#include "common/msg_box.h"
#include "common/period_days.h"
#include "common/period_state.h"
#include "common/setup_checks.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_format.h"
#include "common/vb_math.h"
#include "db/settings_store.h"
#include "script/builtin_conversion.h"
#include "script/script_state.h"

namespace script {

namespace {

const QString kError = QStringLiteral("##Error##");
const QString kCancel = QStringLiteral("##Cancel##");
const QString kRefused = QStringLiteral("スクリプトによる制限");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kAnswerRefuse = -1, kAnswerShow = -1001, kAnswerCancel = -9;

// The conversion of the stored script, made again only when the script
// or its language changed.
const ConvertedScript& convertedFor(const QString& lang, const QString& code) {
  ScriptState& s = state();
  if (!s.converted || s.converted->language != lang || s.converted->source != code) {
    s.converted = std::make_shared<ConvertedScript>(convertOnce(lang, code));
    // The compiled code belongs to the old conversion, and RunScriptCode compiles only when this
    // pointer is empty, so keeping it would run the former script.
    s.compiled.reset();
  }
  return *s.converted;
}

Engine& engine() {
  ScriptState& s = state();
  if (!s.ScriptCtl) {
    s.ScriptCtl = std::make_unique<Engine>(s.limits);
    // The converted code calls this with a call site's index and gets that site's value. The
    // values are looked up in state() at call time instead of being captured, so one registration
    // serves each later consultation.
    s.ScriptCtl->addFunction(kSiteHost, [](const std::vector<vb::Variant>& args) {
      const std::vector<vb::Variant>& values = state().consultation.values;
      const int site = args.empty() ? -1 : args[0].toLong();
      if (site < 0 || site >= static_cast<int>(values.size()))
        throw HostError{kErrInvalidCall, commonErrorDescription(kErrInvalidCall)};
      return values[site];
    });
  }
  return *s.ScriptCtl;
}

bool changesScanning(const QString& literal) {
  return literal.startsWith(u'"') &&
         (literal.contains(u'(') || literal.contains(u')') || literal.contains(u'\\'));
}

// Evaluates the call sites in order; false when a value would change how
// the text converts, so that the consultation must convert the text.
bool evaluateSites(const ConvertedScript& conv, const BuiltinCell& cell, Consultation& c) {
  c.literals.clear();
  c.values.clear();
  for (const CallSite& site : conv.sites) {
    // siteArgText gets the literals found so far, so a site's arguments can build on the sites
    // before it, and the order must stay.
    const BuiltinValue v = evaluateBuiltin(site.id, site.name, siteArgText(site, c.literals), cell,
                                           FailureReport::FirstBoxThenLog);
    c.literals.push_back(scriptLiteral(v, conv.vbs));
    // On this return literals is one longer than values; the caller then takes the textual way,
    // which uses neither.
    if (changesScanning(c.literals.back())) return false;
    c.values.push_back(scriptValue(v));
  }
  return true;
}

// The lines of a script numbered "000"; any line end counts, as in the engines.
QString numberedListing(const QString& text) {
  QString lines = text;
  // CR LF shrinks to one LF before lone CRs are changed, or it would count as two line ends;
  // "a\r\nb\rc" thus lists as three lines.
  lines.replace(kCrLf, QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', kCrLf);
  return common::AddLineNumbers(lines, QStringLiteral("000"));
}

QString hexOf(int32_t number) {
  return QString::number(static_cast<uint32_t>(number), 16).toUpper();
}

// The report of a failing script, with its position when the engine knew it.
void showErrorReport(const QString& lang, const QString& code, const QString& converted,
                     const ScriptError& error) {
  ScriptState& s = state();
  QString errorText = QString::number(error.number) + QStringLiteral("(x") + hexOf(error.number) +
                      QStringLiteral(") ") + error.description;
  if (!s.ScriptErrCode.isEmpty())
    errorText = QString::number(s.ScriptErrLine) + QStringLiteral("行 ") +
                QString::number(s.ScriptErrCol) + QStringLiteral("文字目 ") + kCrLf + errorText;
  const QString rule = QString(34, QChar(0x2015));
  const QString numbered = QStringLiteral("000");
  const QString report = QStringLiteral("language: ") + lang + kCrLf + errorText + kCrLf + rule +
                         kCrLf + numberedListing(code) + kCrLf + kCrLf + rule + kCrLf + kCrLf +
                         kCrLf + QStringLiteral(" 実行時のスクリプト内容") + kCrLf + rule + kCrLf +
                         numberedListing(converted) + kCrLf + rule;
  QString errorLine;
  if (!s.ScriptErrCode.isEmpty()) {
    const int at = report.indexOf(kCrLf + vb::Format(s.ScriptErrLine, numbered));
    if (at >= 0) {
      const int end = report.indexOf(kCrLf, at + 5);
      errorLine = report.mid(at, end < 0 ? -1 : end - at) + kCrLf;
    }
  }
  common::MyMsgBox(report, ui::vbOKOnly, QStringLiteral("スクリプト実行結果"), 600, 400, 0,
                   errorText, 255, errorLine, 0xFF00FF);
}

QString failed(const QString& lang, const QString& code, const QString& converted,
               ScriptError error, QString& convText) {
  ScriptState& s = state();
  s.ScriptErrLine = error.line;
  s.ScriptErrCol = error.column;
  // The number goes into the low 16 bits: error 13 at a known line gives 800A000D. An error
  // without a line leaves the text empty, which showErrorReport takes as no position, so these
  // fields must be set before it is called.
  s.ScriptErrCode = error.line > 0
                        ? hexOf(static_cast<int32_t>(0x800A0000u | (error.number & 0xFFFF)))
                        : QString();
  showErrorReport(lang, code, converted, error);
  // A caller asks for the converted script by passing a non-empty convText; an empty one is left
  // as it is.
  if (!convText.isEmpty()) convText = converted;
  return kError;
}

// The numeric reading of an answer; false for an answer that is no number.
bool answerNumber(const QString& answer, double* x) { return vb::parseNumber(answer, x); }

void showConverted(const QString& converted) {
  const int answer = common::MyMsgBox(
      QStringLiteral("Ok:毎回停止\r\nCancel:以降、実行中の表示停止無し\r\n-------------------------"
                     "\r\n\r\n") +
          converted,
      ui::vbOKCancel, QStringLiteral("変換後のスクリプト"),
      common::NullToZero(db::GetDt(db::keys::T_設定値::幅_MyMsgBox)),
      common::NullToZero(db::GetDt(db::keys::T_設定値::高_MyMsgBox)));
  if (answer == ui::vbCancel) state().ScriptErrStop = 0;
}

void checkWatch(int32_t memberRow, int day, int32_t shiftNo, const QString& answer,
                const QString& code) {
  const QString& watch = state().ScriptWatch;
  const QStringList parts = watch.split(u',');
  QString item[4];
  // Missing items stay empty, and an empty shift or answer matches any: "12,5" watches every shift
  // of member 12 on day 5, "12,5,3,-1" only shift 3 answered with -1.
  for (int i = 0; i < 4 && i < parts.size(); ++i) item[i] = parts[i];
  const int row = common::GetMemberRowFromId(vb::CLng(vb::Val(item[0])));
  if (row != memberRow || vb::Val(item[1]) != day) return;
  if (!item[2].isEmpty() && vb::Val(item[2]) != shiftNo) return;
  if (!item[3].isEmpty() && vb::Val(item[3]) != vb::Val(answer)) return;
  const QString abbr = common::GetShiftAbbr(shiftNo);
  QString header = kCrLf + QStringLiteral("Watch式　") + watch + QStringLiteral("    ID:") +
                   QString::number(common::GetMemberIdFromRow(memberRow)) + QStringLiteral(" 日:") +
                   QString::number(common::GetMonthDay(day));
  if (!item[2].isEmpty()) header += QStringLiteral(" 勤務:") + abbr;
  if (!item[3].isEmpty()) header += QStringLiteral(" 戻り値:") + answer;
  const QString numbered = QStringLiteral("000");
  const QString text =
      header + kCrLf + kCrLf + QStringLiteral("割当勤務=") + abbr + QStringLiteral(" 戻り値=") +
      answer + QStringLiteral("   以降の処理を「中止」しますか？") + kCrLf +
      QStringLiteral("-------------------------------------------------") + kCrLf + kCrLf +
      QStringLiteral("実行時スクリプト") + kCrLf + kCrLf + numberedListing(lastConvertedScript()) +
      kCrLf + kCrLf + QStringLiteral("--------------------------------------------") + kCrLf +
      kCrLf + QStringLiteral("オリジナルスクリプト") + kCrLf + kCrLf + numberedListing(code) +
      kCrLf + kCrLf + kCrLf;
  if (common::MyMsgBox(text, ui::vbYesNo, QStringLiteral("スクリプト実行状況"), 600, 500, 0,
                       QString(), -1, QString(), -1, QString(), -1, 1) == ui::vbYes)
    shell::state().StopFlag = -1;
}

}  // namespace

QString lastConvertedScript() {
  const ScriptState& s = state();
  // The literals are complete only when the consultation went through the call sites; a textual
  // one kept its finished text instead.
  if (s.consultation.textual || !s.converted) return s.consultation.text;
  return renderConverted(*s.converted, s.consultation.literals);
}

QString RunScriptCode(const QString& funcName, const QString& lang, const QString& script,
                      const BuiltinCell& cell, QString& convText) {
  Engine& e = engine();
  const ConvertedScript& conv = convertedFor(lang, script);
  ScriptState& s = state();
  Consultation& c = s.consultation;
  // A conversion without host calls skips evaluateSites altogether. When evaluateSites gives up
  // midway, the lambda below evaluates the calls anew.
  c.textual = !conv.hostCalls || !evaluateSites(conv, cell, c);
  if (c.textual) {
    c.text = ConvertBuiltinCalls(script, [&](const QString& name, const QString& args) {
      return scriptLiteral(
          evaluateBuiltin(builtinId(name), name, args, cell, FailureReport::FirstBoxThenLog),
          conv.vbs);
    });
  }
  if (e.language() != lang && !e.setLanguage(lang))
    return failed(lang, script, lastConvertedScript(), e.error(), convText);
  bool added = false;
  if (c.textual) {
    added = e.addCode(c.text);
  } else {
    // Compiled once per conversion and added at each consultation. After a compile error
    // s.compiled stays empty, the run is skipped, and e.error() still holds the compile error.
    if (!s.compiled) s.compiled = e.compile(conv.engineCode);
    added = s.compiled && e.addCode(*s.compiled);
  }
  vb::Variant answer;
  if (!added || !e.run(funcName, &answer)) {
    // A copy, because mapEnginePosition changes line and column in place: the engine ran
    // engineCode, while the report shows the rendered script. Textual code ran as shown and needs
    // no mapping.
    ScriptError error = e.error();
    if (!c.textual) mapEnginePosition(conv, c.literals, error.line, error.column);
    return failed(lang, script, lastConvertedScript(), error, convText);
  }
  if (!convText.isEmpty()) convText = lastConvertedScript();
  return answer.toString();
}

QString RunUserScript(int32_t useFlag, int32_t memberRow, int day, int32_t shiftNo,
                      vb::Variant* rawResult, QString& convText) {
  const model::PeriodState& p = model::period();
  if (useFlag == 0 || p.ScriptLang.isEmpty()) return QString();
  const QString funcName = convertedFor(p.ScriptLang, p.ScriptCode).function;
  if (funcName.isEmpty()) return QString();
  const BuiltinCell cell{memberRow, day, shiftNo, QString::number(shiftNo)};
  const QString answer = RunScriptCode(funcName, p.ScriptLang, p.ScriptCode, cell, convText);
  if (rawResult) *rawResult = answer;
  QString result;
  double x = 0;
  const bool numeric = answerNumber(answer, &x);
  // Answers of -1 and -1001 become kRefused and leave StopFlag alone, while an error and -9 also
  // set it. Other answers, 0 or some text for example, leave result empty, so the script restricts
  // nothing.
  if (answer == kError) {
    result = kError;
    shell::state().StopFlag = -1;
  } else if (numeric && (x == kAnswerRefuse || x == kAnswerShow)) {
    result = kRefused;
  } else if (numeric && x == kAnswerCancel) {
    result = kCancel;
    shell::state().StopFlag = -1;
  }
  if (numeric && x == kAnswerShow && state().ScriptErrStop != 0)
    showConverted(lastConvertedScript());
  // The watch compares the script's own answer, not result, so it also fires for answers that
  // restrict nothing.
  if (!state().ScriptWatch.isEmpty()) checkWatch(memberRow, day, shiftNo, answer, p.ScriptCode);
  return result;
}

}  // namespace script
