// The control window: its buttons and menus as designed, what each control
// runs (each has its command: storing the roster, the help pages), the
// marks, enabled items, busy state, window order and caption that it answers
// for the core, and the shell procedures it answers while it is installed.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "app/control_form.h"
#include "app/control_names.h"
#include "app/qt_test_support.h"
#include "common/control_window.h"
#include "common/period_state.h"
#include "common/shell_procedures.h"
#include "model/grid_bridge.h"
#include "support/case_printer.h"
#include "support/period_db_fixture.h"
#include "views/report_sheets.h"
#include "views/script_function_bench.h"

namespace {

using app::frm勤務管理;
namespace ctl = app::ctl;

// Twips become pixels at 15 to the pixel. The added half rounds to the nearest before the cast
// cuts the fraction off: 2527 / 15 = 168.47, plus 0.5 is 168.97, so 168; 10000 gives 667. This
// holds for sizes and positions from zero up, since the cast cuts towards zero.
int px(int twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Every menu, submenu and item: the menu that holds it ("" the bar), its
// name and index (-1 a single control), its caption and whether it shows in
// normal mode.
struct MenuCase {
  // A submenu appears in two ways: as a row of its own under its parent, and as the parent of its
  // items. mnuChk, for example, is an item of mnuオプション and holds the checks.
  const char* parent;
  const char* name;
  // Items that share a name differ by this index alone, so name and index together are the key for
  // looking one up.
  int index;
  const char* caption;
  // A hidden item is also expected to be disabled, so this column decides two checks.
  bool visible;
};
// The table is compared with the real menu tree in both directions: each row must be found, and
// the number of rows must equal the number of actions. A new menu item therefore needs a row here
// even if it is hidden. The order of the rows is not checked.
const MenuCase kMenus[] = {
    {"", "munFile", -1, "ファイル", true},
    {"munFile", "mnu既定のデータベース", -1, "既定のデータベース", true},
    {"munFile", "mnu作成例の読込", -1, "作成例の読込", true},
    {"munFile", "mnu作成例に保存", -1, "作成例に保存(名前を付けて)", false},
    {"munFile", "mnu新規作成", -1, "新規作成（初期化）", true},
    {"munFile", "mnuシフト表保存", -1, "シフト表保存", true},
    {"munFile", "mnuシフト表読込", -1, "シフト表読込", true},
    {"munFile", "mnu前期データ更新", -1, "前期勤務データ更新", false},
    {"munFile", "mnuImportData", -1, "Quorvaneからインポート", true},
    {"munFile", "mnu実行結果ログ表示", -1, "実行結果ログ表示", true},
    {"munFile", "mnu実行結果注意ログ表示", -1, "実行結果注意ログ表示", true},
    {"munFile", "mnu設定条件値ログ表示", -1, "設定条件値概要表示", true},
    {"munFile", "mnuCreateHtml", -1, "公開用HTML生成", true},
    {"munFile", "mnuCustomQuery", 0, "", false},
    {"munFile", "mnuCustomQuery", 1, "", false},
    {"munFile", "mnuCustomQuery", 2, "", false},
    {"munFile", "mnuClose", -1, "終了", true},
    {"", "mnuData", -1, "データ", true},
    {"mnuData", "mnu作成日設定", -1, "各種設定", true},
    {"mnuData", "mnu不可勤務", -1, "不可勤務", true},
    {"mnuData", "mnu予約勤務", -1, "予約勤務", true},
    {"mnuData", "mnu要員設定", -1, "要員設定", true},
    {"mnuData", "mnu勤務種別", -1, "勤務種別", true},
    {"mnuData", "mnu月間休数", -1, "月間休み日数", true},
    {"mnuData", "mnu集計表", -1, "集計表", true},
    {"mnuData", "mnu名簿設定", -1, "名簿設定", true},
    {"mnuData", "mnuグループ設定", -1, "グループ設定", true},
    {"", "mnuオプション", -1, "オプション", true},
    {"mnuオプション", "mnuChk", -1, "シフト表解析", true},
    {"mnuChk", "mnu勤務分散解析", -1, "全勤務分散解析", true},
    {"mnuChk", "mnuChkAllAlert", -1, "全警告チェック", true},
    {"mnuChk", "mnuChkYoin", -1, "要員確保状況チェック", true},
    {"mnuChk", "mnuChkWorkLowLimit", -1, "勤務回数下限チェック", true},
    {"mnuChk", "mnuChkWorkLowLimitGrp", -1, "勤務回数下限(Grp)チェック", true},
    {"mnuChk", "mnuChkDayOnCnt", -1, "連続勤務数超過チェック", true},
    {"mnuChk", "mnuChkDayOffCnt", -1, "連続休み数超過チェック", true},
    {"mnuChk", "mnuChkKinsiPattern", -1, "連続勤務禁止パターンチェック", true},
    {"mnuChk", "mnuChkHissuPattern", -1, "連続勤務必須パターンチェック", true},
    {"mnuChk", "mnuHissuMember", -1, "メンバー組合せ必須チェック", true},
    {"mnuChk", "mnuChkFlexYoin", -1, "フレックス要員割当チェック", true},
    {"mnuChk", "mnuChkConsHolidays", -1, "連休個数一覧", true},
    {"mnuChk", "mnuChk週間勤務日数一覧", -1, "週間勤務日数一覧", true},
    {"mnuChk", "mnu組合せ回数一覧", -1, "組合せ回数一覧", true},
    {"mnuChk", "chk勤務日数調整可否一覧", -1, "勤務日数調整可否一覧", true},
    {"mnuChk", "mnu交換可能勤務一覧", -1, "交換可能勤務一覧", true},
    {"mnuChk", "mnuDebug_ScriptFunction1", -1, "スクリプト関数テスト", true},
    {"mnuChk", "mnu勤務可能判定", -1, "勤務可能判定", true},
    {"mnuオプション", "mnuSeparatelyAdjust", -1, "作成後の個別調整", true},
    {"mnuSeparatelyAdjust", "mnuOptimize", 0, "最適化(勤務交換)", true},
    {"mnuSeparatelyAdjust", "mnuOptimize", 1, "　　　(休み交換)", true},
    {"mnuSeparatelyAdjust", "mnuOptimize", 2, "ランダム交換", true},
    {"mnuSeparatelyAdjust", "mnuAdjOveroff", -1, "休±均等化", true},
    {"mnuSeparatelyAdjust", "mnuDayAdj", -1, "勤務日数調整", true},
    {"mnuSeparatelyAdjust", "mnuAdjDayOffCnt", -1, "連続休み日数調整", false},
    {"mnuSeparatelyAdjust", "mnuDebugMinKinmuModefy", -1, "勤務回数下限調整", true},
    {"mnuSeparatelyAdjust", "mnuDebugMinKinmuModefyGrp", -1, "勤務回数下限調整(Grp)", true},
    {"mnuSeparatelyAdjust", "mnuRemoveWorkIndv", -1, "勤務除去(個人)", true},
    {"mnuSeparatelyAdjust", "mnuRemoveWorkGrp", -1, "勤務除去(グループ)", true},
    {"mnuSeparatelyAdjust", "mnu優先割当", -1, "勤務優先割当調整", true},
    {"mnuSeparatelyAdjust", "mnuFlexYoin", -1, "フレックス要員割当調整", true},
    {"mnuオプション", "mnu保守", -1, "保守", true},
    {"mnu保守", "mnu保守タブ", 0, "データベース", true},
    {"mnu保守", "mnu保守タブ", 1, "カラーパレット", true},
    {"mnu保守", "mnu保守タブ", 2, "初期化", true},
    {"mnu保守", "mnu保守タブ", 3, "その他", true},
    {"mnu保守", "mnu設定値の初期化", -1, "設定値の初期化", true},
    {"mnuオプション", "mnuBackup", -1, "バックアップと復元", true},
    {"mnuオプション", "mnu強制情報更新", -1, "強制更新", true},
    {"mnuオプション", "mnuNoRandomize", -1, "乱数を初期化しない", false},
    {"mnuオプション", "mnuDebugRandVal", -1, "乱数系列 ( n )", true},
    {"mnuDebugRandVal", "mnuDebugRndConst", -1, "乱数初期化なし", true},
    {"mnuDebugRandVal", "mnuDebugRndUpDown", 0, "－ シード値", true},
    {"mnuDebugRandVal", "mnuDebugRndUpDown", 1, "＋ シード値", true},
    {"mnuDebugRandVal", "mnuDebugRndChange", -1, "初期値自動カウントアップ", false},
    {"mnuオプション", "mnuHelpDemo", -1, "操作説明（WEBデモ）", true},
    {"mnuオプション", "mnuHelpInf", -1, "ヘルプ（トップ）", true},
    {"mnuオプション", "mnuHlpFaq", -1, "ヘルプ（FAQ）", true},
    {"mnuオプション", "mnuVersion", -1, "バージョン情報", true},
    {"mnuオプション", "mnuTimeAdj", -1, "勤務時間調整", false},
    {"mnuオプション", "mnuSkipEnding", -1, "最終処理スキップ", false},
    {"mnuオプション", "mnuShowTimeTable", -1, "ShowTimeTable", false},
    {"mnuオプション", "mnuShowMemberSum", -1, "ShowMemberSum", false},
    {"", "mnuTuning", -1, "調整", false},
    {"mnuTuning", "mnuErase1dayWork", -1, "単日勤務除去", false},
    {"mnuTuning", "mnuErase1dayOff", -1, "単日休み除去", false},
    {"", "mnu設定", -1, "設定", true},
    {"mnu設定", "mnu単勤単休最少化", 0, "単勤・単休 最少化（高）", false},
    {"mnu設定", "mnu単勤単休最少化", 1, "単勤・単休 最少化（低）", false},
    {"mnu設定", "mnu単勤単休最少化", 2, "確保優先", false},
    {"mnu設定", "mnuBestShift", -1, "ベストシフト", true},
    {"mnu設定", "mnuRestoreBestTimeTable", -1, "　復元", true},
    {"mnu設定", "mnuPriority", -1, "確保方法", false},
    {"mnuPriority", "mnuPri", 0, "単勤＋単休 最少化", false},
    {"mnuPriority", "mnuPri", 1, "単勤 最少化", false},
    {"mnuPriority", "mnuPri", 2, "単休 最少化", false},
    {"mnuPriority", "mnuPri", 3, "休み 平均化", false},
    {"mnuPriority", "mnuPri", 4, "要員 平均化", false},
    {"mnuPriority", "mnuPri", 5, "累計平均化", false},
    {"mnu設定", "mnu単勤単休総数", -1, "　単勤/単休総数", false},
    {"mnu設定", "mnuReMake", -1, "シフト表非初期化", false},
    {"mnu設定", "mnuReTry", -1, "自動再挑戦", true},
    {"mnu設定", "mnuUseInitVal", -1, "初期値使用", true},
    {"mnu設定", "mnuBackGround", -1, "バックグラウンドで実行", true},
    {"", "mnuDebug", -1, "デバッグ", false},
    {"mnuDebug", "mnuDebugMemoryDump", -1, "メモリダンプ", false},
    {"mnuDebug", "cmdCommand1", -1, "休み交換", false},
    {"mnuDebug", "cmdCommand2", -1, "分散解析", false},
    {"mnuDebug", "cmdCommand3", -1, "最適化荷重設定", false},
    {"mnuDebug", "mnuDebug_ScriptFunction2", -1, "スクリプト関数テスト", false},
    {"mnuDebug", "mnuDebugMinKinmu", -1, "最低勤務回数対処", false},
};

// Controls whose command exists now.
class ControlWindow : public testsupport::PeriodDb {
 protected:
  void SetUp() override {
    // The database fixture has to stand before the window is built. If it failed, w stays null and
    // the test body does not run.
    PeriodDb::SetUp();
    if (HasFatalFailure()) return;
    w = std::make_unique<frm勤務管理>();
  }
  void TearDown() override {
    // The window goes first, in the reverse order of SetUp, so it is never alive without its
    // database. A test that has already reset w loses nothing, as resetting an empty pointer does
    // nothing.
    w.reset();
    PeriodDb::TearDown();
  }
  // The notices of missing commands, in order.
  QStringList missing() {
    // The list is built from the whole record of shown windows since the test began or last
    // cleared it, so a check late in a test also covers the earlier steps.
    QStringList texts;
    for (const auto& s : m_ui->shown)
      if (s.kind == "msgBox" && s.title == "未対応") {
        // The check of the style runs inside the helper, so a notice with more than an OK button
        // fails the calling test even if the caller expects the text.
        EXPECT_EQ(s.style, ui::vbOKOnly);
        texts << s.text;
      }
    return texts;
  }
  // Menus and submenus: every name that holds items.
  static QSet<QString> menuNames() {
    QSet<QString> names;
    // A name counts as a menu when some row gives it as parent. The empty name of the bar gets
    // into the set too, which is harmless because no row has an empty name.
    for (const MenuCase& c : kMenus) names.insert(c.parent);
    return names;
  }

  // Owned by the test, which may destroy it early to see what is left behind.
  std::unique_ptr<frm勤務管理> w;
};

// A button as designed: twips of its container, back colour, face.
struct ButtonCase {
  // Serves both as the key for the lookup and as the expected object name.
  const char* name;
  const char* caption;
  // Measured from the widget that holds the button, so the stop button's 30, 30 (2, 2 in pixels)
  // counts from the corner of the overlay and not of the window.
  int left, top, width, height;
  int red, green, blue;
  const char* tooltip;
  double points;  // 0: the standard face
  bool bold;
  bool picture;
  // True for a button that lies on picDoing instead of the central widget. It also stands for
  // being disabled while idle.
  bool inOverlay;
};

// The columns meet without a gap after rounding: 2595 twips are 173 pixels and the 360 beside them
// 24, together the 197 of the full width of 2955. When a size changes, its neighbours have to be
// changed with it.
const ButtonCase kButtons[] = {
    {"cmd勤務表作成", "シフト表作成", 0, 30, 2595, 540, 255, 255, 128, "シフト表を作成します",
     14.25, true, false, false},
    {"cmd停止", "", 30, 30, 2527, 465, 255, 224, 192, "作成を停止します", 0, false, true, true},
    {"cmd勤務表クリア", "", 2595, 30, 360, 540, 224, 224, 224, "シフト表を消去します。", 0, false,
     true, false},
    {"cmd個人不可設定", "個人不可設定", 0, 570, 2595, 360, 128, 255, 128,
     "個人ごとの勤務不可条件を設定（月間の予定休み数設定もここで）", 12, false, false, false},
    {"cmd個人予約設定", "　　予約設定", 0, 930, 2595, 360, 128, 255, 128,
     "個人ごとの勤務予約（月間の予定休み数設定もここで）", 12, false, false, false},
    {"cmd要員設定", "要員数設定　", 0, 1290, 2595, 420, 128, 255, 128, "日別の要員数設定", 12,
     false, false, false},
    {"cmd勤務種別設定", "勤務種別設定", 0, 1710, 2595, 420, 0, 255, 0,
     "勤務種別の設定と、勤務相互の条件設定", 12, false, false, false},
    {"cmd作成日設定", "作成日・動作設定", 0, 2130, 2595, 420, 224, 224, 224,
     "作成日や初期値、動作・書式などの設定", 12, false, false, false},
    {"cmd閉じる", "閉じる", 0, 2550, 2955, 555, 192, 192, 255, "", 15.75, true, false, false},
    {"cmdH個人不可設定", "", 2595, 570, 360, 360, 224, 224, 224, "ヘルプを表示", 0, false, true,
     false},
    {"cmdH個人予約設定", "", 2595, 930, 360, 360, 224, 224, 224, "ヘルプを表示", 0, false, true,
     false},
    {"cmdH要員", "", 2595, 1290, 360, 420, 224, 224, 224, "ヘルプを表示", 0, false, true, false},
    {"cmdH基本", "", 2595, 1710, 360, 420, 224, 224, 224, "ヘルプを表示", 0, false, true, false},
    {"cmdH設定値変更", "", 2595, 2130, 360, 420, 224, 224, 224, "ヘルプを表示", 0, false, true,
     false},
};

TEST_F(ControlWindow, ButtonsAreAsDesigned) {
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(c.name);
    QPushButton* b = w->button(QString::fromUtf8(c.name));
    // A missing button ends the test here, because the lines below dereference the pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), c.name);
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->toolTip(), c.tooltip);
    EXPECT_EQ(b->geometry(), QRect(px(c.left), px(c.top), px(c.width), px(c.height)));
    EXPECT_EQ(b->palette().color(QPalette::Button), QColor(c.red, c.green, c.blue));
    // The parent is checked as well as the geometry, since the same numbers under another parent
    // would be another place on the screen.
    EXPECT_EQ(b->parentWidget(), c.inOverlay ? w->picDoing : w->centralWidget());
    EXPECT_EQ(!b->icon().isNull(), c.picture);
    // With 0 the size is left unchecked, as the standard face depends on the system.
    if (c.points > 0) {
      EXPECT_DOUBLE_EQ(b->font().pointSizeF(), c.points);
    }
    EXPECT_EQ(b->font().bold(), c.bold);
    // Idle: only the stop button is off.
    EXPECT_EQ(b->isEnabled(), !c.inOverlay);
  }
  // The search goes through nested widgets, so the stop button inside the overlay is counted too.
  // A button added to the window without a row in the table fails here.
  EXPECT_EQ(w->findChildren<QPushButton*>().size(), static_cast<qsizetype>(std::size(kButtons)));
}

