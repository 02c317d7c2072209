// The shared steps of procedure windows' own controls.
#include "frame/skeleton/window_steps.h"

#include "frame/skeleton/calendar_window.h"
#include "platform/runtime.h"

namespace tolv {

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
  manager.Reset(true);
}

void calendarAccepted(WindowManager& manager, DayNumber& date, int button) {
  manager.Update();
  date = CalendarWindow(date, "Calendario");
  manager.window().setKey(button, 0);
  manager.Reset(false);
}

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

}  // namespace tolv
