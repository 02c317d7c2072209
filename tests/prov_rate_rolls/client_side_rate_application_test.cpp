// A rate roll applied through the whole road of IB:CABA:Import:Porc:Ant211221:
// the user types the codes, chooses the roll in the file dialog and presses
// "&Procesar"; the clients' and suppliers' rate rows, the roll's copy and
// what the user was shown are read back. A bad line, a missing roll or a
// row the database refuses leaves every rate as it was.
#include "prov_rate_rolls/client_side_rates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

const std::string kCaption = "Importación % de Percepciones / Retenciones  de Ingresos Brutos C.A.B.A.";
const std::string kNothingChanged = "No se importó el padrón: las alícuotas quedaron como estaban.";

// A line of the roll: publication and validity dates, CUIT, marks, rates,
// groups and the name.
std::string rollLine(const std::string& cuit, const std::string& percepcion, const std::string& retencion) {
  return "01112021;01122021;31122021;" + cuit + ";D;S;N;" + percepcion + ";" + retencion + ";00;00;CONTRIBUYENTE";
}

class ClientSideRateApplicationTest : public RateRollTest {
 protected:
  void SetUp() override {
    RateRollTest::SetUp();
    addClient(1, "20123456786");
    addClient(2, "30712345671");
    addClient(3, "27999999990");   // not in the roll
    addClient(4, "");              // no CUIT
    addSupplier(7, "30712345671");  // also a client
    addSupplier(8, "33500000009");
    addSupplier(9, "20000000001");  // not in the roll
    writeRoll("padron.txt", {rollLine("20123456786", "1,50", "0,00"), rollLine("30712345671", "3.00", "2,50"),
                             rollLine("33500000009", "0,00", "1,75"), rollLine("23111111119", "4,00", "4,00")});
  }

  // The user types both codes (either may be left blank), chooses the roll
  // in the dialog and presses "&Procesar".
  void import(const std::string& roll, const std::string& perception = "PIBCABA",
              const std::string& withholding = "RIBCABA",
              const std::function<void(ScriptedUser&)>& after = {}) {
    runWindow<CabaRateRollAnt211221>([&](ScriptedUser& u) {
      u.set("Loc:Id_Tipo_Reten", perception).set("Loc:Id_Tipo_Reten_P", withholding);
      u.press("?LOOKUP:ARCHIVO").file(roll).press("&Procesar");
      if (after) after(u);
    });
  }
};

TEST_F(ClientSideRateApplicationTest, TheRollReplacesTheRatesOfTheChosenCodes) {
  // Rows of the chosen codes are replaced; those of other codes stay.
  addClientRate(1, "PIBCABA", "9.9");
  addClientRate(3, "PIBCABA", "8.8");
  addClientRate(1, "PIBARBA", "2.5", "0.5");
  addSupplierRate(9, "RIBCABA", "7.7");
  addPadronRow("20123456786", "PIBCABA", "9.9");
  addPadronRow("20123456786", "PIBARBA", "2.5");

  CabaRateRollAnt211221 procedure;
  ScriptedUser script;
  script.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA");
  script.press("?LOOKUP:ARCHIVO").file("padron.txt").press("&Procesar");
  play(procedure, script);

  EXPECT_EQ(shown(), "window: " + kCaption + "\nfile: Elegir Padrón -> padron.txt\nmessage: Proceso: Fin de "
                     "Importación -> 1\n");
  EXPECT_TRUE(procedure.window().isClosed());
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBARBA|2.5000|0.50000", "1|PIBCABA|1.5000|0.00000",
                                                     "2|PIBCABA|3.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|RIBCABA|2.5000|0.00000", "8|RIBCABA|1.7500|0.00000"}));
  // One copy of every line for each code, with the day of the run.
  EXPECT_EQ(padronRows(), (std::vector<std::string>{
                              "20123456786|PIBARBA|||0.00000|2.50",
                              "20123456786|PIBCABA|2024-04-02||0.00000|1.50",
                              "20123456786|RIBCABA|2024-04-02||0.00000|0.00",
                              "30712345671|PIBCABA|2024-04-02||0.00000|3.00",
                              "30712345671|RIBCABA|2024-04-02||0.00000|2.50",
                              "33500000009|PIBCABA|2024-04-02||0.00000|0.00",
                              "33500000009|RIBCABA|2024-04-02||0.00000|1.75",
                              "23111111119|PIBCABA|2024-04-02||0.00000|4.00",
                              "23111111119|RIBCABA|2024-04-02||0.00000|4.00",
                          }));
  EXPECT_EQ(procedure.Loc_Leidos, 4);
  EXPECT_EQ(procedure.Loc_Nuevos, 4);
  EXPECT_EQ(procedure.Loc_Existentes, 0);
  EXPECT_EQ(procedure.Loc_Mensaje, "Procesando Proveedores");

  // A second run with the same roll gives the same rows.
  std::vector<std::string> clients = clientRates(), suppliers = supplierRates();
  import("padron.txt");
  EXPECT_EQ(clientRates(), clients);
  EXPECT_EQ(supplierRates(), suppliers);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB"), 9);
}

