#pragma once
// Choosing a file to open, a name to save under and a folder.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QWidget;

namespace qtui {

constexpr int OFN_ALLOWMULTISELECT = 0x200;
constexpr int BIF_RETURNONLYFSDIRS = 0x1;
constexpr int BIF_NONEWFOLDERBUTTON = 0x200;

// A filter text: descriptions and patterns joined with NUL characters.
using FilterList = std::vector<std::pair<QString, QString>>;
FilterList parseFilter(const QString& nulJoined);
// The filters in Qt's form, the descriptions shown as they are.
QStringList qtNameFilters(const FilterList& filters);
// The name completed with the chosen pattern's extension unless that is "*"
// or the name has it already.
QString completeExtension(const QString& path, const QString& pattern);
// A multiple selection: the folder, then the names, joined with NUL; one file
// alone gives its full path.
QString joinSelection(const QStringList& files);

// The chosen path (or a multiple selection as above); "" when cancelled.
// filterIndex 0 and 1 both choose the first filter; an empty filter gives
// the default list.
QString ShowOpenDialog(QWidget* owner, const QString& initialFolder, int filterIndex,
                       const QString& title, const QString& filter, int flags,
                       const QString& initialFile);
// Takes new names and asks before an existing file is overwritten, also
// when the completed extension names an existing file.
QString ShowSaveDialog(const QString& defaultPath, QWidget* owner, int filterIndex,
                       const QString& title, const QString& filter);
QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder, int flags);

}  // namespace qtui
