/*
 * Checks how a widget is captured into an image, saved, converted between file formats by the
 * target's extension, and read back to compare pixels. The fixture draws one window in which (5,
 * 5) lies on red and (100, 50) on pale green, and holds a temporary folder for the files. Three of
 * the GIF tests build their own images instead, with far more than the 256 colours a GIF palette
 * holds, so the writer has to choose among them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHashFunctions>
#include <QLabel>
#include <QTemporaryDir>

#include "common/scripted_ui.h"
#include "qtui/gif_codec.h"
#include "qtui/picture_files.h"
#include "support/case_printer.h"

namespace {

// A window with flat colour areas and Japanese text, as the web site
// pictures show.
class Pictures : public ::testing::Test {
 protected:
  Pictures() {
    m_window.resize(120, 60);
    m_window.setAutoFillBackground(true);
    QPalette p = m_window.palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xE0));
    m_window.setPalette(p);
    // The window deletes the label as its parent. The label covers x 0 to 59 and y 0 to 29, so the
    // sampled (5, 5) is inside it and (100, 50) is not.
    auto* label = new QLabel("日勤 夜勤", &m_window);
    label->setGeometry(0, 0, 60, 30);
    // Without this a child widget lets its parent's background through, and the red would not be
    // painted.
    label->setAutoFillBackground(true);
    QPalette lp = label->palette();
    lp.setColor(QPalette::Window, QColor(255, 0, 0));
    label->setPalette(lp);
    m_window.show();
  }
  QString file(const QString& name) const { return m_dir.filePath(name); }

  // Removed with its contents when the fixture goes, so tests can use the same file names.
  QTemporaryDir m_dir;
  QWidget m_window;
};

TEST_F(Pictures, CaptureIsAsLargeAsTheWindow) {
  QImage img;
  ASSERT_EQ(qtui::CaptureWindow(&m_window, &img), 0);
  EXPECT_EQ(img.size(), m_window.size());
  EXPECT_EQ(img.pixelColor(100, 50), QColor(0xE0, 0xFF, 0xE0));
}

TEST_F(Pictures, CaptureOfNoWindowReportsTheError) {
  ui::ScopedScriptedUi ui;
  QImage img;
  EXPECT_EQ(qtui::CaptureWindow(nullptr, &img), -1);
  EXPECT_EQ(ui->texts("msgBox"), QStringList{"エラー発生！"});
}

struct FormatCase {
  QString name;
  // When false, the conversion must also leave no file behind, and exact is not looked at.
  bool written;
  bool exact;  // lossless: pixels compare exactly
};
void PrintTo(const FormatCase& c, std::ostream* os) {
  testsupport::printFields(os, c.name, c.written, c.exact);
}

class PictureFormats : public Pictures, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(PictureFormats, ConvertedByExtensionAndReadBack) {
  const FormatCase& c = GetParam();
  QImage img;
  ASSERT_EQ(qtui::CaptureWindow(&m_window, &img), 0);
  // BMP is lossless, so a colour that differs later was changed by the conversion.
  ASSERT_TRUE(img.save(file("capture.bmp"), "BMP"));
  EXPECT_EQ(qtui::ConvertImageFile(file(c.name), file("capture.bmp")), c.written);
  EXPECT_EQ(QFile::exists(file(c.name)), c.written);
  if (!c.written) return;
  const QImage back = qtui::readPicture(file(c.name));
  ASSERT_EQ(back.size(), img.size());
  const QColor red = back.pixelColor(5, 5), green = back.pixelColor(100, 50);
  if (c.exact) {
    EXPECT_EQ(red, QColor(255, 0, 0));
    EXPECT_EQ(green, QColor(0xE0, 0xFF, 0xE0));
  } else {
    // JPEG shifts values slightly, so each channel checked may be off by up to 8.
    EXPECT_NEAR(red.red(), 255, 8);
    EXPECT_NEAR(red.green(), 0, 8);
    EXPECT_NEAR(green.green(), 255, 8);
  }
}

// The extension is matched whatever its case (a.PNG), but jpeg is refused although jpg is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    All, PictureFormats,
    ::testing::Values(FormatCase{"a.bmp", true, true}, FormatCase{"a.png", true, true},
                      FormatCase{"a.PNG", true, true}, FormatCase{"a.gif", true, true},
                      FormatCase{"a.jpg", true, false}, FormatCase{"a.jpeg", false, false},
                      FormatCase{"a.tif", false, false}));

TEST_F(Pictures, MissingSourceWritesNothing) {
  EXPECT_FALSE(qtui::ConvertImageFile(file("a.png"), file("none.bmp")));
  EXPECT_FALSE(QFile::exists(file("a.png")));
}

TEST_F(Pictures, GifOfManyColoursIsQuantized) {
  QImage img(64, 64, QImage::Format_RGB32);
  // Each pixel has its own red and green pair, which makes 4096 colours. Pixel (40, 20) is 160 red
  // and 80 green before the palette is chosen.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
  ASSERT_TRUE(qtui::writeGif(file("many.gif"), img));
  const QImage back = qtui::readGif(file("many.gif"));
  ASSERT_EQ(back.size(), img.size());
  EXPECT_NEAR(back.pixelColor(40, 20).red(), 160, 24);
  EXPECT_NEAR(back.pixelColor(40, 20).green(), 80, 24);
}

// A roster's pale cell colours beside text with many shades: the flat
// areas keep their colours exactly, the shades stay close.
TEST_F(Pictures, GifOfManyColoursKeepsTheColoursOfFlatAreas) {
  const std::array<QRgb, 4> flat{qRgb(0xFF, 0xFF, 0xCC), qRgb(0xCC, 0xFF, 0xFF),
                                 qRgb(0xFF, 0xCC, 0xFF), qRgb(0xFF, 0xFF, 0xFF)};
  QImage img(256, 128, QImage::Format_RGB32);
  // The top half is four bands 64 pixels wide, x / 64 giving 0 to 3. Below, green runs from 0 at y
  // 64 to 252 at y 127, and no two pixels are alike.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(
          x, y, y < 64 ? flat[static_cast<size_t>(x / 64)] : qRgb(x, (y - 64) * 4, (x + y) % 256));
  ASSERT_TRUE(qtui::writeGif(file("pale.gif"), img));
  const QImage back = qtui::readGif(file("pale.gif"));
  ASSERT_EQ(back.size(), img.size());
  // Samples lie 30 pixels into each band: i = 2 reads x = 158.
  for (size_t i = 0; i < flat.size(); ++i)
    EXPECT_EQ(back.pixel(static_cast<int>(i) * 64 + 30, 30), flat[i] | 0xFF000000u) << i;
  // For example (250, 127) was drawn as red 250, green 252 and blue 377 % 256 = 121.
  for (const QPoint p : {QPoint(10, 70), QPoint(128, 100), QPoint(250, 127)}) {
    const QColor want = img.pixelColor(p), got = back.pixelColor(p);
    EXPECT_NEAR(got.red(), want.red(), 24) << p.x();
    EXPECT_NEAR(got.green(), want.green(), 24) << p.x();
    EXPECT_NEAR(got.blue(), want.blue(), 24) << p.x();
  }
}

// The colours are counted in a hash whose order each run of the program
// draws anew: one image still gives one file.
TEST_F(Pictures, GifOfManyColoursIsTheSameFileWhateverTheHashOrder) {
  QImage img(256, 128, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, y < 64 ? qRgb(0xFF, 0xFF, 0xCC) : qRgb(x, (y - 64) * 4, (x + y) % 256));
  const auto written = [&](const QString& name) {
    EXPECT_TRUE(qtui::writeGif(file(name), img));
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // A QHash takes the seed when its table is made, so the seed is set before each write: fixed for
  // the reference file, drawn anew for the eight compared with it byte for byte.
  QHashSeed::setDeterministicGlobalSeed();
  const QByteArray first = written(QStringLiteral("first.gif"));
  for (int run = 0; run < 8; ++run) {
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_EQ(written(QStringLiteral("again.gif")), first) << run;
  }
}

TEST_F(Pictures, GifToOtherFormats) {
  QImage img;
  qtui::CaptureWindow(&m_window, &img);
  ASSERT_TRUE(qtui::writeGif(file("w.gif"), img));
  ASSERT_TRUE(qtui::ConvertImageFile(file("w.png"), file("w.gif")));
  EXPECT_EQ(qtui::readPicture(file("w.png")).pixelColor(5, 5), QColor(255, 0, 0));
}

}  // namespace
