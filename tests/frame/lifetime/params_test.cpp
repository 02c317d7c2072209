// System parameters: reading by name, the types, adding a parameter to the
// table and the cache, a missing one in both modes with the ask window, and
// the cache shared by threads.
#include "frame/lifetime/params.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// Checks how named system parameters are added and read through SetDatos, GetParam and
// AskParamValue. SetDatos puts a parameter in both the xParametros table and the XPARAM cache;
// GetParam answers from the cache, which is filled from the table when it has not been loaded yet.
// A missing name brings up an error box and, in interactive mode, an offer to enter the value in a
// window. XPARAM is shared by the whole process, so it is reset around each test. Answers and
// keystrokes are queued on the scripted user before the call that uses them, and its transcript is
// read afterwards.
class ParamsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    XPARAM.Clear();
    XPARAM.Interactive = 0;
    XPARAM.SetDatos = 0;
    // Emptying the cache is not enough: the mark that it was loaded must go too, so that the next
    // read looks in this test's table.
    ForgetParamsLoaded();
  }
  void TearDown() override {
    XPARAM.Clear();
    XPARAM.Interactive = 0;
    ForgetParamsLoaded();
    ServiceTest::TearDown();
  }

  // Returns copies in the order shown, so a test can index the boxes and keep them while more are
  // added to the transcript.
  std::vector<TranscriptEntry> shown(TranscriptEntry::Kind kind) const {
    std::vector<TranscriptEntry> out;
    for (const auto& e : user_.transcript())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::vector<TranscriptEntry> boxes() const { return shown(TranscriptEntry::Kind::Message); }

  // One row of the table, its columns as text ("" for NULL) and whether each
  // of the six value columns is NULL ("1" or "0"), joined by "|".
  static std::string row(std::string_view name) {
    // The six CASE columns are needed because NULL and an empty text both come back as "". With
    // the four leading columns and Valor_Integer at the end they make the eleven that the loop
    // joins.
    SQL.EXEC(
        "SELECT Id_SetDatos, Id_Parametro, Tipo_Dato, Descripcion, "
        "CASE WHEN Valor_String IS NULL THEN 1 ELSE 0 END, CASE WHEN Valor_Integer IS NULL THEN 1 ELSE 0 END, "
        "CASE WHEN Valor_Date IS NULL THEN 1 ELSE 0 END, CASE WHEN Valor_Time IS NULL THEN 1 ELSE 0 END, "
        "CASE WHEN Valor_Decimal IS NULL THEN 1 ELSE 0 END, CASE WHEN Valor_Memo IS NULL THEN 1 ELSE 0 END, "
        "Valor_Integer FROM xParametros WHERE Id_Parametro = ?",
        {db::Value(name)});
    // A distinct word, so that an absent row cannot be taken for a row of blank columns.
    if (SQL.NEXT() != 0) return "<none>";
    std::string out;
    for (int i = 1; i <= 11; ++i) out += (i > 1 ? "|" : "") + SQL.COL(i);
    return out;
  }
};

