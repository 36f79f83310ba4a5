#pragma once
// The sample ward with April and May stored, and a member, a group or a
// shift type deleted as a row (in 保守's table viewer, or by 初期化 of its
// table) and put back: typed into the viewer, imported from a copy taken
// before, typed into its own window (名簿設定, グループ設定, 勤務種別).

#include <gtest/gtest.h>

#include "app/raw_key_steps.h"
#include "app/shift_type_steps.h"

namespace apptest {

enum class Owner { Member, Group, ShiftType };
enum class Way { TableViewer, InitialisedAndImported, OwnWindow };

// The owner's row as the viewer shows it: its key, the name renamed, and
// the fields the user types to put it back.
struct RowOf {
  const char* table;
  const char* keyField;
  const char* key;
  const char* nameField;
  const char* renamed;
  std::vector<std::pair<QString, QString>> typed;
};
inline const RowOf& rowOf(Owner owner) {
  static const RowOf member{
      "T_名簿",
      "ID",
      "101",
      "氏名",
      "佐藤　美咲子",
      {{"ID", "101"}, {"氏名", "佐藤　美咲子"}, {"並び順", "1"}, {"グループNo", "1"}}};
  static const RowOf group{
      "T_グループ", "グループNo",
      "1",          "グループ名",
      "リーダー班", {{"グループNo", "1"}, {"グループ名", "リーダー班"}, {"色", "35"}}};
  static const RowOf type{
      "T_勤務種別表", "No",    "2",
      "勤務名",       "早番A", {{"No", "2"}, {"勤務名", "早番A"}, {"略称", "早"}}};
  return owner == Owner::Member ? member : owner == Owner::Group ? group : type;
}

// How the question of another given the key of one deleted is answered:
// the viewer's question of a new row and the import's by OK or キャンセル,
// the windows' own by はい or いいえ.
enum class Answer { Declined, Agreed };
inline int answerOf(Answer answer, bool okOrCancel) {
  if (okOrCancel) return answer == Answer::Agreed ? ui::vbOK : ui::vbCancel;
  return answer == Answer::Agreed ? ui::vbYes : ui::vbNo;
}

// The row of another member, group or type given the key of `row`'s
// owner: another name (a type's abbreviation too).
inline RowOf newcomerOf(Owner owner, RowOf row) {
  row.typed[1].second = owner == Owner::Member  ? QStringLiteral("木村　花")
                        : owner == Owner::Group ? QStringLiteral("新班")
                                                : QStringLiteral("研修");
  if (owner == Owner::ShiftType) row.typed[2].second = QStringLiteral("研");
  return row;
}

class DeletedRowWard : public RawKeyWard {
 protected:
  // The question of a newcomer given the key of the one deleted, asked
  // once: it names both (`names`) and what stays under the key (a member's
  // or a type's stored days, the conditions); nothing is refused.
  void expectAskedOnce(Owner owner, const QString& names) {
    const QStringList asked = m_ui->texts("msgBox").filter(names);
    ASSERT_EQ(asked.size(), 1) << m_ui->texts("msgBox").join(u'\n').toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("　　条件：")) &&
                (owner == Owner::Group ||
                 asked[0].contains(QStringLiteral("　　保存済みの勤務データ：2026年04月"))))
        << asked[0].toStdString();
    EXPECT_FALSE(m_ui->titles("msgBox").contains(QStringLiteral("入力不正")));
  }
  // The ward `whole` once the newcomer took over the owner of `deleted`: the
  // live tables name the newcomer where they named that one.
  static QStringList takenOverBy(const QStringList& whole, Owner owner, const RowOf& deleted,
                                 const RowOf& newcomer) {
    const bool type = owner == Owner::ShiftType;
    return renamedLive(whole, type ? deleted.typed[2].second : QString::fromUtf8(deleted.renamed),
                       type ? newcomer.typed[2].second : newcomer.typed[1].second);
  }
  // The shift types window stored, its boxes answered by what the test
  // queued, then OK, and closed.
  void storeShiftTypes(conditions::frm勤務種別* window) {
    m_ui->msgBoxAnswers.insert(m_ui->msgBoxAnswers.end(), {ui::vbOK, ui::vbOK});
    QTest::mouseClick(window->cmd保存, Qt::LeftButton);
    qttest::settle();
    QTest::mouseClick(window->cmd閉じる, Qt::LeftButton);
  }

  // The lines of the live tables with the field `from` read as `to`; the
  // months' snapshots keep the names they had.
  static QStringList renamedLive(QStringList lines, const QString& from, const QString& to) {
    for (QString& line : lines) {
      if (line.startsWith(QStringLiteral("2026"))) continue;
      QStringList fields = line.split(u'|');
      for (QString& f : fields)
        if (f == from) f = to;
      line = fields.join(u'|');
    }
    lines.sort();
    return lines;
  }

  // The row deleted as `way` deletes it, its questions answered OK.
  void deleteRow(const RowOf& row, Way way) {
    const QString table = QString::fromUtf8(row.table);
    if (way == Way::InitialisedAndImported) {
      inMaintenance([&table](settings::frm保守* maintenance) {
        ASSERT_TRUE(settingstest::doubleClickTableList(*maintenance, table, 5));
      });
    } else {
      inViewer(table, [&row](qtui::TableEditorWindow* viewer) {
        deleteRows(viewer, QString::fromUtf8(row.keyField), {QString::fromUtf8(row.key)});
      });
    }
    ASSERT_EQ(
        readBack(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%2] = %3")
                     .arg(table, QString::fromUtf8(row.keyField), QString::fromUtf8(row.key))),
        QStringList{"0"});
  }

  // The row put back as `way` puts it back.
  void putBack(Owner owner, const RowOf& row, Way way, const QString& copy) {
    switch (way) {
      case Way::TableViewer:
        inViewer(QString::fromUtf8(row.table), [&row](qtui::TableEditorWindow* viewer) {
          typeNewRow(viewer, row.typed);
          // A row refused stays held: given up with Esc.
          QTest::keyClick(viewer->DataGrid_Table, Qt::Key_Escape);
        });
        break;
      case Way::InitialisedAndImported:
        importFrom(QString::fromUtf8(row.table), copy);
        break;
      case Way::OwnWindow:
        putBackInItsWindow(owner, row);
        break;
    }
    qttest::settle();
  }

  // The row typed into its own window as a new one.
  void putBackInItsWindow(Owner owner, const RowOf& row) {
    if (owner == Owner::ShiftType) {
      apptest::inShiftTypes(*m_window, [this, &row](conditions::frm勤務種別* window) {
        // The first line without a type, after the five left.
        const int line = 6;
        ASSERT_EQ(window->gridSyu.text(line, conditions::stcol::勤務名), "");
        apptest::retypeShiftTypeText(*m_ui, window, line, conditions::stcol::勤務名,
                                     row.typed[1].second);
        apptest::retypeAbbreviation(*m_ui, window, line, row.typed[2].second);
        apptest::renumberShiftType(*m_ui, window, line, row.typed[0].second.toInt());
        storeShiftTypes(window);
      });
      return;
    }
    const bool member = owner == Owner::Member;
    apptest::inStaffRoster(*m_window, member ? 1 : 2, [&](conditions::frm名簿設定* window) {
      QTableView* view = member ? window->DataGrid_名簿 : window->DataGrid_グループ;
      const int adding = window->model()->records();
      const std::vector<int> columns =
          member
              ? std::vector<int>{conditions::membercol::ID, conditions::membercol::氏名,
                                 conditions::membercol::並び順, conditions::membercol::グループNo}
              : std::vector<int>{conditions::groupcol::No, conditions::groupcol::グループ名,
                                 conditions::groupcol::色};
      // The group and the colour are typed: their double click picks.
      for (size_t i = 0; i < columns.size(); ++i)
        if (i + 1 < columns.size())
          apptest::typeIntoCell(view, adding, columns[i], row.typed[i].second);
        else
          apptest::keyIntoCell(view, adding, columns[i], row.typed[i].second);
      // Another row clicked stores it: the line below it in an empty grid.
      apptest::clickCell(view, adding == 0 ? 1 : 0, columns.back());
      qttest::settle();
      // A row refused stays held: given up with Esc.
      QTest::keyClick(view, Qt::Key_Escape);
      QTest::mouseClick(window->cmdClose[member ? 0 : 1], Qt::LeftButton);
    });
  }
};

}  // namespace apptest
