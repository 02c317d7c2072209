// The date-range window: the one-button months and years, the calendar
// buttons, the Enter key, the refused range, and every way out other than
// "&Aceptar" putting the two global dates back.
#include "frame/skeleton/date_range_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "tests/frame/watching_user.h"

namespace tolv {
namespace {

using testing::Seen;
using testing::WatchingUser;

// Runs DateRangeWindow against scripted users and checks the two global dates it edits,
// GLO_FECHA_DESDE and GLO_FECHA_HASTA. A test sets the globals, queues the whole script and calls
// the window, which reports through GLOBALRESPONSE: 1 after an accepted range, 2 after any other
// way out tested here. The recorded views show what stood in the fields on the way, which matters
// where the globals are put back at the end. Picking a date opens the calendar window inside the
// same script, so its steps are queued between those of the range window.
constexpr const char* kRange = "P5$WINDOWRANGODEFECHAS";
constexpr const char* kCalendar = "P1$WINDOWCALENDARIO";

// Tables and views hold dates as dd/mm/yyyy, which d() reads and shown() writes. Values typed by a
// script are in yyyy-mm-dd instead.
DayNumber d(const char* ddmmyyyy) { return deformatDate(ddmmyyyy, "d06"); }
std::string shown(DayNumber day) { return format(day, "d06"); }

class DateRangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixClock(makeDate(12, 19, 2026), makeTime(10, 0, 0));
    // The window takes its starting dates from these globals and leaves its result in them, so
    // values from an earlier test would change where the month and year buttons count from.
    GLO_FECHA_DESDE = 0;
    GLO_FECHA_HASTA = 0;
    GLOBALRESPONSE = 0;
  }
  void TearDown() override {
    setClock({});
    GLO_FECHA_DESDE = 0;
    GLO_FECHA_HASTA = 0;
  }

  // Gives the transcript as printed lines, so that one comparison covers both the entries and
  // their order, and an unexpected extra window or message fails it.
  std::vector<std::string> transcript() const {
    std::vector<std::string> out;
    for (const auto& e : user.transcript()) out.push_back(e.printLine());
    return out;
  }

  WatchingUser user;
  UserScope scope{user};
};

TEST_F(DateRangeWindowTest, MonthAndYearButtonsSetWholePeriods) {
  // The previous and next buttons count from the start date, or from today if there is none; the
  // old end date plays no part. "Mes &Actual" and "Año Ac&tual" go by today alone, so 15/03/2030
  // becomes the whole of 2026. From 31/01/2028 the next month is 01/02/2028 to 29/02/2028: the day
  // is dropped before the month moves on.
  struct Case {
    const char* today;
    const char* from;
    const char* to;
    std::vector<std::string> presses;
    const char* wantFrom;
    const char* wantTo;
  } cases[] = {
      {"19/12/2026", "15/03/2026", "20/03/2026", {"&Mes Anterior"}, "01/02/2026", "28/02/2026"},
      {"19/12/2026", "15/03/2026", "20/03/2026", {"&Mes Anterior", "&Mes Anterior"}, "01/01/2026", "31/01/2026"},
      {"19/12/2026", "15/01/2026", "", {"&Mes Anterior"}, "01/12/2025", "31/12/2025"},
      {"19/12/2026", "15/12/2026", "", {"Mes &Siguientre"}, "01/01/2027", "31/01/2027"},
      {"19/12/2026", "31/01/2028", "", {"Mes &Siguientre"}, "01/02/2028", "29/02/2028"},
      {"19/12/2026", "", "", {"&Mes Anterior"}, "01/11/2026", "30/11/2026"},
      {"19/12/2026", "", "", {"Mes &Siguientre"}, "01/01/2027", "31/01/2027"},
      {"10/02/2028", "15/03/2026", "20/03/2026", {"Mes &Actual"}, "01/02/2028", "29/02/2028"},
      {"19/12/2026", "", "", {"Año A&nterior"}, "01/01/2025", "31/12/2025"},
      {"19/12/2026", "15/03/2030", "", {"Año A&nterior"}, "01/01/2029", "31/12/2029"},
      {"19/12/2026", "15/03/2026", "", {"Año S&iguiente", "Año S&iguiente"}, "01/01/2028", "31/12/2028"},
      {"19/12/2026", "15/03/2030", "", {"Año Ac&tual"}, "01/01/2026", "31/12/2026"},
      // A month before the first date the runtime knows: the dates stay.
      {"19/12/2026", "15/01/1801", "20/01/1801", {"&Mes Anterior"}, "15/01/1801", "20/01/1801"},
  };
  for (const Case& c : cases) {
    std::string trace = std::string(c.from) + " " + c.presses.front() + " x" + std::to_string(c.presses.size());
    SCOPED_TRACE(trace);
    // Replaces the clock set in SetUp, since a row may need another today, such as 10/02/2028 for
    // a leap February.
    fixClock(d(c.today), makeTime(10, 0, 0));
    GLO_FECHA_DESDE = d(c.from);
    GLO_FECHA_HASTA = d(c.to);
    WatchingUser u;
    UserScope inner(u);
    // Each press works on the dates left by the one before: 15/03/2026 goes to 01/02/2026, and a
    // second press to 01/01/2026.
    for (const auto& p : c.presses) u.press(p);
    u.press("&Aceptar");
    DateRangeWindow();
    EXPECT_EQ(shown(GLO_FECHA_DESDE), c.wantFrom);
    EXPECT_EQ(shown(GLO_FECHA_HASTA), c.wantTo);
    EXPECT_EQ(GLOBALRESPONSE, 1);
    // What the window showed before "&Aceptar", in dd/mm/yyyy.
    const Seen* s = u.last(kRange);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contents.at("?GLO:FECHA_DESDE"), c.wantFrom);
    EXPECT_EQ(s->contents.at("?GLO:FECHA_HASTA"), c.wantTo);
  }
}

