// What the person does on the widgets reaches the model as the scripted
// user's actions do: a tab shown, an entry typed, a check box ticked, a
// radio of an option, a drop-down row, a button, each with the model's
// events; and a thermometer moves while a window's timer steps its work on
// real time. Tips, status texts and a list's rows show as the model has them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <set>

#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

// Defines three small windows and runs their accept loops in the tests themselves, with local
// variables bound to the fields. A robot works the widgets while accept() waits, and after the
// loop the tests compare the variables, the events and what the widgets showed. The order matters:
// the robot's steps are queued first, then the variables are bound, then the window is opened.
// Most steps also wait until the view has no queued work left, so the model has caught up before
// the next action.
constexpr const char* kDefinitions = R"(
window TEST$GUIWINDOW "Prueba"
  at 0 0 200 150
  control 1 sheet at 4 4 192 100
  control 2 tab "&Uno" parent 1 at 4 4 40 12
  control 3 tab "&Dos" parent 1 at 44 4 40 12
  control 4 entry use Loc:Nombre picture s20 parent 2 at 10 24 80 12
  control 5 check "Activo" use Loc:Activo parent 2 at 10 40 80 10
  control 6 option "Modo" use Loc:Modo parent 3 at 10 24 100 30
  control 7 radio "A" value "A" parent 6 at 14 34 30 10
  control 8 radio "B" value "B" parent 6 at 50 34 30 10
  control 9 droplist use Loc:Mes from "Enero|Febrero|Marzo" parent 3 at 10 60 80 12
  control 10 button "&Listo" at 140 120 50 14
end
window TEST$GUIPROGRESS "Avance"
  at 0 0 120 40
  timer 1
  control 1 progress use Loc:Avance at 4 4 112 10
end
window TEST$GUIHINTS "Pistas"
  at 0 0 160 110
  control 1 entry use Loc:Fecha picture d6 tip "Fecha del lote" msg "La fecha del lote" at 4 4 60 12
  control 2 button "Cal" tip "Presione F3|para ver el calendario" at 70 4 20 12
  control 3 list from "Uno|Dos|Tres" rowheight 16 gridcolor 0F0F0F0h at 4 20 150 70
  control 4 entry use Loc:Otro picture s10 at 4 94 60 12
end
)";

class WindowWidgets : public GuiTest {
 protected:
  // The base comes first because it starts the library and opens the database; the definitions are
  // registered after that, again for each test.
  void SetUp() override {
    GuiTest::SetUp();
    registerWindowDefinitions(kDefinitions, "window_view_test");
  }
};

// Gives an empty string for every other code, and the loop below drops those, so the expected list
// needs only these three kinds.
std::string described(const Event& e) {
  switch (e.code) {
    case event::kAccepted: return "accepted " + std::to_string(e.control);
    case event::kNewSelection: return "new selection " + std::to_string(e.control);
    case event::kTabChanging: return "tab changing " + std::to_string(e.control);
    default: return "";
  }
}

