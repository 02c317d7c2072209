// The copy's name in the server's import folder: the chosen file's name kept,
// whatever folder separators it came with, and refused where it could not
// stand in a stored procedure's JSON argument.
#include "frame/data/server_import_path.h"

#include <gtest/gtest.h>

#include "platform/runtime.h"

namespace tolv {
namespace {

// The folder is passed with a trailing blank, "S:\Importar ", while the expected paths have none,
// so the blank has to go before the separator is added. A backslash, a slash and a drive colon
// each end the part that is dropped: "D:padron" leaves "padron". A choice that leaves nothing, or
// "..", gives no path at all.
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
  // The folder is held to the same rule as the name: a double quote in it refuses even a good file
  // name.
  EXPECT_EQ(serverImportPath("S:\\Im\"portar", "padron.txt"), std::nullopt);
}

// The text names the whole chosen path, not just its last part, and names the folder instead when
// the quote is there.
TEST(ServerImportPathTest, SaysWhyANameCannotBePassedToTheDatabase) {
  struct Case {
    const char* folder;
    const char* chosen;
    std::string problem;
  } cases[] = {
      {"S:\\Importar", "C:\\Descargas\\padron.txt", ""},
      {"S:\\Importar", "  ", ""},
      {"S:\\Importar", "C:\\Descargas\\pa\"dron.txt",
       "El archivo C:\\Descargas\\pa\"dron.txt no puede pasarse a la base de datos: contiene comillas dobles (\"), "
       "que cortarían el nombre en el texto que recibe la base de datos."},
      {"S:\\Importar", "C:\\Descargas\\pa\tdron.txt",
       "El archivo C:\\Descargas\\pa\tdron.txt no puede pasarse a la base de datos: contiene un carácter de control."},
      {"S:\\Importar", "C:\\Descargas\\",
       "El archivo C:\\Descargas\\ no puede pasarse a la base de datos: no es el nombre de un archivo."},
      {"S:\\Im\"portar", "padron.txt",
       "La carpeta S:\\Im\"portar no puede pasarse a la base de datos: contiene comillas dobles (\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(serverImportPathProblem(c.folder, c.chosen), c.problem);
    // Both functions must agree: there is a path exactly when there is no problem text. The one
    // exception is a blank choice: "  " gives an empty problem and still no path, which is why the
    // trim is part of the condition.
    EXPECT_EQ(serverImportPath(c.folder, c.chosen).has_value(), c.problem.empty() && trim(c.chosen) != "");
  }
}

}  // namespace
}  // namespace tolv
