// The window model: definitions, variables, keys, the scripted user and its
// transcript, timers on virtual time, the event bound, stop messages, nesting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// A small window as a procedure's would be: entries, a check box, a drop
// list, buttons with texts and keys, a hidden and a disabled control.
constexpr const char* kTestWindows = R"(
# test windows
window TEST$WINDOW "Ventana de Prueba"
  at 0 0 200 120
  alert Ctrl+1
  control 1 prompt "&Desde:" at 4 4 30 10
  control 2 entry use Loc:FechaDesde picture d6 at 40 4 50 10
  control 3 check "Informar Fechas" use Loc:Informar at 4 20 80 10
  control 4 droplist use Loc:Tipo from "STRING|INTEGER|DATE" at 4 34 80 12
  control 5 button "&Procesar" at 4 60 50 14
  control 6 button "&Salir" key Esc name ?Salir at 60 60 50 14
  control 7 button "Oculto" hidden
  control 8 button "Apagado" disabled
  control 9 string "Texto fijo"
end
window TEST$TIMED "Con Reloj"
  timer 10
  control 1 button "&Ok"
end
window TEST$OPTIONS "Opciones"
  control 1 option "Formato" use Loc:Formato
  control 2 radio "&Actual" value "1" parent 1
  control 3 radio "&Anterior" value "2" parent 1
  control 4 sheet
  control 5 tab "General" parent 4
  control 6 entry use Loc:Uno parent 5
  control 7 tab "Valores" parent 4
  control 8 entry use Loc:Dos parent 7
  control 9 button "&Salir" key Esc
end
)";

// Gives each test the same three small windows and a high event bound. Tests that need a user
// install their own ScriptedUser through a UserScope.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerWindowDefinitions(kTestWindows, "window_test");
    // Set anew before each test because one of them lowers the bound to 500.
    setEventLimit(1000000);
  }
  // Leaves no user interface installed that could point at a user from a finished test.
  void TearDown() override { setUserInterface(nullptr); }
};

// Runs a window's event loop, recording each event as a line; "&Salir"
// (control 6) closes the window, as a cancel button does.
std::vector<std::string> drain(Window& w) {
  std::vector<std::string> seen;
  while (w.accept()) {
    const Event& e = w.event();
    // A line reads code/control, with the key's name added just when the event carries a key, so a
    // window-level alert for Ctrl+1 ends in /0/Ctrl+1.
    seen.push_back(std::to_string(e.code) + "/" + std::to_string(e.control) + (e.key ? "/" + keyName(e.key) : ""));
    // close() does not end the loop at once: accept() still delivers kCloseWindow, which is why
    // that event is the last one recorded.
    if (e.code == event::kAccepted && e.control == 6) w.close();
  }
  return seen;
}

// Builds the same code/control form as drain() for the expected lists; an event with a key needs
// the key's name appended by hand.
std::string ev(int code, int control = 0) { return std::to_string(code) + "/" + std::to_string(control); }

