// The focus highlighter on the window model: control types, colours, font
// styles and geometry are the model's control properties; the frame and the
// indicator go to the window's drawing layer.
#include "frame/skeleton/field_highlight.h"

#include <algorithm>
#include <atomic>

#include "platform/os.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

// The touch keyboard switch of the whole library and whether the first
// highlighter has set it. Every writer but the first writes 0.
std::atomic<uint8_t> gEnableOsk{0};
std::atomic<uint8_t> gEnableOskInitialised{0};

constexpr uint16_t kTypeList = 14;
constexpr uint16_t kTypeCombo = 15;
constexpr uint16_t kTypeDropList = 33;
constexpr uint16_t kTypeDropCombo = 34;
constexpr uint16_t kTypeRichText = 40;
constexpr int kBold = 700;
constexpr size_t kFolderLength = 259;
constexpr std::string_view kCommonFilesFolder = "C:\\Program Files\\Common Files";
constexpr std::string_view kTouchKeyboardProgram = "Microsoft Shared\\ink\\TabTip.EXE";

}  // namespace

FieldHighlightClass::FieldHighlightClass() {
  // There is no registry here to name the common program-files folder; the
  // folder stays blank and a keyboard start looks for it from the drive's
  // root, then retries under "Program Files\Common Files".
  POPUPTOUCHKEYBOARDFOLDER.clear();
  if (gEnableOskInitialised.load() == 0) {
    gEnableOsk.store(IsTouchDevice());
    gEnableOskInitialised.store(1);
  }
  ENABLEOSK = gEnableOsk.load();
}

FieldHighlightClass::~FieldHighlightClass() = default;

void FieldHighlightClass::Init(Window& window, const FieldHighlightSettings& s) {
  window_ = &window;
  CHANGECOLOR = s.CHANGECOLOR;
  BACKGROUNDCOLOR = s.BACKGROUNDCOLOR;
  USEBOLDTEXT = s.USEBOLDTEXT;
  BACKGROUNDCOLORREQUIRED = s.BACKGROUNDCOLORREQUIRED;
  DISPLAYBOX = s.DISPLAYBOX;
  BOXFILLCOLOR = s.BOXFILLCOLOR;
  BOXBORDERCOLOR = s.BOXBORDERCOLOR;
  BOXSIZE = s.BOXSIZE;
  BOXFILLCOLORREQUIRED = s.BOXFILLCOLORREQUIRED;
  BOXBORDERCOLORREQUIRED = s.BOXBORDERCOLORREQUIRED;
  DISPLAYINDICATOR = s.DISPLAYINDICATOR;
  INDICATORCOLOR = s.INDICATORCOLOR;
  INDICATORCHARACTER = sub(clip(s.INDICATORCHARACTER), 1, 2);
  INDICATOROFFSET = s.INDICATOROFFSET;
  for (uint16_t type : kExcludedControlTypes) AddExcludedControlType(type);
}

void FieldHighlightClass::TakeEvent() {
  if (window_ == nullptr) return;
  const Event& e = window_->event();
  switch (e.code) {
    case event::kMaximized:
    case event::kDoResize: {
      // Erased where it was drawn, drawn again where the control is now.
      Unhighlight();
      Highlight(SCFIELD);
      break;
    }
    case event::kSelected:
    case event::kTabChanging: {
      // The event's control is the one about to get the focus, or the sheet
      // whose tab changes (which is never highlighted: the frame goes away
      // with the tab it stood on).
      int32_t control = e.control;
      Unhighlight();
      Highlight(control);
      break;
    }
    default: break;
  }
}

void FieldHighlightClass::Unhighlight() {
  ShowColors(0);
  ShowBox(0);
}

uint8_t FieldHighlightClass::Highlight(int32_t control) {
  if (SaveControlState(control) == 0) return 0;
  if (ENABLEOSK == 1 && IsEditable(SCFIELD) == 1) PopupTouchKeyboard();
  ShowColors(1);
  ShowBox(1);
  return IsShown();
}

uint8_t FieldHighlightClass::SaveControlState(int32_t control) {
  if (CanHighlight(control) == 0) {
    SCFIELD = 0;
    return 0;
  }
  const Control& c = window_->control(control);
  SCFIELD = control;
  SCSTYLE = c.fontStyle;
  SCCOLOR = c.color;
  SCX = toShort(c.x);
  SCY = toShort(c.y);
  SCW = toShort(c.width);
  SCH = toShort(c.height);
  return 1;
}

uint8_t FieldHighlightClass::CanHighlight(int32_t control) {
  if (control == 0 || window_ == nullptr) return 0;
  const Control* c = window_->find(control);
  if (c == nullptr || c->readOnly || !window_->isVisible(control)) return 0;
  if (EXCLUDEDCONTROLTYPE.empty()) return 1;
  uint16_t type = static_cast<uint16_t>(controlTypeCode(c->kind));
  bool excluded = std::find(EXCLUDEDCONTROLTYPE.begin(), EXCLUDEDCONTROLTYPE.end(), type) != EXCLUDEDCONTROLTYPE.end();
  return excluded ? 0 : 1;
}

