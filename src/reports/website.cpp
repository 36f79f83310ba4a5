#include "reports/website.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include "common/file_routines.h"
#include "common/shell_paths.h"
#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/waits.h"
#include "db/settings_store.h"
#include "export/browser_view.h"
#include "qtui/progress_windows.h"
#include "qtui/window_routines.h"
#include "reports/site_groups.h"
#include "reports/site_pages.h"

namespace reports {

namespace {

enum class StopTest { None, Before, AfterTitle };

struct Step {
  SiteStep step;
  int group;           // position in HTML_ITEM, whose folder the step uses
  bool ownFolder;      // prepares that folder (else the step before did)
  bool always;         // written whatever the selection
  bool countsAsGroup;  // advances the group bar and shows the title
  StopTest stop;
};

constexpr Step kSteps[] = {
    {SiteStep::Group1, 1, true, false, true, StopTest::AfterTitle},
    {SiteStep::Group2, 2, true, false, true, StopTest::Before},
    {SiteStep::Group8, 8, true, false, true, StopTest::Before},
    {SiteStep::Group3, 3, true, false, true, StopTest::Before},
    {SiteStep::Group4, 4, true, false, true, StopTest::Before},
    {SiteStep::Group5, 5, true, false, true, StopTest::Before},
    {SiteStep::Group5Print, 5, false, false, false, StopTest::Before},
    {SiteStep::Group6, 6, true, false, true, StopTest::Before},
    {SiteStep::Group7, 7, true, false, true, StopTest::Before},
    {SiteStep::ShiftTypes, 9, true, true, false, StopTest::None},
    {SiteStep::Group9, 9, false, false, true, StopTest::None},
    {SiteStep::Group10, 10, true, false, true, StopTest::None},
    {SiteStep::Group11, 11, true, false, true, StopTest::None},
};

const QString kErrorTitle = QStringLiteral("エラー発生！");

bool stopRequested() { return shell::state().StopFlag != 0; }

// The site's root with a trailing separator; refuses a "ShiftHtml" that is
// a link or no folder, since the run deletes it with all its content. The
// folder chosen exists: a root that cannot be made there is a folder that
// cannot be written.
QString siteRoot(const QString& folder) {
  const QString root = folder + QStringLiteral("/ShiftHtml");
  const QFileInfo info(root);
  if (info.isSymLink() || (info.exists() && !info.isDir())) vb::raise(vb::errPathFileAccess);
  common::DelFolder(root);
  if (!common::MakeFolder(root).isEmpty())
    throw vb::Error(vb::errPermissionDenied,
                    QStringLiteral("フォルダ '%1' に書き込めません。").arg(folder));
  return root + u'/';
}

// The group's folder, made when missing, without its old pictures and pages.
void prepareFolder(const QString& dir) {
  common::MakeFolder(dir);
  common::DelFiles({dir + QStringLiteral("shift_*.gif"), dir + QStringLiteral("*.html")});
}

void showCancelled() {
  ui::services().msgBox(QStringLiteral("キャンセルされました！"), ui::vbOKOnly,
                        QStringLiteral("処理中止"));
}

// The run after the root is made; false when the user stopped it.
bool writeSite(const QString& root, const QString& item, qtui::ProgressWindow& progress) {
  const int count = static_cast<int>(item.count(u'1'));
  progress.ProgB2->setRange(0, count);
  progress.ProgB2->setValue(0);
  const qint64 start = ui::services().tickMs();
  for (const Step& s : kSteps) {
    if (s.stop == StopTest::Before && stopRequested()) return false;
    const SiteGroup& group = siteGroups()[s.group - 1];
    const QString dir = root + QString::fromUtf16(group.folder) + u'/';
    if (s.ownFolder) prepareFolder(dir);
    if (!s.always && item[s.group - 1] != u'1') continue;
    if (s.countsAsGroup) {
      progress.lblName->setText(QString::fromUtf16(group.title));
      ui::services().doEvents();
    }
    if (s.stop == StopTest::AfterTitle && stopRequested()) return false;
    writeGroupPages(s.step, dir, *progress.ProgB);
    if (s.countsAsGroup) progress.ProgB2->setValue(progress.ProgB2->value() + 1);
  }
  if (stopRequested()) return false;

  progress.lblName->setText(QStringLiteral("HTML最終生成中・・・・"));
  common::CopyFolder(QStringLiteral("parts/html-parts"), root + QStringLiteral("html-parts"));
  writeSitePage(root + QStringLiteral("index.html"), indexPageText());
  writeSitePage(root + QStringLiteral("top.html"), topPageText(item));
  const int seconds = elapsedSeconds(start, ui::services().tickMs());
  writeSitePage(root + QStringLiteral("bottom.html"), bottomPageText(seconds));

  ui::services().openExternal(QUrl::fromLocalFile(root + QStringLiteral("index.html")).toString());
  common::WaitMs(1000);
  const qint64 size = common::GetFolderSize(root);
  ui::services().msgBox(
      elapsedText(seconds) + QStringLiteral("\r\n合計ファイルサイズ：") +
          vb::Format(vb::Variant(static_cast<double>(size)), QStringLiteral("#,##0")) +
          QStringLiteral(" バイト"),
      ui::vbOKOnly | ui::vbSystemModal, shell::state().AppTitle);
  return true;
}

}  // namespace

QString resolveHtmlFolder(const QString& text) {
  if (text.trimmed().isEmpty()) return QString();
  try {
    QString base;
    const QString folder = common::localPath(common::ResolvePath(text, base));
    return QFileInfo(folder).isDir() ? folder : QString();
  } catch (const vb::Error&) {
    return QString();
  }
}

void writeSitePage(const QString& path, const QString& text) {
  common::MyFileWrite(path, exporting::withCharacterReferences(text));
}

void CreateWebsite(const QWidget* dialog) {
  shell::state().StopFlag = 0;
  const QString folder =
      resolveHtmlFolder(common::NullToSpc(db::GetDt(db::keys::T_保守::HTML_PATH)).trimmed());
  const QString item = paddedHtmlItem(common::NullToSpc(db::GetDt(db::keys::T_保守::HTML_ITEM)));
  QPointer<qtui::ProgressWindow> progress;
  try {
    if (folder.isEmpty()) vb::raise(vb::errPathNotFound);
    const QString root = siteRoot(folder);
    progress = new qtui::ProgressWindow;
    progress->setBothBars(true);
    if (dialog) qtui::placeWindow(progress, {progress->x(), dialog->y() - progress->height() - 2});
    progress->show();
    if (item.contains(u'1') && !writeSite(root, item, *progress)) showCancelled();
  } catch (const vb::Error& e) {
    ui::services().msgBox(e.text(), ui::vbOKOnly, kErrorTitle);
  }
  if (progress) progress->close();
}

}  // namespace reports
