// Window customisation (global, group and user changes applied when a window
// opens) and the window designer (recording the window's controls, the
// designer's own thread).
#include "frame/skeleton/window_customisation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/datalib_designers.h"
#include "platform/dictionary/seg_useringroup.h"
#include "platform/dictionary/xventanas.h"
#include "platform/dictionary/xventanas_items.h"
#include "platform/dictionary/xventanas_items_users.h"
#include "platform/runtime.h"
#include "tests/frame/service_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace {

// Six controls: four named ones (a prompt, an entry, a check box, a button)
// and two fixed texts without a field name.
constexpr const char* kCustomWindows = R"(
window TEST$CUSTOM "Ventana Original"
  at 0 0 200 120
  font "Microsoft Sans Serif" 8
  control 1 prompt "&Nombre:" name ?Prompt1 at 4 4 30 10
  control 2 entry use Loc:Nombre at 40 6 50 10
  control 3 check "Informar" use Loc:Informar at 4 20 80 10
  control 4 button "&Procesar" name ?Procesar at 12 60 50 14 fontcolor 0FFh color 0FF00h style 700
  control 5 string "Sin nombre" at 4 80 50 10
  control 6 string "Otro sin nombre" at 4 92 50 10
end
)";

// The id the rows are stored under. It is passed in separately from the window's own name,
// TEST$CUSTOM.
constexpr const char* kProcedure = "Export:RECE";

// One stored change of a control, at any level.
struct Change {
  // Tests write these names in either case: "?PROCESAR" reaches the control defined as ?Procesar.
  // A control without a name of its own goes by its variable, as in ?LOC:NOMBRE.
  std::string name = "";
  bool content = true;     // Flag_Modif
  bool position = false;   // Flag_Modif_Pos
  std::string modes = "S";  // A insert, C change, B delete, V view, S always
  std::string text = "";
  bool hidden = false, required = false, disabled = false;
  int x = 0, y = 0, width = 0, height = 0;
  std::string justification = "";
  std::string defaultValue = "";
};

// A template because the global table and the one for groups and users have different record types
// with the same column names. The key columns are left to the caller, which must set them as well.
template <class Row>
void fill(Row& row, const Change& c) {
  row.Nombre = c.name;
  row.Flag_Modif = c.content;
  row.Flag_Modif_Pos = c.position;
  // Turns the letters of modes into separate flags: "AV" sets Modo_Alta and Modo_Ver to 1 and the
  // other three to 0.
  auto has = [&](char m) -> uint8_t { return c.modes.find(m) != std::string::npos ? 1 : 0; };
  row.Modo_Alta = has('A');
  row.Modo_Cambio = has('C');
  row.Modo_Baja = has('B');
  row.Modo_Ver = has('V');
  row.Modo_Siempre = has('S');
  row.Texto = c.text;
  row.Oculto = c.hidden;
  row.Requerido = c.required;
  row.Deshabilitado = c.disabled;
  row.Pos_X = c.x;
  row.Pos_Y = c.y;
  row.Ancho = c.width;
  row.Alto = c.height;
  row.Justificacion = c.justification;
  row.Valor_Defecto = c.defaultValue;
}

