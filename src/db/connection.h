#pragma once
// A connection to one database file. It runs the SQL texts the program
// writes (translated in access_sql), nests transactions as savepoints and
// keeps the last failure as (number, description).

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/variant.h"
#include "db/db_error.h"
#include "db/db_values.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

namespace catalog {
class Map;
}

// Values bound to the "?" placeholders of an SQL text, in order.
using Params = std::vector<vb::Variant>;

enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };

// How long every opening of a database file waits for a lock that another
// program holds while it writes.
constexpr int kBusyTimeoutMs = 200;

// The ends of a transaction at which an action given to whenEnded runs.
enum class Ending {
  Either,     // committed or rolled back: a box that tells of a failure
  Committed,  // committed only: a notice of what the change did, which a
              // rollback undoes with the rest
};

// Limits of the statements of a connection that runs a text from outside the
// program (a user's query), so that none runs away with the program.
struct RunLimits {
  // Asked every few thousand steps of SQLite's machine while a statement
  // runs: "" goes on, a text stops the statement (kErrCancelled, the text
  // its description). It may let pending window events run.
  std::function<QString()> check;
  long maxRows = 0;       // rows a query may read; 0: any
  qint64 maxBytes = 0;    // what they may take in memory, roughly; 0: any
  int maxValueBytes = 0;  // the longest text or blob a statement may make; 0: SQLite's own
};

// A result column: its name, declared type and, for a plain column, the
// table and column it comes from (through views too).
struct ColumnInfo {
  QString name;
  QString declaredType;
  ColumnKind kind = ColumnKind::Untyped;
  QString table;
  QString origin;
};

// The rows of a query, read whole.
struct QueryResult {
  std::vector<ColumnInfo> columns;
  std::vector<std::vector<vb::Variant>> rows;
  bool isQuery = false;  // false: an action statement ran
  // With keepStored set, `stored` holds each value exactly as the file has
  // it (to find the row again for an update).
  bool keepStored = false;
  std::vector<std::vector<vb::Variant>> stored;
};

// `began` runs as a change of a file begins, on any connection: a command's
// change (CommandChange) or a write, or a load that replaces the roster
// shown. The windows show then that the program is busy; none runs by
// default (the core alone, tests).
void OnChangeBegins(void (*began)());
// Runs what OnChangeBegins installed.
void ChangeBegins();

// While one lives, every open makes a new SQLite handle and no close keeps
// one idle (Connection::Close): for what watches each opening of a file
// through SQLite's own hooks, such as a stand-in for another program.
class NewHandlesOnly {
 public:
  NewHandlesOnly();
  ~NewHandlesOnly();
  NewHandlesOnly(const NewHandlesOnly&) = delete;
  NewHandlesOnly& operator=(const NewHandlesOnly&) = delete;
};

class Connection {
 public:
  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing database file; fails with kErrObjectOpen when this
  // connection is open already, and refuses an empty file (not a database)
  // and a file that cannot be written. Takes the file's lock (lock_file.h).
  bool Open(const QString& path);
  // Opens for reading only, to run SQL texts that come from outside the
  // program: such a connection refuses any statement that would write, and a
  // text holding a second statement.
  bool OpenReadOnly(const QString& path);
  // Creates a new, empty database file and opens it.
  bool Create(const QString& path);
  // Every statement of this open connection runs within the limits (a query
  // that reads more rows or bytes fails naming the limit); nullopt lifts
  // them.
  void setLimits(std::optional<RunLimits> limits);
  // Rolls back an unfinished transaction; closing a closed connection is a
  // no-op, and so is closing one kept open. The connection is closed for
  // every use, but SQLite's handle of the file may stay idle, for the next
  // open of the same file (see m_idle).
  void Close();
  // While kept open (a command's change of the file, db::CommandChange,
  // runs on it) a close leaves the connection open: a routine of the
  // command that closes every connection when it is done must not end the
  // change halfway. Kept open as often as asked, until ended as often.
  void keepOpen() { ++m_keptOpen; }
  void endKeepOpen() { --m_keptOpen; }
  bool keptOpen() const { return m_keptOpen > 0; }
  bool isOpen() const { return m_db != nullptr; }
  int State() const { return isOpen() ? adStateOpen : adStateClosed; }
  const QString& path() const { return m_path; }

