#pragma once
// GIF files through giflib: the first frame read into an image, an image
// written as one frame of at most 256 colours.

#include <QImage>
#include <QString>

namespace qtui {

// A null image when the file cannot be read.
QImage readGif(const QString& path);
// Exact colours when the image has at most 256, else a median cut that
// keeps the colours of large flat areas.
bool writeGif(const QString& path, const QImage& image);

}  // namespace qtui