TEST_F(DateRangeWindowTest, AStartAfterTheEndIsRefusedAndTheWindowStaysOnTheStart) {
  // The start is ten days after the end, so this first accept is refused and the script goes on in
  // the same window.
  user.set("GLO:FECHA_DESDE", "2026-03-20").set("GLO:FECHA_HASTA", "2026-03-10").press("&Aceptar");
  user.set("GLO:FECHA_HASTA", "2026-03-20").press("&Aceptar");  // equal dates are a range
  DateRangeWindow();

  // Just one message is listed, so the second accept, with equal dates, went through without a
  // refusal.
  EXPECT_EQ(transcript(), (std::vector<std::string>{"window: Rango de Fechas",
                                                    "message: Error: Rango de Fechas no Válido ! -> 1"}));
  EXPECT_EQ(user.transcript()[1].icon, MessageIcon::Exclamation);
  // The view right after the refusal: still the range window, on the start date.
  ASSERT_GE(user.seen.size(), 5u);
  EXPECT_EQ(user.seen[3].window, kRange);
  EXPECT_EQ(user.seen[3].focus, "?GLO:FECHA_DESDE");
  EXPECT_TRUE(user.remaining().empty());
  EXPECT_EQ(GLO_FECHA_DESDE, makeDate(3, 20, 2026));
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(3, 20, 2026));
  EXPECT_EQ(GLOBALRESPONSE, 1);
}

