// Validacion:PAMI and Reconfirmacion:PAMI run as a person runs them: the
// type and client typed or picked, "&Procesar", the confirmation, the
// separator and the answer file chosen; the notes' states read back.
#include "health/validacion_pami.h"

#include <gtest/gtest.h>

#include <fstream>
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

// A line of PAMI's answer: the sheet's 19 cells, `note` in the 15th.
std::string answerLine(int row, const std::string& note, char separator = ';') {
  const std::vector<std::string> cells = {std::to_string(row), "06", "2024-02-28", "ABC123", "BENEFICIARIO", "12",
                                          "Hospital Italiano", "Dr. Gómez", "2024-03-05", "LIO plegable", "D12",
                                          "L-77", "D", "NO", note, "0", "7", "33"};
  std::string line;
  for (const std::string& cell : cells) line += "\"" + cell + "\"" + separator;
  return line + "02/03/2024";
}

class PamiAnswerTest : public PamiTest {
 protected:
  void SetUp() override {
    PamiTest::SetUp();
    // PAMI's notes 501 to 503 confirmed, 504 validated already, 505 sent.
    addNote({.idTrans = 1, .number = 501});
    addNote({.idTrans = 2, .number = 502});
    addNote({.idTrans = 3, .number = 503});
    addNote({.idTrans = 4, .number = 504, .state = 17});
    addNote({.idTrans = 5, .number = 505, .state = 4});
  }

  // The answer file, written in code page 1252 with CR LF.
  std::string writeAnswer(const std::vector<std::string>& lines, const std::string& name = "respuesta.csv") {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(writeFileBytes(name, utf8ToCp1252(text)), 0);
    return name;
  }

  // One run of the window: type RP and client 900 typed, "&Procesar", "&Si",
  // the separator (2 = ';') and the file; then the window is closed.
  void runAnswer(const pami_answers::AnswerRun& which, const std::string& file, int separatorButton = 2,
                 const std::function<void(ScriptedUser&)>& before = {}) {
    PamiAnswerWindow window(which);
    ScriptedUser script;
    script.set("Loc:Id_Tipo_Cbte", "RP").set("Loc:Id_Cliente", "900");
    if (before) before(script);
    script.press("&Procesar").answer(1).answer(separatorButton).file(file);
    play(window, script);
    counted_ = window.Loc_Tot.toInt64();
  }

  std::vector<std::string> states() const {
    return sqlRows("SELECT Comprobante_Nro, Id_Estado_Cbte FROM Cbtes ORDER BY Comprobante_Nro, Id_Trans");
  }
  std::vector<std::string> endBoxes() const { return boxes("FIN PROCESO"); }

  int64_t counted_ = -1;
};

TEST_F(PamiAnswerTest, AnAnswerNamingThreeNotesOneUnknownMovesTwoAndReportsTheThird) {
  // The same number of another client or type stays as it is.
  addNote({.idTrans = 6, .number = 501, .client = 901});
  addNote({.idTrans = 7, .type = "FC", .number = 503});
  runAnswer(pami_answers::kValidation,
            writeAnswer({answerLine(1, "501"), answerLine(2, "999"), answerLine(3, "503")}));

  EXPECT_EQ(states(), (std::vector<std::string>{"501|17", "501|1", "502|1", "503|17", "503|1", "504|17", "505|4"}));
  EXPECT_EQ(counted_, 3);
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado: 1 de 3 líneas no cambiaron ningún remito.|"
                                                 "Línea 2: ningún remito 999 del cliente y tipo elegidos está en "
                                                 "estado 1."});
  EXPECT_TRUE(boxes("Error").empty());
}

TEST_F(PamiAnswerTest, ReconfirmationMovesValidatedNotesOnlyAndSaysSoWhenEveryLineMovedOne) {
  runAnswer(pami_answers::kValidation, writeAnswer({answerLine(1, "501"), answerLine(2, "502")}));
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado con éxito."});

  runAnswer(pami_answers::kReconfirmation,
            writeAnswer({answerLine(1, "501"), answerLine(2, "504")}, "reconfirmacion.csv"));
  EXPECT_EQ(states(), (std::vector<std::string>{"501|4", "502|17", "503|1", "504|4", "505|4"}));
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado con éxito."});

  // The same file again moves nothing more: every line is told.
  runAnswer(pami_answers::kReconfirmation, "reconfirmacion.csv");
  EXPECT_EQ(states(), (std::vector<std::string>{"501|4", "502|17", "503|1", "504|4", "505|4"}));
  ASSERT_EQ(endBoxes().size(), 1u);
  EXPECT_EQ(endBoxes()[0].rfind("Proceso finalizado: 2 de 2 líneas no cambiaron ningún remito.|Línea 1: ", 0), 0u)
      << endBoxes()[0];
}

