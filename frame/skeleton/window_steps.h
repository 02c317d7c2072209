// Steps that procedure windows take the same way on their own controls: an
// entry whose value is a table's key with its picker, a date's calendar
// button with the hint that F3 opens it, and a list's row height and shade.
// The window's Run(number, request) opens the picker by its number.
//
// On the calling thread, with the window's own record buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// The hint a date entry with a calendar button and the button carry, so
// that the person learns the key (see addCalendarButton).
inline constexpr std::string_view kCalendarHint = "Presione F3 para ver el calendario.";
// A tip or status text with the hint: a blank one becomes the hint; any
// other keeps its text (without trailing blanks) and gets " - " and the hint.
std::string withCalendarHint(std::string_view text);
// Where the hint goes: the tips and the status texts, or the tips only.
enum class CalendarHintIn { TipAndStatusText, Tip };
// Gives the date entry and its calendar button the hint: the entry's tip,
// the button's tip, then (unless only tips) the entry's status text and
// the button's. A control the window lacks is left out.
void giveCalendarHint(Window& window, int dateField, int button,
                      CalendarHintIn where = CalendarHintIn::TipAndStatusText);

// The light grey that lists are shaded with (their background or the lines
// between their rows), F0F0F0h.
inline constexpr int32_t kListShade = 0xF0F0F0;
// The row height the system parameter "Browse_Alto_Fila" gives the lists:
// read into GLO:BROWSEALTOFILA, it becomes the list's row height when it is
// not 0 (0 keeps the height the list has). Each call reads the parameter.
// A window that keeps the parameter in 16 bits cuts it there first (the
// whole number wraps as a 16-bit variable takes it).
enum class RowHeightWidth { Long, Short };
void applyBrowseRowHeight(Window& window, int list, RowHeightWidth width = RowHeightWidth::Long);

}  // namespace tolv
