#pragma once
// Members moved in 名簿設定 as a user moves them on the sample ward, the
// window left open: 佐藤's ID 101 changed, given to 鈴木, swapped with
// 鈴木's through a third, 佐藤 deleted, 佐藤 put last (the member list read
// again at a page change, or not).

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>

#include "app/staff_roster_steps.h"
#include "common/scripted_ui.h"
#include "conditions/staff_roster_tables.h"
#include "conditions/staff_roster_window.h"

namespace apptest {

enum class MemberMove {
  IdChanged,           // 101 → 199
  IdGivenToAnother,    // 101 → 199, then 102 → 101
  IdsSwapped,          // 101 → 199, 102 → 101, 199 → 102
  Deleted,             // 101 deleted
  PutLast,             // 101's 並び順 99
  PutLastAndPageLeft,  // the same, then the groups' page and back
};

// 佐藤's and 鈴木's IDs after a move; 0 when deleted.
struct MovedIds {
  long sato, suzuki;
};
inline MovedIds movedIds(MemberMove move) {
  switch (move) {
    case MemberMove::IdChanged:
      return {199, 102};
    case MemberMove::IdGivenToAnother:
      return {199, 101};
    case MemberMove::IdsSwapped:
      return {102, 101};
    case MemberMove::Deleted:
      return {0, 102};
    case MemberMove::PutLast:
    case MemberMove::PutLastAndPageLeft:
      return {101, 102};
  }
  return {101, 102};
}

// The member cell `col` of the row showing ID `id` typed over with `text`,
// Enter, and the row left by a click on another row.
inline void typeAndLeaveMemberRow(conditions::frm名簿設定* window, const char* id, int col,
                                  const char* text) {
  QTableView* view = window->DataGrid_名簿;
  const int row = rowShowing(view, QString::fromUtf8(id), conditions::membercol::ID);
  ASSERT_GE(row, 0) << id;
  typeIntoCell(view, row, col, QString::fromUtf8(text));
  clickCell(view, row == 0 ? 1 : 0, conditions::membercol::メモ);
  qttest::settle();
}

// `move` made in the members' page of 名簿設定; the deletion's questions
// answered OK.
inline void makeMemberMove(conditions::frm名簿設定* window, MemberMove move, ui::ScriptedUi& ui) {
  namespace membercol = conditions::membercol;
  const auto renames = [window](std::initializer_list<std::pair<const char*, const char*>> ids) {
    for (const auto& [from, to] : ids) {
      typeAndLeaveMemberRow(window, from, membercol::ID, to);
      if (testing::Test::HasFatalFailure()) return;
    }
  };
  switch (move) {
    case MemberMove::IdChanged:
      return renames({{"101", "199"}});
    case MemberMove::IdGivenToAnother:
      return renames({{"101", "199"}, {"102", "101"}});
    case MemberMove::IdsSwapped:
      return renames({{"101", "199"}, {"102", "101"}, {"199", "102"}});
    case MemberMove::Deleted: {
      // The key's question and the grid's own, naming the stored days.
      ui.msgBoxAnswers = {ui::vbOK, ui::vbOK};
      QTableView* view = window->DataGrid_名簿;
      deleteByRowHeaders(view, {rowShowing(view, QStringLiteral("101"), membercol::ID)});
      ui.msgBoxAnswers.clear();
      return;
    }
    case MemberMove::PutLast:
      return typeAndLeaveMemberRow(window, "101", membercol::並び順, "99");
    case MemberMove::PutLastAndPageLeft:
      typeAndLeaveMemberRow(window, "101", membercol::並び順, "99");
      if (testing::Test::HasFatalFailure()) return;
      for (int tab : {2, 1}) {
        QTest::mouseClick(window->TabStrip1, Qt::LeftButton, {},
                          window->TabStrip1->tabRect(tab - 1).center());
        qttest::settle();
        ASSERT_EQ(window->selectedTab(), tab);
      }
      return;
  }
}

}  // namespace apptest
