// The window manager: Init, the event loop and Kill, and the platform's own
// handling behind the handlers that procedures override.
#include "platform/classlib.h"

namespace tolv {

WindowManager::WindowManager(Window& window) : window_(&window) {}
WindowManager::~WindowManager() = default;

const Event& WindowManager::event() const { return window_->event(); }

uint8_t WindowManager::Run() {
  // When Init refuses, the event loop is skipped, but Kill still runs and releases whatever Init
  // had set up.
  if (Init() == kLevelBenign) Ask();
  Kill();
  // A Response still at 0 means that nothing settled the outcome, and the caller gets it as
  // cancelled.
  return Response == 0 ? kRequestCancelled : Response;
}

uint8_t WindowManager::Run(uint16_t, uint8_t) { return kRequestCancelled; }

uint8_t WindowManager::Init() {
  // Both are reset here, so the same manager can run again after a Kill.
  Dead = false;
  Response = 0;
  FirstField = window_->firstField();
  LastField = window_->lastField();
  return kLevelBenign;
}

uint8_t WindowManager::Kill() {
  // The second of two calls stops here, so the window is not destroyed twice.
  if (Dead) return kLevelNotify;
  Dead = true;
  if (resizer_) resizer_->Kill();
  if (toolbar_) toolbar_->Kill();
  window_->destroy();
  Opened = false;
  return kLevelBenign;
}

void WindowManager::Open() {
  // Translated before the window opens, so it first appears with its final texts.
  if (translator_) translator_->TranslateWindow(*window_);
  window_->open();
  Opened = true;
}

void WindowManager::Ask() {
  // An Init that has already opened the window is respected; it is not opened a second time.
  if (!Opened) Open();
  // Only a fatal level leaves the loop early. Any other level just ends the handling of that one
  // event.
  while (window_->accept())
    if (TakeEvent() == kLevelFatal) break;
}

uint8_t WindowManager::TakeEvent() {
  const Event& e = event();
  if (e.control == 0) return TakeWindowEvent();
  // The field handler sees the event first, and any level other than benign keeps it from the
  // handlers below.
  if (uint8_t rv = TakeFieldEvent(); rv != kLevelBenign) return rv;
  switch (e.code) {
    case event::kAccepted: return TakeAccepted();
    case event::kSelected: return TakeSelected();
    case event::kNewSelection: return TakeNewSelection();
    default: return kLevelBenign;
  }
}

uint8_t WindowManager::TakeWindowEvent() {
  switch (event().code) {
    case event::kCompleted: return TakeCompleted();
    case event::kCloseWindow: return TakeCloseEvent();
    default: return kLevelBenign;
  }
}

uint8_t WindowManager::TakeAccepted() {
  int control = event().control;
  if (control == 0) return kLevelBenign;
  if (control == OkControl) {
    // Posted, not called directly, so the OK button takes the same path through TakeCompleted as
    // any other completion.
    window_->post(event::kCompleted);
  } else if (control == CancelControl) {
    Response = kRequestCancelled;
    window_->post(event::kCloseWindow);
  }
  return kLevelBenign;
}

uint8_t WindowManager::TakeCompleted() {
  Response = kRequestCompleted;
  window_->post(event::kCloseWindow);
  return kLevelBenign;
}

uint8_t WindowManager::TakeCloseEvent() {
  // A Response set by completion or by the cancel button is kept; closing the window in another
  // way counts as cancelling.
  if (Response == 0) Response = kRequestCancelled;
  return kLevelBenign;
}

void WindowManager::Reset(bool) {}
void WindowManager::Update() {}

}  // namespace tolv