TEST_F(WindowTest, DefinitionsKeepEveryPropertyAndLayOutControlsWithoutGeometry) {
  const WindowDefinition& d = windowDefinition("test$window");  // names are case-insensitive
  EXPECT_EQ(d.name, "TEST$WINDOW");
  EXPECT_EQ(d.caption, "Ventana de Prueba");
  ASSERT_EQ(d.controls.size(), 9u);
  // The vector is indexed by position from 0, so control 2 is at index 1.
  const Control& entry = d.controls[1];
  EXPECT_EQ(entry.kind, ControlKind::Entry);
  EXPECT_EQ(entry.use, "Loc:FechaDesde");
  // The definition gives this entry no name, so it gets one from its variable: a question mark and
  // the variable in capitals.
  EXPECT_EQ(entry.name, "?LOC:FECHADESDE");
  EXPECT_EQ(entry.picture, "d6");
  EXPECT_EQ((std::vector<int>{entry.x, entry.y, entry.width, entry.height}), (std::vector<int>{40, 4, 50, 10}));
  EXPECT_EQ(d.controls[3].rows, (std::vector<std::string>{"STRING", "INTEGER", "DATE"}));
  EXPECT_EQ(d.controls[5].key, kKeyEsc);
  EXPECT_TRUE(d.controls[6].hidden);
  EXPECT_FALSE(d.controls[7].enabled);
  EXPECT_EQ(d.alerts, std::vector<KeyCode>{ctrlKey('1')});
  EXPECT_EQ(controlTypeCode(entry.kind), 8);
  // Controls 7 to 9 have no geometry: they get one, each below the previous.
  int bottom = 0;
  for (const Control& c : d.controls) {
    EXPECT_GT(c.width, 0) << c.number;
    if (c.number >= 7) {
      EXPECT_GE(c.y, bottom) << c.number;
    }
    bottom = std::max(bottom, c.y + c.height);
  }
  // Tips, status texts and a list's rows.
  const auto shown = parseWindowDefinitions(
      "window W\n  control 1 entry use Loc:A tip \"Nro\" msg \"Nro de Tipo\"\n"
      "  control 2 list rowheight 12 gridcolor 0F0F0F0h color 0FFh\n  control 3 list\nend\n",
      "shown.win");
  ASSERT_EQ(shown.size(), 1u);
  const Control& tipped = shown[0].controls[0];
  const Control& list = shown[0].controls[1];
  const Control& plain = shown[0].controls[2];
  EXPECT_EQ(tipped.tip, "Nro");
  EXPECT_EQ(tipped.msg, "Nro de Tipo");
  EXPECT_EQ(list.rowHeight, 12);
  // The definition writes colours in hexadecimal with a closing h and a leading 0, so 0F0F0F0h is
  // read as 0xF0F0F0.
  EXPECT_EQ(list.gridColor, 0xF0F0F0);
  EXPECT_EQ(list.color, 0xFF);
  // Properties that are not given keep a recognisable default: row height 0 and kColorNone.
  EXPECT_EQ(plain.rowHeight, 0);
  EXPECT_EQ(plain.gridColor, kColorNone);
  EXPECT_EQ(plain.tip, "");
}

TEST_F(WindowTest, BadDefinitionsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"window W\n  control 1 gadget\n", "bad.win:2: unknown control kind \"gadget\""},
      {"window W\n  control 1 entry\n  control 1 button\n", "bad.win:3: control 1 given twice"},
      {"window W \"no end\n", "bad.win:1: text without its closing quote"},
      {"window W\n  control 1 button at 1 2 3\n", "bad.win:2: \"at\" needs x, y, width and height"},
      {"window W\n  control 1 button use\n", "bad.win:2: \"use\" needs a value"},
      {"window W\n  control 1 button key Ctrl+Foo\n", "bad.win:2: unknown key \"Ctrl+Foo\""},
      {"control 1 button\n", "bad.win:1: \"control\" outside a window"},
      {"window W\n  control 2 entry colour 1FFFFFFh\n", "bad.win:2: colour out of range: 1FFFFFFh"},
      {"window W\n  control 2 list rowheight -3\n", "bad.win:2: a negative row height"},
      {"window W\n  control 2 entry tip\n", "bad.win:2: \"tip\" needs a value"},
  };
  for (const auto& c : cases) {
    try {
      parseWindowDefinitions(c.text, "bad.win");
      // Reached when the parser accepts the bad text. It records the failure and the loop goes on,
      // so one run reports every case that goes wrong.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DefinitionError& e) {
      // Compares just the start of the message, as long as the expected text, so the parser may
      // add detail after it.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message) << e.what();
    }
  }
  // Asking for an unknown window raises the same exception type as a malformed definition, so
  // callers need a single handler.
  EXPECT_THROW(windowDefinition("NO$SUCH$WINDOW"), DefinitionError);
}

TEST_F(WindowTest, EveryCompiledDefinitionParsesAndTheProgressWindowIsThere) {
  // Reading all of them also proves that no resource file is broken.
  std::vector<std::string> names = windowDefinitionNames();
  for (const auto& n : names) EXPECT_NO_THROW(windowDefinition(n)) << n;
  const WindowDefinition& rece = windowDefinition("P180$PROGRESSWINDOW");
  EXPECT_EQ(rece.caption, "Exportación Régimen de Emisión de Cbtes. Electrónicos");
  Window w("P180$PROGRESSWINDOW");
  // A control can be looked up by its name or by its variable. Both lead to the number that the
  // event loop compares against.
  EXPECT_EQ(w.resolveControl("?Pause"), 23);
  EXPECT_EQ(w.resolveControl("?Progress:Cancel"), 24);
  EXPECT_EQ(w.resolveControl("Loc:FechaDesde"), 7);
  EXPECT_EQ(w.control(19).kind, ControlKind::Progress);
}