TEST_F(ControlWindow, TheWindowIsAFixedColumnWithoutMinimiseOrMaximise) {
  w->show();
  qttest::settle();
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  // The size follows from the close button, the lowest one: its width of 2955 and its bottom edge
  // at 2550 + 555 = 3105 twips give 197 × 207 pixels.
  EXPECT_EQ(w->centralWidget()->size(), QSize(px(2955), px(2550 + 555)));
  EXPECT_EQ(w->centralWidget()->palette().color(QPalette::Window), QColor(224, 224, 224));
  // Even after show() the overlay stays hidden, because it belongs to the busy state.
  EXPECT_FALSE(w->picDoing->isVisible());
  // Both timers exist with their one-second interval from the start but must not run yet.
  for (QTimer* t : {w->Timer_Caption, w->Timer1}) {
    EXPECT_EQ(t->interval(), 1000);
    EXPECT_FALSE(t->isActive());
  }
  EXPECT_EQ(w->Timer_Caption->objectName(), "Timer_Caption");
  EXPECT_EQ(w->Timer1->objectName(), "Timer1");
}

TEST_F(ControlWindow, MenusAndItemsAreAsDesigned) {
  for (const MenuCase& c : kMenus) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
    QAction* a = w->action(QString::fromUtf8(c.name), c.index);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), c.name);
    EXPECT_EQ(a->text(), c.caption);
    // This is the item's own flag, not whether its menu is open. mnuRestoreBestTimeTable is the
    // one exception to the rule checked next: it is visible but starts disabled.
    EXPECT_EQ(a->isVisible(), c.visible);
    // A hidden item is off as well.
    EXPECT_EQ(a->isEnabled(), c.visible && QString(c.name) != "mnuRestoreBestTimeTable");
    EXPECT_FALSE(a->isChecked());
    // Single items carry -1 in the table and are not asked for the property.
    if (c.index >= 0) {
      EXPECT_EQ(a->property("index").toInt(), c.index);
    }
    // An empty parent name is a zero first character, which selects the menu bar; any other name
    // is looked up as a menu.
    const QList<QAction*> siblings =
        *c.parent ? w->menu(QString::fromUtf8(c.parent))->actions() : w->menuBar()->actions();
    EXPECT_TRUE(siblings.contains(a));
  }
  // Nothing beyond the list: count every action of the tree.
  std::function<qsizetype(const QList<QAction*>&)> count = [&](const QList<QAction*>& actions) {
    qsizetype n = 0;
    // An action counts as one, plus what its submenu holds: mnuDebugRandVal with its four items
    // gives 5. A separator is an action as well and would raise the count.
    for (QAction* a : actions) n += 1 + (a->menu() ? count(a->menu()->actions()) : 0);
    return n;
  };
  // Together with the lookups above, an equal count means that the tree holds nothing the table
  // leaves out.
  EXPECT_EQ(count(w->menuBar()->actions()), static_cast<qsizetype>(std::size(kMenus)));
}