uint8_t FieldHighlightClass::IsEditable(int32_t control) {
  const Control* c = window_ == nullptr ? nullptr : window_->find(control);
  if (c == nullptr) return 0;
  switch (controlTypeCode(c->kind) & 0xFF) {
    case 8:
    case kTypeCombo:
    case 16:
    case 17:
    case kTypeRichText: return 1;
    default: return 0;
  }
}

void FieldHighlightClass::ShowColors(uint8_t on) {
  if (SCFIELD == 0 || window_ == nullptr) return;
  Control* c = window_->find(SCFIELD);
  if (c == nullptr) return;
  uint16_t type = static_cast<uint16_t>(controlTypeCode(c->kind) & 0xFF);
  // These draw their own selection; recolouring them would hide it.
  if (type == kTypeRichText || type == kTypeList || type == kTypeDropList) return;
  // A combo's colour reaches its companion list too; only the combo's own
  // part is to show the change, so the companion gets its colours back.
  Control* companion = nullptr;
  int32_t companionColor = kColorNone;
  int companionStyle = 0;
  if (type == kTypeCombo || type == kTypeDropCombo) {
    companion = c->companion != 0 ? window_->find(c->companion) : nullptr;
    if (companion != nullptr) {
      companionColor = companion->color;
      companionStyle = companion->fontStyle;
    }
  }
  if (on == 1) {
    if (CHANGECOLOR == 1) {
      if (USEBOLDTEXT == 1) c->fontStyle = kBold;
      c->color = c->required ? BACKGROUNDCOLORREQUIRED : BACKGROUNDCOLOR;
    }
    if (companion != nullptr) {
      companion->color = companionColor;
      companion->fontStyle = companionStyle;
    }
  } else if (CHANGECOLOR == 1) {
    c->color = SCCOLOR;
    if (USEBOLDTEXT == 1) c->fontStyle = SCSTYLE;
  }
}

void FieldHighlightClass::ShowBox(uint8_t on) {
  if (SCFIELD == 0 || window_ == nullptr) return;
  const int bs = BOXSIZE;
  const int io = INDICATOROFFSET;
  if (on == 1) {
    const Control* c = window_->find(SCFIELD);
    bool required = c != nullptr && c->required;
    if (DISPLAYBOX == 1) {
      SCPCOLOR = window_->penColor();
      window_->setPenColor(required ? BOXBORDERCOLORREQUIRED : BOXBORDERCOLOR);
      window_->drawBox(SCX - bs, SCY - bs, SCW + 2 * bs, SCH + 2 * bs,
                       required ? BOXFILLCOLORREQUIRED : BOXFILLCOLOR);
      window_->setPenColor(SCPCOLOR);
    }
    if (DISPLAYINDICATOR == 1) {
      SCPCOLOR = window_->fontColor();
      window_->setFontColor(INDICATORCOLOR);
      window_->drawText(SCX - io, SCY, INDICATORCHARACTER);
      window_->setFontColor(SCPCOLOR);
    }
    return;
  }
  // The place saved when the control was highlighted: after a move the old
  // drawing is erased where it was drawn.
  if (DISPLAYINDICATOR == 1 && (DISPLAYBOX == 0 || io > bs)) {
    window_->blank(SCX - io, SCY - bs, SCW + 2 * io, SCH + 2 * bs);
  } else if (DISPLAYBOX == 1) {
    window_->blank(SCX - bs, SCY - bs, SCW + 2 * bs, SCH + 2 * bs);
  }
}

void FieldHighlightClass::SetEnableOSK(uint8_t enable, uint8_t keepCurrent) {
  if (keepCurrent == 0) gEnableOsk.store(enable != 0 ? 1 : 0);
  ENABLEOSK = gEnableOsk.load();
}

void FieldHighlightClass::PopupTouchKeyboard() {
  if (ENABLEOSK == 0) return;
  int rc = startTouchKeyboard(POPUPTOUCHKEYBOARDFOLDER + "\\" + std::string(kTouchKeyboardProgram));
  if (rc != kProgramNotStarted || POPUPTOUCHKEYBOARDFOLDER == kCommonFilesFolder) return;
  // The same drive's common program-files folder; without a drive the
  // folder is taken as a relative one.
  std::string drive;
  if (size_t colon = POPUPTOUCHKEYBOARDFOLDER.find(":\\"); colon != std::string::npos)
    drive = POPUPTOUCHKEYBOARDFOLDER.substr(0, colon + 2);
  POPUPTOUCHKEYBOARDFOLDER = sub(drive + "Program Files\\Common Files", 1, kFolderLength);
  if (startTouchKeyboard(POPUPTOUCHKEYBOARDFOLDER + "\\" + std::string(kTouchKeyboardProgram)) != 0) ENABLEOSK = 0;
}

uint8_t FieldHighlightClass::IsShown() {
  if (SCFIELD == 0 || window_ == nullptr) return 0;
  return window_->isVisible(SCFIELD) ? 1 : 0;
}

void FieldHighlightClass::AddExcludedControlType(uint16_t type) { EXCLUDEDCONTROLTYPE.push_back(type); }

uint8_t FieldHighlightClass::IsTouchDevice() { return touchPointCount() != 0 ? 1 : 0; }

}  // namespace tolv
