// The copy's name in the server's import folder: the chosen file's name kept,
// whatever folder separators it came with, and refused where it could not
// stand in a stored procedure's JSON argument.
#include "frame/data/server_import_path.h"

#include <gtest/gtest.h>

namespace tolv {
namespace {

TEST(ServerImportPathTest, KeepsTheChosenNameAndRefusesOneThatCannotStandInTheArgument) {
  struct Case {
    const char* chosen;
    std::optional<std::string> path;
  } cases[] = {
      {"C:\\Descargas\\Padron O'Brien.txt  ", "S:\\Importar\\Padron O'Brien.txt"},
      {"/home/ana/padron.TXT", "S:\\Importar\\padron.TXT"},
      {"D:padron", "S:\\Importar\\padron"},
      {"padron.txt", "S:\\Importar\\padron.txt"},
      {"", std::nullopt},
      {"C:\\Descargas\\", std::nullopt},
      {"C:\\Descargas\\..", std::nullopt},
      {"C:\\Descargas\\pa\"dron.txt", std::nullopt},
      {"C:\\Descargas\\pa\tdron.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(serverImportPath("S:\\Importar ", c.chosen), c.path);
  }
  EXPECT_EQ(serverImportPath("S:\\Im\"portar", "padron.txt"), std::nullopt);
}

}  // namespace
}  // namespace tolv
