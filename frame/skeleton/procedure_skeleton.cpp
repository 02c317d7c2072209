// What every procedure window does the same way, plain or progress: the
// shared steps of Init and Kill and the handlers of every window.
#include "frame/skeleton/procedure_skeleton.h"

#include "frame/writer/export_forms.h"

#include <algorithm>
#include <exception>

#include "frame/skeleton/date_range_window.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/library_lifetime.h"
#include "frame/writer/output_name.h"
#include "frame/lifetime/session_settings.h"
#include "frame/lifetime/translations.h"
#include "frame/lifetime/user_vars.h"
#include "frame/skeleton/window_customisation.h"

namespace tolv {

template <class Base>
ProcedureWindow<Base>::ProcedureWindow(std::string_view procedureName, std::string_view windowDefinition)
    : detail::ProcedureWindowHolder(windowDefinition), Base(ownWindow), procedureName_(procedureName) {}

template <class Base>
ProcedureWindow<Base>::~ProcedureWindow() {
  cleanUp();
}

// ---------------------------------------------------------------- declarations

template <class Base>
void ProcedureWindow<Base>::openTables(std::vector<RelationManager*> relations, std::vector<TableManager*> used) {
  relations_ = std::move(relations);
  usedTables_ = std::move(used);
}

template <class Base>
void ProcedureWindow<Base>::includeRelation(RelationManager* relation, bool first) {
  if (relation == nullptr || std::find(relations_.begin(), relations_.end(), relation) != relations_.end()) return;
  relations_.insert(first ? relations_.begin() : relations_.end(), relation);
}

template <class Base>
void ProcedureWindow<Base>::addDateRangeButton(int control, DayNumber& from, DayNumber& to) {
  dateButtons_.push_back({control, &from, &to});
}

template <class Base>
void ProcedureWindow<Base>::addCalendarButton(int dateField, int button) {
  calendarButtons_.emplace_back(dateField, button);
}

template <class Base>
void ProcedureWindow<Base>::addColumn(VarRef variable, std::string_view title, uint16_t width, std::string_view type,
                                      std::string_view alignment, uint8_t lineType, std::string_view picture) {
  if (uint8_t rc = Writer.AddColumn(variable, title, width, type, alignment, lineType, picture); rc != 0) {
    stop("No se pudo agregar la columna " + std::to_string(Writer.columns.size() + 1) +
         " del archivo de exportación (error " + std::to_string(rc) + ").");
  }
}

template <class Base>
void ProcedureWindow<Base>::showWriteError() {
  message("No se pudo escribir en el archivo de exportación.|Archivo: " + Writer.FILENAME +
              (Writer.Discardable() ? "|El archivo quedó incompleto y se eliminó." : ""),
          "Error", MessageIcon::Exclamation);
}

template <class Base>
std::string ProcedureWindow<Base>::failedFileText(bool incomplete) const {
  // The file goes when the window closes (closeTablesAndWriter); one that is
  // not the run's own to remove is named as not to be presented. It is named
  // as the file system names it, as in the open-file box.
  const std::string file = "|El archivo " + mapPath(Writer.FILENAME) + (incomplete ? " quedó incompleto y " : " ");
  return file + (Writer.Discardable() ? "se eliminó." : "no debe presentarse.");
}
template <class Base>
void ProcedureWindow<Base>::writeLine(uint8_t lineType, uint8_t secondLineType, int count) {
  if (Writer.WriteRecord(lineType, secondLineType, count) == 0) return;
  showWriteError();
  throw ExportWriteError("the export file " + Writer.FILENAME + " refused a line");
}

template <class Base>
void ProcedureWindow<Base>::writeRecord(std::string_view record) {
  if (Writer.WriteText(record) == 0) return;
  showWriteError();
  throw ExportWriteError("the export file " + Writer.FILENAME + " refused a line");
}

template <class Base>
uint8_t ProcedureWindow<Base>::forEachRow(std::string_view statement, std::string_view unreadText,
                                          const std::function<bool()>& eachRow,
                                          const std::function<std::string()>& describeRow,
                                          std::string_view outcome, const std::vector<db::Value>& parameters) {
  const auto fail = [&](const std::string& text) {
    message(text, "Error", MessageIcon::Exclamation);
    failRun();
    return kLevelNotify;
  };
  GLO_QUERY = std::string(statement);
  // A range without rows gives a file without lines; a statement that could
  // not be read must not look like one.
  if (SQL.EXEC(GLO_QUERY, parameters) != 0) return fail(std::string(unreadText) + dataFailureText());
  for (;;) {
    const int rc = SQL.NEXT();
    if (rc == kErrRecordNotAvailable) return kLevelBenign;
    if (rc != 0) return fail(std::string(unreadText) + dataFailureText());
    try {
      if (!eachRow()) {
        failRun();
        return kLevelNotify;
      }
    } catch (const ValueRefused& e) {
      return fail(describeRow() + ": " + e.what() + "." +
                  (outcome.empty() ? failedFileText() : std::string(outcome)));
    }
  }
}

template <class Base>
bool ProcedureWindow<Base>::guarded(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const ExportWriteError&) {
    failRun();
    return false;
  }
}

