// The run of a server-side import and the box that tells its answer: only a
// numeric 0 in the answer's first column is a finished import.
#include "frame/data/server_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/runtime.h"

#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

class ServerImportTest : public ServiceTest {
 protected:
  std::string shown() {
    std::vector<TranscriptEntry> boxes = messages(user_);
    return boxes.empty() ? std::string() : boxes.back().caption + ": " + boxes.back().text;
  }
};

TEST_F(ServerImportTest, OnlyANumericZeroIsAFinishedImport) {
  struct Case {
    const char* code;
    std::string box;
  } cases[] = {
      {"0", "Proceso: Fin de Importación|Se importaron 3 líneas"},
      {" 0 ", "Proceso: Fin de Importación|Se importaron 3 líneas"},
      {"3", "Proceso: Fin de Importación|Error 3|Se importaron 3 líneas"},
      {"", "Proceso: Fin de Importación|Error |Se importaron 3 líneas"},
      {"x", "Proceso: Fin de Importación|Error x|Se importaron 3 líneas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(runServerImport("SELECT " + sqlText(c.code) + ", 'Se importaron 3 líneas'", {}));
    EXPECT_EQ(shown(), c.box);
  }
  EXPECT_EQ(GLO_QUERY, "SELECT 'x', 'Se importaron 3 líneas'");
}

TEST_F(ServerImportTest, TheMessageComesFromTheColumnTheImportNames) {
  EXPECT_TRUE(runServerImport("SELECT '0', 'segunda', 'c3', 'c4', 'c5', 'sexta'", {&XRESPUESTA_Record::C6}));
  EXPECT_EQ(shown(), "Proceso: Fin de Importación|sexta");
}

TEST_F(ServerImportTest, AStatementWithoutAnAnswerIsToldAndNothingIsTakenAsDone) {
  EXPECT_FALSE(runServerImport("EXEC QRT_No_Existe '{}'", {}));
  EXPECT_EQ(shown().rfind("Error: No se pudo ejecutar la importación del padrón.|", 0), 0u) << shown();
}

// Two runs that copy a file of the same name while both wait on their boxes
// each hand the database their own copy; each copy goes with its run. A
// sub-folder a run never gave back is passed over, not reused.
TEST_F(ServerImportTest, EachRunCopiesIntoASubFolderOfItsOwn) {
  ASSERT_EQ(writeFileBytes("mio.txt", "el de esta corrida\r\n"), 0);
  ASSERT_EQ(createDirectory("otro"), true);
  ASSERT_EQ(writeFileBytes("otro/mio.txt", "el de otro usuario\r\n"), 0);
  ASSERT_TRUE(createDirectory("Importar/Importacion_1"));  // left by a run that never ended
  {
    std::optional<ServerImportCopy> mine = copyForServerImport("Importar", "mio.txt");
    std::optional<ServerImportCopy> theirs = copyForServerImport("Importar", "otro\\mio.txt");
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->path(), "Importar\\Importacion_2\\mio.txt");
    EXPECT_EQ(theirs->path(), "Importar\\Importacion_3\\mio.txt");
    EXPECT_EQ(readFileBytes(mine->path()), std::optional<std::string>("el de esta corrida\r\n"));
    EXPECT_EQ(readFileBytes(theirs->path()), std::optional<std::string>("el de otro usuario\r\n"));
    EXPECT_EQ(shown(), "Proceso: Se copio el archivo a Importar\\Importacion_3\\mio.txt|Presion Ok para continuar");
  }
  EXPECT_FALSE(directoryExists("Importar\\Importacion_2"));
  EXPECT_FALSE(directoryExists("Importar\\Importacion_3"));
  EXPECT_TRUE(directoryExists("Importar\\Importacion_1"));
  EXPECT_TRUE(readFileBytes("mio.txt").has_value());  // the chosen file stays
}

}  // namespace
}  // namespace tolv
