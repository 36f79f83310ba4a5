#include "script/vbs_errors.h"

#include "common/vb_error.h"

namespace script::vbs {

QString errorDescription(int32_t number) {
  switch (number) {
    case kInvalidCall:
      return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case kArrayFixed:
      return QStringLiteral("この配列は固定されているか、一時的にロックされています。");
    case kDivByZero:
      return QStringLiteral("0 で除算しました。");
    case kTypeMismatch:
      return QStringLiteral("型が一致しません。");
    case kProcNotFound:
      return QStringLiteral("Sub または Function が定義されていません。");
    case kInvalidNull:
      return QStringLiteral("Null の使い方が不正です。");
    case kObjectRequired:
      return QStringLiteral("オブジェクトがありません。");
    case kCannotCreate:
      return QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。");
    case kNoSuchMember:
      return QStringLiteral("オブジェクトでサポートされていないプロパティまたはメソッドです。");
    case kWrongArgCount:
      return QStringLiteral("引数の数が一致していません。");
    case kNotCollection:
      return QStringLiteral("オブジェクトはコレクションではありません。");
    case kUndefinedVar:
      return QStringLiteral("変数が定義されていません。");
    case kIllegalAssign:
      return QStringLiteral("代入が不正です。");
    case kSyntax:
      return QStringLiteral("構文エラーです。");
    case kExpectedLParen:
      return QStringLiteral("'(' がありません。");
    case kExpectedRParen:
      return QStringLiteral("')' がありません。");
    case kExpectedIdent:
      return QStringLiteral("識別子がありません。");
    case kExpectedEquals:
      return QStringLiteral("'=' がありません。");
    case kExpectedIf:
      return QStringLiteral("'If' がありません。");
    case kExpectedTo:
      return QStringLiteral("'To' がありません。");
    case kExpectedEnd:
      return QStringLiteral("'End' がありません。");
    case kExpectedFunction:
      return QStringLiteral("'Function' がありません。");
    case kExpectedSub:
      return QStringLiteral("'Sub' がありません。");
    case kExpectedThen:
      return QStringLiteral("'Then' がありません。");
    case kExpectedWend:
      return QStringLiteral("'Wend' がありません。");
    case kExpectedLoop:
      return QStringLiteral("'Loop' がありません。");
    case kExpectedNext:
      return QStringLiteral("'Next' がありません。");
    case kExpectedCase:
      return QStringLiteral("'Case' がありません。");
    case kExpectedSelect:
      return QStringLiteral("'Select' がありません。");
    case kExpectedExpr:
      return QStringLiteral("式がありません。");
    case kExpectedStatement:
      return QStringLiteral("ステートメントがありません。");
    case kExpectedEndOfStatement:
      return QStringLiteral("ステートメントの末尾が不正です。");
    case kExpectedInteger:
      return QStringLiteral("整数の定数がありません。");
    case kExpectedWhileUntil:
      return QStringLiteral("'While' または 'Until' がありません。");
    case kIdentifierTooLong:
      return QStringLiteral("識別子が長すぎます。");
    case kInvalidNumber:
      return QStringLiteral("数値が不正です。");
    case kInvalidChar:
      return QStringLiteral("不正な文字です。");
    case kUnterminatedString:
      return QStringLiteral("文字列定数が終了していません。");
    case kInvalidExit:
      return QStringLiteral("'Exit' ステートメントが不正です。");
    case kNameRedefined:
      return QStringLiteral("名前が二重に定義されています。");
    case kParenOnSubCall:
      return QStringLiteral("Sub を呼び出すときにかっこは使用できません。");
    case kExpectedLiteral:
      return QStringLiteral("リテラル定数がありません。");
    case kExpectedIn:
      return QStringLiteral("'In' がありません。");
    case kOutOfMemory:
    case kOutOfStack:
    case kBudgetExceeded:
      return commonErrorDescription(number);
    default:  // numbers the rest of the program shares, and a script's own
      return vb::errorDescription(number);
  }
}

RuntimeError runtimeError(int32_t number, const QString& name) {
  QString text = errorDescription(number);
  if (!name.isEmpty()) text += QStringLiteral(": '") + name + u'\'';
  return RuntimeError{number, text};
}

}  // namespace script::vbs