// ---------------------------------------------------------------- remembered variables

template <class Base>
void ProcedureWindow<Base>::restoreRemembered() {
  for (RememberedVariable& v : remembered_) {
    std::string text = FetchUserVar(procedureName_, v.label, 1, 0);
    if (v.variable.kind() == VarRef::Kind::Text) {
      v.variable.setText(text);
    } else if (v.variable.kind() == VarRef::Kind::Decimal || v.variable.kind() == VarRef::Kind::Real) {
      v.variable.setDecimal(numberFromText(text));
    } else {
      // Numbers, flags, dates and times are saved as their (day) numbers.
      v.variable.setInt(longFromText(text));
    }
  }
}

// ---------------------------------------------------------------- steps of Init

template <class Base>
uint8_t ProcedureWindow<Base>::beginInit() {
  restoreRemembered();
  nameProcedure();
  return platformInit();
}

template <class Base>
uint8_t ProcedureWindow<Base>::endInit() {
  InitOwnControls();
  SetAlerts();
  fillPresets();
  registerAndAudit();
  initHighlighterAndTabOrder();
  return kLevelBenign;
}

template <class Base>
void ProcedureWindow<Base>::nameProcedure() {
  if (ErrorClass* errors = errorHandlerInUse()) {
    errors->SetProcedureName(procedureName_);
    nameSet_ = true;
  }
}

template <class Base>
uint8_t ProcedureWindow<Base>::platformInit() {
  if (!translationsLoaded()) LoadTranslations();
  this->Request = static_cast<uint8_t>(GLOBALREQUEST);
  return Base::Init();
}

template <class Base>
void ProcedureWindow<Base>::clearRequest() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  if (TranslatorClass* translator = libraryTranslator()) this->AddItem(*translator);
}

template <class Base>
bool ProcedureWindow<Base>::initWriter() {
  if (DefaultOutputName.empty()) return true;
  OutputName = ResolveOutputName(DefaultOutputName);
  const WriterSetup& w = WriterOptions;
  uint8_t rc = Writer.Init(OutputName, w.separator, w.qualifierN, w.qualifierT, w.qualifierD, w.deleteFirst,
                           w.withHeader);
  if (rc != 0) {
    // Without its file the run would post its work and write nothing; the
    // window does not open and nothing is run.
    Writer.Kill();
    message("No se pudo abrir el archivo de exportación.|Archivo: " + OutputName, "Error",
            MessageIcon::Exclamation);
    return false;
  }
  writerOpen_ = true;
  includeRelation(&RELATE_ARCHIVOASCII, true);
  AddColumns();
  return true;
}

template <class Base>
void ProcedureWindow<Base>::openProcedureTables() {
  for (RelationManager* relation : relations_) relation->Open();
  for (TableManager* table : usedTables_) table->UseFile();
  tablesOpened_ = true;
}

template <class Base>
void ProcedureWindow<Base>::applySessionSettings() {
  DirtyRead();
  SetLockTimeOut();
}

template <class Base>
void ProcedureWindow<Base>::traceEntry() {
  DebugTrace(0, "Ingreso al Procedimiento: " + procedureName_);
  DebugTrace(0, "Ingreso a la Ventana    : " + this->window().caption());
}

template <class Base>
void ProcedureWindow<Base>::applyCustomisation() {
  if (!ApplyCustomisation) return;
  // On the host's first thread the customisation starts below every field.
  int first = threadNumber() == 1 ? -1000 : this->FirstField;
  ApplyWindowCustomisation(*this, this->Request, first, this->LastField, procedureName_);
}

