/*
 * Builds and runs the version dialog. The constructor creates the controls, places them from a
 * table in twips, connects the clicks, and then has Form_Load fill in the texts that depend on the
 * shell state. Buttons reach their handlers through signals, while the two link labels reach
 * theirs through the event filter. What is opened outside the program goes through ui::services().
 */
#include "app/about_window.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "qtui/error_guard.h"
#include "qtui/qt_convert.h"
#include "qtui/window_routines.h"

namespace app {

using namespace Qt::StringLiterals;

// The extern declarations in the header give these external linkage; a const at namespace scope
// would otherwise be local to this file.
const char16_t kWebAddress[] = u"https://tessaly.example.org/";
const char16_t kMailAddress[] = u"support@tessaly.example.org";

namespace {

constexpr int kMajor = 1, kMinor = 0, kRevision = 0;
constexpr long HKEY_LOCAL_MACHINE = 0x80000002L;

// Left, top, width, height in twips.
struct Place {
  // Not owned: the dialog, as Qt parent, deletes its controls.
  QWidget* control;
  int left, top, width, height;
};

QLabel* label(QWidget* parent, const QString& name, const QString& text = QString()) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// A plain frame used as a coloured bar. Without autoFillBackground the palette colour would not be
// painted.
QFrame* line(QWidget* parent, const QString& name, const QColor& colour) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setAutoFillBackground(true);
  QPalette pal = f->palette();
  pal.setColor(QPalette::Window, colour);
  f->setPalette(pal);
  return f;
}

// Changes the look only; the click comes from the event filter that the constructor installs on
// the label.
void makeLink(QLabel* l) {
  QFont font = l->font();
  font.setUnderline(true);
  l->setFont(font);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  l->setPalette(pal);
  l->setCursor(Qt::PointingHandCursor);
}

bool isWebAddress(const QString& text) {
  return text.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
         text.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

}  // namespace

// The prefix is seven characters, so a shorter text never matches and gets it in front; "MAILTO:a"
// is returned unchanged.
QString mailAddressToOpen(const QString& text) {
  return text.left(7).compare(u"mailto:"_s, Qt::CaseInsensitive) == 0 ? text : u"mailto:"_s + text;
}

// The control pointers have no initial values, so every control must be created before the placing
// table, the connections and Form_Load use it.
frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(u"frmAbout"_s);
  setWindowTitle(u"バージョン情報"_s);
  // A fixed dialog border without minimise or maximise, outside the taskbar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setFixedSize(qtui::twipsToPx(5730), qtui::twipsToPx(3555));

  picIcon = label(this, u"picIcon"_s);
  // An application without an icon of its own shows the style's information icon.
  const QIcon icon = QApplication::windowIcon().isNull()
                         ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                         : QApplication::windowIcon();
  picIcon->setPixmap(icon.pixmap(32, 32));
  lblTitle = label(this, u"lblTitle"_s);
  QFont titleFont = lblTitle->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  lblVersion = label(this, u"lblVersion"_s);
  lblDescription = label(this, u"lblDescription"_s);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1 = label(this, u"Label1"_s, u"Web："_s);
  lblWeb = label(this, u"lblWeb"_s, QString::fromUtf16(kWebAddress));
  Label2 = label(this, u"Label2"_s, u"E-Mail："_s);
  lblEmail = label(this, u"lblEmail"_s, QString::fromUtf16(kMailAddress));
  makeLink(lblWeb);
  makeLink(lblEmail);
  // A dark bar with a light one directly below it (2445 + 15 = 2460) looks like an engraved line.
  // Both carry the object name "Line1", so a search by that name cannot tell them apart.
  Line1Dark = line(this, u"Line1"_s, QColor(128, 128, 128));
  Line1Light = line(this, u"Line1"_s, QColor(255, 255, 255));
  lblDisclaimer = label(this, u"lblDisclaimer"_s);
  cmdOK = new QPushButton(u"OK"_s, this);
  cmdOK->setObjectName(u"cmdOK"_s);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdSysInfo = new QPushButton(u"ｼｽﾃﾑ情報(&S)..."_s, this);
  cmdSysInfo->setObjectName(u"cmdSysInfo"_s);
  // Keeps Enter on "OK": an auto-default button would become the default one on taking the focus.
  cmdSysInfo->setAutoDefault(false);

