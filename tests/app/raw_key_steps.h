#pragma once
// The sample ward with April and May stored, and the maintenance window's
// raw tools on the tables others name by key (T_名簿, T_グループ,
// T_勤務種別表) as a user works them: rows typed into in the table viewer,
// rows deleted there, a table imported from a copy of the ward, 初期化.
// What the ward holds is read back by key: every line names a member as
// "M<ID>", a group as "G<number>", a shift type by its abbreviation.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "app/import_steps.h"
#include "app/sample_ward_fixture.h"
#include "app/staff_roster_steps.h"
#include "common/member_lookup.h"
#include "common/period_state.h"
#include "common/shell_state.h"
#include "common/shift_lookup.h"
#include "db/connection.h"
#include "model/grid_bridge.h"
#include "qtui/recordset_model.h"
#include "qtui/table_windows.h"
#include "settings/maintenance_window.h"
#include "settings/table_viewer_driver.h"

namespace apptest {

// Keys that move: a member's ID or a group's number to its new one.
struct KeyMoves {
  std::map<int, int> members, groups;
};

class RawKeyWard : public SampleWardProgram {
 protected:
  QString base() const { return shell::state().DbPath + u'/' + shell::state().DbName; }
  // A query in SQLite's own words on the open file, read by a connection
  // of its own: a row a line, its fields joined by "|".
  QStringList readBack(const QString& sql) const {
    db::Connection cn;
    if (!cn.OpenReadOnly(base())) return {QStringLiteral("cannot open the file")};
    db::QueryResult r;
    if (!cn.runNative(sql, {}, &r)) return {QStringLiteral("failed: ") + sql};
    QStringList lines;
    for (const auto& row : r.rows) {
      QStringList fields;
      for (const vb::Variant& v : row)
        fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      lines << fields.join(u'|');
    }
    return lines;
  }

  // The sample ward with a reservation, an unavailable day and a member
  // combination of 佐藤 (101), 鈴木 (102) in a member combination, 山本
  // (107) in リーダー as a further group; April stored, May created and
  // stored: both months kept with their conditions.
  void openTheWardWithTwoStoredMonths() {
    for (const char* sql :
         {"INSERT INTO T_Work_予約 (Id, 日付, 勤務) VALUES (101, 12, 2)",
          "INSERT INTO T_Work_不可 (Id, 日付, 勤務) VALUES (101, 14, 8)",
          "INSERT INTO T_Work_組み合せ条件 (No, 勤務, 人数, 条件No, 努力) VALUES (1, 4, 1, 'A', 0)",
          "INSERT INTO T_Work_組み合せ条件_Sub (No, Id) VALUES (1, 101), (1, 102)",
          "UPDATE T_名簿 SET 補助GrpNo = '1' WHERE ID = 107"})
      changeSample(QString::fromUtf8(sql));
    startAndOpenTheSample();
    create();
    storeByMenu();
    ASSERT_EQ(model::period().RosterMonth, 5);
    ASSERT_EQ(readBack(QStringLiteral("SELECT count(DISTINCT substr(日付, 1, 7)) FROM T_勤務表")),
              QStringList{"2"});
  }

