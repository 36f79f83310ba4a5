#include "model/quorvane_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cstdio>
#include <exception>
#include <memory>

#include "common/command_reads.h"
#include "common/file_routines.h"
#include "common/lock_file.h"
#include "common/paths.h"
#include "common/shell_procedures.h"
#include "common/shell_state.h"
#include "common/splash.h"
#include "common/system_info.h"
#include "common/ui_services.h"
#include "db/access_file.h"
#include "db/db_connections.h"
#include "model/data_init.h"
#include "model/holiday_list.h"
#include "model/quorvane_tables.h"
#include "model/roster_marks.h"

namespace model {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMyDocuments = 5;
const QString kSourceName = u"集計.mdb"_s;
// The work files (the converted source, the copy): the database's path with
// this and a number when taken.
const QString kWorkSuffix = u"_tmp"_s;

struct Step {
  const char16_t* progress;
  std::function<int(const QString& sourcePath)> run;
};

const std::vector<Step>& steps() {
  namespace q = quorvane;
  static const std::vector<Step> table = {
      {u"初期化中・・・・", [](const QString&) { return 全て初期化(true); }},
      {u"各種設定値読込中・・・・", q::ImportSettings},
      {u"グループ読込中・・・・", q::ImportGroups},
      {u"名簿読込中・・・・", q::ImportMembers},
      {u"予定休み数読込中・・・・", q::ImportPlannedRest},
      {u"勤務種別読込中・・・・", q::ImportShiftTypes},
      {u"連続不可勤務読込中・・・・", q::ImportDayBefore},
      {u"連続パターン読込中・・・・", q::ImportPatterns},
      {u"勤務表読込中・・・・", q::ImportRoster},
      {u"必要最少人数読込中・・・・", q::ImportMinStaff},
      {u"要員設定読込中・・・・", q::ImportDailyStaffing},
      {u"組み合わせ禁止必須読込中・・・・", q::ImportCombinations},
      {u"不可勤務読込中・・・・", q::ImportUnavailable},
      {u"予約勤務読込中・・・・", q::ImportReserved},
      {u"情報更新中・・・・",
       [](const QString&) {
         ui::shellProcedures().強制情報更新(true);
         return 0;
       }},
  };
  return table;
}

int msg(const QString& text, int style, const QString& title) {
  return ui::services().msgBox(text, style, title);
}

// The folder holding "集計.mdb", "" when the user cancelled.
QString chooseFolder(const QuorvaneImportHooks& hooks) {
  const QString start = common::GetSpecialFolderPath(kMyDocuments) + u"/Quorvane/シフト表作成"_s;
  for (;;) {
    const QString folder =
        hooks.pickFolder
            ? hooks.pickFolder(u"インポートするシフト表を作成したフォルダを選択して下さい。"_s,
                               start)
            : QString();
    if (folder.isEmpty()) return {};
    if (QFileInfo::exists(folder + u'/' + kSourceName)) return folder;
    if (msg(u"「集計.mdb」ファイルがありません！\r\n\r\nおそらく、選択したフォルダが違います！"
            u"\r\n\r\nシフト表を作成したフォルダを、再度、選択して下さい。"_s,
            ui::vbOKCancel, u"フォルダ相違"_s) == ui::vbCancel)
      return {};
  }
}

// True when SQLite finds the file whole.
bool checkCopy(const QString& path) {
  db::Connection cn;
  db::QueryResult result;
  const bool ok = cn.Open(path) && cn.runNative(u"PRAGMA quick_check"_s, {}, &result) &&
                  result.rows.size() == 1 && result.rows[0][0].toString() == u"ok";
  cn.Close();
  db::lockfile::releaseUnused();
  return ok;
}

// A name beside the database that no file has, "" when all are taken.
QString freeWorkName(const QString& dbFile) {
  const QString name = common::GetFreeFileName(dbFile + kWorkSuffix, QString());
  return QFileInfo::exists(name) ? QString() : name;
}

// A copy of the open database under a name no file has, made with the online
// backup and checked; "" when it could not be made (nothing is left behind).
QString makeWorkCopy(const QString& dbFile) {
  const QString copy = freeWorkName(dbFile);
  if (copy.isEmpty()) return {};
  if (db::Cn().backupTo(copy) && checkCopy(copy)) return copy;
  QFile::remove(copy);
  return {};
}

void removeWorkCopy(const QString& copy) { common::DelFiles({copy, copy + u"-journal"_s}); }

void showProgress(const QString& text) { common::DspSplash(text); }

// Steps 1 to 14 write into the work copy: the program's connections reach it
// under the database's name meanwhile, so that no step can write into the
// database itself. The database's own lock stays taken.
class IntoWorkCopy {
 public:
  IntoWorkCopy(const QString& dbFile, const QString& copy)
      : m_keep(dbFile), m_name(shell::state().DbName) {
    db::CnCloseAll();
    shell::state().DbName = QFileInfo(copy).fileName();
  }
  // Back to the database, with every connection to the copy closed.
  ~IntoWorkCopy() {
    db::CnCloseAll();
    shell::state().DbName = m_name;
    db::lockfile::releaseUnused();
  }
  IntoWorkCopy(const IntoWorkCopy&) = delete;
  IntoWorkCopy& operator=(const IntoWorkCopy&) = delete;

