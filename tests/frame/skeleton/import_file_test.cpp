// The steps before a text-file import reads its file: the question, the
// separator, the file dialog and the box for a file that is not there.
#include "frame/skeleton/import_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

class ImportFileTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    GLO_ARCHIVOASCII = "anterior.txt";
  }
  void TearDown() override {
    GLO_ARCHIVOASCII.clear();
    ServiceTest::TearDown();
  }

  // Everything the fixture's user was shown, in order.
  std::vector<TranscriptEntry> shown() const { return user_.transcript(); }
};

TEST_F(ImportFileTest, TheQuestionIsTheProceduresOwnAndOnlySiGoesOn) {
  user_.answer(2).answer(1);
  EXPECT_FALSE(confirmImport("Está seguro que desea importar los Cbtes. desde un archivo de Texto?"));
  EXPECT_TRUE(confirmImport("Esta seguro que desea validar los Cbtes. desde un archivo de Texto?"));
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].caption, "Confirmación");
  EXPECT_EQ(shown()[0].text, "Está seguro que desea importar los Cbtes. desde un archivo de Texto?");
  EXPECT_EQ(shown()[0].buttons, (std::vector<std::string>{"&Si", "&No"}));
  EXPECT_EQ(shown()[1].text, "Esta seguro que desea validar los Cbtes. desde un archivo de Texto?");
}

TEST_F(ImportFileTest, TheSeparatorIsASemicolonOnlyWhenChosen) {
  user_.answer(2).answer(1);
  EXPECT_EQ(askFieldSeparator(), ';');
  EXPECT_EQ(askFieldSeparator(), ',');
  // Left without an answer, the box's default (the semicolon) holds.
  EXPECT_EQ(askFieldSeparator(), ';');
}

TEST_F(ImportFileTest, TheChosenFileBecomesTheTextFilesNameAndACancelKeepsTheOldOne) {
  // No file chosen: the dialog is left.
  EXPECT_FALSE(chooseImportFile("Txt|*.txt|Todos|*.*"));
  EXPECT_EQ(GLO_ARCHIVOASCII, "anterior.txt");

  const std::string longName(320, 'a');
  user_.file("cargos.txt").file(longName);
  EXPECT_TRUE(chooseImportFile("Txt|*.txt|Todos|*.*"));
  EXPECT_EQ(GLO_ARCHIVOASCII, "cargos.txt");
  EXPECT_TRUE(chooseImportFile("CSV|*.CSV|Todos|*.*"));
  EXPECT_EQ(GLO_ARCHIVOASCII, std::string(300, 'a'));
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown()[1].caption, "Elegir Archivo a Importar");
}

TEST_F(ImportFileTest, AMissingFileIsNamedInTheErrorBoxWithTheProceduresOutcome) {
  std::ofstream("presente.txt") << "1\r\n";
  GLO_ARCHIVOASCII = "presente.txt";
  EXPECT_TRUE(importFileFound("No se importó ningún comprobante."));
  EXPECT_TRUE(shown().empty());

  GLO_ARCHIVOASCII = "ausente.txt";
  EXPECT_FALSE(importFileFound());
  EXPECT_FALSE(importFileFound("No se importó ningún comprobante."));
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].caption, "Error");
  EXPECT_EQ(shown()[0].text, "No se encontró el archivo a importar.|Archivo: ausente.txt");
  EXPECT_EQ(shown()[1].text, "No se encontró el archivo a importar.|Archivo: ausente.txt|No se importó ningún comprobante.");
  // A missing file is never made by looking for it.
  EXPECT_FALSE(fileExists("ausente.txt"));
}

}  // namespace
}  // namespace tolv
