/*
 * Builds the database layer's errors as a number with a Japanese description, and recognises them
 * later by number or, where several refusals share kErrUnspecified, by their text as well. It also
 * keeps the most recent error, a count of failed writes, and two nesting depths that the guard
 * classes raise and lower. noteFailedRead consults those depths to decide whether a failure is a
 * failed write, an expected answer or a failed read to report.
 */
#include "db/db_error.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include "common/failed_reads.h"

namespace db {

namespace {
Error g_last;
long g_failedWrites = 0;
int g_missingIsAnswer = 0;
int g_readsOfAWrite = 0;

// The table or query a text reads first, for telling a user (also behind
// the brackets of a join, quoted or not); the text itself, shortened, when
// none is named. A pragma reads the file's own list of tables.
QString readObjectName(const QString& source) {
  const QString text = source.trimmed();
  // The quoted and bracketed forms come first so that a name holding spaces is taken whole:
  // "SELECT * FROM ([Staff List] INNER JOIN ..." captures "[Staff List]", and the brackets are
  // stripped at the end.
  static const QRegularExpression from(
      QStringLiteral(R"(\bfrom[\s(]+("[^"]+"|\[[^\]]+\]|[^\s;,()]+))"),
      QRegularExpression::CaseInsensitiveOption);
  if (text.startsWith(QLatin1String("pragma "), Qt::CaseInsensitive))
    return QStringLiteral("ファイルのテーブル構成");
  QString name = text;
  if (text.contains(u' ')) {
    const QRegularExpressionMatch m = from.match(text);
    name = m.hasMatch() ? m.captured(1) : text.left(80);
  }
  return name.remove(u'[').remove(u']').remove(u'"');
}
}  // namespace

