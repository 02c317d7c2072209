// The class library driven as procedures drive it: a progress window over a
// view (start, pause, resume, end of the view, report and preview), a plain
// window with a message box, the stop message inside a handler, a run that
// never ends, the settings file, the error handler and the translator.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

constexpr const char* kDefinitions = R"(
window TEST$PROGRESSWINDOW "Proceso de Prueba"
  control 1 progress use Progress:Thermometer name ?Progress:Thermometer
  control 2 string "" name ?Progress:UserString
  control 3 string "" name ?Progress:PctText
  control 4 button "Pausa" name ?Pause
  control 5 button "Cancelar" name ?Progress:Cancel
end
window TEST$PLAIN "Importar Padrón"
  control 1 button "&Procesar"
  control 2 button "&Salir" name ?Salir
end
report TEST$REPORT "Informe de Prueba"
  band 1 Detail
  control 2 string use Loc:Cuenta
  control 3 string use Loc:Importe picture n-10.2
  band 4 Totals
  control 5 string "Total:"
  control 6 string use Loc:Total picture n-10.2
end
)";

// A view over rows 1..n; the current row's id stands in `current`.
class RowsView : public ProcessView {
 public:
  RowsView(long rows, bool countKnown, int32_t& current) : rows_(rows), countKnown_(countKnown), current_(current) {}
  int open() override {
    ++opened;
    at_ = 0;
    return 0;
  }
  int next() override {
    if (rows_ >= 0 && at_ >= rows_) return kViewEnd;
    current_ = int32_t(++at_);
    return 0;
  }
  long recordCount() override { return countKnown_ ? rows_ : -1; }
  void close() override { ++closed; }
  int opened = 0, closed = 0;

 private:
  long rows_;  // -1: rows without end
  bool countKnown_;
  int32_t& current_;
  long at_ = 0;
};

struct CountingProcess : ProcessClass {
  int records = 0;
  std::function<uint8_t()> work;
  uint8_t TakeRecord() override {
    ++records;
    if (work)
      if (uint8_t level = work(); level != kLevelBenign) return level;
    return ProcessClass::TakeRecord();
  }
};

// A progress window the way the skeleton builds one: it opens paused with
// the start button reading "Comenzar", the button starts, pauses and resumes
// the timer, timer events are ignored while paused, and the kill asks about
// the file only when the thermometer moved.
class ProgressWindow : public ReportManager {
 public:
  static constexpr int kPctText = 3, kPause = 4, kCancel = 5;
  ProgressWindow(Window& w, ProcessView& view, CountingProcess& process, Report* report = nullptr,
                 PrintPreviewClass* preview = nullptr)
      : ReportManager(w), view_(view), process_(process), report_(report), preview_(preview) {
    w.bind("Progress:Thermometer", VarRef::byte(thermometer));
    w.bind("Loc:Row", VarRef::longInt(row));
  }

  uint8_t Init() override {
    calls.push_back("Init");
    if (uint8_t rv = ReportManager::Init(); rv != kLevelBenign) return rv;
    Open();
    window().setTimer(timerHundredths);
    stepper.Init(4);
    stepper.SetLimit(1, 60);
    process_.Init(view_, nullptr, kPctText, thermometer, &stepper, VarRef::longInt(row));
    window().setText(kPctText, "0% Completed");
    ReportManager::Init(process_, report_, preview_);
    CancelControl = kCancel;
    TIMER = window().timer();
    window().setTimer(0);
    window().setText(kPause, "Comenzar");
    PAUSED = 1;
    window().setKey(kCancel, kKeyEsc);
    return kLevelBenign;
  }

  uint8_t TakeAccepted() override {
    if (event().control == kPause) {
      recordsAtPress.push_back(process_.records);
      if (PAUSED) {
        window().setTimer(TIMER);
        window().setText(kPause, "Pausa");
      } else {
        TIMER = window().timer();
        window().setTimer(0);
        window().setText(kPause, "Continuar");
      }
      PAUSED = uint8_t(1 - PAUSED);
    }
    return ReportManager::TakeAccepted();
  }

  uint8_t TakeWindowEvent() override {
    if (event().code == event::kTimer && PAUSED) return kLevelBenign;
    return ReportManager::TakeWindowEvent();
  }

