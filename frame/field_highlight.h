// The focus highlighter: paints the control that has the focus and draws a
// frame around it, restoring the previous control when the focus moves.
#pragma once

#include <cstdint>

namespace tolv {

class Window;

class FieldHighlightClass {
 public:
  FieldHighlightClass();
  ~FieldHighlightClass();
  FieldHighlightClass(const FieldHighlightClass&) = delete;
  FieldHighlightClass& operator=(const FieldHighlightClass&) = delete;

  // The skeleton's call at the end of a window's initialisation.
  void Init(Window& window);
  // Sees every event first; the result is not used by the skeleton.
  uint8_t TakeEvent();
  void Kill();
  // The touch keyboard switch (every procedure passes 0, 0).
  void SetEnableOSK(int enable, int showNow);

 private:
  Window* window_ = nullptr;
};

}  // namespace tolv
