// First, empty versions of the services a procedure window calls at its
// fixed steps. Each one moves to its own file as it is built; this file then
// loses it.
#include "frame/tab_order.h"

namespace tolv {

TabOrderClass::TabOrderClass() = default;
TabOrderClass::~TabOrderClass() = default;
void TabOrderClass::Init(Window& window, int) { window_ = &window; }
uint8_t TabOrderClass::TakeEvent() { return 0; }
void TabOrderClass::Kill() { window_ = nullptr; }

}  // namespace tolv
