// The removal of a deceased member as a person uses it: the analysis of the
// vouchers that later receipts settled with card values, the member's
// lookup, and the run that posts nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "member_accounts/bajas_por_fallecimiento.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/member_accounts/member_accounts_fixture.h"

namespace tolv {
namespace {

// The cut-off for the tests below: a receipt counts when its date is after this day, so one dated
// 15 March itself does not.
const DayNumber kMarch15 = makeDate(3, 15, 2024);

// Pins the statement character by character, double blanks and the trailing blank included, so a
// change to the SQL layout has to be made here too. The member number goes in unquoted and the
// date as a quoted yyyymmdd text, which is how 15 March 2024 becomes '20240315'.
TEST(AppliedVouchersStatementTest, TheMemberAndTheRemovalDateEnterAsNumberAndDate) {
  EXPECT_EQ(removal::appliedVouchersStatement(101, kMarch15),
            "SELECT C.ID_TRANS,C.ID_TIPO_CBTE,C.COMPROBANTE_NRO,C.FECHA,C.IMP_TOTAL,I.Descripcion_producto  FROM "
            "CBTES C, CBTES_TIPOS T , CBTES R , CBTES_APLICA A, CBTES_ITEMS I, VALORES V, VALORES_MOV M  WHERE "
            "C.ID_CLIENTE =  101 AND R.ID_TIPO_CBTE = T.ID_TIPO_CBTE AND T.COMPROMETE_RECIBOS IN (1,-1)  AND "
            "A.ID_TRANS_D = R.ID_TRANS AND A.ID_TRANS = C.ID_TRANS  AND R.FECHA > '20240315' AND I.ID_TRANS = "
            "C.ID_TRANS  AND M.ID_TRANS = R.ID_TRANS  AND V.ID_VALOR = M.ID_VALOR  AND V.ID_TARJETA IN ('30','31') ");
}

// Seeds two members and three voucher types, of which only REC has a Compromete_Recibos value that
// the statement accepts (1 or -1). FAC plays the settled voucher, REC the receipt that settles it,
// and NCR a settler the analysis must pass over.
class RemovalTest : public MemberAccountsTest {
 protected:
  void SetUp() override {
    MemberAccountsTest::SetUp();
    // Height 0 leaves the list at its own row height; the row height test overrides it with
    // recacheParam.
    testing::cacheParam("Browse_Alto_Fila", 0);
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Compromete_Recibos) VALUES "
            "('FAC', 'Factura', 0), ('REC', 'Recibo', 1), ('NCR', 'Nota de crédito', 0)");
    addMember(101, "S-0101", "GONZALEZ MARIA ELENA");
    addMember(102, "S-0102", "FERNANDEZ CARLOS");
  }
  // A voucher of the member with its lines' descriptions.
  void voucher(int32_t trans, const std::string& type, int32_t number, int32_t member, DayNumber date,
               const std::string& total, const std::vector<std::string>& lines) {
    // The total is pasted in as a bare numeric literal, while type and descriptions go between
    // quotes unescaped, so the test data must not contain an apostrophe.
    execute("INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Id_Cliente, Fecha, Imp_Total) VALUES (" +
            std::to_string(trans) + ", '" + type + "', " + std::to_string(number) + ", " + std::to_string(member) +
            ", " + sqlDateIso(date) + ", " + total + ")");
    // Line numbers start at 1. An empty `lines` writes no item rows, which suits the receipts: the
    // statement reads the items of the settled voucher, not those of the settler.
    for (size_t i = 0; i < lines.size(); ++i)
      execute("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Descripcion_Producto) VALUES (" + std::to_string(trans) +
              ", " + std::to_string(i + 1) + ", '" + lines[i] + "')");
  }
  // `settler` settles `settled` and is paid with values of these card kinds.
  void settles(int32_t settler, int32_t settled, const std::vector<std::string>& cards) {
    // The direction matters: Id_Trans takes the settled voucher and Id_Trans_D the settler,
    // matching the statement's joins of A.ID_TRANS to C and A.ID_TRANS_D to R.
    execute("INSERT INTO Cbtes_Aplica (Id_Trans, Id_Trans_D) VALUES (" + std::to_string(settled) + ", " +
            std::to_string(settler) + ")");
    // Each card kind becomes one value with one movement. The statement reaches the card through
    // the movement's Id_Trans, so two cards on one receipt double the rows of the voucher it
    // settles.
    for (const std::string& card : cards) {
      ++values_;
      execute("INSERT INTO Valores (Id_Valor, Id_Trans, Id_Tarjeta) VALUES (" + std::to_string(values_) + ", " +
              std::to_string(settler) + ", '" + card + "')");
      execute("INSERT INTO Valores_Mov (Id_Valor, Nro_Linea, Id_Trans) VALUES (" + std::to_string(values_) + ", 1, " +
              std::to_string(settler) + ")");
    }
  }
  // Fills in both fields, runs the analysis and leaves by Esc, so the removal run itself is not
  // started; the caller then reads the result from `procedure.Analysis`.
  void analyse(BajasPorFallecimientoWindow& procedure, int32_t member, DayNumber removal) {
    run(
        procedure,
        [&](ScriptedUser& u) {
          // The date is typed as its plain day number, and the button text keeps its trailing
          // blank.
          u.set("Loc:Fecha_Acreditacion", std::to_string(removal))
              .set("Loc:Id_Cliente", std::to_string(member))
              .press("Analizar ")
              .key("Esc");
        },
        false);
  }
  // Turns each row of the analysis into one text, in list order, so that a whole list is compared
  // at once and a mismatch is readable. The "d17" picture prints day first, whereas makeDate takes
  // the month first: makeDate(3, 1, 2024) shows as 01/03/2024.
  static std::vector<std::string> listed(const BajasPorFallecimientoWindow& procedure) {
    std::vector<std::string> out;
    for (const removal::AppliedVoucher& v : procedure.Analysis)
      out.push_back(std::to_string(v.transaction) + "|" + v.voucherType + "|" + std::to_string(v.number) + "|" +
                    format(int64_t{v.date}, "d17") + "|" + v.total.toString() + "|" + v.detail);
    return out;
  }
  // The last value number given out. It runs on across calls of settles within a test, so that no
  // two values share an Id_Valor.
  int32_t values_ = 0;
};

