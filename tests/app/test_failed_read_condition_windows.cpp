// The condition windows in the table of windows whose load fails, and the
// parts of the staffing window read after its load (the pages shown later,
// the relax list): a failure there is told and writes nothing either.

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include "app/control_names.h"
#include "app/failed_read_windows.h"
#include "common/scripted_ui.h"
#include "conditions/reserve_window.h"
#include "conditions/shift_type_window.h"
#include "conditions/staffing_window.h"
#include "conditions/unavail_window.h"

namespace apptest {
namespace {

// When pictures are asked for: the window as its failed load left it, and
// the box that told the user.
void shoot(QWidget* window, const QString& name) {
  if (qttest::shotFolder().isEmpty()) return;
  qttest::saveShot(window, name);
  const auto* ui = dynamic_cast<const ui::ScriptedUi*>(&ui::services());
  if (!ui) return;
  for (const ui::ScriptedUi::Shown& s : ui->shown)
    if (s.kind == QStringLiteral("msgBox") &&
        s.text.contains(QStringLiteral("読み込めませんでした"))) {
      QMessageBox box(QMessageBox::Warning, s.title, s.text);
      box.show();
      qttest::saveShot(&box, name + QStringLiteral("_box"));
      return;
    }
}

// Opens the window of type W by `opener` (a button or menu item of the
// control window).
template <typename W>
auto opened(const char* name, std::function<void(SampleWardProgram&)> opener) {
  return [name, opener](SampleWardProgram& program, const std::function<void(QWidget*)>& use) {
    qttest::whenShown<W>([name, use](W* window) {
      qttest::waitTimersFired(window);
      shoot(window, QString::fromUtf8(name));
      use(window);
    });
    opener(program);
    qttest::settle();
  };
}
template <typename W>
auto byButton(const char* name, QStringView button) {
  return opened<W>(name, [button = button.toString()](SampleWardProgram& program) {
    program.controlWindow().button(button)->click();
  });
}
// The tab `index` of the window's tab strip clicked, then the way out `then`.
WayOut tabThen(const char* name, int index, WayOut then) {
  return {name, [index, then](QWidget* w) {
            QTabBar* tabs = w->findChild<QTabBar*>();
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            qttest::settle();
            then.take(w);
          }};
}

const QString kForm = QStringLiteral("T_書式_画面");
const QString kBasic = QStringLiteral("T_基本設定");
const QString kValues = QStringLiteral("T_設定値");

const std::vector<FailedLoadWindow> kWindows = {
    {"ReserveWindow",
     QStringLiteral("Q_予約"),
     {QStringLiteral("T_Work_予約"), QStringLiteral("T_Work_予定休み数"), kBasic,
      QStringLiteral("T_PrimeData"), kForm},
     byButton<conditions::frm予約勤務>("reserve_window", app::ctl::cmd個人予約設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape()}},
    {"UnavailWindow",
     QStringLiteral("Q_不可"),
     {QStringLiteral("T_Work_不可"), kBasic, QStringLiteral("T_PrimeData"), kForm},
     byButton<conditions::frm不可勤務>("unavail_window", app::ctl::cmd個人不可設定),
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox(), escape()}},
    // Its load reads tables only.
    {"ShiftTypeWindow",
     QString(),
     {QStringLiteral("T_勤務種別表"), QStringLiteral("T_Work_要員"), QStringLiteral("T_Work_不可"),
      QStringLiteral("T_Work_予約"), QStringLiteral("T_HissuPattern"),
      QStringLiteral("T_KinsiPattern"), QStringLiteral("T_DayBefore_Table"), kBasic, kValues,
      kForm},
     byButton<conditions::frm勤務種別>("shift_type_window", app::ctl::cmd勤務種別設定),
     {clickButton("Save", QStringLiteral("保存")), clickButton("Close", QStringLiteral("閉じる")),
      closeBox(), escape(),
      tabThen("TabThenClose", 1, clickButton("Close", QStringLiteral("閉じる")))}},
};

INSTANTIATE_TEST_SUITE_P(ConditionWindows, WindowWhoseLoadFails,
                         testing::ValuesIn(failedLoadCases(kWindows)), failedLoadCaseName);

// A part of the staffing window read after its load succeeded, while
// another program holds the file: the page shown for the first time, the
// list of relaxed types behind its check box.
struct LaterRead {
  const char* name;
  std::function<void(conditions::frm要員設定*)> read;
  QStringList tables;
  std::vector<WayOut> waysOut;
};
struct LaterReadCase {
  const LaterRead* part;
  const WayOut* way;
};
void PrintTo(const LaterReadCase& c, std::ostream* os) {
  *os << c.part->name << '_' << c.way->name;
}

void showTab(conditions::frm要員設定* w, int index) {
  QTest::mouseClick(w->TabStrip1, Qt::LeftButton, {}, w->TabStrip1->tabRect(index).center());
}

const std::vector<LaterRead> kLaterReads = {
    {"ScriptPage",
     [](conditions::frm要員設定* w) { showTab(w, 3); },
     {kBasic, QStringLiteral("T_Work_要員")},
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    {"KobetuPage",
     [](conditions::frm要員設定* w) { showTab(w, 4); },
     {kBasic, QStringLiteral("T_Work_要員")},
     {clickButton("Save", QStringLiteral("保存")),
      clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
    {"RelaxList",
     [](conditions::frm要員設定* w) {
       ASSERT_FALSE(w->chk確保条件緩和->isChecked());
       // A list shown would be a fault: it is closed unchosen.
       QObject guard;
       auto* timer = new QTimer(&guard);
       bool shown = false;
       QObject::connect(timer, &QTimer::timeout, [&shown] {
         if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
           shown = true;
           d->reject();
         }
       });
       timer->start(5);
       QTest::mouseClick(w->chk確保条件緩和, Qt::LeftButton);
       qttest::settle();
       EXPECT_FALSE(shown);
       EXPECT_FALSE(w->chk確保条件緩和->isChecked());
     },
     {QStringLiteral("T_勤務種別表"), kBasic},
     {clickButton("Cancel", QStringLiteral("キャンセル")), closeBox()}},
};

std::vector<LaterReadCase> laterReadCases() {
  std::vector<LaterReadCase> cases;
  for (const LaterRead& part : kLaterReads)
    for (const WayOut& way : part.waysOut) cases.push_back({&part, &way});
  return cases;
}

class StaffingPartReadLater : public SampleWardProgram,
                              public testing::WithParamInterface<LaterReadCase> {};

TEST_P(StaffingPartReadLater, TellsWhatItCouldNotReadAndWritesNothing) {
  const LaterReadCase& c = GetParam();
  startAndOpenTheSample();
  const QString file = m_folder.sampleWard();
  const QStringList before = testsupport::tableRows(file, c.part->tables);
  bool used = false;
  qttest::whenShown<conditions::frm要員設定>([&](conditions::frm要員設定* window) {
    qttest::waitTimersFired(window);
    QPointer<QWidget> guard(window);
    m_ui->shown.clear();
    {
      testsupport::FailingLoad failing(testsupport::LoadFailure::HeldDuringLoad, file, QString());
      c.part->read(window);
    }
    used = true;
    EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))
                    .filter(QStringLiteral("読み込めませんでした"))
                    .size() > 0)
        << "told: " << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
    shoot(window, QStringLiteral("staffing_") + QString::fromUtf8(c.part->name));
    m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
    c.way->take(window);
    qttest::settle();
    if (guard && guard->isVisible()) qttest::closeByTitleBar(guard);
    qttest::settle();
    m_ui->msgBoxAnswers.clear();
  });
  controlWindow().button(app::ctl::cmd要員設定)->click();
  qttest::settle();
  EXPECT_TRUE(used) << "the window did not open";
  EXPECT_EQ(testsupport::tableRows(file, c.part->tables), before);
}

INSTANTIATE_TEST_SUITE_P(StaffingWindow, StaffingPartReadLater, testing::ValuesIn(laterReadCases()),
                         [](const testing::TestParamInfo<LaterReadCase>& info) {
                           std::ostringstream os;
                           PrintTo(info.param, &os);
                           return os.str();
                         });

}  // namespace
}  // namespace apptest
