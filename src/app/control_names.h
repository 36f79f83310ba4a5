#pragma once
// The names of the control window's buttons, menus and items, typed once:
// code names a control by its constant (app::ctl::mnuシフト表保存), so that a
// mistyped name does not compile.

#include <QStringView>

// u"name" of a control written as an identifier.
#define TESSALY_CONTROL(name) inline constexpr QStringView name{u## #name};

namespace app::ctl {

// Buttons, timers and the busy overlay.
TESSALY_CONTROL(cmd勤務表作成)
TESSALY_CONTROL(cmd停止)
TESSALY_CONTROL(picDoing)
TESSALY_CONTROL(cmd勤務表クリア)
TESSALY_CONTROL(cmd個人不可設定)
TESSALY_CONTROL(cmd個人予約設定)
TESSALY_CONTROL(cmd要員設定)
TESSALY_CONTROL(cmd勤務種別設定)
TESSALY_CONTROL(cmd作成日設定)
TESSALY_CONTROL(cmd閉じる)
TESSALY_CONTROL(cmdH個人不可設定)
TESSALY_CONTROL(cmdH個人予約設定)
TESSALY_CONTROL(cmdH要員)
TESSALY_CONTROL(cmdH基本)
TESSALY_CONTROL(cmdH設定値変更)
TESSALY_CONTROL(Timer_Caption)
TESSALY_CONTROL(Timer1)

// ファイル
TESSALY_CONTROL(munFile)
TESSALY_CONTROL(mnu既定のデータベース)
TESSALY_CONTROL(mnu作成例の読込)
TESSALY_CONTROL(mnu作成例に保存)
TESSALY_CONTROL(mnu新規作成)
TESSALY_CONTROL(mnuシフト表保存)
TESSALY_CONTROL(mnuシフト表読込)
TESSALY_CONTROL(mnu前期データ更新)
TESSALY_CONTROL(mnuImportData)
TESSALY_CONTROL(mnu実行結果ログ表示)
TESSALY_CONTROL(mnu実行結果注意ログ表示)
TESSALY_CONTROL(mnu設定条件値ログ表示)
TESSALY_CONTROL(mnuCreateHtml)
TESSALY_CONTROL(mnuCustomQuery)
TESSALY_CONTROL(mnuClose)

// データ
TESSALY_CONTROL(mnuData)
TESSALY_CONTROL(mnu作成日設定)
TESSALY_CONTROL(mnu不可勤務)
TESSALY_CONTROL(mnu予約勤務)
TESSALY_CONTROL(mnu要員設定)
TESSALY_CONTROL(mnu勤務種別)
TESSALY_CONTROL(mnu月間休数)
TESSALY_CONTROL(mnu集計表)
TESSALY_CONTROL(mnu名簿設定)
TESSALY_CONTROL(mnuグループ設定)

// オプション
TESSALY_CONTROL(mnuオプション)
TESSALY_CONTROL(mnuChk)
TESSALY_CONTROL(mnu勤務分散解析)
TESSALY_CONTROL(mnuChkAllAlert)
TESSALY_CONTROL(mnuChkYoin)
TESSALY_CONTROL(mnuChkWorkLowLimit)
TESSALY_CONTROL(mnuChkWorkLowLimitGrp)
TESSALY_CONTROL(mnuChkDayOnCnt)
TESSALY_CONTROL(mnuChkDayOffCnt)
TESSALY_CONTROL(mnuChkKinsiPattern)
TESSALY_CONTROL(mnuChkHissuPattern)
TESSALY_CONTROL(mnuHissuMember)
TESSALY_CONTROL(mnuChkFlexYoin)
TESSALY_CONTROL(mnuChkConsHolidays)
TESSALY_CONTROL(mnuChk週間勤務日数一覧)
TESSALY_CONTROL(mnu組合せ回数一覧)
TESSALY_CONTROL(chk勤務日数調整可否一覧)
TESSALY_CONTROL(mnu交換可能勤務一覧)
TESSALY_CONTROL(mnuDebug_ScriptFunction1)
TESSALY_CONTROL(mnu勤務可能判定)
TESSALY_CONTROL(mnuSeparatelyAdjust)
TESSALY_CONTROL(mnuOptimize)
TESSALY_CONTROL(mnuAdjOveroff)
TESSALY_CONTROL(mnuDayAdj)
TESSALY_CONTROL(mnuAdjDayOffCnt)
TESSALY_CONTROL(mnuDebugMinKinmuModefy)
TESSALY_CONTROL(mnuDebugMinKinmuModefyGrp)
TESSALY_CONTROL(mnuRemoveWorkIndv)
TESSALY_CONTROL(mnuRemoveWorkGrp)
TESSALY_CONTROL(mnu優先割当)
TESSALY_CONTROL(mnuFlexYoin)
TESSALY_CONTROL(mnu保守)
TESSALY_CONTROL(mnu保守タブ)
TESSALY_CONTROL(mnu設定値の初期化)
TESSALY_CONTROL(mnuBackup)
TESSALY_CONTROL(mnu強制情報更新)
TESSALY_CONTROL(mnuNoRandomize)
TESSALY_CONTROL(mnuDebugRandVal)
TESSALY_CONTROL(mnuDebugRndConst)
TESSALY_CONTROL(mnuDebugRndUpDown)
TESSALY_CONTROL(mnuDebugRndChange)
TESSALY_CONTROL(mnuHelpDemo)
TESSALY_CONTROL(mnuHelpInf)
TESSALY_CONTROL(mnuHlpFaq)
TESSALY_CONTROL(mnuVersion)
TESSALY_CONTROL(mnuTimeAdj)
TESSALY_CONTROL(mnuSkipEnding)
TESSALY_CONTROL(mnuShowTimeTable)
TESSALY_CONTROL(mnuShowMemberSum)

// 調整
TESSALY_CONTROL(mnuTuning)
TESSALY_CONTROL(mnuErase1dayWork)
TESSALY_CONTROL(mnuErase1dayOff)

// 設定
TESSALY_CONTROL(mnu設定)
TESSALY_CONTROL(mnu単勤単休最少化)
TESSALY_CONTROL(mnuBestShift)
TESSALY_CONTROL(mnuRestoreBestTimeTable)
TESSALY_CONTROL(mnuPriority)
TESSALY_CONTROL(mnuPri)
TESSALY_CONTROL(mnu単勤単休総数)
TESSALY_CONTROL(mnuReMake)
TESSALY_CONTROL(mnuReTry)
TESSALY_CONTROL(mnuUseInitVal)
TESSALY_CONTROL(mnuBackGround)

// デバッグ
TESSALY_CONTROL(mnuDebug)
TESSALY_CONTROL(mnuDebugMemoryDump)
TESSALY_CONTROL(cmdCommand1)
TESSALY_CONTROL(cmdCommand2)
TESSALY_CONTROL(cmdCommand3)
TESSALY_CONTROL(mnuDebug_ScriptFunction2)
TESSALY_CONTROL(mnuDebugMinKinmu)

}  // namespace app::ctl

#undef TESSALY_CONTROL