  uint8_t TakeCompleted() override {
    calls.push_back("TakeCompleted");
    return ReportManager::TakeCompleted();
  }

  void AskPreview() override {
    if (report()) report()->print("Totals");
    ReportManager::AskPreview();
  }

  uint8_t Kill() override {
    calls.push_back("Kill");
    if (uint8_t rv = ReportManager::Kill(); rv != kLevelBenign) return rv;
    if (thermometer != 0)
      message("¿Abrir el archivo?|||Archivo Generado: X.txt|Carpeta Destino: /tmp/||", "Apertura de Archivo",
              MessageIcon::Exclamation, "&Abrir Archivo|&Mostrar en Carpeta|Ca&ncelar", 3);
    stepper.Kill();
    return kLevelBenign;
  }

  uint8_t PAUSED = 0;
  int TIMER = 0;
  int timerHundredths = 10;
  std::function<std::chrono::steady_clock::time_point()> clock;  // empty: the real one
  uint8_t thermometer = 0;
  int32_t row = 0;
  StepLongClass stepper;
  std::vector<std::string> calls;
  std::vector<int> recordsAtPress;

 protected:
  std::chrono::steady_clock::time_point Now() const override { return clock ? clock() : ReportManager::Now(); }

 private:
  ProcessView& view_;
  CountingProcess& process_;
  Report* report_;
  PrintPreviewClass* preview_;
};

class ClassLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerWindowDefinitions(kDefinitions, "classlib_test");
    setEventLimit(1000000);
  }
  void TearDown() override { setUserInterface(nullptr); }
};

// One progress procedure over `rows` rows, with its user, window and view.
struct ProgressRun {
  ProgressRun(long rows, bool countKnown, Report* report = nullptr, PrintPreviewClass* preview = nullptr)
      : view(rows, countKnown, current), w(window, view, process, report, preview) {}
  ScriptedUser user;
  UserScope scope{user};
  Window window{"TEST$PROGRESSWINDOW"};
  int32_t current = 0;
  RowsView view;
  CountingProcess process;
  ProgressWindow w;
};

TEST_F(ClassLibTest, AProgressRunOverOneRecordTakesItOnceMovesTheThermometerAndCloses) {
  ProgressRun run(1, true);
  auto [user, window, view, process, w] = std::tie(run.user, run.window, run.view, run.process, run.w);
  user.press("?Pause");
  EXPECT_EQ(w.Run(), kRequestCompleted);
  EXPECT_EQ(process.records, 1);
  EXPECT_EQ(w.thermometer, 100);
  EXPECT_EQ(window.text(ProgressWindow::kPctText), "100% Completed");
  EXPECT_EQ(window.text(ProgressWindow::kPause), "Pausa");
  EXPECT_TRUE(window.isClosed());
  EXPECT_EQ(view.opened, 1);
  EXPECT_EQ(view.closed, 1);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"Init", "TakeCompleted", "Kill"}));
  EXPECT_EQ(user.printTranscript(),
            "window: Proceso de Prueba\n"
            "message: Apertura de Archivo: ¿Abrir el archivo?|||Archivo Generado: X.txt|Carpeta Destino: /tmp/|| -> 3\n");
}

TEST_F(ClassLibTest, ClosingBeforeTheStartTakesNoRecordAndAsksNothing) {
  ProgressRun run(1, true);  // nothing to do: the user leaves with Esc, the cancel button's key
  auto [user, window, process, w] = std::tie(run.user, run.window, run.process, run.w);
  EXPECT_EQ(w.Run(), kRequestCancelled);
  EXPECT_EQ(process.records, 0);
  EXPECT_EQ(w.thermometer, 0);
  EXPECT_EQ(window.text(ProgressWindow::kPause), "Comenzar");
  EXPECT_EQ(w.calls, (std::vector<std::string>{"Init", "Kill"}));
  EXPECT_EQ(user.printTranscript(), "window: Proceso de Prueba\n");
}

