/*
 * Builds a window with a row of three buttons above a text browser. Each click runs its handler
 * through qtui::reportErrors, and the handler passes the request straight to WebB, which holds the
 * page history. The buttons keep the places given at construction; only the browser follows a
 * resize.
 */
#include "app/help_browser.h"

#include <QPushButton>
#include <QTextBrowser>
#include <algorithm>

#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"

namespace app {

namespace {
// The buttons end at 30 + 345 = 375 twips, so the browser starts 15 below them; taller buttons
// need this raised too.
constexpr int kBrowserTopTwips = 390;
}  // namespace

frmWebB::frmWebB(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmWebB"));
  setWindowTitle(QStringLiteral("個別ヘルプリンク"));
  const auto makeButton = [this](const char* name, const QString& caption, int leftTwips) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(qtui::twipsToPx(leftTwips), qtui::twipsToPx(30), qtui::twipsToPx(525),
                   qtui::twipsToPx(345));
    return b;
  };
  cmdFoward = makeButton("cmdFoward", QStringLiteral("進む"), 30);
  cmdBack = makeButton("cmdBack", QStringLiteral("戻る"), 570);
  cmdRefresh = makeButton("cmdRefresh", QStringLiteral("更新"), 1110);
  WebB = new QTextBrowser(this);
  WebB->setObjectName(QStringLiteral("WebB"));
  // Links open inside the window, never in another program.
  WebB->setOpenExternalLinks(false);
  connect(cmdFoward, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdFoward_Click(); }));
  connect(cmdBack, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdBack_Click(); }));
  connect(cmdRefresh, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdRefresh_Click(); }));
  resize(qtui::twipsToPx(9000), qtui::twipsToPx(7000));
}

void frmWebB::cmdBack_Click() { WebB->backward(); }
void frmWebB::cmdFoward_Click() { WebB->forward(); }
void frmWebB::cmdRefresh_Click() { WebB->reload(); }

void frmWebB::resizeEvent(QResizeEvent* e) {
  qtui::runReportingErrors(this, [&] {
    QWidget::resizeEvent(e);
    const int top = qtui::twipsToPx(kBrowserTopTwips);
    // In a window lower than the button row the difference is negative; the browser then gets
    // height 0.
    WebB->setGeometry(0, top, width(), std::max(0, height() - top));
  });
}

}  // namespace app
