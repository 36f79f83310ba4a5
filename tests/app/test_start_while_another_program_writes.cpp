// The start of the program while another program writes the file it reads
// (a second user's copy on a shared ward file): the other program takes its
// write just before one read of the start and holds it to the end, at each
// of the start's reads in turn. The start tells that in one box, which says
// what could not be read, what the program did instead and what to do, or
// opens the program's own database after one box that says so; no open
// error box, no notice of a start that read all, no box of a write that
// followed. The boxes are counted as the real start shows them.

#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/sample_ward_fixture.h"
#include "support/held_read.h"

namespace apptest {
namespace {

using namespace Qt::StringLiterals;

const QString kOwnDatabase = u"Shift/App_Data/shift_db.mde"_s;

struct HeldStart {
  const char* name;
  // The sample ward is the file used last, which the start opens itself;
  // else the start stays on the program's own database.
  bool rosterFile;
  // The reads held from are every `parts`-th of those chosen, from the
  // `part`-th: one test would run too long.
  int part;
  int parts;
};
void PrintTo(const HeldStart& c, std::ostream* os) { *os << c.name; }

// A box the user reads: a message box that asks nothing, or a message
// window.
struct Box {
  QString title;
  QString text;
};

class StartWhileAnotherProgramWrites : public SampleWardProgram,
                                       public testing::WithParamInterface<HeldStart> {
 protected:
  // The file the other program writes.
  QString heldFile() const {
    return GetParam().rosterFile ? m_folder.sampleWard() : m_folder.path(kOwnDatabase);
  }
  // The program folder as delivered, and the program not running.
  void freshFolder() {
    qttest::endProgram(m_window);
    testsupport::resetAllState();
    common::setEndProgramHook([this](int) { m_ended = true; });
    model::InstallPeriodReloads();
    model::InstallSheetRecount();
    m_ended = false;
    for (const QString& file : {kOwnDatabase, u"拡張シフト表/"_s + kSampleWard}) {
      QFile::remove(m_folder.path(file));
      m_folder.copyFile(file);
    }
    if (GetParam().rosterFile) {
      db::Connection cn;
      ASSERT_TRUE(cn.Open(m_folder.path(kOwnDatabase)));
      ASSERT_TRUE(cn.Execute(u"UPDATE T_設定値 SET 前回使用DB自動起動 = -1, 前回使用DB = ?"_s,
                             {vb::Variant(kSampleWard)}));
      cn.Close();
      db::lockfile::releaseAll();
    }
    m_ui->shown.clear();
  }
  // The step of the start shown on its splash.
  QString step() {
    QString at;
    for (const ui::ScriptedUi::Shown& s : m_ui->shown)
      if (s.kind == u"bootProgress" && !s.text.startsWith(u"00:")) at = s.text;
    return at;
  }
  // The start with the file held from its `nth` read on (0: never): the
  // reads of the file until the hold, and whether a read met it.
  std::pair<std::vector<testsupport::FileHeldFromARead::Read>, bool> start(int nth) {
    freshFolder();
    testsupport::FileHeldFromARead held(heldFile(), nth, [this] { return step(); });
    m_window = std::make_unique<app::frm勤務管理>();
    app::Form_Initialize(*m_window, m_folder.path(), QString());
    return {held.reads(), held.met()};
  }
  std::vector<Box> boxes() {
    std::vector<Box> read;
    for (const ui::ScriptedUi::Shown& s : m_ui->shown) {
      EXPECT_FALSE(s.kind == u"msgBox" && (s.style & 7) != ui::vbOKOnly)
          << "the start asked " << s.title.toStdString();
      if (s.kind == u"msgBox" || s.kind == u"messageWindow") read.push_back({s.title, s.text});
    }
    return read;
  }

  bool m_ended = false;
};

// The box says what could not be read (a thing named), why (another
// program writes the file, or has it in use) and what to do.
bool saysWhatWhyAndWhatToDo(const Box& b) {
  const QString& t = b.text;
  return (t.contains(u'・') || t.contains(u"'"_s)) &&
         (t.contains(u"ほかのプログラムがこのファイルに書き込み中"_s) ||
          t.contains(u"は使用中です。ほかのプログラムが書き込みを終えてから"_s)) &&
         t.contains(u"もう一度"_s);
}

std::string listed(const std::vector<Box>& told) {
  QString lines;
  for (const Box& b : told) lines += b.title + u" | "_s + b.text + u'\n';
  return "told: " + lines.toStdString();
}

TEST_P(StartWhileAnotherProgramWrites, TellsOneBoxFromEachRead) {
  const HeldStart& c = GetParam();
  // A start that meets no hold: the reads to hold the file from, the first
  // of each statement at each step of the start, and its own notices.
  const auto [reads, met] = start(0);
  ASSERT_FALSE(met);
  ASSERT_FALSE(reads.empty());
  const std::vector<Box> notices = boxes();
  ASSERT_EQ(notices.size(), c.rosterFile ? 2u : 0u) << listed(notices);
  std::vector<int> from;
  std::set<std::pair<QString, QByteArray>> seen;
  for (size_t i = 0; i < reads.size(); ++i)
    if (seen.insert({reads[i].mark, reads[i].sql}).second) from.push_back(static_cast<int>(i) + 1);
  std::map<size_t, int> startsByBoxes;
  for (size_t k = static_cast<size_t>(c.part); k < from.size(); k += static_cast<size_t>(c.parts)) {
    const int nth = from[k];
    const auto [readsThen, heldMet] = start(nth);
    const std::vector<Box> told = boxes();
    ++startsByBoxes[told.size()];
    SCOPED_TRACE(testing::Message() << "held from read " << nth << " at "
                                    << reads[static_cast<size_t>(nth) - 1].mark.toStdString()
                                    << ": " << reads[static_cast<size_t>(nth) - 1].sql.constData());
    SCOPED_TRACE(listed(told));
    if (!heldMet) {
      // Nothing the start read touched the file from there: it read all.
      EXPECT_EQ(told.size(), notices.size());
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(saysWhatWhyAndWhatToDo(told[0]));
    if (m_ended) continue;  // the database could not be opened: said so, ended
    // On the program's own database instead of the file used last: said so.
    if (c.rosterFile && shell::state().DbName != kSampleWard) {
      EXPECT_TRUE(told[0].text.contains(u"Tessalyのデータベースで起動"_s));
    }
    EXPECT_TRUE(m_window->isVisible());
  }
  QString counts;
  for (const auto& [n, starts] : startsByBoxes)
    counts += u"%1 starts: %2 boxes; "_s.arg(starts).arg(n);
  RecordProperty("boxes", counts.toStdString());
}

const HeldStart kStarts[] = {
    {"OwnDatabase1of3", false, 0, 3},       {"OwnDatabase2of3", false, 1, 3},
    {"OwnDatabase3of3", false, 2, 3},       {"RosterFileUsedLast1of3", true, 0, 3},
    {"RosterFileUsedLast2of3", true, 1, 3}, {"RosterFileUsedLast3of3", true, 2, 3},
};
INSTANTIATE_TEST_SUITE_P(HeldFromEachRead, StartWhileAnotherProgramWrites,
                         testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<HeldStart>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace apptest