TEST_F(WindowWidgets, TabsFieldsOptionsAndListsSetTheVariablesWithTheModelsEvents) {
  // modo starts at "A" so that choosing "B" is a real change.
  std::string nombre, modo = "A", mes;
  uint8_t activo = 0;
  bool tabOneShown = false, tabTwoShown = false;
  Robot robot(user_);
  robot
      .then("the first tab's fields", [&] {
        WindowView* view = viewShowing("TEST$GUIWINDOW");
        if (!view || !view->isActiveWindow()) return false;
        // The entry belongs to the first tab and the option to the second, so one shown and the
        // other hidden tells which tab is up.
        tabOneShown = view->widgetOf(4)->isVisible() && !view->widgetOf(6)->isVisible();
        auto* name = qobject_cast<QLineEdit*>(view->widgetOf(4));
        name->setFocus();
        QTest::keyClicks(name, "Ana");
        auto* check = qobject_cast<QCheckBox*>(view->widgetOf(5));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        auto* bar = qobject_cast<QTabBar*>(view->widgetOf(3));
        // The widget of a tab control is the whole bar, so the click needs the rectangle of the
        // one tab; tabIndexOf() turns control number 3 into its index in the bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(view->tabIndexOf(3)).center());
        return true;
      })
      .then("the second tab's fields", [&] {
        WindowView* view = viewShowing("TEST$GUIWINDOW");
        // The option becoming visible is the sign that the tab has changed.
        if (!view || view->hasSteps() || !view->widgetOf(6)->isVisible()) return false;
        tabTwoShown = !view->widgetOf(4)->isVisible();
        saveScreenshot(view, "tabs_second_tab");
        auto* radio = qobject_cast<QRadioButton*>(view->widgetOf(8));
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
        auto* combo = qobject_cast<QComboBox*>(view->widgetOf(9));
        combo->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it. Index 2 counts from zero: "Marzo".
        emit combo->activated(2);
        return true;
      })
      .then("the button", [&] {
        WindowView* view = viewShowing("TEST$GUIWINDOW");
        if (!view || view->hasSteps()) return false;
        QTest::mouseClick(view->widgetOf(10), Qt::LeftButton);
        return true;
      });

  std::vector<std::string> events;
  int shownTab = 0;
  {
    UserScope scope(user_);
    Window window("TEST$GUIWINDOW");
    // The bound variables are declared outside this block, so they outlive the window and can be
    // checked after it is gone.
    window.bind("Loc:Nombre", VarRef::text(nombre, 20));
    window.bind("Loc:Activo", VarRef::byte(activo));
    window.bind("Loc:Modo", VarRef::text(modo, 1));
    window.bind("Loc:Mes", VarRef::text(mes, 10));
    window.open();
    while (window.accept()) {
      if (std::string e = described(window.event()); !e.empty()) events.push_back(e);
      // Closing from inside the loop makes a later accept() return false, which ends it.
      if (window.event().code == event::kAccepted && window.event().control == 10) window.close();
    }
    // Read while the window still exists. The value is the tab's place counted from one, so 2 is
    // "&Dos", not control number 2.
    shownTab = window.control(1).selected;
  }
  EXPECT_TRUE(robot.finished());
  EXPECT_TRUE(tabOneShown);
  EXPECT_TRUE(tabTwoShown);
  EXPECT_EQ(nombre, "Ana");
  EXPECT_EQ(activo, 1);
  EXPECT_EQ(modo, "B");
  EXPECT_EQ(mes, "Marzo");
  EXPECT_EQ(shownTab, 2);
  // Tab events carry the sheet's number, 1, and the radio's choice is reported by its option, 6,
  // not by radio 8. The drop-down gives two events, the selection and then the acceptance.
  EXPECT_EQ(events, (std::vector<std::string>{"accepted 4", "accepted 5", "tab changing 1", "new selection 1",
                                              "accepted 6", "new selection 9", "accepted 9", "accepted 10"}));
}

TEST_F(WindowWidgets, ComingBackToTheWindowGivesItsGainFocusEvent) {
  // A widget without a parent is a window of its own, so it can take the activation away from the
  // view.
  QWidget elsewhere;
  elsewhere.resize(50, 50);
  Robot robot(user_);
  robot
      .then("another window activated", [&] {
        WindowView* view = viewShowing("TEST$GUIPROGRESS");
        if (!view || !view->isActiveWindow()) return false;
        elsewhere.show();
        elsewhere.activateWindow();
        return true;
      })
      .then("the window activated again", [&] {
        // Activation may arrive only after Qt's loop has run, so the step waits for it instead of
        // assuming it.
        if (!elsewhere.isActiveWindow()) return false;
        user_.currentView()->activateWindow();
        return true;
      })
      .then("the window closed", [&] {
        WindowView* view = viewShowing("TEST$GUIPROGRESS");
        // Waiting for queued work keeps Esc from closing the window before the return has been
        // handled.
        if (!view || !view->isActiveWindow() || view->hasSteps()) return false;
        QTest::keyClick(view, Qt::Key_Escape);
        return true;
      });
  int gained = 0;
  uint8_t avance = 0;
  {
    UserScope scope(user_);
    Window window("TEST$GUIPROGRESS");
    window.bind("Loc:Avance", VarRef::byte(avance));
    // Set before opening, in place of the definition's timer 1.
    window.setTimer(0);
    window.open();
    while (window.accept()) gained += window.event().code == event::kGainFocus;
  }
  EXPECT_TRUE(robot.finished());
  EXPECT_EQ(gained, 2);  // on opening, and on coming back
}