TEST_F(ClientSideRateApplicationTest, OneCodeImportsOneSideAndTheOtherIsUntouched) {
  addSupplierRate(8, "RIBCABA", "5");
  addPadronRow("33500000009", "RIBCABA", "5");
  CabaRateRollAnt211221 procedure;
  play(procedure, ScriptedUser().set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", "padron.txt").press(
                      "&Procesar"));
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|3.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"8|RIBCABA|5.0000|0.00000"}));
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'RIBCABA'"), 1);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'PIBCABA'"), 4);
  // The suppliers' step is still announced before the end.
  EXPECT_EQ(procedure.Loc_Mensaje, "Procesando Proveedores");

  import("padron.txt", "", "RIBCABA");
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|RIBCABA|2.5000|0.00000", "8|RIBCABA|1.7500|0.00000"}));
  EXPECT_EQ(clientRates().size(), 2u);
}

TEST_F(ClientSideRateApplicationTest, BothCodesBlankDoNothingAndLeaveTheWindowOpen) {
  addClientRate(1, "PIBCABA", "9.9");
  CabaRateRollAnt211221 procedure;
  ScriptedUser script;
  script.set("Loc:Archivo", "padron.txt").press("&Procesar");
  // Still open: the user sets a code and runs again in the same window.
  script.set("Loc:Id_Tipo_Reten", "PIBCABA").press("&Procesar");
  play(procedure, script);
  EXPECT_EQ(boxes("Proceso"), (std::vector<std::string>{"Fin de Importación"}));
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|3.0000|0.00000"}));
}

TEST_F(ClientSideRateApplicationTest, WhichClientsAndSuppliersMatchTheRoll) {
  addClient(10, "20-12345678-6");    // dashes: not the roll's eleven digits
  addClient(11, "20333333338ABC");    // compared on its first 13 characters
  addClient(0, "20444444449");       // id 0 is never written
  addClient(12, "20555555550");      // listed with rate 0: nothing written
  addClient(13, "20666666661  ");    // trailing blanks do not count
  addClient(14, "20777777772");      // listed with a leading blank: no match
  addSupplier(15, "20888888883");    // listed twice: the last line counts
  writeRoll("casos.txt", {
                             rollLine("20-12345678", "1", "1"),
                             rollLine("20333333338ABCDEF", "2.25", "0"),
                             rollLine("20444444449", "3", "0"),
                             rollLine("20555555550", "0", "0"),
                             rollLine("20666666661", "\"0,5\"", "0"),
                             rollLine(" 20777777772", "6", "0"),
                             rollLine("20888888883", "0", "1.1"),
                             rollLine("20888888883", "0", "2.2"),
                         });
  import("casos.txt");
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"11|PIBCABA|2.2500|0.00000", "13|PIBCABA|0.5000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"15|RIBCABA|2.2000|0.00000"}));
  // The copy keeps the CUIT's first 19 characters as the roll gives them.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE CUIT = '20333333338ABCDEF'"), 2);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE CUIT = ' 20777777772'"), 2);
}

TEST_F(ClientSideRateApplicationTest, AHeadingAndBlankLinesAreCountedAndCopied) {
  writeRoll("con_titulo.txt", {"Fecha Pub;Desde;Hasta;CUIT;Tipo;Alta;Cambio;Percepcion;Retencion;GP;GR;Nombre",
                               rollLine("20123456786", "1,50", "0,00"), "", "   "});
  CabaRateRollAnt211221 procedure;
  play(procedure, ScriptedUser().set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", "con_titulo.txt").press(
                      "&Procesar"));
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(procedure.Loc_Leidos, 4);
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.00000"}));
  EXPECT_EQ(sqlRows("SELECT CUIT, Porc FROM Ar_Padron_IIBB ORDER BY rowid"),
            (std::vector<std::string>{"CUIT|0.00", "20123456786|1.50", "0|0.00", "0|0.00"}));
}

