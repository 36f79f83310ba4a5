#include "qtui/gif_codec.h"

#include <gif_lib.h>

#include <QFile>
#include <QHash>
#include <algorithm>
#include <memory>
#include <vector>

namespace qtui {

namespace {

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

// giflib's output into the bytes of its user data.
int appendTo(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// Indexes and palette for an image of at most 256 colours; false when it has
// more.
bool exactPalette(const QImage& img, std::vector<GifByteType>& indexes, ColorMap& map) {
  QHash<QRgb, int> index;
  indexes.resize(static_cast<size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x] | 0xFF000000u;
      auto it = index.find(c);
      if (it == index.end()) {
        if (index.size() == 256) return false;
        it = index.insert(c, static_cast<int>(index.size()));
      }
      indexes[static_cast<size_t>(y) * img.width() + x] = static_cast<GifByteType>(*it);
    }
  }
  // A colour map's size is a power of two, at least 2.
  int size = 2;
  while (size < index.size()) size *= 2;
  map.reset(GifMakeMapObject(size, nullptr));
  if (!map) return false;
  for (auto it = index.begin(); it != index.end(); ++it)
    map->Colors[*it] = {static_cast<GifByteType>(qRed(it.key())),
                        static_cast<GifByteType>(qGreen(it.key())),
                        static_cast<GifByteType>(qBlue(it.key()))};
  return true;
}

// Median cut over the image's colours weighted by their pixel counts. The
// box whose colours lie furthest from their mean is split first, at the
// median of its widest channel; a box takes its most frequent colour when
// that covers half its pixels, else their mean, so flat areas keep theirs
// exactly.
struct ColourCount {
  QRgb rgb;
  qint64 count;
};

int channel(QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); }

struct ColourBox {
  size_t begin, end;
  double spread = 0;  // summed squared distance of the pixels to their mean
  int widest = 0;     // the channel with the largest spread

  void measure(const std::vector<ColourCount>& colours) {
    spread = 0;
    if (end - begin < 2) return;
    double n = 0, sum[3] = {}, squares[3] = {};
    for (size_t i = begin; i < end; ++i)
      for (int k = 0; k < 3; ++k) {
        const double v = channel(colours[i].rgb, k), w = static_cast<double>(colours[i].count);
        sum[k] += v * w;
        squares[k] += v * v * w;
        if (k == 0) n += w;
      }
    double most = -1;
    for (int k = 0; k < 3; ++k) {
      const double s = squares[k] - sum[k] * sum[k] / n;
      spread += s;
      if (s > most) most = s, widest = k;
    }
  }

  QRgb colour(const std::vector<ColourCount>& colours) const {
    qint64 total = 0;
    double sum[3] = {};
    const ColourCount* top = &colours[begin];
    for (size_t i = begin; i < end; ++i) {
      total += colours[i].count;
      if (colours[i].count > top->count) top = &colours[i];
      for (int k = 0; k < 3; ++k)
        sum[k] += channel(colours[i].rgb, k) * static_cast<double>(colours[i].count);
    }
    if (top->count * 2 >= total) return top->rgb;
    const auto mean = [&](int k) { return qRound(sum[k] / static_cast<double>(total)); };
    return qRgb(mean(0), mean(1), mean(2));
  }
};

bool quantized(const QImage& img, std::vector<GifByteType>& indexes, ColorMap& map) {
  QHash<QRgb, qint64> counts;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) ++counts[line[x] | 0xFF000000u];
  }
  std::vector<ColourCount> colours;
  colours.reserve(static_cast<size_t>(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) colours.push_back({it.key(), *it});
  // The hash's order differs from run to run: one order of the colours (and
  // of equal channels below) gives one picture for one image.
  std::sort(colours.begin(), colours.end(),
            [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });

  std::vector<ColourBox> boxes{{0, colours.size()}};
  boxes[0].measure(colours);
  while (boxes.size() < 256) {
    auto box = std::max_element(boxes.begin(), boxes.end(),
                                [](const auto& a, const auto& b) { return a.spread < b.spread; });
    if (box->spread <= 0 || box->end - box->begin < 2) break;
    const int k = box->widest;
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box->begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box->end),
              [k](const ColourCount& a, const ColourCount& b) {
                const int ca = channel(a.rgb, k), cb = channel(b.rgb, k);
                return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    qint64 total = 0, below = 0;
    for (size_t i = box->begin; i < box->end; ++i) total += colours[i].count;
    size_t mid = box->begin;
    while (mid < box->end - 1 && (below += colours[mid].count) * 2 < total) ++mid;
    mid = std::clamp(mid + 1, box->begin + 1, box->end - 1);
    ColourBox upper{mid, box->end};
    box->end = mid;
    box->measure(colours);
    upper.measure(colours);
    boxes.push_back(upper);
  }

  map.reset(GifMakeMapObject(256, nullptr));
  if (!map) return false;
  QHash<QRgb, int> index;
  for (size_t b = 0; b < boxes.size(); ++b) {
    const QRgb c = boxes[b].colour(colours);
    map->Colors[b] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                      static_cast<GifByteType>(qBlue(c))};
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i)
      index.insert(colours[i].rgb, static_cast<int>(b));
  }
  indexes.resize(static_cast<size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      indexes[static_cast<size_t>(y) * img.width() + x] =
          static_cast<GifByteType>(index.value(line[x] | 0xFF000000u));
  }
  return true;
}

}  // namespace

QImage readGif(const QString& path) {
  int err = 0;
  std::unique_ptr<GifFileType, GifReaderCloser> gif(
      DGifOpenFileName(QFile::encodeName(path).constData(), &err));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return {};
  const SavedImage& frame = gif->SavedImages[0];
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) return {};
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif.get(), 0, &gcb);
  const int w = gif->SWidth, h = gif->SHeight;
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const GifImageDesc& d = frame.ImageDesc;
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
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  std::vector<GifByteType> indexes;
  ColorMap map;
  if (!exactPalette(img, indexes, map) && !quantized(img, indexes, map)) return false;
  QByteArray bytes;
  int err = 0;
  GifFileType* gif = EGifOpen(&bytes, appendTo, &err);
  if (!gif) return false;
  bool ok = EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < img.height(); ++y)
    ok = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * img.width(), img.width()) ==
         GIF_OK;
  if (EGifCloseFile(gif, &err) != GIF_OK || !ok) return false;
  // Written as every file of the program is, readable by others as the
  // umask allows: giflib's own opening of a file name gives its owner alone.
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace qtui
