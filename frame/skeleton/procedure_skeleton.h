// The procedure skeleton that every window procedure of the library
// instantiates: a small class derived from ProgressProcedure (a progress
// window driving a process over a view, with a start button that pauses and
// resumes the run) or PlainProcedure (a window whose work runs when the user
// presses a button). The procedure declares its window definition, name,
// remembered variables, output file, writer columns, tables and view, and
// overrides only its record handler and its own controls; the skeleton runs
// the fixed steps of initialisation, events and kill around them, calling
// the frame's services at their places. The exported entry is one line:
//
//   void Export_RECE() { runProcedureWindow<ExportRece>(); }
//
// Threads and ownership: one procedure object per call, on the calling
// thread; it owns its window, process, stepper, writer and helpers, and
// refers to the thread's own record buffers and table managers. The
// variables it binds to the window are its own members.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/writer/export_file.h"
#include "frame/skeleton/field_highlight.h"
#include "frame/skeleton/tab_order.h"
#include "frame/skeleton/window_keys.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// One window variable remembered per user: the label it is saved under
// ("Loc:Informar_fecha") and the variable. Texts are saved as they are,
// numbers as their decimal text, dates as day numbers.
struct RememberedVariable {
  std::string label;
  VarRef variable;
};

// How an export's writer is set up (ExportFileClass.Init's arguments after
// the file name). The default is a fixed-width file that replaces an older
// one and has no header line.
struct WriterSetup {
  std::string separator;
  std::string qualifierN;
  std::string qualifierT;
  std::string qualifierD;
  uint8_t deleteFirst = 1;
  uint8_t withHeader = 0;
};

// One entry of a procedure's presets list: the user's named set of options.
struct Preset {
  std::string description;
  int16_t id = 0;
};
inline constexpr std::string_view kDefaultPreset = " * Seteo por Defecto * ";

// Raised by writeLine when the output file refuses a line; the skeleton has
// already shown the "Error" box and ends the run where it catches it.
class ExportWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// Holds the procedure's window so that it exists before the platform's
// window manager, which is given it at construction.
struct ProcedureWindowHolder {
  explicit ProcedureWindowHolder(std::string_view definition) : ownWindow(definition) {}
  Window ownWindow;
};
}  // namespace detail

// What plain and progress windows share: the procedure's declarations, the
// handlers of every procedure window (events, keys, completion, pickers,
// calendar and date-range buttons) and the steps of Init and Kill that both
// run. Base is the platform's WindowManager or ReportManager.
template <class Base>
class ProcedureWindow : private detail::ProcedureWindowHolder, public Base {
 public:
  ProcedureWindow(std::string_view procedureName, std::string_view windowDefinition);
  ~ProcedureWindow() override;

  const std::string& procedureName() const { return procedureName_; }

  // ---- what the procedure declares (in its constructor)

  // Binds one of the procedure's variables to the window by name
  // ("Loc:FechaDesde"); the controls that use it show it.
  void bind(std::string_view variable, VarRef ref) { this->window().bind(variable, ref); }
  // A remembered variable, restored at Init and saved at Kill in the order
  // of declaration.
  void remember(std::string_view label, VarRef variable) { remembered_.push_back({std::string(label), variable}); }
  // Tables opened at Init and closed at Kill through their relation
  // managers, and tables registered for use through their table managers.
  void openTables(std::vector<RelationManager*> relations, std::vector<TableManager*> used = {});
  // A button that opens the date-range window for two of the procedure's dates.
  void addDateRangeButton(int control, DayNumber& from, DayNumber& to);
  // A date entry with a calendar button after it: selecting the entry gives
  // the button the key F3.
  void addCalendarButton(int dateField, int button);
  // The pickers that Run(number, request) calls, numbered 1, 2, ... in order.
  void addPicker(std::function<void()> picker) { pickers_.push_back(std::move(picker)); }
  // A control by number or by name ("?Pause"); 0 when the window has none.
  int controlNamed(std::string_view reference) const { return this->window().resolveControl(reference); }

