// Sujetos_Vinculados run as a person runs it: the CUIT list typed in its
// several forms, the range typed or filled from a period, the start button;
// the voucher, rate and operation lines of "Sujetos_Vinculados.txt" read
// back at their positions. The list rule and the line builders are also
// checked on their own, by tables.
#include "afip_info/sujetos_vinculados.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "afip_info/afip_info_procedures.h"
#include "tests/afip_info/voucher_export_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace afip_testing;
using namespace vinculados;

// Types a CUIT list and a date range into the procedure's window, lets it write the file and reads
// the lines back by position, counted from 1. A written voucher gives a CV or CC line, then its
// rate lines (AV or AC), then an operation line (VV or VC); the second letter is V when the
// voucher has a client and C when it has none. A refused list does not start a run, while a failed
// selection or a value too wide cancels it. The last tests call the list rule and the line
// builders directly.
const std::string kFile = "Sujetos_Vinculados.txt";
const std::string kCuit = "30708451238";   // the fixture's counterparty
const std::string kOther = "20123456786";  // a CUIT that is not on the list
const std::string kName = "Ferretería Los Andes S.R.L.";

// A sale (it has a client) taxed at 21%.
Voucher sale(int32_t id, DayNumber period = kMarch5) {
  // The id doubles as the voucher number, which lets the tests name the lines they expect. The
  // period argument sets only the VAT period; the voucher's own date stays the fixture's.
  Voucher v = usualVoucher();
  v.idTrans = id, v.type = "FA", v.number = id, v.periodoIva = period, v.client = 2;
  v.gravado = "1000.00", v.iva = "210.00", v.porcIva = "21", v.total = "1210.00";
  return v;
}
// A purchase (no client) taxed at 21%.
Voucher purchase(int32_t id, DayNumber period = kMarch5) {
  Voucher v = sale(id, period);
  // Client 0, not the type, is what turns the lines to CC, AC and VC with operation code 02.
  v.type = "FC", v.client = 0;
  return v;
}

std::string number20(int32_t n) { return zeroFilled(std::to_string(n), 20); }

class SujetosVinculadosTest : public VoucherExportTest {
 protected:
  void SetUp() override {
    VoucherExportTest::SetUp();
    addType("RE", "09", 0, 0, 1, 1);  // moves neither the sales nor the purchases book
  }

  // One call with the list, the range of March and the user's further actions.
  void runList(const std::string& list, const std::function<void(ScriptedUser&)>& more = {}, bool start = true) {
    // For tests that look only at the file and the boxes; those that read the procedure's fields
    // afterwards pass their own object.
    SujetosVinculados procedure;
    runList(procedure, list, more, start);
  }
  void runList(SujetosVinculados& procedure, const std::string& list,
               const std::function<void(ScriptedUser&)>& more = {}, bool start = true) {
    // The list and the range are set first, so the further actions can overwrite them or press
    // buttons. The start button comes after them unless start is false.
    run(procedure, [&](ScriptedUser& user) {
      user.set("Loc:Sujetos_Vinculados", list);
      range()(user);
      if (more) more(user);
    }, start);
  }
  // A missing file gives one made-up line, so it cannot be taken for a file that exists without
  // lines, which gives an empty vector.
  std::vector<std::string> fileLines() const { return lines(kFile).value_or(std::vector<std::string>{"(no file)"}); }
  // Positions 1 and 2 and the voucher number of every line.
  std::vector<std::string> kindsAndNumbers() const {
    std::vector<std::string> found;
    // The number is in positions 10 to 29, after two letters, three digits of type code and four
    // of branch. stol drops its zeros, so the first line of sale 2 reads "CV 2".
    for (const std::string& line : fileLines()) found.push_back(sub(line, 1, 2) + " " + std::to_string(std::stol(sub(line, 10, 20))));
    return found;
  }
  // Updates a stored row, so addVoucher must come first: before it, the statement would find no
  // voucher to change.
  static void setPerceptions(int32_t idTrans, const std::string& amount) {
    execute("UPDATE Cbtes SET Imp_Percep = " + amount + " WHERE Id_Trans = " + std::to_string(idTrans));
  }
};

