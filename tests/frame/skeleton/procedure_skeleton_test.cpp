// The procedure skeleton, driven as a person would: a test export over the
// current company's record and a plain window, each with its own small
// window, run by a scripted user against a fresh database per test.
#include "frame/skeleton/procedure_skeleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frame/lifetime/library_lifetime.h"
#include "frame/lifetime/session_settings.h"
#include "frame/lifetime/user_vars.h"
#include "tests/frame/procedure_test_fixture.h"
#include "platform/datalib.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/seg_usuarios_var_preset.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindows = R"(
window TEST$PROGRESSWINDOW "Exportación de Prueba"
  control 1 string "Archivo a Generar: "
  control 2 entry use Loc:Texto
  control 3 check "Marcar" use Loc:Marca
  control 4 button "Tick" name ?Tick
  control 5 button "Mirar" name ?Mirar
  control 19 progress use Progress:Thermometer name ?Progress:Thermometer
  control 20 string "" name ?Progress:UserString
  control 21 string "" name ?Progress:PctText
  control 23 button "Pausa" name ?Pause
  control 24 button "Cancelar" name ?Progress:Cancel
end
window TEST$WINDOW "Ventana de Prueba"
  control 1 button "&Procesar" name ?Procesar
  control 2 entry use Loc:Desde picture d6
  control 3 button "Calendario" name ?Calendario
  control 4 entry use Loc:Hasta picture d6
  control 5 button "Rango" name ?Rango
  control 6 button "&Salir" name ?Salir
end
report SKELETON$REPORT "Informe de Prueba"
  band 1 Detail
  control 2 string use Loc:Texto
end
)";

// What the window showed whenever the user was asked for an action.
struct Moment {
  std::string pauseText;
  int timer = 0;
  int thermometer = 0;
  size_t registered = 0;
};

class RecordingUser : public ScriptedUser {
 public:
  UserAction nextAction(Window& w) override {
    Moment m;
    if (int pause = w.resolveControl("?Pause")) m.pauseText = w.text(pause);
    m.timer = w.timer();
    if (int bar = w.resolveControl("?Progress:Thermometer")) m.thermometer = w.progress(bar);
    m.registered = registeredWindows().size();
    moments.push_back(m);
    return ScriptedUser::nextAction(w);
  }
  std::vector<Moment> moments;
};

// The export: one line per record of its view, remembered options, and two
// controls of its own: one that posts timer events, one that ends the run.
class TestExport : public ProgressProcedure {
 public:
  TestExport() : ProgressProcedure("Test:Export", "TEST$PROGRESSWINDOW") {
    bind("Loc:Texto", VarRef::text(Loc_Texto, 20));
    bind("Loc:Marca", VarRef::byte(Loc_Marca));
    remember("Loc:Texto", VarRef::text(Loc_Texto, 20));
    remember("Loc:Marca", VarRef::byte(Loc_Marca));
    remember("Loc:Fecha", VarRef::date(Loc_Fecha));
    DefaultOutputName = ".\\Prueba.txt";
  }

  void AddColumns() override {
    addColumn(VarRef::text(Loc_Linea), "", 6, "T", "L", 0);
    addColumn(VarRef::text(Loc_Texto), "", 20, "T", "L", 0);
  }

  uint8_t TakeRecord() override {
    ++records;
    timerAtRecord = window().timer();
    pauseAtRecord = window().text(PauseButton);
    Loc_Linea = "LINEA";
    for (int i = 0; i < linesPerRecord; ++i) writeLine(0);
    afterWrite = true;
    if (stopInRecord) stop("Se detuvo el proceso");
    return kLevelBenign;
  }

  void ControlAccepted(int control) override {
    if (control == PauseButton) pauseTexts.push_back(window().text(PauseButton));
    if (control == controlNamed("?Tick"))
      for (int i = 0; i < 5; ++i) window().post(event::kTimer);
    if (control == controlNamed("?Mirar")) {
      recordsWhenLooked = records;
      thermometerWhenLooked = Progress_Thermometer;
      pauseTextWhenLooked = window().text(PauseButton);
      if (ErrorClass* errors = errorHandlerInUse()) procedureNameWhenLooked = errors->GetProcedureName();
    }
  }

  // Keeps the window open after the view's end, so that the test can look.
  uint8_t TakeCompleted() override {
    if (keepOpenAtEnd) {
      keepOpenAtEnd = false;
      return kLevelBenign;
    }
    return ProgressProcedure::TakeCompleted();
  }

