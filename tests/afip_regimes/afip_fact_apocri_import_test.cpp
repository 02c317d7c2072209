// Afip_Fact_Apocri:Import run as a person runs it: the list chosen in the
// file dialog, "&Procesar", the boxes answered; the copy in the server's
// import folder and the rows the database's stored procedure loaded from it.
// The stored procedure's own checks of the list (a table of good and bad
// lines) are run here too, through the statement the window sends.
#include "afip_regimes/afip_fact_apocri_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv::db {
// The stored procedure's registration, to put it back after a test replaced it.
void registerFactApocrifasImport();
}  // namespace tolv::db

namespace tolv {
namespace {

namespace fs = std::filesystem;

const std::string kList =
    "CUIT;Fecha Condición Apócrifo;Fecha de Publicación\r\n"
    "20-12345678-6;15/01/2024;20/01/2024\r\n"
    "30708451238;2024-02-01;\r\n"
    "\r\n"
    "27111111114;20240305;20240310\r\n";
const std::vector<std::string> kLoaded = {"20123456786|2024-01-15|2024-01-20", "27111111114|2024-03-05|2024-03-10",
                                          "30708451238|2024-02-01|"};
const std::string kLoadedMessage = "Se importaron 3 registros del padrón de facturas apócrifas.";

// The installation folder "server" of the test's folder, and AFIP's list in
// its "descargas" folder.
class AfipFactApocriImportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    server_ = (folder_ / "server").string();
    fs::create_directories(server_);
    setSystemSetting("Instalar", "Origen", server_);
    fs::create_directories(folder_ / "descargas");
    list_ = (folder_ / "descargas" / "apocrifos.txt").string();
    writeList(list_, kList);
  }

  void TearDown() override {
    clearSystemSettings();
    ProcedureTest::TearDown();
  }

  static void writeList(const std::string& path, const std::string& text) {
    ASSERT_EQ(writeFileBytes(path, utf8ToCp1252(text)), 0) << path;
  }
  static std::vector<std::string> loaded() {
    return sqlRows("SELECT CUIT, Fecha_Apocrifo, Fecha_Publicacion FROM Ar_Fact_Apocrifas ORDER BY CUIT");
  }
  // Where the copy of a file of that name lands, as the system spells it.
  // A run's copy is in the sub-folder the run took, the first free one.
  std::string copyOf(const std::string& name, int run = 1) const {
    return server_ + "\\Importar\\Importacion_" + std::to_string(run) + "\\" + name;
  }
  // What the import folder holds once the runs are over.
  std::vector<std::string> importFolder() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(server_ + "/Importar"))
      found.push_back(fs::relative(entry.path(), server_ + "/Importar").string());
    std::sort(found.begin(), found.end());
    return found;
  }

  // One call: the user's actions, with the import parameter at `parameter`.
  void runImport(AfipFactApocriImport& procedure, const std::function<void(ScriptedUser&)>& actions,
                 int32_t parameter = 1) {
    tolv::testing::cacheParam("Afip_Fact_Apocri", parameter);
    run(procedure, actions, false);
  }
  void runImport(const std::function<void(ScriptedUser&)>& actions, int32_t parameter = 1) {
    AfipFactApocriImport procedure;
    runImport(procedure, actions, parameter);
  }
  // The file typed into the entry, then "&Procesar".
  static std::function<void(ScriptedUser&)> process(const std::string& file) {
    return [file](ScriptedUser& user) { user.set("Loc:Archivo", file).press("&Procesar"); };
  }
  std::vector<TranscriptEntry> shown() const { return messages(user_); }
  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : shown()) found.push_back(e.caption + ": " + e.text);
    return found;
  }

  std::string server_;
  std::string list_;
};