TEST_F(SujetosVinculadosTest, ASaleGivesItsVoucherRateAndOperationLines) {
  Voucher v = sale(1234);
  // The total includes the perceptions set below: 1000.00 + 210.00 + 50.00 + 20.00 + 51.00 =
  // 1331.00.
  v.branch = 3, v.noGravado = "50.00", v.exento = "20.00", v.total = "1331.00";
  addVoucher(v);
  setPerceptions(1234, "51.00");
  runList("'" + kCuit + "'");

  // The CUITs travel as parameters, one question mark each, and do not stand in the text. The
  // upper bound is the day after the range, compared with <, so March 31st is included whole.
  // Cancelled vouchers, state 3, are left out by the query itself.
  EXPECT_EQ(GLO_QUERY,
            " Select t.id_tributario,c.Id_Sucursal,c.Comprobante_Nro,c.Fecha,c.cuit,c.destinatario  ,c.imp_total,"
            "c.Imp_NoGravado,c.Imp_Gravado,c.Imp_Exento,c.Porc_Iva,c.imp_iva,C.ID_CLIENTE,C.Imp_Percep,"
            "C.Imp_Gravado2,C.Imp_IVA2,C.Porc_Iva2  From  cbtes c, cbtes_tipos t  Where c.id_tipo_cbte = "
            "t.id_tipo_cbte  And (t.Compromete_Factura in (1,-1) or t.Compromete_compras in (1,-1))  And C.Cuit "
            "in (?) And C.Id_Estado_Cbte <> 3  And c.Periodo_Iva >= '20240301' AND c.Periodo_Iva < '20240401' "
            "ORDER BY C.Periodo_Iva");
  // Type code, branch and number: 27 characters that the three lines repeat after their two
  // letters, which ties them to one voucher.
  const std::string key = "001" "0003" + number20(1234);
  // Four amounts in cents close the line from position 91: the total, the perceptions, the taxed
  // amount, and the untaxed and exempt amounts together, 50.00 + 20.00 = 70.00.
  const std::string voucher = "CV" + key + "20240305" "N" + kCuit + fit(kName, 30) + "00000000000" +
                              "000000000133100" "000000000005100" "000000000100000" "000000000007000";
  // The rate has two decimals and no point, so 21 is 2100; the VAT of 210.00 follows in cents.
  const std::string rate = "AV" + key + kCuit + "2100" "000000000021000";
  const std::string operation = "VV" + key + kCuit + "01";
  // Measures the expected strings themselves, so that a slip in writing them is not blamed on the
  // file.
  ASSERT_EQ(charLength(voucher), kVoucherLength);
  ASSERT_EQ(charLength(rate), kRateLength);
  ASSERT_EQ(charLength(operation), kOperationLength);
  EXPECT_EQ(fileLines(), (std::vector<std::string>{voucher, rate, operation}));
  // Code page 1252 on disk: the accented letter is one byte; each line ends in CR LF.
  EXPECT_EQ(readFileBytes(outputFile(kFile))->size(), kVoucherLength + kRateLength + kOperationLength + 6);
  EXPECT_TRUE(boxes("Error").empty());
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(SujetosVinculadosTest, SalesAndPurchasesOfTheListedCuitsComeInVatPeriodOrder) {
  // Stored in another order than the file's: the purchase goes in first but has the latest VAT
  // period of the three listed vouchers, so its lines come last.
  addVoucher(purchase(1, makeDate(3, 20, 2024)));
  addVoucher(sale(2, makeDate(3, 2, 2024)));
  Voucher other = sale(3, makeDate(3, 10, 2024));
  other.cuit = kOther;
  addVoucher(other);
  Voucher notListed = sale(4, makeDate(3, 11, 2024));
  notListed.cuit = "27111111114";
  addVoucher(notListed);
  runList("\"" + kCuit + "\", \"" + kOther + "\"");

  EXPECT_NE(GLO_QUERY.find("C.Cuit in (?,?)"), std::string::npos) << GLO_QUERY;
  EXPECT_EQ(kindsAndNumbers(), (std::vector<std::string>{"CV 2", "AV 2", "VV 2", "CV 3", "AV 3", "VV 3",
                                                          "CC 1", "AC 1", "VC 1"}));
  const std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 9u);
  // Positions 41 and 42 end the operation line: 01 for a sale, 02 for a purchase.
  EXPECT_EQ(sub(file[2], 41, 2), "01");
  EXPECT_EQ(sub(file[8], 41, 2), "02");
  EXPECT_EQ(sub(file[3], 39, 11), kOther);
}

