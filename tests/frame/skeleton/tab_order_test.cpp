// Tab order on a window with one control of each kind: where each key
// leaves the focus, what stays with the control, explicit successions and
// excluded controls, nothing before Init, and the single-line text box that
// moves on without sending a line break to the next control.
#include "frame/skeleton/tab_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

constexpr const char* kTabOrderWindows = R"(
window TEST$TABORDER "Orden de Tabulación"
  control 1 prompt "Nombre:"
  control 2 entry use Loc:Nombre
  control 3 entry use Loc:Cuit
  control 4 spin use Loc:Cantidad
  control 5 combo use Loc:Tipo from "A|B"
  control 6 dropcombo use Loc:Clase from "A|B"
  control 7 list from "X|Y|Z"
  control 8 droplist use Loc:Lista from "X|Y"
  control 9 check "Marca" use Loc:Marca
  control 10 option use Loc:Opcion
  control 11 radio "Uno" parent 10
  control 12 radio "Dos" parent 10
  control 13 text use Loc:Notas
  control 14 text use Loc:Linea single
  control 15 button "&Aceptar" name ?Aceptar
  control 16 button "&Cancelar" name ?Cancelar alert 100 Ctrl+K
end
window TEST$TABORDER_LINE "Línea"
  control 1 text use Loc:Linea single
  control 2 button "&Borrar" name ?Borrar key Shift+Enter
  control 3 entry use Loc:Otro
end
)";

// Notes where the focus is whenever the user is asked for the next action.
class FocusWatcher : public ScriptedUser {
 public:
  UserAction nextAction(Window& w) override {
    focus.push_back(w.focus());
    return ScriptedUser::nextAction(w);
  }
  std::vector<int> focus;
};

// What happened to a run of keys from one control.
struct Outcome {
  std::vector<int> focus;     // after each key
  std::vector<int> accepted;  // controls accepted on the way
  std::vector<KeyCode> handled;  // alert keys the object took
};

class TabOrderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerWindowDefinitions(kTabOrderWindows, "tab_order_test"); }

  // Opens the window with the focus on `start`, presses the keys and runs the
  // window's event loop as a procedure window does: every event goes to the
  // tab order first, which may take it.
  Outcome press(int start, const std::vector<KeyCode>& keys, const char* window = "TEST$TABORDER") {
    FocusWatcher user;
    for (KeyCode k : keys) user.key(k);
    UserScope scope(user);
    Window w(window);
    w.open();
    tab_.Init(w, keepListArrows_);
    w.select(start);
    Outcome out;
    while (w.accept()) {
      const Event& e = w.event();
      if (tab_.TakeEvent() != 0) {
        out.handled.push_back(e.key);
        continue;
      }
      if (e.code == event::kAccepted) out.accepted.push_back(e.control);
    }
    // The first note is the start; then one after each key.
    out.focus.assign(user.focus.begin() + 1, user.focus.end());
    tab_.Kill();
    return out;
  }

  int after(int start, KeyCode key) {
    Outcome out = press(start, {key});
    return out.focus.empty() ? -1 : out.focus.front();
  }

  TabOrderClass tab_;
  uint8_t keepListArrows_ = 0;
};