class WindowCustomisation : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // An error handler an earlier test bound to this thread's managers may be gone.
    bindTableManagers(nullptr);
    registerWindowDefinitions(kCustomWindows, "window_customisation_test");
    clearDesignerStarts();
  }
  void TearDown() override {
    // Designer threads may still be running when a test body ends, so they are joined before the
    // base fixture is taken down.
    JoinWindowDesigners();
    ServiceTest::TearDown();
  }

  // Stores the window's own row. Tests that expect a change need it, since control rows have no
  // effect without it.
  static void addWindow(std::string_view id = kProcedure, std::string_view title = "Título Cambiado") {
    ASSERT_EQ(ACCESS_XVENTANAS.Open(), 0);
    ACCESS_XVENTANAS.Clear();
    XVEN.Id_Ventana = std::string(id);
    XVEN.Titulo = std::string(title);
    ASSERT_EQ(ACCESS_XVENTANAS.Insert(), 0);
    ACCESS_XVENTANAS.Close();
  }
  // Stores a change that holds for everybody. The buffer is cleared first because fill leaves some
  // columns untouched, such as the control number.
  static void addGlobal(const Change& c, std::string_view id = kProcedure) {
    ASSERT_EQ(ACCESS_XVENTANAS_ITEMS.Open(), 0);
    ACCESS_XVENTANAS_ITEMS.Clear();
    XVENI.Id_Ventana = std::string(id);
    fill(XVENI, c);
    ASSERT_EQ(ACCESS_XVENTANAS_ITEMS.Insert(), 0);
    ACCESS_XVENTANAS_ITEMS.Close();
  }
  // A change for a group or a user: both are numbers of the same column.
  static void addFor(int16_t number, const Change& c, std::string_view id = kProcedure) {
    ASSERT_EQ(ACCESS_XVENTANAS_ITEMS_USERS.Open(), 0);
    ACCESS_XVENTANAS_ITEMS_USERS.Clear();
    XVENU.Id_Ventana = std::string(id);
    XVENU.Id_Usuario = number;
    fill(XVENU, c);
    ASSERT_EQ(ACCESS_XVENTANAS_ITEMS_USERS.Insert(), 0);
    ACCESS_XVENTANAS_ITEMS_USERS.Close();
  }
  // Puts a user in a group, so that rows stored under the group's number reach that user too.
  static void addMember(int16_t user, int16_t group) {
    ASSERT_EQ(ACCESS_SEG_USERINGROUP.Open(), 0);
    ACCESS_SEG_USERINGROUP.Clear();
    SUIG.UserNo = user;
    SUIG.UGrpNo = group;
    ASSERT_EQ(ACCESS_SEG_USERINGROUP.Insert(), 0);
    ACCESS_SEG_USERINGROUP.Close();
  }

  // The test window, initialised as a procedure's window manager does, with
  // its two variables bound.
  struct Opened {
    // The order of these members matters. The variables come before the window bound to them, and
    // the window before the manager that refers to it. Construction follows that order and
    // destruction reverses it, so nothing outlives what it points to.
    std::string Loc_Nombre = "valor previo";
    uint8_t Loc_Informar = 0;
    Window window{"TEST$CUSTOM"};
    WindowManager manager{window};
    Opened() {
      window.bind("Loc:Nombre", VarRef::text(Loc_Nombre, 30));
      window.bind("Loc:Informar", VarRef::byte(Loc_Informar));
      // Comes after the binding, so the manager starts on a window whose variables are already in
      // place.
      manager.Init();
    }
  };

  // Opens the window and applies the customisation for the current user.
  static void apply(Opened& w, int request = 0, std::string_view id = kProcedure) {
    // Covers the whole range of the window's fields; the test of the range limits calls the
    // function directly with a narrower one.
    ApplyWindowCustomisation(w.manager, request, w.manager.FirstField, w.manager.LastField, id);
  }

};

TEST_F(WindowCustomisation, WithoutAWindowRowNothingChanges) {
  // Even a stored control change waits for the window's own row.
  addGlobal({.name = "?PROCESAR", .text = "Otro", .hidden = true});
  Opened w;
  apply(w);
  EXPECT_EQ(w.window.caption(), "Ventana Original");
  const Control& c = w.window.control(4);
  EXPECT_EQ(c.text, "&Procesar");
  EXPECT_FALSE(c.hidden);
  EXPECT_EQ(c.x, 12);
  EXPECT_EQ(w.Loc_Nombre, "valor previo");
}