// The bar is read in its own order, which the table test does not check. 調整 and デバッグ are in the
// bar but hidden, so they appear in the first list and not in the second.
TEST_F(ControlWindow, NormalModeShowsFourMenusInOrder) {
  QStringList all, shown;
  for (QAction* a : w->menuBar()->actions()) {
    all << a->text();
    if (a->isVisible()) shown << a->text();
  }
  EXPECT_EQ(all, (QStringList{"ファイル", "データ", "オプション", "調整", "設定", "デバッグ"}));
  EXPECT_EQ(shown, (QStringList{"ファイル", "データ", "オプション", "設定"}));
}

// No item or button can answer that it is not available yet.
TEST_F(ControlWindow, EveryItemHasItsCommand) {
  const QSet<QString> menus = menuNames();
  for (const MenuCase& c : kMenus) {
    // A submenu just opens and runs nothing, so it needs no command. The items of an index group
    // are looked up by name alone and share one command.
    if (menus.contains(c.name)) continue;
    EXPECT_TRUE(app::command(w->commandOf(QString::fromUtf8(c.name)))) << c.name;
  }
}

// A button may reach its command through another control's name, so the name is translated by
// commandOf first, as for the menus.
TEST_F(ControlWindow, EveryButtonHasItsCommand) {
  for (const ButtonCase& c : kButtons)
    EXPECT_TRUE(app::command(w->commandOf(QString::fromUtf8(c.name)))) << c.name;
}