TEST_F(AfipFactApocriImportTest, TheChosenListIsCopiedToTheServerAndLoadedByTheDatabase) {
  AfipFactApocriImport procedure;
  runImport(procedure, [&](ScriptedUser& user) { user.press("?LookupFile").file(list_).press("&Procesar"); });

  std::vector<TranscriptEntry> boxes = shown();
  ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(texts());
  EXPECT_EQ(boxes[0].caption, "Proceso");
  EXPECT_EQ(boxes[0].text, "Se copio el archivo a " + copyOf("apocrifos.txt") + "|Presion Ok para continuar");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Tick);
  EXPECT_EQ(boxes[1].caption, "Proceso");
  EXPECT_EQ(boxes[1].text, "Fin de Importación|" + kLoadedMessage);
  EXPECT_EQ(boxes[1].icon, MessageIcon::Tick);
  // The dialog, its title and the statement the window sent.
  bool asked = false;
  for (const TranscriptEntry& e : user_.transcript())
    if (e.kind == TranscriptEntry::Kind::File) asked = e.caption == "Elegir Padrón" && e.result == list_;
  EXPECT_TRUE(asked);
  EXPECT_EQ(GLO_QUERY, "EXEC QRT_AR_Fact_Apocrifas_Import  '{\"Archivo\":\"" + copyOf("apocrifos.txt") +
                           "\",\"ModoDebug\":\"0\",}' ");
  EXPECT_EQ(loaded(), kLoaded);
  // The run's copy goes once the database has read it.
  EXPECT_EQ(importFolder(), std::vector<std::string>{});
  // The answer closed the window; nothing of the script was left over.
  EXPECT_TRUE(procedure.window().isClosed());
  EXPECT_TRUE(user_.remaining().empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);

  // The next call opens with the same file.
  AfipFactApocriImport next;
  runImport(next, {});
  EXPECT_EQ(next.Loc_Archivo, list_);
}

TEST_F(AfipFactApocriImportTest, ABadLineIsNamedWithItsFileAndNothingOfTheListIsLoaded) {
  // What an earlier import left stays as it was.
  SQLODBCCLASS sql;
  ASSERT_EQ(sql.EXEC("INSERT INTO Ar_Fact_Apocrifas (CUIT, Fecha_Apocrifo) VALUES ('20999999990', '2023-12-01')"), 0);
  writeList(list_, "20-12345678-6;15/01/2024;20/01/2024\r\n30708451238;31/02/2024;\r\n");
  runImport(process(list_));

  std::vector<std::string> found = texts();
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[1], "Proceso: Fin de Importación|Error 3|Archivo " + copyOf("apocrifos.txt") +
                          ", línea 2: fecha de condición de apócrifo no válida \"31/02/2024\". "
                          "No se importó ningún registro.");
  EXPECT_EQ(shown()[1].icon, MessageIcon::Information);
  EXPECT_EQ(loaded(), std::vector<std::string>{"20999999990|2023-12-01|"});
}

// The stored procedure's answer to one list, through the window's statement.
struct Answer {
  std::string code;
  std::string message;
};
Answer answerFor(const std::string& path) {
  EXPECT_EQ(XRESP_ROWSET(fact_apocri::importStatement(path)), 0) << lastDataError().engineMessage;
  return {XR.C1, XR.C2};
}

