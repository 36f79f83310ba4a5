#pragma once
// A run-time error raised to the caller by the routines that have no error
// trap of their own: an error number and its description.

#include <QString>
#include <stdexcept>

namespace vb {

class Error : public std::runtime_error {
 public:
  Error(int number, const QString& description)
      : std::runtime_error(QString::number(number).append(u' ').append(description).toStdString()),
        m_number(number),
        m_description(description) {}

  int number() const { return m_number; }
  const QString& description() const { return m_description; }
  // The form in which routines report a failure: number, one blank, description.
  QString text() const { return QString::number(m_number) + u' ' + m_description; }

 private:
  int m_number;
  QString m_description;
};

// Error numbers of the file routines.
enum ErrorNumber : int {
  errOverflow = 6,
  errSubscriptRange = 9,
  errFileNotFound = 53,
  errDeviceIO = 57,
  errFileExists = 58,
  errTooManyFiles = 67,
  errPermissionDenied = 70,
  errPathFileAccess = 75,
  errPathNotFound = 76,
  errInvalidPattern = 5017,
};

// The description that goes with an error number of the list above.
inline QString errorDescription(int number) {
  switch (number) {
    case errOverflow:
      return QStringLiteral("オーバーフローしました。");
    case errSubscriptRange:
      return QStringLiteral("インデックスが有効範囲にありません。");
    case errFileNotFound:
      return QStringLiteral("ファイルが見つかりません。");
    case errDeviceIO:
      return QStringLiteral("デバイス I/O エラーです。");
    case errFileExists:
      return QStringLiteral("既に同名のファイルが存在しています。");
    case errTooManyFiles:
      return QStringLiteral("ファイルが多すぎます。");
    case errPermissionDenied:
      return QStringLiteral("書き込みできません。");
    case errPathFileAccess:
      return QStringLiteral("パス名が無効です。");
    case errPathNotFound:
      return QStringLiteral("パスが見つかりません。");
    case errInvalidPattern:
      return QStringLiteral("正規表現の構文が正しくありません。");
    default:
      return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
  }
}

// "number description" for an error number of the list above.
inline QString errorText(int number) {
  return QString::number(number) + u' ' + errorDescription(number);
}

// Raises the error of that number with its description.
[[noreturn]] inline void raise(int number) { throw Error(number, errorDescription(number)); }

}  // namespace vb