TEST_F(ControlWindow, EditorButtonsAndTheEndItemRunTheCommandsTheyStandFor) {
  // The pairs run both ways: the editor buttons borrow the command of a menu item, while mnuClose
  // borrows that of the close button. The last three pairs show that a control with a command of
  // its own answers its own name.
  const std::pair<const char*, const char*> cases[] = {
      {"cmd個人不可設定", "mnu不可勤務"}, {"cmd個人予約設定", "mnu予約勤務"},
      {"cmd要員設定", "mnu要員設定"},     {"cmd勤務種別設定", "mnu勤務種別"},
      {"cmd作成日設定", "mnu作成日設定"}, {"mnuClose", "cmd閉じる"},
      {"cmd閉じる", "cmd閉じる"},         {"cmdH基本", "cmdH基本"},
      {"mnu不可勤務", "mnu不可勤務"}};
  for (auto [control, command] : cases)
    EXPECT_EQ(w->commandOf(QString::fromUtf8(control)), QString::fromUtf8(command)) << control;
}

TEST_F(ControlWindow, TheStopButtonAnswersOnlyAMouseRelease) {
  w->show();
  // The stop button is disabled while idle, and Qt gives a disabled widget no mouse events, so the
  // busy state has to come first.
  w->SetBusyMode(true);
  // click() emits the button's signals without any mouse event, so it must not raise the question.
  w->cmd停止->click();
  EXPECT_TRUE(missing().isEmpty());
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        w->cmd停止->mapToGlobal(QPointF(5, 5)), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w->cmd停止, &release);
  }
  EXPECT_TRUE(missing().isEmpty());
  // Exactly two questions, one for the left and one for the right release. A third would mean that
  // the click() above had asked as well.
  EXPECT_EQ(m_ui->texts("msgBox"), (QStringList{"中止しますか？", "中止しますか？"}));
}

