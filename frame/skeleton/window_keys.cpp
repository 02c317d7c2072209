// The keys every procedure window answers: the identity box before the
// platform's handling of the event; the debug settings, the designers and
// the field inspector's steps after it.
#include "frame/skeleton/window_keys.h"

#include <string>

#include "frame/skeleton/report_customisation.h"
#include "frame/skeleton/window_customisation.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

constexpr KeyCode kKeyNextField = kCtrl | kShift | kKeyRight;
constexpr KeyCode kKeyPreviousField = kCtrl | kShift | kKeyLeft;
constexpr int32_t kLabelColor = 0x00FFFF;  // yellow
constexpr int kLabelCharWidth = 5;
constexpr int kLabelHeight = 10;

bool isKey(KeyCode key, char a, char b) { return key == ctrlKey(a) || key == ctrlKey(b); }

std::string identityText(std::string_view procedure) {
  return "Procedimiento: " + std::string(procedure) + " - Aplicación: TOLV";
}

// Shows the current field's name in the inspector's label, in place of the
// previous label. The current number wraps around the window's fields; a
// number that no control has (a gap in the numbering) is passed over in the
// direction of `step`, so the label always names a control.
void showFieldName(Window& window, FieldInspector& inspector, int step) {
  if (inspector.labelField != 0) window.destroyControl(inspector.labelField);
  if (inspector.lastField < 1) return;  // a window without fields: nothing to name
  const Control* current = nullptr;
  for (int32_t tried = 0; tried <= inspector.lastField; ++tried) {
    if (inspector.currentField > inspector.lastField) inspector.currentField = 1;
    if (inspector.currentField < 1) inspector.currentField = inspector.lastField;
    current = window.find(inspector.currentField);
    if (current != nullptr) break;
    inspector.currentField += step;
  }
  if (current == nullptr) return;

  Control label;
  label.number = inspector.labelField;
  label.kind = ControlKind::String;
  label.text = clip(current->name);
  label.x = current->x;
  label.y = current->y;
  label.width = kLabelCharWidth * static_cast<int>(charLength(label.text));
  label.height = kLabelHeight;
  label.color = kLabelColor;
  std::string text = label.text;
  window.createControl(std::move(label));
  setClipboard(text);
  window.unhide(inspector.labelField);
  window.select(inspector.currentField);
  window.select(inspector.labelField);
}

// Opens the procedure's report for its designer unless the running process
// has it open already; then it is left as it was.
void openReportDesigner(Report& report, std::string_view procedure) {
  bool wasOpen = report.isOpen();
  if (!wasOpen) report.open();
  OpenReportDesigner(report, procedure);
  if (!wasOpen) report.close();
}

}  // namespace

uint8_t TakeWindowKeysBefore(WindowManager& manager, std::string_view procedure) {
  const Event& e = manager.event();
  if (e.code == event::kAlertKey && isKey(e.key, '1', 'I')) {
    std::string text = identityText(procedure);
    setClipboard(text);
    message(text + "|(copiado al portapapeles)", "Datos del procedimiento actual", MessageIcon::Information,
            kButtonsOk);
  }
  return kLevelBenign;
}

uint8_t TakeWindowKeysAfter(WindowManager& manager, std::string_view procedure, FieldInspector& inspector,
                            Report* report) {
  // The handlers below may post events; the key is taken before they do.
  const Event e = manager.event();
  if (e.code != event::kAlertKey) return kLevelBenign;
  Window& window = manager.window();
  if (isKey(e.key, '2', 'D')) {
    L_DEBUG_CONFIG();
  } else if (isKey(e.key, 'W', '3')) {
    OpenWindowDesigner(manager, procedure);
    window.alert(kKeyNextField);
    window.alert(kKeyPreviousField);
    // A label shown by an earlier press goes first, so that it is neither
    // counted as the window's last field nor left behind; while it holds the
    // focus, the inspector goes on from the field it names.
    int32_t focus = window.focus();
    if (inspector.labelField != 0) {
      if (focus == inspector.labelField) focus = inspector.currentField;
      window.destroyControl(inspector.labelField);
      inspector.labelField = 0;
    }
    inspector.lastField = window.lastField();
    inspector.currentField = focus;
    inspector.labelField = inspector.lastField + 1;
    showFieldName(window, inspector, +1);
  } else if (report != nullptr && isKey(e.key, '4', 'R')) {
    openReportDesigner(*report, procedure);
  } else if (inspector.labelField != 0 && e.key == kKeyNextField) {
    ++inspector.currentField;
    showFieldName(window, inspector, +1);
  } else if (inspector.labelField != 0 && e.key == kKeyPreviousField) {
    --inspector.currentField;
    showFieldName(window, inspector, -1);
  }
  return kLevelBenign;
}

}  // namespace tolv