TEST_F(ClientSideRateApplicationTest, ABadLineNamesTheFileAndTheLineAndNothingIsApplied) {
  addClientRate(1, "PIBCABA", "9.9");
  addSupplierRate(9, "RIBCABA", "7.7");
  addPadronRow("20123456786", "PIBCABA", "9.9");
  struct Case {
    std::string line;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {rollLine("30712345671", "3,x0", "1"), "la alícuota de percepción (columna 8) no es un número: \"3,x0\""},
      {rollLine("30712345671", "3", "-1"), "la alícuota de retención (columna 9) no es un número: \"-1\""},
      {rollLine("30712345671", "1.000.000", "1"),
       "la alícuota de percepción (columna 8) no es un número: \"1.000.000\""},
      // A rate the parties' rate columns (DECIMAL(7,4)) cannot hold ended the
      // process: it is refused with its line like any other bad value.
      {rollLine("30712345671", "1", "2625,00"),
       "la alícuota de retención (columna 9) es mayor que 999,99: \"2625,00\""},
      {"01112021;01122021;31122021;30712345671;D;S;N;3,00", "tiene 8 columnas y las líneas del padrón tienen al menos 9"},
      {"01112021;01122021", "tiene 2 columnas y las líneas del padrón tienen al menos 9"},
  };
  const std::string roll = folder_.string() + "/malo.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    writeRoll(roll, {rollLine("20123456786", "1,50", "0,00"), rollLine("33500000009", "0,00", "1,75"), c.line,
                     rollLine("23111111119", "4,00", "4,00")});
    CabaRateRollAnt211221 procedure;
    ScriptedUser script;
    script.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", roll);
    script.press("&Procesar");
    play(procedure, script);
    EXPECT_EQ(boxes("Error"), (std::vector<std::string>{"La línea 3 del padrón no se puede leer: " + c.problem +
                                                        ".|Archivo: " + roll + "|" + kNothingChanged}));
    EXPECT_EQ(boxes("Proceso"), std::vector<std::string>{});
    EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|9.9000|0.00000"}));
    EXPECT_EQ(supplierRates(), (std::vector<std::string>{"9|RIBCABA|7.7000|0.00000"}));
    EXPECT_EQ(padronRows(), (std::vector<std::string>{"20123456786|PIBCABA|||0.00000|9.90"}));
    EXPECT_EQ(procedure.Loc_Nuevos, 0);
  }
}

TEST_F(ClientSideRateApplicationTest, AMissingRollChangesNothingAndTheWindowStaysForAnotherTry) {
  addClientRate(1, "PIBCABA", "9.9");
  CabaRateRollAnt211221 procedure;
  ScriptedUser script;
  script.set("Loc:Id_Tipo_Reten", "PIBCABA").press("&Procesar");
  script.set("Loc:Archivo", "no_existe.txt").press("&Procesar");
  script.set("Loc:Archivo", "padron.txt").press("&Procesar");
  play(procedure, script);
  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{
                                "No se eligió el archivo del padrón.|" + kNothingChanged,
                                "No se encontró el archivo del padrón.|Archivo: no_existe.txt|" + kNothingChanged,
                            }));
  EXPECT_FALSE(fileExists("no_existe.txt"));
  EXPECT_EQ(boxes("Proceso"), (std::vector<std::string>{"Fin de Importación"}));
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|3.0000|0.00000"}));
}

TEST_F(ClientSideRateApplicationTest, ARowTheDatabaseRefusesUndoesTheWholeRun) {
  addClientRate(1, "PIBCABA", "9.9");
  addSupplierRate(9, "RIBCABA", "7.7");
  // The suppliers come last: by then the clients' rows and the copies are written.
  executeRaw("CREATE TRIGGER refuse_supplier_rates BEFORE INSERT ON Proveedores_Reten "
          "BEGIN SELECT RAISE(ABORT, 'proveedor bloqueado'); END");
  import("padron.txt");
  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("No se pudo agregar la alícuota del proveedor 7.|", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("proveedor bloqueado"), std::string::npos) << errors[0];
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|9.9000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"9|RIBCABA|7.7000|0.00000"}));
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB"), 0);
}

