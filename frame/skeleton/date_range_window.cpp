// The date-range window: edits GLO:FECHA_DESDE and GLO:FECHA_HASTA in place,
// with the calendar for either date and one-button months and years.
#include "frame/skeleton/date_range_window.h"

#include <cstdint>

#include "frame/skeleton/calendar_window.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr std::string_view kDefinition = "P5$WINDOWRANGODEFECHAS";

// Control numbers of P5$WINDOWRANGODEFECHAS.
constexpr int kDesde = 2;
constexpr int kCalendarDesde = 3;
constexpr int kCalendarHasta = 6;
constexpr int kMesAnterior = 7;
constexpr int kMesActual = 8;
constexpr int kMesSiguiente = 9;
constexpr int kAnoAnterior = 10;
constexpr int kAnoActual = 11;
constexpr int kAnoSiguiente = 12;
constexpr int kAceptar = 13;
constexpr int kCancelar = 14;

DayNumber firstOfMonth(DayNumber d) { return makeDate(monthOf(d), 1, yearOf(d)); }
// Day numbers are consecutive, so callers add 1 to this to reach the next month. The length comes
// from daysInMonth, so 10 February 2024 gives 29 February. Callers replace an empty date (0) with
// today before calling.
DayNumber lastOfMonth(DayNumber d) { return makeDate(monthOf(d), daysInMonth(yearOf(d), monthOf(d)), yearOf(d)); }

// Both entries are bound straight to the global dates, so typing, calendar picks and range buttons
// all change the globals at once. Cancelling therefore undoes nothing here; DateRangeWindow
// restores the dates after Run returns.
class DateRangeManager : public WindowManager {
 public:
  explicit DateRangeManager(Window& window) : WindowManager(window) {
    window.bind("GLO:FECHA_DESDE", VarRef::date(GLO_FECHA_DESDE));
    window.bind("GLO:FECHA_HASTA", VarRef::date(GLO_FECHA_HASTA));
  }

  uint8_t Init() override {
    uint8_t rv = WindowManager::Init();
    if (rv != kLevelBenign) return rv;
    Open();
    // Enter walks through the fields as Tab does, and presses a button.
    window().alert(kKeyEnter);
    return kLevelBenign;
  }

  uint8_t TakeWindowEvent() override {
    if (event().code == event::kAlertKey && event().key == kKeyEnter) {
      Window& w = window();
      const Control* focused = w.find(w.focus());
      if (focused && focused->kind == ControlKind::Button)
        w.userAccept(w.focus());
      else
        w.userKey(kKeyTab);
      // Returning here keeps the base class from also handling the Enter that was just turned into
      // a Tab or a button press.
      return kLevelBenign;
    }
    return WindowManager::TakeWindowEvent();
  }

  uint8_t TakeAccepted() override {
    // Read once per event, so both ends of a range come from the same day even if midnight passes.
    DayNumber now = today();
    switch (event().control) {
      // The calendar returns its starting date when left without a pick, so a set date is
      // unchanged but an empty one becomes today.
      case kCalendarDesde: GLO_FECHA_DESDE = CalendarWindow(GLO_FECHA_DESDE, "Calendario"); break;
      case kCalendarHasta: GLO_FECHA_HASTA = CalendarWindow(GLO_FECHA_HASTA, "Calendario"); break;
      case kMesAnterior: {
        DayNumber from = GLO_FECHA_DESDE != 0 ? GLO_FECHA_DESDE : now;
        // The day before the first of the start date's month ends the previous month: from 15
        // March 2024, 1 March less one day is 29 February, giving 1 to 29 February. The end date
        // plays no part.
        DayNumber to = firstOfMonth(from) - 1;
        setRange(firstOfMonth(to), to);
        break;
      }
      case kMesActual: setRange(firstOfMonth(now), lastOfMonth(now)); break;
      case kMesSiguiente: {
        DayNumber from = GLO_FECHA_DESDE != 0 ? GLO_FECHA_DESDE : now;
        DayNumber next = lastOfMonth(from) + 1;
        setRange(next, lastOfMonth(next));
        break;
      }
      case kAnoAnterior: setYear(yearOf(GLO_FECHA_DESDE != 0 ? GLO_FECHA_DESDE : now) - 1); break;
      case kAnoActual: setYear(yearOf(now)); break;
      case kAnoSiguiente: setYear(yearOf(GLO_FECHA_DESDE != 0 ? GLO_FECHA_DESDE : now) + 1); break;
      case kAceptar:
        // Equal dates pass as a one-day range. An empty start also passes, while a set start with
        // an empty end is refused.
        if (GLO_FECHA_DESDE > GLO_FECHA_HASTA) {
          message("Rango de Fechas no Válido !", "Error", MessageIcon::Exclamation);
          window().select(kDesde);
        } else {
          GLOBALRESPONSE = kRequestCompleted;
          Response = kRequestCompleted;
          window().close();
        }
        break;
      case kCancelar:
        GLOBALRESPONSE = kRequestCancelled;
        Response = kRequestCancelled;
        window().close();
        break;
      default: break;
    }
    return WindowManager::TakeAccepted();
  }

 private:
  // A range that would leave the runtime's years (a month before January
  // 1801) is not applied: the dates stay as they are rather than become 0.
  static void setRange(DayNumber from, DayNumber to) {
    // Both ends are checked before either is stored, so the range never changes by half.
    if (from <= 0 || to <= 0) return;
    GLO_FECHA_DESDE = from;
    GLO_FECHA_HASTA = to;
  }
  static void setYear(int year) { setRange(makeDate(1, 1, year), makeDate(12, 31, year)); }
};

}  // namespace

void DateRangeWindow() {
  const DayNumber keptDesde = GLO_FECHA_DESDE;
  const DayNumber keptHasta = GLO_FECHA_HASTA;
  // Preset so that closing the window without either button counts as a cancel.
  GLOBALRESPONSE = kRequestCancelled;
  {
    Window window(kDefinition);
    DateRangeManager manager(window);
    manager.Run();
  }
  // Whatever closed the window other than "&Aceptar" leaves the dates as the
  // caller gave them.
  if (GLOBALRESPONSE == kRequestCancelled) {
    GLO_FECHA_DESDE = keptDesde;
    GLO_FECHA_HASTA = keptHasta;
  }
}

}  // namespace tolv
