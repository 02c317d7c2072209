// The road of one call: the host's call by name reaches a registered
// procedure, which opens its window, takes the scripted user's actions,
// shows a box, and returns; what the user saw is in the transcript.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/lifetime/entry_calls.h"
#include "frame/lifetime/library_lifetime.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// Drives three registered procedures through callProcedure, from the call by name to the result
// code and the transcript. One opens the window defined here and runs it under a RoadWindow, one
// ends itself with a stop message, and one throws. Each test loads the library with these entries
// and calls TOLV_INIT before the first call, and where something is shown, a UserScope puts the
// scripted user in place for the length of the call.
constexpr const char* kTestWindow = R"(
window PRUEBA$WINDOW "Prueba del camino"
  control 1 entry use Loc:Numero picture n9
  control 2 check "Con copia" use Loc:Copia
  control 3 button "&Procesar"
  control 4 button "&Cancelar" key Esc
end
)";

// A plain window whose "&Procesar" shows what the user entered.
class RoadWindow : public WindowManager {
 public:
  // The references are to the same variables the window is bound to, so the box shows what the
  // user entered. The variables have to outlive the manager.
  RoadWindow(Window& window, int32_t& numero, uint8_t& copia)
      : WindowManager(window), numero_(numero), copia_(copia) {}
  uint8_t Init() override {
    uint8_t level = WindowManager::Init();
    CancelControl = 4;
    return level;
  }
  uint8_t TakeAccepted() override {
    if (event().control == 3) {
      int answer = message("Número: " + std::to_string(numero_) + "|Copia: " + std::to_string(copia_),
                           "Prueba", MessageIcon::Question, kButtonsYesNo, 1);
      // Only the first button ends the window. After any other answer it stays open, and the user
      // can press "&Procesar" again.
      if (answer == 1) window().post(event::kCompleted);
      return kLevelBenign;
    }
    return WindowManager::TakeAccepted();
  }

 private:
  int32_t& numero_;
  uint8_t& copia_;
};

void Prueba_Camino() {
  runProcedure([] {
    // Declared before the window and the manager, which both refer to them, so that they are
    // destroyed last.
    int32_t Loc_Numero = 0;
    uint8_t Loc_Copia = 0;
    Window window("PRUEBA$WINDOW");
    // The names have to be those after "use" in the window definition.
    window.bind("Loc:Numero", VarRef::longInt(Loc_Numero));
    window.bind("Loc:Copia", VarRef::byte(Loc_Copia));
    RoadWindow manager(window, Loc_Numero, Loc_Copia);
    GLOBALRESPONSE = manager.Run();
  });
}

void Prueba_Parada() {
  runProcedure([] { stop("No hay datos para procesar"); });
}

// Thrown outside runProcedure, which the other two procedures use, so the exception goes straight
// to callProcedure.
void Prueba_Rota() { throw std::runtime_error("índice fuera de rango"); }

void registerRoadProcedures(ProcedureRegistry& registry) {
  registry.add("Prueba:Camino", Prueba_Camino);
  registry.add("Prueba:Parada", Prueba_Parada);
  registry.add("Prueba:Rota", Prueba_Rota);
}

class ProcedureRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerWindowDefinitions(kTestWindow, "procedure_road_test"); }
  void SetUp() override {
    load(registerRoadProcedures);
    TOLV_INIT(nullptr, nullptr);
  }
  void TearDown() override {
    TOLV_KILL();
    unload();
  }
};

TEST_F(ProcedureRoad, TheScriptedUserDrivesTheProcedureToItsEnd) {
  ScriptedUser user;
  // The answer 2 leaves the window open, so the second press shows the same box again, and the
  // answer 1 completes it. This is why the transcript has two boxes with equal texts.
  user.set("Loc:Numero", "42").set("Loc:Copia", "1").press("&Procesar").answer(2).press("&Procesar").answer(1);
  {
    UserScope scope(user);
    ASSERT_EQ(callProcedure("Prueba:Camino"), kCallDone) << lastCallError();
  }
  EXPECT_EQ(user.printTranscript(),
            "window: Prueba del camino\n"
            "message: Prueba: Número: 42|Copia: 1 -> 2\n"
            "message: Prueba: Número: 42|Copia: 1 -> 1\n");
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  // Every scripted action was used; one left over would mean the window closed too early.
  EXPECT_TRUE(user.remaining().empty());
}

TEST_F(ProcedureRoad, WithNothingScriptedTheWindowClosesAsEscWould) {
  ScriptedUser user;
  {
    UserScope scope(user);
    ASSERT_EQ(callProcedure("Prueba:Camino"), kCallDone);
  }
  EXPECT_EQ(user.printTranscript(), "window: Prueba del camino\n");
  // No button was accepted, so no box appears and the response is the cancelled one.
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(ProcedureRoad, AStopMessageEndsTheProcedureNotTheCall) {
  ScriptedUser user;
  {
    UserScope scope(user);
    // The stop ends the body given to runProcedure, and the call still counts as done, unlike an
    // exception that escapes.
    EXPECT_EQ(callProcedure("Prueba:Parada"), kCallDone);
  }
  EXPECT_EQ(user.printTranscript(), "stop: No hay datos para procesar\n");
}

TEST_F(ProcedureRoad, AFailureEscapingTheProcedureIsCaughtAtTheCall) {
  EXPECT_EQ(callProcedure("Prueba:Rota"), kCallFailed);
  EXPECT_EQ(lastCallError(), "Prueba:Rota: índice fuera de rango");
  EXPECT_EQ(topWindow(), nullptr);
}

}  // namespace
}  // namespace tolv
