#include "conditions/member_import.h"

#include <optional>
#include <vector>

#include "common/clipboard_routines.h"
#include "common/command_reads.h"
#include "common/entered_text.h"
#include "common/msg_box.h"
#include "common/shell_state.h"
#include "common/text_routines.h"
#include "common/ui_services.h"
#include "common/value_conv.h"
#include "common/vb_math.h"
#include "conditions/staff_roster_tables.h"
#include "db/catalog.h"
#include "db/connection.h"
#include "db/db_values.h"
#include "db/failed_steps.h"
#include "db/recordset.h"
#include "model/deleted_owners.h"

namespace conditions {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A whole number from `low` through `high` (full-width digits read as
// half-width ones, as every number field reads them); the cell becomes
// the number it reads as.
bool wholeIn(QString& cell, double low, double high) {
  double v = 0;
  if (!common::enteredNumber(cell, {low, high, common::Fraction::Refused}, &v)) return false;
  cell = vb::numberText(v);
  return true;
}

// "" when the cell passes the check of its header, else the message.
QString checkCell(const QString& header, QString& cell) {
  // Tabs and line breaks became blanks already.
  if (common::controlCharacterIn(cell)) return QStringLiteral("制御文字は使用できません。");
  if (header == QStringLiteral("除外")) {
    const QString upper = common::HalfWidth(cell).toUpper();
    double v = 0;
    if (cell.isEmpty() || upper == QLatin1String("FALSE")) {
      cell = QStringLiteral("0");
    } else if (upper == QLatin1String("TRUE") ||
               (common::enteredNumber(cell, {-1, 1, common::Fraction::Refused}, &v) && v != 0)) {
      cell = QStringLiteral("-1");
    } else {
      return QStringLiteral("空白 , TRUE , FALSE , 1 , -1 のいずれかを指定して下さい。 ");
    }
    return QString();
  }
  if (header == QStringLiteral("並び順") && !cell.isEmpty() && !wholeIn(cell, -999999, 999999))
    return QStringLiteral("-999999～999999の整数を入力");
  if (header == QLatin1String("ID") && (cell.isEmpty() || !wholeIn(cell, 1, 1999999999)))
    return QStringLiteral("1～1999999999の整数を入力");
  if (header == QStringLiteral("氏名") && cell.isEmpty()) return QStringLiteral("空白は不許可");
  if (header == QStringLiteral("グループNo") && !cell.isEmpty() && !wholeIn(cell, 0, 999998))
    return QStringLiteral("0以上の整数を入力");
  if (header == QStringLiteral("予定休み数") && !cell.isEmpty() && !wholeIn(cell, 0, 31))
    return QStringLiteral("0以上31以下の整数を入力");
  return QString();
}

// A column of T_名簿 that a header names.
bool namesColumn(const QString& header, const QString& field) {
  return header.compare(field, Qt::CaseInsensitive) == 0 ||
         (header == QStringLiteral("予定勤務時間") && field == QStringLiteral("予定総勤務時間"));
}

// A number column with checks of its own, in any case of its name (the
// checks apply to the exact name only).
bool hasOwnCheck(const QString& header) {
  for (const char16_t* name : {u"ID", u"並び順", u"グループNo"})
    if (header.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// A column that a header's cells are stored in, with the type the file
// declares for it.
struct StoredColumn {
  QString field;
  QString type;
  bool asNumber;  // stored as the number it reads as (T_Work_予定休み数)
};
// What the check knows of each header's column: the numbers it holds, where
// it is a number column of T_名簿 without a check of its own (such a cell is
// read as the member grid reads it, never as a date or a time), and every
// column its cells are stored in, whose size a text is held to.
struct ImportColumn {
  std::optional<common::NumberRange> numbers;
  std::vector<StoredColumn> stored;
};
// Nullopt when the catalogue cannot be read (the error on `cn`).
std::optional<std::vector<ImportColumn>> importColumns(const QStringList& header,
                                                       db::Connection& cn) {
  const std::shared_ptr<const db::catalog::Map> catalog = db::catalog::read(cn);
  const db::catalog::Columns* members =
      catalog ? catalog->columns(QStringLiteral("T_名簿")) : nullptr;
  const db::catalog::Columns* planned =
      catalog ? catalog->columns(QStringLiteral("T_Work_予定休み数")) : nullptr;
  if (!members || !planned) return std::nullopt;
  std::vector<ImportColumn> columns(header.size());
  for (int c = 0; c < static_cast<int>(header.size()); ++c) {
    if (header[c].isEmpty()) continue;
    for (const QString& field : members->names()) {
      if (!namesColumn(header[c], field)) continue;
      columns[c].stored.push_back({field, members->type(field), false});
      common::NumberRange range{};
      if (!hasOwnCheck(header[c]) && db::numberRange(db::kindOf(members->type(field)), &range))
        columns[c].numbers = range;
    }
    for (const QString& field : {QStringLiteral("予定休み数"), QStringLiteral("許容日数")})
      if (header[c] == field) columns[c].stored.push_back({field, planned->type(field), true});
  }
  return columns;
}

// Why the cell cannot be stored in one of its columns as StoreImport stores
// it (too long for a text column); "" when it fits.
QString tooLongFor(const ImportColumn& column, const QString& cell) {
  for (const StoredColumn& s : column.stored) {
    const vb::Variant value = s.asNumber ? vb::Variant(common::typedNumber(cell))
                                         : common::EmptyToNull(vb::Variant(cell));
    if (QString why = db::describeIfTooLong(value, s.type, s.field); !why.isEmpty()) return why;
  }
  return QString();
}

// A cell as the error list quotes it: a long one by its start.
QString quoted(const QString& cell) {
  constexpr int kQuoted = 20;
  return cell.size() > kQuoted ? cell.left(kQuoted) + QStringLiteral("…") : cell;
}

// The last header cell equal to `name` exactly.
int exactColumn(const QStringList& header, const QString& name) {
  return static_cast<int>(header.lastIndexOf(name));
}

// The row's ID, checked: bound as a number, never spliced into SQL.
vb::Variant idOf(const ImportTable& table, int row) {
  const int c = FindHeaderColumn(table.rows[0], QStringLiteral("ID"));
  return vb::Variant(common::typedNumber(table.rows[row][c]));
}

bool failed(const db::Error& e) {
  db::TellFailedStep(
      e, QStringLiteral("次を保存していません：\r\n・貼り付けた名簿のうち、まだ保存していない行"),
      QStringLiteral("エラー発生"), ui::vbOKOnly | ui::vbSystemModal);
  return false;
}

}  // namespace

ImportTable ParseImportText(const QString& text) {
  ImportTable t;
  for (const QStringList& cells : common::tabRows(text)) {
    if (cells == QStringList{QString()}) continue;
    QStringList fields = cells.mid(0, kImportFields);
    // The roster's texts are one-line fields, also where a cell held a
    // line break.
    for (QString& field : fields) field = common::oneLine(field);
    while (fields.size() < kImportFields) fields << QString();
    t.rows.push_back(fields);
  }
  t.isNew.assign(t.rows.size(), false);
  return t;
}

int FindHeaderColumn(const QStringList& header, const QString& name) {
  for (int c = static_cast<int>(header.size()) - 1; c >= 0; --c)
    if (header[c].compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

QString CheckImportRows(ImportTable& table, db::Connection& cn) {
  QString errors;
  const QStringList& header = table.rows[0];
  const std::optional<std::vector<ImportColumn>> read = importColumns(header, cn);
  if (!read) return cn.error().text();
  const std::vector<ImportColumn>& columns = *read;
  for (int r = 1; r < static_cast<int>(table.rows.size()); ++r)
    for (int c = 0; c < kImportFields; ++c) {
      QString& cell = table.rows[r][c];
      const QString original = cell;
      QString message = checkCell(header[c], cell);
      const ImportColumn& column = columns[c];
      double n = 0;
      if (column.numbers && !cell.isEmpty()) {
        if (common::enteredNumber(cell, *column.numbers, &n))
          cell = vb::numberText(n);
        else
          message = common::numberAsked(*column.numbers);
      }
      // Held to the columns' sizes here, the rows are stored whole or not at
      // all: the store would refuse the text midway.
      if (message.isEmpty()) message = tooLongFor(column, cell);
      if (!message.isEmpty())
        errors += QString::number(r + 1) + QStringLiteral("行目 ") + header[c] +
                  QStringLiteral(" - ") + quoted(original) + QStringLiteral(" : ") + message +
                  kCrLf;
    }
  return errors;
}

bool PreviewImport(ImportTable& table, db::Connection& cn, QString* list,
                   const ImportProgress& progress) {
  const int idCol = FindHeaderColumn(table.rows[0], QStringLiteral("ID"));
  const int nameCol = FindHeaderColumn(table.rows[0], QStringLiteral("氏名"));
  const int n = static_cast<int>(table.rows.size());
  for (int r = 1; r < n; ++r) {
    db::Recordset rs;
    if (!rs.Open(QStringLiteral("select * from Q_個人情報表 where( ID = ? )"), cn, db::adOpenKeyset,
                 db::adLockOptimistic, {idOf(table, r)}))
      return failed(rs.error());
    table.isNew[r] = rs.Eof();
    *list += (table.isNew[r] ? QStringLiteral("追加 : ") : QStringLiteral("変更 : ")) +
             table.rows[r][idCol] + u'\u3000' + table.rows[r][nameCol] + kCrLf;
    progress(QStringLiteral("データ解析中・・残 - ") + QString::number(n - 1 - r));
  }
  // A new member never takes the stored days of someone who had the ID:
  // they go when it is stored, once the user has agreed. A member put back
  // takes back what is kept under her ID, and so does one that takes over
  // the ID of a member deleted here, asked once for all.
  QList<long> added;
  std::vector<model::TakeOver> takeOvers;
  table.putBack.clear();
  for (int r = 1; r < n; ++r) {
    const long id = idOf(table, r).toLong();
    if (!table.isNew[r] || added.contains(id) || table.putBack.count(id)) continue;
    const std::optional<model::GivenKey> given = model::GiveKey(
        cn, model::Owner::Member, static_cast<int32_t>(id), {table.rows[r][nameCol]});
    if (!given) return failed(cn.error());
    if (given->takeOver) takeOvers.push_back(*given->takeOver);
    if (given->putBack || given->takeOver)
      table.putBack.insert(id);
    else
      added << id;
  }
  if (!takeOvers.empty() && !model::TakeOverAgreed(model::Owner::Member, takeOvers)) return false;
  const std::optional<HeldMonths> held = HeldIdMonths(cn, added);
  if (!held) return failed(cn.error());
  table.heldIds.clear();
  for (const auto& entry : *held) table.heldIds.insert(entry.first);
  return held->empty() ||
         ui::services().msgBox(HeldIdsQuestion(*held),
                               ui::vbOKCancel | ui::vbDefaultButton2 | ui::vbExclamation,
                               QStringLiteral("ID確認")) == ui::vbOK;
}

bool StoreImport(const ImportTable& table, db::Connection& cn, const ImportProgress& progress) {
  const QStringList& header = table.rows[0];
  const int planCol = exactColumn(header, QStringLiteral("予定休み数"));
  const int allowCol = exactColumn(header, QStringLiteral("許容日数"));
  const int n = static_cast<int>(table.rows.size());
  for (int r = 1; r < n; ++r) {
    const QStringList& row = table.rows[r];
    const vb::Variant id = idOf(table, r);
    // A new member starts with nothing of anyone who had the ID before.
    if (table.isNew[r] && !table.putBack.count(id.toLong()) &&
        !ClearLeftUnderId(cn, id.toLong(), table.heldIds.count(id.toLong()) > 0))
      return failed(cn.error());
    db::Recordset rs;
    if (planCol >= 0 || allowCol >= 0) {
      if (!rs.Open(QStringLiteral("select Id,予定休み数,許容日数 From T_Work_予定休み数 "
                                  " where( ID = ? )"),
                   cn, db::adOpenKeyset, db::adLockOptimistic, {id}))
        return failed(rs.error());
      if (rs.Eof() && !(rs.AddNew() && rs.setValue(QStringLiteral("Id"), id)))
        return failed(rs.error());
      if (planCol >= 0 &&
          !rs.setValue(QStringLiteral("予定休み数"), common::typedNumber(row[planCol])))
        return failed(rs.error());
      if (allowCol >= 0 &&
          !rs.setValue(QStringLiteral("許容日数"), common::typedNumber(row[allowCol])))
        return failed(rs.error());
      if (!rs.Update()) return failed(rs.error());
      rs.Close();
    }
    if (!rs.Open(QStringLiteral("select * from T_名簿 where( T_名簿.ID = ? )"), cn,
                 db::adOpenKeyset, db::adLockOptimistic, {id}))
      return failed(rs.error());
    if (rs.Eof() && !(rs.AddNew() && rs.setValue(QStringLiteral("ID"), id)))
      return failed(rs.error());
    // Only columns that the table has are written; a header names them.
    const QStringList fields = rs.fieldNames();
    for (int c = 0; c < kImportFields; ++c) {
      if (header[c].isEmpty()) continue;
      for (const QString& field : fields)
        if (namesColumn(header[c], field) &&
            !rs.setValue(field, common::EmptyToNull(vb::Variant(row[c]))))
          return failed(rs.error());
    }
    if (!rs.Update()) return failed(rs.error());
    progress(QStringLiteral("名簿設定中・・残 - ") + QString::number(n - 1 - r));
  }
  // The IDs stored are members' again.
  return model::RecordOwnerDeletions(cn, model::Owner::Member) || failed(cn.error());
}

bool cmdPaste_Click(db::Connection& cn, const ImportProgress& progress) {
  const QString title = shell::state().AppTitle;
  const QString text = common::GetClipboardText();
  if (text.isEmpty()) {
    ui::services().msgBox(QStringLiteral("クリップボードにテキストデータがありません。"),
                          ui::vbOKOnly, title);
    return false;
  }
  progress(QStringLiteral("データ解析中・・・・・・・"));
  ImportTable table = ParseImportText(text);
  auto stop = [&](const QString& message) {
    ui::services().msgBox(message, ui::vbOKOnly, title);
    progress(QString());
    return false;
  };
  if (table.rows.empty()) {
    progress(QString());
    return failed({db::kErrInvalidArgument, QStringLiteral("データがありません。")});
  }
  QString problem;
  if (FindHeaderColumn(table.rows[0], QStringLiteral("氏名")) < 0)
    problem = QStringLiteral("氏名 フィールドがありません");
  else if (FindHeaderColumn(table.rows[0], QStringLiteral("ID")) < 0)
    problem = QStringLiteral("ID フィールドがありません");
  if (!problem.isEmpty())
    return stop(QStringLiteral("-- クリップボード内のデータ --") + kCrLf + kCrLf + problem + kCrLf);
  const QString errors = CheckImportRows(table, cn);
  // A check that could not read the file's columns because another program
  // writes it is told by the command's own box.
  if (!errors.isEmpty() && common::CommandReadHeld()) {
    progress(QString());
    return false;
  }
  if (!errors.isEmpty()) return stop(errors);
  QString list;
  if (!PreviewImport(table, cn, &list, progress)) {
    progress(QString());
    return false;
  }
  progress(QString());
  const int answer =
      common::MyMsgBox(QStringLiteral("全") + QString::number(table.dataRows()) +
                           QStringLiteral("件 宜しいですか？") + kCrLf + kCrLf + list,
                       257, QStringLiteral("追加・更新確認"), 300, 400, 0, QString(), -1, QString(),
                       -1, QString(), -1, -1);
  if (answer == ui::vbCancel) return false;
  progress(QStringLiteral("名簿設定中・・・・・・・"));
  const bool stored = StoreImport(table, cn, progress);
  progress(QString());
  return stored;
}

}  // namespace conditions
