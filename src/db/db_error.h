#pragma once
// Errors of the database layer as (number, description) pairs, with the
// numbers and texts that callers test. Every object keeps its own last
// error; lastError() is the most recent failure of any of them (the layer's
// "Err").

#include <QString>

namespace db {

// Error numbers, as the callers compare them.
enum ErrorNumber : long {
  kErrNone = 0,
  kErrObjectClosed = 3704,               // operation on a closed object
  kErrObjectOpen = 3705,                 // the object is already open
  kErrNoCurrentRecord = 3021,            // BOF or EOF is True, or the row was deleted
  kErrItemNotFound = 3265,               // no field of that name or position
  kErrNotUpdatable = 3251,               // read-only or forward-only recordset
  kErrInvalidArgument = 3001,            // argument of a wrong kind or out of range
  kErrUnspecified = -2147467259,         // E_FAIL: locked, cannot open, I/O
  kErrErrorsInCommand = -2147217900,     // DB_E_ERRORSINCOMMAND: syntax, exists
  kErrNoTable = -2147217865,             // DB_E_NOTABLE: no such table or query
  kErrParamNotOptional = -2147217904,    // unknown name read as a parameter
  kErrIntegrityViolation = -2147217873,  // duplicate or empty key
  kErrCantConvertValue = -2147217913,    // data type mismatch
  kErrErrorsOccurred = -2147217887,      // a step of an update failed
  kErrRowNotFound = -2147217864,         // the row to update is no longer there
  kErrFileInUse = 3045,                  // another program holds the file while it writes
  kErrCancelled = 3712,                  // the statement was stopped within its limits
};

struct Error {
  long number = kErrNone;
  QString description;

  bool ok() const { return number == kErrNone; }
  // "number description", the form that routines return as their result.
  QString text() const;
};

// An error text as routines return it ("number description"), for a box
// that tells the user why in words: its description. A text that begins
// with no number stays as it is.
QString InWords(const QString& text);
// The error of such a text, its number 0 when it begins with none.
Error ErrorOfText(const QString& text);

// True for SQLite's result codes (extended ones too) of a file that another
// connection holds locked.
bool isLockCode(int code);

// Standard descriptions of the numbers above; `detail` names the object
// (table, column, field, file) where the text has one.
QString describe(long number, const QString& detail = {});

// The text of the refusal of a Null in a key column (under kErrUnspecified).
QString describeNullKey();
// The text of a statement that met the lock of another program writing the
// file (under kErrUnspecified).
QString describeBusy();
// The text of a write refused because a read of the command running
// failed before it (under kErrUnspecified): what it would write may come
// from what could not be read.
QString describeRefusedAfterFailedRead();
bool refusedAfterFailedRead(const Error& e);
// The text of a commit that other programs reading the file kept from
// writing it (under kErrUnspecified): their reads hold the file, and
// nothing of the transaction was written.
QString describeReadersHold();
// True for an error that another program holding the file caused (a
// statement that met its lock; the file open there, kErrFileInUse):
// waiting for that program may help.
bool heldElsewhere(const Error& e);
// True for a commit that other programs' reads kept out (describeReadersHold):
// waiting for them may help.
bool heldByReaders(const Error& e);
// The refusal of a write of one command while another command's change of
// the file is open (under kErrUnspecified): `holder` names that command.
QString describeChangeOfAnother(const QString& holder);
bool isChangeOfAnother(const Error& e);
// The text of the refusal of a text longer than its column (under
// kErrErrorsOccurred): the field and the most characters it holds.
QString describeTooLong(const QString& field, int size);

// The refusal of a database file that another program has open (it holds
// the file's lock): in use, under kErrFileInUse, as one being written.
Error openElsewhere(const QString& path);

// The most recent failure of any connection or recordset.
const Error& lastError();
void setLastError(const Error& e);
void clearLastError();

// A read that failed (a query, a table or saved query opened, the
// catalogue read) moves the stamp's counter of failed reads
// (common::NoteFailedRead): `source` is the table, query or SQL text read,
// `e` the failure, `inUse` when another program holds the file, `missing`
// the table or query the file lacks ("" when none is). Every reader of the
// layer calls it; no caller needs to.
void noteFailedRead(const QString& source, const Error& e, bool inUse, const QString& missing);
// True for a text that reads: a SELECT, TRANSFORM, WITH or PRAGMA, or the
// name of a table or saved query.
bool isReadText(const QString& sql);

// While one lives, a table or query the file lacks is an answer of the
// probe that asked for it, not a failed read; any other failure still is.
class MissingTableIsAnAnswer {
 public:
  MissingTableIsAnAnswer();
  ~MissingTableIsAnAnswer();
  MissingTableIsAnAnswer(const MissingTableIsAnAnswer&) = delete;
  MissingTableIsAnAnswer& operator=(const MissingTableIsAnAnswer&) = delete;
};

// While one lives, the reads run are a write's own (finding and checking
// the row it writes, reading it back): one that fails fails the write and
// counts as a failed write, not as a failed read of what a command uses.
class ReadsOfAWrite {
 public:
  ReadsOfAWrite();
  ~ReadsOfAWrite();
  ReadsOfAWrite(const ReadsOfAWrite&) = delete;
  ReadsOfAWrite& operator=(const ReadsOfAWrite&) = delete;
};

// Counts the writes to a database file that failed (a statement that
// changes it, a commit), so that a step that wrote can tell whether all of
// it was stored before it reports success.
long failedWrites();
void countFailedWrite();

}  // namespace db