// Works as a table of one reason per voucher. Voucher 1 has two lines and one value, giving 2 x 1
// = 2 rows; voucher 2 has one line and two values, giving 1 x 2 = 2 equal rows. Voucher 3 fails
// twice, its receipt falling on the cut-off day and its other settler being an NCR. Voucher 4 was
// paid with card "20", and voucher 5 belongs to member 102.
TEST_F(RemovalTest, TheVouchersLaterReceiptsSettledWithCardValuesAreListedOncePerLineAndValue) {
  voucher(1, "FAC", 11, 101, makeDate(3, 1, 2024), "300.00", {"CUOTA MARZO", "SEGURO"});
  voucher(2, "FAC", 12, 101, makeDate(3, 2, 2024), "50.00", {"CUOTA ABRIL"});
  voucher(3, "FAC", 13, 101, makeDate(3, 3, 2024), "70.00", {"ORDEN COMPRA"});
  voucher(4, "FAC", 14, 101, makeDate(3, 4, 2024), "80.00", {"PRESTAMO"});
  voucher(5, "FAC", 15, 102, makeDate(3, 5, 2024), "90.00", {"OTRO SOCIO"});
  voucher(10, "REC", 1, 101, makeDate(3, 20, 2024), "300.00", {});  // two lines, one card value "30"
  voucher(11, "REC", 2, 101, makeDate(3, 21, 2024), "50.00", {});   // two values "31"
  voucher(12, "REC", 3, 101, kMarch15, "70.00", {});                // on the removal date itself
  voucher(13, "REC", 4, 101, makeDate(3, 22, 2024), "80.00", {});   // a card of another kind
  voucher(14, "NCR", 5, 101, makeDate(3, 23, 2024), "70.00", {});   // moves no receipts
  voucher(15, "REC", 6, 102, makeDate(3, 24, 2024), "90.00", {});   // another member's voucher
  settles(10, 1, {"30"});
  settles(11, 2, {"31", "31"});
  settles(12, 3, {"30"});
  settles(13, 4, {"20"});
  settles(14, 3, {"30"});
  settles(15, 5, {"30"});

  BajasPorFallecimientoWindow procedure;
  analyse(procedure, 101, kMarch15);
  std::vector<std::string> found = listed(procedure);
  // The statement has no ORDER BY, so the order of the rows is not part of the contract. Sorting
  // keeps duplicates, which the expected list needs for voucher 2.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"1|FAC|11|01/03/2024|300.00|CUOTA MARZO", "1|FAC|11|01/03/2024|300.00|SEGURO",
                                             "2|FAC|12|02/03/2024|50.00|CUOTA ABRIL",
                                             "2|FAC|12|02/03/2024|50.00|CUOTA ABRIL"}));
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  // The text left in GLO_QUERY ties the window to the statement pinned at the top: the analysis
  // must run with exactly this member and date.
  EXPECT_EQ(GLO_QUERY, removal::appliedVouchersStatement(101, kMarch15));
}

