// The desktop front-end's tests run on Qt's offscreen platform, with the
// library loaded as the host loads it; one QApplication for the process.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/host.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  tolv_load();
  const int result = RUN_ALL_TESTS();
  tolv_unload();
  return result;
}
