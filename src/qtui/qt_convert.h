#pragma once
// Conversions between the program's stored units and Qt's: colour values
// kept blue-green-red (&HBBGGRR) and sizes in twips.

#include <QColor>
#include <QFont>
#include <QStringList>

namespace qtui {

constexpr int kTwipsPerPixel = 15;

inline int twipsToPx(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }
inline int pxToTwips(int px) { return px * kTwipsPerPixel; }

// &HBBGGRR to a colour; the high byte is ignored.
inline QColor fromColorRef(long bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
inline long toColorRef(const QColor& c) {
  return c.red() | (c.green() << 8) | (static_cast<long>(c.blue()) << 16);
}

// The windows name the classic Japanese fonts; the Gothic faces of the
// machine stand in for them.
inline QFont gothicFont(double points, bool proportional) {
  QFont f;
  f.setFamilies(proportional ? QStringList{"MS PGothic", "IPAPGothic", "IPAGothic", "Sans Serif"}
                             : QStringList{"MS Gothic", "IPAGothic", "Monospace"});
  if (!proportional) f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(points);
  return f;
}

}  // namespace qtui
