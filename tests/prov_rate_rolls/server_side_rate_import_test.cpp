// The server-side rate-roll imports run as a person runs them: the roll
// chosen in the file dialog, "&Procesar", the boxes answered; the copy in the
// server's folder "Importar", the statement sent, and the rates that the
// database's import wrote from it. The database's own reading of the three
// provinces' rolls is run here too, through the statement the window sends.
#include "prov_rate_rolls/server_side_rate_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/frame/cached_param.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"
#include "platform/dictionary/xrespuesta.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// A text parameter in the parameters cache.
void cacheTextParam(std::string_view name, std::string_view value) {
  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.type = "STRING";
  entry.textValue = std::string(value);
  XPARAM.Add(entry);
}

class ServerSideRateImportTest : public RateRollTest {
 protected:
  void SetUp() override {
    RateRollTest::SetUp();
    server_ = (folder_ / "server").string();
    fs::create_directories(server_);
    fs::create_directories(folder_ / "descargas");
    addRetentionType({"PIBSFE", "Percepción IIBB Santa Fe", "P", "C", "I", ""});
    addRetentionType({"RIBSFE", "Retención IIBB Santa Fe", "R", "P", "I", ""});
  }
  void TearDown() override {
    clearSystemSettings();
    RateRollTest::TearDown();
  }

  std::string rollNamed(const std::string& name, const std::vector<std::string>& lines) const {
    return writeRoll((folder_ / "descargas" / name).string(), lines);
  }
  // A run's copy is in the sub-folder the run took, the first free one.
  std::string copyOf(const std::string& folder, const std::string& name) const {
    return folder + "\\Importar\\Importacion_1\\" + name;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : messages(user_)) found.push_back(e.caption + ": " + e.text);
    return found;
  }
  // One opening of the window with the user's actions.
  void open(ServerSideRateImport& window, const std::function<void(ScriptedUser&)>& actions) {
    ScriptedUser script;
    actions(script);
    play(window, script);
  }

  std::string server_;
};

const std::vector<std::string> kArbaRoll = {
    "Regimen;Publicacion;Desde;Hasta;CUIT;Tipo;Alta;Cambio;Alicuota;Grupo",
    "P;25012024;01022024;29022024;20123456786;D;S;N;1,50;01",
    "R;25012024;01022024;29022024;20123456786;D;S;N;0,75;01",
    "P;25012024;01022024;29022024;30708451238;C;N;S;3,00;02",
    "",
    "P;25012024;01022024;29022024;27111111114;D;N;N;0,00;00",
};

