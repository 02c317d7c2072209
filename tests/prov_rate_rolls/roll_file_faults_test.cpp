// Rolls as a hostile machine hands them over: lines ended by CR alone, lines
// run together, a file without line ends (/dev/zero), a roll on read-only
// storage and a named pipe. The client side reads them through its window,
// the database's import through the statement the server-side window sends.
// A refused roll names its file and line and leaves every rate as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "prov_rate_rolls/server_side_rate_import.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"
#include "tests/stand_in/runtime/hostile_files.h"
#include "platform/dictionary/xrespuesta.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

const std::string kNothingChanged = "No se importó el padrón: las alícuotas quedaron como estaban.";

std::string cabaLine(const std::string& cuit, const std::string& percepcion, const std::string& retencion) {
  return "01112021;01122021;31122021;" + cuit + ";D;S;N;" + percepcion + ";" + retencion + ";00;00;CONTRIBUYENTE";
}

class RollFileFaultsTest : public RateRollTest {
 protected:
  void SetUp() override {
    RateRollTest::SetUp();
    addClient(1, "20123456786");
    addClient(2, "30712345671");
    addClient(3, "23111111119");
    addClientRate(1, "PIBCABA", "9.9");
  }

  // The bytes of a roll of three taxpayers, each line ended by `end`.
  static std::string threeLines(const std::string& end) {
    return utf8ToCp1252(cabaLine("20123456786", "1.50", "0") + end + cabaLine("30712345671", "3.00", "0") + end +
                        cabaLine("23111111119", "4.00", "0") + end);
  }

  void importClientSide(const std::string& roll) {
    runWindow<CabaRateRollAnt211221>([&](ScriptedUser& u) {
      u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", roll).press("&Procesar");
    });
  }

  // The database's answer to the City roll `file` for PIBCABA: "code|message".
  static std::string importServerSide(const std::string& file) {
    if (XRESP_ROWSET(padronImportStatement("", "PIBCABA", file, kCabaImportKind)) != 0) return "no answer";
    return clip(XR.C1) + "|" + clip(XR.C6);
  }

  const std::vector<std::string> kUntouched = {"1|PIBCABA|9.9000|0.00000"};
  const std::vector<std::string> kAllThree = {"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|3.0000|0.00000",
                                              "3|PIBCABA|4.0000|0.00000"};
};

TEST_F(RollFileFaultsTest, EveryLineEndIsALineEndOnBothSides) {
  for (const std::string end : {"\r", "\n", "\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(end));
    const std::string roll = (folder_ / "padron.txt").string();
    ASSERT_EQ(writeFileBytes(roll, threeLines(end)), 0);

    executeRaw("DELETE FROM Clientes_Reten");
    importClientSide(roll);
    EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
    EXPECT_EQ(clientRates(), kAllThree);

    executeRaw("DELETE FROM Clientes_Reten");
    EXPECT_EQ(importServerSide(roll), "0|Se importaron 3 líneas del padrón: percepción PIBCABA en 3 clientes.");
    EXPECT_EQ(clientRates(), kAllThree);
    user_ = ScriptedUser();
  }
}

TEST_F(RollFileFaultsTest, ALineWithMoreCellsThanTheLayoutHasIsRefused) {
  const std::string roll = (folder_ / "juntas.txt").string();
  // Two lines run together by an end the writer dropped.
  const std::string joined = cabaLine("30712345671", "3.00", "0") + ";" + cabaLine("23111111119", "4.00", "0");
  writeRoll(roll, {cabaLine("20123456786", "1.50", "0"), joined});

  importClientSide(roll);
  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{
                                "La línea 2 del padrón no se puede leer: tiene 24 columnas y las líneas del padrón "
                                "tienen a lo sumo 12.|Archivo: " + roll + "|" + kNothingChanged}));
  EXPECT_EQ(clientRates(), kUntouched);

  EXPECT_EQ(importServerSide(roll), "3|Archivo " + roll +
                                        ", línea 2: tiene 24 campos y las líneas del padrón tienen a lo sumo 12. "
                                        "No se importó ningún registro.");
  EXPECT_EQ(clientRates(), kUntouched);

  // A separator at the end of a line adds no cell.
  writeRoll(roll, {cabaLine("20123456786", "1.50", "0") + ";"});
  EXPECT_EQ(importServerSide(roll).substr(0, 2), "0|");
}