TEST_F(WindowTest, AResourceFolderIsReadAheadOfTheCompiledDefinitions) {
  // The process id in the folder's name keeps test processes running at the same time from writing
  // into each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tolv_window_resources_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "windows");
  ASSERT_EQ(writeFileBytes((dir / "windows" / "P180_PROGRESSWINDOW.win").string(),
                           "window P180$PROGRESSWINDOW \"Probando\"\n  control 1 button \"&Ok\"\nend\n"),
            0);
  setResourceFolder(dir.string());
  // The same window name now has two definitions, and the one from the folder wins.
  EXPECT_EQ(windowDefinition("P180$PROGRESSWINDOW").caption, "Probando");
  // The broken file defines a different window. The lookup below still has to fail, so one bad
  // file in the folder is not passed over in silence.
  ASSERT_EQ(writeFileBytes((dir / "windows" / "ROTA.win").string(), "window ROTA\n  control x entry\n"), 0);
  // Setting the same folder again is what makes the added file count. The call stands outside the
  // try block, so the error has to come from the lookup and not from here.
  setResourceFolder(dir.string());  // read again
  try {
    windowDefinition("P180$PROGRESSWINDOW");
    ADD_FAILURE() << "a broken file was accepted";
  } catch (const DefinitionError& e) {
    // Searches inside the message because the folder's path comes before the file name.
    EXPECT_NE(std::string(e.what()).find("ROTA.win:2: expected a control number"), std::string::npos) << e.what();
  }
  // The folder setting outlasts a single lookup, so it is changed before the files are deleted;
  // the compiled caption must then be back.
  setResourceFolder("");
  EXPECT_EQ(windowDefinition("P180$PROGRESSWINDOW").caption, "Exportación Régimen de Emisión de Cbtes. Electrónicos");
  std::filesystem::remove_all(dir);
}

TEST(VarRefTest, ValuesAreSetAsAPersonTypesThem) {
  DayNumber d = 0;
  // The VarRef holds a reference and no value of its own: setText() writes into d, and a later
  // assignment to d shows in formatted(). The variable therefore has to outlive it.
  VarRef date = VarRef::date(d);
  // A date may come as year-month-day, as day/month/year or as the bare day number, with blanks
  // around it ignored. 1801-01-01 is day 4, so day 0 falls on 1800-12-28.
  struct DateCase {
    const char* text;
    DayNumber expected;
  } dates[] = {{"2000-01-01", 72687}, {"01/01/2000", 72687}, {"72688", 72688}, {"", 0}, {" 1801-01-01 ", 4}};
  for (const auto& c : dates) {
    date.setText(c.text);
    EXPECT_EQ(d, c.expected) << c.text;
  }
  // Refused are days and months that do not exist, words, and 2024-1-5, whose month and day lack
  // their leading zeros.
  for (const char* bad : {"2024-02-30", "31/13/2024", "ayer", "2024-1-5"}) EXPECT_THROW(date.setText(bad), std::invalid_argument) << bad;
  // Assigned directly, because the loops above left another value in d.
  d = 72687;
  EXPECT_EQ(date.formatted("d6"), " 1/01/2000");  // the picture's own form
  EXPECT_EQ(date.formatted(""), "01/01/2000");
  // toText() gives the stored number and not a date, a form that setText() also accepts.
  EXPECT_EQ(date.toText(), "72687");

  Decimal amount(15, 2);
  VarRef dec = VarRef::decimal(amount);
  dec.setText("12.345");
  EXPECT_EQ(amount.toString(), "12.35");  // rounded to the declared scale, half away from zero
  dec.setText("-0.005");
  EXPECT_EQ(amount.toString(), "-0.01");
  // The decimal sign is a point; a comma is refused and not taken as a separator.
  EXPECT_THROW(dec.setText("1,5"), std::invalid_argument);

  uint8_t flag = 0;
  VarRef byte = VarRef::byte(flag);
  byte.setText("258");
  EXPECT_EQ(flag, 2);  // BYTE wraps as the runtime's assignment does
  byte.setText("-2.7");
  // -2 + 256 = 254. Rounding to -3 first would have given 253.
  EXPECT_EQ(flag, 254);  // cut toward zero first: -2

  std::string name;
  VarRef text = VarRef::text(name, 5);
  text.setText("Añoranzas");
  EXPECT_EQ(name, "Añora");  // five characters, not five bytes

  TimeNumber t = 0;
  VarRef time = VarRef::time(t);
  time.setText("10:30");
  EXPECT_EQ(t, makeTime(10, 30, 0));
  EXPECT_THROW(time.setText("25:00"), std::invalid_argument);
}

