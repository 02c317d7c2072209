// The date-range window over GLO:FECHA_DESDE / GLO:FECHA_HASTA, edited in place.
//
// Runs modally on the calling thread. The two dates are process-wide globals
// of the data library; GLOBALRESPONSE is the calling thread's.
#pragma once

namespace tolv {

// Opens "Rango de Fechas" on the two global dates. The user types them, picks
// them from the calendar, or sets a whole month or year with one button.
// "&Aceptar" refuses a start later than the end ("Rango de Fechas no Válido
// !") and keeps the window open; otherwise GLOBALRESPONSE becomes 1 and the
// globals keep what the user chose. Any other way out (cancel, close box,
// Esc) sets GLOBALRESPONSE to 2 and puts both globals back as they were when
// the window opened.
void DateRangeWindow();

}  // namespace tolv