TEST_F(ServerSideRateImportTest, TheChosenRollIsCopiedToTheServerAndItsRatesWrittenByTheDatabase) {
  cacheTextParam("RutaImportPadrones", server_);
  addClient(1, "20-12345678-6");
  addClient(2, "30708451238");
  addClient(3, "27111111114");
  addClient(4, "20999999990");  // not in the roll
  addClientRate(2, "PIBARBA", "2.5", "0.75");
  addClientRate(4, "PIBARBA", "4");
  addClientRate(1, "PIBCABA", "9");  // another code
  addSupplier(7, "20123456786");
  const std::string roll = rollNamed("Padron O'Brien.txt", kArbaRoll);

  ServerSideRateImport window(kArbaImportForm, kArbaImportKind);
  open(window, [&](ScriptedUser& u) {
    u.set("Loc:Tipo_Padron", "P").set("Loc:Id_Tipo_Reten", "PIBARBA").set("Loc:Id_Tipo_Reten_P", "RIBCABA");
    u.press("?LOOKUP:ARCHIVO").file(roll).press("&Procesar");
  });

  const std::string copy = copyOf(server_, "Padron O'Brien.txt");
  const std::string message = "Se importaron 4 líneas del padrón: percepción PIBARBA en 3 clientes.";
  EXPECT_EQ(texts(), (std::vector<std::string>{"Proceso: Se copio el archivo a " + copy + "|Presion Ok para continuar",
                                               "Proceso: Fin de Importación|" + message}));
  // Only the perception code went: the file's quote doubled in the statement,
  // its backslashes unchanged.
  EXPECT_EQ(GLO_QUERY, "EXEC QRT_AR_Padron_IIBB_Import  '{\"Id_Tipo_Reten\":\"\",\"Id_Tipo_Percep\":\"PIBARBA\","
                       "\"Archivo\":\"" + server_ + "\\Importar\\Importacion_1\\Padron O''Brien.txt\",\"Provincia\":\"1\","
                       "\"ModoDebug\":\"0\",}' ");
  // The run's copy went once the database had read it.
  EXPECT_TRUE(fs::is_empty(folder_ / "server" / "Importar"));
  // The roll is the code's whole list: client 4, no longer in it, loses its
  // rate; client 2 keeps its coefficient.
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|PIBARBA|1.5000|0.00000", "1|PIBCABA|9.0000|0.00000",
                                                     "2|PIBARBA|3.0000|0.75000",
                                                     "3|PIBARBA|0.0000|0.00000"}));
  EXPECT_TRUE(supplierRates().empty());
  EXPECT_EQ(sqlRows("SELECT CUIT, Id_Tipo_Reten, Porc FROM Ar_Padron_IIBB ORDER BY rowid"),
            (std::vector<std::string>{"20123456786|PIBARBA|1.50", "30708451238|PIBARBA|3.00",
                                      "27111111114|PIBARBA|0.00"}));
  // The run's status replaced the warning, and the answer closed the window.
  const std::string status = window.window().control(window.controlNamed("?STATUS")).text;
  EXPECT_EQ(status.rfind("Procesando Archivo ... iniciado a las ", 0), 0u) << status;
  EXPECT_FALSE(window.window().control(window.ProcesarButton).enabled);
  EXPECT_TRUE(window.window().isClosed());
  EXPECT_TRUE(user_.remaining().empty());
}

TEST_F(ServerSideRateImportTest, CityAndSantaFeRollsReachBothSidesAndSantaFeReplacesTheCodesRates) {
  cacheTextParam("RutaImportPadrones", server_);
  fs::create_directories(folder_ / "server" / "Importar");  // an existing folder is used as it is
  addClient(1, "20123456786");
  addSupplier(7, "30-70845123-8");
  addSupplier(8, "27111111114");  // not in the Santa Fe roll
  addSupplierRate(7, "RIBSFE", "5", "1.25");
  addSupplierRate(8, "RIBSFE", "1");
  addSupplierRate(8, "RIBCABA", "1");

  // The City: both codes, no kind of roll; the status goes to the message line.
  const std::string city = rollNamed("ARDJU008012024.txt", {
      "25012024;01022024;29022024;20123456786;D;S;N;1,50;0,50;01;01;PEREZ JUAN",
      "25012024;01022024;29022024;30708451238;C;N;N;3,00;2,00;02;02;\"ACME S.A.\"",
  });
  ServerSideRateImport caba(kCabaImportForm, kCabaImportKind);
  open(caba, [&](ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", city);
    u.press("&Procesar");
  });
  EXPECT_EQ(texts().back(),
            "Proceso: Fin de Importación|Se importaron 2 líneas del padrón: percepción PIBCABA en 1 clientes, "
            "retención RIBCABA en 1 proveedores.");
  EXPECT_EQ(caba.Loc_Mensaje.rfind("Procesando Archivo ... iniciado a las ", 0), 0u);
  EXPECT_EQ(clientRates(), std::vector<std::string>{"1|PIBCABA|1.5000|0.00000"});
  // Supplier 8 is not in the City's roll and loses its rate of that code.
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|RIBCABA|2.0000|0.00000", "7|RIBSFE|5.0000|1.25000",
                                                       "8|RIBSFE|1.0000|0.00000"}));

  // Santa Fe: the roll replaces every rate of the code; supplier 7 keeps
  // its coefficient across the replace.
  const std::string santaFe = rollNamed("padron_sf.txt", {"CUIT;Percepcion;Retencion", "30708451238;1.2;0.6"});
  ServerSideRateImport stafe(kStafeImportForm, kStafeImportKind);
  open(stafe, [&](ScriptedUser& u) {
    u.set("Loc:Tipo_Padron", "R").set("Loc:Id_Tipo_Reten_P", "RIBSFE").set("Loc:Archivo", santaFe);
    u.press("&Procesar");
  });
  EXPECT_NE(GLO_QUERY.find("\"Provincia\":\"12\",\"Inicializar\":\"1\",\"ModoDebug\":\"0\",}' "), std::string::npos);
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|RIBCABA|2.0000|0.00000", "7|RIBSFE|0.6000|1.25000"}));
}

