// The calendar window: the grid of a month, the focus on the starting day,
// picking a day, stepping months and years across their ends, the refused
// month and year, and leaving without a pick.
#include "frame/skeleton/calendar_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/watching_user.h"

namespace tolv {
namespace {

using testing::Seen;
using testing::WatchingUser;

// Drives CalendarWindow with scripted users: a test queues presses, typed values and keys first,
// then calls the window, which plays the script to its end and answers a date. WatchingUser keeps
// a view (contents, enabled state, focus) of the window as it goes, and the checks read those
// views, the transcript and the answer. The script has to be complete before the call, because
// nothing can be added while the window runs. The clock stands at 19 December 2026, so a starting
// date of 0 means that day.
constexpr const char* kCalendar = "P1$WINDOWCALENDARIO";

// Grid buttons count from 1 to 42, row by row in sevens from "Dom". They name places, not days: in
// December 2026 the 19th is on "?Dia21".
std::string dia(int i) { return "?Dia" + std::to_string(i); }

class CalendarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixClock(makeDate(12, 19, 2026), makeTime(10, 0, 0));
  }
  // The fixed clock is not part of the fixture object, so it would outlast the test if it were not
  // reset here.
  void TearDown() override { setClock({}); }

  // Throws instead of using ASSERT_NE, because the ASSERT macros return void and cannot be used in
  // a function that gives back a value.
  const Seen& lastView() {
    const Seen* s = user.last(kCalendar);
    if (!s) throw std::runtime_error("the calendar was never shown");
    return *s;
  }

  WatchingUser user;
  // Declared after user: members are destroyed in reverse order, so the scope ends while the user
  // it refers to still exists.
  UserScope scope{user};
};

TEST_F(CalendarWindowTest, OpensOnTodaysMonthWithTheFocusOnTodayAndExitAnswersIt) {
  user.press("?Salir");
  EXPECT_EQ(CalendarWindow(0, "Calendario"), makeDate(12, 19, 2026));

  ASSERT_EQ(user.transcript().size(), 1u);
  EXPECT_EQ(user.transcript()[0].printLine(), "window: Calendario");
  const Seen& s = lastView();
  EXPECT_EQ(s.contents.at("?LOC:MONTH"), "12");
  EXPECT_EQ(s.contents.at("?LOC:YEAR"), "2026");
  // 1 December 2026 is a Tuesday: blank, disabled buttons under "Dom" and "Lun".
  EXPECT_EQ(s.contents.at("?Dia1"), "");
  EXPECT_FALSE(s.enabled.at("?Dia1"));
  EXPECT_EQ(s.contents.at("?Dia2"), "");
  EXPECT_FALSE(s.enabled.at("?Dia2"));
  EXPECT_EQ(s.contents.at("?Dia3"), "1");
  EXPECT_TRUE(s.enabled.at("?Dia3"));
  // Two blank buttons come before the 1st, so day 19 is on button 19 + 2 = 21.
  EXPECT_EQ(s.focus, "?Dia21");
  EXPECT_EQ(s.contents.at("?Dia21"), "19");
}

TEST_F(CalendarWindowTest, TheGridPutsTheFirstUnderItsWeekdayAndEndsOnTheLastDay) {
  struct Case {
    int month, year;
    int firstColumn;  // 0 = "Dom"
    int days;
  } cases[] = {
      {12, 2026, 2, 31},  // Tuesday
      {8, 2026, 6, 31},   // a 31-day month from a Saturday: six rows
      {5, 2026, 5, 31},   // from a Friday: six rows
      {2, 2026, 0, 28},   // exactly four rows
      {2, 2028, 2, 29},   // leap year
      {2, 2100, 1, 28},   // a century that is no leap year (beyond the year range, opened as given)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    // The cases share the fixture's user. Clearing its views makes lastView() throw if this case
    // shows no calendar, instead of passing on the previous case's grid.
    user.seen.clear();
    // Day 10 exists in every month, so the expected focus is simply ten buttons past the blanks.
    DayNumber start = makeDate(c.month, 10, c.year);
    EXPECT_EQ(CalendarWindow(start, "Calendario"), start);  // closed without a pick
    const Seen& s = lastView();
    EXPECT_EQ(s.contents.at("?LOC:MONTH"), format(c.month, "n02"));
    EXPECT_EQ(s.contents.at("?LOC:YEAR"), std::to_string(c.year));
    for (int i = 1; i <= 42; ++i) {
      // With firstColumn 2, button 3 gives day 1 and button 33 day 31; button 34 gives 32 and must
      // be blank. August 2026 ends on button 6 + 31 = 37, in the sixth row.
      int day = i - c.firstColumn;
      bool inMonth = day >= 1 && day <= c.days;
      EXPECT_EQ(s.contents.at(dia(i)), inMonth ? std::to_string(day) : "") << dia(i);
      EXPECT_EQ(s.enabled.at(dia(i)), inMonth) << dia(i);
    }
    EXPECT_EQ(s.focus, dia(c.firstColumn + 10));
  }
}