  // The default output name (".\Facturas_Autorizacion.txt"); empty: no writer.
  std::string DefaultOutputName;
  WriterSetup WriterOptions;
  // 1: Enter and the arrows move the focus (the tab-order object).
  uint8_t Navigation = 0;
  // The designer keys Ctrl+W and Ctrl+3 (off in the reduced form).
  bool DesignerKeys = true;
  // The stored window customisation is applied at Init.
  bool ApplyCustomisation = true;
  // The window is registered with the host's window list.
  bool RegisterWindow = true;
  // The presets list is filled at Init from SEG_USUARIOS_VAR_PRESET.
  bool FillPresets = false;

  // ---- what the skeleton keeps for the procedure

  std::string OutputName;  // the resolved output name (at most 254 characters)
  ExportFileClass Writer;
  std::vector<Preset> Presets;
  FieldInspector Inspector;
  std::string AuditId;  // STRING(20)
  TabOrderClass TabOrder;
  FieldHighlightClass Highlighter;

  // Writes one line of the writer's line type. A line the file refuses
  // shows the "Error" box naming the file and ends the run (nothing after
  // it in the handler runs): call it instead of Writer.WriteRecord. Lines
  // still buffered when the window closes are written at Kill, before the
  // open-file question; when the file refuses them the same box is shown,
  // the run ends as cancelled and the question is not asked.
  void writeLine(uint8_t lineType, uint8_t secondLineType = 0, int count = 0);
  // Writes a record built by its layout (frame/writer/record_layout.h) as
  // it stands, with writeLine's handling of a line the file refuses.
  void writeRecord(std::string_view record);
  // Runs `statement` on the thread's SQL object and calls `eachRow` for
  // each of its rows, in the statement's order (the row is current in SQL);
  // GLO_QUERY keeps a copy of the statement for the trace and the
  // clipboard. A statement the database refuses, or a read that fails on
  // the way, shows the "Error" box beginning with `unreadText` ("No se
  // pudieron leer los comprobantes.|") and the data library's reason, and
  // fails the run; so does a row whose value its field cannot take
  // (ValueRefused), told naming the row through `describeRow` and the
  // writer's file as incomplete, or ending with `outcome` when given (an
  // export writing a file of its own: "|No se generó el archivo ...").
  // `eachRow` returns false to end the run
  // after telling why itself. kLevelBenign when every row was handled,
  // kLevelNotify otherwise (return it from TakeRecord). Inside `eachRow`
  // other statements go through XRESP or their own statement object, never
  // through SQL, whose rows are being read. The statement's `?` marks take
  // `parameters`, bound and never pasted into its text.
  uint8_t forEachRow(std::string_view statement, std::string_view unreadText, const std::function<bool()>& eachRow,
                     const std::function<std::string()>& describeRow, std::string_view outcome = {},
                     const std::vector<db::Value>& parameters = {});
  // Declares one writer column; a column the list cannot take stops the
  // procedure with the runtime's stop message.
  void addColumn(VarRef variable, std::string_view title, uint16_t width, std::string_view type,
                 std::string_view alignment, uint8_t lineType, std::string_view picture = {});

  // ---- hooks the procedure may override

  // Declares the writer's columns (after the writer's Init).
  virtual void AddColumns() {}
  // The procedure's own steps at Init, after the keys, the resizer and the
  // process are set up and before SetAlerts.
  virtual void InitOwnControls() {}
  // The routine every window calls once at Init; non-zero ends Init.
  virtual uint8_t EmptyInit() { return kLevelBenign; }
  // The procedure's own controls, after the platform's handling of an
  // accepted control (the date-range buttons are handled before it).
  virtual void ControlAccepted(int control) { (void)control; }
  // Whether Kill asks to open the output file.
  virtual bool OfferOpenFile() { return false; }

  // ---- the platform's handlers, as every procedure window has them

  using Base::Run;
  uint8_t Run(uint16_t number, uint8_t request) override;
  void SetAlerts() override;
  uint8_t TakeAccepted() override;
  uint8_t TakeCompleted() override;
  uint8_t TakeEvent() override;
  uint8_t TakeSelected() override;
  uint8_t TakeWindowEvent() override;
  uint8_t Kill() override;

