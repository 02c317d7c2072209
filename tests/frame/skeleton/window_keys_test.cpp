// The keys every procedure window answers: the identity box, the debug
// settings window, the field inspector behind the window designer's keys and
// the report designer's key in report windows.
#include "frame/skeleton/window_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// Four fields: a prompt, an entry, a check box and a button; the inspector
// names each by its field name.
constexpr const char* kKeysWindows = R"(
window TEST$KEYS "Ventana de Claves"
  at 0 0 200 120
  control 1 prompt "&Desde:" name ?Prompt1 at 4 4 30 10
  control 2 entry use Loc:FechaDesde picture d6 at 40 6 50 10
  control 3 check "Informar Fechas" use Loc:Informar at 4 20 80 10
  control 4 button "&Procesar" name ?Procesar at 12 60 50 14
end
report TEST$KEYSREPORT "Informe de Claves"
  band 1 Detail
  control 2 string "Renglón"
end
)";

// What the window showed after one alert key: the clipboard and every
// control the inspector created (numbers above the window's own four).
struct Label {
  int number;
  std::string text;
  int x, y, width, height;
  int32_t color;
  bool operator==(const Label&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Label& l) {
  return out << l.number << " \"" << l.text << "\" at " << l.x << "," << l.y << " " << l.width << "x" << l.height
             << " colour " << std::hex << l.color << std::dec;
}
struct Step {
  std::string key;
  std::vector<Label> labels;
};

// A window manager whose window-event handler calls the window keys around
// the platform's handling, as every procedure window does.
class KeysWindow : public WindowManager {
 public:
  KeysWindow(Window& window, std::string procedure, Report* report = nullptr)
      : WindowManager(window), procedure_(std::move(procedure)), report_(report) {}

  uint8_t Init() override {
    uint8_t rv = WindowManager::Init();
    Window& w = window();
    if (report_ != nullptr) {
      w.alert(ctrlKey('4'));
      w.alert(ctrlKey('R'));
    }
    for (char c : {'W', '3', '2', 'D', '1', 'I'}) w.alert(ctrlKey(c));
    for (KeyCode k : extraAlerts) w.alert(k);
    return rv;
  }

  uint8_t TakeWindowEvent() override {
    TakeWindowKeysBefore(*this, procedure_);
    uint8_t rv = WindowManager::TakeWindowEvent();
    TakeWindowKeysAfter(*this, procedure_, inspector, report_);
    if (event().code == event::kAlertKey) {
      Step step{keyName(event().key), {}};
      for (int n : window().controlNumbers()) {
        if (n <= 4) continue;
        const Control& c = window().control(n);
        step.labels.push_back({n, c.text, c.x, c.y, c.width, c.height, c.color});
      }
      steps.push_back(step);
    }
    return rv;
  }

  FieldInspector inspector;
  std::vector<KeyCode> extraAlerts;
  std::vector<Step> steps;

 private:
  std::string procedure_;
  Report* report_;
};

// The texts (clipboard) or captions (windows) of what the user was shown.
std::vector<std::string> shown(const ScriptedUser& user, TranscriptEntry::Kind kind) {
  std::vector<std::string> out;
  for (const TranscriptEntry& t : user.transcript())
    if (t.kind == kind) out.push_back(kind == TranscriptEntry::Kind::Window ? t.caption : t.text);
  return out;
}

class WindowKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { setClipboard(""); }
  void TearDown() override { resetGlobals(); }

  // Runs the test window with the script's keys; the user leaves with Esc.
  KeysWindow& run(const std::vector<std::string>& keys, std::vector<KeyCode> extraAlerts = {}) {
    for (const std::string& k : keys) user_.key(k);
    manager_.extraAlerts = std::move(extraAlerts);
    UserScope scope(user_);
    manager_.Run();
    return manager_;
  }

  std::vector<std::string> clipboardTexts() const { return shown(user_, TranscriptEntry::Kind::Clipboard); }

  // The definitions are registered before the window is built from them.
  bool registered_ = (registerWindowDefinitions(kKeysWindows, "window_keys_test"), true);
  Window window_{"TEST$KEYS"};
  KeysWindow manager_{window_, "Export:RECE"};
  ScriptedUser user_;
};

TEST_F(WindowKeysTest, IdentityKeysCopyTheProcedureAndShowItWithTheCopiedLine) {
  for (const char* key : {"Ctrl+1", "Ctrl+I"}) {
    SCOPED_TRACE(key);
    ScriptedUser user;
    user.key(key);
    Window window("TEST$KEYS");
    KeysWindow manager(window, "Export:RECE");
    {
      UserScope scope(user);
      manager.Run();
    }
    EXPECT_EQ(clipboard(), "Procedimiento: Export:RECE - Aplicación: TOLV");
    std::vector<TranscriptEntry> shown;
    for (const TranscriptEntry& t : user.transcript())
      if (t.kind != TranscriptEntry::Kind::Window) shown.push_back(t);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, TranscriptEntry::Kind::Clipboard);
    EXPECT_EQ(shown[0].text, "Procedimiento: Export:RECE - Aplicación: TOLV");
    EXPECT_EQ(shown[1].kind, TranscriptEntry::Kind::Message);
    EXPECT_EQ(shown[1].caption, "Datos del procedimiento actual");
    EXPECT_EQ(shown[1].icon, MessageIcon::Information);
    EXPECT_EQ(shown[1].text, "Procedimiento: Export:RECE - Aplicación: TOLV|(copiado al portapapeles)");
    EXPECT_EQ(shown[1].buttons.size(), 1u);
  }
}

