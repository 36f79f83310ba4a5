#pragma once
// The windows of the five report sheets. Each is one instance reached by its
// form name, built from the roster grid when it loads and whenever its
// selection changes (also when code sets the list index, as the web-site
// export does). They share the frame of sheet_frame.h: the jump buttons, the
// copy button, the right-click export menu, the stored size and the resize
// rules; the grids come from sheet_builders.h and time_band.h.

#include <QRect>
#include <QString>
#include <QWidget>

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

 protected:
  ReportSheet(const QString& formName, const QString& caption, const QString& title, long sizeNo);
  // The grid's rectangle (twips) in a window whose inner size is given.
  virtual QRect gridRect(int scaleWidth, int scaleHeight) = 0;
  // The browser page's subtitle; the period's month unless a sheet adds its
  // selection.
  virtual QString subtitle() const;
  QString month() const;

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QString m_title;
  long m_sizeNo;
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
};

class frmSheet_個人別 : public ReportSheet {
 public:
  frmSheet_個人別();
  QComboBox* cmbName;
  void BuildSheet(int member);

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  QString subtitle() const override;
};

// The date list and its scroll bar, shared by the by-day and time-band
// sheets: a page step of the bar moves four days.
class DatedSheet : public ReportSheet {
 public:
  QComboBox* cmbDate;
  QScrollBar* HSDate;

 protected:
  DatedSheet(const QString& formName, const QString& caption, const QString& title, long sizeNo);
  // Fills the list (first day selected) and sets the bar's range.
  void fillDates();
};

class frmSheet_日別 : public DatedSheet {
 public:
  frmSheet_日別();
  void cmbDate_Click();

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
  QString subtitle() const override;
};

class frmSheet_時間帯表 : public DatedSheet {
 public:
  frmSheet_時間帯表();
  QComboBox* cmbSort;
  void BuildSheet();

 protected:
  QRect gridRect(int scaleWidth, int scaleHeight) override;
};

}  // namespace views