TEST_F(CalendarWindowTest, PickingADayAnswersItsDateInTheMonthShown) {
  // The steps wrap at both ends of 1801 to 2099, and a step back from January 1801 wraps month and
  // year together, to December 2099. Going two months back from 31 March passes through February,
  // yet 31 can still be picked in January.
  struct Case {
    const char* name;
    DayNumber start;
    std::vector<std::string> presses;  // before the day
    std::vector<std::pair<std::string, std::string>> typed;
    int day;
    DayNumber expected;
  } cases[] = {
      {"29 February 2028", makeDate(2, 10, 2028), {}, {}, 29, makeDate(2, 29, 2028)},
      {"previous month from January", makeDate(1, 15, 2026), {"?MesAnterior"}, {}, 31, makeDate(12, 31, 2025)},
      {"next month from December", makeDate(12, 19, 2026), {"?MesSiguiente"}, {}, 1, makeDate(1, 1, 2027)},
      {"two months back", makeDate(3, 31, 2026), {"?MesAnterior", "?MesAnterior"}, {}, 31, makeDate(1, 31, 2026)},
      {"next year", makeDate(2, 29, 2028), {"?AnoSiguiente"}, {}, 28, makeDate(2, 28, 2029)},
      {"next year from 2099 wraps", makeDate(12, 5, 2099), {"?AnoSiguiente"}, {}, 5, makeDate(12, 5, 1801)},
      {"previous year from 1801 wraps", makeDate(3, 1, 1801), {"?AnoAnterior"}, {}, 1, makeDate(3, 1, 2099)},
      {"previous month from January 1801", makeDate(1, 1, 1801), {"?MesAnterior"}, {}, 24, makeDate(12, 24, 2099)},
      {"typed month and year", 0, {}, {{"Loc:Month", "2"}, {"Loc:Year", "2028"}}, 29, makeDate(2, 29, 2028)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchingUser u;
    UserScope inner(u);
    // Typed values are queued ahead of the presses, so the month and year are in place before the
    // day is picked.
    for (const auto& [variable, value] : c.typed) u.set(variable, value);
    for (const auto& p : c.presses) u.press(p);
    // Names the day rather than its button, whose number changes with the weekday of the 1st.
    u.press("day:" + std::to_string(c.day));
    EXPECT_EQ(CalendarWindow(c.start, "Calendario"), c.expected);
    const Seen* s = u.last(kCalendar);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contents.at("?LOC:MONTH"), format(monthOf(c.expected), "n02"));
    EXPECT_EQ(s->contents.at("?LOC:YEAR"), std::to_string(yearOf(c.expected)));
    // An empty rest proves that the window did not close before it had taken every step, the pick
    // included.
    EXPECT_TRUE(u.remaining().empty());
  }
}

TEST_F(CalendarWindowTest, LeavingWithoutAPickAnswersTheStartingDate) {
  struct Way {
    const char* name;
    void (*script)(WatchingUser&);
  } ways[] = {
      {"exit button", [](WatchingUser& u) { u.press("?Salir"); }},
      {"Esc", [](WatchingUser& u) { u.key(kKeyEsc); }},
      {"nothing left to do", [](WatchingUser&) {}},
      {"after stepping away", [](WatchingUser& u) { u.press("?MesSiguiente").press("?AnoAnterior").key(kKeyEsc); }},
  };
  // Each way out is tried from a given date and from 0, which must answer today. Stepping to
  // another month first must not change the answer.
  for (const Way& w : ways)
    for (DayNumber initial : {makeDate(3, 15, 2026), DayNumber(0)}) {
      SCOPED_TRACE(std::string(w.name) + " from " + std::to_string(initial));
      WatchingUser u;
      UserScope inner(u);
      w.script(u);
      DayNumber expected = initial != 0 ? initial : makeDate(12, 19, 2026);
      EXPECT_EQ(CalendarWindow(initial, "Calendario"), expected);
    }
}

TEST_F(CalendarWindowTest, ARefusedMonthOrYearKeepsTheGridAndTheFocusOnTheField) {
  // Both values lie just outside their limits. As neither is taken over, the 5th is then picked in
  // December 2026.
  user.set("Loc:Month", "13").set("Loc:Year", "1800").press("day:5");
  EXPECT_EQ(CalendarWindow(makeDate(12, 19, 2026), "Calendario"), makeDate(12, 5, 2026));

  std::vector<std::string> messages;
  for (const auto& e : user.transcript())
    if (e.kind == TranscriptEntry::Kind::Message) {
      messages.push_back(e.printLine());
      EXPECT_EQ(e.icon, MessageIcon::Exclamation);
    }
  EXPECT_EQ(messages, (std::vector<std::string>{"message: Error Message: Month should be between 1 to 12 -> 1",
                                                "message: Error Message: Year should be between 1801 to 2099 -> 1"}));
  // After each refusal the user is back on the field, and December stays.
  ASSERT_GE(user.seen.size(), 3u);
  EXPECT_EQ(user.seen[1].focus, "?LOC:MONTH");
  EXPECT_EQ(user.seen[1].contents.at("?Dia3"), "1");
  EXPECT_EQ(user.seen[2].focus, "?LOC:YEAR");
  // Button 33 is 31 plus the two blanks. With the 1st still on button 3, both ends of December are
  // in place.
  EXPECT_EQ(user.seen[2].contents.at("?Dia33"), "31");
}

TEST_F(CalendarWindowTest, ATitleReplacesTheCaptionUnlessItIsBlank) {
  struct Case {
    const char* title;
    const char* caption;
  } cases[] = {{"Fecha de Acreditación", "Fecha de Acreditación"}, {"", "Calendario"}, {"   ", "Calendario"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    WatchingUser u;
    UserScope inner(u);
    // Nothing is scripted, so the window closes by itself; the caption is in the first transcript
    // entry, written when it opened.
    CalendarWindow(makeDate(3, 15, 2026), c.title);
    ASSERT_FALSE(u.transcript().empty());
    EXPECT_EQ(u.transcript()[0].printLine(), std::string("window: ") + c.caption);
  }
}

}  // namespace
}  // namespace tolv
