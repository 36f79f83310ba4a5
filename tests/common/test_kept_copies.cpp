// The list of every window and kept copy is whole: every window class of
// the program (a class that derives, directly or through another of the
// program's classes, from a Qt window or widget, a table model, a settings
// tab or a staffing page), every module state struct and every field of the
// program-wide variables that windows pass and read (the shell's shared
// variables, the input dialogs' exchange) is on it, and it names nothing
// the program no longer has.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>
#include <utility>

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

// The structs whose fields windows write and read to decide what to do,
// each from the line that begins its shared part ("" for the whole).
const std::pair<const char*, const char*> kSharedFields[] = {
    {"ShellState", "// Program-wide variables shared between routines and windows."},
    {"InputDlgParam", ""},
};

struct Scan {
  std::map<QString, QStringList> bases;  // class to its bases, namespaces dropped
  std::set<QString> states;              // module state structs
  std::set<QString> types;               // every class and struct declared
  std::set<QString> fields;              // "Struct::field" of kSharedFields
};

// The names of the fields declared in a struct's body (nested types and
// member functions aside), several to a declaration where it has several.
QStringList fieldNames(QString body) {
  static const QRegularExpression comment(QStringLiteral("//[^\n]*"));
  body.remove(comment);
  QStringList names;
  QString statement;
  int depth = 0;
  for (const QChar c : body) {
    if (c == u'{') ++depth;
    if (depth == 0 && c != u';' && c != u'}') statement += c;
    if (c == u'}') --depth;
    if (depth != 0 || c != u';') continue;
    const QString text = statement.simplified();
    statement.clear();
    static const QRegularExpression notField(
        QStringLiteral(R"(^(struct|class|enum|using|friend|static|public|private|protected)\b)"));
    if (text.isEmpty() || text.contains(u'(') || notField.match(text).hasMatch()) continue;
    // "long a = 0, b = 0": each declarator's name is the last word before
    // its initialiser.
    static const QRegularExpression name(QStringLiteral(R"((\w+)\s*(?:=[^,]*|\{[^,]*)?$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    int angle = 0;
    QString part;
    for (const QChar d : text + u',') {
      if (d == u'<') ++angle;
      if (d == u'>') --angle;
      if (d != u',' || angle > 0) {
        part += d;
        continue;
      }
      if (const auto m = name.match(part.trimmed()); m.hasMatch()) names << m.captured(1);
      part.clear();
    }
  }
  return names;
}

Scan scanSources() {
  Scan scan;
  static const QRegularExpression classDecl(
      QStringLiteral(R"(\bclass\s+([^\s:;{]+)\s*(?:final\s*)?:\s*([^{;]+)\{)"),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression base(QStringLiteral(R"((?:public|protected|private)\s+([\w:]+))"),
                                       QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression stateDecl(QStringLiteral(R"(\bstruct\s+(\w+State)\s*\{)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression typeDecl(
      QStringLiteral(R"(\b(?:class|struct)\s+([^\s:;{]+)\s*(?:final\s*)?[:{])"),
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
    for (auto m = typeDecl.globalMatch(text); m.hasNext();) scan.types.insert(m.next().captured(1));
    for (const auto& [shared, from] : kSharedFields) {
      const QString open = QStringLiteral("struct %1 {").arg(QString::fromUtf8(shared));
      const qsizetype at = text.indexOf(open);
      if (at < 0) continue;
      // The body up to the brace that closes it.
      qsizetype end = at + open.size();
      for (int depth = 1; end < text.size() && depth > 0; ++end)
        depth += text[end] == u'{' ? 1 : text[end] == u'}' ? -1 : 0;
      QString body = text.mid(at + open.size(), end - 1 - at - open.size());
      if (*from) {
        const qsizetype part = body.indexOf(QString::fromUtf8(from));
        EXPECT_GE(part, 0) << shared << " no longer marks its shared part";
        body = body.mid(part);
      }
      for (const QString& field : fieldNames(body))
        scan.fields.insert(QString::fromUtf8(shared) + QStringLiteral("::") + field);
    }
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
  found.insert(scan.fields.begin(), scan.fields.end());
  // The scan finds what it must: a window, a tab, a page, a state, a shared
  // field declared alone and one declared beside others.
  for (const char* known :
       {"frm予約勤務", "DateTab", "KobetuPage", "BestListState", "ShellState::ChangeList",
        "ShellState::ViewChanged", "InputDlgParam::InputDlgOk"})
    EXPECT_TRUE(found.contains(QString::fromUtf8(known))) << known;
  EXPECT_FALSE(found.contains(QStringLiteral("ShellState::AppTitle")))
      << "set at the start, before the shared part";
  for (const QString& name : found)
    EXPECT_NE(common::FindKeptCopy(view(name)), nullptr)
        << name.toStdString()
        << " is a window, kept copy or shared field that the list of common/kept_copies.cpp "
           "does not name: say what it depends on and how it meets a change made elsewhere";
  for (const common::KeptCopy& c : common::KeptCopies()) {
    EXPECT_TRUE(found.contains(text(c.name)) || scan.types.contains(text(c.name)))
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