// The copy goes in by batches of rows: a copy refused in the middle of a
// batch or among the last rows still names its own line, and nothing stays.
TEST_F(ClientSideRateApplicationTest, ACopyTheDatabaseRefusesNamesItsLineAndUndoesTheRun) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(rollLine(std::to_string(20000000000LL + i * 7), "1,00", "2,00"));
  writeRoll("largo.txt", lines);
  addPadronRow("20123456786", "PIBCABA", "9.9");
  for (const int refused : {40, 99}) {
    SCOPED_TRACE(refused);
    executeRaw("DROP TRIGGER IF EXISTS refuse_copy");
    executeRaw("CREATE TRIGGER refuse_copy BEFORE INSERT ON Ar_Padron_IIBB WHEN NEW.CUIT = '" +
               std::to_string(20000000000LL + (refused - 1) * 7) +
               "' AND NEW.Id_Tipo_Reten = 'RIBCABA' BEGIN SELECT RAISE(ABORT, 'copia bloqueada'); END");
    import("largo.txt");
    std::vector<std::string> errors = boxes("Error");
    ASSERT_FALSE(errors.empty());
    const std::string expected =
        "No se pudo copiar la línea " + std::to_string(refused) + " del padrón en Ar_Padron_IIBB.|";
    EXPECT_EQ(errors.back().rfind(expected, 0), 0u) << errors.back();
    EXPECT_NE(errors.back().find("copia bloqueada"), std::string::npos) << errors.back();
    EXPECT_EQ(padronRows().size(), 1u);
    EXPECT_TRUE(clientRates().empty());
  }
}

// A run that empties the copy loads it without its key and makes the key
// again before it commits: the key is there, as the dictionary declares it,
// after a run that ends well and after one whose copy is refused, which also
// leaves the old copy as it was. A copy that keeps another code's rows is
// loaded with its key in place.
TEST_F(ClientSideRateApplicationTest, TheCopysKeyIsThereAfterEveryRun) {
  const std::string keys = "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Ar_Padron_IIBB'";
  const std::vector<std::string> declared = sqlRows(keys);
  ASSERT_EQ(declared.size(), 1u);
  EXPECT_NE(declared[0].find("Ar_Padron_IIBB_PORTIPO"), std::string::npos) << declared[0];
  addPadronRow("20123456786", "PIBCABA", "9.9");
  const std::vector<std::string> before = padronRows();

  // Refused while the key is set aside: the last line's copy, so every other
  // row is in by then.
  executeRaw("CREATE TRIGGER refuse_copy BEFORE INSERT ON Ar_Padron_IIBB WHEN NEW.CUIT = '23111111119' "
             "AND NEW.Id_Tipo_Reten = 'RIBCABA' BEGIN SELECT RAISE(ABORT, 'copia bloqueada'); END");
  import("padron.txt");
  ASSERT_EQ(boxes("Error").size(), 1u);
  EXPECT_EQ(sqlRows(keys), declared);
  EXPECT_EQ(padronRows(), before);
  EXPECT_TRUE(clientRates().empty());
  executeRaw("DROP TRIGGER refuse_copy");

  for (const char* other : {"", "PIBOTRO"}) {
    SCOPED_TRACE(other);
    if (*other != 0) addPadronRow("20123456786", other, "5.5");
    import("padron.txt");
    EXPECT_EQ(sqlRows(keys), declared);
    EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten IN ('PIBCABA', 'RIBCABA')"), 8);
    EXPECT_EQ(sqlRows("SELECT CUIT, Porc FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'RIBCABA' ORDER BY CUIT"),
              (std::vector<std::string>{"20123456786|0.00", "23111111119|4.00", "30712345671|2.50",
                                        "33500000009|1.75"}));
    EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.00000", "2|PIBCABA|3.0000|0.00000"}));
  }
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = 'PIBOTRO'"), 1);
}