  // Runs one statement of any kind (rows of a query are dropped).
  // `recordsAffected` receives the rows an action statement changed.
  bool Execute(const QString& sql, const Params& params = {}, long* recordsAffected = nullptr);
  // Runs one statement and reads the rows of a query into `result`.
  bool run(const QString& sql, const Params& params, QueryResult* result,
           long* recordsAffected = nullptr);
  // The same for a statement in SQLite's own dialect, untranslated.
  bool runNative(const QString& sql, const Params& params = {}, QueryResult* result = nullptr,
                 long* recordsAffected = nullptr);
  // Runs a query in SQLite's own dialect and hands each row to `row` as the
  // statement stands on it (read with sqlite3_column_*), no value made of
  // its columns: for a walk that compares many rows. `row` false stops the
  // walk. A failure is a failed read, as runNative's.
  using RowVisitor = std::function<bool(sqlite3_stmt* row)>;
  bool eachRow(const QString& sql, const Params& params, const RowVisitor& row);

  // The outermost level is a transaction, inner levels savepoints. BeginTrans
  // returns the new level (1 for the outermost), or -1 on failure. When
  // SQLite ends the transaction by itself (I/O error, full disk), every write
  // and commit fails until the caller has rolled back each level. A
  // transaction belongs to the command the user gave that began it
  // (common::GivenCommand): a savepoint or a write of another command
  // within it is refused (describeChangeOfAnother), so that no command's
  // writes go with another's. A commit that other programs' reads keep out
  // fails with describeReadersHold.
  long BeginTrans();
  bool CommitTrans();
  bool RollbackTrans();
  int transactionLevel() const { return m_level; }
  bool transactionLost() const { return m_lost; }
  // Detaches an attached database now, or, while a read of it within the
  // transaction keeps it locked, once the transaction ends.
  void detachWhenFree(const QString& schema);
  // Runs `action` once the writes made so far are committed: at once
  // outside a transaction, else when the outermost level commits; a
  // rollback of the level it was given in (or a close) drops it. For what
  // tells of a write, such as a line of log.txt, that must not outlive a
  // rollback.
  void whenCommitted(std::function<void()> action);
  // Runs `action` once no transaction is open: at once outside one, else
  // when the outermost level ends, committed or rolled back (or the
  // connection closed). For a box that tells of a failure within a
  // transaction: it waits for the user only once the file is free. Given
  // Ending::Committed, a rollback (or a close) of the outermost level drops
  // it: what it tells did not stand.
  void whenEnded(std::function<void()> action, Ending ending = Ending::Either);

  // Copies the live database to `targetPath` with the online backup.
  bool backupTo(const QString& targetPath);
  // Writes the database as this connection sees it, what its transaction
  // open has written included, to the file `targetPath` (made or emptied).
  bool writeImageTo(const QString& targetPath);
  // Reads the file's schema as the open does: false, with kErrFileInUse,
  // while another program holds the file for a write, and with SQLite's
  // failure otherwise; a failure is a failed read of the file
  // (noteFailedRead).
  bool checkReadable();

  const Error& error() const { return m_error; }
  // Records a failure here and as the layer's last error; returns false.
  bool fail(const Error& e);
  bool fail(long number, const QString& description) { return fail(Error{number, description}); }
  void clearError();
  // Maps the handle's current SQLite failure to the numbers callers test.
  bool failFromSqlite(const QString& context = {});
  // Fails as a statement that met an index of the file that is not what its
  // rows say: the indexes are made again from their tables once no
  // transaction is open (at once outside one), and the failure says so.
  bool failDamagedIndex();