TEST_F(WindowCustomisation, GlobalChangesSetTextStatesAndPlaces) {
  addWindow();
  addGlobal({.name = "?Prompt1", .text = "&Apellido:"});
  addGlobal({.name = "?LOC:NOMBRE", .required = true});
  addGlobal({.name = "?LOC:INFORMAR", .disabled = true});
  // Text is given although content is off, to show that the position switch alone does not let it
  // through.
  addGlobal({.name = "?PROCESAR", .content = false, .position = true, .text = "no se aplica", .x = 100,
             .y = 90, .width = 70, .height = 20, .justification = "R"});
  Opened w;
  apply(w);
  EXPECT_EQ(w.window.caption(), "Título Cambiado");
  EXPECT_EQ(w.window.text(1), "&Apellido:");
  EXPECT_TRUE(w.window.control(2).required);
  EXPECT_FALSE(w.window.control(3).enabled);
  // Only the position change of the button is switched on.
  const Control& button = w.window.control(4);
  EXPECT_EQ(button.text, "&Procesar");
  EXPECT_EQ((std::vector<int>{button.x, button.y, button.width, button.height}),
            (std::vector<int>{100, 90, 70, 20}));
  EXPECT_EQ(button.justification, Justification::Right);
  // A content change sets the text also when it is blank.
  EXPECT_EQ(w.window.text(3), "");
}

// A justification letter that is not recognised must not stop the rest of the position change.
TEST_F(WindowCustomisation, AnUnknownJustificationMovesTheControlButKeepsItsAlignment) {
  addWindow();
  addGlobal({.name = "?PROCESAR", .content = false, .position = true, .x = 5, .y = 6, .width = 7, .height = 8,
             .justification = "X"});
  Opened w;
  // Set before the changes are applied, so that a fallback to some default alignment would show
  // up.
  w.window.control(4).justification = Justification::Centre;
  apply(w);
  EXPECT_EQ(w.window.control(4).x, 5);
  EXPECT_EQ(w.window.control(4).height, 8);
  EXPECT_EQ(w.window.control(4).justification, Justification::Centre);
}

TEST_F(WindowCustomisation, UserLevelComesLastAndHoldsForThatUserOnly) {
  addWindow();
  addGlobal({.name = "?PROCESAR", .hidden = true});
  // The text has to be repeated here: a content change writes its text even when blank, and the
  // button would lose its caption.
  addFor(1, {.name = "?PROCESAR", .text = "&Procesar", .hidden = false});
  for (int32_t user : {1, 2}) {
    SCOPED_TRACE(user);
    Security.SetUserNumber(user);
    Opened w;
    apply(w);
    // Both users get the global change that hides the button. User 1's own row is applied after it
    // and shows the button again; user 2 has no such row.
    EXPECT_EQ(w.window.isVisible(4), user == 1);
  }
}

TEST_F(WindowCustomisation, AGroupChangeHoldsForItsMembersAndGivesWayToTheUser) {
  addWindow();
  addMember(1, 10);
  addMember(3, 10);
  addFor(10, {.name = "?PROCESAR", .text = "Del grupo"});
  addFor(10, {.name = "?Prompt1", .text = "Prompt del grupo"});
  // Competes with the group's row for the same control, and only for user 3.
  addFor(3, {.name = "?Prompt1", .text = "Prompt del usuario"});
  struct Case {
    int32_t user;
    std::string button, prompt;
  };
  // User 1 belongs to the group and takes both of its texts. User 2 is in no group and sees the
  // definition. User 3 takes the button from the group, but the prompt from the user's own row,
  // which is applied later.
  for (const Case& c : {Case{1, "Del grupo", "Prompt del grupo"}, Case{2, "&Procesar", "&Nombre:"},
                        Case{3, "Del grupo", "Prompt del usuario"}}) {
    SCOPED_TRACE(c.user);
    Security.SetUserNumber(c.user);
    Opened w;
    apply(w);
    EXPECT_EQ(w.window.text(4), c.button);
    EXPECT_EQ(w.window.text(1), c.prompt);
  }
}