// The City roll, straight through the database's import: each side from its
// own field, the "B" mark, and the titles line told from a bad first line.
TEST_F(ServerSideRateImportTest, TheCityRollGivesEachSideItsOwnRate) {
  addClient(1, "20123456786");
  addClient(2, "30708451238");
  addSupplier(7, "20123456786");
  addSupplier(8, "30708451238");
  addRetentionType({"IBCABA", "Percepción y retención IIBB CABA", "P", "A", "I", ""});
  const std::string file = (folder_ / "rol.txt").string();
  writeRoll(file, {"Publicacion;Desde;Hasta;CUIT;Tipo;Alta;Cambio;Percepcion;Retencion;G1;G2;Nombre",
                   "25012024;01022024;29022024;20123456786;D;S;N;1,50;0,50;01;01;PEREZ JUAN",
                   "25012024;01022024;29022024;30708451238;C;B;N;3,00;2,00;02;02;ACME"});
  // One code on both sides: the clients get the perception rate, the
  // suppliers the withholding rate, and the "B" line gives both 0.
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("IBCABA", "IBCABA", file, kCabaImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "0") << clip(XR.C6);
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|IBCABA|1.5000|0.00000", "2|IBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|IBCABA|0.5000|0.00000", "8|IBCABA|0.0000|0.00000"}));

  // A first line that is a data line with a bad CUIT is no titles line.
  writeRoll(file, {"25012024;01022024;29022024;2O123456786;D;S;N;1,50;0,50",
                   "25012024;01022024;29022024;30708451238;C;N;N;3,00;2,00"});
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("", "IBCABA", file, kCabaImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "3");
  EXPECT_EQ(clip(XR.C6), "Archivo " + file + ", línea 1: CUIT no válido \"2O123456786\". No se importó ningún registro.");
  // Santa Fe's titles line has a CUIT and rates that are no values.
  writeRoll(file, {"CUIT;Percepcion;Retencion", "20-12345678-6;2;1"});
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("IBCABA", "", file, kStafeImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "0") << clip(XR.C6);
  writeRoll(file, {"2012345678;2;1", "20-12345678-6;2;1"});
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("IBCABA", "", file, kStafeImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "3");
  EXPECT_EQ(clientRates(), (std::vector<std::string>{"1|IBCABA|1.5000|0.00000", "2|IBCABA|0.0000|0.00000"}));
  EXPECT_EQ(supplierRates(), (std::vector<std::string>{"7|IBCABA|1.0000|0.00000"}));
}

TEST_F(ServerSideRateImportTest, ABadLineIsNamedWithItsFileAndLineAndNothingIsApplied) {
  addClient(1, "20123456786");
  addClientRate(1, "PIBARBA", "2");
  addPadronRow("20123456786", "PIBARBA", "2");
  cacheTextParam("RutaImportPadrones", "  ");
  const std::string installation = (folder_ / "instalacion").string();
  fs::create_directories(installation);
  setSystemSetting("Instalar", "Origen", installation);
  std::vector<std::string> lines = kArbaRoll;
  lines.push_back("P;25012024;01022024;29022024;30708451238;C;N;S;1,5x;02");
  const std::string roll = rollNamed("padron.txt", lines);

  ServerSideRateImport window(kArbaImportForm, kArbaImportKind);
  open(window, [&](ScriptedUser& u) {
    u.set("Loc:Tipo_Padron", "P").set("Loc:Id_Tipo_Reten", "PIBARBA").set("Loc:Archivo", roll).press("&Procesar");
  });

  // The folder "Importar" was made in the installation folder.
  const std::string copy = copyOf(installation, "padron.txt");
  EXPECT_TRUE(fs::is_directory(folder_ / "instalacion" / "Importar"));
  ASSERT_EQ(texts().size(), 2u) << ::testing::PrintToString(texts());
  EXPECT_EQ(texts()[1], "Proceso: Fin de Importación|Error 3|Archivo " + copy +
                            ", línea 7: alícuota de percepción no válida \"1,5x\". "
                            "No se importó ningún registro.");
  EXPECT_EQ(messages(user_)[1].icon, MessageIcon::Information);
  EXPECT_EQ(clientRates(), std::vector<std::string>{"1|PIBARBA|2.0000|0.00000"});
  EXPECT_EQ(sqlRows("SELECT CUIT, Id_Tipo_Reten, Porc FROM Ar_Padron_IIBB"),
            std::vector<std::string>{"20123456786|PIBARBA|2.00"});
  EXPECT_TRUE(window.window().isClosed());
}

