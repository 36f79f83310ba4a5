#pragma once
// The pages of each group of the web site, written into the group's folder.
// They publish what the program's windows show: the roster window's grids,
// the report sheets stepped through their selection lists, the condition
// tables, and pictures of the condition and settings windows' tabs.

#include <QImage>
#include <QString>
#include <QStringList>

class QComboBox;
class QProgressBar;
class QWidget;

namespace views {
class ReportSheet;
}

namespace reports {

// The writer's steps that write pages, in its order.
enum class SiteStep {
  Group1,
  Group2,
  Group8,
  Group3,
  Group4,
  Group5,
  Group5Print,  // print.html in the folder of group 5
  Group6,
  Group7,
  ShiftTypes,  // shifts.html in "syubetu", written whatever the selection
  Group9,
  Group10,
  Group11,
};

// Writes the step's pages into `folder` (with a trailing separator); a
// numbered series counts its pages on the progress window's page bar.
void writeGroupPages(SiteStep step, const QString& folder, QProgressBar& pageBar);

// One page per entry of the sheet's list, "1.html" ..., each with the option
// list of every entry's label and the sheet's grid for that entry, built
// for this page from the roster as it is; the page bar runs from 0 to the
// number of entries. A list with more entries than labels raises a run-time
// error. Closes the sheet, however the series ends.
void WriteSheetPages(const QString& folder, views::ReportSheet* sheet, QComboBox* list,
                     const QStringList& labels, const QString& title, QProgressBar& pageBar,
                     const QString& extra);

// Writes the picture as a GIF file; -1 when it cannot be written.
int SavePictureAsGif(const QImage& picture, const QString& fileName);

// What the widget shows of itself on its screen (all of it offscreen when
// the screen holds it); a null image after a failed capture.
QImage captureShownPart(QWidget* part);

}  // namespace reports