  const Place places[] = {
      {picIcon, 150, 240, 720, 720},         {lblTitle, 1050, 240, 4500, 480},
      {lblVersion, 1050, 780, 4500, 300},    {lblDescription, 1050, 1260, 4500, 660},
      {Label1, 1410, 1980, 765, 210},        {lblWeb, 2175, 1980, 3400, 210},
      {Label2, 1425, 2175, 735, 210},        {lblEmail, 2160, 2190, 3400, 210},
      {Line1Dark, 225, 2445, 5280, 15},      {Line1Light, 225, 2460, 5280, 30},
      {lblDisclaimer, 165, 2625, 3870, 810}, {cmdOK, 4185, 2625, 1260, 345},
      {cmdSysInfo, 4200, 3075, 1245, 345},
  };
  for (const Place& p : places)
    p.control->setGeometry(qtui::twipsToPx(p.left), qtui::twipsToPx(p.top),
                           qtui::twipsToPx(p.width), qtui::twipsToPx(p.height));

  connect(cmdOK, &QPushButton::clicked, this, qtui::reportErrors(this, [this] { cmdOk_Click(); }));
  connect(cmdSysInfo, &QPushButton::clicked, this,
          qtui::reportErrors(this, [this] { cmdSysInfo_Click(); }));
  // QLabel has no clicked signal, so the dialog watches the labels' mouse events itself.
  lblWeb->installEventFilter(this);
  lblEmail->installEventFilter(this);

  Form_Load();
  // Centring relies on the fixed size set above: the window takes half of what the screen leaves
  // over in each direction.
  const QSize screen = ui::services().screenSize();
  qtui::placeWindow(this, {(screen.width() - width()) / 2, (screen.height() - height()) / 2});
}

// Replaces the window title set in the constructor with one that includes the program's title.
void frmAbout::Form_Load() {
  const QString title = shell::state().AppTitle;
  setWindowTitle(title + u"のバージョン情報"_s);
  lblVersion->setText(u"バージョン "_s + QString::number(kMajor) + u'.' + QString::number(kMinor) +
                      u'.' + QString::number(kRevision));
  lblTitle->setText(title);
  lblDescription->setText(u"簡単な操作で最適な勤務シフト表を自動作成\r\n\r\n"_s);
  lblDisclaimer->setText(QString());
}

void frmAbout::cmdOk_Click() { accept(); }

// QDialog calls this for Esc and for the title bar's close button, so both end as accepted, just
// as "OK" does. cmdOk_Click calls accept, not reject, so the click does not come back here.
void frmAbout::reject() { cmdOK->click(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

// Tries two registry values in turn: the first is opened as it stands, the second is a folder to
// which the tool's file name is added. A value that is found but cannot be opened also moves on to
// the next step, and the message appears only when both have failed.
void frmAbout::StartSysInfo() {
  QString value;
  if (GetKeyValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s,
                  value) &&
      ui::services().openExternal(value))
    return;
  if (GetKeyValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s,
                  value) &&
      ui::services().openExternal(value + u"/MSINFO32.EXE"_s))
    return;
  ui::services().msgBox(u"現時点ではｼｽﾃﾑ情報を使用できません"_s, ui::vbOKOnly | ui::vbSystemModal,
                        shell::state().AppTitle);
}

// A missing value and an empty one look the same to the caller, because the default asked for is
// an empty text. `value` is overwritten in either case.
bool frmAbout::GetKeyValue(long root, const QString& keyPath, const QString& valueName,
                           QString& value) {
  value = common::GetRegValue(root, keyPath, valueName, common::REG_SZ, QString()).toString();
  return !value.isEmpty();
}

// Opens what the label shows at that moment; a text that is not a web address does nothing.
void frmAbout::lblWeb_Click() {
  const QString address = lblWeb->text();
  if (isWebAddress(address)) ui::services().openExternal(address);
}

// With the prefix guaranteed, whatever the label holds is opened as a mail address, so no check
// like the web link's is made.
void frmAbout::lblEmail_Click() {
  ui::services().openExternal(mailAddressToOpen(lblEmail->text()));
}

// Acts when the left button is released; the type is tested first because only then is the cast to
// a mouse event valid. The event still goes on to the base class, so the label's own handling is
// kept.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == lblWeb) lblWeb_Click();
    if (watched == lblEmail) lblEmail_Click();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace app
