#pragma once
// The control window with the reloads that the rest of the shell provides
// stood in for: each call is noted, and the after-processing of the forced
// refresh runs what a test gives it.

#include <QStringList>
#include <functional>

#include "app/control_form.h"

namespace apptest {

class ShellStandIn : public app::frm勤務管理 {
 public:
  void 初期化() override { calls << QStringLiteral("初期化"); }
  void 強制情報更新(bool logFlag) override {
    calls << (logFlag ? QStringLiteral("強制情報更新(True)")
                      : QStringLiteral("強制情報更新(False)"));
  }
  void 強制情報更新_後処理() override {
    calls << QStringLiteral("強制情報更新_後処理");
    if (afterRefresh) afterRefresh();
  }

  QStringList calls;
  std::function<void()> afterRefresh;
};

}  // namespace apptest