  std::string Loc_Texto;
  uint8_t Loc_Marca = 0;
  DayNumber Loc_Fecha = 0;
  std::string Loc_Linea;

  int records = 0;
  int timerAtRecord = -1;
  std::string pauseAtRecord;
  bool afterWrite = false;
  bool stopInRecord = false;
  bool keepOpenAtEnd = false;
  int linesPerRecord = 1;
  std::vector<std::string> pauseTexts;
  int recordsWhenLooked = -1;
  int thermometerWhenLooked = -1;
  std::string pauseTextWhenLooked;
  std::string procedureNameWhenLooked;
};

// A report window: the progress window printing one detail line per record.
class TestReport : public TestExport {
 public:
  TestReport() {
    DefaultOutputName.clear();
    useReport("SKELETON$REPORT");
    PrintedReport->bind("Loc:Texto", VarRef::text(Loc_Texto, 20));
  }
  uint8_t TakeRecord() override {
    ++records;
    PrintedReport->print("Detail");
    return kLevelBenign;
  }
  void ControlAccepted(int control) override {
    TestExport::ControlAccepted(control);
    if (control == controlNamed("?Mirar")) reportKeysAlerted = window().alerted(ctrlKey('4')) && window().alerted(ctrlKey('R'));
  }
  bool reportKeysAlerted = false;
};

// A plain window: a date range with its button, a calendar button, a work
// button that writes one line, and a close button.
class TestPlain : public PlainProcedure {
 public:
  TestPlain() : PlainProcedure("Test:Plain", "TEST$WINDOW") {
    bind("Loc:Desde", VarRef::date(Loc_Desde));
    bind("Loc:Hasta", VarRef::date(Loc_Hasta));
    remember("Loc:Desde", VarRef::date(Loc_Desde));
    addDateRangeButton(controlNamed("?Rango"), Loc_Desde, Loc_Hasta);
    addCalendarButton(controlNamed("Loc:Desde"), controlNamed("?Calendario"));
    addPicker([this] {
      ++pickerCalls;
      GLOBALRESPONSE = kRequestCompleted;
    });
    CloseButton = controlNamed("?Salir");
  }

  void ControlAccepted(int control) override {
    if (control == controlNamed("?Procesar")) {
      ++worked;
      resizerSetUp = Resizer.inited() && Resizer.parentDefaults() && Resizer.strategy() == 1;
      calendarKeys.push_back(window().control(controlNamed("?Calendario")).key);
    }
  }

  DayNumber Loc_Desde = 0;
  DayNumber Loc_Hasta = 0;
  int worked = 0;
  int pickerCalls = 0;
  std::vector<KeyCode> calendarKeys;
  bool resizerSetUp = false;
};

class ProcedureSkeleton : public ProcedureTest {
 protected:
  ProcedureSkeleton() : ProcedureTest(makeDate(3, 15, 2024)) {}

  static void SetUpTestSuite() { registerWindowDefinitions(kWindows, "procedure_skeleton_test"); }

  void SetUp() override {
    ProcedureTest::SetUp();
    // The company's table is left as closed as it was found.
    ACCESS_EMPRESAS.Open();
    addCompany("Empresa de Prueba", "");
    ACCESS_EMPRESAS.Close();
  }

  // Runs a procedure with the script, as its entry does.
  template <class Procedure>
  void run(Procedure& procedure) {
    UserScope scope(person_);
    ranToEnd_ = runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }

  // The boxes shown with that caption.
  std::vector<TranscriptEntry> boxes(std::string_view caption) const { return boxEntries(person_, caption); }

  std::vector<TranscriptEntry> shellRequests() const {
    std::vector<TranscriptEntry> found;
    for (const TranscriptEntry& e : person_.transcript())
      if (e.kind == TranscriptEntry::Kind::Shell) found.push_back(e);
    return found;
  }

  std::string outputFile() const { return ProcedureTest::outputFile("Prueba.txt"); }

  // The audit rows, each as "procedure|window|request|response|closed".
  std::vector<std::string> auditRows() {
    std::vector<std::string> rows;
    SQLODBCCLASS sql;
    EXPECT_EQ(sql.EXEC("SELECT Procedimiento, Ventana, Request, Response, Fecha_Fin FROM Seg_Auditoria"), 0);
    while (sql.NEXT() == 0)
      rows.push_back(sql.COL(1) + "|" + sql.COL(2) + "|" + sql.COL(3) + "|" + sql.COL(4) + "|" +
                     (sql.COL(5).empty() ? "open" : "closed"));
    return rows;
  }