TEST_F(ClassLibTest, PausingHoldsTheRunAndResumingFinishesItWithTheReportInThePreview) {
  Report report("TEST$REPORT");
  PrintPreviewClass preview;
  ProgressRun run(60, false, &report, &preview);
  auto [user, window, current, process, w] = std::tie(run.user, run.window, run.current, run.process, run.w);
  // Start, let one timer event pass (one cycle of 25 records), pause, let
  // time pass (the timer is off), resume.
  user.press("?Pause").wait(1).press("?Pause").wait(3).press("?Pause");
  Decimal importe(15, 2), total(15, 2);
  std::string cuenta;
  report.bind("Loc:Cuenta", VarRef::text(cuenta));
  report.bind("Loc:Importe", VarRef::decimal(importe));
  report.bind("Loc:Total", VarRef::decimal(total));
  std::vector<uint8_t> thermometer;
  process.work = [&] {
    w.row = current;
    cuenta = "CTA-" + std::to_string(current);
    importe = Decimal(current);
    total += importe;
    report.print("Detail");
    thermometer.push_back(w.thermometer);
    return kLevelBenign;
  };
  EXPECT_EQ(w.Run(), kRequestCompleted);
  EXPECT_EQ(process.records, 60);
  EXPECT_EQ(w.recordsAtPress, (std::vector<int>{0, 25, 25}));  // nothing moved while paused
  EXPECT_EQ(window.text(ProgressWindow::kPause), "Pausa");
  // The count is unknown, so the stepper over the row gives the percentage.
  // Record 30 sees the thermometer of record 29: row 29 of 1..60 is 47%.
  EXPECT_EQ(thermometer[29], 47);
  EXPECT_EQ(w.thermometer, 100);
  ASSERT_EQ(report.lines().size(), 61u);
  EXPECT_EQ(report.lines()[0].text, "CTA-1 |       1.00");
  EXPECT_EQ(report.lines()[60].band, "Totals");
  EXPECT_EQ(report.lines()[60].text, "Total: |   1,830.00");
  EXPECT_EQ(user.printTranscript(),
            "window: Proceso de Prueba\n"
            "report: TEST$REPORT: 61 lines -> preview\n"
            "message: Apertura de Archivo: ¿Abrir el archivo?|||Archivo Generado: X.txt|Carpeta Destino: /tmp/|| -> 3\n");
}

TEST_F(ClassLibTest, ARecordHandlerThatReturnsNotifyEndsTheRunAtOnce) {
  ProgressRun run(10, true);
  auto [view, process, w] = std::tie(run.view, run.process, run.w);
  run.user.press("?Pause");
  process.work = [&] { return process.records == 3 ? kLevelNotify : kLevelBenign; };
  w.SkipPreview = true;
  EXPECT_EQ(w.Run(), kRequestCompleted);
  EXPECT_EQ(process.records, 3);
  EXPECT_EQ(w.thermometer, 30);
  EXPECT_EQ(view.closed, 1);
}

// A person at a screen: the same script, on the real clock.
struct RealTimeUser : ScriptedUser {
  bool realTime() const override { return true; }
};

TEST_F(ClassLibTest, OnTheRealClockATimerEventStepsForMostOfItsIntervalOnVirtualTimeOneCycle) {
  // Every record costs one millisecond on the window's clock; the count is
  // what one timer event steps (start, one event, pause).
  struct Case {
    bool realTime;
    int timer;  // hundredths
    int timeSlice;
    int expected;
  } cases[] = {
      {false, 10, 0, 25},  {false, 10, 50, 25},  // virtual time: a cycle, as ever
      {true, 10, 0, 80},                          // 80 of the interval's 100 ms
      {true, 100, 0, 800},                        // a slower timer, a longer stretch
      {true, 10, 50, 50},                         // the procedure's slice still caps it
      {true, 10, 10, 10},                         // even below a cycle
      {true, 1, 0, 25},                           // a short interval still steps a whole cycle
  };
  for (const auto& c : cases) {
    ProgressRun run(5000, true);
    RealTimeUser person;
    for (ScriptedUser* user : {static_cast<ScriptedUser*>(&person), &run.user}) user->press("?Pause").wait(1).press("?Pause");
    UserScope scope(c.realTime ? person : run.user);
    long ms = 0;
    run.w.timerHundredths = c.timer;
    run.w.TimeSlice = c.timeSlice;
    run.w.clock = [&] { return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms); };
    run.process.work = [&] {
      ++ms;
      return kLevelBenign;
    };
    EXPECT_EQ(run.w.Run(), kRequestCancelled);
    EXPECT_EQ(run.w.recordsAtPress, (std::vector<int>{0, c.expected}))
        << "real time " << c.realTime << ", timer " << c.timer << ", slice " << c.timeSlice;
  }
}