TEST_F(DateRangeWindowTest, EveryWayOutButAcceptPutsBothDatesBack) {
  struct Way {
    const char* name;
    void (*leave)(WatchingUser&);
  } ways[] = {
      {"&Cancelar", [](WatchingUser& u) { u.press("&Cancelar"); }},
      {"Esc", [](WatchingUser& u) { u.key(kKeyEsc); }},
      {"close box when nothing is left", [](WatchingUser&) {}},
      {"refused range, then Esc", [](WatchingUser& u) { u.set("GLO:FECHA_HASTA", "2020-01-01").press("&Aceptar"); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    GLO_FECHA_DESDE = makeDate(1, 1, 2026);
    GLO_FECHA_HASTA = makeDate(1, 31, 2026);
    // Starts from the value that stands for acceptance, so the 2 checked below can only have been
    // set by this call.
    GLOBALRESPONSE = 1;
    WatchingUser u;
    UserScope inner(u);
    // Changes the dates by typing and by button before leaving: May becomes 01/06/2026 to
    // 30/06/2026, far from the January range that must come back.
    u.set("GLO:FECHA_DESDE", "2026-05-05").set("GLO:FECHA_HASTA", "2026-06-06").press("Mes &Siguientre");
    // The way out is queued last, after the edits. An end of 2020-01-01 lies before 01/06/2026, so
    // that accept is refused, and the window closes when the script runs out.
    w.leave(u);
    DateRangeWindow();
    EXPECT_EQ(GLO_FECHA_DESDE, makeDate(1, 1, 2026));
    EXPECT_EQ(GLO_FECHA_HASTA, makeDate(1, 31, 2026));
    EXPECT_EQ(GLOBALRESPONSE, 2);
    const Seen* s = u.last(kRange);
    ASSERT_NE(s, nullptr);
    // No way out touches the start date, so the last view shows the same start in all the cases.
    EXPECT_EQ(s->contents.at("?GLO:FECHA_DESDE"), "01/06/2026");  // the edit was really made
  }
}

TEST_F(DateRangeWindowTest, EnterMovesOnFromAFieldAndPressesAButton) {
  // Enter on a field moves the focus to the next control without pressing it, so the calendar
  // stays closed.
  user.set("GLO:FECHA_DESDE", "2026-03-15").key(kKeyEnter);  // from the start date to its calendar button
  // The press leaves the focus on the button, so Enter presses it again: March to February, then
  // to January.
  user.press("&Mes Anterior").key(kKeyEnter);                 // pressed twice: January
  user.press("&Aceptar");
  DateRangeWindow();

  ASSERT_GE(user.seen.size(), 3u);
  EXPECT_EQ(user.seen[1].focus, "?GLO:FECHA_DESDE");
  EXPECT_EQ(user.seen[2].focus, "?Calendar");
  EXPECT_EQ(transcript(), std::vector<std::string>{"window: Rango de Fechas"});  // no calendar was opened
  EXPECT_EQ(GLO_FECHA_DESDE, makeDate(1, 1, 2026));
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(1, 31, 2026));
  EXPECT_EQ(GLOBALRESPONSE, 1);
}

TEST_F(DateRangeWindowTest, TheCalendarButtonsPickEitherDate) {
  // The two dates lie in different months, so a calendar opened on the wrong one would show.
  GLO_FECHA_DESDE = makeDate(3, 15, 2026);
  GLO_FECHA_HASTA = makeDate(4, 30, 2026);
  user.press("?Calendar").press("day:2");                              // start: 2 March
  user.press("?Calendar:2").key(kKeyEsc);                              // end: left as it is
  // Opens on 30 April 2026, as the Esc before it left the end date alone; one year on, the 10th is
  // 10 April 2027.
  user.press("?Calendar:2").press("?AnoSiguiente").press("day:10");  // end: 10 April 2027
  user.press("&Aceptar");
  DateRangeWindow();

  EXPECT_EQ(transcript(), (std::vector<std::string>{"window: Rango de Fechas", "window: Calendario",
                                                    "window: Calendario", "window: Calendario"}));
  // Each calendar opened on its own date's month, with the focus on that day.
  std::vector<Seen> calendars;
  for (const Seen& s : user.seen)
    if (s.window == kCalendar) calendars.push_back(s);
  // One view each for the first two calendars and two for the third, which is seen again after
  // "?AnoSiguiente".
  ASSERT_EQ(calendars.size(), 4u);
  EXPECT_EQ(calendars[0].contents.at("?LOC:MONTH"), "03");
  // Looks up the caption of the focused button, so the day is checked without working out its
  // place in the grid.
  EXPECT_EQ(calendars[0].contents.at(calendars[0].focus), "15");
  EXPECT_EQ(calendars[1].contents.at("?LOC:MONTH"), "04");
  EXPECT_EQ(calendars[1].contents.at(calendars[1].focus), "30");
  EXPECT_EQ(GLO_FECHA_DESDE, makeDate(3, 2, 2026));
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(4, 10, 2027));
  EXPECT_EQ(GLOBALRESPONSE, 1);
  // The picked date is already in the field before "&Aceptar" is pressed.
  EXPECT_EQ(user.last(kRange)->contents.at("?GLO:FECHA_HASTA"), "10/04/2027");
}

}  // namespace
}  // namespace tolv
