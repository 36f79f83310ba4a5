// The list of every window and kept copy is whole: every window class of
// the program (a class that derives, directly or through another of the
// program's classes, from a Qt window or widget, a table model, a settings
// tab or a staffing page) and every module state struct is on it, and it
// names nothing the program no longer has.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "common/kept_copies.h"

namespace {

// The bases from which a class is a window, a part of one, or a copy of
// what a window shows.
const std::set<QString> kWindowBases = {QStringLiteral("QWidget"),
                                        QStringLiteral("QDialog"),
                                        QStringLiteral("QMainWindow"),
                                        QStringLiteral("QFrame"),
                                        QStringLiteral("QAbstractTableModel"),
                                        QStringLiteral("QAbstractItemModel"),
                                        QStringLiteral("SettingsTab"),
                                        QStringLiteral("StaffingPage")};

struct Scan {
  std::map<QString, QStringList> bases;  // class to its bases, namespaces dropped
  std::set<QString> states;              // module state structs
};

Scan scanSources() {
  Scan scan;
  static const QRegularExpression classDecl(
      QStringLiteral(R"(\bclass\s+([^\s:;{]+)\s*(?:final\s*)?:\s*([^{;]+)\{)"),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression base(QStringLiteral(R"((?:public|protected|private)\s+([\w:]+))"),
                                       QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression stateDecl(QStringLiteral(R"(\bstruct\s+(\w+State)\s*\{)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
  QDirIterator it(QStringLiteral(TESSALY_SOURCE_DIR "/src"), {"*.h", "*.cpp"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = classDecl.globalMatch(text); m.hasNext();) {
      const QRegularExpressionMatch c = m.next();
      QStringList& bases = scan.bases[c.captured(1)];
      for (auto b = base.globalMatch(c.captured(2)); b.hasNext();)
        bases << b.next().captured(1).section(QStringLiteral("::"), -1);
    }
    for (auto m = stateDecl.globalMatch(text); m.hasNext();)
      scan.states.insert(m.next().captured(1));
  }
  return scan;
}

bool isWindowClass(const Scan& scan, const QString& name, int depth = 0) {
  const auto it = scan.bases.find(name);
  if (it == scan.bases.end() || depth > 10) return false;
  for (const QString& b : it->second)
    if (kWindowBases.contains(b) || isWindowClass(scan, b, depth + 1)) return true;
  return false;
}

std::u16string_view view(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

QString text(std::u16string_view v) {
  return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size()));
}

TEST(KeptCopies, EveryWindowClassAndModuleStateIsOnTheList) {
  const Scan scan = scanSources();
  std::set<QString> found = scan.states;
  for (const auto& [name, bases] : scan.bases)
    if (isWindowClass(scan, name)) found.insert(name);
  // The scan finds what it must: a window, a tab, a page, a state.
  for (const char* known : {"frm予約勤務", "DateTab", "KobetuPage", "BestListState"})
    EXPECT_TRUE(found.contains(QString::fromUtf8(known))) << known;
  for (const QString& name : found)
    EXPECT_NE(common::FindKeptCopy(view(name)), nullptr)
        << name.toStdString()
        << " is a window or kept copy that the list of common/kept_copies.cpp does not name: "
           "say what it depends on and how it meets a change made elsewhere";
  for (const common::KeptCopy& c : common::KeptCopies()) {
    EXPECT_TRUE(found.contains(text(c.name)))
        << text(c.name).toStdString() << " is on the list but the program has no such window";
    if (c.opened == common::Opened::Part || c.meets == common::Meets::WithOwner) {
      EXPECT_NE(common::FindKeptCopy(c.owner), nullptr) << text(c.name).toStdString();
    }
  }
}

TEST(KeptCopies, EachIsListedOnceAndSaysHowItMeetsAChangeOfWhatItDependsOn) {
  std::set<std::u16string_view> names;
  for (const common::KeptCopy& c : common::KeptCopies()) {
    EXPECT_TRUE(names.insert(c.name).second) << text(c.name).toStdString();
    // An entry that depends on the data and stands alone says what it does.
    if (c.dependsOn != 0 && c.meets != common::Meets::WithOwner) {
      EXPECT_GT(std::string_view(c.how).size(), 10u) << text(c.name).toStdString();
    }
  }
}

TEST(KeptCopies, EachSaysHowItMeetsAFailedRead) {
  for (const common::KeptCopy& c : common::KeptCopies()) {
    const std::string name = text(c.name).toStdString();
    EXPECT_NE(c.failedRead, common::OnFailedRead::Unsaid)
        << name << " does not say what it does when a read fails while it reads";
    if (c.failedRead == common::OnFailedRead::WithOwner) {
      EXPECT_NE(common::FindKeptCopy(c.owner), nullptr) << name;
    }
    // A window that tells the failure and writes nothing, or does not open,
    // says what it keeps from writing or where it stays shut.
    if (c.failedRead == common::OnFailedRead::WritesNothing ||
        (c.failedRead == common::OnFailedRead::KeepsState && c.opened != common::Opened::State)) {
      EXPECT_GT(std::string_view(c.failedHow).size(), 10u) << name;
    }
  }
}

}  // namespace
