// The help labels of the settings window open their page of the manual
// below the site named in Conf.txt; the copy buttons copy the rows shown.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "data_tab_fixture.h"
#include "settings/help_links.h"
#include "settings/holiday_table_tab.h"

namespace {

using settingstest::DataTabTest;

struct LinkCase {
  // Object name by which the label is found in the window. It is also the test's name, so it must
  // be unique in the list and made of letters and digits.
  const char* label;
  int tab;
  // Page and anchor below the manual's folder, appended as it stands to the base address.
  const char* path;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class HelpLinks : public DataTabTest, public ::testing::WithParamInterface<LinkCase> {};

// The base address is written before the window opens. The opened list is compared whole, so a
// click that opened two pages, or none, would fail. For Label1 the expected address is the base,
// then web_dl/orvalink/orvahelp/, then joken_settei/kaisi_bi.htm#kijun_bi.
TEST_P(HelpLinks, AClickOpensTheLabelsPage) {
  writeHelpBase();
  open(GetParam().tab);
  auto* label = w->findChild<settings::HelpLabel*>(GetParam().label);
  ASSERT_NE(label, nullptr);
  settingstest::click(label);
  EXPECT_EQ(m_ui->opened, QStringList{helpBase() + "web_dl/orvalink/orvahelp/" + GetParam().path});
  close();
}

// The second number is the one passed to open(), so a label moved to another tab of the window
// needs its number changed here.
INSTANTIATE_TEST_SUITE_P(
    Labels, HelpLinks,
    ::testing::Values(LinkCase{"Label1", 1, "joken_settei/kaisi_bi.htm#kijun_bi"},
                      LinkCase{"Label56", 2, "settei/index.html#dousa_jogen_renzoku_nissu"},
                      LinkCase{"Label58", 2, "settei/index.html#day_over"},
                      LinkCase{"Label71", 2, "settei/index.html#optimize-level"},
                      LinkCase{"Label72", 2, "settei/index.html#dousa_jido_chosei_nissu"},
                      LinkCase{"hlpHtml", 3, "joken_settei/kaisi_bi.htm#kaisi_bi"},
                      LinkCase{"hlpFormatDay", 3, "settei/index.html#FormatDay"},
                      LinkCase{"Label43", 3, "settei/index.html#dousa_auto_retry"},
                      LinkCase{"Label53", 4, "settei/index.html#holiday"},
                      LinkCase{"Label63", 4, "settei/index.html#dousa_youin1"},
                      LinkCase{"Label64", 4, "settei/index.html#dousa_youin2"},
                      LinkCase{"Label65", 4, "settei/index.html#dousa_rokuyo"},
                      LinkCase{"Label66", 4, "settei/index.html#kyujitu-sitei"},
                      LinkCase{"Label62", 5, "settei/index.html#dousa_national-holidays"},
                      LinkCase{"Label73", 5, "settei/index.html#update-national-hoplidays"},
                      LinkCase{"Label67", 6, "settei/index.html#dousa_alldata"},
                      LinkCase{"Label68", 7, "customize/custom_query.htm"}),
    [](const auto& info) { return std::string(info.param.label); });

// One copy button with the data it needs and what the clipboard must then hold. The header and the
// row count are checked, not the cells of the rows.
struct CopyCase {
  const char* button;
  int tab;
  QStringList setUp;  // SQL run before the window opens
  // Runs once the window is open, to choose in the tab what narrows the rows; does nothing where
  // the tab shows them all.
  std::function<void(settings::frm動作設定*)> conditions;
  const char* header;  // how the first line begins
  const char* count;   // the query whose rows are the ones shown
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.button; }

class CopyButtons : public DataTabTest, public ::testing::WithParamInterface<CopyCase> {};

// The SQL runs before the window opens so that the tab reads the prepared rows, and the conditions
// are applied before the click so that the copy follows them.
TEST_P(CopyButtons, CopyTheRowsUnderTheTabsConditions) {
  for (const QString& sql : GetParam().setUp) exec(sql);
  open(GetParam().tab);
  GetParam().conditions(w);
  auto* button = w->findChild<QPushButton*>(GetParam().button);
  ASSERT_NE(button, nullptr);
  button->click();
  // The button must be usable again once the copy is done.
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(m_ui->texts("msgBox").value(0),
            "クリップボードにコピーしました。エクセルなどに貼り付けて御利用下さい。");
  // Lines end in CR LF, so a break after the last row would yield one empty part; skipping empty
  // parts keeps it out of the count.
  const QStringList lines = m_ui->clipboard.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith(GetParam().header)) << lines[0].toStdString();
  const qsizetype shown = rows(GetParam().count).size();
  // Without this a copy of the header alone would pass when the query finds no row.
  EXPECT_GT(shown, 0);
  EXPECT_EQ(lines.size(), 1 + shown);
  close();
}

// The holiday case stores three rows and chooses 2025: 2024-12-31 drops out, two rows remain, and
// the clipboard must hold 1 + 2 = 3 lines. Test names come from the tab number alone, so a further
// case needs a name of its own, as gtest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CopyButtons,
    ::testing::Values(CopyCase{"cmdCopy最少要員数",
                               4,
                               {"UPDATE T_休日 SET 指定区分 = 2"},
                               [](settings::frm動作設定*) {},
                               "No\t勤務名\t略称\t日\t月",
                               "SELECT * FROM T_勤務種別表"},
                      CopyCase{
                          "cmdCopy勤務種別表",
                          5,
                          {"DELETE FROM T_祝日表",
                           "INSERT INTO T_祝日表 (日付, 祝日名) VALUES ('2024-12-31', '大晦日'), "
                           "('2025-01-01', '元日'), ('2025-01-13', '成人の日')"},
                          [](settings::frm動作設定* w) {
                            // tab() counts from 0 while open() counts from 1, so the tab opened as
                            // 5 is fetched as 4.
                            settingstest::choose(
                                dynamic_cast<settings::HolidayTableTab*>(w->tab(4))->cmb年_祝日,
                                "2025");
                          },
                          "日付\t祝日名",
                          "SELECT * FROM T_祝日表 WHERE 日付 >= '2025-01-01'"}),
    [](const auto& info) { return info.param.tab == 4 ? "MinimumStaff" : "NationalHolidays"; });

}  // namespace
