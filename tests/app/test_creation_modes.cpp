// The option switches of the control window, each written to its setting
// at once, and the random-series submenu: the series normalised, stored,
// shown in the heading and told in a timed notice. A switch chosen while
// another program writes the file keeps the mark of what the file holds
// and says, in one box, that its setting was not stored.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <functional>
#include <memory>
#include <optional>

#include "app/control_names.h"
#include "app/creation_modes.h"
#include "app/qt_test_support.h"
#include "app/shell_stand_in.h"
#include "common/msg_box.h"
#include "common/period_state.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "support/other_writer.h"

namespace {

namespace ctl = app::ctl;
namespace keys = db::keys;

// Scripted services that also note the size each message window was given.
class SizedUi : public ui::ScriptedUi {
 public:
  // The size is noted before the scripted service records the request and answers it, so the sizes
  // stand in the same order as the recorded requests.
  QString messageWindow(const QString& request, QSize sizePx) override {
    sizes << sizePx;
    return ScriptedUi::messageWindow(request, sizePx);
  }
  QList<QSize> sizes;
};

class CreationModes : public testdb::FirstDb {
 protected:
  // A fatal failure in the base set-up returns from that function only, so it is asked for here;
  // otherwise the window would be built on a fixture that is not ready. The sized services go in
  // before the window is made, so that what the window shows while it is built reaches them too.
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    ui::install(&sized);
    w = std::make_unique<apptest::ShellStandIn>();
    w->show();
  }
  // The window goes first, while the services it was made under are still installed. The fixture's
  // own services are put back before the base tear-down and before `sized` is destroyed, so no
  // pointer to a dead object stays installed.
  void TearDown() override {
    w.reset();
    ui::install(&*m_ui);
    FirstDb::TearDown();
  }
  // An index of -1 means a single item; items of an array are named by their index from 0.
  void click(QStringView item, int index = -1) { w->action(item, index)->trigger(); }
  bool marked(QStringView item) { return w->menuChecked(item.toString(), -1); }
  // A reference into the program's own period state, so a test can both set the series and see
  // what a step made of it.
  int32_t& seed() { return model::period().RND_SEED; }
  long stored() { return db::GetDt(keys::T_プログラム設定値::乱数系列).toLong(); }
  // The message-window notices shown, as their requests read back.
  std::vector<common::MsgBoxParam> notices() {
    // The request is one packed text; it is split back into its fields so that the tests can check
    // text, title, buttons and closing time one by one.
    std::vector<common::MsgBoxParam> list;
    for (const QString& r : sized.texts("messageWindow"))
      list.push_back(common::splitMsgBoxParam(r));
    return list;
  }

  SizedUi sized;
  std::unique_ptr<apptest::ShellStandIn> w;
};

const QString kFixedLine = "常に同じシフト表が作成されます。";
const QString kChangingLine = "毎回、異なるシフト表が作成されます。";
const QString kFixedTitle = "常に同じ乱数系列";
const QString kChangingTitle = "毎回異なる乱数系列";

// One step of the random-series submenu from a stored series.
struct SeriesCase {
  const char* what;
  int32_t from;
  bool constMarked;  // the mark of "乱数初期化なし" before
  // Either a click on a menu item or a direct call, so that both ways into the submenu go through
  // the same checks.
  std::function<void(app::frm勤務管理&)> step;
  long series;    // what it leaves stored, in RND_SEED and in the heading
  bool notified;  // a notice told the series
};