TEST_F(ControlWindow, SavingStoresTheRosterOfTheGrid) {
  ASSERT_EQ(load(), 1);
  // The arguments are the row of the grid and the day. The row is not the member's number: as the
  // query below shows, row 5 on day 30 is stored for ID 103.
  model::SetSheetText(1, 1, "夜", false);
  model::SetSheetText(2, 3, "公", false);
  model::SetSheetText(5, 30, "半", false);
  // The first answer is for the confirmation, the second for the notice after saving.
  m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK};
  w->action(ctl::mnuシフト表保存)->trigger();

  EXPECT_EQ(m_ui->titles(QStringLiteral("msgBox")), (QStringList{"確認", "保存"}));
  // April has 30 days, so a save writes 30 rows for a member, although the test sets just three
  // cells. The next test shows that without the save there are none.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 BETWEEN #2024/04/01# AND #2024/04/30#"),
            QStringList{QString::number(model::period().Member_Cnt * 30)});
  // The signs are stored as numbers: 夜 as 2, 公 as 4 and 半 as 3.
  EXPECT_EQ(rows("SELECT ID, 勤務No FROM T_勤務表 WHERE (ID = 101 AND 日付 = #2024/04/01#) OR "
                 "(ID = 102 AND 日付 = #2024/04/03#) OR (ID = 103 AND 日付 = #2024/04/30#) "
                 "ORDER BY ID"),
            (QStringList{"101|2", "102|4", "103|3"}));
}

