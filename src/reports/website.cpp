#include "reports/website.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "common/command_reads.h"
#include "common/data_stamp.h"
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
#include "model/period_loader.h"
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
const QString kSiteFolder = QStringLiteral("ShiftHtml");

bool stopRequested() { return shell::state().StopFlag != 0; }

const QString kBuildingPrefix = QStringLiteral(".") + kSiteFolder + QStringLiteral("-new-");
const QString kOldPrefix = QStringLiteral(".") + kSiteFolder + QStringLiteral("-old-");

// A sibling of "ShiftHtml" in the chosen folder that no one has: `prefix`
// and a number.
QString freeSibling(const QString& folder, const QString& prefix) {
  for (int n = 1;; ++n) {
    const QString path = folder + u'/' + prefix + QString::number(n);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) return path;
  }
}

[[noreturn]] void cannotWrite(const QString& folder) {
  throw vb::Error(vb::errPermissionDenied,
                  QStringLiteral("フォルダ '%1' に書き込めません。").arg(folder));
}

// The lock of a build's hidden folder, held while the build runs and let go
// by the system however the build ends: a hidden folder that no build
// holds is what a build ended before its end (killed, a power cut) left.
class FolderLock {
 public:
  explicit FolderLock(const QString& path)
      : m_fd(::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) m_heldElsewhere = errno == EWOULDBLOCK;
  }
  ~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another build running holds it. (A file system that locks no folder
  // holds none.)
  bool heldElsewhere() const { return m_heldElsewhere; }

 private:
  int m_fd;
  bool m_heldElsewhere = false;
};

// Removes the hidden folders of `folder` that earlier builds left there,
// partial copies of the ward's rosters in the folder that is served; a
// build running meanwhile keeps its own. Links go as links.
void removeLeftovers(const QString& folder) {
  const QFileInfoList left =
      QDir(folder).entryInfoList({kBuildingPrefix + u'*', kOldPrefix + u'*'},
                                 QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& f : left) {
    const FolderLock lock(f.filePath());
    if (!lock.heldElsewhere()) common::DelFolder(f.filePath());
  }
}

// The site is written beside the one published, in a sibling folder of its
// own, and takes the place of "ShiftHtml" only when whole: a build that
// fails or stops leaves the last site as it was, and nothing of its own.
class SiteBeside {
 public:
  // Refuses a "ShiftHtml" that is a link or no folder, since publishing
  // deletes it with all its content. The folder chosen exists: a folder
  // that cannot be made there is a folder that cannot be written.
  explicit SiteBeside(const QString& folder)
      : m_folder(folder), m_site(folder + u'/' + kSiteFolder) {
    const QFileInfo info(m_site);
    if (info.isSymLink() || (info.exists() && !info.isDir())) vb::raise(vb::errPathFileAccess);
    removeLeftovers(folder);
    m_building = freeSibling(folder, kBuildingPrefix);
    if (!QDir().mkdir(m_building)) cannotWrite(folder);
    m_lock.emplace(m_building);
  }
  ~SiteBeside() {
    if (!m_building.isEmpty()) common::DelFolder(m_building);
  }
  SiteBeside(const SiteBeside&) = delete;
  SiteBeside& operator=(const SiteBeside&) = delete;

  // Where the pages go while they are written, with a trailing separator.
  QString root() const { return m_building + u'/'; }
  // The site takes the place of the last one, which goes; the published
  // root with a trailing separator.
  QString publish() {
    // The two folders exchange their names in one step: whoever reads the
    // folder served, and a build ended at any moment, finds one whole site
    // there. The last one, under the hidden name now, goes.
    if (!QFileInfo::exists(m_site)) {
      if (!QDir().rename(m_building, m_site)) cannotWrite(m_folder);
    } else if (::renameat2(AT_FDCWD, QFile::encodeName(m_building).constData(), AT_FDCWD,
                           QFile::encodeName(m_site).constData(), RENAME_EXCHANGE) == 0) {
      common::DelFolder(m_building);
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      publishInTwoSteps();
    } else {
      cannotWrite(m_folder);
    }
    m_building.clear();
    return m_site + u'/';
  }

 private:
  // Where the file system exchanges no names (some network file systems):
  // the last site is moved aside and the new one put in its place, the last
  // one put back when that fails; between the two there is no site.
  void publishInTwoSteps() {
    QDir dir;
    const QString old = freeSibling(m_folder, kOldPrefix);
    if (!dir.rename(m_site, old)) cannotWrite(m_folder);
    if (!dir.rename(m_building, m_site)) {
      dir.rename(old, m_site);
      cannotWrite(m_folder);
    }
    common::DelFolder(old);
  }

  QString m_folder;
  QString m_site;
  QString m_building;
  std::optional<FolderLock> m_lock;
};

// The group's folder, made when missing, without its old pictures and pages.
void prepareFolder(const QString& dir) {
  common::MakeFolder(dir);
  common::DelFiles({dir + QStringLiteral("shift_*.gif"), dir + QStringLiteral("*.html")});
}

void showCancelled() {
  ui::services().msgBox(QStringLiteral("キャンセルされました！"), ui::vbOKOnly,
                        QStringLiteral("処理中止"));
}

// A read of the build failed: it stops, and says so once at its end.
struct ReadFailed {};

void stopAtFailedRead(const common::ReadWatch& build) {
  if (build.failed()) throw ReadFailed{};
}