// A NUL cut the message before the file's name; a roll saved in UTF-16 got
// the same cut message and no hint.
TEST_F(RollFileFaultsTest, ANulOrAUtf16RollIsToldWholeWithItsFileAndLine) {
  const std::string hint =
      "tiene un carácter de control (código 0): no es un archivo de texto en la página de códigos 1252 (¿está en "
      "UTF-16?)";
  std::string utf16 = "\xFF\xFE";
  for (char c : cabaLine("20123456786", "1.50", "0") + "\r\n") utf16 += std::string{c, '\0'};
  const struct {
    const char* what;
    std::string bytes;
    int line;
  } cases[] = {
      {"a NUL in a rate", utf8ToCp1252(cabaLine("20123456786", "1.50", "0") + "\r\n" +
                                       cabaLine("30712345671", std::string("3\0" "00", 4), "0") + "\r\n"),
       2},
      {"UTF-16", utf16, 1},
  };
  const std::string roll = (folder_ / "padron_raro.txt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(writeFileBytes(roll, c.bytes), 0);
    user_ = ScriptedUser();
    importClientSide(roll);
    EXPECT_EQ(boxes("Error"), (std::vector<std::string>{"La línea " + std::to_string(c.line) +
                                                        " del padrón no se puede leer: " + hint +
                                                        ".|Archivo: " + roll + "|" + kNothingChanged}));
    EXPECT_EQ(clientRates(), kUntouched);
    EXPECT_EQ(importServerSide(roll), "3|Archivo " + roll + ", línea " + std::to_string(c.line) + ": " + hint +
                                          ". No se importó ningún registro.");
    EXPECT_EQ(clientRates(), kUntouched);
  }
}

TEST_F(RollFileFaultsTest, AFileWithoutLineEndsIsRefusedAtItsFirstLine) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero on this system";
  importClientSide("/dev/zero");
  EXPECT_EQ(boxes("Error"),
            (std::vector<std::string>{"No se pudo leer el archivo del padrón después de la línea 0.|Archivo: /dev/zero|"
                                      "/dev/zero, línea 1: la línea tiene más de 2000 caracteres|" +
                                      kNothingChanged}));
  EXPECT_EQ(clientRates(), kUntouched);

  EXPECT_EQ(importServerSide("/dev/zero"),
            "3|Archivo /dev/zero, línea 1: tiene más de 4000 caracteres. No se importó ningún registro.");
  EXPECT_EQ(clientRates(), kUntouched);
}

TEST_F(RollFileFaultsTest, ARollOnReadOnlyStorageIsImported) {
  testing::SmallFileSystem storage(folder_ / "cd", 64);
  if (!storage.available()) GTEST_SKIP() << "no right to mount a file system here";
  ASSERT_TRUE(storage.put("padron.txt", threeLines("\r\n")));
  ASSERT_TRUE(storage.makeReadOnly());
  importClientSide(storage.path("padron.txt"));
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(clientRates(), kAllThree);
}

TEST_F(RollFileFaultsTest, ANamedPipeWithNoWriterIsAnEmptyRollNotAWait) {
  const std::string pipe = (folder_ / "padron.fifo").string();
  if (!testing::makeNamedPipe(pipe)) GTEST_SKIP() << "no named pipes here";
  importClientSide(pipe);
  EXPECT_EQ(clientRates(), kUntouched);
  EXPECT_EQ(importServerSide(pipe).substr(0, 2), "4|");
  EXPECT_EQ(clientRates(), kUntouched);
}

}  // namespace
}  // namespace tolv