TEST(KeysTest, NamesAndCodesAgree) {
  // The low byte is the key and the next one its modifiers: 0x100 for Shift, 0x200 for Ctrl.
  // Ctrl+Shift+Right is thus 0x200 + 0x100 + 0x27 = 0x327. Letters use their capital's code, so
  // ctrl+i is 0x249.
  struct Case {
    const char* name;
    KeyCode code;
  } cases[] = {{"Ctrl+1", 0x231},  {"ctrl+i", 0x249},         {"Ctrl+2", 0x232},   {"Ctrl+D", 0x244},
               {"Ctrl+W", 0x257},  {"Ctrl+Shift+Right", 0x327}, {"Ctrl+Shift+Left", 0x325},
               {"F3", 0x72},       {"Shift+Tab", 0x109},       {"Esc", 0x1B},       {"Enter", 0x0D},
               {"F10", 0x79},      {"Ctrl+4", 0x234},          {"Ctrl+R", 0x252}};
  for (const auto& c : cases) {
    EXPECT_EQ(parseKey(c.name), c.code) << c.name;
    // The way back is compared by code and not by name, since parseKey() ignores case and
    // keyName() has one spelling of its own.
    EXPECT_EQ(parseKey(keyName(c.code)), c.code) << keyName(c.code);
  }
  EXPECT_EQ(keyName(0x231), "Ctrl+1");
  EXPECT_THROW(parseKey("Ctrl+"), std::invalid_argument);
  EXPECT_THROW(parseKey("Hyper+X"), std::invalid_argument);
}

