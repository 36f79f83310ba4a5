#pragma once
// The windows of the five report sheets. Each is one instance reached by its
// form name, built from the roster grid when it loads and whenever its
// selection changes (also when code sets the list index, as the web-site
// export does). When the program reads its members, conditions and period
// again (another window changed the members, loaded a month, set another
// period or opened another file), when a cell of the roster changes (a
// creation, a hand edit, an exchange, a restore, an adjustment) and when
// stored days change (a store, a 前期勤務 update), an open sheet fills its
// lists and marks again and rebuilds. They share the frame of sheet_frame.h: the jump
// buttons, the copy button, the right-click export menu, the stored size and
// the resize rules; the grids come from sheet_builders.h and time_band.h.

#include <QRect>
#include <QString>
#include <QWidget>

#include "common/data_changes.h"
#include "common/grid.h"
#include "common/period_state.h"
#include "views/sheet_frame.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace qtui {
class GridView;
}

namespace views {

// The window of a form name, loaded on first use: one of the five sheets, or
// the roster window "frmMain" when it is open; nullptr for other names.
QWidget* OpenSheetForm(const QString& formName);
// Loads (when needed) and shows it modeless; what the roster window's
// 集計表 button does with "frmSheet_時間帯表".
QWidget* ShowSheetForm(const QString& formName);

class ReportSheet : public QWidget {
 public:
  grid::Grid grid;  // what flxSheet shows
  qtui::GridView* flxSheet;
  SheetControls frame;
  QWidget* frMenu;
  QPushButton* cmdCopy;
  QWidget* frOptions;  // the sheet's selection controls, right of the title
  QMenu* mnuShortcut;
  QAction* copyPlain;
  QAction* copyHtm;
  QAction* dispBrowser;
  bool Loading = true;

  void cmdCopy_Click();
  void copyPlain_Click();
  void copyHtm_Click();
  void dispBrowser_Click();
  void Form_Resize();
  // The period label, the lists and the marks read again from the program's
  // data and the grid rebuilt; a choice still offered stays chosen (the
  // member by ID, the date, the shift type and group by name), otherwise
  // the first entry is.
  void Reload();
  // The sheet's load could not read all it reads (its size among it): the
  // closing then keeps the size stored.
  void loadFailed() { m_loadFailed = true; }

 protected:
  ReportSheet(const QString& formName, const QString& caption, const QString& title, long sizeNo);
  // Fills the sheet's lists, keeping the choice as Reload says, and lays
  // out and builds the grid; run at load and by Reload, with Loading set.
  virtual void fill() = 0;
  // The grid's rectangle (twips) in a window whose inner size is given.
  virtual QRect gridRect(int scaleWidth, int scaleHeight) = 0;
  // The browser page's subtitle; the period's month unless a sheet adds its
  // selection.
  virtual QString subtitle() const;
  QString month() const;

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // The period label right after the title, as wide as their texts.
  void placeTitle();
  QString m_title;
  long m_sizeNo;
  bool m_loadFailed = false;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

class frmSheet_シフト一覧 : public ReportSheet {
 public:
  frmSheet_シフト一覧();
  QComboBox* cmbSeparator;
  QCheckBox* chkLastName;
  QComboBox* cmbGrp;
  QGroupBox* frmBottom;
  void BuildSheet();

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  void fill() override;

 private:
  // The reservations for the stars, read for this window alone.
  model::MemberDayArray m_reserved;
};

class frmSheet_シフト別 : public ReportSheet {
 public:
  frmSheet_シフト別();
  QComboBox* cmb勤務;
  void BuildSheet(int shiftNo);

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  QString subtitle() const override;
  void fill() override;
};

class frmSheet_個人別 : public ReportSheet {
 public:
  frmSheet_個人別();
  // Each entry's data is the member's ID.
  QComboBox* cmbName;
  void BuildSheet(int member);

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  QString subtitle() const override;
  void fill() override;
};

// The date list and its scroll bar, shared by the by-day and time-band
// sheets: a page step of the bar moves four days.
class DatedSheet : public ReportSheet {
 public:
  QComboBox* cmbDate;
  QScrollBar* HSDate;

 protected:
  DatedSheet(const QString& formName, const QString& caption, const QString& title, long sizeNo);
  // Fills the list with the period's days (the date chosen before kept,
  // else the first day) and sets the bar's range and value.
  void fillDates();
};

class frmSheet_日別 : public DatedSheet {
 public:
  frmSheet_日別();
  void cmbDate_Click();

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  QString subtitle() const override;
  void fill() override;
};

class frmSheet_時間帯表 : public DatedSheet {
 public:
  frmSheet_時間帯表();
  QComboBox* cmbSort;
  void BuildSheet();

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  void fill() override;
};

}  // namespace views
