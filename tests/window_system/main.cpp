// The window tests of this program run on an X display of their own,
// started before the first test and ended after the last, so that their
// windows are real ones and what the tests give goes through the window
// system as a user's clicks and keys do.

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <optional>

#include "support/private_display.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::optional<testsupport::PrivateDisplay> display;
  if (!GTEST_FLAG_GET(list_tests)) {
    display.emplace();
    if (!display->isValid()) {
      std::fprintf(stderr, "no X display: Xvfb could not be started\n");
      return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(display->name()));
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  return RUN_ALL_TESTS();
}
