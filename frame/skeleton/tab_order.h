// Tab order: in the windows that switch it on, Enter and the arrow keys move
// between the window's controls as Tab and Shift+Tab do, each only on the
// kinds of control where the key has no use of its own; explicit tab-stop
// successions can be imposed and chosen controls left alone. The keys are
// alerted on the controls and handled in the window's own event loop; the
// keys pressed in answer go into that window's own keystroke buffer.
//
// One object per procedure call, used only on the procedure's thread; it
// refers to the window given to Init and owns nothing of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime.h"

namespace tolv {

// The alert slots the object writes (249 to 255), so that alert keys a
// window definition sets in other slots stay as they are.
inline constexpr int kTabOrderFirstSlot = 249;

// A control the object leaves alone.
struct ExcludedControl {
  uint16_t CT = 0;
};
// An explicit succession: Tab on CT goes to NEXTCT, Shift+Tab on NEXTCT back
// to CT.
struct NextTabStop {
  int32_t CT = 0;
  int32_t NEXTCT = 0;
};

class TabOrderClass {
 public:
  TabOrderClass();
  ~TabOrderClass();
  TabOrderClass(const TabOrderClass&) = delete;
  TabOrderClass& operator=(const TabOrderClass&) = delete;

  // Alerts the navigation keys on every control by its type (keepListArrows
  // 1 leaves Left and Right to lists), and Tab and Shift+Tab for the
  // successions; then the object handles events. Callers may fill the two
  // lists before.
  virtual void Init(Window& window, uint8_t keepListArrows = 0);
  // Reacts to the window's current event: 1 when it was a navigation key on
  // a control that the object handled (the window then skips its own
  // handling), 0 otherwise, and always 0 before Init.
  virtual uint8_t TakeEvent();
  // Puts the key into the window's keystroke buffer, as if typed.
  void PressKey(int32_t key);
  // Forgets the window (it must not be used after it is gone).
  void Kill();

  std::vector<ExcludedControl> EXCLUDEDCONTROL;
  std::vector<NextTabStop> NEXTTABSTOPCONTROLQ;
  uint8_t INITED = 0;

 private:
  bool excluded(int control) const;
  Window* window_ = nullptr;
};

}  // namespace tolv