TEST_F(AfipFactApocriImportTest, TheDatabaseRefusesEveryLineThatIsNoIssuerOfTheList) {
  const std::string file = (folder_ / "lista.txt").string();
  auto at = [&](int line, const std::string& reason) {
    return "Archivo " + file + ", línea " + std::to_string(line) + ": " + reason + ". No se importó ningún registro.";
  };
  const std::string good = "20123456786;15/01/2024;20/01/2024\n";
  struct Case {
    const char* what;
    std::string text;
    std::string code;
    std::string message;  // empty: loaded
  } cases[] = {
      {"a short CUIT", good + "2012345678;15/01/2024;\n", "3", at(2, "CUIT no válido \"2012345678\"")},
      {"a CUIT with a letter on the first line", "2O123456786;15/01/2024;\n", "3",
       at(1, "CUIT no válido \"2O123456786\"")},
      {"titles after the first line", good + "CUIT;Fecha;Publicación\n", "3", at(2, "CUIT no válido \"CUIT\"")},
      {"no date", good + "30708451238;;\n", "3", at(2, "fecha de condición de apócrifo no válida \"\"")},
      {"a day that is not in the calendar", good + "30708451238;2024-02-30;\n", "3",
       at(2, "fecha de condición de apócrifo no válida \"2024-02-30\"")},
      {"a bad publication date", good + "30708451238;01/02/2024;ayer\n", "3",
       at(2, "fecha de publicación no válida \"ayer\"")},
      {"one column", good + "30708451238\n", "3",
       at(2, "se esperaban 3 columnas (CUIT, fecha de condición de apócrifo, fecha de publicación) y hay 1")},
      {"four columns", good + "30708451238;01/02/2024;02/02/2024;x\n", "3",
       at(2, "se esperaban 3 columnas (CUIT, fecha de condición de apócrifo, fecha de publicación) y hay 4")},
      {"line numbers count blank lines", good + "\n\n30708451238;1/2/24;\n", "3",
       at(4, "fecha de condición de apócrifo no válida \"1/2/24\"")},
      {"only titles", "CUIT;Fecha;Publicación\r\n\r\n", "4",
       "El archivo " + file + " no contiene ningún registro; el padrón no se modificó."},
      {"an empty file", "", "4", "El archivo " + file + " no contiene ningún registro; el padrón no se modificó."},
      {"commas, tabs, quotes, LF endings and no end on the last line",
       "\"20-12345678-6\",\"15/01/2024\",\"20/01/2024\"\n30708451238\t1/2/2024\t\n27111111114 ; 20240305 ; 20240310", "0",
       ""},
      {"a line repeated word for word", good + good + "30708451238;01/02/2024;\n", "0", ""},
      // The list is read a bounded line at a time: a line without end is
      // refused where it passes the limit, never held whole.
      {"a line past 4000 characters", good + std::string(5000, '2') + "\n", "3",
       at(2, "tiene más de 4000 caracteres")},
      {"CR alone as the line end", "20123456786;15/01/2024;20/01/2024\r30708451238;01/02/2024;\r", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeList(file, c.text);
    Answer answer = answerFor(file);
    EXPECT_EQ(answer.code, c.code);
    if (!c.message.empty()) {
      EXPECT_EQ(answer.message, c.message);
    }
  }
  // The last good list replaced the first: one row per issuer and date.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"20123456786|2024-01-15|2024-01-20", "30708451238|2024-02-01|"}));
  // An editor's byte-order mark is no part of the first CUIT.
  ASSERT_EQ(writeFileBytes(file, "\xEF\xBB\xBF" + good), 0);
  EXPECT_EQ(answerFor(file).code, "0") << answerFor(file).message;

  // A row the database refuses halfway leaves the stored list as it was.
  std::unique_ptr<db::Statement> trigger = threadConnection()->prepare(
      "CREATE TRIGGER refuse BEFORE INSERT ON Ar_Fact_Apocrifas WHEN NEW.CUIT = '27111111114'"
      " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
  ASSERT_TRUE(trigger) << threadConnection()->lastError().message;
  trigger->step();
  ASSERT_FALSE(trigger->failed()) << trigger->error().message;
  writeList(file, "20111111112;01/03/2024;\n27111111114;01/03/2024;\n");
  Answer refused = answerFor(file);
  EXPECT_EQ(refused.code, "5");
  EXPECT_NE(refused.message.find("fila rechazada"), std::string::npos) << refused.message;
  EXPECT_EQ(loaded(), (std::vector<std::string>{"20123456786|2024-01-15|2024-01-20"}));  // the list with the mark

  Answer missing = answerFor((folder_ / "no_such_file.txt").string());
  EXPECT_EQ(missing.code, "2");
  EXPECT_EQ(missing.message,
            "No se pudo leer el archivo " + (folder_ / "no_such_file.txt").string() + ": No such file or directory.");
  ASSERT_EQ(XRESP_ROWSET("EXEC QRT_AR_Fact_Apocrifas_Import '{\"ModoDebug\":\"0\"}'"), 0);
  EXPECT_EQ(clip(XR.C1), "1");
}

TEST_F(AfipFactApocriImportTest, WithoutTheParameterTheCopyIsMadeButNothingIsLoaded) {
  for (int32_t parameter : {0, 2}) {
    SCOPED_TRACE(parameter);
    XPARAM.Clear();
    tolv::testing::cacheParam("LockTimeOut", 0);
    tolv::testing::cacheParam("Idioma", 0);
    AfipFactApocriImport procedure;
    runImport(procedure, process(list_), parameter);
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Proceso: Se copio el archivo a " + copyOf("apocrifos.txt") + "|Presion Ok para continuar",
                           "ATENCION: Si desea Importar el Padrón de Facturas Apócrifas debe configurar el parámetro "
                           "Afip_Fact_Apocri (actualmente no se encuentra configurado)."}));
    EXPECT_EQ(shown()[1].icon, MessageIcon::Stop);
    EXPECT_EQ(importFolder(), std::vector<std::string>{});  // the copy went with the run
    EXPECT_EQ(loaded(), std::vector<std::string>{});
    // The window stayed open for another try, the button enabled.
    EXPECT_TRUE(procedure.window().control(AfipFactApocriImport::kProcesarButton).enabled);
    EXPECT_EQ(procedure.Loc_Mensaje, "");
  }
}

