// The class library the procedures are built from: the window manager and the
// report manager with their overridable handlers, the process over a view
// with its progress steppers, the error handler and the per-thread error
// status, the settings file, the translator, and the small helpers (toolbar,
// resizer, fuzzy matcher, file selection, print preview).
//
// Threads: a window manager, its process and its steppers belong to the
// thread that runs them. The objects the library shares between threads (the
// error handler, the settings manager, the translator, the fuzzy matcher) lock
// their own state. Ownership: the managers refer to the window, view, report
// and helpers they are given and own none of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/window.h"

namespace tolv {

class RelationManager;  // the data library's relation manager (platform/datalib.h)
class ErrorSink;        // where the data library's managers report (platform/datalib.h)

// ---------------------------------------------------------------- levels and requests

// Levels that handlers return: 0 goes on; 3 (fatal) ends a window's event
// loop; 5 (notify) says "handled, go no further" to a window and "stop" to a
// process.
inline constexpr uint8_t kLevelBenign = 0;
inline constexpr uint8_t kLevelUser = 1;
inline constexpr uint8_t kLevelProgram = 2;
inline constexpr uint8_t kLevelFatal = 3;
inline constexpr uint8_t kLevelCancel = 4;
inline constexpr uint8_t kLevelNotify = 5;

// A window's request (what it was opened for) and its response.
inline constexpr uint8_t kInsertRecord = 1;
inline constexpr uint8_t kChangeRecord = 2;
inline constexpr uint8_t kDeleteRecord = 3;
inline constexpr uint8_t kSelectRecord = 4;
inline constexpr uint8_t kProcessRecord = 5;
inline constexpr uint8_t kViewRecord = 6;
inline constexpr uint8_t kRequestCompleted = 1;
inline constexpr uint8_t kRequestCancelled = 2;

// ---------------------------------------------------------------- errors

// The runtime's error status of one thread: the last error and the last file
// error, as the error messages quote them.
class ErrorStatusClass {
 public:
  void SetError(int code, std::string_view text);
  void SetFileError(int code, std::string_view text);
  void Clear();
  int ErrorCode() const { return errorCode_; }
  const std::string& Error() const { return error_; }
  int FileErrorCode() const { return fileErrorCode_; }
  const std::string& FileError() const { return fileError_; }

 private:
  int errorCode_ = 0;
  std::string error_;
  int fileErrorCode_ = 0;
  std::string fileError_;
};
// The calling thread's error status (created when the thread first asks).
ErrorStatusClass& threadErrorStatus();

// Error numbers the error handler knows, with their texts (see ErrorClass).
inline constexpr int kMsgAbortReading = 1;   // a view or file cannot be read on
inline constexpr int kMsgAddFailed = 2;      // a record cannot be added
inline constexpr int kMsgPutFailed = 3;      // a record cannot be changed
inline constexpr int kMsgDeleteFailed = 4;   // a record cannot be deleted
inline constexpr int kMsgOpenFailed = 5;     // a file cannot be opened
inline constexpr int kMsgFetchFailed = 6;    // a record cannot be read
inline constexpr int kMsgDuplicateKey = 7;   // adding would duplicate a unique key
inline constexpr int kMsgExecuteFailed = 8;  // an SQL statement failed
inline constexpr int kMsgUser = 1000;        // first number free for a program's own errors

// The error handler: reports errors of the platform's objects in message
// boxes and keeps, per thread, the name of the procedure being run for the
// reports. One object is shared by the whole library (every thread); the
// procedure name is kept per thread, so procedures on two threads do not
// take each other's name.
//
// A report's text is its entry's text with the placeholders "%File",
// "%Message", "%ErrorCode", "%Error", "%FileErrorCode", "%FileError" and
// "%Procedure" replaced; the box's caption is the entry's title. An error of
// fatal level ends the procedure with the runtime's stop message instead.
class ErrorClass {
 public:
  struct Entry {
    int id = 0;
    uint8_t level = kLevelNotify;
    std::string title;
    std::string text;
  };

  ErrorClass();
  virtual ~ErrorClass();
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  virtual void Init(ErrorStatusClass* status = nullptr);
  virtual void Kill();
  // Names the procedure for the calling thread's reports; without an argument
  // the previous name comes back.
  virtual void SetProcedureName(std::string_view name);
  virtual void SetProcedureName();
  virtual std::string GetProcedureName() const;

  // Reports error `id` (the entry's text) and returns its level.
  virtual uint8_t Throw(int id);
  // The same with "%Message" = text, or "%File" = file.
  virtual uint8_t ThrowMessage(int id, std::string_view text);
  virtual uint8_t ThrowFile(int id, std::string_view file);
  // Shows `text` in a box captioned by the entry's title; returns its level.
  virtual uint8_t Message(int id, std::string_view text);
  // Adds or replaces entries; changes one entry's level.
  void AddErrors(const std::vector<Entry>& entries);
  void SetFatality(int id, uint8_t level);
  std::optional<Entry> entry(int id) const;
  // The text the handler would show for an entry, placeholders replaced.
  std::string expand(const Entry& entry, std::string_view message, std::string_view file) const;

