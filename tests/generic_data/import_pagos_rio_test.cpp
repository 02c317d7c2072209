// Import:PagosRio run as a person runs it: the payments file named, "Leer
// Archivo" and "Procesar" pressed; the list's verdicts and the cheque
// numbers written into the payment values are read back.
#include "generic_data/import_pagos_rio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "platform/dictionary/cbtes.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace {

// One line of the payment centre's file, its fields at their positions.
struct Payment {
  // The kind of line: R marks a payment, and T the header and footer, which are not listed.
  std::string type = "R";
  std::string supplier = "20";
  // Together with the supplier it identifies the voucher. The defaults fit the fixture's
  // transaction 100 of supplier 20, so an untouched Payment is a good one.
  std::string idTrans = "100";
  std::string voucher = "0001-00004521";
  std::string issued = "20240301";
  std::string paid = "20240305";
  std::string instrument = "CHQ-778899";
  std::string cheque = "12345678";
  std::string status = "PAGADO AL BENEFICIARIO";

  std::string text() const {
    // A value must not be longer than its width: the subtraction is unsigned and would wrap to a
    // huge length, which makes the string constructor throw.
    const auto right = [](const std::string& v, size_t w) { return std::string(w - v.size(), '0') + v; };
    const auto left = [](const std::string& v, size_t w) { return v + std::string(w - v.size(), ' '); };
    // Counting from 1, the supplier is at 2 to 16, the transaction at 17 to 35, the voucher at 38,
    // the dates at 57 and 65, the instrument at 107, the cheque at 138 and the status at 149 to
    // 188. A changed width moves all the fields after it.
    return type + right(supplier, 15) + right(idTrans, 19) + "  " + left(voucher, 15) + "    " + issued + paid +
           std::string(34, ' ') + left(instrument, 31) + left(cheque, 8) + "   " + left(status, 40);
  }
};

// Sets up three vouchers and their values, writes the payments file and plays the window. The
// procedure is a member and not a local of play(), so that its list can still be read after the
// window has closed.
class ImportPagosRioTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    testing::cacheParam("Browse_Alto_Fila", 0);
    addVoucher(100, 20);
    addVoucher(101, 20);
    addVoucher(102, 21);
    // Transaction 100 has two values without a number, 101 has one that already has number 7, and
    // 102 has none. These cover the update of several rows, a row that must stay, and the verdict
    // for a missing value.
    execute("INSERT INTO Valores (Id_Valor, Id_Trans, Valor_Nro) VALUES (500, 100, 0), (501, 100, 0), (502, 101, 7)");
    execute("INSERT INTO Valores_Mov (Id_Valor, Nro_Linea, Id_Trans) VALUES (500, 1, 100), (501, 2, 100), (502, 1, 101)");
  }

  static void addVoucher(int32_t idTrans, int32_t supplier) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = idTrans;
    CBT.Id_Proveedor = supplier;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }

  static void writePayments(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_EQ(writeFileBytes("pagos.txt", utf8ToCp1252(text)), 0);
  }

  // One call of the window: the file named, then the buttons pressed.
  void play(const std::vector<std::string>& buttons) {
    // A new user drops the script and transcript of the call before, so boxes() tells only what
    // this call showed.
    user_ = ScriptedUser();
    user_.set("Loc:Archivo", "pagos.txt");
    for (const std::string& button : buttons) user_.press(button);
    runProcedure([&] { GLOBALRESPONSE = procedure_.Run(); });
  }

  std::vector<std::string> listed() const {
    std::vector<std::string> rows;
    for (const PaymentCentreEntry& entry : procedure_.Payments) rows.push_back(pagos_rio::listRow(entry));
    return rows;
  }
  static std::vector<std::string> values() { return sqlRows("SELECT Id_Valor, Valor_Nro FROM Valores ORDER BY Id_Valor"); }

  ImportPagosRio procedure_;
};

