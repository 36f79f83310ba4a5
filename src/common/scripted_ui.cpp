/*
 * Plays the user interface without any window: boxes, splashes and status texts are recorded in
 * shown, and answers come from queues filled beforehand. Code reaches it through services(),
 * unless another implementation is installed. In the boxes the hooks run after the record is added
 * and before the answer is taken, so a hook can inspect the request and still queue its answer.
 */
#include "common/scripted_ui.h"

#include "common/command_reads.h"

namespace ui {

namespace {

// The headless default: a user who always takes the default and a clock that
// moves on by itself.
ScriptedUi& headless() {
  // Built on first use, so it is ready even when called during static initialization.
  static ScriptedUi s;
  return s;
}

// Not owned: whoever installs an object keeps it alive until another one or null is installed.
// Null selects the headless default.
UiServices* g_installed = nullptr;

}  // namespace

std::vector<int> msgBoxButtons(int style) {
  static const std::vector<std::vector<int>> sets = {
      {vbOK},        {vbOK, vbCancel},   {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
      {vbYes, vbNo}, {vbRetry, vbCancel}};
  // The low three bits are the index into the sets, whose order therefore matters. The values 6
  // and 7 have no set and get the single OK button.
  const size_t set = static_cast<size_t>(style & 7);
  return set < sets.size() ? sets[set] : sets[0];
}

size_t msgBoxDefaultIndex(int style) {
  const size_t idx = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
  // Limited to the last button: asking for the third one in a Yes/No box gives index 1, which is
  // No.
  return std::min(idx, msgBoxButtons(style).size() - 1);
}

UiServices& services() { return g_installed ? *g_installed : headless(); }
void install(UiServices* s) { g_installed = s; }
// Replaces the headless object's whole state, queues and records included. An installed object and
// the onEveryWait hook are not affected.
void resetHeadlessServices() { headless() = ScriptedUi(); }

// A fixed start instead of the real clock, so that runs repeat.
ScriptedUi::ScriptedUi() : startTime(QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0))) {}

// One hook shared by all instances, held outside them.
std::function<void(const ScriptedUi::Shown&)>& ScriptedUi::onEveryWait() {
  static std::function<void(const Shown&)> check;
  return check;
}

int ScriptedUi::msgBox(const QString& prompt, int style, const QString& title) {
  const common::BoxUp up;
  shown.push_back({QStringLiteral("msgBox"), prompt, title, style});
  if (onEveryWait()) onEveryWait()(shown.back());
  if (onMsgBox) onMsgBox(shown.back());
  // With no answer queued the default button is pressed: Yes/No with vbDefaultButton2 returns
  // vbNo.
  if (msgBoxAnswers.empty()) return msgBoxButtons(style)[msgBoxDefaultIndex(style)];
  int a = msgBoxAnswers.front();
  msgBoxAnswers.pop_front();
  return a;
}

QString ScriptedUi::inputBox(const QString& prompt, const QString& title, const QString&,
                             bool* cancelled) {
  shown.push_back({QStringLiteral("inputBox"), prompt, title, 0});
  if (onEveryWait()) onEveryWait()(shown.back());
  QString a;
  if (!inputAnswers.empty()) {
    a = inputAnswers.front();
    inputAnswers.pop_front();
  }
  // A null string means cancelled, and so does an empty queue. To answer with an empty text, queue
  // a non-null "". The caller gets a non-null string either way and can tell a cancel only by the
  // flag.
  if (cancelled) *cancelled = a.isNull();
  return a.isNull() ? QString("") : a;
}

QString ScriptedUi::messageWindow(const QString& request, QSize sizePx) {
  const common::BoxUp up;
  shown.push_back({QStringLiteral("messageWindow"), request, QString(), 0, sizePx});
  if (onMessageWindow) onMessageWindow(shown.back());
  if (onEveryWait()) onEveryWait()(shown.back());
  if (messageWindowAnswers.empty()) return QString();
  QString a = messageWindowAnswers.front();
  messageWindowAnswers.pop_front();
  return a;
}

void ScriptedUi::waitNotice(const QString& message, int waitMs) {
  shown.push_back({QStringLiteral("waitNotice"), message, QString(), 0});
  sleepMs(waitMs);
}

void ScriptedUi::splash(const SplashRequest& request) {
  // The smaller line is stored as the title, so titles("splash") returns the sub-messages.
  shown.push_back({QStringLiteral("splash"), request.message, request.subMessage, 0});
}

void ScriptedUi::statusBar(const QString& text) {
  shown.push_back({QStringLiteral("status"), text, QString(), 0});
}

void ScriptedUi::statusLabel(const QString& text) {
  shown.push_back({QStringLiteral("statusLabel"), text, QString(), 0});
}

void ScriptedUi::bootSplash(const QString& message) {
  shown.push_back({QStringLiteral("boot"), message, QString(), 0});
}

void ScriptedUi::bootSplashProgress(const QString& text) {
  shown.push_back({QStringLiteral("bootProgress"), text, QString(), 0});
}

void ScriptedUi::doEvents() {
  ++doEventsCount;
  if (onDoEvents) onDoEvents();
}

void ScriptedUi::sleepMs(int ms) {
  // No real time passes; the clock is moved on instead, and a negative wait cannot turn it back.
  if (ms > 0) clockMs += ms;
}

bool ScriptedUi::setClipboardText(const QString& text) {
  // Counts down the calls that are to fail: with 2 the third call succeeds. A failed call leaves
  // the clipboard's content as it was.
  if (clipboardFailures > 0) {
    --clipboardFailures;
    return false;
  }
  clipboard = text;
  clipboardHtml.clear();
  return true;
}

bool ScriptedUi::setClipboardHtml(const QString& html, const QString& plainText) {
  // The text has to go first because setting it clears the HTML. A pending failure is used up here
  // too.
  if (!setClipboardText(plainText)) return false;
  clipboardHtml = html;
  return true;
}

bool ScriptedUi::openExternal(const QString& target) {
  // The same countdown for opening; a target that fails is not added to opened.
  if (openFailures > 0) {
    --openFailures;
    return false;
  }
  opened << target;
  return true;
}

// Texts in the order they were shown; the kind must equal the string used when recording, such as
// "status" or "boot".
QStringList ScriptedUi::texts(const QString& kind) const {
  QStringList out;
  for (const Shown& s : shown)
    if (s.kind == kind) out << s.text;
  return out;
}

QStringList ScriptedUi::titles(const QString& kind) const {
  QStringList out;
  for (const Shown& s : shown)
    if (s.kind == kind) out << s.title;
  return out;
}

}  // namespace ui
