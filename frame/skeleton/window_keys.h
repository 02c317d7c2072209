// The keys every procedure window answers in its window-event handler: the
// identity box (Ctrl+1, Ctrl+I), the data library's debug settings (Ctrl+2,
// Ctrl+D), the window designer with the field inspector (Ctrl+W, Ctrl+3, then
// Ctrl+Shift+Right and Ctrl+Shift+Left) and, in report windows, the report
// designer (Ctrl+4, Ctrl+R).
//
// The procedure skeleton calls the two halves around the platform's own
// window-event handling; the timer rule of a paused run and the gain-focus
// notification are the skeleton's. Each window keeps its own inspector state;
// everything runs on the window's thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolv {

class Report;
class WindowManager;

// The field inspector of one window: its last field, the field being
// inspected and the number of the inspector's label (0 until first shown).
// All 0 when the procedure's call starts.
struct FieldInspector {
  int32_t lastField = 0;
  int32_t currentField = 0;
  int32_t labelField = 0;
};

// Before the platform's handling of the manager's current window event (the
// identity box). The answer is kLevelBenign (0) to go on.
uint8_t TakeWindowKeysBefore(WindowManager& manager, std::string_view procedure);

// After the platform's handling: the debug settings, the window designer
// and the inspector's steps, and (when `report` is given) the report designer.
// The answer is kLevelBenign (0); the skeleton returns the platform's result.
uint8_t TakeWindowKeysAfter(WindowManager& manager, std::string_view procedure, FieldInspector& inspector,
                            Report* report = nullptr);

}  // namespace tolv