  // Everything the ward holds that names a member, a group or a shift type,
  // by key: the stored days, the conditions, and both months' kept
  // conditions. Sorted.
  QStringList ward() const {
    QStringList lines;
    const auto add = [&](const QString& what, const QString& sql) {
      for (const QString& row : readBack(sql)) lines << what + u'|' + row;
    };
    add(QStringLiteral("日"),
        QStringLiteral("SELECT 'M' || d.ID, COALESCE(m.氏名, '?'), d.日付, COALESCE(t.略称, "
                       "d.勤務No) FROM T_勤務表 d LEFT JOIN T_名簿 m ON m.ID = d.ID LEFT JOIN "
                       "T_勤務種別表 t ON t.[No] = d.勤務No"));
    for (const QString& prefix :
         {QString(), QStringLiteral("202604_"), QStringLiteral("202605_")}) {
      const auto t = [&prefix](const char* table) {
        return u'[' + prefix + QString::fromUtf8(table) + u']';
      };
      add(prefix + QStringLiteral("名簿"),
          QStringLiteral("SELECT 'M' || m.ID, m.氏名, 'G' || m.グループNo, COALESCE(g.グループ名, "
                         "'?'), CASE WHEN COALESCE(m.補助GrpNo, '') = '' THEN '' ELSE 'G' || "
                         "m.補助GrpNo END FROM %1 m LEFT JOIN %2 g ON "
                         "g.グループNo = m.グループNo")
              .arg(t("T_名簿"), t("T_グループ")));
      add(prefix + QStringLiteral("グループ"),
          QStringLiteral("SELECT 'G' || グループNo, グループ名, CASE WHEN COALESCE(包含Grp, '') = "
                         "'' THEN '' ELSE 'G' || 包含Grp END FROM %1")
              .arg(t("T_グループ")));
      add(prefix + QStringLiteral("予約"),
          QStringLiteral("SELECT 'M' || r.Id, COALESCE(m.氏名, '?'), r.日付, COALESCE(s.略称, "
                         "r.勤務) FROM %1 r LEFT JOIN %2 m ON m.ID = r.Id LEFT JOIN %3 s ON "
                         "s.[No] = r.勤務")
              .arg(t("T_Work_予約"), t("T_名簿"), t("T_勤務種別表")));
      add(prefix + QStringLiteral("不可"),
          QStringLiteral("SELECT 'M' || r.Id, COALESCE(m.氏名, '?'), r.日付, r.勤務 FROM %1 r "
                         "LEFT JOIN %2 m ON m.ID = r.Id")
              .arg(t("T_Work_不可"), t("T_名簿")));
      add(prefix + QStringLiteral("予定休み数"),
          QStringLiteral("SELECT 'M' || r.Id, COALESCE(m.氏名, '?'), r.予定休み数 FROM %1 r LEFT "
                         "JOIN %2 m ON m.ID = r.Id")
              .arg(t("T_Work_予定休み数"), t("T_名簿")));
      add(prefix + QStringLiteral("組合せ"),
          QStringLiteral("SELECT r.No, 'M' || r.Id, COALESCE(m.氏名, '?') FROM %1 r LEFT JOIN %2 "
                         "m ON m.ID = r.Id")
              .arg(t("T_Work_組み合せ条件_Sub"), t("T_名簿")));
      add(prefix + QStringLiteral("組合せG"),
          QStringLiteral("SELECT r.No, 'G' || r.グループ, COALESCE(g.グループ名, '?'), "
                         "COALESCE(s.略称, r.勤務) FROM %1 r LEFT JOIN %2 g ON g.グループNo = "
                         "r.グループ LEFT JOIN %3 s ON s.[No] = r.勤務")
              .arg(t("T_Work_組み合せ条件_Group"), t("T_グループ"), t("T_勤務種別表")));
      add(prefix + QStringLiteral("要員"),
          QStringLiteral("SELECT COALESCE(s.略称, r.No), r.日, r.人数 FROM %1 r LEFT JOIN %2 s "
                         "ON s.[No] = r.No")
              .arg(t("T_Work_要員"), t("T_勤務種別表")));
    }
    lines.sort();
    return lines;
  }
  // May's stored days, as the roster shows them: "M<ID>|name|day|text".
  QStringList storedMay() const {
    QStringList days;
    for (const QString& row : readBack(QStringLiteral(
             "SELECT 'M' || d.ID, COALESCE(m.氏名, '?'), CAST(substr(d.日付, 9, 2) AS INTEGER), "
             "d.勤務No FROM T_勤務表 d LEFT JOIN T_名簿 m ON m.ID = d.ID WHERE d.日付 >= "
             "'2026-05-01' AND d.日付 < '2026-06-01'"))) {
      const int no = row.section(u'|', 3).toInt();
      days << row.section(u'|', 0, 2) + u'|' +
                  (no == 0 ? model::period().RestMark : common::GetShiftAbbr(no));
    }
    days.sort();
    return days;
  }
  // The roster's day cells: "M<ID>|name|day|text". Sorted.
  static QStringList shownCells() {
    const model::PeriodState& p = model::period();
    QStringList cells;
    for (int m = 1; m <= p.Member_Cnt; ++m)
      for (int d = 1; d <= p.Day_Cnt; ++d)
        cells << QStringLiteral("M%1|%2|%3|%4")
                     .arg(common::GetMemberIdFromRow(m))
                     .arg(common::GetMemberNameFromRow(m))
                     .arg(d)
                     .arg(model::GetSheetText(m, d).toString());
    cells.sort();
    return cells;
  }
  // The lines with every key moved. Sorted.
  static QStringList moved(QStringList lines, const KeyMoves& moves) {
    for (QString& line : lines) {
      QStringList fields = line.split(u'|');
      for (QString& f : fields) {
        static const QRegularExpression key(QStringLiteral("^([MG])(\\d+)$"));
        const QRegularExpressionMatch m = key.match(f);
        if (!m.hasMatch()) continue;
        const std::map<int, int>& of = m.captured(1) == u"M" ? moves.members : moves.groups;
        if (const auto it = of.find(m.captured(2).toInt()); it != of.end())
          f = m.captured(1) + QString::number(it->second);
      }
      line = fields.join(u'|');
    }
    lines.sort();
    return lines;
  }