  RecordingUser person_;
  bool ranToEnd_ = false;
};

// ---------------------------------------------------------------- the start button and the timer

TEST_F(ProcedureSkeleton, TheStartButtonStartsPausesAndResumes) {
  TestExport procedure;
  person_.press("?Pause").press("?Pause").press("?Pause");
  run(procedure);

  // Opened paused: "Comenzar" and no timer until the first press.
  ASSERT_FALSE(person_.moments.empty());
  EXPECT_EQ(person_.moments.front().pauseText, "Comenzar");
  EXPECT_EQ(person_.moments.front().timer, 0);
  EXPECT_EQ(procedure.pauseTexts, (std::vector<std::string>{"Pausa", "Continuar", "Pausa"}));
  // The third press left the run going: the timer drove the process.
  EXPECT_EQ(procedure.records, 1);
  EXPECT_EQ(procedure.timerAtRecord, 10);
  EXPECT_EQ(procedure.pauseAtRecord, "Pausa");
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ProcedureSkeleton, TimerEventsWhilePausedDoNotAdvanceTheProcess) {
  TestExport procedure;
  // Start, pause, let five timer events arrive, look, then resume.
  person_.press("?Pause").press("?Pause").press("?Tick").press("?Mirar").press("?Pause");
  run(procedure);
  EXPECT_EQ(procedure.recordsWhenLooked, 0);
  EXPECT_EQ(procedure.thermometerWhenLooked, 0);
  EXPECT_EQ(procedure.pauseTextWhenLooked, "Continuar");
  // Resumed from where it stopped: the run then went to its end.
  EXPECT_EQ(procedure.records, 1);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ProcedureSkeleton, TimerEventsOfARunningWindowDriveTheProcess) {
  TestExport procedure;
  procedure.keepOpenAtEnd = true;
  person_.press("?Pause").press("?Tick").press("?Mirar").press("?Progress:Cancel");
  run(procedure);
  EXPECT_EQ(procedure.recordsWhenLooked, 1);
  EXPECT_EQ(procedure.thermometerWhenLooked, 100);
}

// ---------------------------------------------------------------- Kill

TEST_F(ProcedureSkeleton, ClosingBeforeTheFirstPressWritesAndAsksNothing) {
  TestExport procedure;
  person_.set("Loc:Texto", "Recordado").set("Loc:Marca", "1");
  run(procedure);  // the script ends: the window closes as Esc does

  EXPECT_EQ(procedure.records, 0);
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(fileText(outputFile()), "");
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  // Still: the options saved, the window registered while open and gone
  // from the host's list after, the audit entry closed.
  EXPECT_EQ(FetchUserVar("Test:Export", "Loc:Texto"), "Recordado");
  EXPECT_EQ(FetchUserVar("Test:Export", "Loc:Marca"), "1");
  EXPECT_EQ(FetchUserVar("Test:Export", "Loc:Fecha"), "0");
  ASSERT_FALSE(person_.moments.empty());
  EXPECT_EQ(person_.moments.front().registered, 1u);
  EXPECT_TRUE(registeredWindows().empty());
  EXPECT_EQ(auditRows(), (std::vector<std::string>{"Test:Export|Processing Records|0|2|closed"}));
}

TEST_F(ProcedureSkeleton, RememberedVariablesComeBackAtTheNextCall) {
  SaveUserVar("Test:Export", "Loc:Texto", "Anterior");
  SaveUserVar("Test:Export", "Loc:Marca", "1");
  SaveUserVar("Test:Export", "Loc:Fecha", "72687");
  TestExport procedure;
  run(procedure);
  EXPECT_EQ(procedure.Loc_Texto, "Anterior");
  EXPECT_EQ(procedure.Loc_Marca, 1);
  EXPECT_EQ(procedure.Loc_Fecha, 72687);
}

