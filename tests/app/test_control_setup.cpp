// What the control window sets up: the database driver of Conf.txt, its
// place on the screen with its transparency, and its initialisation.

#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "app/control_form.h"
#include "app/control_setup.h"
#include "app/qt_test_support.h"
#include "common/random_series.h"
#include "common/shell_procedures.h"
#include "db/first_db_fixture.h"
#include "db/settings_store.h"
#include "support/case_printer.h"

namespace {

using app::frm勤務管理;
namespace keys = db::keys;

// Conf.txt as written (nullptr: no file) and the driver read from it.
struct ConfCase {
  const char* name;
  const char* file;
  const char* driver;
};
void PrintTo(const ConfCase& c, std::ostream* os) { *os << c.name; }

const ConfCase kConf[] = {
    {"KeyWithoutCaseValueTrimmedKeepsItsCase", "DBDriver = Jet \r\n", "Jet"},
    {"TextAfterASecondEqualsSignIsDropped", "dbdriver=access=x\r\n", "access"},
    {"TheLastLineWins", "dbdriver=jet\r\nhelpbase=https://a.invalid/\r\nDBDRIVER=access\r\n",
     "access"},
    {"ALineWithoutEqualsSignGivesAnEmptyValue", "helpbase=x\r\ndbdriver\r\n", ""},
    {"OtherKeysOnly", "helpbase=x\r\ndriver=jet\r\n", "auto"},
    {"NoFile", nullptr, "auto"},
};

class ConfFile : public testdb::FirstDb, public ::testing::WithParamInterface<ConfCase> {};

TEST_P(ConfFile, SetsTheDriverFromTheLastDbdriverLine) {
  const ConfCase& c = GetParam();
  if (c.file) {
    ASSERT_EQ(textfile::write(m_dir.path() + "/Conf.txt", QString::fromUtf8(c.file)), QString());
  }
  app::ConfFileRead();
  EXPECT_EQ(shell::state().DbDriver, QString::fromUtf8(c.driver));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfFile, ::testing::ValuesIn(kConf),
                         [](const auto& info) { return std::string(info.param.name); });

// A 200 × 400 window on a 1920 × 1080 screen, now at 33, 44.
struct PlaceCase {
  const char* name;
  const char* place;
  int left, top;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"TopLeft", "左上", 0, 0},      {"TopRight", "右上", 1704, 0},
    {"BottomLeft", "左下", 0, 632}, {"BottomRight", "右下", 1704, 632},
    {"Centre", "中央", 860, 340},   {"Empty", "", 33, 44},
    {"UnknownText", "右", 33, 44},  {"CornerWithBlank", "右下 ", 33, 44},
};

class FormPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FormPlace, PutsTheWindowInItsCornerOrLeavesIt) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(app::formPlace(QString::fromUtf8(c.place), QSize(200, 400), QSize(1920, 1080),
                           QPoint(33, 44)),
            QPoint(c.left, c.top));
}

INSTANTIATE_TEST_SUITE_P(Cases, FormPlace, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

class ControlSetup : public testdb::FirstDb {
 protected:
  void SetUp() override {
    FirstDb::SetUp();
    if (HasFatalFailure()) return;
    w = std::make_unique<frm勤務管理>();
  }
  void TearDown() override {
    w.reset();
    FirstDb::TearDown();
  }
  std::unique_ptr<frm勤務管理> w;
};

TEST_F(ControlSetup, InitialisationPlacesTheWindowAppliesItsTransparencyAndSeedsTheSeries) {
  m_ui->screen = QSize(1600, 900);
  db::SetDt(keys::T_設定値::表示位置, "右下");
  db::SetDt(keys::T_設定値::透明度, 200);
  w->picDoing->move(150, 0);
  model::period().RND_SEED = -7;
  // Through the shell, as the start-up and the settings windows run it.
  ui::shellProcedures().初期化();
  const float first = common::MyRnd();
  const QSize outer = w->frameGeometry().size();
  EXPECT_EQ(w->pos(), QPoint(1600 - outer.width() - 16, 900 - outer.height() - 48));
  EXPECT_DOUBLE_EQ(w->windowOpacity(), 200 / 255.0);
  EXPECT_EQ(w->picDoing->pos(), QPoint(0, 0));
  // A fixed series starts over at every initialisation.
  w->初期化();
  EXPECT_EQ(common::MyRnd(), first);

  // A place the window does not know leaves it where it is.
  db::SetDt(keys::T_設定値::表示位置, "画面外");
  w->move(12, 34);
  app::SetForm(*w);
  EXPECT_EQ(w->pos(), QPoint(12, 34));
}

}  // namespace
