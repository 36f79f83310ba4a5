/*
 * Turns the first frame of a GIF into an ARGB image and writes an image as a one-frame GIF, both
 * through giflib. The writer tries exactPalette first and falls back on quantized, so colours are
 * lost only where the exact way fails. Both helpers fill the same pair: one palette index per
 * pixel, row after row, and the colour map they refer to. Failure shows as a null image or as
 * false.
 */
#include "common/qt/gif_codec.h"

#include <gif_lib.h>

#include <QFile>
#include <QHash>
#include <memory>
#include <vector>

namespace qtui {

namespace {

// Closing also frees what DGifSlurp read, so frames and colour maps taken from the file are valid
// only while its pointer lives.
struct GifReaderCloser {
  void operator()(GifFileType* f) const {
    int err = 0;
    DGifCloseFile(f, &err);
  }
};

struct MapDeleter {
  void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// Indexes and palette for an image of at most 256 colours; false when it has
// more.
bool exactPalette(const QImage& img, std::vector<GifByteType>& indexes, ColorMap& map) {
  // Palette index of each colour, numbered from 0 in order of first appearance.
  QHash<QRgb, int> index;
  indexes.resize(static_cast<size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // The top byte is forced to opaque so that pixels differing only there count as one colour.
      const QRgb c = line[x] | 0xFF000000u;
      auto it = index.find(c);
      if (it == index.end()) {
        // This would be the 257th colour. The indexes are half filled by now, which does no harm
        // because quantized fills them anew.
        if (index.size() == 256) return false;
        it = index.insert(c, static_cast<int>(index.size()));
      }
      indexes[static_cast<size_t>(y) * img.width() + x] = static_cast<GifByteType>(*it);
    }
  }
  // A colour map's size is a power of two, at least 2.
  int size = 2;
  while (size < index.size()) size *= 2;
  // Five colours, for example, take the size through 2 and 4 to 8.
  map.reset(GifMakeMapObject(size, nullptr));
  if (!map) return false;
  for (auto it = index.begin(); it != index.end(); ++it)
    map->Colors[*it] = {static_cast<GifByteType>(qRed(it.key())),
                        static_cast<GifByteType>(qGreen(it.key())),
                        static_cast<GifByteType>(qBlue(it.key()))};
  return true;
}

// Reduces the image to at most 256 colours. The pixels are split into three planes because
// GifQuantizeBuffer takes red, green and blue separately.
bool quantized(const QImage& img, std::vector<GifByteType>& indexes, ColorMap& map) {
  const size_t n = static_cast<size_t>(img.width()) * img.height();
  std::vector<GifByteType> r(n), g(n), b(n);
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const size_t i = static_cast<size_t>(y) * img.width() + x;
      r[i] = static_cast<GifByteType>(qRed(line[x]));
      g[i] = static_cast<GifByteType>(qGreen(line[x]));
      b[i] = static_cast<GifByteType>(qBlue(line[x]));
    }
  }
  map.reset(GifMakeMapObject(256, nullptr));
  if (!map) return false;
  int size = 256;
  indexes.resize(n);
  return GifQuantizeBuffer(img.width(), img.height(), &size, r.data(), g.data(), b.data(),
                           indexes.data(), map->Colors) == GIF_OK;
}

}  // namespace

QImage readGif(const QString& path) {
  int err = 0;
  std::unique_ptr<GifFileType, GifReaderCloser> gif(
      DGifOpenFileName(QFile::encodeName(path).constData(), &err));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return {};
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's own colour map takes precedence over the file's global one.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) return {};
  GraphicsControlBlock gcb{};
  // Must be set before the extension is read: a frame without one leaves the block as it is, and a
  // zero would make palette index 0 transparent.
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &gcb);
  const int w = gif->SWidth, h = gif->SHeight;
  QImage img(w, h, QImage::Format_ARGB32);
  // The frame may cover only part of the screen area; the rest stays transparent.
  img.fill(Qt::transparent);
  const GifImageDesc& d = frame.ImageDesc;
  // Clips the frame to the screen: with a width of 100, a frame at 90 that is 20 wide paints only
  // its first 10 columns.
  for (int y = 0; y < d.Height && d.Top + y < h; ++y)
    for (int x = 0; x < d.Width && d.Left + x < w; ++x) {
      const int i = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
      if (i == gcb.TransparentColor || i >= map->ColorCount) continue;
      const GifColorType c = map->Colors[i];
      img.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
    }
  return img;
}

bool writeGif(const QString& path, const QImage& image) {
  if (image.isNull()) return false;
  // Both helpers read the scan lines as 32-bit QRgb values, so the format is fixed here.
  // Transparency is not carried into the file.
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  std::vector<GifByteType> indexes;
  ColorMap map;
  if (!exactPalette(img, indexes, map) && !quantized(img, indexes, map)) return false;
  int err = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &err);
  if (!gif) return false;
  bool ok = EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < img.height(); ++y)
    ok = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * img.width(), img.width()) ==
         GIF_OK;
  // The close stands before ok so that it runs after a failed write too; the other way round,
  // short-circuiting would leave the file open.
  return EGifCloseFile(gif, &err) == GIF_OK && ok;
}

}  // namespace qtui