  ErrorStatusClass* status() const { return status_; }

  // The data library's managers report through this (their SetErrors and
  // bindTableManagers take it): each failure becomes the thread's error
  // status (code and text, the engine's code and message as the file error)
  // and is reported under the number of its operation (open, fetch, add,
  // put, delete, read, execute). Owned by this handler.
  ErrorSink* DataErrorSink();

 protected:
  virtual uint8_t report(int id, std::string_view message, std::string_view file);

 private:
  mutable std::mutex mutex_;
  ErrorStatusClass* status_ = nullptr;
  std::map<int, Entry> entries_;
  std::map<std::thread::id, std::vector<std::string>> names_;  // per thread: the name stack
  std::shared_ptr<ErrorSink> sink_;
};

// ---------------------------------------------------------------- settings file

// A settings file with Windows semantics: sections and entries compared
// without regard to case, blanks around names and values ignored, the first
// section of a name wins. Update rewrites the one line of the entry (or adds
// it at the end of its section, or adds the section at the end of the file)
// and keeps every other line, its end and its order. The file is in code page
// 1252; the values are UTF-8. Thread-safe.
class INIClass {
 public:
  INIClass();
  virtual ~INIClass();
  INIClass(const INIClass&) = delete;
  INIClass& operator=(const INIClass&) = delete;

  virtual void Init(std::string_view fileName);  // ".\Ventanas.ini": the runtime's path rules
  virtual void Kill();
  const std::string& FileName() const { return fileName_; }
  // The value, or `defaultValue` when the section or entry is missing.
  virtual std::string Fetch(std::string_view section, std::string_view entry,
                            std::string_view defaultValue = "");
  // The value when present.
  virtual std::optional<std::string> TryFetch(std::string_view section, std::string_view entry);
  // Writes the value; returns 0, or the errno of a failed write.
  virtual int Update(std::string_view section, std::string_view entry, std::string_view value);

 private:
  mutable std::mutex mutex_;
  std::string fileName_;
};

// ---------------------------------------------------------------- translator

// A table of texts and their translations, applied to a window's caption and
// control texts (exact, whole texts). Shared by every window; thread-safe.
class TranslatorClass {
 public:
  TranslatorClass();
  virtual ~TranslatorClass();
  virtual void Init();
  virtual void Kill();
  virtual void AddTranslation(std::string_view text, std::string_view translation);
  // The translation of the text, or the text itself.
  virtual std::string Translate(std::string_view text) const;
  virtual void TranslateWindow(Window& window) const;
  virtual void TranslateReport(Report& report) const;
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> table_;
};

// ---------------------------------------------------------------- small helpers

class ToolbarClass {
 public:
  virtual ~ToolbarClass() = default;
  virtual void Init() { inited_ = true; }
  virtual void Kill() { inited_ = false; }
  bool inited() const { return inited_; }

 private:
  bool inited_ = false;
};

// Places the controls when the window opens or is resized. The headless
// model does not resize, so it keeps the strategy and the window's geometry.
class WindowResizeClass {
 public:
  virtual ~WindowResizeClass() = default;
  virtual void Init(uint8_t appStrategy = 0, bool setWindowMinSize = false,
                    bool setWindowMaxSize = false);
  virtual void SetParentDefaults() { parentDefaults_ = true; }
  virtual void Kill() { inited_ = false; }
  virtual uint8_t Resize() { return kLevelBenign; }
  bool inited() const { return inited_; }
  bool parentDefaults() const { return parentDefaults_; }
  uint8_t strategy() const { return strategy_; }

 private:
  bool inited_ = false;
  bool parentDefaults_ = false;
  uint8_t strategy_ = 0;
};

// The fuzzy matcher the library initialises; nothing uses its matching.
class FuzzyClass {
 public:
  virtual ~FuzzyClass() = default;
  virtual void Init() { inited_ = true; }
  virtual void Kill() { inited_ = false; }
  virtual void SetOption(int option, int value);
  int Option(int option) const;
  bool inited() const { return inited_; }

 private:
  mutable std::mutex mutex_;
  bool inited_ = false;
  std::map<int, int> options_;
};

// The file dialog as an object: title, masks and flags, then Ask.
class SelectFileClass {
 public:
  virtual ~SelectFileClass() = default;
  virtual void Init() {}
  // Adds one mask: "Archivos de Texto", "*.txt".
  virtual void AddMask(std::string_view description, std::string_view pattern);
  virtual void SetMask(std::string_view description, std::string_view pattern);
  // The path the user chose, or "" when cancelled.
  virtual std::string Ask(bool keepFolder = false);
  std::string WindowTitle;
  std::string DefaultFile;
  bool Save = false;
  bool Directory = false;