// The voucher exists but nothing settles it, so the joins yield no row. The absence of an error
// box separates this empty list from one that could not be read.
TEST_F(RemovalTest, AMemberWithoutSettledVouchersHasAnEmptyList) {
  voucher(1, "FAC", 11, 101, makeDate(3, 1, 2024), "300.00", {"CUOTA MARZO"});
  BajasPorFallecimientoWindow procedure;
  analyse(procedure, 101, kMarch15);
  EXPECT_TRUE(procedure.Analysis.empty());
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
}

TEST_F(RemovalTest, AnAnalysisThatCannotBeReadIsToldNotShownEmpty) {
  // The statement joins this table, so dropping it makes the read itself fail.
  executeRaw("DROP TABLE Cbtes_Aplica");
  BajasPorFallecimientoWindow procedure;
  analyse(procedure, 101, kMarch15);
  std::vector<std::string> told = boxes("Error");
  // Stops here when no box was shown, since told[0] would not exist.
  ASSERT_EQ(told.size(), 1u);
  // Searching backwards from position 0 makes this a prefix test; the text after the bar is left
  // open.
  EXPECT_EQ(told[0].rfind("No se pudieron leer los comprobantes aplicados del socio.|", 0), 0u) << told[0];
}

// The account holds 1500.00, so a run that did post would have an amount to move; the total must
// still be 0.00.
TEST_F(RemovalTest, TheRunPostsNothingAndPrintsTheHeadingAndAZeroTotal) {
  addAccount(1, 101, kSalaryType, "3-0101", "HABERES GONZALEZ");
  addMovement(1, 101, makeDate(2, 15, 2024), "1500.00");
  // count returns text, so + joins the three counts into one string to compare, not into a sum. A
  // value from before the run is needed because the seeding may itself write vouchers.
  const std::string before = count("Cbtes") + count("Cbtes_Items") + count("Cbtes_Lotes");
  BajasPorFallecimientoWindow procedure;
  run(procedure, [&](ScriptedUser& u) {
    u.set("Loc:Fecha_Acreditacion", std::to_string(kMarch15)).set("Loc:Id_Cliente", "101");
  });
  EXPECT_EQ(count("Cbtes") + count("Cbtes_Items") + count("Cbtes_Lotes"), before);
  for (const char* table : {"Bancos_Ctas_Mov", "Valores", "Valores_Mov", "Cbtes_Bcos_Transf"})
    EXPECT_EQ(count(table), "0") << table;
  std::vector<std::string> bands;
  for (const auto& line : procedure.PrintedReport->lines()) bands.push_back(line.band);
  EXPECT_EQ(bands, std::vector<std::string>{"Totals"});  // the heading is every page's
  EXPECT_EQ(procedure.Loc_Importe_Total.toString(), "0.00");
}

