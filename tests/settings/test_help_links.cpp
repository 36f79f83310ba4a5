// The help labels of the settings window open their page of the manual
// below the site named in Conf.txt.

#include <gtest/gtest.h>

#include "data_tab_fixture.h"
#include "settings/help_links.h"

namespace {

using settingstest::DataTabTest;

struct LinkCase {
  const char* label;
  int tab;
  const char* path;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class HelpLinks : public DataTabTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HelpLinks, AClickOpensTheLabelsPage) {
  writeHelpBase();
  open(GetParam().tab);
  auto* label = w->findChild<settings::HelpLabel*>(GetParam().label);
  ASSERT_NE(label, nullptr);
  settingstest::click(label);
  EXPECT_EQ(m_ui->opened, QStringList{helpBase() + "web_dl/orvalink/orvahelp/" + GetParam().path});
  close();
}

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

}  // namespace