TEST_F(TabOrderTest, EachKindOfControlKeepsOrPassesEachKey) {
  struct Case {
    const char* what;
    int control;
    KeyCode key;
    int focus;
  };
  const std::vector<Case> cases = {
      {"entry: Enter moves on", 2, kKeyEnter, 3},
      {"entry: Down moves on", 2, kKeyDown, 3},
      {"entry: Up goes back", 3, kKeyUp, 2},
      {"entry: Left stays", 3, kKeyLeft, 3},
      {"entry: Right stays", 3, kKeyRight, 3},
      {"spin: Enter moves on", 4, kKeyEnter, 5},
      {"spin: Up stays", 4, kKeyUp, 4},
      {"spin: Down stays", 4, kKeyDown, 4},
      {"spin: Right stays", 4, kKeyRight, 4},
      {"combo: Enter moves on", 5, kKeyEnter, 6},
      {"combo: Down stays", 5, kKeyDown, 5},
      {"combo: Left stays", 5, kKeyLeft, 5},
      {"drop combo: Enter moves on", 6, kKeyEnter, 7},
      {"drop combo: Up stays", 6, kKeyUp, 6},
      {"list: Up stays in the list", 7, kKeyUp, 7},
      {"list: Down stays in the list", 7, kKeyDown, 7},
      {"list: Right moves on", 7, kKeyRight, 8},
      {"list: Left goes back", 7, kKeyLeft, 6},
      {"list: Enter moves on", 7, kKeyEnter, 8},
      {"drop list: Enter moves on", 8, kKeyEnter, 9},
      {"check: Enter moves on past the option group", 9, kKeyEnter, 11},
      {"check: Up goes back", 9, kKeyUp, 8},
      {"check: Down moves on", 9, kKeyDown, 11},
      {"check: Right moves on", 9, kKeyRight, 11},
      {"check: Left goes back", 9, kKeyLeft, 8},
      {"radio: Enter moves on", 11, kKeyEnter, 12},
      {"radio: Down is the option's own", 11, kKeyDown, 11},
      {"text box: Enter stays (a line break)", 13, kKeyEnter, 13},
      {"text box: Down stays", 13, kKeyDown, 13},
      {"text box: Up stays", 13, kKeyUp, 13},
      {"single-line text box: Enter moves on", 14, kKeyEnter, 15},
      {"single-line text box: Down moves on", 14, kKeyDown, 15},
      {"single-line text box: Up goes back", 14, kKeyUp, 13},
      {"button: Up goes back", 15, kKeyUp, 14},
      {"button: Down moves on", 15, kKeyDown, 16},
      {"button: Right moves on", 15, kKeyRight, 16},
      {"button: Left goes back", 15, kKeyLeft, 14},
      {"the last control wraps to the first", 16, kKeyDown, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(after(c.control, c.key), c.focus) << c.what;
}

TEST_F(TabOrderTest, EnterOnAButtonStillPressesIt) {
  Outcome out = press(15, {kKeyEnter});
  EXPECT_TRUE(out.handled.empty());
  EXPECT_EQ(out.accepted, std::vector<int>{15});
}

TEST_F(TabOrderTest, KeepListArrowsLeavesLeftAndRightToTheList) {
  keepListArrows_ = 1;
  EXPECT_EQ(after(7, kKeyRight), 7);
  EXPECT_EQ(after(7, kKeyLeft), 7);
  EXPECT_EQ(after(7, kKeyEnter), 8);
}

TEST_F(TabOrderTest, AlertsOnlyItsOwnSlots) {
  Window w("TEST$TABORDER");
  tab_.Init(w, 0);
  EXPECT_EQ(w.control(2).alerts, (std::map<int, KeyCode>{{253, kKeyDown}, {254, kKeyEnter}, {255, kKeyUp}}));
  EXPECT_EQ(w.control(13).alerts, (std::map<int, KeyCode>{{254, kKeyEnter}}));
  EXPECT_EQ(w.control(1).alerts, (std::map<int, KeyCode>{}));  // a prompt takes none
  // The definition's own alert stays beside the object's.
  EXPECT_EQ(w.control(16).alerts.at(100), ctrlKey('K'));
  EXPECT_EQ(w.control(16).alerts.at(255), kKeyLeft);
}

TEST_F(TabOrderTest, SingleLineTextBoxSendsNoLineBreakToTheNextControl) {
  // The control after the text box is a button pressed by Shift+Enter: Enter
  // in the text box moves the focus there and presses nothing.
  Outcome out = press(1, {kKeyEnter}, "TEST$TABORDER_LINE");
  EXPECT_EQ(out.focus.front(), 2);
  EXPECT_TRUE(out.accepted.empty());
  EXPECT_EQ(out.handled, std::vector<KeyCode>{kKeyEnter});
}

TEST_F(TabOrderTest, NothingBeforeInitNorForWindowKeys) {
  Window w("TEST$TABORDER");
  w.open();
  w.select(2);
  w.post(event::kAlertKey, 2, kKeyEnter);
  while (!w.queueEmpty() && w.event().code != event::kAlertKey) w.accept();
  ASSERT_EQ(w.event().code, event::kAlertKey);
  EXPECT_EQ(tab_.TakeEvent(), 0);  // INITED is 0

  tab_.Init(w, 0);
  EXPECT_EQ(tab_.TakeEvent(), 1);
  // An alert key of the window itself (no control) is the window's.
  w.post(event::kAlertKey, 0, kKeyEnter);
  w.accept();
  EXPECT_EQ(tab_.TakeEvent(), 0);
  // Another event on a control is not the object's either.
  w.post(event::kAccepted, 2);
  w.accept();
  EXPECT_EQ(tab_.TakeEvent(), 0);
  w.destroy();
}

TEST_F(TabOrderTest, SuccessionsAndExcludedControls) {
  // Tab on 2 goes to 9 and Shift+Tab on 9 back to 2, past the controls in
  // between; Down on the entry follows the succession too, since it presses
  // Tab.
  tab_.NEXTTABSTOPCONTROLQ.push_back({2, 9});
  Outcome out = press(2, {kKeyTab, kShift | kKeyTab, kKeyDown});
  EXPECT_EQ(out.focus, (std::vector<int>{9, 2, 9}));

  // An excluded control keeps its keys: Enter and Down do nothing there.
  tab_.NEXTTABSTOPCONTROLQ.clear();
  tab_.EXCLUDEDCONTROL.push_back({3});
  out = press(3, {kKeyDown, kKeyEnter});
  EXPECT_EQ(out.focus, (std::vector<int>{3, 3}));
  EXPECT_TRUE(out.handled.empty());
  // The controls around it still move on, through it as the window's order goes.
  EXPECT_EQ(after(2, kKeyEnter), 3);
}

}  // namespace
}  // namespace tolv