 private:
  db::lockfile::KeepLock m_keep;
  QString m_name;
};

// The imported copy in place of the database, in one rename, once the
// converted source is gone: the next start finds work files only while the
// database is as before the import.
int swapIn(std::unique_ptr<IntoWorkCopy>& work, const QString& copy, const QString& dbFile,
           const QString& source) {
  work.reset();
  removeWorkCopy(source);
  if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(dbFile).constData()) != 0)
    return quorvane::kStepError;
  db::CnOpen();
  return 0;
}

void failAndRestore(int code) {
  const QString title = shell::state().AppTitle;
  msg(u"必要な情報が保存されていません。\r\n\r\nQuorvane Ver6.80 以降で\r\n"
      u"勤務データを保存しておく必要があります。"_s,
      ui::vbOKOnly, u"データ不足 rc="_s + QString::number(code));
  showProgress({});
  msg(u"データのインポートに失敗しました！"_s, ui::vbOKOnly, u"インポート失敗"_s);
  msg(u"元のデータベースを復元します。"_s, ui::vbOKOnly, title);
  showProgress(u"データベースを復元中・・・・"_s);
  // The database itself was never written: the reload shows it as it was,
  // and the roster that the first step cleared is put back.
  ui::shellProcedures().強制情報更新(true);
  RestoreSheetTextAndRead();
  showProgress({});
  common::TellDone(u"復元完了！"_s, ui::vbOKOnly, title);
}

}  // namespace

QuorvaneImportHooks defaultQuorvaneHooks() {
  QuorvaneImportHooks hooks;
  hooks.available = db::accessToolsAvailable;
  hooks.convert = [](const QString& mdbPath, const QString& sqlitePath) {
    return db::ConvertAccessFile(mdbPath, sqlitePath, quorvane::readableTables());
  };
  return hooks;
}

int RunImportSteps(const QString& sourcePath, int* failedStep,
                   const std::function<int()>& beforeRefresh) {
  int number = 0;
  for (const Step& step : steps()) {
    ++number;
    int code = 0;
    if (number == static_cast<int>(steps().size())) {
      // The holiday list of the period imported is made in the copy: once
      // the copy is the database, the reload only reads.
      RebuildHolidayListInLoad();
      if (beforeRefresh) code = beforeRefresh();
    }
    if (code == 0) {
      showProgress(QString::fromUtf16(step.progress));
      try {
        code = step.run(sourcePath);
      } catch (const std::exception&) {
        code = quorvane::kStepError;
      }
    }
    if (code != 0) {
      if (failedStep) *failedStep = number;
      return code;
    }
  }
  if (failedStep) *failedStep = 0;
  return 0;
}

