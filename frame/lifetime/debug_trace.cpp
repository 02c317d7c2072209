// The debug trace: the line with its prefixes, the category filters and the
// four outputs, and the runtime's and the engine's pending errors.
#include "frame/lifetime/debug_trace.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "frame/data/silent_errors.h"
#include "platform/datalib.h"
#include "platform/os.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr size_t kLineLength = 64999;     // the working texts of one call
constexpr size_t kDebuggerLength = 499;   // what the debugger channel takes

// Held around everything that reads or writes the log file's name and around
// each append, so that two threads tracing at once append whole lines, one
// after the other, instead of the second being refused.
std::mutex& logMutex() {
  static std::mutex instance;
  return instance;
}

std::string twoDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
  return buffer;
}

std::string clockPrefix() {
  Hms t = toHms(clockTime());
  return twoDigits(t.hours) + ":" + twoDigits(t.minutes) + ":" + twoDigits(t.seconds) + " - ";
}

std::string datePrefix() {
  Ymd d = toYmd(today());
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d - ", d.day, d.month, d.year);
  return buffer;
}

// ".\" + today as yymmdd + ".LOG".
std::string defaultLogName() {
  Ymd d = toYmd(today());
  return ".\\" + twoDigits(d.year) + twoDigits(d.month) + twoDigits(d.day) + ".LOG";
}

bool passes(uint8_t filter, uint8_t category) { return category == 1 || filter == 255 || filter == category; }

void replaceAll(std::string& text, char from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

// One record of the log: no trailing blanks, and no line end of its own
// (the error lines carry one), since each record is already a line.
std::string logRecord(std::string_view line) {
  std::string record(line);
  while (!record.empty() && (record.back() == ' ' || record.back() == '\r' || record.back() == '\n')) {
    record.pop_back();
  }
  return sub(record, 1, kArchivoDbgRecordSize);
}

void appendToLog(std::string_view line) {
  enum class Failure { None, Create, Open, Write };
  Failure failure = Failure::None;
  std::string name;
  std::string errorText;
  {
    std::lock_guard<std::mutex> lock(logMutex());
    name = clip(Glo_Dbg_NombreArchivo);
    SilentErrors quiet(ACCESS_ARCHIVODBG);
    // Only a name that is not there at all is one the open had to create.
    const bool existed = fileExists(name) || directoryExists(name);
    if (ACCESS_ARCHIVODBG.Open() != 0) {
      failure = existed ? Failure::Open : Failure::Create;
      errorText = lastDataError().text;
    } else {
      ADBG.RECORD = logRecord(line);
      if (ACCESS_ARCHIVODBG.Add() != 0) {
        failure = Failure::Write;
        errorText = lastDataError().text;
      }
      // The line is buffered until the close writes it: a full disk shows
      // there, and the line is as lost as after a failed append.
      if (ACCESS_ARCHIVODBG.Close() != 0 && failure == Failure::None) {
        failure = Failure::Write;
        errorText = lastDataError().text;
      }
    }
  }
  // The box is shown after the file is let go, so a user reading it does
  // not hold up the other threads' traces.
  switch (failure) {
    case Failure::None: break;
    case Failure::Create:
      message("Error al crear el archivo: " + name + "|" + errorText, "ERROR", MessageIcon::Exclamation);
      break;
    case Failure::Open:
      message("Error al abrir el archivo:" + name + "|" + errorText, "ERROR", MessageIcon::Exclamation);
      break;
    case Failure::Write:
      message("Error al escribir en el archivo: " + name + "|" + errorText, "ERROR", MessageIcon::Exclamation);
      break;
  }
}

void sendToDebugger(std::string_view line) {
  debuggerOutput(sub(clip(line) + "\r\n", 1, kDebuggerLength));
}

// The outputs in their order; true when the line went to the log file, which
// ends the trace call.
bool runOutputs(uint8_t category, const std::string& line, const std::string& windowText) {
  if (Glo_Dbg_Clip != 0) setClipboard(line);
  if (Glo_Dbg_WinDebug != 0) sendToDebugger(line);
  if (Glo_Dbg_Pantalla != 0 && passes(Glo_Dbg_CatPantalla, category)) DebugTraceWindow(windowText);
  if (Glo_Dbg_Archivo != 0 && passes(Glo_Dbg_CatArchivo, category)) {
    appendToLog(line);
    return true;
  }
  return false;
}

}  // namespace

bool DebugTraceOn() { return Glo_Dbg_ActivarDbg != 0; }

void DebugTrace(int categoryArgument, std::string_view text) {
  if (Glo_Dbg_ActivarDbg == 0) return;
  const uint8_t category = toByte(categoryArgument);
  const DataError pending = lastDataError();
  std::string line = clip(text);
  if (Glo_Dbg_Archivo != 0) {
    std::lock_guard<std::mutex> lock(logMutex());
    // The default name stays in the setting, so after midnight the same
    // file goes on.
    if (clip(Glo_Dbg_NombreArchivo).empty()) Glo_Dbg_NombreArchivo = defaultLogName();
  }
  if (Glo_Dbg_Hora != 0) line = clockPrefix() + line;
  if (Glo_Dbg_Fecha != 0) line = datePrefix() + line;
  line = sub(line, 1, kLineLength);
  std::string windowText;
  if (Glo_Dbg_Pantalla != 0) windowText = line;
  if (windowText.find('|') != std::string::npos) {
    replaceAll(line, '|', " ");
    replaceAll(windowText, '|', "\r\n");
  }

  if (passes(Glo_Dbg_Categoria, category) && runOutputs(category, line, windowText)) return;

  if (Glo_Dbg_ErroresRuntime != 0 && pending.code != 0) {
    std::string errorLine = "CW-Error: " + std::to_string(pending.code) + "-" + pending.text + "-" + pending.file + "\r\n";
    if (runOutputs(category, sub(errorLine, 1, kLineLength), windowText)) return;
  }
  if (Glo_Dbg_ErroresMotor != 0 && pending.code == kErrDriver) {
    std::string errorLine = "Motor-Error: " + std::to_string(pending.engineCode) + "-" + pending.engineMessage + "-" +
                            pending.text + "\r\n";
    runOutputs(category, sub(errorLine, 1, kLineLength), windowText);
  }
}

}  // namespace tolv
