/*
 * Checks how views::InitSheetForm dresses a sheet window and how views::JumpToSheet leaves it. The
 * fixture builds a bare sheet with six jump buttons, a title frame and two labels, resets the
 * shared state and sets the roster period to April 2024, which the date label must then show. The
 * jump tests pass a lambda as the window lookup, so they can see which window name is asked for.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "app/qt_test_support.h"
#include "common/period_state.h"
#include "support/module_state.h"
#include "views/sheet_frame.h"

namespace {

class SheetFrame : public ::testing::Test {
 protected:
  SheetFrame() {
    m_sheet = new QWidget;
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setObjectName("frmSheet_シフト一覧");
    for (size_t i = 0; i < 6; ++i)
      m_c.cmdJump[i] = new QPushButton(views::kJumpCaptions[i], m_sheet);
    m_c.FrTitle = new QWidget(m_sheet);
    m_c.FrTitle->move(50, 50);
    m_c.lblTitle = new QLabel("シフト一覧", m_c.FrTitle);
    m_c.lblDate = new QLabel(m_c.FrTitle);
    testsupport::resetAllState();
    model::period().RosterYear = 2024;
    model::period().RosterMonth = 4;
  }
  // A test may already have closed and destroyed the sheet. The QPointer is null then, and
  // deleting null does nothing. The buttons, frame and labels go with the sheet, their Qt parent.
  ~SheetFrame() override { delete m_sheet; }

  QPointer<QWidget> m_sheet;
  views::SheetControls m_c;
};

TEST_F(SheetFrame, OwnButtonIsGreenAndDisabledOthersEnabled) {
  // Button 0 gets a look and a disabled state of its own beforehand, so any change InitSheetForm
  // made to it would show.
  m_c.cmdJump[0]->setStyleSheet("color: navy;");
  m_c.cmdJump[0]->setEnabled(false);
  views::InitSheetForm(m_sheet, m_c, false);
  EXPECT_FALSE(m_c.cmdJump[3]->isEnabled());
  EXPECT_TRUE(m_c.cmdJump[3]->styleSheet().contains("#C0FFC0"));
  for (int i : {1, 2, 4, 5}) {
    EXPECT_TRUE(m_c.cmdJump[i]->isEnabled()) << i;
    EXPECT_TRUE(m_c.cmdJump[i]->styleSheet().isEmpty()) << i;
  }
  // The way back keeps its designed look.
  EXPECT_FALSE(m_c.cmdJump[0]->isEnabled());
  EXPECT_EQ(m_c.cmdJump[0]->styleSheet(), "color: navy;");
  EXPECT_EQ(m_c.FrTitle->pos(), QPoint(4, 4));
  EXPECT_TRUE(m_c.lblTitle->font().bold());
  EXPECT_EQ(m_c.lblTitle->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(m_c.lblDate->text(), "2024年4月");
}

// The own button follows the sheet's window name, whatever the captions
// read (here with keyboard mnemonics, as buttons often carry).
TEST_F(SheetFrame, OwnButtonIsFoundByTheWindowNameNotTheCaption) {
  const std::pair<const char*, size_t> sheets[] = {{"frmSheet_シフト別", 1},
                                                   {"frmSheet_日別", 2},
                                                   {"frmSheet_シフト一覧", 3},
                                                   {"frmSheet_時間帯表", 4},
                                                   {"frmSheet_個人別", 5}};
  for (size_t i = 0; i < 6; ++i)
    m_c.cmdJump[i]->setText(views::kJumpCaptions[i] + QStringLiteral("(&%1)").arg(i));
  // The same buttons pass through all the names in turn, so each pass must also enable again the
  // button that the previous one disabled.
  for (const auto& [name, own] : sheets) {
    m_sheet->setObjectName(QString::fromUtf8(name));
    views::InitSheetForm(m_sheet, m_c, false);
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(m_c.cmdJump[i]->isEnabled(), i != own) << name << i;
  }
}

TEST_F(SheetFrame, JumpShowsTheTargetAndClosesTheSheet) {
  m_sheet->show();
  QStringList asked;
  QWidget target;
  views::JumpToSheet(2, m_sheet, [&](const QString& name) {
    asked << name;
    return &target;
  });
  EXPECT_EQ(asked, QStringList{"frmSheet_日別"});
  EXPECT_TRUE(target.isVisible());
  // Closing only posts the deletion and no event loop runs here, so the deferred delete is
  // delivered by hand before m_sheet can turn null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(m_sheet.isNull());
}

TEST_F(SheetFrame, JumpBackGoesToTheRosterWindow) {
  QStringList asked;
  views::JumpToSheet(0, m_sheet, [&](const QString& name) {
    asked << name;
    return nullptr;
  });
  EXPECT_EQ(asked, QStringList{"frmMain"});
}

}  // namespace