int ImportData(const QuorvaneImportHooks& hooks) {
  if (!hooks.available || !hooks.available()) {
    msg(u"Quorvaneのデータを読むためのプログラム（mdbtools）がインストールされていないため、"
        u"インポートできません。"_s,
        ui::vbOKOnly | ui::vbExclamation, u"インポート不可"_s);
    return 0;
  }
  const QString folder = chooseFolder(hooks);
  if (folder.isEmpty()) return 0;
  if (msg(u"Quorvaneからデータをインポートします。\r\n（現在のデータは消去）\r\n\r\nよろしいですか？"_s,
          ui::vbOKCancel | ui::vbDefaultButton2, shell::state().AppTitle) == ui::vbCancel)
    return 0;

  // The database stays open meanwhile, so that closing the source's files
  // keeps its lock.
  if (db::CnOpen() != 0) return 0;
  const QString dbFile = paths::join(shell::state().DbPath, shell::state().DbName);
  const auto cannotCopy = [] {
    msg(u"データベースの控えを作れなかったため、インポートを中止しました。"_s,
        ui::vbOKOnly | ui::vbExclamation, u"インポート中止"_s);
    return 0;
  };
  // The outside file is read by the child processes into a work file beside
  // the database, removed on every way out here and, when the program is
  // killed meanwhile, by the next start; a file they cannot read changes
  // nothing here.
  const QString source = freeWorkName(dbFile);
  if (source.isEmpty()) return cannotCopy();
  const auto dropSource = qScopeGuard([&source] { removeWorkCopy(source); });
  if (const QString error = hooks.convert(folder + u'/' + kSourceName, source); !error.isEmpty()) {
    msg(u"「集計.mdb」を読み込めませんでした。\r\n\r\n"_s + error, ui::vbOKOnly | ui::vbExclamation,
        u"インポート失敗"_s);
    return 0;
  }

  // The first step clears the roster shown: an unsaved one is offered for
  // storing, and kept to be shown again when the import fails.
  const ui::RosterReplacing replacing;
  if (replacing.cancelled()) return 0;
  SnapshotSheetText();
  const QString copy = makeWorkCopy(dbFile);
  if (copy.isEmpty()) {
    replacing.stayed();
    return cannotCopy();
  }
  auto into = std::make_unique<IntoWorkCopy>(dbFile, copy);
  const int code = RunImportSteps(source, nullptr, [&into, &copy, &dbFile, &source] {
    return swapIn(into, copy, dbFile, source);
  });
  into.reset();
  if (code != 0) {
    removeWorkCopy(copy);
    db::CnOpen();
    failAndRestore(code);
    replacing.stayed();
    return 0;
  }
  showProgress({});
  common::TellDone(u"データのインポートを完了しました！"_s, ui::vbOKOnly, u"インポート完了"_s);
  ui::shellProcedures().InitMenu(false);
  return -1;
}

QStringList ClearUnfinishedImport(const QString& dbFile) {
  const QFileInfo db(dbFile);
  const QRegularExpression name(u"^"_s + QRegularExpression::escape(db.fileName() + kWorkSuffix) +
                                u"[0-9]*(-journal)?$"_s);
  QDir folder = db.absoluteDir();
  QStringList found;
  for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden))
    if (name.match(entry).hasMatch()) found << folder.filePath(entry);
  if (found.isEmpty()) return found;
  QStringList files = found;
  // The lock file that the copy's connection took, unless someone holds it.
  for (const QString& copy : found) {
    const QString lock = db::lockfile::lockPathFor(copy);
    if (!copy.endsWith(u"-journal"_s) && QFileInfo::exists(lock) &&
        !db::lockfile::isLockedByOther(lock) && !files.contains(lock))
      files << lock;
  }
  const QString error = common::DelFiles(files);
  msg(u"Quorvaneからのインポートが途中で終了していました。\r\n\r\n"
      u"データベースはインポート前のままです。\r\n"_s +
          (error.isEmpty()
               ? u"途中までインポートした次のファイルを削除しました。"_s
               : u"途中までインポートした次のファイルを削除できませんでした。"_s + u' ' + error) +
          u"\r\n\r\n"_s + found.join(u"\r\n"_s),
      ui::vbOKOnly | ui::vbExclamation, u"インポート未完了"_s);
  return found;
}

}  // namespace model
