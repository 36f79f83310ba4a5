#pragma once
// The database password. SQLite has none: a salted PBKDF2 hash of it is kept
// in the database itself (it does not encrypt the file). A database without
// a hash opens with any password.

#include <QString>
#include <optional>

#include "db/connection.h"

namespace db {

// Nullopt, here and below, when the database cannot be read (the error on
// `cn`): a file that cannot be read has no password that lets it in.
std::optional<bool> hasDbPassword(Connection& cn);
// True when the database has no password or `password` is it.
std::optional<bool> dbPasswordMatches(Connection& cn, const QString& password);
// Stores the hash of a new password; an empty one removes the password.
bool setDbPassword(Connection& cn, const QString& password);

}  // namespace db