template <class Base>
void ProcedureWindow<Base>::alertKeys(bool reportKeys) {
  Window& w = this->window();
  if (reportKeys) {
    w.alert(ctrlKey('4'));
    w.alert(ctrlKey('R'));
  }
  if (DesignerKeys) {
    w.alert(ctrlKey('W'));
    w.alert(ctrlKey('3'));
  }
  w.alert(ctrlKey('2'));
  w.alert(ctrlKey('D'));
}

template <class Base>
void ProcedureWindow<Base>::fillPresets() {
  if (!FillPresets) return;
  Presets.clear();
  SQLODBCCLASS query;
  std::string statement =
      "SELECT Id_Usuario,Procedimiento,Id_Preset,Descripcion  FROM Seg_Usuarios_Var_Preset  WHERE Id_Usuario = " +
      sqlNumber(int64_t{Security.UserNumber()}) + " AND Procedimiento = " + sqlText(clip(procedureName_));
  if (query.EXEC(statement) == 0) {
    while (query.NEXT() == 0) {
      Presets.push_back({sub(query.COL(4), 1, 200), static_cast<int16_t>(longFromText(query.COL(3)))});
    }
  }
  Presets.push_back({std::string(kDefaultPreset), 0});
  std::stable_sort(Presets.begin(), Presets.end(),
                   [](const Preset& a, const Preset& b) { return a.description < b.description; });
}

template <class Base>
void ProcedureWindow<Base>::registerAndAudit() {
  if (RegisterWindow) {
    REGISTRARVENTANA(procedureName_, this->window().caption());
    registered_ = true;
  }
  ErrorClass* errors = errorHandlerInUse();
  std::string name = errors != nullptr ? errors->GetProcedureName() : procedureName_;
  AuditId = SEG_AUDITAR("", name, this->window().caption(), this->Request);
  auditOpen_ = !AuditId.empty();
}

template <class Base>
void ProcedureWindow<Base>::initHighlighterAndTabOrder() {
  Highlighter.Init(this->window());
  Highlighter.SetEnableOSK(0, 0);
  if (Navigation) TabOrder.Init(this->window(), 0);
}

// ---------------------------------------------------------------- handlers

template <class Base>
uint8_t ProcedureWindow<Base>::Run(uint16_t number, uint8_t request) {
  Base::Run(number, request);
  if (this->Request == kViewRecord) return kRequestCancelled;
  GLOBALREQUEST = request;
  if (number >= 1 && number <= pickers_.size()) pickers_[number - 1]();
  return static_cast<uint8_t>(GLOBALRESPONSE);
}

template <class Base>
void ProcedureWindow<Base>::SetAlerts() {
  this->window().alert(ctrlKey('1'));
  this->window().alert(ctrlKey('I'));
  Base::SetAlerts();
}

template <class Base>
uint8_t ProcedureWindow<Base>::TakeAccepted() {
  int control = this->event().control;
  uint8_t result = Base::TakeAccepted();
  for (const DateRangeButton& button : dateButtons_) {
    if (button.control != control) continue;
    this->Update();
    // An empty global takes the window's date; one set by another procedure
    // is shown as it is.
    if (GLO_FECHA_DESDE == 0) GLO_FECHA_DESDE = *button.from;
    if (GLO_FECHA_HASTA == 0) GLO_FECHA_HASTA = *button.to;
    DateRangeWindow();
    *button.from = GLO_FECHA_DESDE;
    *button.to = GLO_FECHA_HASTA;
    this->Reset(true);
  }
  guarded([&] { ControlAccepted(control); });
  return result;
}

template <class Base>
uint8_t ProcedureWindow<Base>::TakeCompleted() {
  DirtyRead();
  SetLockTimeOut();
  uint8_t result = Base::TakeCompleted();
  // A run that stopped on a refused line did not complete.
  if (runFailed_) this->Response = kRequestCancelled;
  return result;
}

template <class Base>
uint8_t ProcedureWindow<Base>::TakeEvent() {
  Highlighter.TakeEvent();
  if (Navigation && TabOrder.TakeEvent() != 0) return kLevelNotify;
  return Base::TakeEvent();
}

template <class Base>
uint8_t ProcedureWindow<Base>::TakeSelected() {
  uint8_t result = Base::TakeSelected();
  int control = this->event().control;
  for (const auto& [dateField, button] : calendarButtons_) {
    if (dateField == control && this->window().find(button)) this->window().setKey(button, keyF(3));
  }
  return result;
}