// The rows come out in file order with the verdict first, empty for a good payment. Header and
// footer lines give no row, while the empty line gives one with zeros. The line cut off after its
// supplier counts as transaction 0, which is not found.
TEST_F(ImportPagosRioTest, EveryPaymentIsListedWithItsVerdictAndTheGoodOnesGetTheirChequeNumbers) {
  Payment good;
  Payment missing;
  missing.idTrans = "999";
  Payment otherSupplier;
  otherSupplier.supplier = "99";
  otherSupplier.idTrans = "101";
  Payment noValue;
  noValue.supplier = "21";
  noValue.idTrans = "102";
  Payment notR = good;
  notR.type = "X";
  // Codes past 32 bits that would wrap around onto supplier 20 and transaction 100.
  Payment wideSupplier;
  // 4294967316 is 2^32 + 20, and 4294967396 below is 2^32 + 100. Held in 32 bits they would pass
  // as good payments; here each gets its verdict and is shown in full.
  wideSupplier.supplier = "4294967316";
  Payment wideTrans;
  wideTrans.idTrans = "4294967396";
  Payment longText;
  // Both texts fill their fields in the file, 31 and 40 characters. The list shows the first 20 of
  // the instrument and the first 30 of the status.
  longText.instrument = "INSTRUMENTO-0123456789-ABCDEFGH";
  longText.status = "ACREDITADO EN CUENTA DEL PROVEEDOR 00012";
  writePayments({"T cabecera del centro de pagos", good.text(), missing.text(), otherSupplier.text(), noValue.text(),
                 notR.text(), "", wideSupplier.text(), wideTrans.text(), longText.text(), "R000000000000020",
                 "T000000000000008 pie"});
  play({"Leer Archivo", "Procesar"});

  const std::string goodRow = "|20|100|0001-00004521|1/03/2024|5/03/2024|CHQ-778899|12345678|PAGADO AL BENEFICIARIO";
  EXPECT_EQ(listed(), (std::vector<std::string>{
                          goodRow,
                          "Transacción no econtrada.|20|999|0001-00004521|1/03/2024|5/03/2024|CHQ-778899|12345678|"
                          "PAGADO AL BENEFICIARIO",
                          "Cod. de Proveedor Diferente.|99|101|0001-00004521|1/03/2024|5/03/2024|CHQ-778899|12345678|"
                          "PAGADO AL BENEFICIARIO",
                          "No se encontro un valor para el cbte.|21|102|0001-00004521|1/03/2024|5/03/2024|CHQ-778899|"
                          "12345678|PAGADO AL BENEFICIARIO",
                          "El registro debe comenzar con la letra \"R\"." + goodRow,
                          "El registro debe comenzar con la letra \"R\".|0|0||||||",
                          "Cod. de Proveedor Diferente.|4,294,967,316|100|0001-00004521|1/03/2024|5/03/2024|"
                          "CHQ-778899|12345678|PAGADO AL BENEFICIARIO",
                          "Transacción no econtrada.|20|4,294,967,396|0001-00004521|1/03/2024|5/03/2024|CHQ-778899|"
                          "12345678|PAGADO AL BENEFICIARIO",
                          "|20|100|0001-00004521|1/03/2024|5/03/2024|INSTRUMENTO-01234567|12345678|ACREDITADO EN "
                          "CUENTA DEL PROVE",
                          "Transacción no econtrada.|20|0||||||",
                      }));
  EXPECT_EQ(boxes("Resultado"), std::vector<std::string>{"Proceso Terminado Satisfactoriamente."}) << user_.printTranscript();
  // Both values of transaction 100 take the cheque number; the others stay.
  EXPECT_EQ(values(), (std::vector<std::string>{"500|12345678", "501|12345678", "502|7"}));
  // The file name is kept as a variable of the user once the window has closed.
  EXPECT_EQ(FetchUserVar("Import:PagosRio", "Loc:Archivo"), "pagos.txt");
}

TEST_F(ImportPagosRioTest, AChequeNumberThatIsNoNumberAndARefusedUpdateAreCountedAndReported) {
  Payment letters;
  letters.idTrans = "101";
  // Eight characters, so the field is full, with a quote among them. The payment itself is good,
  // so it gets as far as "Procesar", where the number is refused and value 502 keeps its 7.
  letters.cheque = "12AB';--";
  Payment good;
  writePayments({letters.text(), good.text()});
  // Refuses just value 501. The payment updates 500 and 501 in one statement, and ABORT undoes
  // what that statement had already changed, so 500 must stay at 0 too.
  executeRaw(
      "CREATE TRIGGER refuse BEFORE UPDATE ON Valores WHEN NEW.Id_Valor = 501 BEGIN SELECT RAISE(ABORT, 'valor "
      "conciliado'); END");
  play({"Leer Archivo", "Procesar", "Procesar"});

  // The success message has the title "Resultado", so none of that title may appear when payments
  // failed.
  EXPECT_EQ(boxes("Resultado"), std::vector<std::string>{});
  const std::string report =
      "No se grabó el número de cheque de 2 de 2 pagos.|Sin un número de cheque válido: 1.|Rechazados por la base de "
      "datos: 1. Transacción 100: valor conciliado";
  // "Procesar" twice: the same outcome twice.
  EXPECT_EQ(boxes(), (std::vector<std::string>{report, report}));
  // The refused statement changed neither value of its transaction.
  EXPECT_EQ(values(), (std::vector<std::string>{"500|0", "501|0", "502|7"}));
}

