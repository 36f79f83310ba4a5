#pragma once
// The progress line: a splash window with one large line of text, repeated
// in the roster window's status bar.

#include <QString>

namespace common {

// Shows, updates or closes the splash. Colours are &HBBGGRR values, 0 for
// the defaults (with the default text colour the background stays the
// default too). While background mode is on only a forced call shows it.
// closeAfterMs > 0 waits that long (at most 32767 ms), or until the splash
// is closed by someone else, and then closes it.
void DspSplash(const QString& message, long foreColor = 0, long backColor = 0,
               long closeAfterMs = 0, bool force = false, int alpha = 255);
// The splash with the message and, in its second line, the step now running;
// the default colours, and nothing while background mode is on.
void DspSplashStep(const QString& message, const QString& step);
// The start-up splash; an empty message closes it.
void DspBootSplash(const QString& message);

}  // namespace common
