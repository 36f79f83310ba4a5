#pragma once
// Statements that SQLite has no single form for: SELECT … INTO keeping the
// declared types, a table created without columns, columns added or changed,
// and primary keys added or dropped (the table is rebuilt in a transaction
// and its copy checked before the old one goes).

#include "db/access_sql.h"
#include "db/connection.h"

namespace db {

bool runSchemaChange(Connection& cn, const access_sql::Statement& s, const Params& params,
                     long* recordsAffected);

// Empties the table of a SELECT … INTO and copies the query's rows into it,
// when the table is exactly what that statement would create: the outcome of
// dropping it and copying anew, without changing the schema (a change makes
// every kept statement prepare again). False when it does not apply or
// failed; the table is then as it was.
bool refillCopy(Connection& cn, const access_sql::Statement& s, const Params& params);

}  // namespace db