 private:
  std::string mask_;
};

// The print preview of a report: shows the printed pages (recorded for the
// user); keeps its window settings in the settings manager.
class PrintPreviewClass {
 public:
  virtual ~PrintPreviewClass() = default;
  virtual void Init() {}
  virtual void SetINIManager(INIClass* settings) { settings_ = settings; }
  // Shows the report; returns 1 when the user printed it from the preview.
  virtual uint8_t Display(Report& report);
  INIClass* settings() const { return settings_; }

 private:
  INIClass* settings_ = nullptr;
};

// ---------------------------------------------------------------- the window manager

// Runs one window: Init, the event loop (Ask) that hands every event to
// TakeEvent, and Kill. A procedure derives from it and overrides the handlers
// it needs, calling the base handler where the platform's behaviour is wanted.
//
// Dispatch: a field event (control != 0) goes to TakeFieldEvent and then, by
// its code, to TakeAccepted, TakeSelected or TakeNewSelection; a window event
// goes to TakeWindowEvent, whose base form sends the completed event to
// TakeCompleted and the close event to TakeCloseEvent. A handler that returns
// kLevelFatal ends the loop.
class WindowManager {
 public:
  explicit WindowManager(Window& window);
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Init; when it returns 0, Ask; then Kill. The response (cancelled when
  // none was set).
  virtual uint8_t Run();
  // The picker form: the base does nothing and answers cancelled.
  virtual uint8_t Run(uint16_t number, uint8_t request);
  virtual uint8_t Init();
  // Closes the window; returns kLevelNotify when already killed.
  virtual uint8_t Kill();
  // Opens the window (translating it first when a translator was added).
  virtual void Open();
  virtual void Ask();
  virtual void SetAlerts() {}
  virtual uint8_t TakeEvent();
  virtual uint8_t TakeFieldEvent() { return kLevelBenign; }
  virtual uint8_t TakeWindowEvent();
  // The OK control posts the completed event; the cancel control sets the
  // response to cancelled and closes.
  virtual uint8_t TakeAccepted();
  // Sets the response to completed and closes.
  virtual uint8_t TakeCompleted();
  virtual uint8_t TakeSelected() { return kLevelBenign; }
  virtual uint8_t TakeNewSelection() { return kLevelBenign; }
  virtual uint8_t TakeCloseEvent();
  // Redisplay (force: every control) and copying controls into variables:
  // the headless model keeps the variables as the truth, so both are no-ops.
  virtual void Reset(bool force = false);
  virtual void Update();

  void AddItem(TranslatorClass& translator) { translator_ = &translator; }
  void AddItem(ToolbarClass& toolbar) { toolbar_ = &toolbar; }
  void AddItem(WindowResizeClass& resizer) { resizer_ = &resizer; }
  TranslatorClass* translator() const { return translator_; }
  ToolbarClass* toolbar() const { return toolbar_; }
  WindowResizeClass* resizer() const { return resizer_; }

  Window& window() const { return *window_; }
  // The current event (the window's).
  const Event& event() const;

  uint8_t Request = 0;
  uint8_t Response = 0;
  int OkControl = 0;
  int CancelControl = 0;
  int FirstField = 0;
  int LastField = 0;
  bool Dead = false;
  bool Opened = false;

 private:
  Window* window_;
  TranslatorClass* translator_ = nullptr;
  ToolbarClass* toolbar_ = nullptr;
  WindowResizeClass* resizer_ = nullptr;
};

// ---------------------------------------------------------------- the process and its steppers

// What a process steps through: a view of the data library (a relation
// manager's view with its order, range and filter) or a test's rows. The
// data library implements it; this header only declares it.
inline constexpr int kViewEnd = 33;  // next(): no further record
class ProcessView {
 public:
  virtual ~ProcessView() = default;
  virtual int open() = 0;          // 0 when open, otherwise the error code
  virtual int next() = 0;          // 0: a record stands in the buffers; kViewEnd at the end; other: error
  virtual long recordCount() = 0;  // records the view will give; -1 when unknown
  virtual void close() = 0;
};

// The progress stepper: turns the step field's value into a percentage when
// the number of records is not known. The base knows no limits (0%).
class StepClass {
 public:
  virtual ~StepClass() = default;
  virtual void Init(uint8_t controls) { Controls = controls; }
  virtual void Kill() {}
  virtual uint8_t GetPercentile(const VarRef& value) const;
  virtual bool limited() const { return false; }
  uint8_t Controls = 0;
};

class StepLongClass : public StepClass {
 public:
  void SetLimit(int64_t low, int64_t high);
  uint8_t GetPercentile(const VarRef& value) const override;
  bool limited() const override { return limited_; }

