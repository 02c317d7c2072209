// The host command end to end: `tolv procedures`, `tolv run` and its
// refusals, each run as a separate process in a folder of its own; and the
// library's C interface loaded the way the host loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of the command left behind, copied out of its two redirect files, so an earlier
// result stays usable after later runs overwrite those files.
struct Outcome {
  // The exit code of a process that ended normally; -1 stands for a run that never started or did
  // not exit by itself, so a crash cannot pass for a refusal with code 1 or 2.
  int status = -1;
  std::string out;
  std::string err;
};

// Makes one shell word of any text. Inside single quotes the shell leaves everything alone but the
// quote itself, so that one closes the quoting, adds an escaped quote and reopens: it's becomes
// 'it'\''s'. SQL with quoted values, "&Procesar" and "?LOOKUP:ARCHIVO" thus arrive unchanged, and
// an empty argument still counts as one.
std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// Reads in binary so that line ends and single-byte accents can be compared as written. A file
// that cannot be opened gives an empty string and no failure; a test that depends on the file
// being there needs expected text or an exists check.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a folder that acts as the command's current directory, so databases, scripts and
// output under relative names stay apart from those of other tests.
class HostCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs of the test program apart, the test name keeps the tests
    // of one process apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("tolv-host-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run can leave a folder behind, and process ids come round again; starting from
    // nothing matters to the tests that check that tolv.db was not created.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A database t.db in the test's folder with these rows.
  void makeDatabase(const std::vector<std::string>& rows) const {
    // init comes first because it creates the tables the rows go into. The rows then run in order,
    // one process for each. A failed ASSERT leaves only this helper, not the calling test, which
    // goes on with what the database holds so far.
    ASSERT_EQ(tolv({"init", "--db", "t.db"}).status, 0);
    for (const std::string& row : rows) ASSERT_EQ(tolv({"sql", "--db", "t.db", row}).status, 0) << row;
  }
  // TEMP points at the test's folder while it lives, so the exports land
  // in its Norvalis folder.
  class TempHere {
   public:
    // Changes the environment of the test process itself, which the commands started afterwards
    // inherit. folder_ was worked out in SetUp, before this, so it does not move.
    explicit TempHere(const std::filesystem::path& folder) {
      const char* temp = std::getenv("TEMP");
      // Keeps "not set" apart from "set to empty", so the destructor can put back exactly the
      // earlier state.
      saved_ = temp ? std::optional<std::string>(temp) : std::nullopt;
      ::setenv("TEMP", folder.c_str(), 1);
    }
    // Runs at the end of the test body, before TearDown removes the folder TEMP points at. The
    // casts to void give both branches one type and drop the results.
    ~TempHere() { saved_ ? (void)::setenv("TEMP", saved_->c_str(), 1) : (void)::unsetenv("TEMP"); }

   private:
    std::optional<std::string> saved_;
  };

  // Runs the command in the test's folder.
  Outcome tolv(const std::vector<std::string>& args) const {
    // The cd makes relative names, including the two redirect targets below, refer to the test's
    // folder; && keeps the command from running elsewhere if the cd fails. TOLV_HOST is resolved
    // after the cd, so a relative path there would be looked up from the test's folder.
    std::string command = "cd " + quoted(folder_.string()) + " && " + quoted(TOLV_HOST);
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " >out.txt 2>err.txt";
    Outcome outcome;
    int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512
    // and must be unpacked.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files are replaced by the next call, so they are read before returning.
    outcome.out = slurp(folder_ / "out.txt");
    outcome.err = slurp(folder_ / "err.txt");
    return outcome;
  }

  // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the statement, so
  // the text is on disk before a command reads it. A name with a folder in it, such as
  // "base/tolv.ini", needs that folder to exist already.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  std::filesystem::path folder_;
};

