// Export:Planilla:PAMI run as a person runs it: the options typed, the
// start button; the lines of "Planilla_Pami.CSV" read back whole, and the
// delivery notes a definitive run marks.
#include "health/export_planilla_pami.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/health/pami_fixture.h"

namespace tolv {
namespace {

using namespace pami_testing;

const std::string kFile = "Planilla_Pami.CSV";
const std::string kHeader =
    "\"Nro_Registro\";\"UGL\";\"F_Pedido\";\"Afiliado\";\"Bene\";\"GP\";\"Institucion\";\"Cirujano\";\"F_Cirugia\";"
    "\"Material_Provisto\";\"DPT\";\"Lote_Serie\";\"Ojo\";\"Reasignado\";\"Remito\";\"Renglon\";\"Nro_Envio\";"
    "\"C_Proveedor\";\"Fecha Remito\"";

class ExportPlanillaPamiTest : public PamiTest {
 protected:
  // The fixture of delivery notes: three notes of March for PAMI with four
  // lines of the sheet among them, and the notes and lines it leaves out.
  static void addMarchNotes() {
    // 502, two lines; the second's product maps to nothing, so its own
    // description is the material.
    addNoteWithLine({.idTrans = 1, .number = 502});
    addLine({.idTrans = 1, .number = 2, .product = "PR2", .observation = "DEF456/HIJO \"MAYOR\" DE EDAD/AB/D",
             .lote = "L;9", .calle = "V", .description = "Visco; 2ml"});
    // 501, to another branch, reassigned; a line without an observation
    // is no line of the sheet, one without slashes names only the affiliate.
    addNote({.idTrans = 2, .number = 501, .branch = 2, .observation = "Reasignado al Dr. Paz"});
    addLine({.idTrans = 2, .number = 1, .observation = ""});
    addLine({.idTrans = 2, .number = 2, .observation = "GHI789"});
    // 503, operated on the last day of the period.
    addNoteWithLine({.idTrans = 6, .number = 503, .date = makeDate(3, 30, 2024), .surgery = kMarch31,
                     .surgeon = "Dra. \"Pepa\" López"});
    // Left out: pending confirmation, another client, operated in April or
    // in February, another voucher type.
    addNoteWithLine({.idTrans = 3, .number = 601, .state = 5});
    addNoteWithLine({.idTrans = 4, .number = 602, .client = 901});
    addNoteWithLine({.idTrans = 5, .number = 603, .surgery = makeDate(4, 1, 2024)});
    addNoteWithLine({.idTrans = 7, .number = 604, .surgery = makeDate(2, 29, 2024)});
    addNoteWithLine({.idTrans = 8, .type = "FC", .number = 605});
    // A note whose only line has a blank affiliate writes nothing.
    addNoteWithLine({.idTrans = 9, .number = 504}, {.observation = " /HIJO/X12/OD"});
  }

  static std::vector<std::string> marchLines(const std::string& sendNumber = "7") {
    const std::string tail = "\"" + sendNumber + "\";\"33\";";
    return {
        kHeader,
        "\"1\";\"11\";\"2024-02-28\";\"GHI789\";\"\";\"\";\"Clínica San Juan\";\"Dr. Gómez\";\"2024-03-05\";"
        "\"LIO plegable acrílica\";\"D12\";\"L-77\";\"I\";\"SI\";\"501\";\"0\";" + tail + "02/03/2024",
        "\"2\";\"06\";\"2024-02-28\";\"ABC123\";\"BENEFICIARIO\";\"12\";\"Hospital Italiano\";\"Dr. Gómez\";"
        "\"2024-03-05\";\"LIO plegable acrílica\";\"D12\";\"L-77\";\"D\";\"NO\";\"502\";\"0\";" + tail + "02/03/2024",
        "\"3\";\"06\";\"2024-02-28\";\"DEF456\";\"HIJO MAYOR DE\";\"AB\";\"Hospital Italiano\";\"Dr. Gómez\";"
        "\"2024-03-05\";\"Visco| 2ml\";\"V3\";\"L|9\";\"D\";\"NO\";\"502\";\"0\";" + tail + "02/03/2024",
        "\"4\";\"06\";\"2024-02-28\";\"ABC123\";\"BENEFICIARIO\";\"12\";\"Hospital Italiano\";\"Dra. |Pepa| López\";"
        "\"2024-03-31\";\"LIO plegable acrílica\";\"D12\";\"L-77\";\"D\";\"NO\";\"503\";\"0\";" + tail + "30/03/2024",
    };
  }