// What the database answers to one roll of a province, through the window's
// statement.
TEST_F(ServerSideRateImportTest, TheDatabaseRefusesWhatIsNoLineOfTheProvincesRoll) {
  addClient(1, "20123456786");
  addClientRate(1, "PIBCABA", "2");
  const std::string file = (folder_ / "rol.txt").string();
  auto at = [&](int line, const std::string& reason) {
    return "Archivo " + file + ", línea " + std::to_string(line) + ": " + reason +
           ". No se importó ningún registro.";
  };
  const std::string good = "01012024;01012024;31012024;20123456786;D;S;N;1,00;1,00;0;0;X";
  struct Case {
    const char* what;
    ServerSideImportKind kind;
    std::string perception, withholding;
    std::vector<std::string> lines;
    std::string code, message;
  } cases[] = {
      {"a short CUIT", kCabaImportKind, "PIBCABA", "", {good, "01;01;01;2012345678;D;S;N;1;1"}, "3",
       at(2, "CUIT no válido \"2012345678\"")},
      {"too few fields", kCabaImportKind, "PIBCABA", "", {good, "01;01;01;20123456786;D;S;N;1"}, "3",
       at(2, "tiene 8 campos y las líneas del padrón tienen al menos 9")},
      {"three decimals", kCabaImportKind, "PIBCABA", "", {good, "01;01;01;20123456786;D;S;N;1,25;1,255"}, "3",
       at(2, "alícuota de retención no válida \"1,255\"")},
      {"a regime that is neither", kArbaImportKind, "PIBCABA", "", {"X;1;1;1;20123456786;D;S;N;1,00;0"}, "3",
       at(1, "el régimen (campo 1) debe ser P o R y es \"X\"")},
      {"titles after the first line", kStafeImportKind, "PIBCABA", "", {"20123456786;1;1", "CUIT;P;R"}, "3",
       at(2, "CUIT no válido \"CUIT\"")},
      {"no line for the code", kArbaImportKind, "PIBCABA", "", {"R;1;1;1;20123456786;D;S;N;1,00;0"}, "4",
       "El archivo " + file + " no contiene ninguna alícuota para el código de percepción PIBCABA: no se importó "
       "ningún registro."},
      {"an unknown code", kCabaImportKind, "PIBCABA", "NOEXISTE", {good}, "6",
       "El código NOEXISTE no existe en los tipos de retención: no se importó ningún registro."},
      {"both codes blank", kCabaImportKind, "", "", {good}, "1",
       "No se indicó el código de percepción ni el de retención: no se importó ningún registro."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeRoll(file, c.lines);
    ASSERT_EQ(XRESP_ROWSET(padronImportStatement(c.withholding, c.perception, file, c.kind)), 0);
    EXPECT_EQ(clip(XR.C1), c.code);
    EXPECT_EQ(clip(XR.C6), c.message);
  }
  EXPECT_EQ(clientRates(), std::vector<std::string>{"1|PIBCABA|2.0000|0.00000"});

  // A missing file is named too.
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("", "PIBCABA", file + ".no", kCabaImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "2");
  EXPECT_EQ(clip(XR.C6), "No se pudo leer el archivo " + file + ".no: No such file or directory.");

  // An editor's byte-order mark before the first line is no part of it: the
  // first party is read, not passed over as the titles.
  ASSERT_EQ(writeFileBytes(file, "\xEF\xBB\xBFP;25012024;01022024;29022024;20123456786;D;S;N;1,50;01\r\n"), 0);
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("", "PIBCABA", file, kArbaImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "0") << clip(XR.C6);
  EXPECT_EQ(clientRates(), std::vector<std::string>{"1|PIBCABA|1.5000|0.00000"});
}

// The database's copy goes in by batches of rows: a copy row refused in a
// full batch or among the last rows fails the import, and nothing stays.
TEST_F(ServerSideRateImportTest, ACopyRowTheDatabaseRefusesLeavesEveryTableAsItWas) {
  addClient(1, "20000000007");
  addClientRate(1, "PIBARBA", "2");
  addPadronRow("20000000007", "PIBARBA", "2");
  const std::string file = (folder_ / "rol.txt").string();
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i)
    lines.push_back("P;25012024;01022024;29022024;" + std::to_string(20000000000LL + i * 7) + ";D;N;N;1,00;01");
  writeRoll(file, lines);
  for (const int refused : {40, 99}) {
    SCOPED_TRACE(refused);
    executeRaw("DROP TRIGGER IF EXISTS refuse_copy");
    executeRaw("CREATE TRIGGER refuse_copy BEFORE INSERT ON Ar_Padron_IIBB WHEN NEW.CUIT = '" +
               std::to_string(20000000000LL + refused * 7) + "' BEGIN SELECT RAISE(ABORT, 'copia bloqueada'); END");
    ASSERT_EQ(XRESP_ROWSET(padronImportStatement("", "PIBARBA", file, kArbaImportKind)), 0);
    EXPECT_EQ(clip(XR.C1), "5");
    EXPECT_EQ(clip(XR.C6), "No se pudo guardar el padrón; no se importó ningún registro. copia bloqueada");
    EXPECT_EQ(clientRates(), std::vector<std::string>{"1|PIBARBA|2.0000|0.00000"});
    EXPECT_EQ(sqlRows("SELECT CUIT, Id_Tipo_Reten, Porc FROM Ar_Padron_IIBB"),
              std::vector<std::string>{"20000000007|PIBARBA|2.00"});
  }
  executeRaw("DROP TRIGGER refuse_copy");
  ASSERT_EQ(XRESP_ROWSET(padronImportStatement("", "PIBARBA", file, kArbaImportKind)), 0);
  EXPECT_EQ(clip(XR.C1), "0") << clip(XR.C6);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Ar_Padron_IIBB"), 100);
}