TEST_F(ClassLibTest, OnTheRealClockARunEndsWithItsWholeViewInFewerEvents) {
  // 1000 records at a millisecond each, 80 per event: the thirteenth event ends the view.
  ProgressRun run(1000, true);
  RealTimeUser person;
  person.press("?Pause");
  UserScope scope(person);
  long ms = 0;
  run.w.clock = [&] { return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms); };
  run.process.work = [&] {
    ++ms;
    return kLevelBenign;
  };
  EXPECT_EQ(run.w.Run(), kRequestCompleted);
  EXPECT_EQ(run.process.records, 1000);
  EXPECT_EQ(run.w.thermometer, 100);
  EXPECT_EQ(run.window.virtualTime(), 13 * 10);
}

// A plain window whose "&Procesar" asks a question.
class PlainWindow : public WindowManager {
 public:
  using WindowManager::WindowManager;
  uint8_t Init() override {
    if (uint8_t rv = WindowManager::Init(); rv != kLevelBenign) return rv;
    Open();
    CancelControl = 2;
    return kLevelBenign;
  }
  uint8_t TakeAccepted() override {
    if (event().control == 1) {
      if (stopHere) stop("Error al agregar a la cola: Memoria insuficiente");
      answer = message("¿Importar el archivo?|Archivo: padron.txt", "Confirmar", MessageIcon::Question,
                       "&Importar|&Ver Archivo|Ca&ncelar", 3);
    }
    return WindowManager::TakeAccepted();
  }
  uint8_t Kill() override {
    killed = true;
    if (killFlag) *killFlag = true;
    return WindowManager::Kill();
  }
  bool stopHere = false;
  bool killed = false;
  bool* killFlag = nullptr;  // outlives the window object
  int answer = 0;
};

TEST_F(ClassLibTest, ABoxAnsweredTwoGivesTwoToTheCodeAndTheTranscriptShowsIt) {
  ScriptedUser user;
  user.press("&Procesar").answer(2).press("&Salir");
  UserScope scope(user);
  Window window("TEST$PLAIN");
  PlainWindow w(window);
  EXPECT_EQ(w.Run(), kRequestCancelled);
  EXPECT_EQ(w.answer, 2);
  EXPECT_EQ(user.printTranscript(),
            "window: Importar Padrón\n"
            "message: Confirmar: ¿Importar el archivo?|Archivo: padron.txt -> 2\n");
}

TEST_F(ClassLibTest, AStopMessageInTakeAcceptedEndsTheProcedureNotTheProcess) {
  ScriptedUser user;
  user.press("&Procesar");
  UserScope scope(user);
  bool killed = false, returned = false;
  // As an entry does: the window and its manager live inside the procedure.
  EXPECT_FALSE(runProcedure([&] {
    Window window("TEST$PLAIN");
    PlainWindow w(window);
    w.stopHere = true;
    w.killFlag = &killed;
    w.Run();
    returned = true;
  }));
  EXPECT_FALSE(returned);
  EXPECT_FALSE(killed);  // the procedure ended where it stopped
  EXPECT_EQ(topWindow(), nullptr);
  EXPECT_EQ(user.printTranscript(), "window: Importar Padrón\nstop: Error al agregar a la cola: Memoria insuficiente\n");

  // The thread goes on: the next procedure runs as usual.
  ScriptedUser next;
  next.press("&Salir");
  UserScope scope2(next);
  Window again("TEST$PLAIN");
  PlainWindow w2(again);
  EXPECT_TRUE(runProcedure([&] { EXPECT_EQ(w2.Run(), kRequestCancelled); }));
  EXPECT_TRUE(w2.killed);
}

TEST_F(ClassLibTest, ARunThatNeverEndsFailsAfterTheBoundInsteadOfHanging) {
  setEventLimit(2000);
  ProgressRun run(-1, false);  // rows without end
  auto [process, w] = std::tie(run.process, run.w);
  run.user.press("?Pause");
  w.RecordsPerCycle = 1;
  EXPECT_THROW(runProcedure([&] { w.Run(); }), EventLimitExceeded);
  EXPECT_GT(process.records, 1000);
}