// No user number is set here, so the rows for user 1 and group 10 count only because the fixture
// leaves user 1 current.
TEST_F(WindowCustomisation, ContentChangesFollowTheWindowsModeExceptTheUsersOwn) {
  addWindow();
  addMember(1, 10);
  addFor(10, {.name = "?PROCESAR", .modes = "C", .text = "Solo en cambio"});
  addFor(10, {.name = "?Prompt1", .modes = "S", .text = "Siempre"});
  addGlobal({.name = "?LOC:INFORMAR", .modes = "AV", .text = "Alta o ver"});
  // Marked for delete mode only, yet expected in each case below, because a user's own row is not
  // filtered by mode.
  addFor(1, {.name = "?LOC:NOMBRE", .modes = "B", .required = true});
  struct Case {
    int request;
    std::string button, check;
  };
  // Request 2 is change mode and lets in the "C" row of the button. Requests 1 and 6 match the "A"
  // and "V" of the check box. Requests 0, 3 and 4 match neither row, which leaves only the "S" row
  // of the prompt and the user's own change.
  for (const Case& c : {Case{0, "&Procesar", "Informar"}, Case{1, "&Procesar", "Alta o ver"},
                        Case{2, "Solo en cambio", "Informar"}, Case{3, "&Procesar", "Informar"},
                        Case{4, "&Procesar", "Informar"}, Case{6, "&Procesar", "Alta o ver"}}) {
    SCOPED_TRACE(c.request);
    Opened w;
    apply(w, c.request);
    EXPECT_EQ(w.window.text(4), c.button);
    EXPECT_EQ(w.window.text(3), c.check);
    EXPECT_EQ(w.window.text(1), "Siempre");
    // The user's own change holds whatever the mode.
    EXPECT_TRUE(w.window.control(2).required);
  }
}

TEST_F(WindowCustomisation, DefaultsGoIntoTheVariablesInInsertModeOnly) {
  addWindow();
  addMember(1, 10);
  // The default is stored as text and arrives in the byte variable as the number 1.
  addGlobal({.name = "?LOC:INFORMAR", .defaultValue = "1"});
  // A blank global default leaves the value; a blank group default empties it.
  addGlobal({.name = "?LOC:NOMBRE", .defaultValue = ""});
  {
    Opened w;
    apply(w, kInsertRecord);
    EXPECT_EQ(w.Loc_Informar, 1);
    EXPECT_EQ(w.Loc_Nombre, "valor previo");
  }
  // The global row for the same control is still stored; it is this blank group default that
  // empties the variable.
  addFor(10, {.name = "?LOC:NOMBRE", .defaultValue = ""});
  {
    Opened w;
    apply(w, kInsertRecord);
    EXPECT_EQ(w.Loc_Nombre, "");
  }
  {
    Opened w;
    // A new window starts again from "valor previo" and 0. Both values must survive, since
    // defaults are for inserting only.
    apply(w, kChangeRecord);
    EXPECT_EQ(w.Loc_Informar, 0);
    EXPECT_EQ(w.Loc_Nombre, "valor previo");
  }
}

TEST_F(WindowCustomisation, RowsWithBothChangesSwitchedOffAndControlsOutsideTheRangeStayAsDesigned) {
  addWindow();
  addGlobal({.name = "?Prompt1", .content = false, .position = false, .text = "Apagado", .x = 99});
  addGlobal({.name = "?PROCESAR", .text = "Fuera del rango"});
  Opened w;
  // The range stops at control 3, so the row for the button, control 4, is skipped although it is
  // switched on.
  ApplyWindowCustomisation(w.manager, 0, 1, 3, kProcedure);
  EXPECT_EQ(w.window.text(1), "&Nombre:");
  EXPECT_EQ(w.window.control(1).x, 4);
  EXPECT_EQ(w.window.text(4), "&Procesar");
}