TEST_F(ControlWindow, CancellingTheSaveStoresNothing) {
  ASSERT_EQ(load(), 1);
  // Cancel answers the first box, the confirmation, so the notice of the save must not follow.
  m_ui->msgBoxAnswers = {ui::vbCancel};
  w->action(ctl::mnuシフト表保存)->trigger();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM T_勤務表 WHERE 日付 BETWEEN #2024/04/01# AND #2024/04/30#"),
            QStringList{"0"});
  EXPECT_EQ(m_ui->texts("msgBox").size(), 1);
}

// The help buttons and items, with their pages.
struct HelpCase {
  const char* name;
  // Chooses between clicking a button and triggering a menu action, which are looked up by
  // different calls.
  bool isButton;
  // Relative to the help folder, so joken_settei/youin.htm is expected after the base and
  // web_dl/orvalink/orvahelp/.
  const char* page;
};
const HelpCase kHelp[] = {
    {"cmdH個人不可設定", true, "joken_settei/fuka.html"},
    {"cmdH個人予約設定", true, "joken_settei/yoyaku.htm"},
    {"cmdH要員", true, "joken_settei/youin.htm"},
    {"cmdH基本", true, "joken_settei/kinmu_syubetu_hyou.htm"},
    {"cmdH設定値変更", true, "joken_settei/kaisi_bi.htm"},
    {"mnuHelpDemo", false, "op-imgs/index.html"},
    {"mnuHelpInf", false, "index_tessaly.htm"},
    {"mnuHlpFaq", false, "faq/faq_index.htm"},
};

TEST_F(ControlWindow, HelpControlsOpenTheirPagesOrTellThatTheyCannot) {
  // Comes before the first press because the expected addresses are built on this base.
  writeHelpBase();
  const auto press = [this](const HelpCase& c) {
    if (c.isButton)
      w->button(QString::fromUtf8(c.name))->click();
    else
      w->action(QString::fromUtf8(c.name))->trigger();
  };
  QStringList pages;
  for (const HelpCase& c : kHelp) {
    press(c);
    pages << helpBase() + "web_dl/orvalink/orvahelp/" + c.page;
  }
  // The comparison covers the order too, so two controls with swapped pages fail.
  EXPECT_EQ(m_ui->opened, pages);
  EXPECT_TRUE(m_ui->shown.empty());

  // Without the internet every one shows the notice and opens nothing.
  m_ui->openFailures = static_cast<int>(std::size(kHelp));
  // The second round presses the same eight controls with eight failures prepared, one for each
  // press. The record of opened pages must stay as the first round left it.
  for (const HelpCase& c : kHelp) press(c);
  EXPECT_EQ(m_ui->opened, pages);
  EXPECT_EQ(m_ui->texts("msgBox"),
            QStringList(std::size(kHelp), "インターネットに接続されていないようです。"));
  for (const auto& s : m_ui->shown) EXPECT_EQ(s.title, "オンラインヘルプ不可");
}

TEST_F(ControlWindow, TheDebugMenusScriptTestDoesNothingWhileTheAnalysisMenusOpensTheBench) {
  // The bench is found by its type among the direct children of the control window, so the search
  // also shows that it belongs to that window.
  const auto benchOf = [this]() -> QWidget* {
    for (QObject* o : w->children())
      if (auto* b = dynamic_cast<views::frmスクリプト関数デバッグ*>(o)) return b;
    return nullptr;
  };
  w->action(ctl::mnuDebug_ScriptFunction2)->trigger();
  // No notice and no bench: the debug item has a command, but it has no visible effect.
  EXPECT_TRUE(m_ui->shown.empty());
  EXPECT_EQ(benchOf(), nullptr);
  w->action(ctl::mnuDebug_ScriptFunction1)->trigger();
  EXPECT_TRUE(missing().isEmpty());
  QWidget* bench = benchOf();
  ASSERT_NE(bench, nullptr);
  EXPECT_TRUE(bench->isVisible());
  bench->close();
}