TEST_F(ParamsTest, ANameIsFoundWhateverItsCaseAndTrailingBlanks) {
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "Espera de bloqueo", "", ParamValue::ofWhole(30)), 0);
  // This name is exactly 20 characters long, so the 23-character spelling used below loses only
  // its XYZ and still matches.
  ASSERT_EQ(SetDatos("CarpetaDeExportacion", "STRING", "", "", ParamValue::ofText("C:\\Exp")), 0);
  for (const char* name : {"lockTimeOut ", "LOCKTIMEOUT", "LockTimeOut"}) {
    ParamValue v = GetParam(name);
    EXPECT_EQ(v.kind, ParamValue::Kind::Whole) << name;
    EXPECT_EQ(v.asLong(), 30) << name;
  }
  // A name is cut to 20 characters before the search.
  EXPECT_EQ(clip(GetParam("carpetaDeExportacionXYZ").asText()), "C:\\Exp");
  // A failed search would have shown a box, so this also confirms that each read above was a hit.
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ParamsTest, EachTypeReadsAsItsKindOfValue) {
  ASSERT_EQ(SetDatos("Idioma", "STRING", "", "", ParamValue::ofText("ES")), 0);
  ASSERT_EQ(SetDatos("Tasa", "DECIMAL", "", "", ParamValue::ofText("1.23456")), 0);
  // The type name is in lower case here, and is accepted like the others.
  ASSERT_EQ(SetDatos("Inicio", "date", "", "", ParamValue::ofWhole(72687)), 0);
  ASSERT_EQ(SetDatos("Cierre", "TIME", "", "", ParamValue::ofWhole(makeTime(18, 30, 0))), 0);
  ASSERT_EQ(SetDatos("Notas", "MEMO", "", "", ParamValue::ofText("linea 1\r\nlinea 2")), 0);
  ASSERT_EQ(SetDatos("Grupo", "FOLDER", "", "", ParamValue::ofText("ignorado")), 0);
  // The fraction is cut towards zero: -2.7 is read back as -2, where rounding would give -3.
  ASSERT_EQ(SetDatos("Negativo", "INTEGER", "", "", ParamValue::ofReal(-2.7)), 0);
  // Text is converted to a number and cut in the same way: "2.7" gives 2, not 3.
  ASSERT_EQ(SetDatos("Texto", "INTEGER", "", "", ParamValue::ofText("2.7")), 0);

  ParamValue idioma = GetParam("Idioma");
  EXPECT_EQ(idioma.kind, ParamValue::Kind::Text);
  EXPECT_EQ(idioma.text, fit("ES", 40));  // blank-padded to 40
  ParamValue tasa = GetParam("Tasa");
  EXPECT_EQ(tasa.kind, ParamValue::Kind::Real);
  EXPECT_EQ(tasa.asDecimal(), Decimal::parse("1.2346"));  // 4 places, rounded
  EXPECT_EQ(tasa.asText(), "1.2346");
  EXPECT_EQ(GetParam("Inicio").asLong(), 72687);
  EXPECT_EQ(GetParam("Cierre").asLong(), makeTime(18, 30, 0));
  // A memo is blank-padded as a string is, but to 5000 characters, and keeps its line break.
  EXPECT_EQ(GetParam("Notas").text, fit("linea 1\r\nlinea 2", 5000));
  ParamValue grupo = GetParam("Grupo");
  EXPECT_EQ(grupo.kind, ParamValue::Kind::Text);
  // A FOLDER carries no value: the text passed in is discarded, and the result is truly empty, not
  // blank-padded.
  EXPECT_EQ(grupo.text, "");
  EXPECT_EQ(grupo.asLong(), 0);
  EXPECT_EQ(GetParam("Negativo").asLong(), -2);
  EXPECT_EQ(GetParam("Texto").asLong(), 2);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ParamsTest, TheRowKeepsTheNameAsGivenAndNullInTheOtherValueColumns) {
  XPARAM.SetDatos = 3;
  ASSERT_EQ(SetDatos("Negativo", "INTEGER", "Un entero", "", ParamValue::ofReal(-2.7)), 0);
  ASSERT_EQ(SetDatos("Cero", "INTEGER", "", "", ParamValue::ofWhole(0)), 0);
  ASSERT_EQ(SetDatos("Grupo", "FOLDER", "", "", ParamValue::ofText("x")), 0);
  // After the data set, name, type and description come the NULL flags 1|0|1|1|1|1. The single 0
  // is in second place, for Valor_Integer, whose value -2 closes the row.
  EXPECT_EQ(row("Negativo"), "3|Negativo|INTEGER|Un entero|1|0|1|1|1|1|-2");
  EXPECT_EQ(row("Cero"), "3|Cero|INTEGER||1|0|1|1|1|1|0");  // a zero is stored, not NULL
  // All six flags are 1, so the "x" passed in was not stored in any value column, and the last
  // field is empty.
  EXPECT_EQ(row("Grupo"), "3|Grupo|FOLDER||1|1|1|1|1|1|");
}