TEST_F(AfipFactApocriImportTest, AFileThatCannotBeCopiedIsToldAndTheWindowStaysOpen) {
  fs::create_directories(folder_ / "carpeta");
  const std::string notCopied = ": Imposible copiar el archivo a la carpeta Importar en el servidor";
  const std::string quoted = (folder_ / "descargas" / "a\"b.txt").string();
  struct Case {
    const char* what;
    std::string file;
    std::string shown;
  } cases[] = {
      {"no file chosen", "", notCopied},
      {"a file that is not there", (folder_ / "descargas" / "otro.txt").string(), notCopied},
      {"a folder", (folder_ / "carpeta").string(), notCopied},
      {"a name that climbs out of the folder", list_ + "/..",
       "Error: El archivo " + list_ + "/.. no puede pasarse a la base de datos: no es el nombre de un archivo."},
      {"a name the call cannot carry", quoted,
       "Error: El archivo " + quoted + " no puede pasarse a la base de datos: contiene comillas dobles (\"), que "
       "cortarían el nombre en el texto que recibe la base de datos."},
  };
  writeList(quoted, kList);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AfipFactApocriImport procedure;
    runImport(procedure, process(c.file));
    EXPECT_EQ(texts(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(procedure.window().control(AfipFactApocriImport::kProcesarButton).enabled);
  }
  // Nothing reached the import folder, nor anything beside it.
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(server_ + "/Importar")) copies.push_back(entry.path().string());
  EXPECT_EQ(copies, std::vector<std::string>{});
  EXPECT_EQ(loaded(), std::vector<std::string>{});
}

TEST_F(AfipFactApocriImportTest, AnImportFolderThatCannotBeMadeIsTold) {
  // The installation folder is a file: no folder can be made inside it.
  writeList((folder_ / "not_a_folder").string(), "x");
  setSystemSetting("Instalar", "Origen", (folder_ / "not_a_folder").string());
  runImport(process(list_));
  EXPECT_EQ(texts(), std::vector<std::string>{": Imposible crear la carpeta Importar en el servidor"});

  // Without the setting nothing is made at the root of the file system.
  for (const char* origin : {"", "   "}) {
    SCOPED_TRACE(origin);
    setSystemSetting("Instalar", "Origen", origin);
    runImport(process(list_));
    EXPECT_EQ(texts(), std::vector<std::string>{": Imposible crear la carpeta Importar en el servidor|No está "
                                                "configurada la carpeta de instalación del sistema (Instalar, Origen)."});
  }
  clearSystemSettings();
  runImport(process(list_));
  EXPECT_EQ(texts().size(), 1u);
  EXPECT_EQ(loaded(), std::vector<std::string>{});
}

