/*
 * Wraps the clipboard calls of the UI services into attempts that return 0 or -1, and runs these
 * through one shared retry loop. SetClipUnicodeText goes round the loop.
 */
#include "common/clipboard_routines.h"

#include <functional>

#include "common/ui_services.h"

namespace common {

namespace {

constexpr int kTries = 10;
constexpr int kRetryWaitMs = 100;

// Repeats one attempt until it succeeds, waiting after every failure.
bool retry(const std::function<int()>& attempt) {
  // The wait follows the tenth failure too, so giving up takes at least 10 x 100 ms, one second.
  for (int i = 0; i < kTries; ++i) {
    if (attempt() == 0) return true;
    ui::services().sleepMs(kRetryWaitMs);
    // Other handlers can run here, before the caller has its result.
    ui::services().doEvents();
  }
  return false;
}

}  // namespace

// Reading cannot be refused here: the services always give the text.
int TryGetClipboardText(QString& text) {
  text = ui::services().clipboardText();
  return 0;
}

int TrySetClipboardText(const QString& text) {
  return ui::services().setClipboardText(text) ? 0 : -1;
}

int TryClearClipboard() { return TrySetClipboardText(QString()); }

QString GetClipboardText() {
  QString text;
  return retry([&text] { return TryGetClipboardText(text); }) ? text : QString();
}

int SetClipboardText(const QString& text) {
  return retry([&text] { return TrySetClipboardText(text); }) ? 0 : -1;
}

int SetClipboardHtml(const QString& html, const QString& plainText) {
  return retry([&] { return ui::services().setClipboardHtml(html, plainText) ? 0 : -1; }) ? 0 : -1;
}

// The outcome is dropped, so a caller cannot tell whether the clipboard was emptied.
void ClearClipboard() { retry(TryClearClipboard); }

void SetClipUnicodeText(const QString& text) { ui::services().setClipboardText(text); }

}  // namespace common
