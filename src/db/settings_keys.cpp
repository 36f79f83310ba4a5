#include "db/settings_keys.h"

#include <algorithm>
#include <iterator>

#include "common/shell_state.h"

namespace db {

namespace {

constexpr SettingValue N{};
constexpr SettingValue I(double n) { return {SettingValue::Int, n}; }
constexpr SettingValue L(double n) { return {SettingValue::Long, n}; }
constexpr SettingValue R(double n) { return {SettingValue::Real, n}; }
constexpr SettingValue T(const char16_t* t) { return {SettingValue::Text, 0, t}; }
constexpr SettingValue B(bool b) { return {SettingValue::Bool, b ? 1.0 : 0.0}; }
constexpr SettingValue TW(double pixels) { return {SettingValue::TwipsY, pixels}; }

constexpr bool kAdd = true;   // the upgrade adds the column
constexpr bool kOwn = false;  // the column comes with the file or its window

// Grouped by table, so that the reset writes one table after the other.
constexpr SettingKey kKeys[] = {
    // T_プログラム設定値
    {u"T_プログラム設定値", u"乱数系列", u"int", kOwn, N, I(1), N},
    {u"T_プログラム設定値", u"乱数CountUp", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_プログラム設定値", u"初期画面", u"int", kOwn, N, N, I(0)},

    // T_設定値
    {u"T_設定値", u"進行状況表示", u"int", kAdd, I(0), I(0), N},
    {u"T_設定値", u"フラグNo基準", u"int", kAdd, N, I(0), N},
    {u"T_設定値", u"許容適用再試行回数", u"int", kAdd, N, N, N},
    {u"T_設定値", u"試行回数", u"int", kAdd, I(3), I(10), N},
    {u"T_設定値", u"EXCEL_ZOOM", u"int", kAdd, I(85), I(85), N},
    {u"T_設定値", u"時間集計", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_設定値", u"バックグラウンド", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_設定値", u"前回使用DB", u"text(100)", kAdd, N, T(u""), N},
    {u"T_設定値", u"前回使用DB自動起動", u"YesNo", kAdd, N, B(false), N},
    {u"T_設定値", u"旧暦表示", u"YesNo", kAdd, N, B(false), N},
    {u"T_設定値", u"シート時間帯_並び順", u"text(20)", kAdd, T(u"並び順"), T(u"並び順"), N},
    {u"T_設定値", u"最新シフト自動読込", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_設定値", u"幅_MyMsgBox", u"int", kAdd, I(300), N, N},
    {u"T_設定値", u"高_MyMsgBox", u"int", kAdd, I(400), N, N},
    {u"T_設定値", u"列幅_グループメンバー", u"int", kAdd, I(10), I(10), N},
    {u"T_設定値", u"列幅拡張率", u"real", kAdd, R(1.6), N, N},
    {u"T_設定値", u"行列入替_グループメンバー", u"int", kAdd, I(0), I(0), N},
    {u"T_設定値", u"UseOldHissuPattern", u"int", kAdd, I(0), N, N},
    {u"T_設定値", u"シフト表もスクロール", u"YesNo", kAdd, B(false), N, N},
    {u"T_設定値", u"列幅_ID", u"int", kAdd, I(600), N, N},
    {u"T_設定値", u"列幅_氏名", u"int", kAdd, I(1500), N, N},
    {u"T_設定値", u"列幅_前勤務", u"int", kAdd, I(600), N, N},
    {u"T_設定値", u"列幅_シフト", u"int", kAdd, I(270), I(270), N},
    {u"T_設定値", u"Main_Splitter", u"real", kAdd, R(2.0 / 3.0), N, N},
    {u"T_設定値", u"FormatDay", u"text", kAdd, T(u"d"), T(u"d"), N},
    {u"T_設定値", u"HTML_SheetData", u"YesNo", kAdd, B(false), I(0), N},
    {u"T_設定値", u"集計表タブNo", u"int", kAdd, I(1), N, N},
    {u"T_設定値", u"要員設定_Splitter", u"int", kAdd, TW(400), N, N},
    {u"T_設定値", u"個別設定_Splitter", u"int", kAdd, TW(120), TW(120), N},
    {u"T_設定値", u"最小勤務時間", u"int", kAdd, I(15), N, N},
    {u"T_設定値", u"集計表幅高", u"text(15)", kAdd, T(u""), N, N},
    {u"T_設定値", u"集計表列幅", u"LONGTEXT", kAdd, T(u""), N, N},
    {u"T_設定値", u"集計表Tab", u"int", kAdd, I(1), N, N},
    {u"T_設定値", u"個別勤務分散区分", u"int", kAdd, I(1), I(1), N},
    {u"T_設定値", u"ベストシフト列幅", u"LONGTEXT", kAdd, T(u""), T(u""), N},
    {u"T_設定値", u"名簿_全て表示", u"int", kAdd, I(0), I(0), N},
    {u"T_設定値", u"過去参照スパン", u"int", kOwn, N, I(3), N},
    {u"T_設定値", u"作成時間上限", u"int", kOwn, N, I(30), N},
    {u"T_設定値", u"挑戦回数", u"int", kOwn, N, I(10), N},
    {u"T_設定値", u"経過表示", u"int", kOwn, N, I(1), N},
    {u"T_設定値", u"自動再挑戦", u"YesNo", kOwn, N, B(true), N},
    {u"T_設定値", u"自動最大化", u"YesNo", kOwn, N, B(false), N},
    {u"T_設定値", u"自動保護", u"YesNo", kOwn, N, B(true), N},
    {u"T_設定値", u"表示位置", u"text(10)", kOwn, N, T(u"右下"), N},
    {u"T_設定値", u"ヘルプ表示", u"YesNo", kOwn, N, B(false), N},
    {u"T_設定値", u"透明度", u"int", kOwn, N, I(255), N},
    {u"T_設定値", u"不可勤務入力方法", u"text(20)", kOwn, N, T(u"略称入力"), N},
    {u"T_設定値", u"作成例背景図", u"text(255)", kOwn, N, T(u"sample.gif"), N},
    {u"T_設定値", u"シフト表非初期化", u"YesNo", kOwn, N, B(false), N},
    {u"T_設定値", u"フォントサイズ", u"int", kOwn, N, I(9), N},

    // T_PrimeData (the period is the one that initialising all data sets)
    {u"T_PrimeData", u"作成年", u"int", kOwn, N, N, L(2008)},
    {u"T_PrimeData", u"作成月", u"int", kOwn, N, N, L(1)},
    {u"T_PrimeData", u"基準開始日", u"int", kOwn, N, N, L(1)},
    {u"T_PrimeData", u"作成開始日", u"int", kOwn, N, N, L(1)},
    {u"T_PrimeData", u"月日数", u"int", kOwn, N, N, L(31)},
    {u"T_PrimeData", u"概要", u"text(255)", kOwn, N, T(u"-- 概要を入力 --"), N},
    {u"T_PrimeData", u"説明", u"text(255)", kOwn, N, T(u"-- 説明を 入力 --"), N},
    {u"T_PrimeData", u"不可予約_曜日固定", u"int", kAdd, N, I(1), N},
    {u"T_PrimeData", u"条件開始曜日_予約", u"int", kAdd, N, N, N},
    {u"T_PrimeData", u"条件開始曜日_不可", u"int", kAdd, N, N, N},
    {u"T_PrimeData", u"作成期間", u"text(10)", kAdd, N, N, T(u"１ヶ月")},
    {u"T_PrimeData", u"最大種別数", u"int", kAdd, I(100), N, N},
    {u"T_PrimeData", u"CurDate", u"date", kAdd, N, N, N},
    {u"T_PrimeData", u"AppPath", u"text(255)", kAdd, N, N, N},
    {u"T_PrimeData", u"MyVer", u"text(20)", kAdd, N, N, N},
    {u"T_PrimeData", u"WinVer", u"text(20)", kAdd, N, N, N},
    {u"T_PrimeData", u"Win64", u"YesNo", kAdd, N, N, N},
    {u"T_PrimeData", u"ExcelVer", u"text(20)", kAdd, N, N, N},

    // T_基本設定 (確保優先 ends at 2: initialising all data resets the
    // allocation method after the reset)
    {u"T_基本設定", u"曜日別条件使用_禁止", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"曜日別条件使用_必須", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"割当勤務", u"YesNo", kAdd, N, B(false), N},
    {u"T_基本設定", u"勤務リスト", u"text(100)", kAdd, N, N, T(u"")},
    {u"T_基本設定", u"努力目標使用_禁止", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"努力目標使用_必須", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"予定休み日数区分", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"確保優先", u"int", kAdd, I(2), I(0), I(2)},
    {u"T_基本設定", u"ベストシフト", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"優先項目", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"UserScriptLang", u"text(10)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"UserScriptVB", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"UserScriptJS", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"UserScriptUse", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"UserScriptWatch", u"text(20)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"要員設定タブNo", u"int", kAdd, N, I(1), N},
    {u"T_基本設定", u"作成日設定タブNo", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"勤務種別タブNo", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"動作設定タブNo", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"Fazy_連続勤務日数", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"不可_NUM_FLAG", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"勤務時間調整", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_基本設定", u"自動調整除外曜日", u"text(10)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"事業所コード", u"text(50)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"事業所名", u"text(100)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomName_1", u"text(100)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomQuery_1", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomName_2", u"text(100)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomQuery_2", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomName_3", u"text(100)", kAdd, N, T(u""), N},
    {u"T_基本設定", u"CustomQuery_3", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"確保条件緩和", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"予約罫線色", u"int", kAdd, N, I(0), N},
    {u"T_基本設定", u"連続必須休日スキップ", u"YesNo", kAdd, N, N, B(false)},
    {u"T_基本設定", u"荷重_総勤務日数_今期", u"int", kAdd, I(20), I(10), N},
    {u"T_基本設定", u"荷重_総勤務日数", u"int", kAdd, I(20), I(10), N},
    {u"T_基本設定", u"荷重_各勤務日数_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_各勤務日数", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_休日出勤_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_休日出勤", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_休日勤務_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_休日勤務", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_優先勤務", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"荷重_優先勤務倍率_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_優先勤務倍率", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_休み曜日_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_単勤単休_今期", u"int", kAdd, I(10), I(10), N},
    {u"T_基本設定", u"荷重_単勤総数_今期", u"int", kAdd, I(1), I(1), N},
    {u"T_基本設定", u"荷重_単休総数_今期", u"int", kAdd, I(1), I(1), N},
    {u"T_基本設定", u"荷重_単勤分散_今期", u"int", kAdd, I(1), I(1), N},
    {u"T_基本設定", u"荷重_単休分散_今期", u"int", kAdd, I(1), I(1), N},
    {u"T_基本設定", u"荷重_設定展開", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_基本設定", u"均等化試行回数", u"int", kAdd, I(20), I(20), N},
    {u"T_基本設定", u"フレックス試行回数", u"int", kAdd, I(2), I(2), N},
    {u"T_基本設定", u"日数調整試行回数", u"int", kAdd, I(2), I(2), N},
    {u"T_基本設定", u"勤務下限Grp試行回数", u"int", kAdd, I(5), I(5), N},
    {u"T_基本設定", u"優先割当試行回数", u"int", kAdd, I(2), I(2), N},
    {u"T_基本設定", u"最適化回数", u"int", kAdd, I(3), I(3), N},
    {u"T_基本設定", u"最適化休み回数", u"int", kAdd, I(0), I(0), N},
    {u"T_基本設定", u"最適化試行回数", u"text(20)", kAdd, T(u"5,1,10,"), T(u"5,1,10,"), N},
    {u"T_基本設定", u"試行_設定展開", u"YesNo", kAdd, B(false), B(false), N},
    {u"T_基本設定", u"個人条件_勤務回数下限", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"個人条件_フレックス要員_0", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"個人条件_フレックス要員_1", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"個人条件_フレックス要員_2", u"LONGTEXT", kAdd, N, T(u""), N},
    {u"T_基本設定", u"個人条件_フレックス要員_優先", u"int", kAdd, I(1), I(1), N},
    {u"T_基本設定", u"初期値使用", u"YesNo", kOwn, N, B(false), N},
    {u"T_基本設定", u"過去累計使用", u"YesNo", kOwn, N, B(false), N},
    {u"T_基本設定", u"連続勤務日数上限", u"int", kOwn, N, I(7), N},
    {u"T_基本設定", u"連続休み日数上限", u"int", kOwn, N, I(7), N},
    {u"T_基本設定", u"勤務日数調整", u"YesNo", kOwn, N, B(false), N},
    {u"T_基本設定", u"休日対象外", u"YesNo", kOwn, N, B(false), N},
    {u"T_基本設定", u"基点曜日", u"int", kOwn, N, I(0), N},
    {u"T_基本設定", u"週間勤務日数上限", u"int", kOwn, N, I(0), N},
    {u"T_基本設定", u"休み記号", u"text(10)", kOwn, N, T(u""), N},
    {u"T_基本設定", u"休み色", u"int", kOwn, N, I(15), N},
    {u"T_基本設定", u"Excel_Highlight", u"int", kOwn, N, I(0), N},
    {u"T_基本設定", u"勤務集中", u"YesNo", kOwn, N, N, B(false)},
    {u"T_基本設定", u"優先勤務略称", u"text(20)", kOwn, N, N, T(u"")},

    // T_保守: the notice texts are written at every open
    {u"T_保守", u"文言_不可", u"text(100)", kAdd, T(u"ただいま､使用不可｡"), N, N},
    {u"T_保守", u"文言_閲覧", u"text(100)", kAdd, T(u"閲覧のみ可能です。"), N, N},
    {u"T_保守", u"文言_更新", u"text(100)", kAdd, T(u"更新可能（ログイン者分のみ）です。"), N, N},
    {u"T_保守", u"HTML_PATH", u"text(255)", kAdd, N, N, N},
    {u"T_保守", u"HTML_ITEM", u"text(20)", kAdd, N, N, N},

    // T_休日
    {u"T_休日", u"固定休", u"text(10)", kOwn, N, N, T(u"0000000")},
    {u"T_休日", u"指定区分", u"int", kOwn, N, N, I(1)},
    {u"T_休日", u"要員曜日指定休日指定", u"YesNo", kAdd, B(false), N, N},
    {u"T_休日", u"NoNationalHoliday", u"YesNo", kAdd, B(false), N, N},
    {u"T_休日", u"平日勤務集中", u"YesNo", kOwn, N, N, B(false)},
};

constexpr const char16_t* kTables[] = {u"T_設定値",    u"T_基本設定", u"T_プログラム設定値",
                                       u"T_PrimeData", u"T_保守",     u"T_休日"};

bool sameName(const QString& a, const char16_t* b) {
  return a.compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

vb::Variant SettingValue::value() const {
  switch (kind) {
    case None:
    case Null:
      return vb::Variant::null();
    case Int:
      return static_cast<int16_t>(number);
    case Long:
      return static_cast<int>(number);
    case Real:
      return static_cast<float>(number);
    case Text:
      return QString::fromUtf16(text);
    case Bool:
      return number != 0;
    case TwipsY:
      return static_cast<int>(number * shell::state().TwipsPerPixelY);
  }
  return vb::Variant::null();
}

vb::Variant SettingKey::firstValue() const {
  if (first.given()) return first.value();
  if (atReset.given()) return atReset.value();
  return atAdd.value();
}

std::span<const SettingKey> settingKeys() { return kKeys; }

std::span<const SettingKey> settingKeysOf(const QString& table) {
  auto inTable = [&](const SettingKey& k) { return sameName(table, k.table); };
  auto begin = std::find_if(std::begin(kKeys), std::end(kKeys), inTable);
  auto end = std::find_if_not(begin, std::end(kKeys), inTable);
  return {begin, end};
}

std::span<const char16_t* const> settingTables() { return kTables; }

bool isSettingsTable(const QString& table) {
  return std::any_of(std::begin(kTables), std::end(kTables),
                     [&](const char16_t* t) { return sameName(table, t); });
}

const SettingKey* findSettingKey(const QString& table, const QString& key) {
  for (const SettingKey& k : settingKeysOf(table))
    if (sameName(key, k.key)) return &k;
  return nullptr;
}

}  // namespace db