TEST_F(ProcedureSkeleton, ACompletedRunOffersToOpenTheFileOrItsFolder) {
  const std::string folder = temp_ + "\\Norvalis\\";
  const std::string file = folder + "Prueba.txt";
  struct Case {
    int answer;
    std::vector<std::string> shell;  // "VERB TARGET"
  } cases[] = {{1, {"Open " + file}}, {2, {"Open " + folder}}, {3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    person_ = RecordingUser();
    TestExport procedure;
    person_.set("Loc:Texto", "Hola").press("?Pause").answer(c.answer);
    run(procedure);

    EXPECT_EQ(fileText(outputFile()), "LINEA " + fit("Hola", 20) + "\r\n");
    auto questions = boxes("Apertura de Archivo");
    ASSERT_EQ(questions.size(), 1u);
    // The folder as the file system names it, not "/tmp/x\\Norvalis\\".
    EXPECT_EQ(questions[0].text,
              "¿Abrir el archivo?|||Archivo Generado: Prueba.txt|Carpeta Destino: " + temp_ + "/Norvalis/||");
    EXPECT_EQ(questions[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{"&Abrir Archivo", "&Mostrar en Carpeta", "Ca&ncelar"}));
    EXPECT_EQ(questions[0].answer, c.answer);
    std::vector<std::string> shell;
    for (const TranscriptEntry& e : shellRequests()) shell.push_back(e.verb + " " + e.text);
    EXPECT_EQ(shell, c.shell);
  }
}

TEST_F(ProcedureSkeleton, TheOpenFileQuestionDefaultsToCancel) {
  TestExport procedure;
  person_.press("?Pause");  // no answer given: the box's default button
  run(procedure);
  auto questions = boxes("Apertura de Archivo");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].answer, 3);
  EXPECT_TRUE(shellRequests().empty());
}

// ---------------------------------------------------------------- failures

