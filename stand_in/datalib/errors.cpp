// The data library's errors: their texts, the thread's last error and the
// error handlers the managers report to.
#include <atomic>
#include <iostream>
#include <mutex>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

namespace {

// Builds error records, keeps the latest one for each thread and gives reporters a place to send
// them. A failing operation makes its record with failure() or engineFailure(), stores it with
// keepError() and may pass it to an ErrorSink. The sink is the process-wide default if one was
// set, otherwise the one that writes a line to stderr, where the operation becomes words.
const char* operationName(DataOperation operation) {
  switch (operation) {
    case DataOperation::Open:
      return "opening";
    case DataOperation::Fetch:
      return "reading a record of";
    case DataOperation::Add:
      return "adding a record to";
    case DataOperation::Put:
      return "changing a record of";
    case DataOperation::Delete:
      return "deleting a record of";
    case DataOperation::Read:
      return "reading";
    case DataOperation::Execute:
      return "running a statement on";
  }
  return "using";
}

class StderrErrorSink : public ErrorSink {
 public:
  void reportDataError(const DataError& error) override {
    // The sink is shared by the threads, so the lock keeps one error's pieces together on its
    // line.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << "Error (" << error.code << ": " << error.text << ") " << operationName(error.operation) << " "
              << (error.file.empty() ? "the database" : error.file);
    if (error.engineCode != 0) std::cerr << " - engine error " << error.engineCode << ": " << error.engineMessage;
    std::cerr << "\n";
  }
};

// Holds a bare pointer and does not own it: a sink set here must live until it is replaced.
std::atomic<ErrorSink*> defaultSink{nullptr};
thread_local DataError lastError;

}  // namespace

// An unlisted code still gets a text: 1234 gives "Error 1234".
std::string dataErrorText(int code) {
  switch (code) {
    case 0:
      return "";
    case kErrFileNotFound:
      return "File Not Found";
    case kErrAccessDenied:
      return "Access Denied";
    case kErrRecordNotAvailable:
      return "Record Not Available";
    case kErrRecordNotFound:
      return "Record Not Found";
    case kErrFileNotOpen:
      return "File Not Open";
    case kErrDuplicateKey:
      return "Creates Duplicate Key";
    case kErrInvalidKey:
      return "Invalid Key";
    case kErrDriver:
      return "File Driver Error";
    default:
      return "Error " + std::to_string(code);
  }
}

ErrorSink& stderrErrorSink() {
  static StderrErrorSink sink;
  return sink;
}

// Passing null brings back the stderr sink.
void setDefaultErrorSink(ErrorSink* sink) { defaultSink.store(sink); }

ErrorSink& defaultErrorSink() {
  ErrorSink* sink = defaultSink.load();
  return sink ? *sink : stderrErrorSink();
}

const DataError& lastDataError() { return lastError; }

void clearDataError() {
  // Every operation that succeeds clears the error: most find none.
  static const DataError none;
  if (lastError == none) return;
  lastError = none;
}

namespace datalib {

void keepError(const DataError& error) { lastError = error; }

// Starts as a plain driver failure, so the text is "File Driver Error", and adds the engine's own
// code and message. TableManager::fail changes the code afterwards for a duplicate key.
DataError engineFailure(DataOperation operation, std::string_view file, const db::EngineError& engine) {
  DataError error = failure(operation, file, kErrDriver);
  error.engineCode = engine.code;
  error.engineMessage = engine.message;
  return error;
}

DataError failure(DataOperation operation, std::string_view file, int code) {
  DataError error;
  error.code = code;
  error.text = dataErrorText(code);
  error.operation = operation;
  error.file = file;
  return error;
}

}  // namespace datalib

}  // namespace tolv