 private:
  int64_t low_ = 0, high_ = 0;
  bool limited_ = false;
};

class StepRealClass : public StepClass {
 public:
  void SetLimit(double low, double high);
  uint8_t GetPercentile(const VarRef& value) const override;
  bool limited() const override { return limited_; }

 private:
  double low_ = 0, high_ = 0;
  bool limited_ = false;
};

// Over a text key: the position of the value between the limits, reading the
// texts as numbers in base 256 on their first characters (case-insensitive).
class StepStringClass : public StepClass {
 public:
  void SetLimit(std::string_view low, std::string_view high);
  uint8_t GetPercentile(const VarRef& value) const override;
  bool limited() const override { return limited_; }

 private:
  double low_ = 0, high_ = 0;
  bool limited_ = false;
};

// Steps through a view: the report manager's timer calls Next for a batch of
// records per timer event; Next reads a record and calls TakeRecord, moves
// the thermometer (by the count of records when the view knows it, else by
// the stepper over the step field) and the percentage text ("N% Completed").
// TakeRecord answers kLevelBenign to go on, and kLevelNotify, kLevelFatal or
// kLevelCancel to end the run at once (the window then completes as at the
// end of the view); other levels go on.
class ProcessClass {
 public:
  virtual ~ProcessClass() = default;
  virtual void Init(ProcessView& view, RelationManager* relation, int percentControl,
                    uint8_t& thermometer, StepClass* stepper = nullptr, VarRef stepField = {});
  virtual void Kill();
  // Opens the view; 0 when it opened.
  virtual uint8_t Open();
  virtual void Close();
  // One record: kLevelBenign when one was taken and the run goes on;
  // kLevelNotify when the view is exhausted, failed, or TakeRecord ended it.
  virtual uint8_t Next();
  virtual uint8_t TakeRecord() { return kLevelBenign; }

  // The window whose percentage text the process writes (the report
  // manager sets it).
  void SetWindow(Window* window) { window_ = window; }
  ProcessView* view() const { return view_; }
  RelationManager* relation() const { return relation_; }
  bool isOpen() const { return open_; }
  bool ended() const { return ended_; }

  long RecordsProcessed = 0;
  long RecordsToProcess = -1;
  uint8_t PercentProgress = 0;
  int PercentControl = 0;

 private:
  void showProgress();
  ProcessView* view_ = nullptr;
  RelationManager* relation_ = nullptr;
  uint8_t* thermometer_ = nullptr;
  StepClass* stepper_ = nullptr;
  VarRef stepField_;
  Window* window_ = nullptr;
  bool open_ = false;
  bool ended_ = false;
};

// A progress window, with or without a printed report. Its timer drives the
// process: at the first timer event it opens the report (OpenReport) and the
// process, then each timer event steps RecordsPerCycle records; at the end of
// the view it posts the completed event (the response becomes completed and
// the window closes). On closing with a completed response it calls
// AskPreview, which shows the report in the preview or prints it.
//
// When the user runs on the real clock (UserInterface::realTime), a timer
// event steps records until most of the timer's interval has passed
// (kPaceShare of it), never fewer than RecordsPerCycle: a run of a million
// records then takes about as long as its work, not a cycle per tick, and the
// window still answers between events. On virtual time nothing changes.
class ReportManager : public WindowManager {
 public:
  using WindowManager::WindowManager;
  using WindowManager::Init;
  virtual uint8_t Init(ProcessClass& process, Report* report = nullptr,
                       PrintPreviewClass* preview = nullptr);
  uint8_t Kill() override;
  uint8_t TakeWindowEvent() override;
  uint8_t TakeCloseEvent() override;
  virtual void AskPreview();
  virtual uint8_t OpenReport();

  ProcessClass* process() const { return process_; }
  Report* report() const { return report_; }
  PrintPreviewClass* preview() const { return preview_; }
  bool started() const { return started_; }

  bool SkipPreview = false;  // print without the preview
  int RecordsPerCycle = 25;
  // With a slice (milliseconds), a timer event steps records until the
  // slice has passed, up to RecordsPerCycle of them, so a long run keeps
  // the window answering whatever each record costs. 0: RecordsPerCycle only.
  // On real time the slice still caps the event's stepping.
  int TimeSlice = 0;
  // The share of the timer's interval (percent) a timer event may step
  // records for on real time; the rest is left to the window.
  static constexpr int kPaceShare = 80;

 protected:
  // The clock the stepping is measured on (a test gives its own).
  virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }

 private:
  ProcessClass* process_ = nullptr;
  Report* report_ = nullptr;
  PrintPreviewClass* preview_ = nullptr;
  bool started_ = false;
  bool reportOpened_ = false;
};

}  // namespace tolv