TEST_F(AfipFactApocriImportTest, TheDatabaseReadsTheCopyThisRunMadeWhateverElseTheFolderHolds) {
  // An installation folder with an apostrophe; a list chosen with the
  // system's own separators. Another user's run of a list of the same name
  // holds the first sub-folder, and an older copy lies in the folder itself:
  // the database reads neither ("old list" would be refused at its line 1).
  server_ = (folder_ / "Tolv's server").string();
  fs::create_directories(server_ + "/Importar/Importacion_1");
  setSystemSetting("Instalar", "Origen", server_);
  writeList(copyOf("apocrifos.txt", 1), "old list\r\n");
  writeList(server_ + "/Importar/apocrifos.txt", "old list\r\n");
  std::string chosen = list_;
  for (char& ch : chosen)
    if (ch == '/') ch = '\\';
  runImport(process(chosen));
  EXPECT_EQ(texts().front(), "Proceso: Se copio el archivo a " + copyOf("apocrifos.txt", 2) + "|Presion Ok para continuar");
  EXPECT_NE(GLO_QUERY.find("Tolv''s server\\Importar\\Importacion_2\\apocrifos.txt"), std::string::npos) << GLO_QUERY;
  EXPECT_EQ(texts().back(), "Proceso: Fin de Importación|" + kLoadedMessage);
  EXPECT_EQ(loaded(), kLoaded);
  // The other run's copy is as it was; this run's is gone.
  EXPECT_EQ(readFileBytes(copyOf("apocrifos.txt", 1)), std::optional<std::string>("old list\r\n"));
  EXPECT_EQ(importFolder(), (std::vector<std::string>{"Importacion_1", "Importacion_1/apocrifos.txt", "apocrifos.txt"}));

  // A list chosen inside the import folder is copied whole, and stays.
  writeList(server_ + "/Importar/apocrifos.txt", kList);
  runImport(process(server_ + "\\Importar\\apocrifos.txt"));
  EXPECT_EQ(texts().back(), "Proceso: Fin de Importación|" + kLoadedMessage);
  EXPECT_EQ(readFileBytes(server_ + "/Importar/apocrifos.txt"), readFileBytes(list_));
}

TEST_F(AfipFactApocriImportTest, AStatementThatDoesNotAnswerIsToldAndTheButtonStaysDisabled) {
  db::registerStoredProcedure("QRT_AR_Fact_Apocrifas_Import",
                              [](db::ProcedureCall&) { return db::EngineError{50000, "sin espacio en el servidor"}; });
  struct Restore {
    ~Restore() { db::registerFactApocrifasImport(); }
  } restore;
  AfipFactApocriImport procedure;
  runImport(procedure, process(list_));
  std::vector<std::string> found = texts();
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[1].rfind("Error: No se pudo ejecutar la importación del padrón.|", 0), 0u) << found[1];
  EXPECT_NE(found[1].find("sin espacio en el servidor"), std::string::npos) << found[1];
  EXPECT_FALSE(procedure.window().control(AfipFactApocriImport::kProcesarButton).enabled);
  EXPECT_EQ(procedure.Loc_Mensaje, "Procesando Archivo ... iniciado a las 10:30:00");
}

TEST(AfipFactApocriCopyPath, TheCopyTakesTheChosenFilesNameAndExtension) {
  struct Case {
    std::string chosen;
    std::optional<std::string> copy;
  } cases[] = {
      {"C:\\Descargas\\Apocrifos.TXT", "S:\\Tolv\\Importar\\Apocrifos.TXT"},
      {"/home/ana/lista.txt  ", "S:\\Tolv\\Importar\\lista.txt"},
      {"C:lista", "S:\\Tolv\\Importar\\lista"},
      {"lista.txt", "S:\\Tolv\\Importar\\lista.txt"},
      {"..\\..\\etc\\passwd", "S:\\Tolv\\Importar\\passwd"},
      {"C:\\Descargas\\", std::nullopt},
      {"C:\\Descargas\\..", std::nullopt},
      {"a\tb.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(fact_apocri::copyPath("S:\\Tolv\\Importar", c.chosen), c.copy);
  }
}

}  // namespace
}  // namespace tolv