TEST_F(CreationModes, TheRandomSeriesSubmenuNormalisesStoresAndTellsTheSeries) {
  // Index 1 is ＋ and index 0 is －, as the cases below show: from -1, ＋ ends at -1 and － at -2.
  const auto upDown = [](int index) {
    return [index](app::frm勤務管理& w) { w.action(ctl::mnuDebugRndUpDown, index)->trigger(); };
  };
  const auto constItem = [](app::frm勤務管理& w) { w.action(ctl::mnuDebugRndConst)->trigger(); };
  // Calls the function without a click and puts its return value into the seed, so the check of
  // the seed tests the normalised series that it returns.
  const auto menuOnly = [this](long series, bool notify) {
    return [this, series, notify](app::frm勤務管理& w) {
      seed() = static_cast<int32_t>(app::SetRandomSeriesMenu(w, series, notify));
    };
  };
  // A negative series is fixed and keeps its value, while 7 and 3 both end as 1. ＋ from -1 reaches
  // 0, which is not negative, and goes back to -1, so stepping never leaves the fixed series. The
  // last case asks for no notice and gets one all the same, because its series is negative.
  const SeriesCase cases[] = {
      {"＋ from -1 gives 0, which is -1 again", -1, true, upDown(1), -1, true},
      {"－ from -1", -1, true, upDown(0), -2, true},
      {"＋ from -3", -3, true, upDown(1), -2, true},
      {"mark of 乱数初期化なし removed", -1, true, constItem, 1, true},
      {"mark of 乱数初期化なし set", 1, false, constItem, -1, true},
      {"a stored 7 shown quietly", 7, false, menuOnly(7, false), 1, false},
      {"a positive series asked for", 3, false, menuOnly(3, true), 1, true},
      {"a fixed series tells although nobody asked", -4, true, menuOnly(-4, false), -4, true},
  };
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that the count of notices below belongs to this step alone.
    sized.shown.clear();
    seed() = c.from;
    // Writing the seed directly does not touch the menu, which still shows the previous case's
    // mark, so the mark is set by hand to fit the starting series.
    w->setMenuChecked(ctl::mnuDebugRndConst.toString(), -1, c.constMarked);
    c.step(*w);
    EXPECT_EQ(seed(), c.series);
    EXPECT_EQ(stored(), c.series);
    EXPECT_EQ(w->action(ctl::mnuDebugRandVal)->text(),
              "乱数系列 ( " + QString::number(c.series) + " )");
    // The sign alone decides the rest: the mark, whether ＋ and － can be chosen, and which pair of
    // text and title the notice carries.
    const bool fixed = c.series < 0;
    EXPECT_EQ(marked(ctl::mnuDebugRndConst), fixed);
    for (int i : {0, 1}) EXPECT_EQ(w->action(ctl::mnuDebugRndUpDown, i)->isEnabled(), fixed);
    const std::vector<common::MsgBoxParam> told = notices();
    // Fatal, because the lines below read the first notice and would reach past the end of an
    // empty list.
    ASSERT_EQ(told.size(), c.notified ? 1u : 0u);
    if (!c.notified) continue;
    EXPECT_EQ(told[0].text, (fixed ? kFixedLine : kChangingLine) +
                                "\r\n\r\n初期シード値 = " + QString::number(c.series));
    EXPECT_EQ(told[0].title, fixed ? kFixedTitle : kChangingTitle);
  }
}

// － takes -1 to -2 and ＋ takes it back to -1, which gives two notices and leaves the heading at
// -1.
TEST_F(CreationModes, EveryNoticeIsTheSmallRichWindowThatClosesAfterFiveSeconds) {
  seed() = -1;
  click(ctl::mnuDebugRndUpDown, 0);
  click(ctl::mnuDebugRndUpDown, 1);
  const std::vector<common::MsgBoxParam> told = notices();
  ASSERT_EQ(told.size(), 2u);
  for (const common::MsgBoxParam& p : told) {
    EXPECT_EQ(p.buttons, 4096);
    EXPECT_EQ(p.autoCloseMs, 5000);
    EXPECT_NE(p.textMode, 1);  // rich
  }
  EXPECT_EQ(sized.sizes, (QList<QSize>{{300, 150}, {300, 150}}));
  EXPECT_EQ(w->action(ctl::mnuDebugRandVal)->text(), "乱数系列 ( -1 )");
}

