#include "db/password.h"

#include <QFile>
#include <QSaveFile>
#include <random>

#include "common/conf_file.h"
#include "common/cp932.h"
#include "common/paths.h"
#include "common/shell_state.h"

namespace db {

namespace {

// The file begins with this marker (10 characters) and 1000 filler
// characters; the reader skips both by count.
const QString kMarker = QStringLiteral("TessalyPW1");
constexpr int kFillerLength = 1000;

}  // namespace

std::vector<std::pair<int, int>> MakeSwapTable(long seed, int n) {
  std::mt19937 gen(static_cast<std::mt19937::result_type>(seed));
  auto next = [&] { return static_cast<int>(static_cast<double>(gen()) / 4294967296.0 * n) + 1; };
  std::vector<std::pair<int, int>> table;
  table.reserve(n);
  for (int i = 0; i < n; ++i) {
    const int a = next();
    table.emplace_back(a, next());
  }
  return table;
}

QString ScrambleText(long seed, const QString& text) {
  QString s = text;
  for (const auto& [a, b] : MakeSwapTable(seed, s.size())) std::swap(s[a - 1], s[b - 1]);
  return s;
}

QString UnscrambleText(long seed, const QString& text) {
  QString s = text;
  const auto table = MakeSwapTable(seed, s.size());
  for (auto it = table.rbegin(); it != table.rend(); ++it)
    std::swap(s[it->first - 1], s[it->second - 1]);
  return s;
}

vb::Variant ReadScrambledFile(const QString& path) {
  QFile f(paths::toNative(path));
  if (!f.exists() || f.size() == 0 || !f.open(QIODevice::ReadOnly)) return {};
  return UnscrambleText(kScrambleSeed, cp932::decode(f.readAll()));
}

QString WriteScrambledFile(const QString& text, const QString& path) {
  QSaveFile f(paths::toNative(path));
  if (!f.open(QIODevice::WriteOnly)) return f.errorString();
  const QByteArray bytes = cp932::encode(ScrambleText(kScrambleSeed, text));
  if (f.write(bytes) != bytes.size()) return f.errorString();
  return f.commit() ? QString() : f.errorString();
}

std::optional<QString> GetDbPassword(const QString& path, QString* why) {
  QFile f(paths::toNative(path));
  if (!f.exists()) {
    QString unreadable;
    const QString preset = common::confValue(QStringLiteral("dbpassword"), nullptr, &unreadable);
    if (!unreadable.isEmpty()) {
      if (why) *why = unreadable;
      return std::nullopt;
    }
    SetDbPassword(preset);
    if (!f.exists()) return preset;
  }
  if (f.size() == 0 || !f.open(QIODevice::ReadOnly)) {
    if (why)
      *why = path + QStringLiteral("\r\n") +
             (f.size() == 0 ? QStringLiteral("ファイルが空です。") : f.errorString());
    return std::nullopt;
  }
  const QString text = UnscrambleText(kScrambleSeed, cp932::decode(f.readAll()));
  // Bytes that do not begin with the marker (the NUL bytes a crash leaves,
  // say) are no password file of the program's: no password stands for
  // them. Marker and filler alone hold the empty password.
  if (!text.startsWith(kMarker) || text.size() < kMarker.size() + kFillerLength) {
    if (why)
      *why = path + QStringLiteral("\r\n") +
             QStringLiteral("パスワードファイルの形式ではありません。");
    return std::nullopt;
  }
  return text.mid(kMarker.size() + kFillerLength);
}

QString SetDbPassword(const QString& password) {
  // The filler differs at every write, so two files of one password differ.
  std::random_device device;
  std::mt19937 gen(device());
  std::uniform_int_distribution<int> code(32, 126);
  QString text = kMarker;
  text.reserve(kMarker.size() + kFillerLength + password.size());
  for (int i = 0; i < kFillerLength; ++i) text += QChar(code(gen));
  text += password;
  return WriteScrambledFile(text, paths::join(shell::state().SharePath, QStringLiteral("DbPass")));
}

}  // namespace db
