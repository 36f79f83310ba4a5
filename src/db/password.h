#pragma once
// The password file DbPass under the data root: the database password kept
// scrambled behind a marker and random filler. (The database checks it
// against its own hash, db_password.h.)

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "common/variant.h"

namespace db {

// The scrambler's fixed seed (its own generator, independent of the
// program's random series).
constexpr long kScrambleSeed = 730465;

// For positions i = 1..n, the two positions (1-based) exchanged at step i.
std::vector<std::pair<int, int>> MakeSwapTable(long seed, int n);
QString ScrambleText(long seed, const QString& text);
QString UnscrambleText(long seed, const QString& text);

// The unscrambled text of the file, or Empty when it is missing or empty.
vb::Variant ReadScrambledFile(const QString& path);
// Writes the file anew in one step: a write broken off leaves it as it was.
// Returns "" or the error text.
QString WriteScrambledFile(const QString& text, const QString& path);

// The password stored in the file at `path`: the text after marker and
// filler. A missing file is first written with the default password (key
// "dbpassword" of Conf.txt). Nothing when the file is there but cannot be
// read, is empty (what a write broken off leaves) or does not begin with
// the marker and filler (no password file of the program's), or is missing
// while Conf.txt tells no setting: no password stands for it, and `why`
// receives the file and the reason.
std::optional<QString> GetDbPassword(const QString& path, QString* why = nullptr);
// Writes SharePath/DbPass afresh (new filler). Returns "" or the error text.
QString SetDbPassword(const QString& password);

}  // namespace db
