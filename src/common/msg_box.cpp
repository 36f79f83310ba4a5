/*
 * Exchanges one text record with the message window through MsgBoxBuf. MyMsgBox packs its
 * arguments with joinMsgBoxParam, stores the record, shows the window and maps the caption left in
 * the buffer to a number. splitMsgBoxParam reads fields by position, so a change of their order or
 * count must be made in both functions.
 */
#include "common/msg_box.h"

#include <QSize>
#include <QStringList>

#include "common/shell_state.h"
#include "common/ui_services.h"
#include "common/vb_math.h"

namespace common {

namespace {
constexpr QChar kSeparator(1);
// Five single fields and three pairs of highlight and colour: 5 + 3 * 2 = 11.
constexpr int kFieldCount = 11;
}  // namespace

QString joinMsgBoxParam(const MsgBoxParam& p) {
  QStringList fields{p.text, QString::number(p.buttons), p.title, QString::number(p.autoCloseMs),
                     QString::number(p.textMode)};
  for (size_t i = 0; i < p.highlight.size(); ++i)
    fields << p.highlight[i] << QString::number(p.colour[i]);
  // No text may contain Chr(1) itself, or the fields behind it would move.
  return fields.join(kSeparator);
}

MsgBoxParam splitMsgBoxParam(const QString& record) {
  QStringList f = record.split(kSeparator);
  while (f.size() < kFieldCount) f << QString();
  auto number = [&](int i) { return vb::FixLong(vb::Val(f[i])); };
  MsgBoxParam p;
  p.text = f[0];
  p.buttons = number(1);
  p.title = f[2];
  p.autoCloseMs = static_cast<int>(number(3));
  p.textMode = number(4);
  for (int i = 0; i < 3; ++i) {
    p.highlight[i] = f[5 + 2 * i];
    // Pair i lies at 5 + 2i and 6 + 2i, so the last is fields 9 and 10. A missing colour reads as
    // 0, not as the default -1.
    p.colour[i] = number(6 + 2 * i);
  }
  return p;
}

int msgBoxReplyCode(const QString& reply) {
  static const struct {
    const char16_t* caption;
    int code;
  } replies[] = {{u"Ok", 1},     {u"Cancel", 2}, {u"キャンセル", 2}, {u"中止", 3},
                 {u"再試行", 4}, {u"無視", 5},   {u"はい", 6},       {u"いいえ", 7}};
  // The comparison is exact, case included: "OK" gives 0.
  for (const auto& r : replies)
    if (reply == QStringView(r.caption)) return r.code;
  return 0;
}

int MyMsgBox(const QString& text, long buttons, const QString& title, int width, int height,
             int autoCloseMs, const QString& highlight1, long colour1, const QString& highlight2,
             long colour2, const QString& highlight3, long colour3, long textMode) {
  shell::ShellState& s = shell::state();
  MsgBoxParam p;
  p.text = text;
  p.buttons = buttons;
  p.title = title.isEmpty() ? s.AppTitle : title;
  p.autoCloseMs = autoCloseMs;
  p.textMode = textMode;
  p.highlight = {highlight1, highlight2, highlight3};
  p.colour = {colour1, colour2, colour3};
  const QString request = joinMsgBoxParam(p);
  s.MsgBoxBuf = request;

  const QSize size = width > 0 && height > 0 ? QSize(width, height) : QSize();
  const QString reply = ui::services().messageWindow(request, size);
  // A window that closed by itself leaves the request, which names no button.
  if (!reply.isEmpty()) s.MsgBoxBuf = reply;
  return msgBoxReplyCode(s.MsgBoxBuf.toString());
}

}  // namespace common
