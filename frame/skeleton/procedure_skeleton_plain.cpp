// Plain procedure windows: Init in the order of a window whose work runs
// when the user presses a button.
#include "frame/skeleton/procedure_skeleton.h"

namespace tolv {

void ProcedureResizer::Init(uint8_t appStrategy, bool setWindowMinSize, bool setWindowMaxSize) {
  WindowResizeClass::Init(appStrategy, setWindowMinSize, setWindowMaxSize);
  SetParentDefaults();
}

PlainProcedure::PlainProcedure(std::string_view procedureName, std::string_view windowDefinition)
    : ProcedureWindow<WindowManager>(procedureName, windowDefinition) {}

// Each step that can refuse ends the opening with its own level, or kLevelNotify when initWriter
// fails, so endInit is reached only when all of them pass.
uint8_t PlainProcedure::Init() {
  if (uint8_t rc = beginInit(); rc != kLevelBenign) return rc;
  AddItem(Toolbar);
  clearRequest();
  if (!initWriter()) return kLevelNotify;
  openProcedureTables();
  applySessionSettings();
  // Last chance to refuse while the window is still unopened; tables and session settings are
  // already in place.
  if (uint8_t rc = BeforeOpen(); rc != kLevelBenign) return rc;
  Open();
  applyCustomisation();
  traceEntry();
  alertKeys(false);
  if (uint8_t rc = EmptyInit(); rc != kLevelBenign) return rc;
  Resizer.Init(1, true, true);
  AddItem(Resizer);
  return endInit();
}

uint8_t PlainProcedure::TakeAccepted() {
  if (CloseButton != 0 && event().control == CloseButton) {
    // A select request closed by this button counts as cancelled; any other request counts as
    // completed.
    Response = Request == kSelectRecord ? kRequestCancelled : kRequestCompleted;
    window().post(event::kCloseWindow);
  }
  return ProcedureWindow<WindowManager>::TakeAccepted();
}

}  // namespace tolv
