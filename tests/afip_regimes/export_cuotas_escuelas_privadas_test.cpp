// Export:Cuotas_EscuelasPrivadas, run through its window: the holders file
// with the parents and the amount owed, the detail file per voucher, the
// window's date controls, and the runs that must leave neither file.
#include "afip_regimes/export_cuotas_escuelas_privadas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "tests/afip_regimes/fee_regime_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace fee_testing;
using namespace escuelas;

// Drives the export through a scripted window user and compares the files, message boxes and
// response it leaves. SetUp seeds one holder, client 20, with its relatives and a running account;
// a test adds vouchers to the batch, calls runBatch and compares the files with lines rebuilt by
// holderLine and detailLine. Those two spell out codes and widths by hand, so a change to the
// export's layout has to be made here as well. A run replaces the files of the run before, which
// lets one test go through several cases.
const std::string kHolders = "Titulares.txt";
const std::string kDetail = "Detalle.txt";
const std::string kDone = "Fin Proceso: Proceso Terminado|Se generó los archivos Titulares.txt y Detalle.txt";

class EscuelasTest : public FeeRegimeTest {
 protected:
  void SetUp() override {
    FeeRegimeTest::SetUp();
    // Relation codes count by number, not by spelling: "1" and "01" both make a father, and "002"
    // makes the mother that holderLine expects.
    addRelation(1, "1");
    addRelation(2, "002");
    addRelation(3, "3");
    addRelation(4, "01");  // a father too
    Client holder;
    holder.id = 20;
    holder.name = "Gómez, Carlos";
    // Type 2 is exported as code 80 while the relatives get 96, so a parent block shows whether it
    // was filled from the holder or from a relative.
    holder.docType = 2;
    holder.docNumber = "20111222333";
    holder.street = "Calle 7";
    holder.door = 1500;
    holder.complement = "Piso 2";
    holder.postalCode = "1900";
    holder.locality = "La Plata";
    holder.province = "B";
    addClient(holder);
    addRelated(21, "Gómez, Pedro", "10111222", 1);
    addRelated(24, "Gómez, Pablo", "10999888", 4);  // the highest id of the fathers
    addRelated(22, "Ruiz, María", "12333444", 2);
    addRelated(23, "Gómez, Tomás", "45000111", 3);
    // The father's account: an invoice and a receipt by the end of March, an
    // invoice after it.
    addVoucher({.idTrans = 101, .date = makeDate(2, 10, 2024), .client = 24, .total = "2000.75", .lote = "CTACTE"});
    // The receipt lowers the balance: 2000.75 - 500 = 1500.75 at the end of March, then 1800.75
    // with the April invoice of 300. The batch name CTACTE keeps all three vouchers out of the
    // 2024-03 export.
    addVoucher({.idTrans = 102, .type = "RC", .date = makeDate(2, 20, 2024), .client = 24, .total = "500",
                .lote = "CTACTE"});
    addVoucher({.idTrans = 103, .date = makeDate(4, 15, 2024), .client = 24, .total = "300", .lote = "CTACTE"});
  }

  static void addRelated(int32_t id, const std::string& name, const std::string& doc, int16_t relation) {
    Client c;
    c.id = id;
    c.holder = 20;
    c.name = name;
    c.docNumber = doc;
    c.relation = relation;
    addClient(c);
  }

  static std::string holderLine(const std::string& owedWhole = "000000000", const std::string& owedCents = "00") {
    // The complement appears twice, cut to "Piso " in its column of 5 and whole in the column of
    // 50. The mother's name, document code and number come before the father's, and the amount
    // owed closes the line with cents in a column of their own.
    return layout({{"4", 1}, {"80", 2}, {"20111222333", 20}, {"Gómez, Carlos", 30}, {"Calle 7", 30}, {"1500", 6},
                   {"Piso 2", 5}, {"", 20}, {"1900", 8}, {"La Plata", 30}, {"Piso 2", 50}, {"01", 2},
                   {"Ruiz, María", 30}, {"96", 2}, {"12333444", 20}, {"Gómez, Pablo", 30}, {"96", 2},
                   {"10999888", 20}, {owedWhole, 9}, {owedCents, 2}});
  }
  // The document is the holder's even when a dependant was billed. The type is the file's own
  // code: "01" for the default voucher, "03" for an NC.
  static std::string detailLine(const std::string& date, const std::string& type, const std::string& number,
                                const std::string& whole, const std::string& cents) {
    return layout({{"80", 2}, {"20111222333", 20}, {"", 30}, {date, 8}, {type, 2}, {"0005", 4}, {number, 8},
                   {whole, 9}, {cents, 2}});
  }