TEST_F(ProcedureSkeleton, AnOutputFileThatCannotBeOpenedStopsTheRunBeforeItStarts) {
  // TEMP names a file, so the folder under it cannot be made.
  ASSERT_EQ(writeFileBytes(folder_.string() + "/ocupado", "x"), 0);
  setEnvVar("TEMP", folder_.string() + "/ocupado");
  TestExport procedure;
  person_.press("?Pause");
  run(procedure);

  auto errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(folder_.string() + "/ocupado\\Norvalis\\Prueba.txt"), std::string::npos)
      << errors[0].text;
  EXPECT_EQ(procedure.records, 0);
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_TRUE(auditRows().empty());
  EXPECT_TRUE(registeredWindows().empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

// Writes to /dev/full fail as on a full disk. Lines are buffered, so the
// failure shows either at the line that fills the buffer or only when the
// last buffer is written at the window's close; either way the user is told
// and is not offered the incomplete file.
TEST_F(ProcedureSkeleton, AFileTheDiskRefusesEndsTheRunWithAnErrorAndNoOpenFileQuestion) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  struct Case {
    const char* what;
    int linesPerRecord;
    bool recordRanToItsEnd;
  } cases[] = {
      {"more lines than the buffer holds: the refused line ends the record", 2000, false},
      {"one line, refused only when the last buffer is written", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    person_ = RecordingUser();
    TestExport procedure;
    procedure.DefaultOutputName = "/dev/full";
    procedure.WriterOptions.deleteFirst = 0;
    procedure.linesPerRecord = c.linesPerRecord;
    person_.press("?Pause");
    run(procedure);

    auto errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "No se pudo escribir en el archivo de exportación.|Archivo: /dev/full");
    EXPECT_EQ(procedure.records, 1);
    EXPECT_EQ(procedure.afterWrite, c.recordRanToItsEnd);
    EXPECT_TRUE(boxes("Apertura de Archivo").empty());
    EXPECT_TRUE(shellRequests().empty());
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
  // Each run's audit entry closed with the cancelled response.
  EXPECT_EQ(auditRows(), (std::vector<std::string>{"Test:Export|Processing Records|0|2|closed",
                                                   "Test:Export|Processing Records|0|2|closed"}));
}

class StoppingExport : public TestExport {
 public:
  StoppingExport() { stopInRecord = true; }
};

TEST_F(ProcedureSkeleton, AStopMessageEndsTheProcedureAndGivesTheWindowBack) {
  person_.press("?Pause");
  {
    UserScope scope(person_);
    runProcedureWindow<StoppingExport>();  // returns: the stop ends the procedure only
  }
  EXPECT_TRUE(registeredWindows().empty());
  EXPECT_EQ(auditRows(), (std::vector<std::string>{"Test:Export|Processing Records|0|2|closed"}));
}

// ---------------------------------------------------------------- session, focus, entry

TEST_F(ProcedureSkeleton, SessionSettingsAtInitAndAtCompletion) {
  const std::vector<std::string> once = {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "SET LOCK_TIMEOUT 15000"};
  {
    TestExport cancelled;
    run(cancelled);
    EXPECT_EQ(statements_, once);
  }
  statements_.clear();
  {
    TestExport completed;
    person_ = RecordingUser();
    person_.press("?Pause");
    run(completed);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(statements_, twice);
  }
}

TEST_F(ProcedureSkeleton, ARefusedSessionStatementIsShownAndTheWindowStillOpens) {
  setSessionStatementRunner([](std::string_view statement) { return statement.find("ISOLATION") != std::string_view::npos; });
  TestExport procedure;
  person_.press("?Pause");
  run(procedure);
  // At Init and again at completion; the run went on both times.
  auto errors = boxes("Error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text, "Error al setear Dirty Read");
  EXPECT_EQ(procedure.records, 1);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ProcedureSkeleton, TheErrorHandlerNamesTheProcedureWhileItsWindowRuns) {
  load();
  struct Unload {
    ~Unload() { unload(); }
  } unloadAtEnd;
  ErrorClass* errors = errorHandlerInUse();
  ASSERT_NE(errors, nullptr);
  errors->SetProcedureName("Anterior");
  TestExport procedure;
  person_.press("?Mirar");
  run(procedure);
  EXPECT_EQ(procedure.procedureNameWhenLooked, "Test:Export");
  EXPECT_EQ(errors->GetProcedureName(), "Anterior");
  EXPECT_EQ(auditRows(), (std::vector<std::string>{"Test:Export|Processing Records|0|2|closed"}));
}

TEST_F(ProcedureSkeleton, EveryWindowTracesItsProcedureAndItsWindowOnEntry) {
  Glo_Dbg_ActivarDbg = 1;
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = ".\\entrada.LOG";
  {
    TestExport progress;
    run(progress);
  }
  {
    TestPlain plain;
    person_ = RecordingUser();
    run(plain);
  }
  // The window's caption as its definition gives it, before a progress
  // window is retitled "Processing Records".
  std::vector<std::string> entries;
  std::istringstream log(fileText("entrada.LOG"));
  for (std::string line; std::getline(log, line);)
    if (line.rfind("Ingreso", 0) == 0) entries.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
  EXPECT_EQ(entries, (std::vector<std::string>{"Ingreso al Procedimiento: Test:Export",
                                               "Ingreso a la Ventana    : Exportación de Prueba",
                                               "Ingreso al Procedimiento: Test:Plain",
                                               "Ingreso a la Ventana    : Ventana de Prueba"}));
}

TEST_F(ProcedureSkeleton, GainingFocusTellsTheHostsThreads) {
  // The window list's thread, then the navigation thread: one notify event
  // (20Ah) to each that the host has set, and the active thread recorded.
  struct Case {
    int32_t windowList, navigation;
    std::vector<int> notified;
  } cases[] = {{7, 9, {7, 9}}, {7, 0, {7}}, {0, 9, {9}}, {0, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowList) + "/" + std::to_string(c.navigation));
    clearPostedEvents();
    GLO_VENTANAS_AB_ACTUAL = 0;
    GLO_VENTANAS_AB_THREAD = c.windowList;
    GLO_NAVEGACION_THREAD = c.navigation;
    person_ = RecordingUser();
    TestExport procedure;
    run(procedure);
    EXPECT_EQ(GLO_VENTANAS_AB_ACTUAL, threadNumber());
    std::vector<int> notified;
    for (const PostedEvent& e : postedEvents()) {
      EXPECT_EQ(e.code, event::kNotify);
      notified.push_back(e.thread);
    }
    EXPECT_EQ(notified, c.notified);
  }
}

TEST_F(ProcedureSkeleton, TheEntryLeavesTheResponseInGlobalResponse) {
  GLOBALRESPONSE = 0;
  {
    UserScope scope(person_);
    runProcedureWindow<TestExport>();
  }
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  person_ = RecordingUser();
  person_.press("?Pause");
  {
    UserScope scope(person_);
    runProcedureWindow<TestExport>();
  }
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  EXPECT_EQ(auditRows().size(), 2u);
}

TEST_F(ProcedureSkeleton, AReportWindowPrintsItsReportIntoThePreview) {
  TestReport procedure;
  person_.set("Loc:Texto", "Linea del informe").press("?Mirar").press("?Pause");
  run(procedure);
  EXPECT_TRUE(procedure.reportKeysAlerted);
  EXPECT_EQ(procedure.records, 1);
  std::vector<std::string> printed;
  for (const TranscriptEntry& e : person_.transcript())
    if (e.kind == TranscriptEntry::Kind::Report) printed.push_back(e.printLine());
  EXPECT_EQ(printed, (std::vector<std::string>{"report: SKELETON$REPORT: 1 lines -> preview"}));
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());  // no output file, no question
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(ProcedureSkeleton, ThePresetsListHoldsTheUsersPresetsAndTheDefault) {
  ASSERT_EQ(ACCESS_SEG_USUARIOS_VAR_PRESET.Open(), 0);
  struct Row {
    int16_t user;
    const char* procedure;
    int16_t id;
    const char* description;
  } rows[] = {{1, "Test:Export", 2, "Zeta"}, {1, "Test:Export", 1, "Alfa"}, {2, "Test:Export", 3, "Ajeno"},
              {1, "Otro:Proc", 4, "Otro"}};
  for (const Row& r : rows) {
    ACCESS_SEG_USUARIOS_VAR_PRESET.Clear();
    SEGVP.Id_Usuario = r.user;
    SEGVP.Procedimiento = r.procedure;
    SEGVP.Id_Preset = r.id;
    SEGVP.Descripcion = r.description;
    ASSERT_EQ(ACCESS_SEG_USUARIOS_VAR_PRESET.Insert(), 0);
  }
  ACCESS_SEG_USUARIOS_VAR_PRESET.Close();
  for (bool fill : {false, true}) {
    TestExport procedure;
    procedure.FillPresets = fill;
    run(procedure);
    std::vector<std::string> presets;
    for (const Preset& p : procedure.Presets) presets.push_back(p.description + "=" + std::to_string(p.id));
    std::vector<std::string> expected;
    if (fill) expected = {" * Seteo por Defecto * =0", "Alfa=1", "Zeta=2"};
    EXPECT_EQ(presets, expected);
  }
}

// ---------------------------------------------------------------- plain windows

TEST_F(ProcedureSkeleton, APlainWindowRunsItsWorkAndClosesAsCompleted) {
  TestPlain procedure;
  person_.press("&Procesar").press("&Salir");
  run(procedure);
  EXPECT_EQ(procedure.worked, 1);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  EXPECT_TRUE(procedure.resizerSetUp);
  EXPECT_TRUE(registeredWindows().empty());
  EXPECT_EQ(auditRows(), (std::vector<std::string>{"Test:Plain|Ventana de Prueba|0|1|closed"}));
}

TEST_F(ProcedureSkeleton, SelectingTheDateFieldGivesTheCalendarButtonF3) {
  TestPlain procedure;
  person_.press("&Procesar").set("Loc:Desde", "2024-03-01").press("&Procesar");
  run(procedure);
  EXPECT_EQ(procedure.calendarKeys, (std::vector<KeyCode>{0, keyF(3)}));
}

TEST_F(ProcedureSkeleton, TheDateRangeButtonSeedsOnlyEmptyGlobals) {
  // Another procedure left a start date; the end date is empty.
  GLO_FECHA_DESDE = makeDate(1, 1, 2024);
  GLO_FECHA_HASTA = 0;
  TestPlain procedure;
  person_.set("Loc:Desde", "2024-03-01").set("Loc:Hasta", "2024-03-31").press("?Rango");
  run(procedure);  // the date-range window closes unchanged as the script ends
  EXPECT_EQ(procedure.Loc_Desde, makeDate(1, 1, 2024));
  EXPECT_EQ(procedure.Loc_Hasta, makeDate(3, 31, 2024));
}

TEST_F(ProcedureSkeleton, PickersAnswerByRequest) {
  TestPlain procedure;
  procedure.Request = kViewRecord;
  EXPECT_EQ(procedure.Run(1, kSelectRecord), kRequestCancelled);
  EXPECT_EQ(procedure.pickerCalls, 0);

  procedure.Request = kChangeRecord;
  GLOBALRESPONSE = 0;
  EXPECT_EQ(procedure.Run(1, kSelectRecord), kRequestCompleted);
  EXPECT_EQ(GLOBALREQUEST, kSelectRecord);
  EXPECT_EQ(procedure.pickerCalls, 1);

  GLOBALRESPONSE = 0;
  EXPECT_EQ(procedure.Run(2, kSelectRecord), 0);  // no picker of that number
  EXPECT_EQ(procedure.pickerCalls, 1);
}

}  // namespace
}  // namespace tolv
