// Tab order: the navigation keys alerted by control type, and what each one
// does when it reaches the window.
#include "frame/skeleton/tab_order.h"

#include <algorithm>
#include <string>

namespace tolv {

namespace {

// The runtime's control-type codes that the key table names.
constexpr int kTypeEntry = 8;
constexpr int kTypeButton = 9;
constexpr int kTypeCheck = 12;
constexpr int kTypeList = 14;
constexpr int kTypeCombo = 15;
constexpr int kTypeSpin = 16;
constexpr int kTypeText = 17;
constexpr int kTypeRadio = 21;
constexpr int kTypeDropList = 33;
constexpr int kTypeDropCombo = 34;
constexpr int kTypeRichText = 40;

constexpr KeyCode kShiftTab = kShift | kKeyTab;
constexpr KeyCode kShiftEnter = kShift | kKeyEnter;
// The Shift key on its own (virtual key 10h with the Shift flag): sent after
// Shift+Enter so that the text box sees the Shift released.
constexpr KeyCode kShiftAlone = kShift | kKeyShift;

struct SlotKey {
  int slot;
  KeyCode key;
};

// The keys alerted on a control of that type, slot by slot.
std::vector<SlotKey> alertsFor(const Control& control, bool keepListArrows) {
  switch (controlTypeCode(control.kind)) {
    case kTypeText:
    case kTypeRichText:
      if (control.singleLine) return {{253, kKeyDown}, {254, kKeyEnter}, {255, kKeyUp}};
      return {{254, kKeyEnter}};
    case kTypeSpin: return {{254, kKeyEnter}};
    case kTypeEntry: return {{253, kKeyDown}, {254, kKeyEnter}, {255, kKeyUp}};
    case kTypeDropCombo:
    case kTypeCombo: return {{255, kKeyEnter}};
    case kTypeList:
    case kTypeDropList:
      if (keepListArrows) return {{253, kKeyEnter}};
      return {{253, kKeyEnter}, {254, kKeyRight}, {255, kKeyLeft}};
    case kTypeButton: return {{252, kKeyUp}, {253, kKeyDown}, {254, kKeyRight}, {255, kKeyLeft}};
    case kTypeRadio: return {{251, kKeyEnter}};
    case kTypeCheck: return {{251, kKeyEnter}, {252, kKeyUp}, {253, kKeyDown}, {254, kKeyRight}, {255, kKeyLeft}};
    default: return {};
  }
}

}  // namespace

TabOrderClass::TabOrderClass() = default;

TabOrderClass::~TabOrderClass() = default;

bool TabOrderClass::excluded(int control) const {
  return std::any_of(EXCLUDEDCONTROL.begin(), EXCLUDEDCONTROL.end(),
                     [control](const ExcludedControl& e) { return e.CT == control; });
}

void TabOrderClass::Init(Window& window, uint8_t keepListArrows) {
  window_ = &window;
  for (int number : window.controlNumbers()) {
    if (!excluded(number)) {
      for (const SlotKey& alert : alertsFor(window.control(number), keepListArrows != 0))
        window.alertOn(number, alert.slot, alert.key);
    }
    for (const NextTabStop& stop : NEXTTABSTOPCONTROLQ) {
      if (stop.CT != number) continue;
      window.alertOn(number, kTabOrderFirstSlot, kKeyTab);
      if (window.find(stop.NEXTCT) != nullptr) window.alertOn(stop.NEXTCT, kTabOrderFirstSlot + 1, kShiftTab);
      break;
    }
  }
  INITED = 1;
}

uint8_t TabOrderClass::TakeEvent() {
  if (INITED != 1 || window_ == nullptr) return 0;
  const Event& event = window_->event();
  if (event.code != event::kAlertKey || event.control == 0 || excluded(event.control)) return 0;
  const Control* control = window_->find(event.control);
  if (control == nullptr) return 0;
  switch (event.key) {
    case kKeyEnter: {
      const int type = controlTypeCode(control->kind);
      if (type == kTypeText && control->singleLine) {
        // A single-line text box moves on like an entry field. The line
        // break a multi-line box makes of Enter would reach the control
        // that has just received the focus, and could press a button there.
        PressKey(kKeyTab);
      } else if (type == kTypeText || type == kTypeRichText) {
        PressKey(kShiftEnter);
        PressKey(kShiftAlone);
      } else {
        PressKey(kKeyTab);
      }
      return 1;
    }
    case kKeyUp:
    case kKeyLeft: PressKey(kShiftTab); return 1;
    case kKeyDown:
    case kKeyRight: PressKey(kKeyTab); return 1;
    case kShiftTab: {
      auto stop = std::find_if(NEXTTABSTOPCONTROLQ.begin(), NEXTTABSTOPCONTROLQ.end(),
                               [&](const NextTabStop& s) { return s.NEXTCT == event.control; });
      int target = stop != NEXTTABSTOPCONTROLQ.end() ? stop->CT : window_->nextInTabOrder(event.control, -1);
      if (target != 0) window_->select(target);
      return 1;
    }
    case kKeyTab: {
      auto stop = std::find_if(NEXTTABSTOPCONTROLQ.begin(), NEXTTABSTOPCONTROLQ.end(),
                               [&](const NextTabStop& s) { return s.CT == event.control; });
      int target = stop != NEXTTABSTOPCONTROLQ.end() ? stop->NEXTCT : window_->nextInTabOrder(event.control, +1);
      if (target != 0) window_->select(target);
      return 1;
    }
    default: return 0;
  }
}

void TabOrderClass::PressKey(int32_t key) {
  // Every key, Shift+Tab included, goes to this window's own keystroke
  // buffer: a key synthesised for the whole system would reach whichever
  // window has the keyboard focus when it is processed.
  if (window_ != nullptr) window_->pressKey(static_cast<KeyCode>(key));
}

void TabOrderClass::Kill() {
  window_ = nullptr;
  INITED = 0;
}

}  // namespace tolv
