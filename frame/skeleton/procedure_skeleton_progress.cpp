// Progress procedure windows: Init in the order of a window whose timer
// steps a process through a view, the start button that pauses and resumes
// the run, and the process object that hands each record to the procedure.
#include "frame/skeleton/procedure_skeleton.h"

#include "frame/lifetime/library_lifetime.h"
#include "frame/skeleton/report_customisation.h"
#include "platform/dictionary/empresas.h"

namespace tolv {

namespace {
// The timer interval of a running progress window, in hundredths of a second.
constexpr int kProgressTimer = 10;
}  // namespace

// ---------------------------------------------------------------- the process

uint8_t ProcedureProcess::Open() { return owner_.ProcessOpen(); }

void ProcedureProcess::Kill() { owner_.ProcessKill(); }

uint8_t ProcedureProcess::TakeRecord() {
  uint8_t level = owner_.takeRecordGuarded();
  if (level != kLevelBenign) return level;
  return ProcessClass::TakeRecord();
}

// ---------------------------------------------------------------- the window

ProgressProcedure::ProgressProcedure(std::string_view procedureName, std::string_view windowDefinition)
    : ProcedureWindow<ReportManager>(procedureName, windowDefinition), Stepper(std::make_unique<StepLongClass>()) {
  bind("Progress:Thermometer", VarRef::byte(Progress_Thermometer));
  PauseButton = controlNamed("?Pause");
  CancelButton = controlNamed("?Progress:Cancel");
  UserTextControl = controlNamed("?Progress:UserString");
  PercentControl = controlNamed("?Progress:PctText");
}

ProgressProcedure::~ProgressProcedure() = default;

void ProgressProcedure::useReport(std::string_view reportDefinition) {
  PrintedReport = std::make_unique<Report>(reportDefinition);
}

ProcessView& ProgressProcedure::View() {
  // Built per call on this thread's EMPRESAS buffer, with the company the
  // host has chosen when the window opens.
  if (!companyView_) {
    companyView_.emplace(ACCESS_EMPRESAS, EMPRESAS_Record::PORID);
    companyView_->AddRange("Id_Empresa", db::Value(GLO_ID_EMPRESA));
  }
  return *companyView_;
}

RelationManager* ProgressProcedure::ViewRelation() { return &RELATE_EMPRESAS; }

VarRef ProgressProcedure::StepField() { return VarRef::longInt(EPRE.Id_Empresa); }

uint8_t ProgressProcedure::Init() {
  if (uint8_t rc = beginInit(); rc != kLevelBenign) return rc;
  clearRequest();
  if (!initWriter()) return kLevelNotify;
  includeRelation(ViewRelation());
  openProcedureTables();
  applySessionSettings();
  Open();
  traceEntry();
  applyCustomisation();
  alertKeys(PrintedReport != nullptr);
  if (uint8_t rc = EmptyInit(); rc != kLevelBenign) return rc;

  Window& w = window();
  w.setTimer(kProgressTimer);
  Stepper->Init(4);
  Process.Init(View(), ViewRelation(), PercentControl, Progress_Thermometer, Stepper.get(), StepField());
  w.setCaption("Processing Records");
  if (w.find(PercentControl)) w.setText(PercentControl, "0% Completed");
  if (PrintedReport) Preview.SetINIManager(settingsInUse());
  ReportManager::Init(Process, PrintedReport.get(), PrintedReport ? &Preview : nullptr);
  if (w.find(UserTextControl)) w.setText(UserTextControl, "");
  if (TranslatorClass* translator = libraryTranslator()) translator->TranslateWindow(w);
  CancelControl = CancelButton;
  SetViewOptions();

  // The window opens paused: the first press of the start button starts it.
  TIMER = w.timer();
  w.setTimer(0);
  if (w.find(PauseButton)) w.setText(PauseButton, "Comenzar");
  PAUSED = 1;
  if (w.find(CancelButton)) w.setKey(CancelButton, kKeyEsc);

  return endInit();
}

void ProgressProcedure::togglePause() {
  Window& w = window();
  if (PAUSED == 1) {
    w.setTimer(TIMER);
    w.setText(PauseButton, "Pausa");
  } else {
    TIMER = w.timer();
    w.setTimer(0);
    w.setText(PauseButton, "Continuar");
  }
  PAUSED = static_cast<uint8_t>(1 - PAUSED);
}

uint8_t ProgressProcedure::TakeAccepted() {
  if (PauseButton != 0 && event().control == PauseButton) togglePause();
  return ProcedureWindow<ReportManager>::TakeAccepted();
}

uint8_t ProgressProcedure::takeRecordGuarded() {
  uint8_t level = kLevelBenign;
  if (!guarded([&] { level = TakeRecord(); })) return kLevelNotify;
  return level;
}

uint8_t ProgressProcedure::OpenReport() {
  uint8_t rc = ReportManager::OpenReport();
  if (rc == kLevelBenign && PrintedReport) ApplyReportCustomisation(*PrintedReport, procedureName());
  return rc;
}

bool ProgressProcedure::OfferOpenFile() { return AskToOpenFile && Progress_Thermometer != 0; }

void ProgressProcedure::killStepper() { Stepper->Kill(); }

}  // namespace tolv