TEST_F(WindowTest, TheScriptedUserTypesPressesAndLeavesAsEscDoes) {
  ScriptedUser user;
  // The script names controls in several ways: by variable, by button text without the ampersand
  // and in small letters, and by number.
  user.set("Loc:FechaDesde", "2024-01-31").press("procesar").key("Ctrl+1").press(3).set("Loc:Tipo", "DATE");
  UserScope scope(user);
  DayNumber desde = 0;
  uint8_t informar = 0;
  std::string tipo;
  Window w("TEST$WINDOW");
  // Binding ties the definition's variable name to a local variable. Values the user enters in the
  // window arrive there.
  w.bind("Loc:FechaDesde", VarRef::date(desde));
  w.bind("Loc:Informar", VarRef::byte(informar));
  w.bind("Loc:Tipo", VarRef::text(tipo, 10));
  w.open();
  // Control 1 is a prompt and is passed over, so the entry after it starts with the focus.
  EXPECT_EQ(w.focus(), 2);  // the first control that takes the focus
  std::vector<std::string> seen = drain(w);
  // Moving to another control gives kSelected before its kAccepted, and choosing a row in the drop
  // list puts kNewSelection between the two.
  std::vector<std::string> expected = {
      ev(event::kOpenWindow), ev(event::kGainFocus), ev(event::kSelected, 2),
      ev(event::kAccepted, 2),                               // the date typed into control 2 (already focused)
      ev(event::kSelected, 5), ev(event::kAccepted, 5),      // "&Procesar" pressed by its text
      std::to_string(event::kAlertKey) + "/0/Ctrl+1",        // alerted on the window: a window event
      ev(event::kSelected, 3), ev(event::kAccepted, 3),      // the check box ticked
      ev(event::kSelected, 4), ev(event::kNewSelection, 4), ev(event::kAccepted, 4),
      ev(event::kSelected, 6), ev(event::kAccepted, 6),      // nothing left: Esc presses the Esc button
      ev(event::kCloseWindow),
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(w.isClosed());
  // From 2000-01-01 it is 24 years of 365 days, 6 leap days and 30 days of January: 8760 + 6 + 30
  // = 8796.
  EXPECT_EQ(desde, 72687 + 8796);  // 2024-01-31
  EXPECT_EQ(informar, 1);
  EXPECT_EQ(tipo, "DATE");
  // Rows count from 1, so DATE, the third in STRING|INTEGER|DATE, is 3.
  EXPECT_EQ(w.control(4).selected, 3);
  EXPECT_EQ(w.contents(2), "31/01/2024");
  // The transcript holds what the program showed, here the opened window. The user's own key
  // presses and entries are not in it.
  EXPECT_EQ(user.printTranscript(), "window: Ventana de Prueba\n");
}

TEST_F(WindowTest, ScriptsFailClearlyOnControlsAPersonCannotUse) {
  struct Case {
    const char* control;
    const char* message;
  } cases[] = {
      {"Oculto", "control 7 \"Oculto\" of window TEST$WINDOW is hidden"},
      {"8", "control 8 \"Apagado\" of window TEST$WINDOW is disabled"},
      {"Texto fijo", "control 9 \"Texto fijo\" of window TEST$WINDOW is not a control a person can press"},
      {"&Nada", "window TEST$WINDOW (Ventana de Prueba) has no control \"&Nada\""},
  };
  for (const auto& c : cases) {
    ScriptedUser user;
    // press() just queues the action. The control is looked up when accept() reaches it, so the
    // error comes out of drain().
    user.press(c.control);
    UserScope scope(user);
    Window w("TEST$WINDOW");
    try {
      drain(w);
      ADD_FAILURE() << c.control;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  ScriptedUser user;
  // A day that does not exist. The value's refusal reaches the test as a ScriptError, like the
  // other mistakes in a script.
  user.set("Loc:FechaDesde", "31/02/2024");
  UserScope scope(user);
  DayNumber desde = 0;
  Window w("TEST$WINDOW");
  w.bind("Loc:FechaDesde", VarRef::date(desde));
  EXPECT_THROW(drain(w), ScriptError);
}

TEST_F(WindowTest, MessageBoxesTakeTheAnswerAtTheHeadOfTheScriptOrTheirDefault) {
  ScriptedUser user;
  // The window passes over the answers; each box takes the one at the head.
  user.answer(2).press("&Procesar").answer(3);
  UserScope scope(user);
  Window w("TEST$WINDOW");
  std::vector<int> answers;
  // The press opens all three boxes in turn: the first takes 2, the second takes 3, and the third
  // finds the script empty. Then Esc presses control 6, which ends the loop.
  while (w.accept()) {
    if (w.event().code == event::kAccepted && w.event().control == 6) w.close();
    if (w.event().code == event::kAccepted && w.event().control == 5) {
      answers.push_back(message("¿Abrir el archivo?|||Archivo Generado: X.txt", "Apertura de Archivo",
                                MessageIcon::Question, "&Abrir Archivo|&Mostrar en Carpeta|Ca&ncelar", 3));
      // The scripted 3 goes ahead of the default button 1. Answers are button numbers counted from
      // 1.
      answers.push_back(message("Segundo", "Aviso", MessageIcon::Information, "&A|&B|&C", 1));
      answers.push_back(message("Tercero", "Aviso", MessageIcon::Exclamation, kButtonsYesNo, 2));  // default
    }
  }
  EXPECT_EQ(answers, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(user.printTranscript(),
            "window: Ventana de Prueba\n"
            "message: Apertura de Archivo: ¿Abrir el archivo?|||Archivo Generado: X.txt -> 2\n"
            "message: Aviso: Segundo -> 3\n"
            "message: Aviso: Tercero -> 2\n");
  // An ASSERT, because the lines below index into the transcript. Entry 0 is the window, so the
  // first box is entry 1.
  ASSERT_EQ(user.transcript().size(), 4u);
  EXPECT_EQ(user.transcript()[1].icon, MessageIcon::Question);
  EXPECT_EQ(user.transcript()[1].buttons.size(), 3u);
  EXPECT_TRUE(user.remaining().empty());

  ScriptedUser wrong;
  wrong.answer(4);
  // The inner scope takes over from the first one, which is still alive, so the box below asks
  // this user.
  UserScope scope2(wrong);
  // Button 4 does not exist in a box with two buttons; the script fails and no default is taken in
  // its place.
  EXPECT_THROW(message("x", "Caja", MessageIcon::None, "&A|&B"), ScriptError);
}

TEST_F(WindowTest, ClipboardShellFilesAndPickersAreRecordedInTheHostsForm) {
  ScriptedUser user;
  user.file("/tmp/padron.txt").pickRow("7").pickRow("9").pickRow("3");
  UserScope scope(user);
  setClipboard("Procedimiento: Export:RECE - Aplicación: TOLV");
  EXPECT_EQ(clipboard(), "Procedimiento: Export:RECE - Aplicación: TOLV");
  // As with the Windows call, a result above 32 means success. The transcript keeps the verb and
  // the file and leaves out the other two arguments.
  EXPECT_GT(shellExecute("Open", "/tmp/T/Norvalis/Facturas_Autorizacion.txt", " ", "."), 32);
  EXPECT_EQ(fileDialog(FileDialog{"Elegir Padrón", "*.txt", "", false, false}), std::optional<std::string>("/tmp/padron.txt"));
  PickAnswer tags = pick(PickRequest{"CBTES_TIPOS_ELEGIRCONTAG", "", true});  // takes every pick at the head
  EXPECT_EQ(tags.ids, (std::vector<std::string>{"7", "9", "3"}));
  // With no pick left the request counts as cancelled and chosen is false. It still gets a
  // transcript line, with nothing after the arrow.
  PickAnswer none = pick(PickRequest{"CLIENTES_ELEGIR", "", false});
  EXPECT_FALSE(none.chosen);
  EXPECT_FALSE(fileDialog(FileDialog{"Otro", "", "", false, false}).has_value());
  EXPECT_EQ(user.printTranscript(),
            "clipboard: Procedimiento: Export:RECE - Aplicación: TOLV\n"
            "shell: Open /tmp/T/Norvalis/Facturas_Autorizacion.txt\n"
            "file: Elegir Padrón -> /tmp/padron.txt\n"
            "pick: CBTES_TIPOS_ELEGIRCONTAG -> 7,9,3\n"
            "pick: CLIENTES_ELEGIR -> \n"
            "file: Otro -> \n");
}

TEST_F(WindowTest, ARunningTimerFiresOnVirtualTimeOnlyWhenTheScriptHasNothingForTheWindow) {
  ScriptedUser user;
  user.wait(2).press("&Ok");
  UserScope scope(user);
  Window w("TEST$TIMED");
  int timers = 0, timersBeforeOk = -1;
  while (w.accept()) {
    // The count goes up on timer events alone, because the && stops before ++timers otherwise.
    // Switching the timer off at 5 lets the loop end: while it runs, the window gets ticks until
    // the event bound is reached.
    if (w.event().code == event::kTimer && ++timers == 5) w.setTimer(0);  // then the user leaves
    if (w.event().code == event::kAccepted) timersBeforeOk = timers;
  }
  // The -1 it starts from would show that the button was never pressed.
  EXPECT_EQ(timersBeforeOk, 2);  // the user waited two ticks, then pressed
  EXPECT_EQ(timers, 5);
  // Five ticks at the window's interval of 10. Virtual time moves with the ticks and not with the
  // clock, so the test does not wait.
  EXPECT_EQ(w.virtualTime(), 50);
}

TEST_F(WindowTest, ALoopThatNeverEndsFailsAfterTheBound) {
  // The body counts through a reference because it leaves by an exception and could not return its
  // count.
  struct Loop {
    const char* what;
    std::function<void(long&)> body;  // counts each step it takes
  } loops[] = {
      {"a timer that runs forever",
       [](long& taken) {
         Window w("TEST$TIMED");
         while (w.accept()) ++taken;
       }},
      // As the export writer retries a delete: the script gives no answer,
      // so every box gets its default button, "&Reintentar".
      {"a box asked again while it is answered retry",
       [](long& taken) {
         // No window is open here, so message boxes have to count toward the bound as well. Button
         // 1 is the default and also the answer that repeats the loop.
         while (message("No se pudo eliminar", "Error", MessageIcon::Information, "&Reintentar|&Cancelar", 1) == 1)
           ++taken;
       }},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.what);
    ScriptedUser user;
    UserScope scope(user);
    // Set inside the loop, so each case starts with the full 500. The second reaches 500 too,
    // which shows that the first one's steps are not carried over.
    setEventLimit(500);
    long taken = 0;
    EXPECT_THROW(loop.body(taken), EventLimitExceeded);
    // Exactly 500 steps get through and the next one throws. For the window that includes its
    // opening events, not just the ticks.
    EXPECT_EQ(taken, 500);
  }
}

TEST_F(WindowTest, TheStopMessageUnwindsToTheEntryAndClosesTheWindowsOnTheWay) {
  ScriptedUser user;
  user.press("&Procesar");
  UserScope scope(user);
  bool after = false;
  // runProcedure() tells the two endings apart: false when stop() broke the procedure off, true
  // when it returned normally.
  bool returned = runProcedure([&] {
    Window outer("TEST$WINDOW");
    while (outer.accept())
      if (outer.event().code == event::kAccepted) {
        Window inner("TEST$TIMED");
        // Opened by hand because no accept() runs on this window.
        inner.open();
        EXPECT_EQ(topWindow(), &inner);
        // Does not return. It unwinds through both windows, so the outer loop ends and after stays
        // false.
        stop("Error en la cola: 08");
      }
    after = true;
  });
  EXPECT_FALSE(returned);
  EXPECT_FALSE(after);
  // Both windows were taken off the stack by the unwinding, the inner one first.
  EXPECT_EQ(topWindow(), nullptr);
  EXPECT_EQ(user.printTranscript(), "window: Ventana de Prueba\nwindow: Con Reloj\nstop: Error en la cola: 08\n");
  // A procedure can run normally after another one was stopped.
  EXPECT_TRUE(runProcedure([] {}));
}

TEST_F(WindowTest, AModalWindowTakesTheNextActionsAndTheOuterGoesOnAfterIt) {
  ScriptedUser user;
  // One script serves both windows: each action goes to the window whose accept() is running, so
  // the second press lands in the inner window.
  user.press("&Procesar").press("&Ok").press("&Salir");
  UserScope scope(user);
  Window outer("TEST$WINDOW");
  std::vector<std::string> order;
  while (outer.accept()) {
    if (outer.event().code != event::kAccepted) continue;
    order.push_back("outer " + std::to_string(outer.event().control));
    if (outer.event().control == 5) {
      Window inner("TEST$TIMED");
      // With the timer off, no ticks come between the script's actions.
      inner.setTimer(0);
      while (inner.accept())
        if (inner.event().code == event::kAccepted) {
          order.push_back("inner " + std::to_string(inner.event().control));
          inner.close();
        }
      // The inner object still exists at this point, so closing it is enough to bring the outer
      // window back to the top.
      EXPECT_EQ(topWindow(), &outer);
    }
    // Each window keeps its own event. After the inner loop the outer one still holds control 5,
    // so it stays open until its own button is pressed.
    if (outer.event().control == 6) outer.close();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"outer 5", "inner 1", "outer 6"}));
}

TEST_F(WindowTest, KeysAlertedOnAControlArriveAsFieldEventsAndPressKeyIsTyped) {
  ScriptedUser user;
  user.key("Down").key("Tab").key("Enter");
  UserScope scope(user);
  Window w("TEST$WINDOW");
  // Alerted on control 2, so the event carries that number, while a key alerted on the whole
  // window comes with control 0.
  w.alertOn(2, 253, kKeyDown);
  std::vector<std::string> seen;
  while (w.accept()) {
    const Event& e = w.event();
    if (e.code == event::kAlertKey) {
      seen.push_back("alert " + std::to_string(e.control) + " " + keyName(e.key));
      // This Tab is handled before the script's next key: it moves the focus from 2 to 3, and the
      // script's own Tab then moves it from 3 to 4.
      w.pressKey(kKeyTab);  // as the tab-order object does
    }
    if (e.code == event::kSelected) seen.push_back("selected " + std::to_string(e.control));
    if (e.code == event::kAccepted) seen.push_back("accepted " + std::to_string(e.control));
    if (e.code == event::kAccepted && e.control == 6) w.close();
  }
  // Enter on the drop list presses nothing (the window has no default
  // button); with the script done, Esc presses "&Salir".
  EXPECT_EQ(seen, (std::vector<std::string>{"selected 2", "alert 2 Down", "selected 3", "selected 4", "selected 6",
                                            "accepted 6"}));
}

TEST_F(WindowTest, OptionsAreSetThroughTheirRadiosAndTabsShowTheirControls) {
  ScriptedUser user;
  // Setting the option's variable and pressing a radio button come to the same thing: kAccepted
  // arrives on option 1, not on the radio, and the variable takes the radio's value.
  user.set("Loc:Formato", "2").press("Valores").press("&Actual");
  UserScope scope(user);
  std::string formato, uno, dos;
  Window w("TEST$OPTIONS");
  w.bind("Loc:Formato", VarRef::text(formato, 1));
  w.bind("Loc:Uno", VarRef::text(uno));
  w.bind("Loc:Dos", VarRef::text(dos));
  EXPECT_TRUE(w.isVisible(6));
  EXPECT_FALSE(w.isVisible(8));  // on the tab not shown
  // Control 8 lies on the tab not shown, so the order goes from 6 straight to the button.
  EXPECT_EQ(w.nextInTabOrder(6), 9);
  EXPECT_EQ(w.nextInTabOrder(9), 2);  // wraps around
  // The second argument turns the direction round, and the wrap works backwards too.
  EXPECT_EQ(w.nextInTabOrder(2, -1), 9);
  std::vector<std::string> seen;
  std::vector<std::string> values;
  while (w.accept()) {
    const Event& e = w.event();
    if (e.code == event::kAccepted || e.code == event::kTabChanging || e.code == event::kNewSelection) {
      seen.push_back(ev(e.code, e.control));
      // Recorded during the event, which shows that the variable already has its new value when
      // kAccepted arrives.
      values.push_back(formato);
    }
    if (e.code == event::kAccepted && e.control == 9) w.close();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{ev(event::kAccepted, 1), ev(event::kTabChanging, 4),
                                            ev(event::kNewSelection, 4), ev(event::kAccepted, 1),
                                            ev(event::kAccepted, 9)}));
  EXPECT_EQ(values, (std::vector<std::string>{"2", "2", "2", "1", "1"}));
  // Pressing the tab's text swapped the two entries' visibility and left the variables alone.
  EXPECT_TRUE(w.isVisible(8));
  EXPECT_FALSE(w.isVisible(6));
}

