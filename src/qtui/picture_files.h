#pragma once
// Pictures of the program's windows and their files: a window captured into
// an image, and picture files turned into BMP, JPEG, PNG or GIF.

#include <QImage>
#include <QString>

class QWidget;

namespace qtui {

// What the widget shows, as large as the widget; 0, or -1 after an error
// (reported with "エラー発生！").
int CaptureWindow(QWidget* window, QImage* picture);

// Chooses the writer by the target's extension (BMP, PNG, GIF, JPG, in any
// letter case); any other extension, .jpeg included, writes nothing.
bool ConvertImageFile(const QString& target, const QString& source);
bool ConvertToBmp(const QString& target, const QString& source);
bool ConvertToJpg(const QString& target, const QString& source, int quality, int option);
bool ConvertToPng(const QString& target, const QString& source, int option);
bool ConvertToGif(const QString& target, const QString& source, int option);

// Reads any of the four formats (GIF through giflib); null when unreadable.
QImage readPicture(const QString& path);

}  // namespace qtui
