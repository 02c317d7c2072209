// The focus highlighter: marks the control that holds the input focus with a
// pale background (another one for a required field), a coloured frame drawn
// behind it on the window's drawing layer and an indicator character to its
// left; when the focus moves on it restores the control and erases the
// drawing. It can start the touch keyboard for editable controls on a touch
// device; every procedure switches that off.
//
// One object per procedure call, used only on the procedure's thread; it
// refers to the window given to Init and owns nothing of it. The touch
// keyboard switch is shared by every object of the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolv {

class Window;

// What Init is given. The defaults are the values every procedure window
// passes: pale cyan (pale green when required) inside a 2-unit azure frame,
// a grey "»" 8 units to the left, the font untouched. Colours are 0BBGGRRh.
struct FieldHighlightSettings {
  uint8_t CHANGECOLOR = 1;
  int32_t BACKGROUNDCOLOR = 0xFFFFC0;
  uint8_t USEBOLDTEXT = 0;
  int32_t BACKGROUNDCOLORREQUIRED = 0xE9FFE9;
  uint8_t DISPLAYBOX = 1;
  int32_t BOXFILLCOLOR = 0xFF8000;
  int32_t BOXBORDERCOLOR = 0xFF8000;
  int16_t BOXSIZE = 2;
  int32_t BOXFILLCOLORREQUIRED = 0xFF8000;
  int32_t BOXBORDERCOLORREQUIRED = 0xFF8000;
  uint8_t DISPLAYINDICATOR = 1;
  int32_t INDICATORCOLOR = 0x808080;
  std::string INDICATORCHARACTER = "»";
  int16_t INDICATOROFFSET = 8;
};

// The control types never highlighted, in the order Init appends them:
// texts, images, regions, lines, boxes, ellipses, prompts, groups, custom
// and OLE controls, the window, progress bars, sub-lists, toolbars, menus,
// the frame, sheets, tabs, panels and buttons.
inline constexpr uint16_t kExcludedControlTypes[] = {1,   2,  3,  4,  5,  6,  7,  10, 13, 18, 25, 32,
                                                     35, 270, 128, 19, 20, 22, 24, 37, 38, 39, 9};

class FieldHighlightClass {
 public:
  FieldHighlightClass();
  virtual ~FieldHighlightClass();
  FieldHighlightClass(const FieldHighlightClass&) = delete;
  FieldHighlightClass& operator=(const FieldHighlightClass&) = delete;

  // Stores the settings (the indicator clipped of trailing blanks and cut to
  // 2 characters), appends the excluded control types and starts watching
  // the window's events.
  virtual void Init(Window& window, const FieldHighlightSettings& settings = {});
  // Reacts to the window's current event: a control about to get the focus
  // or a sheet changing its tab moves the highlight; a maximize or a resize
  // redraws it at the control's new place. Never consumes the event.
  virtual void TakeEvent();
  // Restores the highlighted control and erases its drawing; SCFIELD keeps
  // its value.
  virtual void Unhighlight();
  // Highlights a control; 1 when it is shown highlighted. A control that
  // cannot be highlighted sets SCFIELD to 0 and draws nothing.
  virtual uint8_t Highlight(int32_t control);
  // 0 for no control, a read-only, invisible or missing one, or one of an
  // excluded type.
  virtual uint8_t CanHighlight(int32_t control);
  // Entry fields, combo boxes, spin boxes, text boxes and rich-text boxes.
  virtual uint8_t IsEditable(int32_t control);
  virtual void ShowColors(uint8_t on);
  virtual void ShowBox(uint8_t on);

  // The touch keyboard switch: with keepCurrent 0 the library-wide switch
  // becomes `enable`; the switch is copied into ENABLEOSK in every case.
  void SetEnableOSK(uint8_t enable, uint8_t keepCurrent);
  // Starts the touch keyboard, retrying once from the drive's common
  // program-files folder; after a failed retry this object stops trying.
  void PopupTouchKeyboard();
  uint8_t SaveControlState(int32_t control);
  // 1 when a control is highlighted and visible.
  uint8_t IsShown();
  void AddExcludedControlType(uint16_t type);
  uint8_t IsTouchDevice();

  uint8_t CHANGECOLOR = 0;
  int32_t BACKGROUNDCOLOR = 0;
  uint8_t USEBOLDTEXT = 0;
  int32_t BACKGROUNDCOLORREQUIRED = 0;
  uint8_t DISPLAYBOX = 0;
  int32_t BOXFILLCOLOR = 0;
  int32_t BOXBORDERCOLOR = 0;
  int16_t BOXSIZE = 0;
  int32_t BOXFILLCOLORREQUIRED = 0;
  int32_t BOXBORDERCOLORREQUIRED = 0;
  uint8_t DISPLAYINDICATOR = 0;
  int32_t INDICATORCOLOR = 0;
  std::string INDICATORCHARACTER;  // at most 2 characters
  int16_t INDICATOROFFSET = 0;
  uint8_t ENABLEOSK = 0;
  // The common program-files folder under which the touch keyboard lies (at
  // most 259 characters).
  std::string POPUPTOUCHKEYBOARDFOLDER;
  int32_t SCFIELD = 0;  // the control highlighted now; 0 when none
  int32_t SCCOLOR = 0;  // its background colour before
  int32_t SCSTYLE = 0;  // its font style before
  int32_t SCPCOLOR = 0;
  int16_t SCX = 0, SCY = 0, SCW = 0, SCH = 0;  // its place when it was highlighted
  std::vector<uint16_t> EXCLUDEDCONTROLTYPE;

 private:
  Window* window_ = nullptr;
};

}  // namespace tolv