TEST_F(WindowCustomisation, QuotesInTheWindowIdAreData) {
  // The apostrophe would end a string literal early if the id were pasted into an SQL statement.
  // The test stores rows in both item tables, so each lookup by id is exercised.
  const std::string id = "Export:O'Brien";
  addWindow(id);
  addGlobal({.name = "?PROCESAR", .text = "Global"}, id);
  addFor(1, {.name = "?Prompt1", .text = "Usuario"}, id);
  Opened w;
  apply(w, 0, id);
  EXPECT_EQ(w.window.text(4), "Global");
  EXPECT_EQ(w.window.text(1), "Usuario");
}

// ---------------------------------------------------------------- the designer

TEST_F(WindowCustomisation, DesignerRecordsTheWindowAndItsNamedControlsOnce) {
  {
    Opened w;
    // Recorded as "R"; the controls without a justification get a single blank in that column.
    w.window.control(4).justification = Justification::Right;
    // The current value of the variable is what the designer records as the entry's default.
    w.Loc_Nombre = "Juan";
    w.window.disable(3);
    // A control numbered after the window's fields, as the field inspector's
    // label is, is not one of the window's controls.
    Control label;
    // The window defines six controls, so number 7 lies just past the range. It has a name, so
    // only its number can keep it out of the rows.
    label.number = 7;
    label.name = "?LABEL";
    w.window.createControl(label);
    OpenWindowDesigner(w.manager, kProcedure);
  }
  ASSERT_EQ(ACCESS_XVENTANAS.Open(), 0);
  // The key is set on an emptied buffer, so the values checked below can only come from the row
  // that was fetched.
  ACCESS_XVENTANAS.Clear();
  XVEN.Id_Ventana = kProcedure;
  ASSERT_EQ(ACCESS_XVENTANAS.Fetch(XVENTANAS_Record::PorId), 0);
  EXPECT_EQ(XVEN.Titulo, "Ventana Original");
  EXPECT_EQ(XVEN.Font_Nombre, "Microsoft Sans Serif");
  EXPECT_EQ(XVEN.Font_Tamanio, 8);
  ACCESS_XVENTANAS.Close();

  // The last column adds three flags and is 0 only if all are off: a recorded control changes
  // nothing until someone switches it on. Controls 5 and 6 have no name and therefore no row. For
  // the button, 255 is the font colour 0FFh, repeated in Color2, and 65280 is the background
  // 0FF00h. Prompt and button record their text as the default, and the check box its variable's
  // 0.
  std::vector<std::string> rows = sqlRows(
      "SELECT Nro_Control, Nombre, Texto, Tipo_Control, Justificacion, Valor_Defecto, Deshabilitado, Font_Color, "
      "Color2, Color_Fondo, Font_Estilo, Pos_X, Ancho, Flag_Modif + Flag_Modif_Pos + Modo_Siempre "
      "FROM xVentanas_Items ORDER BY Nro_Control");
  const std::string entry = std::to_string(controlTypeCode(ControlKind::Entry));
  const std::string check = std::to_string(controlTypeCode(ControlKind::Check));
  const std::string button = std::to_string(controlTypeCode(ControlKind::Button));
  const std::string prompt = std::to_string(controlTypeCode(ControlKind::Prompt));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "1|?Prompt1|&Nombre:|" + prompt + "| |&Nombre:|0|-1|-1|-1|0|4|30|0",
                      "2|?LOC:NOMBRE||" + entry + "| |Juan|0|-1|-1|-1|0|40|50|0",
                      "3|?LOC:INFORMAR|Informar|" + check + "| |0|1|-1|-1|-1|0|4|80|0",
                      "4|?Procesar|&Procesar|" + button + "|R|&Procesar|0|255|255|65280|700|12|50|0",
                  }));

  // Once more: the rows that exist are left as they are, a missing one comes back.
  SQLODBCCLASS query;
  ASSERT_EQ(query.EXEC("UPDATE xVentanas_Items SET Texto = 'Editado' WHERE Nro_Control = 1"), 0);
  // Together with the edit above this covers both outcomes of a second call: row 1 must keep
  // "Editado", and row 4 must return with the window's own text.
  ASSERT_EQ(query.EXEC("DELETE FROM xVentanas_Items WHERE Nro_Control = 4"), 0);
  {
    Opened w;
    OpenWindowDesigner(w.manager, kProcedure);
  }
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xVentanas"), 1);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xVentanas_Items"), 4);
  EXPECT_EQ(query.FETCH(1, "SELECT Texto FROM xVentanas_Items WHERE Nro_Control = 1"), "Editado");
  EXPECT_EQ(query.FETCH(1, "SELECT Texto FROM xVentanas_Items WHERE Nro_Control = 4"), "&Procesar");
}