// ---------------------------------------------------------------- settings file

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tolv_ini_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "Ventanas.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(IniTest, FetchIgnoresCaseAndBlanksAndReadsTheFirstSectionOfAName) {
  // Code page 1252 on disk: "Año" has the byte F1.
  ASSERT_EQ(writeFileBytes(file_,
                           "; ventanas\r\n[Export:RECE]\r\nLoc:Completar_Ceros_Desde=1\r\n  Loc:Informar_fecha = 0 \r\n\r\n"
                           "[Otra]\r\nClave=A\xF1o\r\nVacia=\r\n[EXPORT:rece]\r\nLoc:Extra=9\r\n"),
            0);
  INIClass ini;
  ini.Init(file_);
  struct Case {
    const char* section;
    const char* entry;
    const char* expected;
  } cases[] = {
      {"export:rece", "LOC:INFORMAR_FECHA", "0"},  {"Export:RECE", "loc:completar_ceros_desde", "1"},
      {" Otra ", "clave", "Año"},                  {"Otra", "Vacia", ""},
      {"Export:RECE", "Loc:Extra", "(none)"},      {"Nada", "Clave", "(none)"},
      {"Otra", "Loc:Informar_fecha", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.Fetch(c.section, c.entry, "(none)"), c.expected) << c.section << " " << c.entry;
  EXPECT_FALSE(ini.TryFetch("Otra", "Nada").has_value());
  EXPECT_EQ(ini.TryFetch("Otra", "Vacia"), std::optional<std::string>(""));
}

TEST_F(IniTest, UpdateRewritesOneLineAndKeepsTheRest) {
  const std::string original =
      "; ventanas\r\n[Export:RECE]\r\nLoc:Completar_Ceros_Desde=1\r\nLoc:Informar_fecha=0\r\n\r\n[Otra]\r\nClave=x\r\n";
  ASSERT_EQ(writeFileBytes(file_, original), 0);
  INIClass ini;
  ini.Init(file_);
  EXPECT_EQ(ini.Update("EXPORT:RECE", "loc:informar_fecha", "1"), 0);
  EXPECT_EQ(*readFileBytes(file_),
            "; ventanas\r\n[Export:RECE]\r\nLoc:Completar_Ceros_Desde=1\r\nLoc:Informar_fecha=1\r\n\r\n[Otra]\r\nClave=x\r\n");
  // A new entry goes at the end of its section, before the blank line.
  EXPECT_EQ(ini.Update("Export:RECE", "Loc:Fecha_Desde", "Señal"), 0);
  // A new section goes at the end of the file.
  EXPECT_EQ(ini.Update("Nueva", "Uno", "1"), 0);
  EXPECT_EQ(*readFileBytes(file_),
            "; ventanas\r\n[Export:RECE]\r\nLoc:Completar_Ceros_Desde=1\r\nLoc:Informar_fecha=1\r\nLoc:Fecha_Desde=Se\xF1"
            "al\r\n\r\n[Otra]\r\nClave=x\r\n[Nueva]\r\nUno=1\r\n");
  EXPECT_EQ(ini.Fetch("export:rece", "LOC:FECHA_DESDE"), "Señal");

  // A file that does not exist yet is created.
  INIClass fresh;
  fresh.Init((dir_ / "Nuevo.ini").string());
  EXPECT_EQ(fresh.Fetch("A", "B", "d"), "d");
  EXPECT_EQ(fresh.Update("A", "B", "c"), 0);
  EXPECT_EQ(*readFileBytes((dir_ / "Nuevo.ini").string()), "[A]\r\nB=c\r\n");
}

// ---------------------------------------------------------------- error handler, translator, steppers

