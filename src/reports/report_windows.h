#pragma once
// One maker per window of the tallies and the web site: each makes its
// window, which deletes itself when it is closed. The control window opens
// them through its table of window makers.

class QWidget;

namespace reports {

// The tally of the stored roster ("集計表"), opened on its own connection.
QWidget* make集計(QWidget* parent = nullptr);
// The web-site dialog ("公開用HTML作成"); its "作成開始" writes the site.
QWidget* make公開用HTML作成(QWidget* parent = nullptr);

}  // namespace reports
