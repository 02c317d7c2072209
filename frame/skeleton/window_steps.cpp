// The shared steps of procedure windows' own controls.
#include "frame/skeleton/window_steps.h"

#include "frame/lifetime/params.h"
#include "frame/skeleton/calendar_window.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// A blank entry that is not required returns at once, with no fetch and no Reset. Otherwise the
// key is tried first and the picker runs only when the fetch fails; a picker that is not completed
// puts the focus back on the entry and skips the Reset.
void lookupEntryAccepted(WindowManager& manager, const KeyLookup& lookup) {
  if (lookup.blank && !manager.window().control(lookup.entry).required) return;
  lookup.putKey();
  if (!lookup.fetch()) {
    if (manager.Run(lookup.picker, kSelectRecord) != kRequestCompleted) {
      manager.window().select(lookup.entry);
      return;
    }
    lookup.takeChoice();
  }
  manager.Reset(false);
}

void lookupButtonAccepted(WindowManager& manager, const KeyLookup& lookup) {
  manager.Update();
  lookup.putKey();
  if (manager.Run(lookup.picker, kSelectRecord) == kRequestCompleted) lookup.takeChoice();
  // Runs even when the picker was not completed, unlike the entry's path.
  manager.Reset(true);
}

void calendarAccepted(WindowManager& manager, DayNumber& date, int button) {
  manager.Update();
  date = CalendarWindow(date, "Calendario");
  manager.window().setKey(button, 0);
  manager.Reset(false);
}

// True means the control was one of the pair and has been dealt with; only the button's path can
// change the date.
bool dateWithCalendarAccepted(WindowManager& manager, int control, int dateField, int button, DayNumber& date) {
  if (control == dateField) {
    manager.window().setKey(button, 0);
    return true;
  }
  if (control == button) {
    calendarAccepted(manager, date, button);
    return true;
  }
  return false;
}

// Trailing blanks go before the separator is added, so "Fecha  " gives "Fecha - " and the hint,
// while an empty or all-blank text gives the hint alone.
std::string withCalendarHint(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return std::string(kCalendarHint);
  return std::string(text.substr(0, end + 1)) + " - " + std::string(kCalendarHint);
}

// Call once per window: a second call appends the hint again.
void giveCalendarHint(Window& window, int dateField, int button, CalendarHintIn where) {
  const int controls[] = {dateField, button};
  for (int number : controls)
    if (Control* c = window.find(number)) c->tip = withCalendarHint(c->tip);
  if (where == CalendarHintIn::Tip) return;
  for (int number : controls)
    if (Control* c = window.find(number)) c->msg = withCalendarHint(c->msg);
}

void applyBrowseRowHeight(Window& window, int list, RowHeightWidth width) {
  const int64_t parameter = GetParam("Browse_Alto_Fila").asLong();
  // Stored before the zero test, so a zero parameter still replaces the shared value while the
  // list keeps its own height.
  GLO_BROWSEALTOFILA = width == RowHeightWidth::Short ? toShort(parameter) : toLong(parameter);
  if (GLO_BROWSEALTOFILA == 0) return;
  if (Control* c = window.find(list)) c->rowHeight = GLO_BROWSEALTOFILA;
}

}  // namespace tolv
