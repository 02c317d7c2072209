// The hint that a date entry and its calendar button carry: the rule that
// joins it to a text the control has, and the controls and properties it
// goes to.
#include "frame/skeleton/window_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime.h"

namespace tolv {
namespace {

constexpr std::string_view kHint = "Presione F3 para ver el calendario.";

TEST(CalendarHint, ABlankTextBecomesTheHintAndAnyOtherKeepsItsTextBeforeIt) {
  struct Case {
    std::string_view text;
    std::string expected;
  } cases[] = {
      {"", std::string(kHint)},
      {"    ", std::string(kHint)},
      {"Fecha", "Fecha - " + std::string(kHint)},
      {"Fecha de imputación   ", "Fecha de imputación - " + std::string(kHint)},
      {"  Fecha", "  Fecha - " + std::string(kHint)},
  };
  for (const Case& c : cases) EXPECT_EQ(withCalendarHint(c.text), c.expected) << '"' << c.text << '"';
}

// A date entry with a tip and no status text, its calendar button with
// neither, and an entry of another kind that must be left alone.
WindowDefinition hintedWindow() {
  return parseWindowDefinitions(
             "window HINT$WINDOW\n"
             "  control 1 entry use Loc:Fecha picture d6 tip \"Fecha\"\n"
             "  control 2 button icon \"Calendario.ico\" msg \"   \"\n"
             "  control 3 entry use Loc:Otro tip \"Otro\" msg \"Otro\"\n"
             "end\n",
             "hint.win")
      .front();
}

TEST(CalendarHint, TheEntryAndTheButtonGetItInTheirTipsAndStatusTextsOrInTheirTipsOnly) {
  const std::string hint(kHint);
  struct Case {
    CalendarHintIn where;
    std::string entryMsg, buttonMsg;
  } cases[] = {
      {CalendarHintIn::TipAndStatusText, hint, hint},
      {CalendarHintIn::Tip, "", "   "},
  };
  for (const Case& c : cases) {
    Window window(hintedWindow());
    giveCalendarHint(window, 1, 2, c.where);
    EXPECT_EQ(window.control(1).tip, "Fecha - " + hint);
    EXPECT_EQ(window.control(2).tip, hint);
    EXPECT_EQ(window.control(1).msg, c.entryMsg);
    EXPECT_EQ(window.control(2).msg, c.buttonMsg);
    EXPECT_EQ(window.control(3).tip, "Otro");
    EXPECT_EQ(window.control(3).msg, "Otro");
  }
  // A window without the button still hints its entry.
  Window window(hintedWindow());
  giveCalendarHint(window, 1, 9);
  EXPECT_EQ(window.control(1).msg, hint);
}

}  // namespace
}  // namespace tolv