TEST_F(ServerSideRateImportTest, ARunRefusedBeforeTheCallLeavesTheWindowOpenAndNothingCopied) {
  cacheTextParam("RutaImportPadrones", server_);
  const std::string roll = rollNamed("padron.txt", kArbaRoll);
  struct Case {
    const char* what;
    std::function<void(ScriptedUser&)> actions;
    std::string shown;
  } cases[] = {
      {"a code with a double quote",
       [&](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "PIB\"X").set("Loc:Archivo", roll).press("&Procesar"); },
       "Error: El código PIB\"X contiene comillas dobles (\") y no puede enviarse a la importación."},
      {"no file chosen",
       [&](ScriptedUser& u) { u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", "").press("&Procesar"); },
       ": Imposible copiar el archivo a la carpeta Importar en el servidor"},
      {"a file that is missing",
       [&](ScriptedUser& u) {
         u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", roll + ".no").press("&Procesar");
       },
       ": Imposible copiar el archivo a la carpeta Importar en el servidor"},
      {"a file name the database cannot be passed",
       [&](ScriptedUser& u) {
         u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Archivo", server_ + "/pa\"dron.txt").press("&Procesar");
       },
       "Error: El archivo " + server_ + "/pa\"dron.txt no puede pasarse a la base de datos: contiene comillas "
       "dobles (\"), que cortarían el nombre en el texto que recibe la base de datos."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLO_QUERY.clear();
    ServerSideRateImport window(kCabaImportForm, kCabaImportKind);
    open(window, c.actions);
    EXPECT_EQ(texts(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(window.window().control(window.ProcesarButton).enabled);
    EXPECT_TRUE(GLO_QUERY.empty());
  }
  EXPECT_TRUE(!fs::exists(folder_ / "server" / "Importar") || fs::is_empty(folder_ / "server" / "Importar"));
}

}  // namespace
}  // namespace tolv