  // The batch is typed before more runs, so a test can add to it or type over it. An empty more
  // has to be skipped, since calling an empty std::function throws.
  void runBatch(const std::function<void(ScriptedUser&)>& more = {}, const std::string& lote = "2024-03",
                const std::function<void(ExportCuotasEscuelasPrivadas&)>& inspect = {}) {
    runCall<ExportCuotasEscuelasPrivadas>(
        [&](ScriptedUser& user) {
          user.set("Loc:Lote", lote);
          if (more) more(user);
        },
        true, inspect);
  }

  std::vector<std::string> sortedDetail() const {
    // A missing file becomes the single line "no file", so it cannot pass for an empty one.
    // Sorting keeps the tests independent of the order of the detail rows.
    std::vector<std::string> found = readLines(kDetail).value_or(std::vector<std::string>{"no file"});
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(EscuelasTest, LinesAddUpToTheirLengths) {
  // The record length and the column widths are declared separately; resizing a column without its
  // total fails here.
  EXPECT_EQ(kHolderLine.length(), kHolderLength);
  EXPECT_EQ(kDetailLine.length(), kDetailLength);
}

TEST_F(EscuelasTest, EachClientBilledGivesItsHoldersLineAndEachVoucherADetailLine) {
  addVoucher({.idTrans = 1, .number = 123, .client = 23, .total = "1234.5"});
  addVoucher({.idTrans = 2, .number = 124, .state = 3, .client = 23, .total = "800"});  // cancelled: still in
  addVoucher({.idTrans = 3, .type = "NC", .number = 7, .date = makeDate(3, 9, 2024), .client = 20, .total = "50"});
  addVoucher({.idTrans = 4, .number = 99, .client = 23, .total = "90", .lote = "2024-02"});
  runBatch();

  // Client 23 (two vouchers) and client 20 (the holder itself) share the holder.
  EXPECT_EQ(readLines(kHolders), (std::vector<std::string>{holderLine(), holderLine()}));
  // A total of 1234.5 is split into "000001234" and "50": the cents are filled to two digits.
  std::vector<std::string> detail = {detailLine("20240301", "01", "00000123", "000001234", "50"),
                                     detailLine("20240301", "01", "00000124", "000000800", "00"),
                                     detailLine("20240309", "03", "00000007", "000000050", "00")};
  std::sort(detail.begin(), detail.end());
  EXPECT_EQ(sortedDetail(), detail);
  EXPECT_EQ(allBoxes(), std::vector<std::string>{kDone});
  EXPECT_EQ(boxEntries(user_, "Fin Proceso").front().icon, MessageIcon::Tick);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  // The detail statement is on the clipboard.
  std::vector<std::string> clips;
  for (const TranscriptEntry& e : user_.transcript())
    if (e.kind == TranscriptEntry::Kind::Clipboard) clips.push_back(e.text);
  // Comparing the whole list also demands that nothing else was copied. No minimum was typed, so
  // the statement carries 0.
  EXPECT_EQ(clips, std::vector<std::string>{detailStatement("'2024-03'", "0")});
}

TEST_F(EscuelasTest, TheAmountOwedIsTheFathersBalanceWhenAskedFor) {
  // This voucher only brings holder 20 into the batch. Its 10 belongs to client 23 and must not
  // show in the amount, which comes from the account of client 24.
  addVoucher({.idTrans = 1, .client = 23, .total = "10"});
  struct Case {
    std::string what;
    std::function<void(ScriptedUser&)> actions;
    std::string whole, cents;
  };
  const std::vector<Case> cases = {
      {"not asked for", {}, "000000000", "00"},
      {"at the end of March",
       [](ScriptedUser& u) { u.press("?Loc:InformoPago").set("Loc:FechaAInformar", "2024-03-31"); }, "000001500",
       "75"},
      {"without a date: the whole balance", [](ScriptedUser& u) { u.press("?Loc:InformoPago"); }, "000001800", "75"},
  };
  // The window must start afresh each time: the last case presses the box once, after a run that
  // had ticked it and set a date, and still gets 1800.75 rather than zeros or 1500.75.
  for (const Case& c : cases) {
    runBatch(c.actions);
    EXPECT_EQ(readLines(kHolders), std::vector<std::string>{holderLine(c.whole, c.cents)}) << c.what;
  }
}

TEST_F(EscuelasTest, AHolderOfRelationOneIsItsOwnFatherAndOfRelationTwoItsOwnMother) {
  addVoucher({.idTrans = 1, .client = 20, .total = "10"});
  const std::string self = fit("Gómez, Carlos", 30) + "80" + fit("20111222333", 20);
  const std::string mother = fit("Ruiz, María", 30) + "96" + fit("12333444", 20);
  const std::string father = fit("Gómez, Pablo", 30) + "96" + fit("10999888", 20);
  // Each row is the relation, the mother's block and the father's block. With relation 1 the
  // holder takes the father's place although client 24 has a higher id.
  const std::vector<std::tuple<int, std::string, std::string>> cases = {{1, mother, self}, {2, self, father}};
  for (const auto& [relation, motherBlock, fatherBlock] : cases) {
    execute("UPDATE Clientes SET Id_Cli_Relac = " + std::to_string(relation) + " WHERE Id_Cliente = 20");
    runBatch();
    auto found = readLines(kHolders);
    ASSERT_TRUE(found && found->size() == 1) << relation;
    const std::string& line = found->front();
    // Columns are counted from 1: 13 to 15 hold the mother and 16 to 18 the father.
    EXPECT_EQ(column(line, kHolderLine, 13) + column(line, kHolderLine, 14) + column(line, kHolderLine, 15),
              motherBlock)
        << "relation " << relation;
    EXPECT_EQ(column(line, kHolderLine, 16) + column(line, kHolderLine, 17) + column(line, kHolderLine, 18),
              fatherBlock)
        << "relation " << relation;
  }
}

TEST_F(EscuelasTest, AHolderWithoutParentsOrRecordsGetsBlanksAndZeros) {
  Client alone;
  alone.id = 30;
  alone.name = "Sosa, Rita";
  alone.docType = 3;  // code "DN"
  alone.docNumber = "27999888";
  alone.province = "X";  // code "AB"
  addClient(alone);
  addVoucher({.idTrans = 1, .client = 30, .total = "12", .lote = ""});
  runBatch({}, "");  // a blank batch selects the blank batch's vouchers

  auto holders = readLines(kHolders);
  ASSERT_TRUE(holders && holders->size() == 1);
  const std::string& line = holders->front();
  EXPECT_EQ(column(line, kHolderLine, 2), "00");
  EXPECT_EQ(column(line, kHolderLine, 12), "00");
  // An absent parent leaves the name blank, but the document code is "00" and the number a single
  // 0 followed by blanks.
  const std::string noParent = fit("", 30) + "00" + fit("0", 20);
  EXPECT_EQ(column(line, kHolderLine, 13) + column(line, kHolderLine, 14) + column(line, kHolderLine, 15), noParent);
  EXPECT_EQ(column(line, kHolderLine, 16) + column(line, kHolderLine, 17) + column(line, kHolderLine, 18), noParent);
  auto detail = readLines(kDetail);
  ASSERT_TRUE(detail && detail->size() == 1);
  EXPECT_EQ(detail->front(),
            layout({{"00", 2}, {"27999888", 20}, {"", 30}, {"20240301", 8}, {"01", 2}, {"0005", 4},
                    {"00000000", 8}, {"000000012", 9}, {"00", 2}}));
}

TEST_F(EscuelasTest, ABatchWithoutVouchersReachingTheMinimumGivesTwoEmptyFiles) {
  ASSERT_EQ(writeFileBytes(kHolders, "old line\r\n"), 0);
  addVoucher({.idTrans = 1, .client = 23, .total = "10"});
  // The minimum is one cent above the only voucher. The old line written first shows that an empty
  // result still replaces the file.
  runBatch([](ScriptedUser& u) { u.set("Loc:Importe", "10.01"); });
  EXPECT_EQ(readLines(kHolders), std::vector<std::string>{});
  EXPECT_EQ(readLines(kDetail), std::vector<std::string>{});
  EXPECT_EQ(allBoxes(), std::vector<std::string>{kDone});
}

TEST_F(EscuelasTest, TheDateControlsFollowTheCheckBox) {
  std::vector<bool> enabled;
  auto look = [&](ExportCuotasEscuelasPrivadas& p) {
    // The callback runs once for each call of the window, so the states of the call before have to
    // be dropped.
    enabled.clear();
    for (int control : {p.DatePrompt, p.DateEntry, p.CalendarButton}) enabled.push_back(p.window().control(control).enabled);
  };
  runCall<ExportCuotasEscuelasPrivadas>({}, false, look);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
  runCall<ExportCuotasEscuelasPrivadas>([](ScriptedUser& u) { u.press("?Loc:InformoPago"); }, false, look);
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true}));
  runCall<ExportCuotasEscuelasPrivadas>([](ScriptedUser& u) { u.press("?Loc:InformoPago").press("?Loc:InformoPago"); },
                                    false, look);
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
}