TEST_F(ParamsTest, TheCacheIsLoadedFromTheTableOfTheCurrentDataSet) {
  XPARAM.SetDatos = 1;
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "", "", ParamValue::ofWhole(20)), 0);
  ASSERT_EQ(SetDatos("Idioma", "STRING", "", "", ParamValue::ofText("EN")), 0);
  XPARAM.SetDatos = 2;
  // The cache is searched by name without regard to the data set, so the entry from set 1 blocks
  // this one.
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "", "", ParamValue::ofWhole(99)), 3);  // cached from set 1
  XPARAM.Clear();
  // With the cache emptied the insert succeeds although set 1 has the same name, so the table
  // allows a name once per data set.
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "", "", ParamValue::ofWhole(99)), 0);

  XPARAM.Clear();
  ForgetParamsLoaded();
  // The set is chosen before the first read, because that read loads the rows of the current set
  // only.
  XPARAM.SetDatos = 1;
  EXPECT_EQ(GetParam("LockTimeOut").asLong(), 20);
  EXPECT_EQ(clip(GetParam("Idioma").asText()), "EN");
  // Only the two rows of set 1 were loaded; the row of set 2 with the value 99 is left out.
  EXPECT_EQ(XPARAM.Count(), 2u);
}

TEST_F(ParamsTest, AddingACachedNameFailsAndLeavesTheCacheAsItWas) {
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "Espera", "", ParamValue::ofWhole(30)), 0);
  // The name differs in case and has a trailing blank, yet it counts as the same one. The new
  // type, description and value would show up below if the entry had been overwritten.
  EXPECT_EQ(SetDatos("LOCKTIMEOUT ", "STRING", "Otra", "", ParamValue::ofText("x")), 3);
  std::vector<TranscriptEntry> b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "ERROR! - Ruvo_Parametros (2)");
  EXPECT_EQ(b[0].icon, MessageIcon::Stop);
  EXPECT_EQ(b[0].text, "Ocurrio un error al insertar el registro de parametros.||Error: Registro ya existe.(2)");
  ASSERT_EQ(XPARAM.Count(), 1u);
  ParamEntry kept = XPARAM.Entries()[0];
  EXPECT_EQ(kept.type, "INTEGER");
  EXPECT_EQ(kept.description, "Espera");
  EXPECT_EQ(kept.integerValue, 30);
}

TEST_F(ParamsTest, AnUnknownTypeIsNotAdded) {
  EXPECT_EQ(SetDatos("Raro", "BLOB", "", "", ParamValue::ofText("x")), 3);
  std::vector<TranscriptEntry> b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "ERROR! - Ruvo_Parametros");
  EXPECT_EQ(b[0].text,
            "Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato no reconocido.Tipo de dato:BLOB");
  // The type is refused before anything is stored, so neither the cache nor the table has a trace
  // of the name.
  EXPECT_EQ(XPARAM.Count(), 0u);
  EXPECT_EQ(row("Raro"), "<none>");
}

TEST_F(ParamsTest, ARowTheTableRefusesLeavesNoParameterInTheCache) {
  ASSERT_EQ(SetDatos("Viejo", "INTEGER", "", "", ParamValue::ofWhole(1)), 0);
  XPARAM.Clear();  // the row is still in the table: the next insert of it fails
  EXPECT_EQ(SetDatos("Viejo", "INTEGER", "", "", ParamValue::ofWhole(2)), 3);
  // The cache must not offer a value of 2 when the table still holds 1.
  EXPECT_FALSE(XPARAM.Find("VIEJO").has_value());
  bool reported = false;
  // Other boxes may be shown as well, so one match is enough. Searching backwards from position 0
  // tests the start of the text only, because what follows the bracket depends on the database
  // error.
  for (const auto& box : boxes())
    reported = reported || box.text.rfind("Ocurrio un error al actualizar el registro de parametros.NO SE PUDO "
                                          "REALIZAR EL ADD DE PARAMETROS||Error: (",
                                          0) == 0;
  EXPECT_TRUE(reported);
}

TEST_F(ParamsTest, AMissingParameterOutsideInteractiveModeIsReportedAndEmpty) {
  // One known parameter is stored first, which gives the count of 1 that the message ends with.
  ASSERT_EQ(SetDatos("Idioma", "STRING", "", "", ParamValue::ofText("ES")), 0);
  ParamValue v = GetParam("lockTimeOut ");
  EXPECT_EQ(v.kind, ParamValue::Kind::Text);
  EXPECT_EQ(v.text, "");
  EXPECT_EQ(v.asLong(), 0);
  std::vector<TranscriptEntry> b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].caption, "ERROR! - Ruvo_Parametros");
  EXPECT_EQ(b[0].icon, MessageIcon::Stop);
  // The name is reported in upper case and without its trailing blank, unlike in interactive mode,
  // where the box shows it as it was given.
  EXPECT_EQ(b[0].text.rfind("Ocurrio un error al recuperar el parametro.|El parametro LOCKTIMEOUT no se ha podido "
                            "encontrar en la base.||Error: (",
                            0),
            0u);
  EXPECT_NE(b[0].text.find(".||Cantidad de Parametros: 1"), std::string::npos);
  EXPECT_TRUE(shown(TranscriptEntry::Kind::Window).empty());
}