TEST_F(PamiAnswerTest, EveryNoteOfTheClientTypeAndNumberMovesWhateverItsCompany) {
  // Notes are not told apart by company: two with one number both move.
  addNote({.idTrans = 6, .number = 502});
  runAnswer(pami_answers::kValidation, writeAnswer({answerLine(1, "502")}));
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Estado_Cbte FROM Cbtes WHERE Comprobante_Nro = 502 ORDER BY Id_Trans"),
            (std::vector<std::string>{"2|17", "6|17"}));
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado con éxito."});
}

TEST_F(PamiAnswerTest, BlankLinesAreSkippedAndTheHeaderIsToldAsNamingNoNote) {
  runAnswer(pami_answers::kValidation,
            writeAnswer({"\"Nro_Registro\";\"UGL\";\"F_Pedido\";\"Afiliado\";\"Bene\";\"GP\";\"Institucion\";"
                         "\"Cirujano\";\"F_Cirugia\";\"Material_Provisto\";\"DPT\";\"Lote_Serie\";\"Ojo\";"
                         "\"Reasignado\";\"Remito\";\"Renglon\";\"Nro_Envio\";\"C_Proveedor\";\"Fecha Remito\"",
                         "", "   ", "\"\";\"06\";;;;;;;;;;;;;\"502\"", "\" \"\";x", answerLine(5, " 000501 ")}));

  EXPECT_EQ(counted_, 2);
  EXPECT_EQ(states()[0], "501|17");
  EXPECT_EQ(states()[1], "502|1");
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado: 1 de 2 líneas no cambiaron ningún remito.|"
                                                 "Línea 1: el remito \"Remito\" no es un número."});
}

TEST_F(PamiAnswerTest, WithCommasAQuotedCommaEndsItsCellAndShiftsTheRest) {
  // The comma inside the institution moves the sheet's 14th column ("NO")
  // into cell 15; the line after it is read as written.
  std::string shifted = answerLine(1, "501", ',');
  shifted.replace(shifted.find("Hospital Italiano"), 17, "Hospital, Italiano");
  runAnswer(pami_answers::kValidation, writeAnswer({shifted, answerLine(2, "502", ',')}), 1);

  EXPECT_EQ(states()[0], "501|1");
  EXPECT_EQ(states()[1], "502|17");
  EXPECT_EQ(endBoxes(), std::vector<std::string>{"Proceso finalizado: 1 de 2 líneas no cambiaron ningún remito.|"
                                                 "Línea 1: el remito \"NO\" no es un número."});
}

TEST_F(PamiAnswerTest, ALineTooLongToReadChangesNoNoteAndIsNamedWithItsFile) {
  runAnswer(pami_answers::kValidation,
            writeAnswer({answerLine(1, "501"), answerLine(2, "502") + std::string(2100, 'x'), answerLine(3, "503")}));

  const std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("respuesta.csv, línea 2"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("|No se cambió ningún remito."), std::string::npos) << errors[0];
  EXPECT_EQ(states(), (std::vector<std::string>{"501|1", "502|1", "503|1", "504|17", "505|4"}));
  EXPECT_TRUE(endBoxes().empty());
}

TEST_F(PamiAnswerTest, AStatementTheDatabaseRefusesShowsTheEngineAndChangesNoNote) {
  executeRaw("CREATE TRIGGER refuse_503 BEFORE UPDATE ON Cbtes WHEN NEW.Comprobante_Nro = 503 "
             "BEGIN SELECT RAISE(ABORT, 'remito bloqueado'); END");
  runAnswer(pami_answers::kValidation, writeAnswer({answerLine(1, "501"), answerLine(2, "503")}));

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"La línea 2 del archivo (remito 503) no se pudo aplicar: remito "
                                                     "bloqueado|Archivo: respuesta.csv|No se cambió ningún remito."});
  EXPECT_EQ(states()[0], "501|1");
  EXPECT_TRUE(endBoxes().empty());
}

