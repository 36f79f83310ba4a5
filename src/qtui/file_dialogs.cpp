/*
 * Runs Qt's own file dialog for opening, saving and choosing a folder, and returns the answer as
 * one string, empty when the user cancels. Open and save take their filters as NUL-joined text:
 * parseFilter splits it into pairs and prepare hands them to the dialog in Qt's form. For saving,
 * patternOf finds the chosen pair again so that completeExtension can add its extension. The pairs
 * and Qt's names keep the same order, as an index into one is used for the other.
 */
#include "qtui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include "common/shell_state.h"
#include "common/ui_services.h"

namespace qtui {

namespace {

// Descriptions and patterns alternate, each ended by a NUL. QStringLiteral takes its length from
// the whole literal, so the text does not stop at the first NUL.
const QString kOpenDefault = QStringLiteral(
    "データファイル(*.dat)\0*.dat\0CSVファイル(*.csv)\0*.csv\0"
    "ピクチャファイル(*.bmp;*.gif;*.jpg;*.png)\0*.bmp;*.gif;*.jpg;*.png\0"
    "EXEファイル(*.exe)\0*.exe\0すべてのファイル(*.*)\0*.*\0");
const QString kSaveDefault = QStringLiteral(
    "データファイル(*.dat)\0*.dat\0Exeファイル(*.exe)\0*.exe\0すべてのファイル(*.*)\0*.*\0");

// Dialogs of our own, so that they look and behave the same everywhere.
// The detail list gives the name what its size, type and date leave, so
// that those are read whole.
void ownDialog(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (auto* details = dialog.findChild<QTreeView*>()) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    // The mode for all columns must come before the one for column 0, which it would otherwise
    // overwrite.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

void prepare(QFileDialog& dialog, const FilterList& filters, int filterIndex) {
  ownDialog(dialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList names = qtNameFilters(filters);
  dialog.setNameFilters(names);
  // filterIndex counts from 1: with five filters, 0 and 1 give entry 0, 3 gives entry 2, and 9
  // stops at entry 4. The inner max keeps the bounds in order for an empty list, as std::clamp
  // requires.
  const int chosen =
      std::clamp(std::max(filterIndex, 1) - 1, 0, std::max(static_cast<int>(names.size()) - 1, 0));
  if (!names.isEmpty()) dialog.selectNameFilter(names[chosen]);
}

// With the details hidden the dialog names the chosen filter by its
// description alone.
QString patternOf(const QFileDialog& dialog, const FilterList& filters) {
  const QString chosen = dialog.selectedNameFilter();
  const QStringList names = qtNameFilters(filters);
  for (size_t i = 0; i < filters.size(); ++i)
    if (chosen == filters[i].first || chosen == names[static_cast<int>(i)])
      return filters[i].second;
  // With an empty pattern completeExtension leaves the name as it is.
  return {};
}

}  // namespace

FilterList parseFilter(const QString& nulJoined) {
  const QStringList parts = nulJoined.split(QChar(0));
  FilterList out;
  // The closing NUL leaves an empty last piece: "A", "*.a", "" has three, and the bound drops the
  // one without a partner. A pair with an empty description is skipped.
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

QStringList qtNameFilters(const FilterList& filters) {
  QStringList out;
  // Qt separates patterns by blanks, so "*.bmp;*.gif" under "Pictures" becomes "Pictures (*.bmp
  // *.gif)". No entry is left out, which keeps the indexes equal.
  for (const auto& [description, pattern] : filters)
    out << description + " (" + QString(pattern).replace(';', ' ') + ")";
  return out;
}

// With "*.dat", "report" becomes "report.dat" and "report.txt" becomes "report.txt.dat": a
// different extension is kept, not replaced. The dot is sought in the file name alone, so one in a
// folder's name does not count.
QString completeExtension(const QString& path, const QString& pattern) {
  const int dot = pattern.lastIndexOf('.');
  const QString want = dot >= 0 ? pattern.mid(dot + 1) : QString();
  const QString name = QFileInfo(path).fileName();
  const int nameDot = name.lastIndexOf('.');
  const QString have = nameDot >= 0 ? name.mid(nameDot + 1) : QString();
  if (want.isEmpty() || want == "*" || want == have) return path;
  return path + "." + want;
}

QString joinSelection(const QStringList& files) {
  if (files.size() == 1) return files[0];
  if (files.isEmpty()) return {};
  // The folder is taken from the first file and stands for them all: "C:/d/a.dat" and "C:/d/b.dat"
  // give "C:/d", "a.dat", "b.dat".
  QStringList parts{QFileInfo(files[0]).absolutePath()};
  for (const QString& f : files) parts << QFileInfo(f).fileName();
  return parts.join(QChar(0));
}

QString ShowOpenDialog(QWidget* owner, const QString& initialFolder, int filterIndex,
                       const QString& title, const QString& filter, int flags,
                       const QString& initialFile) {
  QFileDialog dialog(owner, title.isEmpty() ? QStringLiteral("ファイルを開く") : title,
                     initialFolder);
  prepare(dialog, parseFilter(filter.isEmpty() ? kOpenDefault : filter), filterIndex);
  const bool multi = flags & OFN_ALLOWMULTISELECT;
  dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!initialFile.isEmpty()) dialog.selectFile(initialFile);
  const bool ok = dialog.exec() == QDialog::Accepted;
  ui::services().doEvents();
  if (!ok || dialog.selectedFiles().isEmpty()) return {};
  return multi ? joinSelection(dialog.selectedFiles()) : dialog.selectedFiles().first();
}

QString ShowSaveDialog(const QString& defaultPath, QWidget* owner, int filterIndex,
                       const QString& title, const QString& filter) {
  // An existing folder is only where the dialog starts; any other path is offered as the file
  // name.
  const bool isFolder = QFileInfo(defaultPath).isDir();
  QFileDialog dialog(owner, title.isEmpty() ? QStringLiteral("名前を付けて保存") : title,
                     isFolder ? defaultPath : shell::state().MyPath);
  // Kept in a variable because patternOf must search the same list that prepare showed.
  const FilterList filters = parseFilter(filter.isEmpty() ? kSaveDefault : filter);
  prepare(dialog, filters, filterIndex);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!isFolder && !defaultPath.isEmpty()) dialog.selectFile(defaultPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().first();
  const QString path = completeExtension(chosen, patternOf(dialog, filters));
  // The dialog asked only about the name as typed.
  if (path != chosen && QFileInfo::exists(path) &&
      ui::services().msgBox(
          QDir::toNativeSeparators(path) + " は既に存在します。\r\n上書きしますか？",
          ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
          dialog.windowTitle()) != ui::vbYes)
    return {};
  ui::services().doEvents();
  return path;
}

QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder, int flags) {
  QFileDialog dialog(owner, title, startFolder);
  ownDialog(dialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's dialog offers no new folder when it is read-only.
  dialog.setOption(QFileDialog::ReadOnly, flags & BIF_NONEWFOLDERBUTTON);
  dialog.setFileMode(QFileDialog::Directory);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace qtui