TEST_F(SujetosVinculadosTest, TheVatPeriodStateAndBooksDecideWhichVouchersAreWritten) {
  // Each row changes the period, the state or the type of an otherwise good sale. The client stays
  // 2 throughout, so even the purchase types get the letters of a sale here; only the number of
  // lines is checked.
  struct Case {
    const char* what;
    std::string type;
    DayNumber period;
    int16_t state;
    bool written;
  } cases[] = {
      {"first day of the range", "FA", kMarch1, 10, true},
      {"last day of the range", "FC", kMarch31, 10, true},
      {"the day after", "FA", makeDate(4, 1, 2024), 10, false},
      {"the day before", "FC", makeDate(2, 29, 2024), 10, false},
      {"cancelled", "FA", kMarch5, 3, false},
      {"a sales credit note", "NCA", kMarch5, 10, true},
      {"a purchase that moves no tax book", "GC", kMarch5, 10, true},
      {"a type that moves neither book", "RE", kMarch5, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    execute("DELETE FROM Cbtes");
    Voucher v = sale(7, c.period);
    v.type = c.type, v.state = c.state;
    addVoucher(v);
    runList(kCuit);
    // A voucher left out still leaves a file, with no lines in it: a missing file would count as 1
    // here.
    EXPECT_EQ(fileLines().size(), c.written ? 3u : 0u);
  }

  // The VAT period selects; the line carries the voucher's own date.
  execute("DELETE FROM Cbtes");
  Voucher late = sale(8, kMarch31);
  late.date = makeDate(2, 27, 2024);
  addVoucher(late);
  runList(kCuit);
  ASSERT_EQ(fileLines().size(), 3u);
  EXPECT_EQ(sub(fileLines()[0], 30, 8), "20240227");
}

TEST_F(SujetosVinculadosTest, TheListMustHoldCuitsBeforeTheRunStarts) {
  addVoucher(sale(1));
  SujetosVinculados procedure;
  // A blank list, then one with a piece of ten digits; each press is refused
  // and leaves the run paused. The corrected list starts it.
  run(procedure, [&](ScriptedUser& user) {
    // The range is valid from the start, so the list alone decides each press. The last press, the
    // one that starts the run, is added by run after these actions.
    range()(user);
    user.set("Loc:Sujetos_Vinculados", " \r\n\t").press("?Pause");
    user.set("Loc:Sujetos_Vinculados", "'" + kCuit + "','2012345678'").press("?Pause");
    user.set("Loc:Sujetos_Vinculados", "'" + kCuit + "'");
  });

  // Reads the messages themselves instead of boxes(), because the icon, the buttons and the order
  // of the two captions are checked here.
  std::vector<TranscriptEntry> shown;
  for (const TranscriptEntry& e : messages(user_))
    if (e.caption == "Faltan datos" || e.caption == "Datos incorrectos") shown.push_back(e);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Faltan datos");
  EXPECT_EQ(shown[0].text, "Atención: debe ingresar los CUIT de los Sujetos a informar");
  EXPECT_EQ(shown[0].icon, MessageIcon::Stop);
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"&Aceptar"});
  EXPECT_EQ(shown[1].caption, "Datos incorrectos");
  // The box names the piece by its place, counted from 1, and repeats it as typed, with its
  // quotes.
  EXPECT_NE(shown[1].text.find("el dato 2 de la lista no es un CUIT válido: \"'2012345678'\""), std::string::npos)
      << shown[1].text;
  EXPECT_EQ(shown[1].icon, MessageIcon::Stop);
  // Three lines for one voucher: the two refused presses wrote nothing.
  EXPECT_EQ(fileLines().size(), 3u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

// What the window shows right after each press of the start button.
class WatchedProcedure : public SujetosVinculados {
 public:
  // The base class handles the press first, so what is recorded is the state it leaves behind. Its
  // result is passed on unchanged, and events of other controls are not recorded, so each vector
  // gets one entry per press of the start button.
  uint8_t TakeAccepted() override {
    uint8_t result = SujetosVinculados::TakeAccepted();
    if (event().control == PauseButton) {
      focusAfterPress.push_back(window().focus());
      buttonAfterPress.push_back(window().text(PauseButton));
    }
    return result;
  }
  std::vector<int> focusAfterPress;
  std::vector<std::string> buttonAfterPress;
};

TEST_F(SujetosVinculadosTest, ARefusedListKeepsTheWindowPausedWithTheFocusOnTheList) {
  addVoucher(sale(1));
  WatchedProcedure procedure;
  runList(procedure, "");
  ASSERT_EQ(boxes("Faltan datos").size(), 1u);
  EXPECT_EQ(procedure.focusAfterPress, std::vector<int>{SujetosVinculados::kCuitList});
  // Comenzar is the caption while the run is paused and Pausa the one while it lasts, so the
  // caption tells whether the press started anything.
  EXPECT_EQ(procedure.buttonAfterPress, std::vector<std::string>{"Comenzar"});
  EXPECT_EQ(procedure.PAUSED, 1);
  // The file is there but has no lines: it is made when the window opens, not when the run starts.
  EXPECT_EQ(fileLines(), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
}

TEST_F(SujetosVinculadosTest, AListBlankedWhileTheRunLastsIsRefusedAndTheRunGoesOn) {
  addVoucher(sale(1));
  WatchedProcedure procedure;
  // These actions press the start button themselves, so the helper is told not to press it again.
  runList(procedure, kCuit, [](ScriptedUser& user) {
    user.press("?Pause");  // starts
    // This press finds a blank list and is refused before it changes anything, so the caption
    // stays Pausa.
    user.set("Loc:Sujetos_Vinculados", "").press("?Pause");
  }, false);
  EXPECT_EQ(boxes("Faltan datos").size(), 1u);
  EXPECT_EQ(procedure.buttonAfterPress, (std::vector<std::string>{"Pausa", "Pausa"}));
  // The run selects the list that started it.
  EXPECT_EQ(fileLines().size(), 3u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(SujetosVinculadosTest, APeriodFillsTheRangeOnlyWhileItIsEmpty) {
  addVoucher(sale(1, makeDate(2, 29, 2024)));
  addVoucher(sale(2, kMarch5));
  SujetosVinculados procedure;
  run(procedure, [&](ScriptedUser& user) {
    user.set("Loc:Sujetos_Vinculados", kCuit);
    // February 14th fills the range with its whole month, the 1st to the 29th, since 2024 is a
    // leap year. The second period finds the range filled and changes only itself.
    user.set("Loc:Periodo", std::to_string(makeDate(2, 14, 2024)));
    user.set("Loc:Periodo", std::to_string(makeDate(3, 1, 2024)));  // the range stays February
  });
  EXPECT_EQ(procedure.Loc_FechaDesde, makeDate(2, 1, 2024));
  EXPECT_EQ(procedure.Loc_FechaHasta, makeDate(2, 29, 2024));
  // Voucher 1 has its VAT period on February 29th, so the filled range includes its last day.
  // Voucher 2, in March, stays out.
  EXPECT_EQ(kindsAndNumbers(), (std::vector<std::string>{"CV 1", "AV 1", "VV 1"}));

  // The calendar button takes the range from the date-range window.
  SujetosVinculados picked;
  run(picked, [&](ScriptedUser& user) {
    user.set("Loc:Sujetos_Vinculados", kCuit);
    // These two fields belong to the window that the calendar button opens, so they can be set
    // only after that press and count once that window is accepted.
    user.press("?RANGODEFECHAS").set("GLO:FECHA_DESDE", "2024-03-01").set("GLO:FECHA_HASTA", "2024-03-31");
    user.press("&Aceptar");
  });
  EXPECT_EQ(picked.Loc_FechaDesde, kMarch1);
  EXPECT_EQ(picked.Loc_FechaHasta, kMarch31);
  EXPECT_EQ(kindsAndNumbers(), (std::vector<std::string>{"CV 2", "AV 2", "VV 2"}));
}

TEST_F(SujetosVinculadosTest, TheListIsRememberedAndTheFileRewrittenAtOpen) {
  // The folder must exist before the old file can be put in it, and no run has gone before to make
  // it.
  ASSERT_TRUE(createDirectory(temp_ + "/Norvalis"));
  ASSERT_EQ(writeFileBytes(outputFile(kFile), "old line\r\n"), 0);
  addVoucher(sale(1));
  // Closed without a run: the list is saved all the same, the old file is gone.
  runList("'" + kCuit + "'", {}, false);
  // An empty vector, not nullopt: the file exists and has lost its old line.
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());

  SujetosVinculados next;
  // Only the range is set. The list comes from the call before, quotes included, while the period
  // is not carried over.
  run(next, range());
  EXPECT_EQ(next.Loc_Sujetos_Vinculados, "'" + kCuit + "'");
  EXPECT_EQ(next.Loc_Periodo, 0);
  EXPECT_EQ(fileLines().size(), 3u);

  // A range without operations: a file without lines, offered all the same.
  runList(kCuit, range(makeDate(1, 1, 2024), makeDate(1, 31, 2024)));
  EXPECT_EQ(lines(kFile), std::vector<std::string>{});
  EXPECT_EQ(boxes("Apertura de Archivo").size(), 1u);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
}

TEST_F(SujetosVinculadosTest, NamesAreCutOrPaddedToThirtyAndALineBreakKeepsTheWidth) {
  // The width counts characters, not bytes: the first name is cut after "Argentina " with its
  // accented letters counted once each. In the last name CR and LF each become a bar, so two
  // characters stay two and the voucher stays on one line.
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"Compañía Industrial Argentina de Ñandúes S.A.", "Compañía Industrial Argentina "},
      {"Sur", fit("Sur", 30)},
      {"Sucursal Norte\r\nDepósito 2", fit("Sucursal Norte||Depósito 2", 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    execute("DELETE FROM Cbtes");
    Voucher v = sale(1);
    v.name = c.name;
    addVoucher(v);
    runList(kCuit);
    const std::vector<std::string> file = fileLines();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(sub(file[0], 50, 30), c.shown);
    // The field after the name still begins at position 80, so neither a long name nor a short one
    // has moved it.
    EXPECT_EQ(sub(file[0], 80, 11), "00000000000");
    EXPECT_EQ(charLength(file[0]), kVoucherLength);
    EXPECT_EQ(charLength(file[1]), kRateLength);
    EXPECT_EQ(charLength(file[2]), kOperationLength);
  }
}

TEST_F(SujetosVinculadosTest, AVoucherAtTwoRatesGetsARateLineForEach) {
  Voucher v = purchase(5);
  // Both rates enter the total: 1000.00 + 210.00 + 200.00 + 21.00 = 1431.00.
  v.gravado2 = "200.00", v.iva2 = "21.00", v.porcIva2 = "10.5", v.total = "1431.00";
  addVoucher(v);
  runList(kCuit);
  const std::vector<std::string> file = fileLines();
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(sub(file[0], 121, 15), "000000000120000");  // both taxed amounts
  // Joins the two letters with positions 41 to 59, the rate and its VAT: 2100 with 210.00 here,
  // 1050 with 21.00 on the next line.
  EXPECT_EQ(sub(file[1], 1, 2) + sub(file[1], 41, 19), "AC2100000000000021000");
  EXPECT_EQ(sub(file[2], 1, 2) + sub(file[2], 41, 19), "AC1050000000000002100");
  EXPECT_EQ(sub(file[3], 1, 2), "VC");
}

TEST_F(SujetosVinculadosTest, AValueTooWideForItsFieldStopsTheRunBeforeTheVoucher) {
  addVoucher(sale(1));
  // The later VAT period puts this voucher second, so the run has already dealt with a good one
  // when it stops.
  Voucher huge = sale(2, makeDate(3, 20, 2024));
  huge.total = "10000000000000.00";  // 16 digits in cents
  addVoucher(huge);
  runList(kCuit);

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  // "01 1-2" is the type code, the branch and the number of the second voucher.
  EXPECT_NE(errors[0].find("Un valor del comprobante 01 1-2 (CUIT " + kCuit + ") no cabe"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("|El archivo " + mapPath(outputFile(kFile)) + " quedó incompleto y se eliminó."),
            std::string::npos)
      << errors[0];
  // The whole file goes, the lines of voucher 1 included, so a partial file cannot be taken for a
  // finished one.
  EXPECT_EQ(fileLines(), std::vector<std::string>{"(no file)"});
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

TEST_F(SujetosVinculadosTest, ASelectionThatCannotBeReadIsNotPassedOffAsAnEmptyRange) {
  addVoucher(sale(1));
  // The query joins this table, so the selection itself fails and no voucher is read.
  execute("DROP TABLE Cbtes_Tipos");
  runList(kCuit);

  std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("No se pudieron leer los comprobantes de los sujetos vinculados.|", 0), 0u) << errors[0];
  EXPECT_TRUE(boxes("Apertura de Archivo").empty());
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

// ---------------------------------------------------------------- the list rule

TEST(SujetosVinculadosList, EachPieceTrimmedAndUnquotedMustBeElevenDigits) {
  // The refused number is the place of the first bad piece, counted from 1, or 0 when there is
  // none. One bad piece empties the whole result: with twelve digits in the second piece, the good
  // first CUIT is dropped too. A comma at the end opens one more piece, an empty one, hence the 2
  // in that row.
  struct Case {
    const char* list;
    std::vector<std::string> cuits;  // empty: refused or blank
    size_t refused;
  } cases[] = {
      {"20123456786", {"20123456786"}, 0},
      {"'20123456786'", {"20123456786"}, 0},
      {"\"20123456786\"", {"20123456786"}, 0},
      {" \t'20123456786'\r\n", {"20123456786"}, 0},
      {"'30708451238',\r\n\"20123456786\" , 27111111114", {"30708451238", "20123456786", "27111111114"}, 0},
      {"'2012345678'", {}, 1},                     // ten digits
      {"'30708451238','201234567861'", {}, 2},     // twelve
      {"'2012345678A'", {}, 1},                    // a letter
      {"20-12345678-6", {}, 1},                    // hyphens
      {"'20123456786\"", {}, 1},                   // quotes that do not pair
      {"' 20123456786'", {}, 1},                   // a blank inside the quotes
      {"''20123456786''", {}, 1},                  // only one pair is taken off
      {"'20123456786',", {}, 2},                   // an empty piece
      {"'1' OR 1=1 --", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const CuitList list = checkCuitList(c.list);
    EXPECT_FALSE(list.blank);
    EXPECT_EQ(list.cuits, c.cuits);
    EXPECT_EQ(list.refused, c.refused);
    EXPECT_EQ(list.accepted(), c.refused == 0);
  }
  for (const char* blank : {"", "   ", " \r\n\t "}) {
    const CuitList list = checkCuitList(blank);
    // Blank and refused are separate answers, and neither is accepted; the window shows a
    // different message for each.
    EXPECT_TRUE(list.blank);
    EXPECT_TRUE(list.cuits.empty());
    EXPECT_FALSE(list.accepted());
  }
  // The blank before x is gone: the text kept for the message is the trimmed piece.
  EXPECT_EQ(checkCuitList("'20123456786', x").refusedText, "x");
}

// ---------------------------------------------------------------- the lines

VoucherRow row() {
  VoucherRow r;
  // Codes and numbers are text in the row; the builders read them as whole numbers and fill them
  // with zeros, so branch "2" is written 0002.
  r.typeCode = "1", r.branch = "2", r.number = "345", r.date = kMarch5, r.cuit = "30708451238", r.name = "Sur";
  // No client, so the lines are those of a purchase until a test sets one.
  r.client = 0;
  return r;
}

TEST(SujetosVinculadosLines, TheWidthsAddUpToTheLines) {
  auto sum = [](const auto& layout) {
    // The type of the first value is the type of the sum: with a plain 0 it would be added up as
    // int.
    return std::accumulate(layout.begin(), layout.end(), size_t{0},
                           [](size_t total, const RecordField& f) { return total + f.width; });
  };
  EXPECT_EQ(sum(kVoucherLine), kVoucherLength);
  EXPECT_EQ(sum(kRateLine), kRateLength);
  EXPECT_EQ(sum(kOperationLine), kOperationLength);
}

TEST(SujetosVinculadosLines, TheRateLineShowsTheRateThatCarriesVat) {
  // A rate gets a line when its VAT is not zero. When neither has VAT, one line is still written
  // with rate and VAT as zeros, even though the row says 21.
  struct Case {
    const char* what;
    std::string porcIva, iva, porcIva2, iva2;
    std::vector<std::string> blocks;  // positions 41 to 59 of each rate line
  } cases[] = {
      {"first rate", "21", "210.00", "0", "0", {"2100000000000021000"}},
      {"second rate", "21", "0", "10.5", "105.00", {"1050000000000010500"}},
      {"no VAT", "21", "0", "10.5", "0", {"0000000000000000000"}},
      {"both rates", "27", "270.00", "10.5", "0.01", {"2700000000000027000", "1050000000000000001"}},
      {"a credit with negative VAT", "21", "-210.00", "0", "0", {"2100-00000000021000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VoucherRow r = row();
    r.porcIva = Decimal::parse(c.porcIva), r.iva = Decimal::parse(c.iva);
    r.porcIva2 = Decimal::parse(c.porcIva2), r.iva2 = Decimal::parse(c.iva2);
    std::vector<std::string> blocks;
    for (const std::string& line : rateLines(r)) {
      EXPECT_EQ(charLength(line), kRateLength);
      // The first 40 characters are the same whatever the rate: two letters, the 27 of type,
      // branch and number, and the CUIT.
      EXPECT_EQ(sub(line, 1, 40), "AC" "001" "0002" + number20(345) + "30708451238");
      blocks.push_back(sub(line, 41, 19));
    }
    EXPECT_EQ(blocks, c.blocks);
  }
}

TEST(SujetosVinculadosLines, AmountsAreCentsWithTheirSignAndNeverOverflowIntoTheLine) {
  // The largest amount that fits is 9999999999999.99, 15 digits in cents; one cent more needs 16
  // and is refused, not cut. A minus sign takes the first of the 15 positions, which leaves 14 for
  // digits.
  struct Case {
    std::string total, field;  // field empty: refused
  } cases[] = {
      {"0", "000000000000000"},
      {"1234.56", "000000000123456"},
      {"-100.50", "-00000000010050"},
      {"9999999999999.99", "999999999999999"},
      {"10000000000000.00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    VoucherRow r = row();
    r.total = Decimal::parse(c.total);
    if (c.field.empty()) {
      EXPECT_THROW(voucherLine(r), ValueRefused);
      continue;
    }
    EXPECT_EQ(sub(voucherLine(r), 91, 15), c.field);
  }
  // Codes and numbers: read as whole numbers; wider than their field is refused.
  VoucherRow r = row();
  // An empty type code is written as 000, and a client other than 0 turns the line to VV with code
  // 01.
  r.typeCode = "", r.branch = "12", r.client = 9;
  EXPECT_EQ(sub(operationLine(r), 1, 9), "VV" "000" "0012");
  EXPECT_EQ(sub(operationLine(r), 41, 2), "01");
  r.branch = "12345";
  // Five digits do not fit a branch field of four. The exception is DecimalOverflow here, where an
  // amount too wide gives ValueRefused.
  EXPECT_THROW(operationLine(r), DecimalOverflow);
}

TEST(SujetosVinculadosLines, TheExportIsRegistered) {
  ProcedureRegistry registry;
  registerAfipInfoProcedures(registry);
  const ExportedEntry* entry = registry.find("Sujetos_Vinculados");
  // Ends the test when the name is not registered, since the checks below follow the pointer.
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, EntryKind::Procedure);
  EXPECT_EQ(entry->procedure, &Sujetos_Vinculados);
}

}  // namespace
}  // namespace tolv
