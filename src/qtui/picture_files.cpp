/*
 * Grabs a widget into an image and converts picture files. The target's extension or the called
 * function decides the output format, while readPicture recognises the source by its content. GIF
 * is read and written by the program's own codec, the other formats by Qt.
 */
#include "qtui/picture_files.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

#include "common/ui_services.h"
#include "qtui/gif_codec.h"

namespace qtui {

namespace {

bool isGif(const QString& path) {
  QFile f(path);
  // These four bytes begin both GIF87a and GIF89a. A file that cannot be opened counts as no GIF
  // and is left to the other reader.
  return f.open(QIODevice::ReadOnly) && f.read(4) == "GIF8";
}

bool convert(const QString& target, const QString& source, const char* format, int quality) {
  const QImage img = readPicture(source);
  if (img.isNull()) return false;
  // Taken before the flattening, so writeGif gets the picture with its alpha channel.
  if (qstrcmp(format, "GIF") == 0) return writeGif(target, img);
  // BMP and JPEG carry no transparency: flatten onto white.
  QImage out = img;
  if (img.hasAlphaChannel() && qstrcmp(format, "PNG") != 0) {
    out = QImage(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // The temporary painter ends with this statement, before the image is saved.
    QPainter(&out).drawImage(0, 0, img);
  }
  return out.save(target, format, quality);
}

}  // namespace

int CaptureWindow(QWidget* window, QImage* picture) {
  if (!window || !picture) {
    ui::services().msgBox("エラー発生！", ui::vbOKOnly | ui::vbSystemModal, QString());
    return -1;
  }
  *picture = window->grab().toImage();
  return 0;
}

QImage readPicture(const QString& path) {
  if (isGif(path)) return readGif(path);
  QImageReader reader(path);
  // A picture with the wrong extension is still read.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

bool ConvertImageFile(const QString& target, const QString& source) {
  const QString ext = QFileInfo(target).suffix().toUpper();
  if (ext == "BMP") return ConvertToBmp(target, source);
  if (ext == "PNG") return ConvertToPng(target, source, 0);
  if (ext == "GIF") return ConvertToGif(target, source, 0);
  if (ext == "JPG") return ConvertToJpg(target, source, 100, 0);
  return false;
}

bool ConvertToBmp(const QString& target, const QString& source) {
  return convert(target, source, "BMP", -1);
}
// The last parameter is ignored, as in the PNG and GIF functions.
bool ConvertToJpg(const QString& target, const QString& source, int quality, int) {
  return convert(target, source, "JPEG", quality);
}
bool ConvertToPng(const QString& target, const QString& source, int) {
  return convert(target, source, "PNG", -1);
}
bool ConvertToGif(const QString& target, const QString& source, int) {
  return convert(target, source, "GIF", -1);
}

}  // namespace qtui
