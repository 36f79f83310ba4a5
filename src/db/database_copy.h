#pragma once
// Copies of whole database files, made with SQLite's online backup so that
// a copy is a consistent database even while the file is in use, and the
// check that a file is a sound database of this program before it replaces
// the one the program works on.

#include <QString>
#include <functional>

namespace db {

// A copy of the database file `src` in a hidden temporary file of `folder`,
// with the source's last-modified time. It is removed with this object
// unless commit() gave it its name.
class DatabaseCopy {
 public:
  DatabaseCopy(const QString& src, const QString& folder);
  ~DatabaseCopy();
  DatabaseCopy(const DatabaseCopy&) = delete;
  DatabaseCopy& operator=(const DatabaseCopy&) = delete;

  // "" when the copy was made, else the error text.
  const QString& error() const { return m_error; }
  const QString& path() const { return m_path; }
  // Renames the copy to `dst` in the same folder, in one step: an existing
  // dst is refused unless `replace`, which swaps it atomically. Returns ""
  // or the error text.
  QString commit(const QString& dst, bool replace);

 private:
  QString m_path;
  QString m_error;
};

// Copies `src` to the new file `dst`; dst never holds a partial copy, and
// an existing one is refused. Returns "" or the error text.
QString CopyDatabaseFile(const QString& src, const QString& dst);

// "" when the file opens as SQLite, passes its integrity check and has
// every table that a database of this program always has; else the error
// text.
QString CheckDatabaseFile(const QString& path);

// Called after each step of a copy with the pages copied so far; returning
// false breaks the copy off as a failing disk would (tests). An empty hook
// removes it.
void setCopyStepHook(std::function<bool(int pagesCopied)> hook);

}  // namespace db