TEST_F(ControlWindow, InstallsItselfForItsLifetime) {
  EXPECT_EQ(&ui::controlWindow(), w.get());
  EXPECT_EQ(&ui::shellProcedures(), w.get());
  w.reset();
  EXPECT_NE(dynamic_cast<ui::HeadlessControlWindow*>(&ui::controlWindow()), nullptr);
  EXPECT_EQ(&ui::shellProcedures(), &ui::recordingShellProcedures());
}

TEST_F(ControlWindow, MarksAndEnabledItemsAreTheMenus) {
  ui::ControlWindow& cw = ui::controlWindow();
  cw.setMenuChecked("mnuBestShift", -1, true);
  // The mark goes to index 1 alone; the neighbours 0 and 2 are checked below to have stayed
  // unmarked.
  cw.setMenuChecked("mnu単勤単休最少化", 1, true);
  cw.setMenuEnabled("mnu実行結果ログ表示", -1, false);
  // This item starts disabled, so enabling it is a real change.
  cw.setMenuEnabled("mnuRestoreBestTimeTable", -1, true);
  EXPECT_TRUE(w->action(ctl::mnuBestShift)->isChecked());
  EXPECT_TRUE(cw.menuChecked("mnuBestShift", -1));
  EXPECT_TRUE(w->action(ctl::mnu単勤単休最少化, 1)->isChecked());
  EXPECT_FALSE(cw.menuChecked("mnu単勤単休最少化", 0));
  EXPECT_FALSE(cw.menuChecked("mnu単勤単休最少化", 2));
  EXPECT_FALSE(w->action(ctl::mnu実行結果ログ表示)->isEnabled());
  EXPECT_FALSE(cw.menuEnabled("mnu実行結果ログ表示", -1));
  EXPECT_TRUE(cw.menuEnabled("mnuRestoreBestTimeTable", -1));
  cw.setMenuChecked("mnuBestShift", -1, false);
  EXPECT_FALSE(w->action(ctl::mnuBestShift)->isChecked());
  // Names that no menu carries change nothing.
  cw.setMenuChecked("mnuNoSuchItem", -1, true);
  // An unknown name answers as unmarked and enabled, so a caller gets a usable value for an item
  // that does not exist.
  EXPECT_FALSE(cw.menuChecked("mnuNoSuchItem", -1));
  EXPECT_TRUE(cw.menuEnabled("mnuNoSuchItem", -1));
}

TEST_F(ControlWindow, AClickLeavesTheMarkToTheCommand) {
  ui::controlWindow().setMenuChecked("mnuSkipEnding", -1, true);
  // The command inverts the mark once: the click itself does not.
  w->action(ctl::mnuSkipEnding)->trigger();
  // The mark goes from set to cleared and then back to set. If the click toggled it too, the two
  // inversions would cancel each other and it would still be set here.
  EXPECT_FALSE(ui::controlWindow().menuChecked("mnuSkipEnding", -1));
  w->action(ctl::mnuSkipEnding)->trigger();
  EXPECT_TRUE(ui::controlWindow().menuChecked("mnuSkipEnding", -1));
  EXPECT_TRUE(missing().isEmpty());
}

TEST_F(ControlWindow, TheWindowOrderFollowsTheBackgroundMark) {
  w->show();
  ui::controlWindow().ApplyWindowOrder();
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnBottomHint);
  ui::controlWindow().setMenuChecked("mnuBackGround", -1, true);
  ui::controlWindow().ApplyWindowOrder();
  EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnBottomHint);
  // Changing the flags of a visible window makes Qt hide it, so it has to be shown again
  // afterwards.
  EXPECT_TRUE(w->isVisible());
}

TEST_F(ControlWindow, TheBusyStateCoversTheButtonsAndTurnsTheMenusOff) {
  // Without this the overlay could never count as visible, since a child of a hidden window is
  // not.
  w->show();
  qttest::settle();
  ui::ControlWindow& cw = ui::controlWindow();
  const QStringList busyOff = {"munFile", "mnuData", "mnuオプション", "mnu設定"};
  // As debug mode shows it.
  w->action(ctl::mnuDebug)->setVisible(true);
  // Two full rounds show that leaving the busy state restores what entering it changed.
  for (bool busy : {true, false, true, false}) {
    SCOPED_TRACE(busy);
    cw.SetBusyMode(busy);
    EXPECT_EQ(cw.busyMode(), busy);
    EXPECT_EQ(w->cmd停止->isEnabled(), busy);
    EXPECT_EQ(w->picDoing->isVisible(), busy);
    // While idle the overlay is parked at x = 667, to the right of the 197 pixels of the window.
    // While busy it moves to 0 and covers the whole central widget.
    EXPECT_EQ(w->picDoing->geometry(),
              QRect(QPoint(busy ? 0 : px(10000), 0), w->centralWidget()->size()));
    for (const QString& m : busyOff) EXPECT_EQ(cw.menuEnabled(m, -1), !busy) << m.toStdString();
    EXPECT_TRUE(cw.menuEnabled("mnuDebug", -1));
    // The items keep their own flag; it is the menu above them that is switched off. Code that
    // asks a single item therefore cannot tell that the window is busy.
    EXPECT_TRUE(cw.menuEnabled("mnuシフト表保存", -1));
  }
}

