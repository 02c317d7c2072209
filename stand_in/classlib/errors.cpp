// The error handler and the per-thread error status.
#include <string>

#include "platform/classlib.h"
#include "platform/datalib.h"

namespace tolv {

// Replaces the runtime's pair only. The engine's pair set by SetFileError stays as it was, so
// whoever reports a failure must set both or a message may quote the previous engine error.
void ErrorStatusClass::SetError(int code, std::string_view text) {
  errorCode_ = code;
  error_ = std::string(text);
}

void ErrorStatusClass::SetFileError(int code, std::string_view text) {
  fileErrorCode_ = code;
  fileError_ = std::string(text);
}

void ErrorStatusClass::Clear() {
  errorCode_ = fileErrorCode_ = 0;
  error_.clear();
  fileError_.clear();
}

// One status per thread, built on the thread's first call. The reference dies with that thread, so
// don't keep it for use on another.
ErrorStatusClass& threadErrorStatus() {
  thread_local ErrorStatusClass status;
  return status;
}

namespace {

// The texts the handler knows from the start; a program adds its own.
std::vector<ErrorClass::Entry> defaultEntries() {
  // Every entry starts at kLevelNotify. Only the execute text quotes %FileError; report() appends
  // the engine's reason to the others.
  return {
      {kMsgAbortReading, kLevelNotify, "Error", "Error (%Error) al leer el archivo %File. Se cancela el proceso."},
      {kMsgAddFailed, kLevelNotify, "Error", "Error (%Error) al agregar un registro al archivo %File."},
      {kMsgPutFailed, kLevelNotify, "Error", "Error (%Error) al modificar un registro del archivo %File."},
      {kMsgDeleteFailed, kLevelNotify, "Error", "Error (%Error) al eliminar un registro del archivo %File."},
      {kMsgOpenFailed, kLevelNotify, "Error", "Error (%Error) al abrir el archivo %File."},
      {kMsgFetchFailed, kLevelNotify, "Error", "Error (%Error) al leer un registro del archivo %File."},
      {kMsgDuplicateKey, kLevelNotify, "Error",
       "El registro agregado duplicaría una clave única del archivo %File."},
      {kMsgExecuteFailed, kLevelNotify, "Error",
       "Error (%ErrorCode) %Error al ejecutar la sentencia.|Error del motor: (%FileErrorCode) %FileError"},
  };
}

int errorNumberOf(const DataError& e) {
  switch (e.operation) {
    case DataOperation::Open: return kMsgOpenFailed;
    case DataOperation::Fetch: return kMsgFetchFailed;
    case DataOperation::Add: return e.code == kErrDuplicateKey ? kMsgDuplicateKey : kMsgAddFailed;
    case DataOperation::Put: return e.code == kErrDuplicateKey ? kMsgDuplicateKey : kMsgPutFailed;
    case DataOperation::Delete: return kMsgDeleteFailed;
    case DataOperation::Read: return kMsgAbortReading;
    case DataOperation::Execute: return kMsgExecuteFailed;
  }
  // Reached only if the operation holds none of the values above.
  return kMsgExecuteFailed;
}

// The system's own reason for the data failure being reported on this
// thread ("…: No space left on device"), shown under the handler's text.
thread_local std::string reportedReason;

// Hands the data library's failures to the error handler.
class DataErrorAdapter : public ErrorSink {
 public:
  explicit DataErrorAdapter(ErrorClass& errors) : errors_(errors) {}
  void reportDataError(const DataError& e) override {
    // Both pairs are filled before ThrowFile because expand() reads them from this thread's
    // status.
    threadErrorStatus().SetError(e.code, e.text);
    threadErrorStatus().SetFileError(e.engineCode, e.engineMessage);
    // The handler's texts name the runtime's error ("Access Denied") only;
    // a full disk or a read-only folder is told by the system's reason.
    reportedReason = e.engineMessage;
    // Clears the reason on leaving the scope, by return or by exception. Left standing, it would
    // be appended to the next unrelated error on this thread.
    struct Forget {
      ~Forget() { reportedReason.clear(); }
    } forget;
    errors_.ThrowFile(errorNumberOf(e), e.file);
  }