 protected:
  // Steps of Init, in the names of what they do. beginInit restores the
  // remembered variables, names the procedure, loads the translations and
  // runs the platform's Init; endInit runs the procedure's own steps,
  // SetAlerts, the presets, the registration and audit entry, the
  // highlighter and the tab order.
  uint8_t beginInit();
  uint8_t endInit();
  void restoreRemembered();
  void nameProcedure();
  uint8_t platformInit();
  void clearRequest();
  // Resolves the output name and initialises the writer; false (after the
  // "Error" box) when the file cannot be opened.
  bool initWriter();
  void openProcedureTables();
  void applySessionSettings();
  void traceEntry();
  void applyCustomisation();
  void alertKeys(bool reportKeys);
  void fillPresets();
  void registerAndAudit();
  void initHighlighterAndTabOrder();

  // Whether a timer event is to be ignored (a paused run).
  virtual bool timerHeld() const { return false; }
  // The report whose designer Ctrl+4 opens (report windows).
  virtual Report* designerReport() { return nullptr; }
  // Kill's step for the process's stepper (progress windows).
  virtual void killStepper() {}
  // Runs a handler of the procedure; a refused output line ends it there.
  // True when it ran to its end.
  bool guarded(const std::function<void()>& handler);
  // The "Error" box of an output file that refused its lines, saying that
  // the file is removed when it is the run's own.
  void showWriteError();
  // The sentence a box that fails the run ends with: the writer's file
  // (incomplete, unless `incomplete` is false: whole but not to stand for a
  // run that failed) is removed when the window closes, or, when it is not
  // the run's own to remove (a device, a file written onto), is not to be
  // presented.
  std::string failedFileText(bool incomplete = true) const;
  // Marks the run as failed (the window then closes as cancelled).
  void failRun() { runFailed_ = true; }
  bool runFailed() const { return runFailed_; }
  // Undoes what Init did and Kill did not (a stop message on the way).
  void cleanUp();
  // Kill's steps: the tables and the writer (with the open-file question
  // when `offerFile`, after the "Error" box instead of it when the last
  // lines did not reach the file), the host's window list and the audit
  // entry, and the error handler's procedure name.
  void closeTablesAndWriter(bool offerFile);
  void leaveHost(uint8_t response);
  void restoreProcedureName();
  // Adds a relation manager to those Init opens (the view's table, the
  // writer's text file), unless it is there already.
  void includeRelation(RelationManager* relation, bool first = false);

 private:
  void askToOpenFile();

  std::string procedureName_;
  std::vector<RememberedVariable> remembered_;
  std::vector<RelationManager*> relations_;
  std::vector<TableManager*> usedTables_;
  struct DateRangeButton {
    int control;
    DayNumber* from;
    DayNumber* to;
  };
  std::vector<DateRangeButton> dateButtons_;
  std::vector<std::pair<int, int>> calendarButtons_;
  std::vector<std::function<void()>> pickers_;
  bool nameSet_ = false;
  bool writerOpen_ = false;
  bool tablesOpened_ = false;
  bool registered_ = false;
  bool auditOpen_ = false;
  bool runFailed_ = false;
};

extern template class ProcedureWindow<WindowManager>;
extern template class ProcedureWindow<ReportManager>;

// ---------------------------------------------------------------- plain windows

// The resizer of a plain window: the platform's Init, then parent defaults.
class ProcedureResizer : public WindowResizeClass {
 public:
  void Init(uint8_t appStrategy = 0, bool setWindowMinSize = false, bool setWindowMaxSize = false) override;
};

// A plain window: its work runs in ControlAccepted when the user presses a
// button. No process, stepper, timer or start button.
class PlainProcedure : public ProcedureWindow<WindowManager> {
 public:
  PlainProcedure(std::string_view procedureName, std::string_view windowDefinition);

  uint8_t Init() override;
  uint8_t TakeAccepted() override;

  // A step of Init after the tables are open and the session is set, before
  // the window opens: anything but kLevelBenign ends Init with it, and the
  // window never opens (a program started in its place).
  virtual uint8_t BeforeOpen() { return kLevelBenign; }

  // A button that ends the window: cancelled when the window was opened to
  // select (request 4), completed otherwise. 0: none.
  int CloseButton = 0;
  ToolbarClass Toolbar;
  ProcedureResizer Resizer;
};

// ---------------------------------------------------------------- progress windows

class ProgressProcedure;

