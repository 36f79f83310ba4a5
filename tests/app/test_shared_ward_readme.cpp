// The README's paragraph on a ward shared by two copies of the program,
// followed as it is written by a new user with two program folders: its
// commands run with the folders put in, the ward opened in the second copy
// while the first copy (a process of its own) has it open, and again once
// the first copy has let it go. The refusal names the file as the second
// copy's folder spells it and carries no error number.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "app/sample_ward_fixture.h"
#include "common/lock_file.h"

namespace {

QString readme() {
  QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/README.md"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The README's bullet on a shared ward: its command blocks (lines indented
// by six blanks, a block a group of such lines), in order.
QList<QStringList> sharingCommands() {
  const QString text = readme();
  const qsizetype from = text.indexOf(QStringLiteral("- A ward shared by two copies"));
  const qsizetype to = text.indexOf(QStringLiteral("\n- "), from + 1);
  if (from < 0) return {};
  QList<QStringList> blocks;
  bool inBlock = false;
  for (const QString& line : text.mid(from, to - from).split(u'\n')) {
    const bool command = line.startsWith(QStringLiteral("      ")) && !line.trimmed().isEmpty();
    if (command && !inBlock) blocks.append(QStringList());
    if (command) blocks.last() << line.trimmed();
    inBlock = command;
  }
  return blocks;
}

// The commands run by a shell as the user types them, the folders put in.
void follow(const QStringList& commands, const QString& program, const QString& shared) {
  for (QString command : commands) {
    command.replace(QStringLiteral("<program>"), program)
        .replace(QStringLiteral("<shared>"), shared);
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(30000)) << command.toStdString();
    EXPECT_EQ(shell.exitCode(), 0) << command.toStdString() << "\n"
                                   << shell.readAllStandardError().toStdString();
  }
}

// The first copy of the program, a process of its own, holding the ward
// open as the program does while it lives.
class FirstCopy {
 public:
  explicit FirstCopy(const QString& ward) {
    if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      ::close(m_toChild[1]);
      ::close(m_fromChild[0]);
      char c = db::lockfile::acquire(ward) ? 'o' : 'x';
      (void)!write(m_fromChild[1], &c, 1);
      (void)!read(m_toChild[0], &c, 1);
      _exit(0);
    }
    ::close(m_toChild[0]);
    ::close(m_fromChild[1]);
    char c = 0;
    EXPECT_TRUE(read(m_fromChild[0], &c, 1) == 1 && c == 'o') << "the first copy's open";
  }
  ~FirstCopy() { close(); }
  FirstCopy(const FirstCopy&) = delete;
  FirstCopy& operator=(const FirstCopy&) = delete;
  // The first user closes the program.
  void close() {
    if (m_pid <= 0) return;
    const char c = 'q';
    (void)!write(m_toChild[1], &c, 1);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    ::close(m_toChild[1]);
    ::close(m_fromChild[0]);
  }

 private:
  int m_toChild[2] = {-1, -1};
  int m_fromChild[2] = {-1, -1};
  pid_t m_pid = -1;
};

class SharedWard : public apptest::SampleWardProgram {
 protected:
  // 拡張シフト表の読込 of the file menu, the ward picked, OK; the name of
  // the file open after it.
  QString openTheWard() {
    m_ui->shown.clear();
    qttest::whenModal<QDialog>([](QDialog* d) {
      auto* w = dynamic_cast<app::frm作成例*>(d);
      ASSERT_NE(w, nullptr);
      const QList<QListWidgetItem*> ward =
          w->lst作成例->findItems(apptest::kSampleWard, Qt::MatchExactly);
      ASSERT_EQ(ward.size(), 1);
      w->lst作成例->setCurrentItem(ward.first());
      w->cmd閉じる[0]->click();
    });
    m_window->action(app::ctl::mnu作成例の読込)->trigger();
    qttest::settle();
    return shell::state().DbName;
  }

  apptest::ProgramFolderCopy m_first{QStringLiteral("first")};
  QTemporaryDir m_shared;
};

TEST_F(SharedWard, TheReadmesStepsShareIt_OneUserAtATime) {
  const QList<QStringList> blocks = sharingCommands();
  ASSERT_EQ(blocks.size(), 2) << "the paragraph's two command blocks";
  ASSERT_TRUE(m_shared.isValid());
  const QString shared = m_shared.path() + QStringLiteral("/病棟");
  m_first.copyBuilt();
  follow(blocks[0], m_first.path(), shared);
  follow(blocks[1], m_folder.path(), shared);
  const QString ward = shared + u'/' + apptest::kSampleWard;
  ASSERT_TRUE(QFileInfo(ward).isFile());
  for (const QString& program : {m_first.path(), m_folder.path()})
    EXPECT_EQ(QFileInfo(program + QStringLiteral("/拡張シフト表/") + apptest::kSampleWard)
                  .canonicalFilePath(),
              QFileInfo(ward).canonicalFilePath());

  startTheProgram();
  const QString own = shell::state().DbName;
  {
    FirstCopy first(m_first.path(QStringLiteral("拡張シフト表/")) + apptest::kSampleWard);
    EXPECT_EQ(openTheWard(), own);
    const QStringList boxes = m_ui->texts("msgBox");
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    const QString asSpelled = m_folder.path(QStringLiteral("拡張シフト表/")) + apptest::kSampleWard;
    EXPECT_TRUE(boxes[0].startsWith(apptest::kSampleWard + QStringLiteral(" を開けませんでした。")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(u'\'' + asSpelled +
                                  QStringLiteral("' はほかのプログラムが開いています。")))
        << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(QRegularExpression(QStringLiteral("(^|\\s)-?[0-9]{4,} "))))
        << boxes[0].toStdString();
    first.close();
  }
  EXPECT_EQ(openTheWard(), apptest::kSampleWard);
}

}  // namespace
