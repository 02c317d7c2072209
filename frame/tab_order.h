// Tab order: Enter and the arrow keys move between a window's controls, in
// the two windows that switch it on.
#pragma once

#include <cstdint>

namespace tolv {

class Window;

class TabOrderClass {
 public:
  TabOrderClass();
  ~TabOrderClass();
  TabOrderClass(const TabOrderClass&) = delete;
  TabOrderClass& operator=(const TabOrderClass&) = delete;

  void Init(Window& window, int option = 0);
  // Non-zero when the event was a navigation key this object handled.
  uint8_t TakeEvent();
  void Kill();

 private:
  Window* window_ = nullptr;
};

}  // namespace tolv
