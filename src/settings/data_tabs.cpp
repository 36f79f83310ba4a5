#include "settings/data_tabs.h"

namespace settings {

namespace {

// A page with no controls yet and empty steps.
class EmptyTab : public SettingsTab {
 public:
  // The window's page stack owns the page.
  QWidget* page() override { return m_page; }

 private:
  QWidget* m_page = new QWidget;
};

}  // namespace

std::unique_ptr<SettingsTab> makeDataTab(int, frm動作設定&) { return std::make_unique<EmptyTab>(); }

}  // namespace settings