// The process object of a progress window: steps through the procedure's
// view and hands each record to the procedure's TakeRecord.
class ProcedureProcess : public ProcessClass {
 public:
  explicit ProcedureProcess(ProgressProcedure& owner) : owner_(owner) {}
  uint8_t Open() override;
  void Kill() override;
  uint8_t TakeRecord() override;
  // The platform's own forms, for the procedure's overrides to call.
  uint8_t PlatformOpen() { return ProcessClass::Open(); }
  void PlatformKill() { ProcessClass::Kill(); }

 private:
  ProgressProcedure& owner_;
};

// A progress window: opens paused, with the start button reading
// "Comenzar"; the button starts, pauses ("Continuar") and resumes ("Pausa")
// the run, whose timer steps the process through the view; the window
// closes when the view is exhausted, and an export then asks whether to open
// its file. The default view is the current company's EMPRESAS record
// (GLO:ID_EMPRESA by EPRE:PORID), so TakeRecord runs once per run.
class ProgressProcedure : public ProcedureWindow<ReportManager> {
 public:
  ProgressProcedure(std::string_view procedureName, std::string_view windowDefinition);
  ~ProgressProcedure() override;

  // ---- what the procedure declares

  // The record handler: kLevelBenign goes on; kLevelNotify ends the run.
  virtual uint8_t TakeRecord() { return kLevelBenign; }
  // The view the process steps through, its relation manager and the step
  // field the stepper reads. The default is the current company's record.
  virtual ProcessView& View();
  virtual RelationManager* ViewRelation();
  virtual VarRef StepField();
  // Set the view's driver options ("QUICKSCAN=on") once the process is set up.
  virtual void SetViewOptions() {}
  // The process's Open and Kill (the platform's unless overridden).
  virtual uint8_t ProcessOpen() { return Process.PlatformOpen(); }
  virtual void ProcessKill() { Process.PlatformKill(); }
  // A printed report (its definition, "P12$REPORT"): the window becomes a
  // report window with the print preview and the report designer keys.
  void useReport(std::string_view reportDefinition);
  // Replaces the stepper (StepRealClass, StepStringClass or StepClass).
  void useStepper(std::unique_ptr<StepClass> stepper) { Stepper = std::move(stepper); }

  // The start and cancel buttons and the progress controls, found by their
  // standard names ("?Pause", "?Progress:Cancel", "?Progress:Thermometer",
  // "?Progress:UserString", "?Progress:PctText"); a procedure may set others.
  int PauseButton = 0;
  int CancelButton = 0;
  int UserTextControl = 0;
  int PercentControl = 0;
  // Whether an export asks to open its file at Kill (when the run advanced).
  bool AskToOpenFile = true;

  // ---- the skeleton's state

  uint8_t PAUSED = 0;   // 1 while the run is paused
  int32_t TIMER = 0;    // the window's timer interval, kept while paused
  uint8_t Progress_Thermometer = 0;  // the thermometer's variable, 0..100
  ProcedureProcess Process{*this};
  std::unique_ptr<StepClass> Stepper;
  std::unique_ptr<Report> PrintedReport;
  PrintPreviewClass Preview;

  uint8_t Init() override;
  uint8_t TakeAccepted() override;
  uint8_t OpenReport() override;
  bool OfferOpenFile() override;

 protected:
  bool timerHeld() const override { return PAUSED == 1; }
  Report* designerReport() override { return PrintedReport.get(); }
  void killStepper() override;

 private:
  friend class ProcedureProcess;
  void togglePause();
  uint8_t takeRecordGuarded();
  std::optional<TableView> companyView_;
};

// ---------------------------------------------------------------- the entry

// The body of an exported procedure: builds the procedure (its constructor
// builds the window and binds its variables), runs it, leaves its response
// in GLOBALRESPONSE and catches the stop message, which ends the procedure
// and never the host. Arguments are passed to the procedure's constructor
// (Fac_Elect:GenerarArchivo's LONG).
template <class Procedure, class... Args>
void runProcedureWindow(Args&&... args) {
  runProcedure([&] {
    Procedure procedure(std::forward<Args>(args)...);
    GLOBALRESPONSE = procedure.Run();
  });
}

}  // namespace tolv