 private:
  ErrorClass& errors_;
};

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that contains the placeholder is
  // not expanded again and the loop ends. The placeholder itself must not be empty: it would match
  // at every position forever.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

ErrorClass::ErrorClass() : sink_(std::make_shared<DataErrorAdapter>(*this)) { AddErrors(defaultEntries()); }

ErrorSink* ErrorClass::DataErrorSink() { return sink_.get(); }
ErrorClass::~ErrorClass() = default;

void ErrorClass::Init(ErrorStatusClass* status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

// Forgets the procedure names of all threads; the error entries and their levels stay.
void ErrorClass::Kill() {
  std::lock_guard lock(mutex_);
  names_.clear();
}

void ErrorClass::SetProcedureName(std::string_view name) {
  std::lock_guard lock(mutex_);
  names_[std::this_thread::get_id()].emplace_back(name);
}

// Undoes the thread's latest SetProcedureName(name), so the calls must pair up; a surplus call
// does nothing. A thread's emptied list is erased so that finished threads leave nothing in the
// map.
void ErrorClass::SetProcedureName() {
  std::lock_guard lock(mutex_);
  auto f = names_.find(std::this_thread::get_id());
  if (f == names_.end()) return;
  if (!f->second.empty()) f->second.pop_back();
  if (f->second.empty()) names_.erase(f);
}

std::string ErrorClass::GetProcedureName() const {
  std::lock_guard lock(mutex_);
  auto f = names_.find(std::this_thread::get_id());
  return f == names_.end() || f->second.empty() ? std::string() : f->second.back();
}

void ErrorClass::AddErrors(const std::vector<Entry>& entries) {
  std::lock_guard lock(mutex_);
  // An entry with a known id replaces the old one whole, level included, so a SetFatality made
  // earlier for that id is lost.
  for (const auto& e : entries) entries_[e.id] = e;
}

void ErrorClass::SetFatality(int id, uint8_t level) {
  std::lock_guard lock(mutex_);
  if (auto f = entries_.find(id); f != entries_.end()) f->second.level = level;
}

// Returns a copy, so report() can go on using the entry after the lock is released.
std::optional<ErrorClass::Entry> ErrorClass::entry(int id) const {
  std::lock_guard lock(mutex_);
  auto f = entries_.find(id);
  if (f == entries_.end()) return std::nullopt;
  return f->second;
}

std::string ErrorClass::expand(const Entry& e, std::string_view message, std::string_view file) const {
  // Always the reporting thread's own status: the status given at Init is
  // that of the thread that built the handler, and errors of other threads
  // must not quote it.
  const ErrorStatusClass& status = threadErrorStatus();
  std::string text = e.text;
  // Longer placeholders go first because the shorter ones are their beginnings. Were %File
  // replaced first with "Clientes", "%FileErrorCode" would become "ClientesErrorCode".
  replaceAll(text, "%FileErrorCode", std::to_string(status.FileErrorCode()));
  replaceAll(text, "%FileError", status.FileError());
  replaceAll(text, "%ErrorCode", std::to_string(status.ErrorCode()));
  replaceAll(text, "%Error", status.Error());
  replaceAll(text, "%File", file);
  replaceAll(text, "%Message", message);
  // GetProcedureName() takes mutex_ itself; report() calls here with the lock already released.
  replaceAll(text, "%Procedure", GetProcedureName());
  return text;
}

uint8_t ErrorClass::report(int id, std::string_view text, std::string_view file) {
  // An id without an entry is still shown: with status code 5, ThrowMessage(id, "x") gives "Error
  // 5: x".
  Entry e = entry(id).value_or(Entry{id, kLevelNotify, "Error", "Error %ErrorCode: %Message"});
  std::string shown = expand(e, text, file);
  // Tests the entry's text, not the expanded one, where the placeholder is already gone. This
  // keeps the reason from appearing twice.
  if (!reportedReason.empty() && e.text.find("%FileError") == std::string::npos) shown += "|" + reportedReason;
  if (e.level == kLevelFatal) stop(shown);
  message(shown, e.title, e.level == kLevelBenign ? MessageIcon::Information : MessageIcon::Exclamation);
  return e.level;
}

uint8_t ErrorClass::Throw(int id) { return report(id, "", ""); }
uint8_t ErrorClass::ThrowMessage(int id, std::string_view text) { return report(id, text, ""); }
uint8_t ErrorClass::ThrowFile(int id, std::string_view file) { return report(id, "", file); }

// Takes only the title and level from the entry. The caller's text is shown as given, without
// expanding placeholders, and a fatal level is returned but does not stop the program here.
uint8_t ErrorClass::Message(int id, std::string_view text) {
  Entry e = entry(id).value_or(Entry{id, kLevelNotify, "Error", ""});
  message(text, e.title, MessageIcon::Exclamation);
  return e.level;
}

}  // namespace tolv