TEST_F(WindowKeysTest, InspectorKeysDoNothingBeforeTheDesignerKey) {
  // Even when the keys reach the window, the inspector has not been shown.
  KeysWindow& m = run({"Ctrl+Shift+Right", "Ctrl+Shift+Left"}, {kCtrl | kShift | kKeyRight, kCtrl | kShift | kKeyLeft});
  ASSERT_EQ(m.steps.size(), 2u);
  EXPECT_TRUE(m.steps[0].labels.empty());
  EXPECT_TRUE(m.steps[1].labels.empty());
  EXPECT_TRUE(clipboardTexts().empty());
  EXPECT_EQ(m.inspector.labelField, 0);
  EXPECT_EQ(m.inspector.currentField, 0);
}

TEST_F(WindowKeysTest, DesignerKeyNamesTheFocusedControlInAYellowLabel) {
  // Tab twice: the focus moves from the entry to the button.
  KeysWindow& m = run({"Tab", "Tab", "Ctrl+W"});
  ASSERT_EQ(m.steps.size(), 1u);
  EXPECT_EQ(m.steps[0].labels, (std::vector<Label>{{5, "?Procesar", 12, 60, 45, 10, 0x00FFFF}}));
  EXPECT_EQ(clipboardTexts(), std::vector<std::string>{"?Procesar"});
  EXPECT_EQ(m.inspector.lastField, 4);
  EXPECT_EQ(m.inspector.currentField, 4);
  EXPECT_EQ(m.inspector.labelField, 5);
  // The inspector's keys are alerted from then on.
  EXPECT_TRUE(window_.alerted(kCtrl | kShift | kKeyRight));
  EXPECT_TRUE(window_.alerted(kCtrl | kShift | kKeyLeft));
}

TEST_F(WindowKeysTest, InspectorStepsWrapAroundWithOneLabelAtATime) {
  // From the button (the last field) right to the prompt (the first) and on
  // to the entry; then left over the prompt back to the button and on.
  KeysWindow& m = run({"Tab", "Tab", "Ctrl+3", "Ctrl+Shift+Right", "Ctrl+Shift+Right", "Ctrl+Shift+Left",
                       "Ctrl+Shift+Left", "Ctrl+Shift+Left"});
  std::vector<std::string> names;
  for (const Step& s : m.steps) {
    ASSERT_EQ(s.labels.size(), 1u) << s.key;
    EXPECT_EQ(s.labels[0].number, 5) << s.key;
    names.push_back(s.labels[0].text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"?Procesar", "?Prompt1", "?LOC:FECHADESDE", "?Prompt1", "?Procesar",
                                             "?LOC:INFORMAR"}));
  EXPECT_EQ(clipboardTexts(), names);
  // Each label stands where its control stands, 5 units a character wide.
  EXPECT_EQ(m.steps[2].labels[0], (Label{5, "?LOC:FECHADESDE", 40, 6, 75, 10, 0x00FFFF}));
}

TEST_F(WindowKeysTest, DesignerKeyPressedAgainStartsOverWithoutASecondLabel) {
  KeysWindow& m = run({"Ctrl+W", "Ctrl+Shift+Right", "Ctrl+W", "Ctrl+Shift+Right"});
  ASSERT_EQ(m.steps.size(), 4u);
  for (const Step& s : m.steps) {
    ASSERT_EQ(s.labels.size(), 1u) << s.key;
    EXPECT_EQ(s.labels[0].number, 5) << s.key;
  }
  // The second press goes on from the field the label named, not from the label.
  EXPECT_EQ(m.steps[2].labels[0].text, "?LOC:INFORMAR");
  EXPECT_EQ(m.steps[3].labels[0].text, "?Procesar");
  EXPECT_EQ(m.inspector.lastField, 4);
}

TEST_F(WindowKeysTest, InspectorPassesOverNumbersWithoutAControl) {
  registerWindowDefinitions(R"(
window TEST$GAPS "Con Huecos"
  control 1 entry use Loc:Uno
  control 3 entry use Loc:Tres
  control 6 button "&Fin" name ?Fin
end
)",
                            "window_keys_test");
  Window window("TEST$GAPS");
  KeysWindow manager(window, "Prueba:Huecos");
  ScriptedUser user;
  for (const char* k : {"Ctrl+W", "Ctrl+Shift+Right", "Ctrl+Shift+Right", "Ctrl+Shift+Left", "Ctrl+Shift+Left"})
    user.key(k);
  {
    UserScope scope(user);
    manager.Run();
  }
  EXPECT_EQ(shown(user, TranscriptEntry::Kind::Clipboard),
            (std::vector<std::string>{"?LOC:UNO", "?LOC:TRES", "?Fin", "?LOC:TRES", "?LOC:UNO"}));
}