TEST_F(WindowCustomisation, DesignerRunsOnAThreadOfItsOwnWithTheWindowId) {
  {
    Opened w;
    OpenWindowDesigner(w.manager, kProcedure);
    OpenWindowDesigner(w.manager, kProcedure);
  }
  // Each designer notes its start on its own thread, so the list is complete only after the join.
  JoinWindowDesigners();
  std::vector<DesignerStart> starts = designerStarts();
  ASSERT_EQ(starts.size(), 2u);
  for (const DesignerStart& s : starts) {
    EXPECT_EQ(s.kind, DesignerStart::Kind::Window);
    EXPECT_EQ(s.id, kProcedure);
    EXPECT_NE(s.thread, std::this_thread::get_id());
    EXPECT_NE(s.threadNumber, threadNumber());
  }
  // Compares the platform's thread numbers because the standard library may give a finished
  // thread's id to a later one.
  EXPECT_NE(starts[0].threadNumber, starts[1].threadNumber);
}

TEST_F(WindowCustomisation, AFailedInsertKeepsTheDesignerFromStarting) {
  // A row of another control that holds number 3, which the database then
  // refuses for the check box.
  SQLODBCCLASS query;
  ASSERT_EQ(query.EXEC("CREATE UNIQUE INDEX OneRowPerNumber ON xVentanas_Items (Nro_Control)"), 0);
  addGlobal({.name = "?OTRO"});
  // The update gives the row the check box's number under a different name. The designer finds no
  // row for the check box, tries to insert one and meets the unique index.
  ASSERT_EQ(query.EXEC("UPDATE xVentanas_Items SET Nro_Control = 3"), 0);
  {
    Opened w;
    OpenWindowDesigner(w.manager, kProcedure);
  }
  // Without the join, a designer that was started by mistake might not have reported yet, and the
  // empty list would prove nothing.
  JoinWindowDesigners();
  EXPECT_TRUE(designerStarts().empty());
  // The other controls are recorded all the same.
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM xVentanas_Items WHERE Nombre <> '?OTRO'"), 3);
}

TEST_F(WindowCustomisation, WhatTheDesignerRecordedIsWhatTheWindowShowsNextTime) {
  {
    Opened w;
    OpenWindowDesigner(w.manager, kProcedure);
  }
  // The person in the designer hides the button for everybody.
  SQLODBCCLASS query;
  // All three columns are needed: Oculto is the change, Flag_Modif switches content changes on,
  // and Modo_Siempre makes them hold in any mode. The row was recorded as ?Procesar, so the
  // condition relies on the database comparing names without regard to case.
  ASSERT_EQ(query.EXEC("UPDATE xVentanas_Items SET Oculto = 1, Flag_Modif = 1, Modo_Siempre = 1 "
                       "WHERE Nombre = '?PROCESAR'"),
            0);
  Opened w;
  apply(w);
  EXPECT_FALSE(w.window.isVisible(4));
  // The content change rewrites the text as well, and the recorded row already carries the
  // original caption.
  EXPECT_EQ(w.window.text(4), "&Procesar");
  // The prompt's row was recorded too but stays switched off, so the prompt is shown as designed.
  EXPECT_TRUE(w.window.isVisible(1));
}

}  // namespace
}  // namespace tolv
