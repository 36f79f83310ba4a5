#pragma once
// Tools that act on database files and on the data root: compaction of
// chosen files, the shared data folder named in share_path.txt, and the
// fixed random series of the creation.

#include <QString>
#include <QStringList>
#include <functional>

namespace model {

// The files of a file dialog's result: one full path, or a folder followed
// by names, joined with NUL.
QStringList splitSelection(const QString& result);
// Compacts the files in order and stops at the first that fails (a file
// that another program holds fails too; the files this program holds, the
// database now open among them, are compacted, and the connection to the
// open one is open again afterwards). "" or the text that names that file
// and gives its error.
QString CompactFiles(const QStringList& files);

// The shared folder chosen through `pickFolder(startFolder)` ("" cancels),
// asked again while the choice holds no database (common::FindRootDatabase:
// "shift_db.mde", else "shift_db.mdb") or is the data root now in use. True
// when the program switched to it.
bool SetShareFolder(const std::function<QString(const QString& startFolder)>& pickFolder);
// Back to the default data root. True when the program switched.
bool ReleaseShareFolder();

// The items of the random-series combo, right-aligned to 3 bytes.
QStringList RandomSeriesItems();
// The stored series within the items' range, as an item.
QString RandomSeriesText();
// Stores the series and ticks mnuNoRandomize when it is below 0.
void StoreRandomSeries(const QString& text);

}  // namespace model
