// Lays down the database the program is delivered with, as an installer
// would: make_first_db <path of shift_db.mde>. A database already there holds
// the user's data and is kept; the upgrade at open brings it up to date.

#include <QFileInfo>
#include <QString>
#include <cstdio>

#include "db/first_database.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_first_db <database file>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (QFileInfo::exists(path)) return 0;
  const QString error = db::createFirstDatabase(path);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "make_first_db: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