TEST_F(WindowTest, TheDrawingLayerKeepsWhatIsStillVisible) {
  Window w("TEST$WINDOW");
  w.setPenColor(0xFF8000);
  w.drawBox(38, 2, 54, 14, 0xFF8000);
  w.setFontColor(0x808080);
  w.drawText(32, 4, "»");
  w.drawBox(100, 100, 5, 5, 0);
  ASSERT_EQ(w.drawings().size(), 3u);
  // A drawing keeps the colour that was set when it was drawn, so a later colour change does not
  // touch it.
  EXPECT_EQ(w.drawings()[0].penColor, 0xFF8000);
  EXPECT_EQ(w.drawings()[1].fontColor, 0x808080);
  // For control 2 at 40 4 50 10 this gives 32, 2, 66 and 14. The area reaches to x 98 and y 16,
  // which takes in the first box and the text but not the box at 100, 100.
  w.blank(32, 2, 66, 14);  // the highlighter's erased area: x - 8, y - 2, w + 16, h + 4
  ASSERT_EQ(w.drawings().size(), 1u);
  EXPECT_EQ(w.drawings()[0].x, 100);
}

TEST_F(WindowTest, ControlsAreFoundByNumberNameVariableOrText) {
  Window w("TEST$WINDOW");
  struct Case {
    const char* ref;
    int number;
  } cases[] = {{"5", 5},           {"&Procesar", 5}, {"procesar", 5}, {"?Salir", 6}, {"salir", 6},
               {"Loc:FechaDesde", 2}, {"?loc:fechadesde", 2}, {"42", 0}, {"Nada", 0}};
  // A reference that matches nothing gives 0 and no exception, so callers have to check for 0.
  for (const auto& c : cases) EXPECT_EQ(w.resolveControl(c.ref), c.number) << c.ref;
  Control label;
  label.kind = ControlKind::String;
  // The text equals control 2's name on purpose: a created control may show such a text without
  // being taken for that control.
  label.text = "?LOC:FECHADESDE";
  int n = w.createControl(label);
  // The new control gets the number after the highest one, 9.
  EXPECT_EQ(n, 10);
  // A copy of a control that the window already has is refused.
  EXPECT_THROW(w.createControl(w.control(2)), std::invalid_argument);
  w.destroyControl(n);
  // find() and control() differ for a missing number: the first returns null, the second throws.
  EXPECT_EQ(w.find(n), nullptr);
  EXPECT_THROW(w.control(n), std::out_of_range);
}

}  // namespace
}  // namespace tolv
