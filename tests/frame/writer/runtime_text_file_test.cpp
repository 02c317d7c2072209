// The runtime's text files: every line exactly the field's width with
// its trailing blanks, in code page 1252, an older file replaced, and a
// file that cannot be made ending the procedure with the stop message.
#include "frame/writer/runtime_text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/writer/output_name.h"
#include "tests/frame/procedure_test_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

class RuntimeTextFileTest : public ProcedureTest {
 protected:
  std::string fileName(const std::string& name) const { return outputFolder() + "\\" + name; }
  std::vector<std::string> stops() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Stop) found.push_back(e.text);
    return found;
  }
};

TEST_F(RuntimeTextFileTest, EveryLineHasTheFieldsWidthInCodePage1252) {
  std::filesystem::create_directories(temp_ + "/Norvalis");
  EXPECT_EQ(outputFolder(), temp_ + "\\Norvalis");
  {
    RuntimeTextFile file(fileName("Datos.txt"), 12);
    EXPECT_EQ(GLO_ARCHIVOASCII, fileName("Datos.txt"));
    file.add("Año 2024");         // shorter: blank-filled
    file.add("0123456789ABCDEF");  // longer: cut
    file.add("");
    file.close();
  }
  const auto bytes = readFileBytes(outputFile("Datos.txt"));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, std::string("A\xF1o 2024    \r\n0123456789AB\r\n            \r\n"));
}

TEST_F(RuntimeTextFileTest, AnOlderFileIsReplacedAndAnUnopenedOneLeftEmpty) {
  std::filesystem::create_directories(temp_ + "/Norvalis");
  {
    RuntimeTextFile file(fileName("Percep_IB_StaFe.txt"), 4);
    file.add("viejo");
  }  // closed by its end, as a run that stops on the way leaves it
  EXPECT_EQ(*readLines(outputFile("Percep_IB_StaFe.txt")), std::vector<std::string>{"viej"});
  {
    RuntimeTextFile file(fileName("Percep_IB_StaFe.txt"), 4);
    file.close();
    file.close();  // closing twice is harmless
  }
  EXPECT_EQ(*readLines(outputFile("Percep_IB_StaFe.txt")), std::vector<std::string>{});
}

TEST_F(RuntimeTextFileTest, AFileThatCannotBeMadeEndsTheProcedureWithTheStopMessage) {
  bool after = false;
  // No folder "\Tucuman" was made for the file.
  const bool returned = runProcedure([&] {
    RuntimeTextFile file(fileName("Tucuman\\DATOS.txt"), 10);
    after = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_FALSE(after);
  ASSERT_EQ(stops().size(), 1u);
  EXPECT_EQ(stops()[0].rfind("Archivo " + fileName("Tucuman\\DATOS.txt") + ": ", 0), 0u) << stops()[0];
}

}  // namespace
}  // namespace tolv