TEST_F(EscuelasTest, ARunThatCannotFinishSaysWhyAndLeavesNeitherFile) {
  struct Case {
    std::string what;
    std::string breakIt, mendIt;  // statements that break the database and mend it
    std::string total;
    std::string boxStart;
  };
  const std::vector<Case> cases = {
      {"a total too wide for its nine digits", "", "", "1000000000",
       "Error: La línea del comprobante 5 del titular 20 no cabe en el archivo Detalle.txt: El importe del "
       "comprobante 1000000000.00 no cabe en 9 dígitos enteros."},
      {"a parent that cannot be looked for", "ALTER TABLE Clientes_Relaciones RENAME COLUMN Id_Tributario TO Codigo",
       "ALTER TABLE Clientes_Relaciones RENAME COLUMN Codigo TO Id_Tributario", "10",
       "Error: No se pudo buscar el padre del titular 20.|"},
      {"a detail statement the database refuses", "ALTER TABLE Cbtes_Tipos RENAME COLUMN Id_Sucursal TO Sucursal",
       "ALTER TABLE Cbtes_Tipos RENAME COLUMN Sucursal TO Id_Sucursal", "10",
       "Error: No se pudieron leer los comprobantes del lote.|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This removes the account vouchers of SetUp too, leaving one voucher a case. The number 5,
    // not the transaction id 1, is what the first message quotes.
    execute("DELETE FROM Cbtes");
    addVoucher({.idTrans = 1, .number = 5, .client = 23, .total = c.total});
    if (!c.breakIt.empty()) execute(c.breakIt);
    runBatch();
    // Mended before the checks, because a failing ASSERT_EQ leaves the test at once and would skip
    // it.
    if (!c.mendIt.empty()) execute(c.mendIt);
    EXPECT_FALSE(fileExists(kHolders));
    EXPECT_FALSE(fileExists(kDetail));
    ASSERT_EQ(allBoxes().size(), 1u);
    // Only the start is compared; the sentence about the files is then looked for anywhere in the
    // box.
    EXPECT_EQ(allBoxes().front().rfind(c.boxStart, 0), 0u) << allBoxes().front();
    EXPECT_NE(allBoxes().front().find("No se generaron los archivos Titulares.txt y Detalle.txt."), std::string::npos);
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(EscuelasTest, AnOldHoldersFileThatCannotBeRemovedIsNotWrittenAfter) {
  // A directory with a file inside cannot be deleted as a plain file can, which makes the removal
  // step fail.
  std::filesystem::create_directory(kHolders);
  ASSERT_EQ(writeFileBytes(kHolders + "/inside.txt", "x"), 0);
  addVoucher({.idTrans = 1, .client = 23, .total = "10"});
  runBatch();
  ASSERT_EQ(allBoxes().size(), 1u);
  EXPECT_EQ(allBoxes().front().rfind("Error: No se pudo eliminar el archivo .\\Titulares.txt: ", 0), 0u) << allBoxes().front();
  EXPECT_TRUE(std::filesystem::is_directory(kHolders));
  EXPECT_FALSE(fileExists(kDetail));
}

}  // namespace
}  // namespace tolv