TEST_F(HostCommand, ProceduresListsTheExportedEntries) {
  Outcome listed = tolv({"procedures"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // The newline in the searched text makes the name end its line, so a longer name that starts the
  // same way does not match.
  EXPECT_NE(listed.out.find("TOLV:INIT\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("TOLV:KILL\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.err, "");
  // A surplus argument is refused, not ignored.
  EXPECT_NE(tolv({"procedures", "extra"}).status, 0);
}

TEST_F(HostCommand, RunningANameThatIsNotExportedFailsClearlyAndTouchesNothing) {
  Outcome run = tolv({"run", "Export:NoExiste", "--set", "Loc:FechaDesde=2024-01-31"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("\"Export:NoExiste\" is not an exported procedure"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  // No --db was given, so a run that got as far as its database would have left tolv.db here; its
  // absence shows the name is looked up first.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "tolv.db"));
}

TEST_F(HostCommand, BadArgumentsAreRefusedBeforeAnythingRuns) {
  // The faulty line is the third and the second is blank: the expected "bad.txt:3" holds only if
  // blank lines are counted too.
  write("bad.txt", "press 23\n\nfrobnicate 1\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;  // part of what stderr must say
  };
  const std::vector<Case> cases = {
      {{"run"}, "which procedure?"},
      {{"run", "TOLV:KILL", "--frob", "1"}, "unknown option \"--frob\""},
      {{"run", "TOLV:KILL", "--set", "Loc:Fecha"}, "--set needs NAME=VALUE"},
      {{"run", "TOLV:KILL", "--global", "=1"}, "--global needs NAME=VALUE"},
      {{"run", "TOLV:KILL", "--answer", "0"}, "--answer needs a button number"},
      {{"run", "TOLV:KILL", "--answer", "dos"}, "--answer needs a button number"},
      {{"run", "TOLV:KILL", "--press"}, "--press needs a value"},
      {{"run", "TOLV:KILL", "--key", "Ctrl+Nada"}, "--key"},
      {{"run", "TOLV:KILL", "--script", "missing.txt"}, "missing.txt"},
      {{"run", "TOLV:KILL", "--script", "bad.txt"}, "bad.txt:3"},
      {{"run", "TOLV:KILL", "otro"}, "unexpected argument \"otro\""},
  };
  for (const Case& c : cases) {
    Outcome run = tolv(c.args);
    std::string shown;
    // Failure messages carry the whole argument list, as the cases share one check.
    for (const std::string& a : c.args) shown += a + " ";
    // Exit code 2 is for a command line that cannot be used; a database that cannot be used gives
    // 1, as the next test shows.
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "-> " << run.err;
  }
  // One check after the loop is enough: the cases share the folder and none names a database, so a
  // single run that went too far would have left tolv.db.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "tolv.db"));
}

TEST_F(HostCommand, AnUnusableDatabaseIsRefused) {
  std::filesystem::create_directories(folder_ / "carpeta");
  write("roto.db", "esto no es una base de datos, aunque lo parezca por el nombre\n");
  // Three different ways to be unusable: a folder where a file is expected, a file whose content
  // is no database, and a path whose parent folders do not exist and are not created.
  for (const char* database : {"carpeta", "roto.db", "no/existe/la/carpeta/tolv.db"}) {
    Outcome run = tolv({"run", "TOLV:KILL", "--db", database});
    EXPECT_EQ(run.status, 1) << database;
    // The message must repeat the path as it was typed.
    EXPECT_NE(run.err.find(database), std::string::npos) << database << "-> " << run.err;
  }
}

TEST_F(HostCommand, CtrlOneInAProcedureWindowPrintsTheCopiedTextThenTheIdentityBox) {
  Outcome run = tolv({"run", "Export:RECE", "--key", "Ctrl+1"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The leading newline ties the match to the start of a line, so some other output line has to
  // come before it.
  const size_t copied = run.out.find("\nclipboard: Procedimiento: Export:RECE - Aplicación: TOLV\n");
  const size_t box = run.out.find(
      "\nmessage: Datos del procedimiento actual: Procedimiento: Export:RECE - Aplicación: TOLV"
      "|(copiado al portapapeles) -> 1\n");
  // Both positions must be known to be real before they are compared: npos is the largest size_t,
  // so with a missing box the order check below would hold by accident.
  ASSERT_NE(copied, std::string::npos) << run.out;
  ASSERT_NE(box, std::string::npos) << run.out;
  EXPECT_LT(copied, box);
}

TEST_F(HostCommand, ARunCreatesTheDefaultDatabaseAndSetsTheGlobals) {
  // Without --db the database is tolv.db in the current folder, created when absent. A known
  // global is set silently: both output streams stay empty.
  Outcome run = tolv({"run", "TOLV:KILL", "--global", "GLO:ID_EMPRESA=3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "tolv.db"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // Leftover script actions are reported on stderr but do not fail the run. The one --answer and
  // the one --pick make the 2 in the message.
  Outcome unused = tolv({"run", "TOLV:KILL", "--answer", "2", "--pick", "10"});
  EXPECT_EQ(unused.status, 0);
  EXPECT_NE(unused.err.find("2 scripted actions were not used"), std::string::npos) << unused.err;
  // A global that does not exist is a mistake in the command line, hence 2 and not 1.
  Outcome unknown = tolv({"run", "TOLV:KILL", "--global", "GLO:NO_EXISTE=3"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("GLO:NO_EXISTE"), std::string::npos) << unknown.err;
}

TEST_F(HostCommand, ThePerceptionsMadeExportRunsEveryDesignFromTheCommandLine) {
  // One sale is enough for the eight designs. Its dates lie inside the March range the runs ask
  // for, and its figures agree: 3.5 percent of 1000 is 35.
  makeDatabase({
      "INSERT INTO Empresas (Id_Empresa) VALUES (1)",
      // tolv init made LockTimeOut and Idioma.
      "INSERT INTO xParametros (Id_Parametro, Tipo_Dato, Valor_Integer) VALUES ('FACTURASB_ARBA', 'INTEGER', 1)",
      "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Id_Tributario, Letra, Id_Sucursal, Compromete_Factura, "
      "Compromete_Impuestos) VALUES ('FA', '01', 'A', 3, 1, 1)",
      "INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Tipo, Tipo_Imp, Id_Tributario) VALUES ('PIBBA', 'P', 'B', '902')",
      "INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Fecha, Periodo_Iva, Id_Estado_Cbte, Cuit, "
      "Imp_Gravado, Cotizacion) VALUES (1, 'FA', 12345, '2024-03-05', '2024-03-05', 2, '30712345678', 1000, 1)",
      "INSERT INTO Cbtes_Reten (Id_Trans, Id_Tipo_Reten, Fecha, Importe, Porc) VALUES (1, 'PIBBA', '2024-03-05', 35, 3.5)",
  });
  // Must outlive the runs below, since each of them takes TEMP from this process.
  TempHere temp(folder_);
  // Design 2 shows how the rows turn into text: Cuit 30712345678 becomes 30-71234567-8, then come
  // 05/03/2024 and FA, branch 3 as 0003, number 12345 as 00012345, the base as 000001000,00, the
  // perception as 00000035,00 and the letter A.
  struct Design {
    const char* formato;
    const char* file;
    // Only the start of the file is compared. An empty text matches any content, so those rows
    // rest on the exit status and the end box.
    const char* firstLine;
  } designs[] = {
      {"1", "Percep_IB.txt", "2029"},
      {"2", "Percep_IB.txt", "30-71234567-805/03/2024FA000300012345000001000,0000000035,00A"},
      {"3", "Percep_IB_StaFe.txt", "205/03/202403001A0003000000012345"},
      {"4", "Percep_IB.txt", "30-71234567-805/03/2024FA000300012345000001000,0000000035,0005/03/2024A"},
      {"5", "Percep_IB.txt", "00001,001,A,000300012345,30712345678,05/03/2024,000001000.00,003.50,000000035.00,650,921"},
      {"6", "Percep_IB_Salta.txt", ""},
      {"7", "Tucuman/Datos.txt", "202403058030712345678"},
      {"8", "Percep_IB_Entrerios.txt", ""},
  };
  for (const Design& d : designs) {
    // The designs run through the same checks; this puts the design number into each failure
    // message.
    SCOPED_TRACE(d.formato);
    Outcome run = tolv({"run", "Export:Percep_IB_Realizadas", "--db", "t.db", "--global", "GLO:ID_EMPRESA=1", "--set",
                        std::string("Loc:Formato=") + d.formato, "--set", "Loc:FechaDesde=2024-03-01", "--set",
                        "Loc:FechaHasta=2024-03-31"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The end box gives the bare file name, so for "Tucuman/Datos.txt" the text looked for is
    // "Datos.txt".
    EXPECT_NE(run.out.find("Archivo Generado: " + std::filesystem::path(d.file).filename().string()),
              std::string::npos)
        << run.out;
    // Several designs write Percep_IB.txt, one after another. Comparing from the first character
    // therefore also shows that a run replaces the earlier file and does not append to it.
    const std::string written = slurp(folder_ / "Norvalis" / d.file);
    EXPECT_EQ(written.substr(0, std::string(d.firstLine).size()), d.firstLine);
  }
}

TEST_F(HostCommand, TheWithholdingsMadeAndAgipExportsRunEveryDesignFromTheCommandLine) {
  // The payment has two numbers on purpose: the voucher is 55 and its withholding 4711. The
  // expected lines tell which one a design prints.
  makeDatabase({
      "INSERT INTO Empresas (Id_Empresa) VALUES (1)",
      // tolv init made LockTimeOut and Idioma.
      "INSERT INTO xParametros (Id_Parametro, Tipo_Dato, Valor_Integer) VALUES ('IB_REEMP_NRO_REC', 'INTEGER', 0)",
      "INSERT INTO xParametros (Id_Parametro, Tipo_Dato, Valor_String) VALUES ('REG_RETEN_AGIP', 'STRING', '029'), "
      "('REG_PERCEP_AGIP', 'STRING', '062')",
      "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Letra, Id_Sucursal, Compromete_Pagos, Compromete_Impuestos) "
      "VALUES ('OP', 'X', 3, 1, 1)",
      "INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Tipo, Tipo_Imp) VALUES ('IBR', 'R', 'B')",
      "INSERT INTO Proveedores (Id_Proveedor, Razon_Social, Cuit) VALUES (7, 'Proveedor', '20123456789')",
      "INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Fecha, Periodo_Iva, Id_Estado_Cbte, Cuit, "
      "Id_Proveedor) VALUES (1, 'OP', 55, '2024-03-05', '2024-03-05', 2, '20123456789', 7)",
      "INSERT INTO Cbtes_Reten (Id_Trans, Id_Tipo_Reten, Nro, Fecha, Importe, Porc, Imp_Base_Imponible) "
      "VALUES (1, 'IBR', 4711, '2024-03-05', 1234.5, 3.5, 35271.43)",
  });
  TempHere temp(folder_);
  // Formato=1 prints the voucher's number, 0003 and 000000000055; Formato=2 prints the
  // withholding's, 0003 and 00004711, followed by 1234.5 as 00001234,50. In the last row the 029
  // after the leading 1 is the value stored under REG_RETEN_AGIP.
  struct Design {
    const char* procedure;
    const char* option;
    const char* file;
    const char* firstLine;
  } designs[] = {
      {"Export:Reten_IB_Realizadas", "Loc:Formato=1", "Reten_IB.txt", "1   05/03/202403 0003000000000055"},
      {"Export:Reten_IB_Realizadas", "Loc:Formato=2", "Reten_IB.txt", "20-12345678-905/03/202400030000471100001234,50 "},
      {"Export:Reten_IB_Realizadas", "Loc:Formato=3", "Reten_IB_Realizadas_Tucuman/DATOS.txt",
       "202403058020123456789"},
      {"Export:Percep_IB_Realizadas_AGIP", "Loc:Criterio=1", "IB_AGIP.txt", "102905/03/202403 0003000000000055"},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(std::string(d.procedure) + " " + d.option);
    Outcome run = tolv({"run", d.procedure, "--db", "t.db", "--global", "GLO:ID_EMPRESA=1", "--set", d.option, "--set",
                        "Loc:FechaDesde=2024-03-01", "--set", "Loc:FechaHasta=2024-03-31"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Boxes go to stdout, so an error box can appear in a run that still exits with 0; the exit
    // status alone would miss it.
    EXPECT_EQ(run.out.find("message: Error"), std::string::npos) << run.out;
    const std::string written = slurp(folder_ / "Norvalis" / d.file);
    EXPECT_EQ(written.substr(0, std::string(d.firstLine).size()), d.firstLine);
  }
}

// The gross-income exports' designs run from the command line over one
// sale with its perception, collected by a receipt, and one purchase with
// a perception suffered; each writes its file and the end box offers it.
TEST_F(HostCommand, TheOtherGrossIncomeExportsRunEveryDesignFromTheCommandLine) {
  // Beside the sale, receipt and purchase there is a payment, voucher 4, with withholding number
  // 31. The four vouchers have different dates, 5, 9, 6 and 7 March, so a date in an expected line
  // tells which voucher it came from. The Cbtes_Aplica row is what links sale 1 to receipt 2.
  makeDatabase({
      "INSERT INTO Empresas (Id_Empresa) VALUES (1)",
      // tolv init made LockTimeOut and Idioma.
      "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Id_Tributario, Letra, Id_Sucursal, Compromete_Factura, "
      "Compromete_Impuestos, Compromete_Compras, Compromete_Pagos) VALUES ('FA', '01', 'A', 3, 1, 1, 0, 0), "
      "('RC', '', 'X', 1, 0, 0, 0, 0), ('FC', '01', 'A', 4, 0, 1, 1, 0), ('OP', '', 'X', 2, 0, 0, 0, 1)",
      "INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Tipo, Tipo_Imp, Id_Tributario, Porc) VALUES "
      "('PIBBA', 'P', 'B', '902', 3.5), ('RIBBA', 'R', 'B', '902', 3.5)",
      "INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Fecha, Periodo_Iva, Id_Estado_Cbte, Cuit, "
      "Imp_Gravado, Cotizacion) VALUES (1, 'FA', 12345, '2024-03-05', '2024-03-05', 2, '30712345678', 1000, 1), "
      "(2, 'RC', 1, '2024-03-09', '2024-03-09', 2, '30712345678', 0, 1), "
      "(3, 'FC', 77, '2024-03-06', '2024-03-06', 2, '30500000007', 500, 1), "
      "(4, 'OP', 12, '2024-03-07', '2024-03-07', 2, '20123456786', 0, 1)",
      "INSERT INTO Cbtes_Reten (Id_Trans, Id_Tipo_Reten, Fecha, Importe, Porc, Nro, Imp_Base_Imponible) VALUES "
      "(1, 'PIBBA', '2024-03-05', 35, 3.5, 0, 1000), (3, 'PIBBA', '2024-03-06', 17.5, 3.5, 0, 500), "
      "(4, 'RIBBA', '2024-03-07', 12.5, 2.5, 31, 500)",
      "INSERT INTO Cbtes_Aplica (Id_Trans, Id_Trans_D) VALUES (1, 2)",
  });
  TempHere temp(folder_);
  // Two collected designs show both dates: Formato=2 prints the sale's 05/03/2024, while Formato=4
  // starts with the receipt's 09/03/2024 and puts the sale's date near the end. The withholding
  // line ends in A, the value given to Loc:Tipo_Operacion; the purchase lines carry 0004, 00000077
  // and 17.5 as 00000017,50.
  struct Design {
    const char* procedure;
    // NAME=VALUE pairs for --set beyond the date range. The first one also names the case in
    // failure messages, so the list must not be empty.
    std::vector<std::string> settings;
    const char* file;
    const char* firstLine;
  } designs[] = {
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=1"}, "Percep_IB.txt", "2029"},
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=2"}, "Percep_IB.txt",
       "30-71234567-805/03/2024FA000300012345000001000,0000000035,00A"},
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=3"}, "Percep_IB_StaFe.txt", "205/03/202403001A000300012345   "},
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=4"}, "Percep_IB.txt",
       "30-71234567-809/03/2024FA000300012345000001000,0000000035,0005/03/2024A"},
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=5"}, "Percep_IB.txt", "00001,001,A,000300012345,"},
      {"Export:Percep_IB_Cobradas", {"Loc:Formato=6"}, "Percep_IB_Salta.txt", ""},
      {"Export:Percep_IB_Realizadas_OLD", {"Loc:Formato=1"}, "Percep_IB.txt", "290205/03/202401A000300012345   "},
      {"Export:Percep_IB_Realizadas_OLD", {"Loc:Formato=2"}, "Percep_IB.txt",
       "30-71234567-805/03/2024FA000300012345000001000,0000000035,00 "},
      {"Export:Percep_IB_Realizadas_OLD", {"Loc:Formato=3"}, "Percep_IB.txt", "205/03/202403001A000300012345    "},
      {"Export:Reten_IB_Realizadas_OLD", {"Loc:Formato=1", "Loc:CodigoNorma=029", "Loc:TasaGeneral=3"},
       "Reten_IB.txt", "1029"},
      {"Export:Reten_IB_Realizadas_OLD", {"Loc:Formato=2", "Loc:Tipo_Operacion=A"}, "Reten_IB.txt",
       "20-12345678-607/03/202400020000003100000012,50A"},
      {"Export:Percep_IB", {"Loc:Juridiccion=1"}, "Percep_IB.txt", "90230-50000000-706/03/2024000400000077FA00000017,50"},
      {"Export:Percep_IB", {"Loc:Juridiccion=2", "LOC:FILTRAR_ADUANA=2", "Loc:CUIT_ADUANA=30712345678"},
       "Percep_IB.txt", "30-50000000-706/03/2024FA00040000007700000017,50"},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(std::string(d.procedure) + " " + d.settings.front());
    std::vector<std::string> args = {"run", d.procedure, "--db", "t.db", "--global", "GLO:ID_EMPRESA=1",
                                     "--set", "Loc:FechaDesde=2024-03-01", "--set", "Loc:FechaHasta=2024-03-31"};
    // Each setting needs its own --set in front of it.
    for (const std::string& setting : d.settings) args.insert(args.end(), {"--set", setting});
    Outcome run = tolv(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Unlike the perceptions test above, none of these files lies in a subfolder, so the name can
    // be compared whole.
    EXPECT_NE(run.out.find(std::string("Archivo Generado: ") + d.file), std::string::npos) << run.out;
    const std::string written = slurp(folder_ / "Norvalis" / d.file);
    EXPECT_EQ(written.substr(0, std::string(d.firstLine).size()), d.firstLine);
  }
}

TEST_F(HostCommand, AnEntryWithArgumentsTakesThemFromArg) {
  // An entry that needs arguments is refused when run without any, and the message names the
  // option to use.
  Outcome run = tolv({"run", "TOLV:INIT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("takes arguments; give them with --arg VALUE"), std::string::npos) << run.err;
  // The LONG of the electronic-invoice header file reaches its entry.
  Outcome header = tolv({"run", "Fac_Elect:GenerarArchivo", "--arg", "1"});
  EXPECT_EQ(header.status, 0) << header.err;
  EXPECT_NE(header.out.find("window: "), std::string::npos) << header.out;
  // The cases separate a bad value from a bad count. "uno" is no number; 99999999999 is one, but
  // is larger than 2147483647, the most a 32-bit LONG holds. One argument is wrong for TOLV:KILL
  // itself, while three are wrong for all exported entries, which gets a message of its own.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"run", "Fac_Elect:GenerarArchivo", "--arg", "uno"}, 2, "--arg uno: an entry of one argument takes a whole number"},
      {{"run", "Fac_Elect:GenerarArchivo", "--arg", "99999999999"}, 2, "takes a whole number"},
      {{"run", "TOLV:KILL", "--arg", "1"}, 2, "\"TOLV:KILL\" does not take 1 argument"},
      {{"run", "TOLV:KILL", "--arg", "1", "--arg", "2", "--arg", "3"}, 2, "no exported entry takes 3 arguments"},
      {{"run", "TOLV:KILL", "--arg"}, 2, "--arg needs a value"},
  };
  for (const Case& c : cases) {
    Outcome refused = tolv(c.args);
    EXPECT_EQ(refused.status, c.status) << c.args[1];
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
  }
}

TEST_F(HostCommand, NamesAreFoundWithoutRegardToCase) {
  for (const char* name : {"tolv:kill", "SUJETOS_VINCULADOS", "importarcbtesafip", "REG_INFO_VTAS_COMPRAS"}) {
    // The same Esc is sent to all four names. Where nothing takes it, it is merely reported as
    // unused on stderr, so the checks look at the exit status and for one particular message, not
    // for an empty stderr.
    Outcome run = tolv({"run", name, "--key", "Esc"});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err.find("not an exported procedure"), std::string::npos) << name << ": " << run.err;
  }
}

TEST_F(HostCommand, InitGivesTheParametersEveryWindowReads) {
  Outcome init = tolv({"init", "--db", "nueva.db"});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_NE(init.out.find("nueva.db: system parameters added: LockTimeOut Idioma\n"), std::string::npos) << init.out;
  Outcome rows = tolv({"sql", "--db", "nueva.db", "SELECT Id_Parametro, Tipo_Dato, Valor_Integer FROM xParametros "
                                                  "ORDER BY Id_Parametro"});
  // sql prints one line for each row, columns separated by tabs, with no heading line.
  EXPECT_EQ(rows.out, "Idioma\tINTEGER\t0\nLockTimeOut\tINTEGER\t15\n");
  // A window opens without a box about a missing parameter.
  Outcome window = tolv({"run", "IB:CABA:Import:Porc:Ant211221", "--db", "nueva.db"});
  EXPECT_EQ(window.status, 0) << window.err;
  // The whole output is compared, so any message box would break the match, not only one about a
  // parameter.
  EXPECT_EQ(window.out, "window: Importación % de Percepciones / Retenciones  de Ingresos Brutos C.A.B.A.\n");
  // Again: nothing added, a changed value kept.
  ASSERT_EQ(tolv({"sql", "--db", "nueva.db", "UPDATE xParametros SET Valor_Integer = 30 WHERE Id_Parametro = "
                                             "'LockTimeOut'"}).status, 0);
  Outcome again = tolv({"init", "--db", "nueva.db"});
  // The line about added parameters is printed only when something was added, so its absence shows
  // the second init found both in place.
  EXPECT_EQ(again.out.find("system parameters"), std::string::npos) << again.out;
  EXPECT_EQ(tolv({"sql", "--db", "nueva.db", "SELECT Valor_Integer FROM xParametros WHERE Id_Parametro = "
                                             "'LockTimeOut'"}).out, "30\n");
  // A database that tolv run makes has them too.
  Outcome fresh = tolv({"run", "IB:CABA:Import:Porc:Ant211221", "--db", "otra.db"});
  // Comparing with the first window's output shows that the database made by run needs no separate
  // init.
  EXPECT_EQ(fresh.out, window.out) << fresh.err;
}

// Where the server-side roll import copies the roll tells which installation
// folder the host gave it.
TEST_F(HostCommand, TheSystemSettingsComeFromTheFileBesideTheDatabaseAndFromSetting) {
  // The folder has to be made here: run creates a missing database but refuses a path whose folder
  // does not exist.
  std::filesystem::create_directories(folder_ / "base");
  write("padron.txt", "25012024;01022024;29022024;20123456786;D;S;N;1,50;0,50\r\n");
  // Runs the same import with optional extra arguments. The first call creates base/tolv.db and
  // the later ones reuse it. Each stage expects Importar in a folder of its own, so what an
  // earlier stage created cannot satisfy a later check.
  auto importRoll = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"run", "IB:CABA:Import:Porc", "--db", "base/tolv.db", "--set",
                                     "Loc:Id_Tipo_Reten=PIBCABA", "--set", "Loc:Archivo=" + (folder_ / "padron.txt").string(),
                                     "--press", "&Procesar"};
    args.insert(args.end(), extra.begin(), extra.end());
    Outcome run = tolv(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  };
  // Set nowhere: the folder that holds the database.
  importRoll({});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "base" / "Importar"));
  // The file beside the database.
  std::filesystem::create_directories(folder_ / "instalado");
  // The file is uneven on purpose: a comment line, blanks before the key and around the equals
  // sign, an empty line, a second section, and both kinds of line end. The value must come through
  // without the blanks or the carriage return.
  write("base/tolv.ini", "; the installation\r\n[Instalar]\r\n  Origen = " + (folder_ / "instalado").string() +
                             "\r\n\r\n[Otra]\nClave=1\n");
  importRoll({});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "instalado" / "Importar"));
  // --setting over the file.
  std::filesystem::create_directories(folder_ / "elegido");
  // The file still names "instalado", so a new Importar under "elegido" shows that the option
  // wins. Its section and key are in lower case here and must still match Instalar and Origen.
  importRoll({"--setting", "instalar:origen=" + (folder_ / "elegido").string()});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "elegido" / "Importar"));

  // Replaces the good file. A key before any section belongs nowhere, and the run stops with 1,
  // naming the file, the line and the text.
  write("base/tolv.ini", "Origen=x\n");
  Outcome bad = tolv({"run", "TOLV:KILL", "--db", "base/tolv.db"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("tolv.ini\", line 1: the setting \"Origen=x\" comes before any [Section]"), std::string::npos)
      << bad.err;
  // The text before the equals sign needs both a section and a key, joined by a colon; "Instalar"
  // alone is refused.
  EXPECT_NE(tolv({"run", "TOLV:KILL", "--setting", "Instalar=x"}).err.find("--setting needs SECTION:KEY=VALUE"),
            std::string::npos);
}

// The C interface, loaded as the host loads it.
class LibraryInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here with a
    // readable reason and not in the middle of a call. RTLD_LOCAL keeps its names out of the
    // global scope; they are reached through dlsym.
    handle_ = dlopen(TOLV_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown runs even when the ASSERT in SetUp failed, and then there is no handle to close.
    if (handle_ != nullptr) dlclose(handle_);
  }
  // Looks up an exported name and gives it the type the caller asks for. Nothing checks that type
  // against the library, so it must match the C declaration exactly. As the function returns a
  // value it can only use EXPECT, and a missing name comes back as null.
  template <typename F>
  F symbol(const char* name) {
    void* found = dlsym(handle_, name);
    EXPECT_NE(found, nullptr) << name;
    return reinterpret_cast<F>(found);
  }
  void* handle_ = nullptr;
};

TEST_F(LibraryInterface, TheLifetimeAndTheCallsByName) {
  auto load = symbol<void (*)()>("tolv_load");
  auto unload = symbol<void (*)()>("tolv_unload");
  auto init = symbol<void (*)(void*, void*)>("tolv_init");
  auto kill = symbol<void (*)()>("tolv_kill");
  auto call = symbol<int (*)(const char*)>("tolv_call");
  auto callLong = symbol<int (*)(const char*, int32_t)>("tolv_call_long");
  auto callText = symbol<int (*)(const char*, const char*, const char*, char*, size_t)>("tolv_call_text");
  auto procedures = symbol<const char* const* (*)()>("tolv_procedures");
  auto lastError = symbol<const char* (*)()>("tolv_last_error");
  // Stops before the first call if any lookup above failed; otherwise a null function pointer
  // would be called.
  ASSERT_FALSE(HasFailure());

  load();
  std::vector<std::string> names;
  // The list ends with a null pointer. The names are copied into strings, so they do not depend on
  // the library's own storage after unload.
  for (const char* const* name = procedures(); *name != nullptr; ++name) names.emplace_back(*name);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "TOLV:INIT");
  EXPECT_EQ(names[1], "TOLV:KILL");

  init(nullptr, nullptr);
  // The return codes: 0 for a call that ran, 1 for a name that is not known, null included, and 2
  // for a known entry called with the wrong kind of arguments.
  EXPECT_EQ(call("Export:NoExiste"), 1);
  EXPECT_NE(std::string(lastError()).find("Export:NoExiste"), std::string::npos);
  EXPECT_EQ(call(nullptr), 1);
  EXPECT_EQ(call("TOLV:INIT"), 2);
  EXPECT_EQ(callLong("TOLV:KILL", 1), 2);
  // Starts as "x" so that the empty string checked below proves the failed call cleared the
  // buffer, and did not merely leave it alone.
  char answer[8] = "x";
  EXPECT_EQ(callText("Campo:NoExiste", "Cbtes", "Fecha", answer, sizeof answer), 1);
  EXPECT_STREQ(answer, "");
  EXPECT_EQ(call("TOLV:KILL"), 0);
  // A call that succeeds also clears the message left by the failures before it.
  EXPECT_STREQ(lastError(), "");
  kill();  // already shut down by the call: nothing more happens
  unload();
  // The shared object is still open until TearDown, so the function can be called; after unload it
  // returns a list whose first entry is the ending null, not a null list.
  EXPECT_EQ(*procedures(), nullptr);
}

TEST_F(HostCommand, TheColumnTypeTheSupplierExportAndTheTableImporterRunFromTheCommandLine) {
  // Supplier 5 is inactive and must stay out of the export; supplier 4 has an accent to test the
  // character conversion both ways.
  makeDatabase({
      "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) "
      "VALUES (0, 'Browse_Alto_Fila', 'INTEGER', 0)",
      "INSERT INTO Proveedores (Id_Proveedor, Razon_Social, Cuit, Id_Iva, Activo) VALUES "
      "(4, 'Ferretería Sur', '30-70845123-8', 'RI', 1), (5, 'Baja', '20-1', 'RI', 0)",
  });
  // The two --arg values reach the entry in the order given, table then column. The table is typed
  // as CBTES though it was created as Cbtes, and is still found.
  Outcome type = tolv({"run", "Campo:Tipo", "--db", "t.db", "--arg", "CBTES", "--arg", "Imp_Total"});
  EXPECT_EQ(type.status, 0) << type.err;
  EXPECT_EQ(type.out, "returned: N\n");
  TempHere temp(folder_);
  Outcome exported = tolv({"run", "Export:Proveedores:Txt", "--db", "t.db"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  // The file holds the accented letter as the single byte ED, not as UTF-8. The literal is split
  // after it because the following "a" is a hexadecimal digit and would otherwise be read as part
  // of the escape.
  EXPECT_EQ(slurp(folder_ / "Norvalis" / "Proveedores.csv"),
            "\"*Id_Proveedor\";\"Razon_Social\";\"Cuit\";\"Id_Iva\";\"Activo\"\r\n"
            "\"4\";\"Ferreter\xED" "a Sur\";\"30-70845123-8\";\"RI\";\"1\"\r\n");
  // Emptied so that the row found at the end can only have come from the exported file.
  ASSERT_EQ(tolv({"sql", "--db", "t.db", "DELETE FROM Proveedores"}).status, 0);
  Outcome imported = tolv({"run", "Importador_Tablas", "--db", "t.db", "--set", "Loc:Criterio=1", "--set",
                           "GLO:ARCHIVOASCII=" + (folder_ / "Norvalis" / "Proveedores.csv").string(), "--press",
                           "&Procesar"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("message: Proceso: Fin de Importación|Líneas rechazadas: 0 -> 1\n"), std::string::npos)
      << imported.out;
  // The accent is back in UTF-8, which completes the round trip.
  EXPECT_EQ(tolv({"sql", "--db", "t.db", "SELECT Id_Proveedor, Razon_Social, Activo FROM Proveedores"}).out,
            "4\tFerretería Sur\t1\n");
}

}  // namespace

// The provinces' client-side rolls run from the command line: the codes by
// --set, the roll chosen in the file dialog by --file.
TEST_F(HostCommand, TheProvincesRollsRunWithTheirFileAndOptions) {
  // The database is built step by step because makeDatabase works on t.db. The client's CUIT is
  // the number found in each roll line below, and PIB is the code each run asks for.
  ASSERT_EQ(tolv({"init", "--db", "rolls.db"}).status, 0);
  ASSERT_EQ(tolv({"sql", "--db", "rolls.db", "INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten) VALUES ('PIB')"}).status,
            0);
  ASSERT_EQ(tolv({"sql", "--db", "rolls.db", "INSERT INTO Clientes (Id_Cliente, CUIT) VALUES (1, '20123456786')"})
                .status,
            0);
  struct Case {
    const char* procedure;
    std::string line;
    std::vector<std::string> options;
    // The rate as sql prints it, with four decimals: 3.00 in the roll is read back as 3.0000.
    const char* rate;
  };
  // A line of fixed columns: 11 digits, 5 blanks, CL and 174 blanks put the rate after position
  // 192. Changing a width moves the rate out of its place.
  const std::string tucuman = "20123456786     CL" + std::string(174, ' ') + " 3.00";
  // The layouts differ in separator, decimal sign and position. Formosa's line has 1.00 and 2.50,
  // and the second is stored; the BA line has 1,50 and 0,00, and the first is stored. Salta's has
  // no rate and gives 0, with a semicolon inside quotes that must not split the field.
  const std::vector<Case> cases = {
      {"IB:Formosa:Import:Porc", "20123456786;X;;;;1.00;2.50", {}, "2.5000"},
      {"IB:Salta:Import:Porc", "\"20123456786\";\"a;b\";\"\"", {}, "0.0000"},
      {"IB:Tucuman:Import:Porc", tucuman, {"--set", "Loc:TipoImportacion=1"}, "3.0000"},
      {"IB:ARBA:Import:Porc:Ant211215", "P" + std::string(28, ' ') + "20123456786       2,75",
       {"--set", "Loc:Tipo_Padron=P"}, "2.7500"},
      {"IB:BA:Import:Porc", std::string(27, ' ') + "20123456786       1,50 0,00", {"--set", "Loc:Padron_Exclusiones=A"},
       "1.5000"},
  };
  for (const Case& c : cases) {
    write("roll.txt", c.line + "\r\n");
    std::vector<std::string> args = {"run", c.procedure, "--db", "rolls.db", "--set", "Loc:Id_Tipo_Reten=PIB"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The button opens the file dialog and --file answers it; &Procesar is pressed after that,
    // when the roll is known.
    for (const char* a : {"--press", "?LOOKUP:ARCHIVO", "--file"}) args.push_back(a);
    args.push_back((folder_ / "roll.txt").string());
    args.push_back("--press");
    args.push_back("&Procesar");
    Outcome run = tolv(args);
    EXPECT_EQ(run.status, 0) << c.procedure << ": " << run.err;
    EXPECT_NE(run.out.find("Fin de Importación"), std::string::npos) << c.procedure << ": " << run.out;
    // The cases share the client and the code, and the output must be exactly one line: each
    // import has to replace the rate of the one before, not add a second row.
    EXPECT_EQ(tolv({"sql", "--db", "rolls.db", "SELECT Porc FROM Clientes_Reten WHERE ID_Cliente = 1"}).out,
              std::string(c.rate) + "\n")
        << c.procedure;
  }
}

TEST_F(HostCommand, TheBatchImportsAndThePaymentsImportRunWithTheirFiles) {
  makeDatabase({"INSERT INTO xParametros (Id_Parametro, Tipo_Dato, Valor_Integer) VALUES ('Tipo_Con_ImpCbte', "
                "'INTEGER', 4), ('Lote_Tipo_ImpCbte', 'INTEGER', 9), ('Browse_Alto_Fila', 'INTEGER', 0)",
                "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Compromete_Remitos, Compromete_Promos) VALUES ('REM', 1, 0), "
                "('CUP', 0, 1)",
                "INSERT INTO Clientes (Id_Cliente, Razon_Social) VALUES (10, 'Farmacia Central')",
                "INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('P001', 'Amoxicilina')"});
  write("cbtes.csv", "R-1;10;0;;;;;P001;2\r\nR-2;10;0;;;;;P001;3\r\n");
  write("cupones.csv", "C-1,77,10,,,2024-03-05 14:25:09,,,100.50,1,P001,1\r\n");
  struct Case {
    const char* procedure;
    const char* type;
    const char* file;
    // The answer to the second box. The voucher file uses semicolons and takes button 2, the
    // coupon file uses commas and takes button 1.
    const char* separatorButton;
  };
  // Both windows get the same batch name, L-1. The three vouchers take the numbers 1 to 3 in file
  // order, which the later statements rely on when they pick voucher 1.
  for (const Case& c : {Case{"Importar:Cbtes", "REM", "cbtes.csv", "2"}, Case{"Importar:Cupones", "CUP", "cupones.csv", "1"}}) {
    Outcome run = tolv({"run", c.procedure, "--db", "t.db", "--set", std::string("Loc:Id_Tipo_Cbte=") + c.type, "--set",
                        "Loc:FechaDesde=2024-03-15", "--set", "Loc:Pedido=L-1", "--press", "&Procesar", "--answer",
                        "1", "--answer", c.separatorButton, "--file", c.file});
    EXPECT_EQ(run.status, 0) << c.procedure << ": " << run.err;
    EXPECT_NE(run.out.find("message: FIN PROCESO: Proceso finalizado con éxito. -> 1"), std::string::npos)
        << c.procedure << ": " << run.out;
  }
  // The second window's batch takes the number with the time of day.
  EXPECT_EQ(tolv({"sql", "--db", "t.db", "SELECT Id_Trans, Id_Tipo_Cbte, Lote = 'L-1', Lote LIKE 'L-1-__:__:__' FROM "
                                         "Cbtes ORDER BY Id_Trans"}).out,
            "1\tREM\t1\t0\n2\tREM\t1\t0\n3\tCUP\t0\t1\n");

  // The payment centre's file: the first voucher paid with cheque 4711.
  ASSERT_EQ(tolv({"sql", "--db", "t.db", "UPDATE Cbtes SET Id_Proveedor = 20 WHERE Id_Trans = 1"}).status, 0);
  // The payment file needs something to write to: value 500, and its movement below, both tied to
  // voucher 1.
  ASSERT_EQ(tolv({"sql", "--db", "t.db", "INSERT INTO Valores (Id_Valor, Id_Trans) VALUES (500, 1)"}).status, 0);
  ASSERT_EQ(tolv({"sql", "--db", "t.db", "INSERT INTO Valores_Mov (Id_Valor, Id_Trans) VALUES (500, 1)"}).status, 0);
  // A line of fixed columns: supplier 20 padded with zeros after the R, voucher 1 as the last of
  // 19 digits, 102 blanks, then the cheque number filled up with blanks. The supplier has to agree
  // with the one just set on the voucher.
  write("pagos.txt", "R000000000000020" + std::string(18, '0') + "1" + std::string(102, ' ') + "4711    \r\n");
  // The file is read by the first button and applied by the second, so their order matters.
  Outcome pagos = tolv({"run", "Import:PagosRio", "--db", "t.db", "--set", "Loc:Archivo=pagos.txt", "--press",
                        "Leer Archivo", "--press", "Procesar"});
  EXPECT_EQ(pagos.status, 0) << pagos.err;
  EXPECT_NE(pagos.out.find("message: Resultado: Proceso Terminado Satisfactoriamente. -> 1"), std::string::npos)
      << pagos.out;
  // Stored without the blanks that fill up the field in the file.
  EXPECT_EQ(tolv({"sql", "--db", "t.db", "SELECT Valor_Nro FROM Valores WHERE Id_Valor = 500"}).out, "4711\n");
}

TEST_F(HostCommand, TolvRunWritesTheLegacyPriceListBothWaysAndPrintsTheAutomaticDebitReport) {
  // The second voucher falls in April, outside the report's range. The first one's recipient,
  // PEREZ JUAN, is spelled differently from the card holder, JUAN PEREZ, so the report shows which
  // it prints.
  makeDatabase({"INSERT INTO Productos (Id_Producto, Descripcion, Id_Iva, Precio, Id_Rubro, Id_Linea, Activo) "
                "VALUES ('123', 'TORNILLO', 'T1', 10, 5, 7, 1)",
                "INSERT INTO Prod_Listas_Precios_Items (Id_Lista, Id_Producto, Precio, Fecha) "
                "VALUES (1, '123', 10, '2024-01-15')",
                "INSERT INTO Clientes (Id_Cliente, TAR_TITULAR, TAR_NRO) VALUES (1, 'JUAN PEREZ', '4509-1111')",
                "INSERT INTO Cbtes (Id_Trans, Fecha, Id_Cliente, Destinatario, Imp_Total) VALUES "
                "(1, '2024-03-05', 1, 'PEREZ JUAN', 1234.5), (2, '2024-04-05', 1, 'FUERA DE FECHA', 9)"});
  TempHere temp(folder_);
  Outcome text = tolv({"run", "Export:Precios:Dos", "--db", "t.db", "--set", "Loc:ArchivoaGenerar=2"});
  EXPECT_EQ(text.status, 0) << text.err;
  // Compared whole, since each field has a fixed width. The file opens with a line of eight
  // blanks; the product code is right-aligned, and the record ends with 20240115, the date of the
  // price list item.
  EXPECT_EQ(slurp(folder_ / "Norvalis" / "Articulo.txt"),
            "        \r\n       123TORNILLO                                          1   51     7    10.00    10.00"
            "     0.00     0.00     0.00     0.00     0.00     0.00     0.00     020240115\r\n");
  Outcome table = tolv({"run", "Export:Precios:Dos", "--db", "t.db", "--set", "Loc:ArchivoaGenerar=1"});
  EXPECT_EQ(table.status, 0) << table.err;
  // The table goes to the current folder, not to Norvalis under TEMP where the text file went.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Gv02art.dbf"));

  Outcome report = tolv({"run", "Vtas:Tar:Export", "--db", "t.db", "--set", "Loc:DesdeFecha=2024-03-01", "--set",
                         "Loc:HastaFecha=2024-03-31", "--print", "debitos.pdf"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("report: P69$REPORT: 2 lines -> printer"), std::string::npos) << report.out;
  // The PDF is turned into text to be searched, so pdftotext must be installed where the tests
  // run. This command does not go through tolv and starts in the test process's own directory,
  // hence the full paths.
  ASSERT_EQ(std::system(("pdftotext -layout " + quoted((folder_ / "debitos.pdf").string()) + " " +
                         quoted((folder_ / "debitos.txt").string()))
                            .c_str()),
            0);
  const std::string printed = slurp(folder_ / "debitos.txt");
  // The name comes from the client's TAR_TITULAR, not from the voucher's Destinatario.
  EXPECT_NE(printed.find("JUAN PEREZ"), std::string::npos) << printed;
  // 1234.5 is printed with a comma for thousands and two decimals.
  EXPECT_NE(printed.find("1,234.50"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("FUERA DE FECHA"), std::string::npos) << printed;
}
