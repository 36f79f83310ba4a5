// A window whose load failed writes nothing by any way out, and says what
// it could not read: the test of the table of failed_read_windows.h.

#include <QPointer>

#include "app/failed_read_windows.h"

namespace apptest {
namespace {

TEST_P(WindowWhoseLoadFails, TellsWhatItCouldNotReadAndWritesNothing) {
  const FailedLoadCase& c = GetParam();
  startAndOpenTheSample();
  const QString file = m_folder.sampleWard();
  const QStringList before = testsupport::tableRows(file, c.window->tables);
  m_ui->shown.clear();
  bool used = false;
  {
    testsupport::FailingLoad failing(c.failure, file, c.window->query);
    c.window->open(*this, [&](QWidget* opened) {
      QPointer<QWidget> window(opened);
      failing.loadDone();
      used = true;
      EXPECT_TRUE(m_ui->texts(QStringLiteral("msgBox"))
                      .filter(QStringLiteral("読み込めませんでした"))
                      .size() > 0)
          << "told: " << m_ui->texts(QStringLiteral("msgBox")).join(u'\n').toStdString();
      m_ui->msgBoxAnswers = {ui::vbOK, ui::vbOK, ui::vbOK};
      c.way->take(window);
      qttest::settle();
      // A window that refused to write stays: the close box then.
      if (window && window->isVisible()) qttest::closeByTitleBar(window);
      qttest::settle();
      m_ui->msgBoxAnswers.clear();
    });
  }
  qttest::settle();
  EXPECT_TRUE(used) << "the window did not open";
  EXPECT_EQ(testsupport::tableRows(file, c.window->tables), before);
}

}  // namespace
}  // namespace apptest