TEST_F(ImportPagosRioTest, AFileThatIsNotThereOrCannotBeReadLeavesTheListEmpty) {
  play({"Leer Archivo", "Procesar"});
  EXPECT_EQ(boxes(), std::vector<std::string>{"No se encontró el archivo de pagos.|Archivo: pagos.txt"});
  // Trying to open the missing file must not create it.
  EXPECT_FALSE(fileExists("pagos.txt"));
  EXPECT_TRUE(listed().empty());

  // The first line is a good payment and the second, with 2100 characters, cannot be read. The
  // list must end empty and not with the one good line, so that "Procesar" has nothing to write.
  writePayments({Payment().text(), std::string(2100, 'R')});
  play({"Leer Archivo", "Procesar"});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("No se pudo leer el archivo de pagos después de la línea 1.|Archivo: pagos.txt|", 0), 0u)
      << boxes()[0];
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(values(), (std::vector<std::string>{"500|0", "501|0", "502|7"}));
}

TEST_F(ImportPagosRioTest, AStatementTheDatabaseRefusesIsTheLinesVerdict) {
  // Renaming the column makes the search for values fail, while the voucher and supplier checks
  // before it still pass.
  execute("ALTER TABLE Valores_Mov RENAME COLUMN Id_Valor TO Id_Valor_Viejo");
  writePayments({Payment().text()});
  play({"Leer Archivo"});
  ASSERT_EQ(procedure_.Payments.size(), 1u);
  EXPECT_EQ(procedure_.Payments[0].error, "Error en: SELECT Id_Valor FROM Valores_Mov WHERE Id_Trans = 100");
}

TEST_F(ImportPagosRioTest, TheLookupButtonPutsTheChosenFileIntoTheEntry) {
  writePayments({Payment().text()});
  user_ = ScriptedUser();
  // The name is not typed into the entry, so it can only come from the file chosen in the dialog.
  // "Leer Archivo" then shows that the reading uses it.
  user_.press("?LOOKUPFILE").file("pagos.txt").press("Leer Archivo");
  runProcedure([&] { GLOBALRESPONSE = procedure_.Run(); });
  EXPECT_EQ(procedure_.Loc_Archivo, "pagos.txt");
  ASSERT_EQ(procedure_.Payments.size(), 1u);
  EXPECT_EQ(procedure_.Payments[0].error, "");
  EXPECT_NE(user_.printTranscript().find("file: Elegir el archivo a importar -> pagos.txt"), std::string::npos)
      << user_.printTranscript();
}

TEST_F(ImportPagosRioTest, TheListsRowsAreTenHighUnlessBrowseAltoFilaGivesAnotherHeight) {
  for (int32_t height : {0, 18}) {
    SCOPED_TRACE("Browse_Alto_Fila " + std::to_string(height));
    // SetUp has already cached this parameter as 0, so its value is replaced and not added a
    // second time.
    testing::recacheParam("Browse_Alto_Fila", height);
    ImportPagosRio procedure;
    user_ = ScriptedUser();  // the window is closed as it opens
    runProcedure([&] { procedure.Run(); });
    const Control& list = procedure.window().control(procedure.window().resolveControl("?LIST1"));
    // 0 stands for no setting and gives the height of 10. The global checked next keeps the
    // parameter as it was, 0 and not 10.
    EXPECT_EQ(list.rowHeight, height == 0 ? 10 : height);
    EXPECT_EQ(GLO_BROWSEALTOFILA, height);
    EXPECT_EQ(list.color, 0xF0F0F0);
  }
}

}  // namespace
}  // namespace tolv