  // The lines only one of the two lists has, each marked with the list's
  // side ("-" expected, "+" now); "" when they hold the same lines.
  static std::string differences(const QStringList& now, const QStringList& expected) {
    QStringList lines;
    for (const QString& l : expected)
      if (!now.contains(l)) lines << u'-' + l;
    for (const QString& l : now)
      if (!expected.contains(l)) lines << u'+' + l;
    if (lines.isEmpty() && now.size() != expected.size())
      lines << QStringLiteral("(repeated lines)");
    return lines.mid(0, 40).join(u'\n').toStdString();
  }

  // A copy of the open file with `sqls` run on it: another roster file.
  QString sourceWith(const QStringList& sqls) {
    const QString source = m_folder.path(QStringLiteral("other/源.mde"));
    QFile::remove(source);
    copyOpenDatabase(source, sqls);
    return source;
  }
  // 保守 opened on 初期化・インポート, `act` run in it, 閉じる.
  void inMaintenance(const std::function<void(settings::frm保守*)>& act) {
    apptest::inMaintenance(*m_window, act);
  }
  // `table` imported from `source` in 保守, the questions answered by
  // `answers` (OK throughout when none).
  void importFrom(const QString& table, const QString& source, std::deque<int> answers = {}) {
    clickInMaintenance(
        *m_window, *m_ui, source,
        [&] {
          if (!answers.empty()) m_ui->msgBoxAnswers = answers;
        },
        [&table](settings::frm保守* maintenance) {
          settingstest::importTable(*maintenance, table);
        });
  }
  // The column of the viewer whose header is `field`.
  static int column(QTableView* view, const QString& field) {
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (view->model()->headerData(c, Qt::Horizontal).toString() == field) return c;
    ADD_FAILURE() << "no column " << field.toStdString();
    return 0;
  }
  // The viewer of `table` opened in 保守, 編集可 ticked, `use` run in it.
  void inViewer(const QString& table, const std::function<void(qtui::TableEditorWindow*)>& use) {
    inMaintenance([&](settings::frm保守* maintenance) {
      settingstest::inTableViewer(*maintenance, table, [&](qtui::TableEditorWindow* viewer) {
        QCheckBox* edit = viewer->chkAllowEdit;
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_TRUE(edit->isChecked());
        use(viewer);
      });
    });
  }
  // In the viewer: `text` typed into `field` of the row whose `keyField`
  // shows `key`, Enter.
  static void typeOver(qtui::TableEditorWindow* viewer, const QString& keyField, const QString& key,
                       const QString& field, const QString& text) {
    QTableView* view = viewer->DataGrid_Table;
    const int row = rowShowing(view, key, column(view, keyField));
    ASSERT_GE(row, 0) << key.toStdString();
    typeIntoCell(view, row, column(view, field), text);
    qttest::settle();
  }
  // In the viewer: a new row typed on the last line, field by field, and
  // left with Enter.
  static void typeNewRow(qtui::TableEditorWindow* viewer,
                         const std::vector<std::pair<QString, QString>>& fields) {
    QTableView* view = viewer->DataGrid_Table;
    const int row = static_cast<qtui::RecordsetModel*>(view->model())->records();
    for (const auto& [field, text] : fields) typeIntoCell(view, row, column(view, field), text);
    QTest::keyClick(view, Qt::Key_Return);
    qttest::settle();
  }
  // In the viewer: the rows whose `keyField` shows `keys` chosen by their
  // headers and deleted with Del.
  static void deleteRows(qtui::TableEditorWindow* viewer, const QString& keyField,
                         const QStringList& keys) {
    QTableView* view = viewer->DataGrid_Table;
    std::vector<int> rows;
    for (const QString& key : keys) rows.push_back(rowShowing(view, key, column(view, keyField)));
    ASSERT_TRUE(std::none_of(rows.begin(), rows.end(), [](int r) { return r < 0; }));
    deleteByRowHeaders(view, rows);
  }
};

}  // namespace apptest
