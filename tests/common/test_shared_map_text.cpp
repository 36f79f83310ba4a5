/*
 * Checks the passing of text between processes through a named block of shared memory.
 * MapViewWrite stores the text as CP932 bytes with a closing zero byte, and MapViewRead decodes it
 * again up to a given number of bytes. To see the raw content, a second QSharedMemory attaches to
 * the same name, as a separate reader would.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSharedMemory>
#include <cstring>

#include "common/cp932.h"
#include "common/shared_map_text.h"

namespace {

using common::MapViewRead;
using common::MapViewWrite;

// Names of this test process alone, so that runs at the same time on one
// machine do not meet.
QString blockName(const QString& what) {
  return QString("tessaly_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(what);
}

// The block's bytes as another process sees them.
QByteArray bytesSeenElsewhere(const QString& name, int count) {
  QSharedMemory other(name);
  // Attaching never creates a block, so the marker text shows that none exists.
  if (!other.attach(QSharedMemory::ReadOnly)) return "<no block>";
  // Copies the bytes, because the mapping ends with the local object. The count must not exceed
  // the block's size.
  return QByteArray(static_cast<const char*>(other.constData()), count);
}

struct ReadCase {
  const char* name;
  QStringList writes;  // in order
  // Counted in bytes, not characters, and allowed to be larger than the block.
  int maxBytes;
  QString expected;
};

// Makes GoogleTest print the case name in failures.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SharedMapReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SharedMapReads, ReadGivesTheLastTextUpToTheLength) {
  const ReadCase& c = GetParam();
  const QString name = blockName(c.name);
  // Later texts overwrite earlier ones in place. Without the closing zero byte, "Short" over
  // "LongerText" would read as "ShortrText".
  for (const QString& text : c.writes) MapViewWrite(name, text);
  EXPECT_EQ(MapViewRead(name, c.maxBytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedMapReads,
    ::testing::Values(ReadCase{"WholeText", {"Pass1234"}, 9, "Pass1234"},
                      ReadCase{"CutToTheLength", {"Pass1234"}, 4, "Pass"},
                      ReadCase{"ShorterAfterLonger", {"LongerText", "Short"}, 1023, "Short"},
                      ReadCase{"DoubleByteText", {"勤務表ＡＢ"}, 1023, "勤務表ＡＢ"},
                      ReadCase{"LengthAboveTheBlock", {"abc"}, 5000, "abc"},
                      ReadCase{"EmptyText", {"abc", ""}, 1023, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(SharedMapText, ReadingAMissingBlockGivesNothingAndCreatesNone) {
  const QString name = blockName("Missing");
  EXPECT_EQ(MapViewRead(name, 100), "");
  // Reading must leave no block behind.
  EXPECT_EQ(bytesSeenElsewhere(name, 1), "<no block>");
}

TEST(SharedMapText, AnotherReaderSeesTheCp932BytesAndTheZeroByte) {
  const QString name = blockName("Bytes");
  const QString text = "パスワード1";
  MapViewWrite(name, text);
  const QByteArray ansi = cp932::encode(text);
  EXPECT_EQ(bytesSeenElsewhere(name, static_cast<int>(ansi.size()) + 1), ansi + '\0');
}

TEST(SharedMapText, ATextLongerThanTheBlockKeepsWholeCharactersAndTheZeroByte) {
  const QString name = blockName("Long");
  MapViewWrite(name, QString(600, u'勤'));  // 1200 bytes
  const QByteArray block = bytesSeenElsewhere(name, common::kSharedMapBytes);
  // At 2 bytes each, 511 characters fill 1022 bytes; the cut falls between characters, never
  // inside one.
  EXPECT_EQ(std::strlen(block.constData()), 1022u);
  EXPECT_EQ(MapViewRead(name, 1023), QString(511, u'勤'));
}

TEST(SharedMapText, OpenGivesTheSameViewEveryTime) {
  const QString name = blockName("Open");
  QSharedMemory* mapping = nullptr;
  void* view = nullptr;
  // Must succeed before mapping is dereferenced below.
  ASSERT_TRUE(common::MapViewOpen(name, mapping, view));
  EXPECT_EQ(mapping->size(), common::kSharedMapBytes);
  // Nothing was written under this name yet, so a new block starts as all zero bytes.
  EXPECT_EQ(bytesSeenElsewhere(name, common::kSharedMapBytes),
            QByteArray(common::kSharedMapBytes, '\0'));
  // Asking again for an open name gives the same address, not a second mapping.
  EXPECT_EQ(common::MapViewGetPtr(name, 0), view);
}

}  // namespace