TEST_F(WindowWidgets, TheThermometerMovesWhileTheTimerStepsTheWork) {
  uint8_t avance = 0;
  std::set<int> seen;
  // The fixture and its user are made anew for each test, so this scale does not carry over to the
  // others.
  user_.setTimerScale(1);  // a timer event every hundredth of a second, on the clock
  QTimer watcher;
  watcher.setInterval(1);
  // Samples the bar from Qt's loop, apart from the code that moves it. There is no view before the
  // window opens, hence the test for null; the set keeps each value once.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (WindowView* view = user_.currentView())
      if (auto* bar = qobject_cast<QProgressBar*>(view->widgetOf(1))) seen.insert(bar->value());
  });
  watcher.start();
  long timerEvents = 0;
  {
    UserScope scope(user_);
    Window window("TEST$GUIPROGRESS");
    window.bind("Loc:Avance", VarRef::byte(avance));
    window.open();
    while (window.accept()) {
      // Other events, such as the one for gaining focus, must not advance the work or be counted.
      if (window.event().code != event::kTimer) continue;
      ++timerEvents;
      // Steps of 5 reach 100 at the 20th timer event, which closes the window, so the count below
      // is exact. The sum is an int and is cast back to the byte.
      avance = static_cast<uint8_t>(avance + 5);
      if (avance >= 100) window.close();
    }
  }
  EXPECT_EQ(timerEvents, 20);
  // The person saw the work advance, not only its start and end.
  size_t between = 0;
  // Each comparison adds 0 or 1. The values strictly between are 5 to 95, 19 at most; asking for 5
  // leaves room for samples missed on a busy machine.
  for (int value : seen) between += value > 0 && value < 100;
  EXPECT_GE(between, 5u);
}

TEST_F(WindowWidgets, TipsStatusTextsAndRowHeightsShowAsTheModelHasThem) {
  DayNumber fecha = 0;
  std::string otro;
  QString tips, statusOnDate, statusElsewhere;
  // The starting values fail the checks below, 0 against -1 and -1 against more than 0, so a step
  // that never ran cannot pass unnoticed.
  int rowHeight = 0, expectedRowHeight = -1, extraHeight = -1;
  Robot robot(user_);
  robot
      .then("the date entry", [&] {
        WindowView* view = viewShowing("TEST$GUIHINTS");
        if (!view || !view->isActiveWindow() || !view->statusBar()) return false;
        // Joined into one string for a single comparison. Control 4 has no tip, so the result ends
        // with the bar; the bar inside control 2's tip shows as a line break.
        tips = view->widgetOf(1)->toolTip() + "|" + view->widgetOf(2)->toolTip() + "|" + view->widgetOf(4)->toolTip();
        auto* list = qobject_cast<QListWidget*>(view->widgetOf(3));
        rowHeight = list->visualItemRect(list->item(0)).height();
        // The definition's rowheight is in the window's units, so it is converted to pixels before
        // it is compared with the row drawn.
        expectedRowHeight = view->units().y(16);
        // What the view has beyond the definition's own 110 units of height is the room for the
        // status bar.
        extraHeight = view->height() - view->units().rect(0, 0, 160, 110).height();
        saveScreenshot(view, "tips_and_rows");
        view->widgetOf(1)->setFocus();
        return true;
      })
      .then("the other entry", [&] {
        WindowView* view = viewShowing("TEST$GUIHINTS");
        // The message is read only once the model has the focus on the date.
        if (!view || view->hasSteps() || user_.currentWindow()->focus() != 1) return false;
        statusOnDate = view->statusBar()->currentMessage();
        view->widgetOf(4)->setFocus();
        return true;
      })
      .then("the window closed", [&] {
        WindowView* view = viewShowing("TEST$GUIHINTS");
        if (!view || view->hasSteps() || user_.currentWindow()->focus() != 4) return false;
        // Control 4 has no msg, so the date's text must be gone by now.
        statusElsewhere = view->statusBar()->currentMessage();
        QTest::keyClick(view, Qt::Key_Escape);
        return true;
      });
  {
    UserScope scope(user_);
    Window window("TEST$GUIHINTS");
    window.bind("Loc:Fecha", VarRef::date(fecha));
    window.bind("Loc:Otro", VarRef::text(otro, 10));
    window.open();
    // The body is empty because this test looks at no events; accept() still has to be called
    // until the window closes.
    while (window.accept()) {
    }
  }
  EXPECT_TRUE(robot.finished());
  EXPECT_EQ(tips, "Fecha del lote|Presione F3\npara ver el calendario|");
  EXPECT_EQ(statusOnDate, "La fecha del lote");
  EXPECT_EQ(statusElsewhere, "");
  EXPECT_EQ(rowHeight, expectedRowHeight);
  // The status bar stands under the controls, not over them.
  EXPECT_GT(extraHeight, 0);
}

}  // namespace
}  // namespace tolv::gui::testing