TEST_F(ClientSideRateApplicationTest, ARollWithoutADataLineIsRefusedAndChangesNothing) {
  addClientRate(1, "PIBCABA", "9.9");
  addClientRate(2, "PIBARBA", "1");
  addPadronRow("20123456786", "PIBCABA", "9.9");
  struct Case {
    const char* what;
    std::string bytes;
    int lines;
    std::string refusal = {};  // the box's first line, when not the roll without data lines
  };
  const std::vector<Case> cases = {
      {"an empty file", "", 0},
      {"blank lines", "\r\n   \r\n\r\n", 3},
      {"a heading only", "Fecha Pub;Desde;Hasta;CUIT;Tipo;Alta;Cambio;Percepcion;Retencion\r\n\r\n", 2},
      // No text at all: refused at its first line, which holds control characters.
      {"a zip chosen by mistake", std::string("PK\x03\x04\x14\x06\x08\xE1\x9C\xB7padron.txt\xD2\xA4", 21), 1,
       "La línea 1 del padrón no se puede leer: tiene un carácter de control (código 3): no es un archivo de texto "
       "en la página de códigos 1252 (¿está en UTF-16?)."},
  };
  const std::string roll = folder_.string() + "/vacio.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(writeFileBytes(roll, c.bytes), 0);
    CabaRateRollAnt211221 procedure;
    play(procedure, ScriptedUser().set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", roll).press("&Procesar"));
    const std::string first = !c.refusal.empty() ? c.refusal
                                                 : "El archivo no contiene ninguna línea del padrón (" +
                                                       std::to_string(c.lines) +
                                                       (c.lines == 1 ? " línea leída" : " líneas leídas") + ").";
    EXPECT_EQ(boxes("Error"), (std::vector<std::string>{first + "|Archivo: " + roll + "|" + kNothingChanged}));
    EXPECT_EQ(boxes("Proceso"), std::vector<std::string>{});
    EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|9.9000|0.00000", "2|PIBARBA|1.0000|0.00000"}));
    EXPECT_EQ(padronRows(), (std::vector<std::string>{"20123456786|PIBCABA|||0.00000|9.90"}));
  }
}

TEST_F(ClientSideRateApplicationTest, AFirstLineIsTheHeadingOnlyWhenItIsNoDataLine) {
  addClientRate(1, "PIBCABA", "9.9");
  // A first line with its rates is a data line: its bad CUIT is refused,
  // not taken for the roll's titles.
  writeRoll("malo.txt", {rollLine("2O123456786", "1,50", "0,00"), rollLine("30712345671", "3,00", "2,50")});
  CabaRateRollAnt211221 procedure;
  play(procedure, ScriptedUser().set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", "malo.txt").press(
                      "&Procesar"));
  EXPECT_EQ(boxes("Error"), (std::vector<std::string>{"La línea 1 del padrón no se puede leer: el CUIT (columna 4) "
                                                      "no es un número: \"2O123456786\".|Archivo: malo.txt|" +
                                                      kNothingChanged}));
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|9.9000|0.00000"}));
}

TEST_F(ClientSideRateApplicationTest, ACodeThatIsNoTypeIsRefusedAtProcesar) {
  addClientRate(1, "PIBCABA", "9.9");
  // The picker was cancelled and the typed codes stayed.
  struct Case {
    const char* perception;
    const char* withholding;
    const char* refused;
  } cases[] = {{"PIBCABA", "NOEXISTE", "NOEXISTE"}, {"PIBXXX", "RIBCABA", "PIBXXX"}, {"PIBXXX", "", "PIBXXX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    CabaRateRollAnt211221 procedure;
    play(procedure, ScriptedUser()
                        .set("Loc:Id_Tipo_Reten", c.perception)
                        .set("Loc:Id_Tipo_Reten_P", c.withholding)
                        .set("Loc:Archivo", "padron.txt")
                        .press("&Procesar"));
    EXPECT_EQ(boxes("Error"), (std::vector<std::string>{std::string("El código ") + c.refused +
                                                        " no existe en los tipos de retención y percepción.|" +
                                                        kNothingChanged}));
    EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|9.9000|0.00000"}));
    EXPECT_TRUE(supplierRates().empty());
    EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB"), 0);
  }
}

// The import's steps, open to a test.
class CabaSteps : public CabaRateRollAnt211221 {
 public:
  using CabaRateRollAnt211221::writeClientRate;
  using CabaRateRollAnt211221::writeSupplierRate;
};

TEST_F(ClientSideRateApplicationTest, ARowThatIsThereAlreadyIsUpdatedAndKeepsItsCoefficient) {
  // The replace leaves no row of the chosen codes, unless another connection
  // writes one meanwhile: that row is updated, not doubled.
  addClientRate(1, "PIBCABA", "9.9", "0.25");
  addSupplierRate(8, "RIBCABA", "7.7");
  CabaSteps steps;
  steps.writeClientRate(1, "PIBCABA", 150);
  steps.writeClientRate(2, "PIBCABA", 300);
  steps.writeSupplierRate(8, "RIBCABA", 175);
  EXPECT_EQ(steps.Loc_Existentes, 2);
  EXPECT_EQ(steps.Loc_Nuevos, 1);
  // The new row takes nothing of the row read before it.
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBCABA|1.5000|0.25000", "2|PIBCABA|3.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"8|RIBCABA|1.7500|0.00000"}));
}

}  // namespace
}  // namespace tolv