TEST_F(RemovalTest, OpeningTheWindowDeletesNoExportOfItsName) {
  // The directory has to be there before the second file can be written into it.
  std::filesystem::create_directories(outputFile(""));
  // One copy lies in the working directory and one in the output directory, so a deletion under
  // either path is noticed.
  for (const std::string& path : {std::string("Export.csv"), outputFile("Export.csv")})
    ASSERT_EQ(writeFileBytes(path, "Nro.Cuenta;Importe\r\n"), 0);
  BajasPorFallecimientoWindow procedure;
  run(procedure);
  for (const std::string& path : {std::string("Export.csv"), outputFile("Export.csv")}) {
    ASSERT_TRUE(fileExists(path)) << path;
    EXPECT_EQ(fileText(path), "Nro.Cuenta;Importe\r\n") << path;
  }
}

// The second window's script only presses Esc, so the printer and the flag it shows can have come
// only from what the first window kept.
TEST_F(RemovalTest, AKeptPrinterIsTheReportsAtTheNextOpening) {
  BajasPorFallecimientoWindow first;
  run(
      first,
      [](ScriptedUser& u) { u.set("Loc:Impresora", "Oficina 2").set("Loc:UsarSiempreMismaImpresora", "1").key("Esc"); },
      false);
  BajasPorFallecimientoWindow second;
  run(second, [](ScriptedUser& u) { u.key("Esc"); }, false);
  EXPECT_EQ(second.Loc_Impresora, "Oficina 2");
  EXPECT_EQ(second.Loc_UsarSiempreMismaImpresora, 1);
}

// The fixture has members 101 and 102 only, so 999 finds nobody. The picked row must replace the
// typed number in the field.
TEST_F(RemovalTest, AMemberNumberThatMatchesNoMemberOpensThePicker) {
  BajasPorFallecimientoWindow procedure;
  run(
      procedure,
      [](ScriptedUser& u) { u.set("Loc:Id_Cliente", "999").press("?LOC:ID_CLIENTE").pickRow("102").key("Esc"); },
      false);
  EXPECT_EQ(procedure.Loc_Id_Cliente, 102);
}

TEST_F(RemovalTest, TheRemovalDateHintsAtF3AndTheListTakesTheParametersRowHeight) {
  const std::string hint = "Presione F3 para ver el calendario.";
  // The parameter is kept in 16 bits: 65546 is 10.
  for (const auto [parameter, height] : {std::pair{0, 0}, {14, 14}, {65546, 10}}) {
    SCOPED_TRACE("Browse_Alto_Fila " + std::to_string(parameter));
    // Replaces the 0 that SetUp cached; the value has to be in place before the window below
    // opens.
    testing::recacheParam("Browse_Alto_Fila", parameter);
    BajasPorFallecimientoWindow procedure;
    run(procedure, [](ScriptedUser& u) { u.key("Esc"); }, false);
    // The controls are read after the run has ended, through the window that the procedure still
    // holds.
    Window& window = procedure.window();
    for (int control : {BajasPorFallecimientoWindow::kRemovalDate, BajasPorFallecimientoWindow::kCalendar}) {
      EXPECT_EQ(window.control(control).tip, hint) << control;
      EXPECT_EQ(window.control(control).msg, hint) << control;
    }
    const Control& list = window.control(BajasPorFallecimientoWindow::kList);
    EXPECT_EQ(list.rowHeight, height);  // 0: the list's own height
    // The global must hold the narrowed value as well: 65546 - 65536 = 10, not the raw parameter.
    EXPECT_EQ(GLO_BROWSEALTOFILA, height);
    EXPECT_EQ(list.gridColor, 0xF0F0F0);
    EXPECT_EQ(list.color, kColorNone);
  }
}

}  // namespace
}  // namespace tolv