TEST_F(ControlWindow, TheCaptionIsTheTitleBar) {
  EXPECT_EQ(ui::controlWindow().caption(), "Tessaly");
  ui::controlWindow().setCaption("★ ベストシフト 4th ok=2 ?=1 残12 r=-3");
  EXPECT_EQ(w->windowTitle(), "★ ベストシフト 4th ok=2 ?=1 残12 r=-3");
  // The title is kept in one place, so setting it through the interface and reading it from the
  // window agree.
  EXPECT_EQ(ui::controlWindow().caption(), w->windowTitle());
}

TEST_F(ControlWindow, AnswersTheShellProcedures) {
  ui::ShellProcedures& shell = ui::shellProcedures();
  // The calls go through the global interface and reach this window because it installed itself.
  // This first group must stay silent, including the change of database that answers false.
  shell.初期化();
  shell.強制情報更新(true);
  shell.強制情報更新_後処理();
  shell.InitMenu(false);
  shell.SetCustomMenu();
  EXPECT_FALSE(shell.ChangeDb(shell::state().DbPath, "other.mde"));
  EXPECT_TRUE(m_ui->shown.empty());
  shell.cmd勤務表クリア_Click();
  shell.mnu強制情報更新_Click();
  shell.mnu前期データ更新_Click();
  shell.mnuRestoreBestTimeTable_Click();
  // Each of them has its command now; the refresh loads the roster window,
  // on which the previous period is then updated.
  EXPECT_EQ(missing(), QStringList{});
  // The restore runs: no best-candidate run has left a list.
  EXPECT_EQ(m_ui->texts("msgBox").last(), "データがありません！");
  // One try of the shift-exchange optimiser on the period.
  load(true);
  // Splash texts from the earlier steps are still in the record, so the first new one is found at
  // this index. value() gives an empty text instead of failing hard when there is none.
  const qsizetype splashesBefore = m_ui->texts("splash").size();
  shell.Sub_mnuOptimize_Click();
  EXPECT_EQ(m_ui->texts("splash").value(splashesBefore), "最適化準備中");
  EXPECT_TRUE(ui::recordingShellProcedures().calls.isEmpty());
  QWidget* roster = views::OpenSheetForm("frmMain");
  ASSERT_NE(roster, nullptr);
  // The refresh opened this window apart from the control window, so the test removes it itself.
  delete roster;
}

TEST_F(ControlWindow, DebugItemsShowTheirGrids) {
  const std::pair<const char*, const char*> cases[] = {{"mnuShowTimeTable", "frmDebug_Time_Table"},
                                                       {"mnuShowMemberSum", "frmDebug_Member_Sum"}};
  for (auto [item, window] : cases) {
    // These items are hidden in normal mode, yet a trigger from code still runs their command.
    w->action(QString::fromUtf8(item), -1)->trigger();
    QWidget* shown = nullptr;
    // The grids are windows of their own, not children of the control window, so they are searched
    // among the top-level widgets by object name.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QString::fromUtf8(window) && top->isVisible()) shown = top;
    ASSERT_NE(shown, nullptr) << item;
    // Deleted at once so that it cannot be left open for later tests.
    delete shown;
  }
  EXPECT_TRUE(missing().isEmpty());
}

TEST_F(ControlWindow, CanBeGrabbed) {
  w->show();
  qttest::settle();
  const QImage shot = w->grab().toImage();
  // At least, not exactly: the buttons alone take 197 × 207 pixels, and the menu bar comes on top
  // of that.
  EXPECT_GE(shot.width(), px(2955));
  EXPECT_GE(shot.height(), px(3105));
  // Without a folder for pictures the test ends here; what follows saves images to look at and
  // checks nothing.
  if (qttest::shotFolder().isEmpty()) return;
  qttest::saveShot(shot, "control_window");
  w->SetBusyMode(true);
  qttest::saveShot(w.get(), "control_window_busy");
  // The busy state turns the option menu off, so it has to end before that menu is opened.
  w->SetBusyMode(false);
  // The option menu with its analysis submenu open, to look at.
  QMenu* options = w->menu(ctl::mnuオプション);
  // popup() returns at once, unlike exec(), so the test can go on and take the picture while the
  // menu is open.
  options->popup(w->mapToGlobal(QPoint(0, 0)));
  qttest::settle();
  qttest::saveShot(options, "control_window_options");
  QMenu* checks = w->menu(ctl::mnuChk);
  checks->popup(w->mapToGlobal(QPoint(0, 0)));
  qttest::settle();
  qttest::saveShot(checks, "control_window_checks");
  options->hide();
  checks->hide();
}

}  // namespace
