#pragma once
// The help labels of the operation settings window, each opening one page of
// the online manual, and the copy buttons of the data tabs.

#include <QLabel>
#include <QString>

class QPushButton;
class QTableView;

namespace common {
class DataRead;
}
namespace db {
class Recordset;
}

namespace settings {

// The manual's page of a help label, "" for a name the table lacks.
QString HelpPath(const QString& labelName);

// A label named `name` that opens its page when clicked.
class HelpLabel : public QLabel {
 public:
  HelpLabel(const QString& name, const QString& caption, QWidget* parent);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The read of the rows a grid shows, when the tab reads them again itself,
// and what to do after it failed.
struct ShownRowsRead {
  const common::DataRead* read = nullptr;
  QString whatToDo;
};

// A copy button that puts the rows of `rs` shown by `grid` on the clipboard;
// after a failed `shown` read it refuses, saying so.
QPushButton* makeCopyButton(const QString& name, QWidget* parent, QTableView* grid,
                            db::Recordset& rs, const ShownRowsRead& shown = {});

}  // namespace settings