TEST_F(ClassLibTest, TheErrorHandlerKeepsAProcedureNamePerThreadAndReportsWithItsTexts) {
  ErrorClass errors;
  errors.Init(&threadErrorStatus());
  errors.SetProcedureName("Export:RECE");
  errors.SetProcedureName("DateRangeWindow");
  std::string otherThread;
  std::thread([&] {
    otherThread = errors.GetProcedureName() + "|";
    errors.SetProcedureName("Importador_Tablas");
    otherThread += errors.GetProcedureName();
  }).join();
  EXPECT_EQ(otherThread, "|Importador_Tablas");
  EXPECT_EQ(errors.GetProcedureName(), "DateRangeWindow");
  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "Export:RECE");

  ScriptedUser user;
  UserScope scope(user);
  threadErrorStatus().SetError(40, "Registro duplicado");
  EXPECT_EQ(errors.ThrowFile(kMsgAddFailed, "Cbtes_Lotes"), kLevelNotify);
  errors.AddErrors({{kMsgUser, kLevelFatal, "Error", "%Procedure: %Message (%ErrorCode)"}});
  EXPECT_FALSE(runProcedure([&] { errors.ThrowMessage(kMsgUser, "cola llena"); }));
  // The data library's managers report through the handler's sink.
  DataError failed;
  failed.code = kErrDriver;
  failed.text = "Driver Error";
  failed.operation = DataOperation::Execute;
  failed.engineCode = 19;
  failed.engineMessage = "UNIQUE constraint failed";
  errors.DataErrorSink()->reportDataError(failed);
  EXPECT_EQ(threadErrorStatus().FileErrorCode(), 19);
  // A file the disk refuses: the runtime's error and the system's reason.
  DataError full;
  full.code = kErrAccessDenied;
  full.text = "Access Denied";
  full.operation = DataOperation::Add;
  full.file = "ARCHIVOASCII";
  full.engineCode = ENOSPC;
  full.engineMessage = "/datos/Ventas.txt: No space left on device";
  errors.DataErrorSink()->reportDataError(full);
  errors.ThrowFile(kMsgAddFailed, "Cbtes_Lotes");  // no reason of its own: none is added
  EXPECT_EQ(user.printTranscript(),
            "message: Error: Error (Registro duplicado) al agregar un registro al archivo Cbtes_Lotes. -> 1\n"
            "stop: Export:RECE: cola llena (40)\n"
            "message: Error: Error (90) Driver Error al ejecutar la sentencia.|Error del motor: (19) UNIQUE constraint "
            "failed -> 1\n"
            "message: Error: Error (Access Denied) al agregar un registro al archivo ARCHIVOASCII.|/datos/Ventas.txt: "
            "No space left on device -> 1\n"
            "message: Error: Error (Access Denied) al agregar un registro al archivo Cbtes_Lotes. -> 1\n");
}

TEST_F(ClassLibTest, TheTranslatorTranslatesTheWindowBeforeItIsShown) {
  TranslatorClass translator;
  translator.AddTranslation("Importar Padrón", "Import Roll");
  translator.AddTranslation("&Procesar", "&Process");
  ScriptedUser user;
  user.press("&Process");
  UserScope scope(user);
  Window window("TEST$PLAIN");
  PlainWindow w(window);
  w.AddItem(translator);
  w.Run();
  EXPECT_EQ(window.text(1), "&Process");
  EXPECT_EQ(window.text(2), "&Salir");  // no translation: unchanged
  EXPECT_EQ(user.printTranscript(),
            "window: Import Roll\nmessage: Confirmar: ¿Importar el archivo?|Archivo: padron.txt -> 3\n");
}

TEST(StepTest, SteppersPlaceTheValueBetweenTheLimits) {
  int32_t id = 0;
  std::string name;
  double rate = 0;
  StepLongClass byLong;
  StepStringClass byText;
  StepRealClass byReal;
  StepClass plain;
  EXPECT_EQ(byLong.GetPercentile(VarRef::longInt(id)), 0);  // no limits yet
  byLong.SetLimit(100, 200);
  byText.SetLimit("A", "Z");
  byReal.SetLimit(0.0, 2.0);
  struct Case {
    int32_t id;
    const char* name;
    double rate;
    int percentLong, percentText, percentReal;
  } cases[] = {{100, "A", 0.0, 0, 0, 0}, {150, "m", 1.0, 50, 48, 50}, {250, "ZZ", 3.0, 100, 100, 100}, {50, "", -1, 0, 0, 0}};
  for (const auto& c : cases) {
    id = c.id, name = c.name, rate = c.rate;
    EXPECT_EQ(byLong.GetPercentile(VarRef::longInt(id)), c.percentLong) << c.id;
    EXPECT_EQ(byText.GetPercentile(VarRef::text(name)), c.percentText) << c.name;
    EXPECT_EQ(byReal.GetPercentile(VarRef::real(rate)), c.percentReal) << c.rate;
    EXPECT_EQ(plain.GetPercentile(VarRef::longInt(id)), 0);
  }
}

}  // namespace
}  // namespace tolv