  // One call over March for PAMI's notes of type RP, send number 7 and
  // supplier code 33, with the user's further actions.
  void runSheet(const std::function<void(ScriptedUser&)>& more = {}) {
    ExportPlanillaPami procedure;
    run(procedure, [&](ScriptedUser& user) {
      typeRange(user, kMarch1, kMarch31);
      user.set("Loc:Id_Tipo_Cbte", "RP").set("Loc:Id_Cliente", "900").set("Loc:Nro_Envio", "7");
      user.set("Loc:C_Proveedor", "33").set("Loc:Criterio", "C").set("Loc:Orden", "1");
      if (more) more(user);
    });
  }

  std::optional<std::vector<std::string>> sheet() const { return readLines(outputFile(kFile)); }
};

TEST_F(ExportPlanillaPamiTest, TheSheetHoldsOneLineForEachLineWithAnAffiliate) {
  addMarchNotes();
  runSheet();

  EXPECT_EQ(sheet(), marchLines());
  // Code page 1252 on disk: each accented letter is one byte.
  const std::string bytes = *readFileBytes(outputFile(kFile));
  EXPECT_NE(bytes.find("Cl\xEDnica San Juan"), std::string::npos);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  // A run that is not definitive changes no note.
  EXPECT_EQ(noteStates(), (std::vector<std::string>{"1|1|0", "2|1|0", "3|5|0", "4|1|0", "5|1|0", "6|1|0", "7|1|0",
                                                    "8|1|0", "9|1|0"}));
}

TEST_F(ExportPlanillaPamiTest, ADefinitiveRunMarksExactlyTheListedNotesWithTheSendNumber) {
  addMarchNotes();
  runSheet([](ScriptedUser& user) { user.set("Loc:Definitivo", "1"); });

  EXPECT_EQ(sheet(), marchLines());
  EXPECT_EQ(noteStates(), (std::vector<std::string>{"1|4|7", "2|4|7", "3|5|0", "4|1|0", "5|1|0", "6|4|7", "7|1|0",
                                                    "8|1|0", "9|1|0"}));
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);

  // The marked notes are no longer confirmed: a second sheet lists nothing,
  // not even its header.
  runSheet([](ScriptedUser& user) { user.set("Loc:Definitivo", "1"); });
  EXPECT_EQ(sheet(), std::vector<std::string>{});
}

TEST_F(ExportPlanillaPamiTest, PendingNotesAreTakenByTheirOwnDateWhenAskedSo) {
  // Pending, dated in March, operated in April.
  addNoteWithLine({.idTrans = 1, .number = 701, .state = 5, .surgery = makeDate(4, 10, 2024)});
  addNoteWithLine({.idTrans = 2, .number = 702, .state = 5, .date = makeDate(4, 1, 2024)});
  addNoteWithLine({.idTrans = 3, .number = 703, .state = 1});
  runSheet([](ScriptedUser& user) { user.set("Loc:Criterio", "P").set("Loc:Orden", "2").set("Loc:Definitivo", "1"); });

  const std::optional<std::vector<std::string>> lines = sheet();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_NE((*lines)[1].find(";\"2024-04-10\";"), std::string::npos) << (*lines)[1];
  EXPECT_NE((*lines)[1].find(";\"701\";"), std::string::npos) << (*lines)[1];
  // A pending note listed by a definitive run is sent too.
  EXPECT_EQ(noteStates(), (std::vector<std::string>{"1|4|7", "2|5|0", "3|1|0"}));
}

TEST_F(ExportPlanillaPamiTest, ASendNumberTheNotesCannotHoldRefusesADefinitiveRunBeforeAnything) {
  addMarchNotes();
  runSheet([](ScriptedUser& user) { user.set("Loc:Definitivo", "1").set("Loc:Nro_Envio", "40000"); });

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"El número de envío 40000 no cabe en los remitos, que lo guardan "
                                                     "entre -32768 y 32767.|No se generó la planilla ni se marcó "
                                                     "ningún remito."});
  EXPECT_EQ(sheet(), std::nullopt);
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Cbtes WHERE Id_Estado_Cbte = 4 OR Nro_Envio <> 0"), 0);

  // The sheet alone carries the whole number.
  runSheet([](ScriptedUser& user) { user.set("Loc:Nro_Envio", "40000"); });
  EXPECT_EQ(sheet(), marchLines("40000"));
}

TEST_F(ExportPlanillaPamiTest, AStatementTheDatabaseRefusesIsToldAndNoFileIsOffered) {
  addMarchNotes();
  execute("DROP TABLE Clientes_Suc");
  runSheet([](ScriptedUser& user) { user.set("Loc:Definitivo", "1"); });

  const std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los remitos de la planilla.|", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("Clientes_Suc"), std::string::npos) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(sheet(), std::nullopt);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Cbtes WHERE Id_Estado_Cbte = 4"), 0);
}