TEST_F(PamiAnswerTest, NoAnswerOrNoFileChangesNothing) {
  const std::string file = writeAnswer({answerLine(1, "501")});
  // "&No" to the confirmation.
  {
    PamiAnswerWindow window(pami_answers::kValidation);
    play(window, ScriptedUser().set("Loc:Id_Tipo_Cbte", "RP").set("Loc:Id_Cliente", "900").press("&Procesar").answer(2));
  }
  // The file dialog cancelled.
  {
    PamiAnswerWindow window(pami_answers::kValidation);
    play(window, ScriptedUser().set("Loc:Id_Tipo_Cbte", "RP").set("Loc:Id_Cliente", "900").press("&Procesar"));
  }
  // A file that is not there is told, and not made.
  runAnswer(pami_answers::kValidation, "no_existe.csv");
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"No se encontró el archivo a importar.|Archivo: no_existe.csv"});
  EXPECT_FALSE(fileExists("no_existe.csv"));
  EXPECT_EQ(states()[0], "501|1");
}

TEST_F(PamiAnswerTest, ATypedTypeOrClientThatDoesNotExistOpensItsPicker) {
  PamiAnswerWindow window(pami_answers::kValidation);
  ScriptedUser script;
  // Typing a value accepts its entry. FC exists, though it does not move
  // the delivery-note book: no picker.
  script.set("Loc:Id_Tipo_Cbte", "FC");
  // ZZ does not: the picker offers the delivery-note types, RP is chosen.
  script.set("Loc:Id_Tipo_Cbte", "ZZ").pickRow("RP");
  // Client 77 does not exist and the picker is left: the typed value stays.
  script.set("Loc:Id_Cliente", "77");
  play(window, script);

  EXPECT_EQ(window.Loc_Id_Tipo_Cbte, "RP");
  EXPECT_EQ(window.Loc_Id_Cliente, 77);
  std::vector<std::string> picks;
  for (const TranscriptEntry& e : user_.transcript())
    if (e.kind == TranscriptEntry::Kind::Pick) picks.push_back(e.caption + " -> " + e.result);
  EXPECT_EQ(picks, (std::vector<std::string>{"CBTES_TIPOS:ELEGIRCONFILTRO -> RP", "CLIENTES:ELEGIR -> "}));
}

TEST(PamiAnswerCells, ALineIsCutAtEverySeparatorWithQuotesDropped) {
  struct Case {
    const char* line;
    char separator;
    std::vector<std::string> first;  // the first cells; the others are empty
  };
  const std::vector<Case> cases = {
      {"a;b;c", ';', {"a", "b", "c"}},
      {"\"a;b\";c", ';', {"a", "b", "c"}},
      {"\"1,5\";x", ';', {"1,5", "x"}},
      {"\"1,5\",x", ',', {"1", "5", "x"}},
      {" a ; b  ;c   ", ';', {" a ", " b  ", "c"}},
      {";;x", ';', {"", "", "x"}},
      {"solo", ';', {"solo"}},
      {"", ';', {""}},
  };
  for (const Case& c : cases) {
    const std::array<std::string, pami_answers::kCells> cells = pami_answers::cells(c.line, c.separator);
    for (size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(cells[i], i < c.first.size() ? c.first[i] : "") << c.line << " cell " << i + 1;
  }
  // At most 21 cells of at most 100 characters (letters, not bytes).
  std::string many;
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + ";";
  EXPECT_EQ(pami_answers::cells(many, ';')[20], "21");
  std::string accented;
  for (int i = 0; i < 120; ++i) accented += "é";
  EXPECT_EQ(charLength(pami_answers::cells(accented + ";x", ';')[0]), 100u);
  EXPECT_EQ(pami_answers::cells(accented + ";x", ';')[1], "x");
}

TEST(PamiAnswerCells, TheNoteCellReadsAsAWholeNumber) {
  const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
      {"501", 501},  {" 000501 ", 501}, {"", 0},           {"   ", 0},           {"-3", -3},
      {"Remito", {}}, {"5.01", {}},     {"0001-501", {}}, {"2147483648", {}}, {"2147483647", 2147483647},
  };
  for (const auto& [cell, number] : cases) EXPECT_EQ(pami_answers::voucherNumber(cell), number) << cell;
}

}  // namespace
}  // namespace tolv