// Writes the pages into `root`; the seconds the writing took, or nothing
// when the user stopped it.
std::optional<int> writeSite(const QString& root, const QString& item,
                             qtui::ProgressWindow& progress, const common::ReadWatch& build) {
  const int count = static_cast<int>(item.count(u'1'));
  progress.ProgB2->setRange(0, count);
  progress.ProgB2->setValue(0);
  const qint64 start = ui::services().tickMs();
  for (const Step& s : kSteps) {
    if (s.stop == StopTest::Before && stopRequested()) return std::nullopt;
    const SiteGroup& group = siteGroups()[s.group - 1];
    const QString dir = root + QString::fromUtf16(group.folder) + u'/';
    if (s.ownFolder) prepareFolder(dir);
    if (!s.always && item[s.group - 1] != u'1') continue;
    if (s.countsAsGroup) {
      progress.lblName->setText(QString::fromUtf16(group.title));
      ui::services().doEvents();
    }
    if (s.stop == StopTest::AfterTitle && stopRequested()) return std::nullopt;
    writeGroupPages(s.step, dir, *progress.ProgB);
    stopAtFailedRead(build);
    if (s.countsAsGroup) progress.ProgB2->setValue(progress.ProgB2->value() + 1);
  }
  if (stopRequested()) return std::nullopt;

  progress.lblName->setText(QStringLiteral("HTML最終生成中・・・・"));
  common::CopyFolder(QStringLiteral("parts/html-parts"), root + QStringLiteral("html-parts"));
  writeSitePage(root + QStringLiteral("index.html"), indexPageText());
  writeSitePage(root + QStringLiteral("top.html"), topPageText(item));
  const int seconds = elapsedSeconds(start, ui::services().tickMs());
  writeSitePage(root + QStringLiteral("bottom.html"), bottomPageText(seconds));
  return seconds;
}

// A choice of the dialog that could not be stored, and why.
struct NotStored {
  QString why;
};

// The dialog's choices, which the build reads back; a choice that cannot be
// stored stops it, since the site would be built from the one stored before.
void storeChoices(const SiteSettings& choices) {
  for (const auto& [key, value] : {std::pair{db::keys::T_保守::HTML_ITEM, choices.item},
                                   std::pair{db::keys::T_保守::HTML_PATH, choices.folder}})
    if (const QString why = db::SetDt(key, value); !why.isEmpty()) throw NotStored{why};
}

// The site in the browser, and its time and size.
void showPublished(const QString& root, int seconds) {
  ui::services().openExternal(QUrl::fromLocalFile(root + QStringLiteral("index.html")).toString());
  common::WaitMs(1000);
  const qint64 size = common::GetFolderSize(root);
  common::TellDone(elapsedText(seconds) + QStringLiteral("\r\n合計ファイルサイズ：") +
                       vb::Format(vb::Variant(static_cast<double>(size)), QStringLiteral("#,##0")) +
                       QStringLiteral(" バイト"),
                   ui::vbOKOnly | ui::vbSystemModal, shell::state().AppTitle);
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

std::optional<SiteSettings> ReadSiteSettings() {
  const common::ReadWatch read;
  SiteSettings s{common::NullToSpc(db::GetDt(db::keys::T_保守::HTML_ITEM)),
                 common::NullToSpc(db::GetDt(db::keys::T_保守::HTML_PATH))};
  if (read.failed()) return std::nullopt;
  return s;
}

void CreateWebsite(const QWidget* dialog, const std::optional<SiteSettings>& choices) {
  shell::state().StopFlag = 0;
  const common::ReadWatch build;
  // The loads and windows the build runs through say nothing of a failed
  // read: the build says it once, at its end.
  std::optional<common::OneFailedReadBox> oneBox(std::in_place);
  QPointer<qtui::ProgressWindow> progress;
  try {
    if (choices) storeChoices(*choices);
    model::ReadPrimeData();
    stopAtFailedRead(build);
    const std::optional<SiteSettings> stored = ReadSiteSettings();
    if (!stored) throw ReadFailed{};
    const QString folder = resolveHtmlFolder(stored->folder.trimmed());
    const QString item = paddedHtmlItem(stored->item);
    if (folder.isEmpty()) vb::raise(vb::errPathNotFound);
    SiteBeside site(folder);
    progress = new qtui::ProgressWindow;
    progress->setBothBars(true);
    if (dialog) qtui::placeWindow(progress, {progress->x(), dialog->y() - progress->height() - 2});
    progress->show();
    // A choice of no group publishes an empty site.
    const std::optional<int> seconds =
        item.contains(u'1') ? writeSite(site.root(), item, *progress, build) : std::optional<int>();
    if (item.contains(u'1') && !seconds) {
      showCancelled();
    } else {
      // Only a whole site takes the last one's place.
      stopAtFailedRead(build);
      const QString root = site.publish();
      if (seconds) showPublished(root, *seconds);
    }
  } catch (const ReadFailed&) {
    // Told below.
  } catch (const NotStored& e) {
    if (!build.failed())
      ui::services().msgBox(
          QStringLiteral("作成する一覧表と保存先を保存できませんでした。\r\n\r\n") + e.why +
              QStringLiteral("\r\n\r\nHTMLは作成していません。前に作成したHTMLはそのままです。"),
          ui::vbOKOnly | ui::vbExclamation, kErrorTitle);
  } catch (const vb::Error& e) {
    // An error that a read which failed raised is told as that read.
    if (!build.failed()) ui::services().msgBox(e.text(), ui::vbOKOnly, kErrorTitle);
  }
  if (progress) progress->close();
  oneBox.reset();
  common::TellFailedRead(
      build, kErrorTitle,
      QStringLiteral("HTMLは作成していません。前に作成したHTMLはそのままです。\r\n"
                     "読み込めるようになってから、もう一度作成してください。"));
}

}  // namespace reports