  sqlite3* handle() const { return m_db; }
  // The catalogue's map of the open file as catalog::read keeps it; dropped
  // at a rollback and a close (kept with an idle handle, see m_idle).
  std::shared_ptr<const catalog::Map>& keptCatalog() { return m_catalog; }
  // Counts the closes: a recordset opened before the last close is closed too.
  long generation() const { return m_generation; }
  // Differs from every value it gave before once what the file holds may
  // have changed: another open, a write or rollback through this
  // connection, a commit by another one. Equal values: the same content.
  std::array<qint64, 4> contentStamp() const;
  // What was found of the file on this handle (an index that agrees with
  // its rows, index_check.h), by name, with SQLite's data_version then,
  // which moves with every commit of another connection to the file and
  // never with this handle's own. It stays with the handle while the
  // handle is kept idle.
  std::map<QString, qint64>& foundAt() { return m_foundAt; }

 private:
  bool openFile(const QString& path, bool create, bool readOnly = false);
  static int checkLimits(void* connection);
  // False, and failed, when the rows read so far pass the limits.
  bool withinLimits(size_t rows, qint64 bytes);
  bool refuseOutsideText(sqlite3_stmt* st, const char* tail);
  // A write that SQLite refused as busy was kept out by programs that read
  // the file (its commit waited for their reads), not by one that writes
  // it: no other connection holds the file's write lock.
  bool keptOutByReaders() const;
  // Tells the layer that the read of `sql` failed as m_error says; false.
  bool failedRead(const QString& sql);
  // After the read `failed` met damage (SQLITE_CORRUPT): true when, outside
  // a transaction, an index of the stored days was not what its rows say and
  // is made again, so that the read runs again; else false, the failure
  // recorded.
  bool remadeIndexesFor(sqlite3_stmt* failed);
  // runNative, each row handed to `visit` where one is given.
  bool runStatement(const QString& sql, const Params& params, QueryResult* result,
                    long* recordsAffected, const RowVisitor* visit);
  void clearCache();
  bool failLostTransaction();
  // Fails, naming the command whose transaction is open, when the one
  // running is another.
  bool refusesAnotherCommand();
  // The actions waiting for the level that ended to commit: kept for the
  // level around it, run when none is left, or dropped.
  void endLevel(bool committed);

  sqlite3* m_db = nullptr;
  QString m_path;
  int m_level = 0;
  bool m_readOnly = false;
  bool m_lost = false;   // SQLite ended the transaction that m_level counts
  uint64_t m_owner = 0;  // the command that began the transaction
  long m_generation = 0;
  qint64 m_openSerial = 0;  // unique to each open in the process
  qint64 m_writes = 0;      // statements that write, and rollbacks
  QHash<QString, sqlite3_stmt*> m_cache;
  std::shared_ptr<const catalog::Map> m_catalog;
  Error m_error;
  std::optional<RunLimits> m_limits;
  QString m_stopped;       // why the limits stopped the statement running
  int m_lengthLimit = -1;  // SQLite's own, while limits hold another
  // whenCommitted's actions, with the level each waits on.
  std::vector<std::pair<int, std::function<void()>>> m_whenCommitted;
  std::vector<std::pair<Ending, std::function<void()>>> m_whenEnded;
  // Runs the actions waiting for the transaction's end, those waiting for a
  // commit only when it `committed`.
  void runWhenEnded(bool committed);
  // An index found damaged is to be made again once no transaction is open.
  bool m_rebuildDue = false;
  int m_keptOpen = 0;
  QStringList m_toDetach;  // attached databases to detach when no transaction runs
  // The handle of the file closed last, with nothing open on it, kept for
  // the next open of that file: a new handle reads the schema of every
  // table again, hundreds of months' snapshots. Taken back only while the
  // path names the same file, untouched since (device, inode, size,
  // modification and change times); a file replaced or written by another
  // gets a new handle. It holds no lock, and the file's lock is released
  // at the close as ever.
  sqlite3* m_idle = nullptr;
  std::array<qint64, 7> m_idleFile{};
  std::shared_ptr<const catalog::Map> m_idleCatalog;  // the catalogue, taken back with it
  std::map<QString, qint64> m_foundAt;
  std::map<QString, qint64> m_idleFoundAt;  // taken back with it
  bool keepIdle();
  sqlite3* takeIdle(const QString& path, std::shared_ptr<const catalog::Map>* catalogue);
  void dropIdle();
};

}  // namespace db
