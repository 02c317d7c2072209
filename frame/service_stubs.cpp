// First, empty versions of the services a procedure window calls at its
// fixed steps. Each one moves to its own file as it is built; this file then
// loses it.
#include "frame/field_highlight.h"
#include "frame/report_customisation.h"
#include "frame/tab_order.h"
#include "frame/window_customisation.h"

namespace tolv {

void ApplyWindowCustomisation(WindowManager&, int, int, int, std::string_view) {}
void OpenWindowDesigner(WindowManager&, std::string_view) {}
void OpenReportDesigner(Report&, std::string_view) {}
void ApplyReportCustomisation(Report&, std::string_view) {}

FieldHighlightClass::FieldHighlightClass() = default;
FieldHighlightClass::~FieldHighlightClass() = default;
void FieldHighlightClass::Init(Window& window) { window_ = &window; }
uint8_t FieldHighlightClass::TakeEvent() { return 0; }
void FieldHighlightClass::Kill() { window_ = nullptr; }
void FieldHighlightClass::SetEnableOSK(int, int) {}

TabOrderClass::TabOrderClass() = default;
TabOrderClass::~TabOrderClass() = default;
void TabOrderClass::Init(Window& window, int) { window_ = &window; }
uint8_t TabOrderClass::TakeEvent() { return 0; }
void TabOrderClass::Kill() { window_ = nullptr; }

}  // namespace tolv

// ---- parameters: the facility fills this in.
#include "frame/params.h"
namespace tolv {
std::string ParamValue::asText() const { return text; }
Decimal ParamValue::asDecimal() const { return Decimal(0); }
int64_t ParamValue::asLong() const { return 0; }
ParamValue GetParam(std::string_view) { return {}; }
}  // namespace tolv

// ---- window keys: the identity box, debug settings, designers and inspector.
#include "frame/window_keys.h"
namespace tolv {
uint8_t TakeWindowKeysBefore(WindowManager&, std::string_view) { return 0; }
uint8_t TakeWindowKeysAfter(WindowManager&, std::string_view, FieldInspector&, Report*) { return 0; }
}  // namespace tolv
