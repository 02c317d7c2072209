// `tolv demo` end to end, run as its own process the way the README's demo
// runs it, and `tolv run Export:RECE` on the database it made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the host command as a child process in a private folder and checks its exit status,
// captured output, written files and, through `tolv sql`, the rows it left. Most tests first build
// the demo database with `demo`, then run one or more entries on it with parameters and scripted
// answers to their dialogs. Steps in a test share the database and folder, so their order matters:
// a later run works on the states and batches left by an earlier one. Where exported files must be
// kept apart, the run gets its own TEMP folder.
struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps CR LF and code page 1252 bytes as they are on disk. A file that cannot be
// opened reads as an empty string, so tests that compare two files first assert that one is not
// empty.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A closing CR LF adds no empty line, while an empty line in the middle is kept: "a\r\n\r\nb"
// gives "a", "" and "b". A last line without CR LF is returned too, and empty text gives no lines.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class DemoCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name separate tests that run at the same time. The folder is cleared
    // first in case an earlier process with the same id left one behind.
    folder_ = fs::temp_directory_path() / ("tolv-demo-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the host command in `cwd` (the test's folder by default) with the
  // environment changes given as NAME=VALUE (NAME= unsets), without a shell.
  Finished tolv(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                const fs::path& cwd = {}) const {
    const fs::path where = cwd.empty() ? folder_ : cwd;
    // The capture files stay in the test's folder even when the command runs in another one. They
    // are truncated at the start of a run, so the text returned belongs to that run alone.
    const std::string out = (folder_ / "stdout.txt").string(), err = (folder_ / "stderr.txt").string();
    pid_t child = fork();
    if (child == 0) {
      // The child leaves with _exit so that it does not run the test program's exit handlers or
      // flush its copied buffers. 126 and 127 tell a failed chdir or exec apart from the command's
      // own statuses 1 and 2.
      if (chdir(where.c_str()) != 0) _exit(126);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      // A setting inherited from the developer's shell would replace the command's own demo data.
      // It is dropped before the loop, so a test can still put its own value back.
      unsetenv("TOLV_RESOURCES");
      for (const std::string& setting : environment) {
        // The first '=' divides the setting, so a value may itself contain '='.
        size_t eq = setting.find('=');
        std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
        value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
      }
      // The pointers refer to strings owned by `args`, which outlive the call to execv, and execv
      // needs the closing null. With no shell between, "&Procesar" and "?CARGAR" arrive as
      // written.
      std::vector<char*> argv{const_cast<char*>(TOLV_HOST)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(TOLV_HOST, argv.data());
      _exit(127);
    }
    int raw = 0;
    // The output files are read after the child has ended, when its writes are complete.
    waitpid(child, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contents(out), contents(err)};
  }

  fs::path folder_;
};

TEST_F(DemoCommand, WritesTheRequestAndSaysWhere) {
  Finished demo = tolv({"demo"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  // Without --db the database is demo.db in the working folder, and the export goes to a temp
  // folder beside it.
  const fs::path file = folder_ / "temp" / "Norvalis" / "Facturas_Autorizacion.txt";
  EXPECT_NE(demo.out.find("file: " + file.string() + " (8 lines)\n"), std::string::npos) << demo.out;

  // Seven March vouchers and the summary, each 290 characters (the 1252 file
  // holds one byte per character).
  std::vector<std::string> lines = crlfLines(contents(file));
  ASSERT_EQ(lines.size(), 8u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 290u);
  // The first voucher line opens with a 1 and the day 20240304.
  EXPECT_EQ(lines[0].substr(0, 23), "12024030401 00030000102");
  // The summary opens with a 2 and the month 202403; its count of 7 agrees with the seven voucher
  // lines above it.
  EXPECT_EQ(lines[7].substr(0, 28), "2202403             00000007");
  // What it printed of the file is the file.
  EXPECT_NE(demo.out.find("  " + lines[7].substr(0, 60)), std::string::npos) << demo.out;
  EXPECT_NE(demo.out.find("window: Exportación Régimen de Emisión de Cbtes. Electrónicos\n"), std::string::npos)
      << demo.out;
  // The batch takes its name from the last day of the period, 31 March 2024.
  EXPECT_NE(demo.out.find("batch: 20240331 \"SOLICITUD AUTORIZACION R.E.C.E.: 20240331\", 7 vouchers"),
            std::string::npos)
      << demo.out;
  EXPECT_TRUE(fs::exists(folder_ / "demo.db"));
}

TEST_F(DemoCommand, TolvRunOnTheDemoDatabaseGivesTheSameFile) {
  fs::create_directories(folder_ / "elsewhere");
  // From any folder: the data set is in the command, the database where --db says.
  Finished demo = tolv({"demo", "--db", (folder_ / "demo.db").string()}, {}, folder_ / "elsewhere");
  ASSERT_EQ(demo.status, 0) << demo.err;
  // The command ran in "elsewhere", yet the export is beside the database: its place follows --db,
  // not the working folder.
  const std::string first = contents(folder_ / "temp" / "Norvalis" / "Facturas_Autorizacion.txt");
  // Two missing files would both read as empty and compare equal below.
  ASSERT_FALSE(first.empty());

  // A different TEMP keeps this export from overwriting the file it is compared with.
  Finished run = tolv({"run", "Export:RECE", "--db", "demo.db", "--set", "Loc:FechaDesde=2024-03-01", "--set",
                       "Loc:FechaHasta=2024-03-31"},
                      {"TEMP=" + (folder_ / "again").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(contents(folder_ / "again" / "Norvalis" / "Facturas_Autorizacion.txt"), first);
  // A second request for the same month: a batch of its own, numbered with the time.
  Finished batches = tolv({"sql", "--db", "demo.db", "SELECT Lote FROM Cbtes_Lotes WHERE Fecha_Hasta = '20240331' ORDER BY Lote"});
  ASSERT_EQ(batches.status, 0) << batches.err;
  EXPECT_EQ(batches.out.substr(0, 9), "20240331\n");
  // Nine characters are the bare date and its newline. The other 18 are a single second batch
  // whose name is 17 characters long, so it cannot collide with the first.
  EXPECT_EQ(batches.out.size(), 9u + 18u) << batches.out;
}

TEST_F(DemoCommand, TheOverdraftInterestRunPostsTheDemoMembersAndPrintsItsReportAsPdf) {
  Finished demo = tolv({"demo", "--db", "demo.db"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  Finished run = tolv({"run", "Calculo:Intereses:Descubierto", "--db", "demo.db", "--global", "GLO:ID_EMPRESA=1",
                       "--set", "Loc:FechaDesde=2024-03-01", "--set", "Loc:FechaHasta=2024-03-31", "--set",
                       "Loc:Pedido=0324", "--print", "intereses.pdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("report: P184$REPORT: 3 lines -> printer"), std::string::npos) << run.out;
  // A PDF file begins with this signature; the rest of the report is not compared.
  EXPECT_EQ(contents(folder_ / "intereses.pdf").substr(0, 5), "%PDF-");
  // Two members were overdrawn in March: 30 days of 15000.00 and 16 of 12000.00 at 0.1% a day.
  Finished batch = tolv({"sql", "--db", "demo.db", "SELECT Lote, Cantidad, Importe FROM Cbtes_Lotes WHERE Id_Lote_Tipo = 21"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  // 30 days of 15000.00 at 0.1% make 450.00 and 16 days of 12000.00 make 192.00, together 642.00.
  // The 2.00 is the number of members charged.
  EXPECT_EQ(batch.out, "0324\t2.00\t642.00\n");
}

TEST_F(DemoCommand, TheDemoMembersChargesAreLoadedFromAFileAndTheRemovalWindowPostsNothing) {
  Finished demo = tolv({"demo", "--db", "demo.db"});
  ASSERT_EQ(demo.status, 0) << demo.err;
  // The rows show two ways to write an amount: "1500,00" has a decimal comma, while "00250050" has
  // its last two digits as cents, 2500.50. The third row names a document number that no demo
  // member has.
  std::ofstream(folder_ / "cargos.txt", std::ios::binary)
      << "20104" << std::string(46, ' ') << "1500,00\r\n"
      << "00000120105" << std::string(43, ' ') << "00250050\r\n"
      << "99999" << std::string(46, ' ') << "100,00\r\n";
  // The scripted steps follow the order in which the window asks: the button, the confirmation,
  // then the file.
  Finished run = tolv({"run", "Cargos:Importar", "--db", "demo.db", "--set", "Loc:Id_Tipo_Cbte=CAR", "--set",
                       "Loc:FechaDesde=2024-03-31", "--set", "Loc:Fecha_Acreditacion=2024-04-10", "--set",
                       "Loc:Id_Lote_Tipo=31", "--set", "Loc:Pedido=CARGOS-0324", "--set", "Loc:Id_Producto=CUOTA",
                       "--press", "&Procesar", "--answer", "1", "--file", "cargos.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("message: FIN PROCESO: Proceso finalizado."), std::string::npos) << run.out;
  // One argument may hold several statements separated by a semicolon; their rows are printed one
  // after the other.
  Finished batch = tolv({"sql", "--db", "demo.db",
                         "SELECT Lote, Cantidad, Importe FROM Cbtes_Lotes WHERE Id_Lote_Tipo = 31; "
                         "SELECT Nro_Error, Mensaje FROM Cbtes_Lotes_Errores"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  // 1500.00 and 2500.50 make 4000.50 for two charges. The unknown document is logged as an error
  // and left out of the total, and it does not stop the rows before it from being posted.
  EXPECT_EQ(batch.out, "CARGOS-0324\t2.00\t4000.50\n1\tSocio inexistente. Doc.Nro.: 99999\n");

  // Counting batches and vouchers before and after catches a posting of either kind. The removal
  // run sets a client and presses no button.
  const std::string posted = "SELECT COUNT(*) FROM Cbtes_Lotes; SELECT COUNT(*) FROM Cbtes";
  const std::string before = tolv({"sql", "--db", "demo.db", posted}).out;
  Finished removal = tolv({"run", "BajasPorFallecimiento", "--db", "demo.db", "--set", "Loc:Id_Cliente=101"});
  ASSERT_EQ(removal.status, 0) << removal.err;
  EXPECT_EQ(removal.out.find("message:"), std::string::npos) << removal.out;
  EXPECT_EQ(tolv({"sql", "--db", "demo.db", posted}).out, before);
}

// The salary transfers and the two loads run on the demo as a person runs
// them from the host: the parameters, accounts, staging rows and cash period
// they read are there.
TEST_F(DemoCommand, TheSalaryTransfersAndTheLoadsRunOnTheDemo) {
  ASSERT_EQ(tolv({"demo", "--db", "demo.db"}).status, 0);
  // The company comes in as a global because the host run starts without a login to choose it.
  Finished transfers = tolv({"run", "Haberes:Transferencias", "--db", "demo.db", "--global", "GLO:ID_EMPRESA=1",
                             "--set", "Loc:FechaDesde=2024-03-01", "--set", "Loc:FechaHasta=2024-03-31", "--set",
                             "Loc:Fecha_Acreditacion=2024-04-02", "--set", "Loc:Pedido=TH0324", "--set",
                             "Loc:Banco_Formato=1"});
  ASSERT_EQ(transfers.status, 0) << transfers.err;
  // The pick answers the list this window opens after the button, before its confirmation.
  Finished balances = tolv({"run", "Importar:Archivos:Saldos", "--db", "demo.db", "--set", "Loc:Id_Tipo_Cbte=CSAL",
                            "--set", "Loc:FechaDesde=2024-03-01", "--set", "Loc:Fecha_Acreditacion=2024-03-04",
                            "--set", "Loc:Pedido=SALDOS0324", "--press", "&Procesar", "--pick", "1", "--answer", "1"});
  ASSERT_EQ(balances.status, 0) << balances.err;
  EXPECT_NE(balances.out.find("message: FIN PROCESO: Proceso finalizado."), std::string::npos) << balances.out;
  // The digits before ABC end in the amount in cents: 455000 is 4550.00 and 1200000 is 12000.00.
  // One demo member is left out of the file on purpose, for the error checked at the end.
  std::ofstream(folder_ / "iaf.txt", std::ios::binary)
      << "00000000000100000455000ABC0020101101GONZALEZ MARIA ELENA\r\n"
      << "00000000000100001200000ABC0020102202FERNANDEZ CARLOS\r\n";
  Finished deposits = tolv({"run", "Importar:Archivos:IAF", "--db", "demo.db", "--global", "GLO:ID_PERIODO_CAJA=1",
                            "--set", "Loc:Id_Tipo_Cbte=CSAL", "--set", "Loc:FechaDesde=2024-03-31", "--set",
                            "Loc:Fecha_Acreditacion=2024-04-01", "--set", "Loc:Pedido=IAF0324", "--press",
                            "&Procesar", "--answer", "1", "--file", "iaf.txt"});
  ASSERT_EQ(deposits.status, 0) << deposits.err;
  Finished batches = tolv({"sql", "--db", "demo.db",
                           "SELECT Lote, Cantidad, Importe FROM Cbtes_Lotes WHERE Id_Lote_Tipo IN (23, 41) ORDER BY Lote"});
  ASSERT_EQ(batches.status, 0) << batches.err;
  // The rows are sorted by batch name, not in the order of the runs. The IAF total is 4550.00 plus
  // 12000.00, 16550.00, and its count is 1.00 although the file has two rows.
  EXPECT_EQ(batches.out, "IAF0324\t1.00\t16550.00\nSALDOS0324\t1.00\t4600.50\nTH0324\t1.00\t45250.00\n");
  Finished missing = tolv({"sql", "--db", "demo.db", "SELECT Mensaje FROM Cbtes_Lotes_Errores WHERE Lote = 'IAF0324'"});
  // The load also looks the other way: a member whose salary was expected but who is absent from
  // the file gets an error row of his own.
  EXPECT_EQ(missing.out, "Haberes Socio Doc.Nro.: 20103303 RODRIGUEZ ANA Cta.Nro.: 5 no informado por el IAF\n");
}

// The host reads a date as yyyy-mm-dd, dd/mm/yyyy or yyyymmdd; "20240301"
// was a day number far past the calendar, and the export lost its lower bound.
TEST_F(DemoCommand, TolvRunReadsDatesInThreeFormsAndRefusesAnyOther) {
  ASSERT_EQ(tolv({"demo", "--db", (folder_ / "demo.db").string()}).status, 0);
  const std::string first = contents(folder_ / "temp" / "Norvalis" / "Facturas_Autorizacion.txt");
  ASSERT_FALSE(first.empty());
  // The two bounds use different forms in one run. An identical file shows that both were read as
  // the same days as 2024-03-01 and 2024-03-31.
  Finished run = tolv({"run", "Export:RECE", "--db", "demo.db", "--set", "Loc:FechaDesde=20240301", "--set",
                       "Loc:FechaHasta=31/03/2024"},
                      {"TEMP=" + (folder_ / "again").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(contents(folder_ / "again" / "Norvalis" / "Facturas_Autorizacion.txt"), first);

  const std::string batches = "SELECT COUNT(*) FROM Cbtes_Lotes";
  const std::string before = tolv({"sql", "--db", "demo.db", batches}).out;
  // The cases are a number without eight digits, month and day without leading zeros, a day
  // February lacks, slashes with the year first, a well-formed date in a year that is too early,
  // and a word.
  for (const char* bad : {"72687", "2024-3-1", "20240230", "2024/03/01", "1700-01-01", "hoy"}) {
    SCOPED_TRACE(bad);
    Finished refused = tolv({"run", "Export:RECE", "--db", "demo.db", "--set", std::string("Loc:FechaDesde=") + bad,
                             "--set", "Loc:FechaHasta=2024-03-31"},
                            {"TEMP=" + (folder_ / "refused").string()});
    // The exact status is left open; the message must name the parameter and repeat the rejected
    // text.
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find(std::string("Loc:FechaDesde: \"") + bad +
                               "\" is not a date (yyyy-mm-dd, dd/mm/yyyy or yyyymmdd)"),
              std::string::npos)
        << refused.err;
    // The window made its file when it opened; no line reached it.
    EXPECT_EQ(contents(folder_ / "refused" / "Norvalis" / "Facturas_Autorizacion.txt"), "");
  }
  // The refused runs must not leave a batch behind, even though their windows had already opened.
  EXPECT_EQ(tolv({"sql", "--db", "demo.db", batches}).out, before);
}

// The PAMI round on the demo's delivery notes: the sheet, PAMI's answer
// validating two notes (one it names is not the company's), the later
// answer reconfirming them, and a definitive sheet of the pending note.
TEST_F(DemoCommand, ThePamiSheetAndItsAnswersRunOnTheDemoNotes) {
  ASSERT_EQ(tolv({"demo", "--db", "demo.db"}).status, 0);
  // Options and values alternate, and the order matters: `run` below takes a prefix of this list.
  // The first 8 entries are the database, company, type and client; the other 8 are the dates,
  // shipment number and supplier code.
  const std::vector<std::string> options = {"--db", "demo.db", "--global", "GLO:ID_EMPRESA=1",
                                            "--set", "Loc:Id_Tipo_Cbte=RP", "--set", "Loc:Id_Cliente=900",
                                            "--set", "Loc:FechaDesde=2024-03-01", "--set", "Loc:FechaHasta=2024-03-31",
                                            "--set", "Loc:Nro_Envio=7", "--set", "Loc:C_Proveedor=33"};
  const auto run = [&](const std::string& entry, std::vector<std::string> more) {
    std::vector<std::string> args = {"run", entry};
    // The sheet takes all 16 entries, while the two answer windows get the first 8.
    args.insert(args.end(), options.begin(), options.begin() + (entry == "Export:Planilla:PAMI" ? 16 : 8));
    args.insert(args.end(), more.begin(), more.end());
    return tolv(args, {"TEMP=" + (folder_ / "temp").string()});
  };
  // One row per RP note: its id, state and shipment number. Comparing the whole text also catches
  // a change to a note that should have stayed put.
  const auto states = [&] {
    return tolv({"sql", "--db", "demo.db", "SELECT Id_Trans, Id_Estado_Cbte, Nro_Envio FROM Cbtes WHERE "
                                           "Id_Tipo_Cbte = 'RP' ORDER BY Id_Trans"}).out;
  };
  const fs::path sheet = folder_ / "temp" / "Norvalis" / "Planilla_Pami.CSV";

  // Loc:Definitivo is not set, so this run writes the sheet and leaves the notes as they were,
  // which the states checked below confirm.
  Finished listed = run("Export:Planilla:PAMI", {"--set", "Loc:Criterio=C"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("window: Generación Planilla Pami\n"), std::string::npos) << listed.out;
  std::vector<std::string> lines = crlfLines(contents(sheet));
  ASSERT_EQ(lines.size(), 4u) << contents(sheet);
  // \xED and \xF3 are í and ó in code page 1252, the encoding of the sheet. The note number 1501
  // stands in the 15th cell, the cell the answers are matched on; 7 and 33 come from the options,
  // and the last date has no quotes.
  EXPECT_EQ(lines[1],
            "\"1\";\"06\";\"2024-02-27\";\"150123456700\";\"00\";\"12\";\"Hospital Italiano de La Plata\";"
            "\"Dr. Mart\xEDn G\xF3mez\";\"2024-03-06\";\"LIO PLEGABLE ACRILICA\";\"D12\";\"L2403-17\";\"D\";\"NO\";"
            "\"1501\";\"0\";\"7\";\"33\";04/03/2024");
  EXPECT_EQ(states(), "3000\t1\t0\n3001\t1\t0\n3002\t5\t0\n");

  // The 13 semicolons after the second cell put the note number in cell 15 with the cells between
  // left empty. 1501 and 1502 are demo notes; 8888 matches none.
  std::ofstream(folder_ / "respuesta.csv", std::ios::binary)
      << "\"1\";\"06\";;;;;;;;;;;;;\"1501\"\r\n\"2\";\"11\";;;;;;;;;;;;;\"1502\"\r\n\"3\";\"06\";;;;;;;;;;;;;\"8888\"\r\n";
  // The first answer confirms the run; the second, 2, chooses the semicolon as separator.
  Finished validated = run("Validacion:PAMI", {"--press", "&Procesar", "--answer", "1", "--answer", "2", "--file",
                                               "respuesta.csv"});
  ASSERT_EQ(validated.status, 0) << validated.err;
  EXPECT_NE(validated.out.find("message: FIN PROCESO: Proceso finalizado: 1 de 3 líneas no cambiaron ningún "
                               "remito.|Línea 3: ningún remito 8888 del cliente y tipo elegidos está en estado 1. "
                               "-> 1\n"),
            std::string::npos)
      << validated.out;
  // Validation moved the two named notes from state 1 to 17. Note 3002, in state 5, was not named
  // and stays.
  EXPECT_EQ(states(), "3000\t17\t0\n3001\t17\t0\n3002\t5\t0\n");

  // The same file serves again because this run looks for notes in state 17, where the validation
  // has just put them. Run before it, it would find none to move.
  Finished reconfirmed = run("Reconfirmacion:PAMI", {"--press", "&Procesar", "--answer", "1", "--answer", "2",
                                                     "--file", "respuesta.csv"});
  ASSERT_EQ(reconfirmed.status, 0) << reconfirmed.err;
  EXPECT_NE(reconfirmed.out.find("window: Reconfirmación de Remitos PAMI\n"), std::string::npos) << reconfirmed.out;
  EXPECT_EQ(states(), "3000\t4\t0\n3001\t4\t0\n3002\t5\t0\n");

  Finished sent = run("Export:Planilla:PAMI", {"--set", "Loc:Criterio=P", "--set", "Loc:Definitivo=1"});
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_EQ(crlfLines(contents(sheet)).size(), 2u);
  // The definitive sheet moves note 3002 from state 5 to 4 and records shipment 7. The other two
  // reached state 4 through the answers, which do not write a shipment number, so theirs stays 0.
  EXPECT_EQ(states(), "3000\t4\t0\n3001\t4\t0\n3002\t4\t7\n");
}

// The ANMAT movements of the demo's May: loaded, written as the sheet in the
// working folder and handed to a stand-in Torvisk, which writes down its
// arguments; the password never reaches what the run printed.
TEST_F(DemoCommand, TheAnmatSheetOfTheDemoIsHandedToTorvisk) {
  ASSERT_EQ(tolv({"demo", "--db", "demo.db"}).status, 0);
  {
    // The inner block closes the stream before the script is run: the text must be on disk, and
    // Linux refuses to execute a file still open for writing.
    std::ofstream script(folder_ / "Torvisk");
    // The script appends one bracketed line per argument, so an argument split at a space or a
    // second call would show up in the comparison.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> torvisk.args; done\n";
  }
  // A file made by a stream has no execute permission, and the run could not start it.
  fs::permissions(folder_ / "Torvisk", fs::perms::owner_all);
  // The load is pressed before the report, which writes out the loaded movements.
  Finished run = tolv({"run", "Export:Planilla:Anmat", "--db", "demo.db", "--global", "GLO:ID_EMPRESA=1", "--set",
                       "Loc:FechaDesde=2024-05-01", "--set", "Loc:FechaHasta=2024-05-31", "--press", "?CARGAR",
                       "--press", "?INFO"},
                      {"TEMP=" + (folder_ / "temp").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("window: Informe de Movimientos ANMAT\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("shell: Run .\\Torvisk demo ******** .\\Planilla_Anmat.csv\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("demo-clave"), std::string::npos) << run.out;
  // The program receives the real password while the run's output shows asterisks. Three lines
  // exactly mean it was called once.
  EXPECT_EQ(contents(folder_ / "torvisk.args"), "[demo]\n[demo-clave]\n[.\\Planilla_Anmat.csv]\n");
  // This sheet goes to the working folder and not under TEMP, since the program is given a path
  // relative to that folder.
  const std::vector<std::string> lines = crlfLines(contents(folder_ / "Planilla_Anmat.csv"));
  // An assertion, because the loop below indexes `expected` by the number of lines found.
  ASSERT_EQ(lines.size(), 3u);
  // After the day and time of the load: the company to the pharmacy, by note.
  const std::vector<std::string> expected{
      "7798000000017;30712345671;7790001000015;30711122233;R000300000301;;30/04/2026;7795555000011;AX2405;SN000101;1;",
      "7798000000017;30712345671;7790001000015;30711122233;R000300000301;;30/04/2026;7795555000011;AX2405;SN000102;1;",
      "7798000000017;30712345671;7790001000015;30711122233;R000300000302;;31/05/2026;7795555000011;AX2406;B2406-2;1;"};
  // The first 17 characters hold the moment of the load, which differs from run to run, so the
  // comparison starts after them.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(17), expected[i]) << lines[i];
}

TEST_F(DemoCommand, RefusesWhatItShouldNotTouch) {
  // The content is not a database at all: the mere presence of the file is enough for the refusal,
  // and its bytes must stay the same.
  std::ofstream(folder_ / "mine.db") << "not the demo's";
  Finished existing = tolv({"demo", "--db", "mine.db"});
  EXPECT_EQ(existing.status, 1);
  EXPECT_NE(existing.err.find("\"mine.db\" already exists"), std::string::npos) << existing.err;
  EXPECT_EQ(contents(folder_ / "mine.db"), "not the demo's");

  // A --db without its value and a stray word are both usage errors, reported with status 2 before
  // the default demo.db is made.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"demo", "--db"}, {"demo", "x"}}) {
    Finished bad = tolv(args);
    EXPECT_EQ(bad.status, 2) << args.back();
    EXPECT_FALSE(bad.err.empty());
  }
  EXPECT_FALSE(fs::exists(folder_ / "demo.db"));
}

TEST_F(DemoCommand, ADataFileThatFailsNamesItsLineAndLeavesNoDatabase) {
  fs::create_directories(folder_ / "res" / "demo");
  std::ofstream(folder_ / "res" / "demo" / "demo_data.sql")
      << "INSERT INTO Empresas (Id_Empresa, CUIT) VALUES (1, '30712345671');\n"
         "-- the next one names a column that does not exist\n"
         "INSERT INTO Iva (Id_Iva, No_Existe)\n  VALUES ('RI', '01');\n";
  // TOLV_RESOURCES makes the command read demo/demo_data.sql from this folder in place of its own
  // data set.
  Finished demo = tolv({"demo"}, {"TOLV_RESOURCES=" + (folder_ / "res").string()});
  EXPECT_EQ(demo.status, 1);
  EXPECT_NE(demo.err.find("demo_data.sql:3: "), std::string::npos) << demo.err;
  // The first INSERT is valid, so the failure comes with a database already begun; it must not be
  // left half filled, or the next `demo` would refuse to run over it.
  EXPECT_FALSE(fs::exists(folder_ / "demo.db"));
}

}  // namespace