TEST_F(ParamsTest, AMissingParameterInInteractiveModeCanBeDeclined) {
  XPARAM.Interactive = 1;
  // Answers are used up in the order of the boxes. The numbers count buttons from 1, so 2 picks
  // "&No" in the question.
  user_.answer(1).answer(2);  // OK, then No
  ParamValue v = GetParam("Idioma");
  EXPECT_EQ(v.text, "");
  std::vector<TranscriptEntry> b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].text.rfind("Ocurrio un error al recuperar el parametro.|El parametro Idioma no se ha podido "
                            "encontrar en la base.||Error: (",
                            0),
            0u);
  // The count of parameters is part of the message outside interactive mode only.
  EXPECT_EQ(b[0].text.find("Cantidad"), std::string::npos);
  EXPECT_EQ(b[1].caption, "xParametros Interactivo");
  EXPECT_EQ(b[1].icon, MessageIcon::Question);
  EXPECT_EQ(b[1].text, "Quiere agregar este parametro?|Parametro:Idioma");
  EXPECT_EQ(b[1].buttons, (std::vector<std::string>{"&Sí", "&No"}));
  EXPECT_TRUE(shown(TranscriptEntry::Kind::Window).empty());
  // Declining leaves the cache as it was, so the name is still missing afterwards.
  EXPECT_EQ(XPARAM.Count(), 0u);
}

TEST_F(ParamsTest, AMissingParameterEnteredInTheAskWindowIsReadAtOnce) {
  XPARAM.Interactive = 1;
  user_.answer(1).answer(1);  // OK, then Yes
  // Fills in the ask window that follows the Yes: type and value first, then F2 to accept.
  user_.set("Loc:TipoDato", "INTEGER").set("Loc:Valor_Integer", "7").key("F2");
  ParamValue v = GetParam("LockTimeOut");
  EXPECT_EQ(v.kind, ParamValue::Kind::Whole);
  EXPECT_EQ(v.asLong(), 7);
  std::vector<TranscriptEntry> windows = shown(TranscriptEntry::Kind::Window);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].caption, "Actualizar la Tabla xParametros");
  // No description was entered, so the parameter's name was stored as the description too.
  EXPECT_EQ(row("LockTimeOut"), "0|LockTimeOut|INTEGER|LockTimeOut|1|0|1|1|1|1|7");

  // The next call finds it without asking.
  size_t before = user_.transcript().size();
  // A box or window would lengthen the transcript; its unchanged size shows that the cache
  // answered.
  EXPECT_EQ(GetParam("LOCKTIMEOUT").asLong(), 7);
  EXPECT_EQ(user_.transcript().size(), before);
}

TEST_F(ParamsTest, TheAskWindowStoresTheValueOfTheChosenTypeOnly) {
  // A text value is filled in before the type becomes DECIMAL, to show that it is not stored along
  // with the decimal one.
  user_.set("Loc:Valor_String", "texto").set("Loc:Descrip", "Tasa de interes");
  user_.set("Loc:TipoDato", "DECIMAL").set("Loc:Valor_Decimal", "0.125").press("F2-Aceptar");
  EXPECT_EQ(AskParamValue("Tasa"), 0);
  // Entries are looked up by the upper-case name, although the parameter was entered as "Tasa".
  std::optional<ParamEntry> entry = XPARAM.Find("TASA");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->description, "Tasa de interes");
  EXPECT_EQ(entry->decimalValue, Decimal::parse("0.125"));
  EXPECT_EQ(entry->textValue, "");
}

TEST_F(ParamsTest, TheAskWindowCancelledStoresNothing) {
  user_.set("Loc:Valor_String", "x").key("F10");
  // F10 cancels the window; 5 is the result for a cancelled entry, as opposed to 0 for a stored
  // one.
  EXPECT_EQ(AskParamValue("Idioma"), 5);
  EXPECT_EQ(AskParamValue("Idioma"), 5);  // closed as Esc would
  EXPECT_EQ(XPARAM.Count(), 0u);
  EXPECT_EQ(row("Idioma"), "<none>");
}

