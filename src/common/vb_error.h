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
  errFileNotFound = 53,
  errFileExists = 58,
  errPermissionDenied = 70,
  errPathFileAccess = 75,
  errPathNotFound = 76,
  errInvalidPattern = 5017,
};

}  // namespace vb
