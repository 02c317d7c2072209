// The data library's two designers, as the library starts them: the window
// designer XVENTANAS:CONFIG:CALL, which edits the rows of xVentanas_Items and
// xVentanas_Items_Users of one window and is run on a thread of its own; and
// the report designer REPORTES:CONFIG, modal on the calling thread, which
// edits the xReportes row current in this thread's XREP buffer and its
// xReportes_Items rows, in the mode GLOBALREQUEST gives.
//
// Headless, each designer records that it was started (which window or
// report row, on which thread, in which mode) and returns as a person closing
// it at once would. The record is process-wide and locked, so a designer
// thread and the procedure's thread may use it at the same time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/xreportes.h"

namespace tolv {

// XVENTANAS:CONFIG:CALL: the window designer for the window of that id. It
// works on the calling thread's own connection and windows, so it is given
// the id only, never the procedure's window.
void XVENTANAS_CONFIG_CALL(std::string_view windowId);
// REPORTES:CONFIG: the report designer over the row in XREP. It takes the
// request from GLOBALREQUEST and clears it, as every form does.
void REPORTES_CONFIG();

// One start of a designer.
struct DesignerStart {
  enum class Kind { Window, Report };
  Kind kind = Kind::Window;
  std::string id;              // the window id, or the report row's Id_Reporte
  std::thread::id thread;      // the thread it ran on
  int threadNumber = 0;        // the runtime's number of that thread
  int32_t request = 0;         // the report designer: GLOBALREQUEST when it started
  XREPORTES_Record report;     // the report designer: the row it was handed
};
// Every start so far, in order; clearDesignerStarts forgets them (tests).
std::vector<DesignerStart> designerStarts();
void clearDesignerStarts();

}  // namespace tolv