TEST_F(ExportPlanillaPamiTest, AMarkTheDatabaseRefusesLeavesEveryNoteUnmarked) {
  addMarchNotes();
  // Note 2 (501) is marked first; note 1 (502) refuses.
  executeRaw("CREATE TRIGGER refuse_mark BEFORE UPDATE ON Cbtes WHEN NEW.Id_Trans = 1 "
             "BEGIN SELECT RAISE(ABORT, 'remito bloqueado'); END");
  runSheet([](ScriptedUser& user) { user.set("Loc:Definitivo", "1"); });

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"Error al actualizar cbte: 1|remito bloqueado|No se marcó "
                                                     "ningún remito.|El archivo " + mapPath(outputFile(kFile)) +
                                                     " se eliminó."});
  // A sheet whose notes are not marked is not kept to be sent.
  EXPECT_EQ(sheet(), std::nullopt);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Cbtes WHERE Id_Estado_Cbte = 4 OR Nro_Envio <> 0"), 0);
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_NE(GLOBALRESPONSE, kRequestCompleted);
}

TEST(PamiSheetPieces, TheLineObservationGivesAffiliateBeneficiaryGpAndEye) {
  struct Case {
    const char* observation;
    const char* calle;
    std::array<std::string, 4> pieces;
    const char* gp;
    const char* ojo;
  };
  const std::vector<Case> cases = {
      {"ABC123/BENEFICIARIO/X12/OD", "I", {"ABC123", "BENEFICIARIO", "X12", "OD"}, "12", "D"},
      {"ABC123", "I", {"ABC123", "", "", ""}, "", "I"},
      {"A/B/12/D", "I", {"A", "B", "12", "D"}, "12", "D"},
      {"A/B/X12Y/OID", "I", {"A", "B", "X12Y", "OID"}, "12", "D"},
      {"A/B/7/OIDX", "I", {"A", "B", "7", "OIDX"}, "7", "D"},
      {"A/B/LARGO/OIDXY", "Z", {"A", "B", "LARGO", "OIDXY"}, "LA", "Z"},
      // Quotes vanish; blanks inside a piece stay, trailing ones of the
      // observation do not count; pieces after the fourth are not shown.
      {"\"A 1\"/ B /\"GP\"/O/E/F   ", "I", {"A 1", " B ", "GP", "O"}, "GP", "O"},
      {"", "", {"", "", "", ""}, "", ""},
  };
  for (const Case& c : cases) {
    const std::array<std::string, 4> pieces = pami_sheet::observationPieces(c.observation);
    EXPECT_EQ(pieces, c.pieces) << c.observation;
    EXPECT_EQ(pami_sheet::gpOf(pieces[2]), c.gp) << c.observation;
    EXPECT_EQ(pami_sheet::ojoOf(pieces[3], c.calle), c.ojo) << c.observation;
  }
  // A piece keeps at most 100 characters (letters, not bytes).
  const std::string longPiece(120, 'n');
  EXPECT_EQ(pami_sheet::observationPieces(longPiece)[0], std::string(100, 'n'));
  std::string accented;
  for (int i = 0; i < 120; ++i) accented += "ñ";
  EXPECT_EQ(charLength(pami_sheet::observationPieces(accented)[0]), 100u);
}

TEST(PamiSheetStatement, EveryValueIsBoundAndTheDateColumnFollowsTheOption) {
  const pami_sheet::Options byNote{"P", 2, "RP ", 900, makeDate(3, 1, 2024), makeDate(3, 31, 2024)};
  const std::string text = pami_sheet::statement(byNote);
  EXPECT_NE(text.find("C.ID_CLIENTE = ? AND C.iD_TIPO_CBTE = ? AND C.Fecha >= ? AND C.Fecha < ? AND "
                      "C.ID_ESTADO_CBTE = ?"),
            std::string::npos)
      << text;
  EXPECT_EQ(pami_sheet::parameters(byNote),
            (std::vector<db::Value>{int64_t{900}, "RP", "20240301", "20240401", int64_t{5}}));
  const pami_sheet::Options bySurgery{"", 0, "RP' OR '1'='1", 0, 0, 0};
  EXPECT_NE(pami_sheet::statement(bySurgery).find("C.Fecha_Estimada >= ? AND C.Fecha_Estimada < ?"),
            std::string::npos);
  EXPECT_EQ(pami_sheet::statement(bySurgery).find("'1'"), std::string::npos);
  EXPECT_EQ(pami_sheet::parameters(bySurgery),
            (std::vector<db::Value>{int64_t{0}, "RP' OR '1'='1", "", "", int64_t{1}}));
}

}  // namespace
}  // namespace tolv
