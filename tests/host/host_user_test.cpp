// The host's scripted user: for a progress window whose start button the
// script leaves alone, `tolv run` presses it once the script has nothing
// more for the window; otherwise it plays the script as it stands.
#include <gtest/gtest.h>

#include "platform/runtime/window.h"
// The host's unit itself: the command is an executable, so its user is
// built into this test from its source.
#include "stand_in/host/host_user.cpp"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::host {
namespace {

constexpr const char* kWindows = R"(
window PRUEBA$PROGRESSWINDOW "Prueba de proceso"
  control 1 entry use Loc:Numero picture n9
  control 23 button "Pausa" name ?Pause
  control 24 button "Cancelar" name ?Progress:Cancel key Esc
end
window PRUEBA$WINDOW "Prueba simple"
  control 1 entry use Loc:Numero picture n9
  control 23 button "Pausa" name ?Pause
  control 24 button "Cancelar" key Esc
end
)";

struct Seen {
  int starts = 0;  // presses of the start button
  int32_t numero = 0;
};

// Runs a window until it closes: the cancel button (Esc, once the user has
// nothing left to do) closes it, and so does a third press of the start
// button, so a user that presses it again and again still ends.
Seen runWindow(const char* name, HostUser& user) {
  Seen seen;
  UserScope scope(user);
  Window window(name);
  window.bind("Loc:Numero", VarRef::longInt(seen.numero));
  window.open();
  while (window.accept()) {
    if (window.event().code != event::kAccepted) continue;
    if (window.event().control == 24) window.close();
    if (window.event().control == 23 && ++seen.starts == 3) window.close();
  }
  return seen;
}

class HostUserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerWindowDefinitions(kWindows, "host_user_test"); }
};

TEST_F(HostUserTest, AProgressWindowIsStartedOnceTheScriptIsDone) {
  HostUser user;
  user.set("Loc:Numero", "7");
  Seen seen = runWindow("PRUEBA$PROGRESSWINDOW", user);
  EXPECT_EQ(seen.numero, 7);
  EXPECT_EQ(seen.starts, 1);
}

TEST_F(HostUserTest, AStartPressedByTheScriptIsNotPressedAgain) {
  for (const char* start : {"?Pause", "23", "Pausa"}) {
    HostUser user;
    user.press(start).set("Loc:Numero", "8");
    Seen seen = runWindow("PRUEBA$PROGRESSWINDOW", user);
    EXPECT_EQ(seen.starts, 1) << start;
    EXPECT_EQ(seen.numero, 8) << start;
  }
}

TEST_F(HostUserTest, OtherWindowsAreLeftToTheScript) {
  HostUser user;
  user.set("Loc:Numero", "9");
  Seen seen = runWindow("PRUEBA$WINDOW", user);
  EXPECT_EQ(seen.starts, 0);
  EXPECT_EQ(seen.numero, 9);
}

TEST_F(HostUserTest, EachProgressWindowOpenedIsStartedOnce) {
  HostUser user;
  EXPECT_EQ(runWindow("PRUEBA$PROGRESSWINDOW", user).starts, 1);
  EXPECT_EQ(runWindow("PRUEBA$PROGRESSWINDOW", user).starts, 1);
  EXPECT_EQ(user.printTranscript(), "window: Prueba de proceso\nwindow: Prueba de proceso\n");
}

}  // namespace
}  // namespace tolv::host
