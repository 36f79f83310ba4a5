#pragma once
// Copies of whole database files, made with SQLite's online backup so that
// a copy is a consistent database even while the file is in use, and the
// check that a file is a sound database of this program before it replaces
// the one the program works on.

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace db {

// A copy of the database file `src` in a hidden temporary file of `folder`,
// with the source's last-modified time. It is removed with this object
// unless commit() gave it its name. `asIs` copies the file's bytes as they
// are, for a file that SQLite cannot read and that no one writes meanwhile.
class DatabaseCopy {
 public:
  DatabaseCopy(const QString& src, const QString& folder, bool asIs = false);
  ~DatabaseCopy();
  DatabaseCopy(const DatabaseCopy&) = delete;
  DatabaseCopy& operator=(const DatabaseCopy&) = delete;

  // "" when the copy was made, else the error text.
  const QString& error() const { return m_error; }
  const QString& path() const { return m_path; }
  // Renames the copy to `dst` in the same folder, in one step: an existing
  // dst is refused unless `replace`, which swaps it atomically and gives the
  // copy its mode. Returns "" or the error text.
  QString commit(const QString& dst, bool replace);

 private:
  QString m_path;
  QString m_error;
};

// Copies `src` to the new file `dst` (as DatabaseCopy does); dst never holds
// a partial copy, and an existing one is refused. Returns "" or the error
// text.
QString CopyDatabaseFile(const QString& src, const QString& dst, bool asIs = false);

// What a check judges of a file beyond its soundness. With `tables` empty
// the file is judged as the program's database: it has every table that a
// database of this program always has, and the columns that the program
// reads as dates or numbers are declared and filled so. With `tables`
// given it is judged as the source of an import of those tables: it is a
// roster database (it has T_PrimeData and T_勤務表), and those of the
// imported tables that it has pass the column test, their texts fitting
// their columns too; with `snapshots` so do its month snapshots, each as
// the table it copies. The program's own
// month snapshots are judged when a stored month is loaded (SnapshotDamage),
// never at the start or a restore: a damaged one reaches no live table.
struct ImportedTables {
  QStringList tables;
  bool snapshots = false;
};

// "" when the file opens as SQLite, passes SQLite's check of its pages and
// rows (for the program's database its quick check, which seeks no entry of
// an index against its row, and then each index of the stored days compared
// with the rows whole (StaleRosterIndexes); the source of an import its
// whole integrity check) and holds what the program reads, as `imported`
// says. Else the error text, one line that names the file. With
// `staleIndexes` given, the indexes of the stored days that disagree with
// their rows are listed there instead of refusing the file, and nothing
// after that comparison is judged: the caller makes them again
// (RebuildIndexes) and checks the file again. The start, the opening of a roster file, a restore
// and the imports judge a database by this one test. SQLite's findings on a
// damaged file, many lines, go to `findings` when given (for the log), else
// "". A file that another program keeps locked for writing longer than the
// program's connections wait is in use (kErrFileInUse), not damaged; a path
// longer than the file system takes is said so. A file that a program
// killed in the middle of a write left with its journal is judged as SQLite
// opens it: the journal is played back first, under the program's hold
// (ExclusiveHold), and one that cannot be (no write reaches the file) is
// refused saying so. `daysAtMidnight`, when
// given, learns whether a column of days holds a day at 00:00:00 (another
// program's writing, which the check takes): found in the pass that judges
// the dates, at no cost of its own.
QString CheckDatabaseFile(const QString& path, const ImportedTables& imported = {},
                          QString* findings = nullptr, bool* daysAtMidnight = nullptr,
                          QStringList* staleIndexes = nullptr);
// True for a verdict on what the file holds (no database, damaged, no
// roster database), which a sound copy in its place mends; any other (in
// use, not reached) may be of a sound file.
bool IsContentVerdict(const QString& verdict);
// True for a verdict that another program has the file open or is writing
// it (kErrFileInUse).
bool IsInUseVerdict(const QString& verdict);

// The file taken for this program alone while the object lives: an
// exclusive transaction, begun within the time the program's connections
// wait for a lock, that keeps every other program from reading or writing
// it. A file that another program reads or writes meanwhile is in use: the
// program's next write to it would fail, and a file put in its place would
// leave that program working on one no longer there.
// A file that SQLite reads in WAL mode (its header says so, or a WAL lies
// beside it) is taken with the file's own exclusive lock, which every other
// connection to it keeps away as long as it is open, reading or not; once
// taken, what was committed in its WAL is written into the file and the WAL
// emptied. Its mode stays as it was.
class ExclusiveHold {
 public:
  explicit ExclusiveHold(const QString& path);
  ~ExclusiveHold();
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;

  // The in-use verdict (kErrFileInUse) when another program reads or
  // writes the file, else "" (also for a file that SQLite cannot take for
  // another reason: the check of the file names that).
  const QString& inUse() const { return m_inUse; }
  // The file is taken, and holds whatever was committed to it.
  bool held() const { return m_db != nullptr; }
  // A file taken in WAL mode goes back to SQLite's rollback journal, which
  // the program writes, and its WAL goes; the hold stays. "" (also for a
  // file not taken in WAL mode) or SQLite's error.
  QString leaveWalMode();

 private:
  sqlite3* m_db = nullptr;
  bool m_wal = false;
  QString m_inUse;
};

// What SQLite keeps beside a database file: its rollback journal, its WAL
// and the WAL's index, as suffixes of the file's name.
const QStringList& SideFileSuffixes();

// The columns that the program reads as dates or numbers: declared
// otherwise, a save by date would match no stored row and store every row
// twice, and a shift number would be read from text. Returns
// "table.column" of the first of `tables` (every table of the schema when
// empty) that the open database declares otherwise, or "" (also when its
// schema cannot be read: that is damage, not a type). A month's snapshot
// among `tables` is judged as the table it copies.
QString MistypedColumn(sqlite3* db, const QStringList& tables = {});

// What the open database holds in the columns of `tables` (as
// MistypedColumn takes them) that the program cannot read: a declared type
// as MistypedColumn finds it ("table.column の型が正しくありません"), a
// number column holding no whole number ("… に数値でない値があります") or
// a column that the schema declares a date holding no date in the stored
// form ("… に日付でない値があります"); of tables named, also one that
// cannot be read ("… を読み込めません (why)"), a settings table (or its
// month's copy) without its row, which would take the period and the
// settings away ("202604_T_PrimeData に行がありません"), a month's copy of
// the members, the shift types or the weekday conditions without a row
// while the live table holds some ("202604_T_名簿 に行がありません"), and a
// text longer than its column of the schema takes, which every save refuses
// ("… に n 文字を超える値があります (key: 'text')"); "" when none. One walk
// a table judges its numbers and dates.
QString DamagedColumn(sqlite3* db, const QStringList& tables = {});

// Removes the hidden copies of `folder` that a copy broken off by the end of
// the program left behind (never in use: no copy runs while the program
// starts). Returns "" or the error text of the first that stays.
QString RemoveStaleCopies(const QString& folder);

// Called after each step of a copy with the pages copied so far (a copy of
// the bytes counts pages of 4096 bytes); returning false breaks the copy off
// as a failing disk would (tests). An empty hook removes it.
void setCopyStepHook(std::function<bool(int pagesCopied)> hook);

}  // namespace db