// The first click sets the mark, shows a box and then the timed notice, and stores -1. The second
// stores 1 and shows nothing, unlike the removal of the mark of 乱数初期化なし, which is told in a
// notice.
TEST_F(CreationModes, TheHiddenFixedSeriesItemAsksNothingAndTellsTwice) {
  click(ctl::mnuNoRandomize);
  EXPECT_TRUE(marked(ctl::mnuNoRandomize));
  EXPECT_EQ(seed(), -1);
  EXPECT_EQ(stored(), -1);
  ASSERT_EQ(sized.texts("msgBox"),
            QStringList{"常に同一シフト表が作成されます。\r\n\r\nRND_SEED = -1"});
  // The first message shown is the box, so it comes before the timed notice.
  EXPECT_EQ(sized.shown.front().title, "乱数系列を一定");
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].title, kFixedTitle);
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  sized.shown.clear();
  click(ctl::mnuNoRandomize);
  EXPECT_FALSE(marked(ctl::mnuNoRandomize));
  EXPECT_EQ(seed(), 1);
  EXPECT_EQ(stored(), 1);
  EXPECT_TRUE(sized.shown.empty());
}

// A switch and the setting it writes (none: the mark only).
struct SwitchCase {
  QStringView item;
  std::optional<db::SettingName> key;
};

TEST_F(CreationModes, EachSwitchWritesItsMarkToItsSetting) {
  const SwitchCase cases[] = {
      {ctl::mnuReMake, keys::T_設定値::シフト表非初期化},
      {ctl::mnuReTry, keys::T_設定値::自動再挑戦},
      {ctl::mnuBackGround, keys::T_設定値::バックグラウンド},
      {ctl::mnuUseInitVal, keys::T_基本設定::初期値使用},
      {ctl::mnuDebugRndChange, keys::T_プログラム設定値::乱数CountUp},
      {ctl::mnuSkipEnding, std::nullopt},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.item.toString().toStdString());
    // Both expected marks are worked out before the first click. A switch that starts off is
    // expected on and then off, with "True" and then "False" in its column, and so ends as it
    // began.
    for (bool mark : {!marked(c.item), marked(c.item)}) {
      click(c.item);
      EXPECT_EQ(marked(c.item), mark);
      if (c.key) {
        const QString column = c.key->keyName();
        EXPECT_EQ(rows("SELECT " + column + " FROM " + c.key->tableName()),
                  QStringList{mark ? "True" : "False"});
      }
    }
  }
  EXPECT_TRUE(sized.texts("msgBox").isEmpty());
}

// A menu item (an item of an array: every item of it marked) and the
// setting that its mark shows.
struct HeldSwitchCase {
  QStringView item;
  const char* name;  // what the box calls it
  db::SettingName key;
  // The marks of the item's array that the stored value shows.
  std::function<std::vector<bool>(long stored)> marksOf;
};

// Any value but 0 counts as on, so a stored -1 and a stored 1 show the same mark.
std::function<std::vector<bool>(long)> onWhenTrue() {
  return [](long stored) { return std::vector<bool>{stored != 0}; };
}
std::function<std::vector<bool>(long)> onWhenFixedSeries() {
  return [](long stored) { return std::vector<bool>{stored < 0}; };
}
// Gives one mark per item. With 3 items and a stored 1 the marks are off, on, off; a value outside
// the range marks none.
std::function<std::vector<bool>(long)> itemOfTheValue(int items) {
  return [items](long stored) {
    std::vector<bool> marks;
    for (int i = 0; i < items; ++i) marks.push_back(stored == i);
    return marks;
  };
}

