#include "views/debug_grids.h"

#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <functional>

#include "common/data_changes.h"
#include "common/grid.h"
#include "common/ui_services.h"
#include "qtui/error_guard.h"
#include "qtui/grid_view.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"
#include "views/sheet_builders.h"

namespace views {

namespace {

using qtui::twipsToPx;

// A window whose grid Flx fills it from the grid's own top-left corner.
class DebugGridWindow : public QWidget {
 public:
  DebugGridWindow(const QString& caption, int gridOffsetTwips,
                  const std::function<void(grid::Grid&)>& fill) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    fill(m_grid);
    Flx = new qtui::GridView(&m_grid, this);
    // The arrays as the program holds them after a change made elsewhere.
    m_follower = common::FollowDataChanges(this, [this, fill](unsigned) {
      qtui::runReportingErrors(this, [this, &fill] {
        fill(m_grid);
        Flx->refresh();
      });
    });
    Flx->setObjectName(QStringLiteral("Flx"));
    Flx->move(twipsToPx(gridOffsetTwips), twipsToPx(gridOffsetTwips));
    resize(twipsToPx(9045), twipsToPx(5910));
    const QSize screen = ui::services().screenSize();
    qtui::placeWindow(this, {(screen.width() - width()) / 2, (screen.height() - height()) / 2});
  }
  qtui::GridView* Flx;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Flx->resize(width() - Flx->x(), height() - Flx->y());
  }

 private:
  grid::Grid m_grid;
  // Told of changes made elsewhere while the window is open; goes first.
  common::DataFollower m_follower;
};

QWidget* showOnce(QPointer<QWidget>& window, const std::function<QWidget*()>& make) {
  // A closed window is only waiting to be deleted.
  if (!window || !window->isVisible()) window = make();
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace

QWidget* ShowDebugTimeTable() {
  static QPointer<QWidget> frmDebug_Time_Table;
  return showOnce(frmDebug_Time_Table, [] {
    auto* w = new DebugGridWindow(QStringLiteral("Form1"), -30, FillTimeTableGrid);
    w->setObjectName(QStringLiteral("frmDebug_Time_Table"));
    return w;
  });
}

QWidget* ShowDebugMemberSum() {
  static QPointer<QWidget> frmDebug_Member_Sum;
  return showOnce(frmDebug_Member_Sum, [] {
    auto* w = new DebugGridWindow(QStringLiteral("Member_Sum"), 0, FillMemberSumGrid);
    w->setObjectName(QStringLiteral("frmDebug_Member_Sum"));
    return w;
  });
}

}  // namespace views
