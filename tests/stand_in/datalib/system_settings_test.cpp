// GETXSYS: the system settings the host sets, read by section and key.
#include <gtest/gtest.h>

#include "platform/datalib.h"

namespace tolv {
namespace {

TEST(SystemSettings, ASettingIsFoundWithoutRegardToCaseOrTrailingBlanksElseTheDefault) {
  clearSystemSettings();
  setSystemSetting("Instalar", "Origen", "/srv/tolv");
  EXPECT_EQ(GETXSYS("Instalar", "Origen", ""), "/srv/tolv");
  EXPECT_EQ(GETXSYS("INSTALAR  ", "origen"), "/srv/tolv");
  EXPECT_EQ(GETXSYS("Instalar", "Destino", "nada"), "nada");
  EXPECT_EQ(GETXSYS("DB", "Origen"), "");
  setSystemSetting("instalar", "ORIGEN", "/opt/tolv");
  EXPECT_EQ(GETXSYS("Instalar", "Origen"), "/opt/tolv");
  clearSystemSettings();
  EXPECT_EQ(GETXSYS("Instalar", "Origen", "?"), "?");
}

}  // namespace
}  // namespace tolv