TEST_F(CreationModes, ASwitchChosenWhileAnotherProgramWritesKeepsTheStoredMarkAndSaysSo) {
  const HeldSwitchCase cases[] = {
      {ctl::mnuReMake, "シフト表非初期化", keys::T_設定値::シフト表非初期化, onWhenTrue()},
      {ctl::mnuReTry, "自動再挑戦", keys::T_設定値::自動再挑戦, onWhenTrue()},
      {ctl::mnuBackGround, "バックグラウンドで実行", keys::T_設定値::バックグラウンド,
       onWhenTrue()},
      {ctl::mnuUseInitVal, "初期値使用", keys::T_基本設定::初期値使用, onWhenTrue()},
      {ctl::mnuBestShift, "ベストシフト", keys::T_基本設定::ベストシフト, onWhenTrue()},
      {ctl::mnuDebugRndChange, "初期値自動カウントアップ", keys::T_プログラム設定値::乱数CountUp,
       onWhenTrue()},
      {ctl::mnuDebugRndConst, "乱数初期化なし", keys::T_プログラム設定値::乱数系列,
       onWhenFixedSeries()},
      {ctl::mnuNoRandomize, "乱数を初期化しない", keys::T_プログラム設定値::乱数系列,
       onWhenFixedSeries()},
      {ctl::mnuPri, "単勤 最少化", keys::T_基本設定::優先項目, itemOfTheValue(6)},
      {ctl::mnu単勤単休最少化, "単勤・単休 最少化（低）", keys::T_基本設定::確保優先,
       itemOfTheValue(3)},
  };
  // The value the file holds, read as another program reads it.
  const auto readBack = [this](const db::SettingName& key) {
    sqlite3* other = nullptr;
    sqlite3_stmt* st = nullptr;
    long value = -99;
    const QByteArray sql =
        QStringLiteral("SELECT [%1] FROM [%2]").arg(key.keyName(), key.tableName()).toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &other, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(other, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      value = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(other);
    return value;
  };
  // No item at index 0 means a single item with one mark. Otherwise the array is read until an
  // index has no item, so a menu with more or fewer items than the case expects fails the
  // comparison.
  const auto marks = [this](QStringView item) {
    std::vector<bool> shown;
    if (!w->action(item, 0)) return std::vector<bool>{marked(item)};
    for (int i = 0; w->action(item, i); ++i) shown.push_back(w->menuChecked(item.toString(), i));
    return shown;
  };
  for (const HeldSwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The marks show what the file holds, as at the start.
    const std::vector<bool> before = c.marksOf(readBack(c.key));
    for (size_t i = 0; i < before.size(); ++i)
      w->setMenuChecked(c.item.toString(), before.size() > 1 ? static_cast<int>(i) : -1, before[i]);
    sized.shown.clear();
    // A reload here would mean that the program went on as if the setting had been stored.
    w->afterRefresh = [] { ADD_FAILURE() << "reloaded after a setting that was not stored"; };
    {
      // The writer lives for this block only. The queued click has to be worked off by `settle()`
      // inside it, while the file is held, and the file is read back after it.
      const testsupport::OtherWriter writer(dbFile(), "BEGIN EXCLUSIVE");
      QAction* item = w->action(c.item, before.size() > 1 ? 1 : -1);
      ASSERT_NE(item, nullptr);
      // Chosen as the user chooses it: taken up by the event loop.
      QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
      qttest::settle();
    }
    w->afterRefresh = {};
    const long stored = readBack(c.key);
    // The marks are compared with the file as it is now and with the marks from before the click,
    // so neither a changed file nor a changed menu passes.
    EXPECT_EQ(marks(c.item), c.marksOf(stored));
    EXPECT_EQ(marks(c.item), before);
    // Both kinds of box are counted together, so a second message of the other kind fails the test
    // too.
    const QStringList told = sized.texts("msgBox") + sized.texts("messageWindow");
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.name))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("保存できませんでした"))) << told[0].toStdString();
  }
}

TEST_F(CreationModes, RunningInTheBackgroundPutsTheWindowBehindTheOthers) {
  click(ctl::mnuBackGround);
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  click(ctl::mnuBackGround);
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Qt hides a window when its flags are changed, so it has to be shown again after each switch.
  EXPECT_TRUE(w->isVisible());
}

TEST_F(CreationModes, UsingThePreviousPeriodReloadsAtOnce) {
  bool storedWhenReloading = false;
  // The setting is read at the moment of the reload. A look after the click could not tell whether
  // it was stored before the reload or after it.
  w->afterRefresh = [&] { storedWhenReloading = db::GetDt(keys::T_基本設定::初期値使用).toBool(); };
  click(ctl::mnuUseInitVal);
  EXPECT_EQ(w->calls, QStringList{"強制情報更新_後処理"});
  EXPECT_TRUE(storedWhenReloading);
  // The empty text is the second splash call, which follows the one that shows the progress text.
  EXPECT_EQ(sized.texts("splash"), (QStringList{"処理中・・", ""}));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
