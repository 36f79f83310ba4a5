// A window whose load failed writes nothing by any way out, and says what
// it could not read: the test of the table of failed_read_windows.h.

#include "app/failed_read_windows.h"

namespace apptest {
namespace {

TEST_P(WindowWhoseLoadFails, TellsWhatItCouldNotReadAndWritesNothing) {
  const FailedLoadCase& c = GetParam();
  startAndOpenTheSample();
  if (c.window->prepare) c.window->prepare(*this);
  const QString file = m_folder.sampleWard();
  const QStringList before = testsupport::tableRows(file, c.window->tables);
  m_ui->shown.clear();
  bool used = false;
  {
    testsupport::FailingLoad failing(c.failure, file, c.window->query);
    c.window->open(*this, [&](QWidget* window) {
      failing.loadDone();
      used = true;
      EXPECT_TRUE(toldWhatCouldNotBeRead(*m_ui))
          << "told: " << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
      takeWayOut(*m_ui, window, *c.way);
    });
  }
  qttest::settle();
  // A window whose load was broken off does not open; it told the user what
  // it could not read all the same.
  if (!used) {
    EXPECT_TRUE(toldWhatCouldNotBeRead(*m_ui))
        << "the window neither opened nor told what it could not read: "
        << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
  }
  EXPECT_EQ(testsupport::tableRows(file, c.window->tables), before);
}

}  // namespace
}  // namespace apptest