TEST_F(WindowKeysTest, DebugKeysOpenTheDebugSettingsWindow) {
  for (const char* key : {"Ctrl+2", "Ctrl+D"}) {
    SCOPED_TRACE(key);
    resetGlobals();
    ScriptedUser user;
    // The settings window is modal: the user's next actions are its own.
    user.key(key).set("Glo:Dbg_ActivarDbg", "1").set("Glo:Dbg_NombreArchivo", "traza.log").press("&Aceptar");
    Window window("TEST$KEYS");
    KeysWindow manager(window, "Export:RECE");
    {
      UserScope scope(user);
      manager.Run();
    }
    EXPECT_EQ(shown(user, TranscriptEntry::Kind::Window),
              (std::vector<std::string>{"Ventana de Claves", "Configuración de Depuración"}));
    EXPECT_EQ(Glo_Dbg_ActivarDbg, 1);
    EXPECT_EQ(Glo_Dbg_NombreArchivo, "traza.log");
    EXPECT_TRUE(user.remaining().empty());
  }
}

TEST_F(WindowKeysTest, ReportDesignerKeyLeavesTheReportAsItFoundIt) {
  // A run in progress keeps its report open with what it printed; a report
  // that was not open is closed again afterwards.
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "report open" : "report closed");
    Report report("TEST$KEYSREPORT");
    if (running) report.print("Detail");
    Window window("TEST$KEYS");
    KeysWindow manager(window, "Informe:Claves", &report);
    ScriptedUser user;
    user.key("Ctrl+4").key("Ctrl+R");
    {
      UserScope scope(user);
      manager.Run();
    }
    EXPECT_EQ(manager.steps.size(), 2u);
    EXPECT_EQ(report.isOpen(), running);
    EXPECT_EQ(report.lines().size(), running ? 1u : 0u);
  }
}

// ---------------------------------------------------------------- in a procedure window

// A plain procedure on the same window: the skeleton calls the keys and the
// highlighter at their places.
class KeysProcedure : public PlainProcedure {
 public:
  KeysProcedure() : PlainProcedure("Prueba:Claves", "TEST$KEYS") {
    bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
    bind("Loc:Informar", VarRef::byte(Loc_Informar));
  }
  DayNumber Loc_FechaDesde = 0;
  uint8_t Loc_Informar = 0;
};

// What the window showed each time the user was asked: the focus, the
// inspector's labels, the check box's background and the drawings.
struct Moment {
  int focus;
  size_t labels;
  int32_t checkColor;
  size_t drawings;
  bool operator==(const Moment&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Moment& m) {
  return out << "focus " << m.focus << ", " << m.labels << " labels, check colour " << std::hex << m.checkColor
             << std::dec << ", " << m.drawings << " drawings";
}

class MomentUser : public ScriptedUser {
 public:
  UserAction nextAction(Window& w) override {
    if (w.name() == "TEST$KEYS") {
      size_t labels = 0;
      for (int n : w.controlNumbers()) labels += n > 4 ? 1 : 0;
      moments.push_back({w.focus(), labels, w.control(3).color, w.drawings().size()});
    }
    return ScriptedUser::nextAction(w);
  }
  std::vector<Moment> moments;
};

class WindowKeysInAProcedure : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    registerWindowDefinitions(kKeysWindows, "window_keys_test");
  }
};

TEST_F(WindowKeysInAProcedure, IdentityInspectorAndHighlightTogether) {
  MomentUser user;
  user.key("Ctrl+1").key("Tab").key("Ctrl+W").key("Ctrl+Shift+Right");
  {
    UserScope scope(user);
    runProcedureWindow<KeysProcedure>();
  }
  EXPECT_EQ(
      shown(user, TranscriptEntry::Kind::Clipboard),
      (std::vector<std::string>{"Procedimiento: Prueba:Claves - Aplicación: TOLV", "?LOC:INFORMAR", "?Procesar"}));
  std::vector<std::string> boxes;
  for (const TranscriptEntry& t : user.transcript())
    if (t.kind == TranscriptEntry::Kind::Message && t.caption == "Datos del procedimiento actual")
      boxes.push_back(t.text);
  EXPECT_EQ(boxes,
            std::vector<std::string>{"Procedimiento: Prueba:Claves - Aplicación: TOLV|(copiado al portapapeles)"});
  // The entry is highlighted when the window opens, the check box after Tab;
  // the inspector's label then takes the focus, and the highlight goes.
  EXPECT_EQ(user.moments, (std::vector<Moment>{{2, 0, kColorNone, 2},
                                               {2, 0, kColorNone, 2},
                                               {3, 0, 0xFFFFC0, 2},
                                               {5, 1, kColorNone, 0},
                                               {5, 1, kColorNone, 0}}));
}

}  // namespace
}  // namespace tolv
