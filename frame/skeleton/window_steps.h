// Steps that procedure windows take the same way on their own controls: an
// entry whose value is a table's key with its picker, and a date's calendar
// button. The window's Run(number, request) opens the picker by its number.
//
// On the calling thread, with the window's own record buffers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/classlib.h"
#include "platform/runtime/day_time.h"

namespace tolv {

// An entry that holds a table's key: its control, the picker that chooses a
// row, whether the entry is blank, and the three moves between the entry
// and the table's record (the entry's value into the record's key; the row
// fetched by that key, true when there is one; the chosen row's key back
// into the entry).
struct KeyLookup {
  int entry = 0;
  uint16_t picker = 0;
  bool blank = false;
  std::function<void()> putKey;
  std::function<bool()> fetch;
  std::function<void()> takeChoice;
};

// The entry accepted: a blank entry that is not required is left as it is;
// a value that names no row opens the picker, whose choice replaces it (left
// without a choice, the focus goes back to the entry).
void lookupEntryAccepted(WindowManager& manager, const KeyLookup& lookup);

// The entry's lookup button: the picker opens on the entry's value and its
// choice replaces it; the window is shown again either way.
void lookupButtonAccepted(WindowManager& manager, const KeyLookup& lookup);

// A date's calendar button: the calendar opens on `date` and the day picked
// replaces it; the button loses its key.
void calendarAccepted(WindowManager& manager, DayNumber& date, int button);

// A date entry with its calendar button (see addCalendarButton): the entry
// accepted takes the key back from the button, the button opens the
// calendar on `date`. True when `control` is one of the two.
bool dateWithCalendarAccepted(WindowManager& manager, int control, int dateField, int button, DayNumber& date);

}  // namespace tolv
