#pragma once
// Makers of the settings windows of this subsystem: each makes its window,
// which deletes itself when it is closed. The control window opens them
// through its table of window makers.

class QWidget;

namespace settings {

// The operation settings window ("作成日・動作設定"), opened on its
// remembered tab; a failed opening shows the error and closes it shortly.
QWidget* make動作設定(QWidget* parent = nullptr);

// The maintenance window ("保守"), opened on tab TabNoToOpen + 1.
QWidget* make保守(QWidget* parent = nullptr);

// The backup window ("バックアップ").
QWidget* makeバックアップ(QWidget* parent = nullptr);

}  // namespace settings
