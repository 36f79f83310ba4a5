// The header sorts of 集計表, on the sample ward with May created and
// stored: the window opened from the control window's menu and widened
// through the window system; on each of the six list tabs and on the two
// grid tabs that sort, a header clicked through the window system sorts
// the rows by its column ascending, a second click descending, each with
// the header's mark; a header of 全勤務データ sorts nothing.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QWindow>
#include <optional>

#include "app/period_pick_steps.h"
#include "export/tally_queries.h"
#include "reports/tally_window.h"
#include "window_system/window_system_hand.h"

namespace windowsystem {
namespace {

using namespace exporting;

// The texts of a column, as the rows show them now.
QStringList columnTexts(reports::frm集計* w, int tab, int column) {
  QStringList texts;
  if (QTreeWidget* list = w->list(tab)) {
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      texts << list->topLevelItem(r)->text(column);
    return texts;
  }
  const QAbstractItemModel* m = w->grid(tab)->model();
  for (int r = 0; m && r < m->rowCount(); ++r) texts << m->index(r, column).data().toString();
  return texts;
}
QHeaderView* headerOf(reports::frm集計* w, int tab) {
  return w->list(tab) ? w->list(tab)->header() : w->grid(tab)->horizontalHeader();
}

// Whether `a` comes before `b`: a list orders the texts (its numbers are
// padded to one length), a grid the values its query sorts, numbers by
// their value.
bool before(bool list, const QString& a, const QString& b) {
  bool numberA = false, numberB = false;
  const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
  return !list && numberA && numberB ? x < y : a < b;
}
bool inOrder(bool list, const QStringList& texts, Qt::SortOrder order) {
  for (qsizetype i = 1; i < texts.size(); ++i)
    if (order == Qt::AscendingOrder ? before(list, texts[i], texts[i - 1])
                                    : before(list, texts[i - 1], texts[i]))
      return false;
  return true;
}

class TallyHeaderSorts : public apptest::SampleWardProgram {
 protected:
  void SetUp() override {
    SampleWardProgram::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_hand.isValid()) << "no X display";
  }

  // The tab chosen by a click on it, once the window shows it.
  void chooseTab(reports::frm集計* w, int tab) {
    QTabBar* tabs = w->TabStrip1->tabBar();
    m_hand.click(tabs, tabs->tabRect(tab - 1).center());
    m_hand.sync();
    ASSERT_TRUE(qttest::waitUntil([&] { return w->currentTab() == tab && tabs->isEnabled(); },
                                  "the tab shown"));
  }
  // A column of the tab whose header the viewport shows whole and whose
  // rows are in neither order, so that each click shows in the rows. A
  // grid's times of day are left out: the query sorts them as stored
  // ("08:30:00"), not as shown.
  static std::optional<int> unorderedColumn(reports::frm集計* w, int tab) {
    const bool list = w->list(tab) != nullptr;
    const QHeaderView* h = headerOf(w, tab);
    for (int c = list ? 1 : 0; c < h->count(); ++c) {
      const int at = h->sectionViewportPosition(c);
      const QStringList texts = columnTexts(w, tab, c);
      const bool times = !list && texts.join(QString()).contains(u':');
      if (at >= 0 && at + h->sectionSize(c) <= h->viewport()->width() && !times &&
          !inOrder(list, texts, Qt::AscendingOrder) && !inOrder(list, texts, Qt::DescendingOrder))
        return c;
    }
    return std::nullopt;
  }
  void clickHeader(reports::frm集計* w, int tab, int column) {
    QHeaderView* h = headerOf(w, tab);
    m_hand.click(
        h->viewport(),
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    m_hand.sync();
  }
  // The rows of `tab` sorted by `column` in `order`, and the header's mark
  // saying so, within the wait.
  bool sortedBy(reports::frm集計* w, int tab, int column, Qt::SortOrder order) {
    const QHeaderView* h = headerOf(w, tab);
    return qttest::waitUntil(
        [&] {
          return h->isSortIndicatorShown() && h->sortIndicatorSection() == column &&
                 h->sortIndicatorOrder() == order &&
                 inOrder(w->list(tab) != nullptr, columnTexts(w, tab, column), order);
        },
        order == Qt::AscendingOrder ? "the rows ascending" : "the rows descending");
  }

  Hand m_hand;
};

TEST_F(TallyHeaderSorts, AClickSortsAscendingTheNextDescending) {
  startAndOpenTheSample();
  if (HasFatalFailure()) return;
  create();
  storeByMenu();
  ASSERT_TRUE(m_ui->texts(QStringLiteral("msgBox")).contains(QStringLiteral("保存完了！")));
  const bool used = qttest::useOpenedWindow<reports::frm集計>(
      m_window->action(app::ctl::mnu集計表), [this](reports::frm集計* w) {
        // However the steps end, the window goes: the menu's command waits for it.
        const QPointer<reports::frm集計> open(w);
        const auto closes = qScopeGuard([&open] {
          if (open) open->close();
        });
        ASSERT_TRUE(qttest::waitUntil([w] { return w->windowHandle()->isExposed(); },
                                      "the tally window on the screen"));
        // Wide enough for every tab and for the columns of the lists.
        m_hand.resize(w, {1500, 900});
        m_hand.sync();
        ASSERT_TRUE(qttest::waitUntil([w] { return w->width() == 1500; }, "the wider window"));
        for (int tab : {kTab勤務日数クロス集計, kTab勤務時間クロス集計, kTab種別日数クロス集計,
                        kTab種別曜日クロス集計, kTab休日勤務クロス集計, kTab休み曜日クロス集計,
                        kTab日別要員, kTab個人別集計}) {
          SCOPED_TRACE(tab);
          chooseTab(w, tab);
          if (HasFatalFailure()) return;
          EXPECT_EQ(headerOf(w, tab)->sortIndicatorSection(), -1) << "no mark before a click";
          const std::optional<int> column = unorderedColumn(w, tab);
          ASSERT_TRUE(column) << "a column of rows in no order";
          clickHeader(w, tab, *column);
          EXPECT_TRUE(sortedBy(w, tab, *column, Qt::AscendingOrder));
          qttest::saveShot(w, QStringLiteral("tally_sorted_%1_ascending").arg(tab));
          clickHeader(w, tab, *column);
          EXPECT_TRUE(sortedBy(w, tab, *column, Qt::DescendingOrder));
        }

        // The raw rows keep the query's order: their header sorts nothing.
        chooseTab(w, kTab全勤務データ);
        if (HasFatalFailure()) return;
        const QStringList dates = columnTexts(w, kTab全勤務データ, 0);
        ASSERT_GT(dates.size(), 1);
        clickHeader(w, kTab全勤務データ, 4);
        qttest::settle();
        EXPECT_EQ(columnTexts(w, kTab全勤務データ, 0), dates);
        EXPECT_FALSE(headerOf(w, kTab全勤務データ)->isSortIndicatorShown());
        m_hand.click(w->cmdClose[0]);
        m_hand.sync();
        EXPECT_TRUE(qttest::waitUntil([&open] { return !open || !open->isVisible(); },
                                      "the tally window closed by 閉じる"));
      });
  EXPECT_TRUE(used);
}

}  // namespace
}  // namespace windowsystem
