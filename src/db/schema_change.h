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

}  // namespace db
