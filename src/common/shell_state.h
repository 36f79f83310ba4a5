#pragma once
// Program-wide values of the application shell that every layer reads, and
// the few program-wide variables through which windows and routines pass
// values. One instance for the whole run.

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/grid.h"
#include "common/variant.h"
#include "common/vb_random.h"

namespace shell {

struct ShellState {
  // The program's title: captions of message boxes that name none.
  QString AppTitle = QStringLiteral("Tessaly");
  // Set by the start-up sequence.
  QString MyPath;      // the program's folder, no trailing separator
  QString MyVersion;   // "Ver" major "." minor revision
  QString InitMsg;     // the control window's caption: the title, "　" and MyVersion
  QString SharePath;   // the data root
  QString DbBasePath;  // SharePath + "/App_Data"
  QString DbNameOrg;   // "shift_db.mde" or "shift_db.mdb"
  QString DbPath;      // folder of the roster database now open
  QString DbName;      // its file name
  QString SamplePath;  // the folder of further roster files, MyPath + "/拡張シフト表"
  QString DbDriver = QStringLiteral("auto");
  QString Db_Password;
  int DebugMode = 0;  // -1 when a file "debug" is beside the program
  bool ShowDetail = false;
  QString Db_File;  // "shift_db"
  QString PcName;
  QString CommandLine;  // the program's arguments as one text
  long TwipsPerPixelX = 15;
  long TwipsPerPixelY = 15;

  // Program-wide variables shared between routines and windows.
  // The window of the report sheet that loaded last; 0 after any unloads.
  long SheetWindowHandle = 0;
  int StopFlag = 0;  // -1: a stop of the running operation is requested
  QString SqlText;
  vb::Variant MsgBoxBuf;
  vb::Variant DlgValue;
  long SplashHwnd = 0;
  long PopupX = 0, PopupY = 0;
  long DataChanged = 0, ViewChanged = 0, DbReplaced = 0;
  // The 1-based tab that the next tabbed settings window opens on.
  long TabNoToOpen = 0;
  // -1 while the roster of a finished creation run is not stored.
  int ShiftUnsaved = 0;
  // Names of what a settings window changed, each held once, in order.
  QStringList ChangeList;

  // The roster grid's texts before a rebuild for a changed member list,
  // each with the shift number it holds (grid.h).
  struct SheetCell {
    QString text;
    int32_t shiftNo = grid::kNoShift;
  };
  std::vector<std::vector<SheetCell>> SheetTextSnapshot;

  // The undo history of the edited text: position p is UndoEntries[p - 1].
  QStringList UndoEntries;
  int UndoCurrent = 0;
  // The random series that every draw of the program goes through.
  vb::RndGenerator Rnd;
};

ShellState& state();
// Back to a fresh state (tests).
void resetState();
// Points the program folder (and the data root beside it) at `folder`:
// MyPath = folder, SharePath = folder/Shift, DbBasePath = SharePath/App_Data,
// DbPath = DbBasePath, DbNameOrg = DbName = "shift_db.mde".
void setProgramFolder(const QString& folder);

}  // namespace shell