template <class Base>
uint8_t ProcedureWindow<Base>::TakeWindowEvent() {
  const Event e = this->event();
  TakeWindowKeysBefore(*this, procedureName_);
  // A paused run keeps still: the platform never sees its timer.
  if (e.code == event::kTimer && timerHeld()) return kLevelBenign;
  if (e.code == event::kGainFocus) {
    Window& w = this->window();
    if (w.iconized()) w.setIconized(false);
    GLO_VENTANAS_AB_ACTUAL = threadNumber();
    if (GLO_VENTANAS_AB_THREAD != 0) postToThread(event::kNotify, GLO_VENTANAS_AB_THREAD);
    if (GLO_NAVEGACION_THREAD != 0) postToThread(event::kNotify, GLO_NAVEGACION_THREAD);
  }
  uint8_t result = Base::TakeWindowEvent();
  TakeWindowKeysAfter(*this, procedureName_, Inspector, designerReport());
  return result;
}

// ---------------------------------------------------------------- Kill

template <class Base>
uint8_t ProcedureWindow<Base>::Kill() {
  for (RememberedVariable& v : remembered_) SaveUserVar(procedureName_, v.label, v.variable.toText(), 1, 0);
  uint8_t result = Base::Kill();
  if (result != kLevelBenign) return result;
  closeTablesAndWriter(true);
  leaveHost(this->Response);
  killStepper();
  restoreProcedureName();
  return result;
}

template <class Base>
void ProcedureWindow<Base>::closeTablesAndWriter(bool offerFile) {
  // The lines still buffered are written before anything is closed, so a
  // full disk shows here at the latest.
  bool fileWhole = !writerOpen_ || Writer.Flush() == 0;
  if (tablesOpened_) {
    for (RelationManager* relation : relations_) relation->Close();
    tablesOpened_ = false;
  }
  if (!writerOpen_) return;
  fileWhole = Writer.Kill() == 0 && fileWhole;
  writerOpen_ = false;
  // An incomplete file is not offered to the user as generated; a line
  // refused earlier has had its box already.
  if (offerFile && !fileWhole && !runFailed_) {
    showWriteError();
    failRun();
    this->Response = kRequestCancelled;
  }
  // A run that failed, or that a stop message cut short (the window closes
  // without its Kill), leaves no file that could pass for a complete one.
  if (runFailed_ || !offerFile) {
    Writer.Discard();
    return;
  }
  if (OfferOpenFile()) askToOpenFile();
}

template <class Base>
void ProcedureWindow<Base>::leaveHost(uint8_t response) {
  if (registered_) {
    DESREGISTRARVENTANA();
    registered_ = false;
  }
  if (auditOpen_) {
    AuditId = SEG_AUDITAR(AuditId, {}, {}, response);
    auditOpen_ = false;
  }
}

template <class Base>
void ProcedureWindow<Base>::restoreProcedureName() {
  if (!nameSet_) return;
  if (ErrorClass* errors = errorHandlerInUse()) errors->SetProcedureName();
  nameSet_ = false;
}

template <class Base>
void ProcedureWindow<Base>::askToOpenFile() {
  OutputNameParts parts = SplitOutputName(OutputName);
  std::string folder = parts.drive + parts.folder;
  // The folder as the file system names it, not with the system's backslashes.
  int answer = message("¿Abrir el archivo?|||Archivo Generado: " + parts.name + parts.extension +
                           "|Carpeta Destino: " + mapPath(folder) + "||",
                       "Apertura de Archivo", MessageIcon::Exclamation,
                       "&Abrir Archivo|&Mostrar en Carpeta|Ca&ncelar", 3);
  // The shell's answer is not shown: a file it cannot open is the user's to see.
  if (answer == 1) shellExecute("Open", OutputName, " ", currentDirectory());
  if (answer == 2) shellExecute("Open", folder, " ", currentDirectory());
}

template <class Base>
void ProcedureWindow<Base>::cleanUp() {
  // Only after a stop message has cut the run short: what Init set up for
  // the host and the error handler is given back, so neither keeps a window
  // that is gone.
  try {
    closeTablesAndWriter(false);
    leaveHost(kRequestCancelled);
    restoreProcedureName();
  } catch (const std::exception&) {
    // A destructor must not throw; the data library has reported the failure.
  }
}

template class ProcedureWindow<WindowManager>;
template class ProcedureWindow<ReportManager>;

}  // namespace tolv