// Extended SQLite codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
// is 5, SQLITE_BUSY.
bool isLockCode(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

QString Error::text() const { return QString::number(number) + u' ' + description; }

namespace {
const QRegularExpression& numbered() {
  // Undoes the form of Error::text: an optional minus, digits and one space at the very start.
  // "3021 text" matches, "3021" alone does not.
  static const QRegularExpression re(QStringLiteral("^(-?[0-9]+) "));
  return re;
}
}  // namespace

QString InWords(const QString& text) {
  const QRegularExpressionMatch m = numbered().match(text);
  return m.hasMatch() ? text.mid(m.capturedLength()) : text;
}

Error ErrorOfText(const QString& text) {
  const QRegularExpressionMatch m = numbered().match(text);
  return {m.hasMatch() ? m.captured(1).toLong() : kErrNone, InWords(text)};
}

// Only the texts for a missing table and a file in use insert `detail`; the syntax error and
// unlisted numbers such as kErrUnspecified return it whole, and the other numbers ignore it.
QString describe(long number, const QString& detail) {
  switch (number) {
    case kErrNone:
      return {};
    case kErrObjectClosed:
      return QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。");
    case kErrObjectOpen:
      return QStringLiteral("オブジェクトが開いている場合は、操作は許可されません。");
    case kErrNoCurrentRecord:
      return QStringLiteral(
          "BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
          "要求された操作には、現在のレコードが必要です。");
    case kErrItemNotFound:
      return QStringLiteral(
          "要求された名前、または序数に対応する項目がコレクションで見つかりません。");
    case kErrNotUpdatable:
      return QStringLiteral(
          "現在のレコードセットは更新をサポートしていません。"
          "これはプロバイダの制限か、または選択されているロックの種類の制限である可能性があります"
          "。");
    case kErrInvalidArgument:
      return QStringLiteral("引数が間違った型、許容範囲外、または競合しています。");
    case kErrNoTable:
      return QStringLiteral(
                 "入力テーブルまたはクエリ '%1' が見つかりませんでした。"
                 "存在していること、およびその名前のスペルが正しいことを確認してください。")
          .arg(detail);
    case kErrParamNotOptional:
      return QStringLiteral("1 つ以上の必要なパラメータの値が設定されていません。");
    case kErrIntegrityViolation:
      return QStringLiteral(
          "インデックス、主キー、またはリレーションシップで値が重複しているか、"
          "主キーが空なので、テーブルを変更できませんでした。");
    case kErrCantConvertValue:
      return QStringLiteral("抽出条件でデータ型が一致しません。");
    case kErrErrorsInCommand:
      return detail.isEmpty() ? QStringLiteral("SQL ステートメントの構文エラーです。") : detail;
    case kErrRowNotFound:
      return QStringLiteral(
          "更新する行が見つかりません。最後に読み込まれた後で値が変更された可能性があります。");
    case kErrCancelled:
      return QStringLiteral("操作は取り消されました。");
    case kErrFileInUse:
      return QStringLiteral(
                 "'%1' は使用中です。ほかのプログラムが書き込みを終えてから、"
                 "もう一度実行して下さい。")
          .arg(detail);
    case kErrErrorsOccurred:
      return QStringLiteral(
          "複数ステップの操作でエラーが発生しました。各状態の値を確認してください。");
    default:
      return detail.isEmpty() ? QStringLiteral("予期しないエラーです。") : detail;
  }
}

QString describeNullKey() {
  return QStringLiteral("インデックスまたは主キーには Null 値を使用できません。");
}

QString describeBusy() { return QStringLiteral("データベースは他のユーザーによって使用中です。"); }

QString describeRefusedAfterFailedRead() {
  return QStringLiteral("この操作で読み込めなかったデータがあるため、書き込みませんでした。");
}

bool refusedAfterFailedRead(const Error& e) {
  return e.number == kErrUnspecified && e.description == describeRefusedAfterFailedRead();
}

QString describeReadersHold() {
  return QStringLiteral(
      "ほかのプログラムがこのファイルを読み込み中のため、変更をファイルに書き込めませんでした。");
}

// kErrFileInUse is enough by itself, which also covers the different wording of openElsewhere;
// kErrUnspecified is shared with other failures, so there the text must decide.
bool heldElsewhere(const Error& e) {
  return e.number == kErrFileInUse ||
         (e.number == kErrUnspecified && e.description == describeBusy());
}

bool heldByReaders(const Error& e) {
  return e.number == kErrUnspecified && e.description == describeReadersHold();
}

QString describeChangeOfAnother(const QString& holder) {
  return QStringLiteral(
             "「%1」がこのファイルを変更している途中のため、書き込めません。"
             "「%1」を終えてから、もう一度行って下さい。")
      .arg(holder.isEmpty() ? QStringLiteral("ほかの操作") : holder);
}

// The holder's name varies, so the test looks for the fixed pieces around it; rewording
// describeChangeOfAnother means changing these pieces too.
bool isChangeOfAnother(const Error& e) {
  return e.number == kErrUnspecified &&
         e.description.endsWith(QStringLiteral("を終えてから、もう一度行って下さい。")) &&
         e.description.contains(QStringLiteral("がこのファイルを変更している途中のため"));
}

Error openElsewhere(const QString& path) {
  return {kErrFileInUse,
          QStringLiteral("'%1' はほかのプログラムが開いています。"
                         "そのプログラムがこのファイルを閉じてから、もう一度実行して下さい。")
              .arg(path)};
}

QString describeTooLong(const QString& field, int size) {
  return QStringLiteral("フィールド '%1' には %2 文字までしか入力できません。")
      .arg(field)
      .arg(size);
}

// The reference shows whatever failure is set later; a caller that needs this one must copy it
// first.
const Error& lastError() { return g_last; }
void setLastError(const Error& e) { g_last = e; }
void clearLastError() { g_last = Error{}; }

void noteFailedRead(const QString& source, const Error& e, bool inUse, const QString& missing) {
  // Tested first: inside a ReadsOfAWrite even a missing table counts as a failed write, whether or
  // not a MissingTableIsAnAnswer is alive.
  if (g_readsOfAWrite > 0) {
    countFailedWrite();
    return;
  }
  if (!missing.isEmpty()) {
    if (g_missingIsAnswer == 0)
      common::NoteFailedRead(missing, e.description, common::ReadFailure::Missing);
    return;
  }
  common::NoteFailedRead(
      readObjectName(source), e.description,
      inUse || e.number == kErrFileInUse ? common::ReadFailure::InUse : common::ReadFailure::Other);
}

bool isReadText(const QString& sql) {
  const QString text = sql.trimmed();
  // A single word is taken as a table or query name; blank text reads nothing.
  if (!text.contains(u' ')) return !text.isEmpty();
  for (const char* verb : {"select", "transform", "with", "pragma"})
    if (text.startsWith(QLatin1String(verb), Qt::CaseInsensitive)) return true;
  return false;
}

// A count rather than a flag lets guards nest: the end of the inner one takes 2 to 1, and the
// outer still applies.
MissingTableIsAnAnswer::MissingTableIsAnAnswer() { ++g_missingIsAnswer; }
MissingTableIsAnAnswer::~MissingTableIsAnAnswer() { --g_missingIsAnswer; }

ReadsOfAWrite::ReadsOfAWrite() { ++g_readsOfAWrite; }
ReadsOfAWrite::~ReadsOfAWrite() { --g_readsOfAWrite; }

// The count only rises, so a step compares its value before and after its writes instead of
// testing for zero.
long failedWrites() { return g_failedWrites; }
void countFailedWrite() { ++g_failedWrites; }

}  // namespace db