// Notes where the focus stands each time the window waits for the user.
class FocusWatchingUser : public ScriptedUser {
 public:
  // The focus is noted before the base class carries out the next action, since that action may
  // move it. With no control in focus an empty string is kept, so there is one entry for each
  // wait.
  UserAction nextAction(Window& window) override {
    const Control* c = window.find(window.focus());
    focus.push_back(c ? c->use : std::string());
    return ScriptedUser::nextAction(window);
  }
  std::vector<std::string> focus;
};

TEST_F(ParamsTest, EnterInTheAskWindowMovesToTheNextField) {
  FocusWatchingUser watcher;
  // This user takes over from the fixture's user_ for the rest of the test, so the keys are queued
  // on watcher.
  UserScope scope(watcher);
  // Three keys mean at least three waits. The focus at each wait is where the keys before it led,
  // so the first entry shows the starting field.
  watcher.key("Enter").key("Enter").key("Esc");
  EXPECT_EQ(AskParamValue("Idioma"), 5);
  ASSERT_GE(watcher.focus.size(), 3u);
  EXPECT_EQ(watcher.focus[0], "Loc:Descrip");
  EXPECT_EQ(watcher.focus[1], "Loc:TipoDato");
  EXPECT_EQ(watcher.focus[2], "Loc:Valor_String");  // the shown tab's value
}

TEST_F(ParamsTest, AnUnknownTypeInTheCacheEndsTheProcedureWithTheStopMessage) {
  ParamEntry odd;
  // The entry goes straight into the cache because SetDatos would refuse the type. Its id is in
  // upper case, so that the search for "Raro" finds it.
  odd.id = "RARO";
  odd.type = "Blob";
  ASSERT_TRUE(XPARAM.Add(odd));
  // runProcedure gives false when the procedure was ended from within, so GetParam never came back
  // to its caller here.
  bool returned = runProcedure([] { GetParam("Raro"); });
  EXPECT_FALSE(returned);
  std::vector<TranscriptEntry> b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].text, "Ocurrio un error al interpretar el tipo de dato.||Error: Tipo de dato desconocido.");
  std::vector<TranscriptEntry> stops = shown(TranscriptEntry::Kind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].text, "XPARAMS : ERROR SERIO TIPO DE DATO NO RECONOCIDO = Blob");
}

TEST_F(ParamsTest, ThreadsShareTheCache) {
  ASSERT_EQ(SetDatos("LockTimeOut", "INTEGER", "", "", ParamValue::ofWhole(30)), 0);
  const std::string path = databasePath();
  // Worker threads only count, and the checks are made in the main thread once all of them have
  // been joined.
  std::atomic<int> wrongReads{0}, added{0}, refused{0};
  std::vector<std::thread> threads;
  // Two writers add the same names: each name goes in once.
  for (int w = 0; w < 2; ++w)
    threads.emplace_back([&] {
      // Both writers go through the same 20 names, making 40 attempts. Whichever thread comes
      // second to a name is refused, so 20 are added and 20 refused whatever the timing.
      for (int i = 0; i < 20; ++i) {
        uint8_t r = SetDatos("Param" + std::to_string(i), "INTEGER", "", "", ParamValue::ofWhole(i));
        (r == 0 ? added : refused)++;
      }
      // Connections belong to the thread that uses them, so each worker closes its own before it
      // ends.
      closeThreadConnection();
    });
  // The readers ask 900 times in all while the writers enlarge the cache, and must see 30 each
  // time.
  for (int r = 0; r < 3; ++r)
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i)
        if (GetParam("lockTimeOut").asLong() != 30) ++wrongReads;
      closeThreadConnection();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrongReads.load(), 0);
  EXPECT_EQ(added.load(), 20);
  EXPECT_EQ(refused.load(), 20);
  // The 20 names from the writers plus LockTimeOut.
  EXPECT_EQ(XPARAM.Count(), 21u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetParam("PARAM" + std::to_string(i)).asLong(), i);
}

}  // namespace
}  // namespace tolv
