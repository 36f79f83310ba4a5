#pragma once
// The clipboard with retries: another program may hold it for a moment, so
// each routine tries up to 10 times, 100 ms apart, letting events run.

#include <QString>

namespace common {

// One attempt each: 0 on success, -1 when the clipboard refused.
int TryGetClipboardText(QString& text);
int TrySetClipboardText(const QString& text);
int TryClearClipboard();

// The clipboard's text; "" when every try failed.
QString GetClipboardText();
// Replaces the clipboard's content with the text; 0 when a try succeeded,
// -1 when every try failed.
int SetClipboardText(const QString& text);
// The same with the HTML beside its plain text.
int SetClipboardHtml(const QString& html, const QString& plainText);
void ClearClipboard();
// One attempt, unchecked (the message window's copy command).
void SetClipUnicodeText(const QString& text);

}  // namespace common
