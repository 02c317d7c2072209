// Export:Cuotas_Prepagas, run through its window: the holder and member lines
// of a batch, who is a holder and which dependants are active, the plan
// flags, the batch lookup, and the runs that must leave no file.
#include "afip_regimes/export_cuotas_prepagas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "tests/afip_regimes/fee_regime_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using namespace fee_testing;
using namespace prepagas;

// Runs the export for a batch and checks its single file, where the holder line of each accepted
// voucher is followed by the lines of that holder's active dependants. SetUp gives holder 10 five
// dependants placed around the batch date, of which only Ana and Luis count, so holderLine,
// memberAna and memberLuis together form the block that many tests expect. Moving the batch date
// or a dependant's dates therefore changes both the member lines and the family count. The window
// remembers its minimum between runs, which is why runBatch types one each time.
const std::string kFile = "Prepagas.txt";
const std::string kTitle = "Régimen Informativo Empresas Prestadoras de Servicios de Medicina Prepaga";
const std::string kDone = kTitle + ": Proceso Terminado.";

class PrepagasTest : public FeeRegimeTest {
 protected:
  void SetUp() override {
    FeeRegimeTest::SetUp();
    // The codes are written as two digits whatever their spelling: "3" gives 03 and "004" gives 04
    // in the member lines.
    addRelation(3, "3");
    addRelation(4, "004");
    addPromoter(2, "Promotora del Norte S.A.");
    Client holder;
    holder.id = 10;
    holder.name = "Pérez, Juan";
    holder.docNumber = "20123456";
    holder.street = "Av. Siempreviva";
    holder.door = 742;
    holder.complement = "3ºB";
    holder.postalCode = "C1425ABC";
    holder.locality = "Ciudad de Buenos Aires";
    holder.province = "C";
    holder.promoter = 2;
    holder.affiliation = "O";
    holder.alta = makeDate(1, 10, 2020);
    addClient(holder);
    // The dependants: active on the batch's date, leaving on it, registered
    // after it, never registered, gone before it.
    addDependant(11, "Pérez, Ana", 1, "40111222", 3, makeDate(5, 1, 2021), 0);
    // Both ends of the period count: Luis leaves on kBatchDate itself and stays in, while Leo left
    // one day earlier and is out. A start of 0 means never registered and drops Sol, but an end of
    // 0 means not gone and keeps Ana.
    addDependant(12, "Pérez, Luis", 3, "45333444", 4, makeDate(2, 1, 2022), kBatchDate);
    addDependant(13, "Pérez, Eva", 1, "50111222", 3, makeDate(4, 1, 2024), 0);
    addDependant(14, "Pérez, Sol", 1, "50222333", 3, 0, 0);
    addDependant(15, "Pérez, Leo", 1, "50333444", 3, makeDate(1, 1, 2020), kBatchDate - 1);
    // Client 1 has to exist so that a voucher billed to it is refused for its holder id and not
    // for a missing client, which is a separate case.
    Client one;
    one.id = 1;
    one.name = "Consumidor Final";
    addClient(one);
  }

  static void addDependant(int32_t id, const std::string& name, int16_t docType, const std::string& doc,
                           int16_t relation, DayNumber alta, DayNumber baja) {
    Client c;
    c.id = id;
    c.holder = 10;
    c.name = name;
    c.docType = docType;
    c.docNumber = doc;
    c.relation = relation;
    c.alta = alta;
    c.baja = baja;
    addClient(c);
  }

  // The total is ten digits with the cents as the last two and no separator, so 5.25 is
  // "0000000525". The three letters of flags fill columns 13 to 15 in order. The family count
  // includes the holder: 1 + Ana + Luis = "03".
  static std::string holderLine(const std::string& total, const std::string& flags = "NSS",
                                const std::string& family = "03") {
    // The locality fills two columns, and the promoter's name is cut at 15 characters.
    return layout({{"A", 1}, {"96", 2}, {"20123456", 20}, {"Pérez, Juan", 30}, {"Av. Siempreviva", 30},
                   {"742", 6}, {"3ºB", 5}, {"", 20}, {"C1425ABC", 8}, {"Ciudad de Buenos Aires", 30},
                   {"Ciudad de Buenos Aires", 30}, {"01", 2}, {flags.substr(0, 1), 1}, {flags.substr(1, 1), 1},
                   {flags.substr(2, 1), 1}, {"Promotora del N", 15}, {total, 10}, {family, 2}});
  }
  static std::string memberAna() { return layout({{"I", 1}, {"96", 2}, {"40111222", 20}, {"Pérez, Ana", 30}, {"03", 2}}); }
  // Luis has document type 3, whose code is no number, so the line shows "00" where Ana's has 96.
  static std::string memberLuis() {
    return layout({{"I", 1}, {"00", 2}, {"45333444", 20}, {"Pérez, Luis", 30}, {"04", 2}});
  }

  void runBatch(const std::string& lote = "2024-03", const std::string& minimum = "1",
                const std::function<void(ExportCuotasPrepagas&)>& inspect = {}) {
    runCall<ExportCuotasPrepagas>(
        [&](ScriptedUser& user) { user.set("Loc:Lote", lote).set("Loc:Importe", minimum); }, true, inspect);
  }
};

TEST_F(PrepagasTest, LinesAddUpToTheirLengths) {
  // A column resized without its record length, or the other way round, fails here before the byte
  // offsets checked below are relied on.
  EXPECT_EQ(kHolderLine.length(), kHolderLength);
  EXPECT_EQ(kMemberLine.length(), kMemberLength);
}

TEST_F(PrepagasTest, EachVoucherGivesItsHolderLineAndTheHoldersActiveDependants) {
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  // The line names holder 10, not Ana, and the total is the voucher's own: 100 becomes
  // "0000010000". The dependants are listed again under it, since each voucher writes a full
  // block.
  addVoucher({.idTrans = 2, .client = 11, .total = "100"});               // billed to a dependant
  addVoucher({.idTrans = 3, .client = 10, .total = "0.50"});              // below the minimum
  addVoucher({.idTrans = 4, .state = 3, .client = 10, .total = "50"});    // cancelled
  addVoucher({.idTrans = 5, .type = "FX", .client = 10, .total = "50"});  // no payments book
  addVoucher({.idTrans = 6, .type = "NC", .client = 10, .total = "50"});  // a credit note
  addVoucher({.idTrans = 7, .client = 1, .total = "50"});                 // the holder id 1
  addVoucher({.idTrans = 8, .client = 99, .total = "50"});                // no such client
  addVoucher({.idTrans = 9, .client = 10, .total = "50", .lote = "2024-02"});
  int32_t read = -1;
  // The counter is read from the window object through the callback. Eight vouchers carry the
  // batch and six rows are counted, of which two are written, so four are skipped after being
  // read.
  runBatch("2024-03", "1", [&](ExportCuotasPrepagas& p) { read = p.Loc_Cantidad; });

  EXPECT_EQ(readLines(kFile), (std::vector<std::string>{holderLine("0000000525"), memberAna(), memberLuis(),
                                                    holderLine("0000010000"), memberAna(), memberLuis()}));
  // Every voucher row read counts, the skipped ones too.
  EXPECT_EQ(read, 6);
  EXPECT_EQ(allBoxes(), std::vector<std::string>{kDone});
  EXPECT_EQ(boxEntries(user_, kTitle).front().icon, MessageIcon::Tick);
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  // The file is in code page 1252: an accented letter is one byte of the width.
  const std::string bytes = *readFileBytes(kFile);
  // The first line end must sit right at the holder length. In UTF-8 the accents and the º would
  // take two bytes each and push it further on.
  EXPECT_EQ(bytes.find("\r\n"), kHolderLength);
  // The next search starts past the two bytes of the line end, so the second one closes Ana's
  // line.
  EXPECT_EQ(bytes.find("\r\n", kHolderLength + 2), kHolderLength + 2 + kMemberLength);
}

TEST_F(PrepagasTest, PlanFlagsFollowTheHoldersAffiliation) {
  // Afil_Tipo: direct, blank (direct), social security, employer.
  const std::vector<std::pair<std::string, std::string>> cases = {{"D", "SNN"}, {"", "SNN"}, {"O", "NSS"}, {"E", "NNS"}};
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  // One voucher serves all the kinds; only the holder's row changes between runs, and each run
  // writes the file anew.
  for (const auto& [kind, flags] : cases) {
    execute("UPDATE Clientes SET Afil_Tipo = '" + kind + "' WHERE Id_Cliente = 10");
    runBatch();
    auto found = readLines(kFile);
    ASSERT_TRUE(found && !found->empty()) << kind;
    EXPECT_EQ(column(found->front(), kHolderLine, 13) + column(found->front(), kHolderLine, 14) +
                  column(found->front(), kHolderLine, 15),
              flags)
        << "Afil_Tipo " << kind;
  }
}

TEST_F(PrepagasTest, SettledFlagsKeepTheEmployerFlagInStepWithTheOthers) {
  struct Case {
    PlanFlags answered;
    std::string employer;
  };
  // The first flag is tested before the second: with all three at "S" the direct plan wins and the
  // employer flag becomes "N". A lower-case "s" is not taken as "S", so that row falls through and
  // keeps its answer, and blank answers stay blank.
  const std::vector<Case> cases = {
      {{"S", "S", "S"}, "N"},   // a direct affiliate is not paid by the employer
      {{"S ", "N", "S"}, "N"},  // trailing blanks do not count
      {{"N", "S", "N"}, "S"},   // social security means the employer pays
      {{"N", "N", "S"}, "S"},   // otherwise the answer stands
      {{"s", "N", "S"}, "S"},   // compared with case
      {{"", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(settledFlags(c.answered).aCargoEmp, c.employer) << c.answered.directo;
}

TEST_F(PrepagasTest, ABlankBatchSelectsBlankBatchVouchersAndCodesThatAreNoNumbersAreZeros) {
  Client other;
  other.id = 30;
  other.name = "Sosa, Rita";
  other.docType = 3;  // code "DN"
  other.docNumber = "27999888";
  other.province = "X";  // code "AB"
  other.alta = makeDate(1, 1, 2020);
  addClient(other);
  addVoucher({.idTrans = 1, .client = 30, .total = "12", .lote = ""});
  // Holder 10 would add lines of its own if a blank batch were taken to mean every batch.
  addVoucher({.idTrans = 2, .client = 10, .total = "12"});  // batch 2024-03
  runBatch("");

  auto found = readLines(kFile);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->size(), 1u);
  const std::string& line = found->front();
  EXPECT_EQ(column(line, kHolderLine, 2), "00");
  EXPECT_EQ(column(line, kHolderLine, 4), fit("Sosa, Rita", 30));
  // A number that is absent is written as one 0 followed by blanks, unlike the total, which is
  // filled with zeros on the left.
  EXPECT_EQ(column(line, kHolderLine, 6), fit("0", 6));   // no door number
  EXPECT_EQ(column(line, kHolderLine, 12), "00");
  EXPECT_EQ(column(line, kHolderLine, 16), fit("", 15));  // no promoter
  EXPECT_EQ(column(line, kHolderLine, 17), "0000001200");
  EXPECT_EQ(column(line, kHolderLine, 18), "01");  // no dependants: the holder alone
}

TEST_F(PrepagasTest, ABatchWithoutVouchersReachingTheMinimumGivesAnEmptyFile) {
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  // 5.25 is far below 1000, so nothing is selected, yet the run counts as completed and the file
  // is still created.
  runBatch("2024-03", "1000");
  EXPECT_EQ(readLines(kFile), std::vector<std::string>{});
  EXPECT_EQ(allBoxes(), std::vector<std::string>{kDone});
}

TEST_F(PrepagasTest, AnOlderFileIsReplacedNotAppendedTo) {
  ASSERT_EQ(writeFileBytes(kFile, "old line\r\n"), 0);
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  runBatch();
  EXPECT_EQ(readLines(kFile), (std::vector<std::string>{holderLine("0000000525"), memberAna(), memberLuis()}));
}

TEST_F(PrepagasTest, ABatchNumberWithAQuoteIsOneValue) {
  // The new batch has the same date as the usual one, so the same two dependants are active and
  // the usual block can be expected.
  addBatch("Lote 'A'", kBatchDate, 1);
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25", .lote = "Lote 'A'"});
  // This is the batch a value cut off at its first quote would match; it would show up as a holder
  // line of "0000000700".
  addVoucher({.idTrans = 2, .client = 10, .total = "7", .lote = "Lote "});
  runBatch("Lote 'A'");
  EXPECT_EQ(readLines(kFile), (std::vector<std::string>{holderLine("0000000525"), memberAna(), memberLuis()}));
  EXPECT_EQ(allBoxes(), std::vector<std::string>{kDone});
}

TEST_F(PrepagasTest, AnUnknownBatchNumberOpensThePickerAndThePickIsTheBatch) {
  // A second batch gives the picker more than one row. Its vouchers are none, so picking it by
  // mistake would leave the file empty.
  addBatch("2024-04", makeDate(4, 30, 2024), 9);
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  std::string lote;
  // The pick is scripted before the batch is typed, because typing an unknown number is what opens
  // the picker.
  runCall<ExportCuotasPrepagas>(
      [](ScriptedUser& user) { user.pickRow("2024-03").set("Loc:Lote", "NO EXISTE").set("Loc:Importe", "1"); },
      true, [&](ExportCuotasPrepagas& p) { lote = p.Loc_Lote; });
  EXPECT_EQ(lote, "2024-03");
  EXPECT_EQ(readLines(kFile), (std::vector<std::string>{holderLine("0000000525"), memberAna(), memberLuis()}));
}

TEST_F(PrepagasTest, TheLookupButtonPicksABatchAndCancellingKeepsTheTypedNumber) {
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  runCall<ExportCuotasPrepagas>(
      [](ScriptedUser& user) { user.pickRow("2024-03").press("?CallLookup").set("Loc:Importe", "1"); });
  EXPECT_EQ(readLines(kFile), (std::vector<std::string>{holderLine("0000000525"), memberAna(), memberLuis()}));

  // No pick: the number stays as typed and selects nothing.
  std::string lote;
  // No pick is scripted here, so the picker closes without a choice. The file of the run above is
  // replaced by an empty one.
  runCall<ExportCuotasPrepagas>([](ScriptedUser& user) { user.set("Loc:Lote", "NO EXISTE"); }, true,
                            [&](ExportCuotasPrepagas& p) { lote = p.Loc_Lote; });
  EXPECT_EQ(lote, "NO EXISTE");
  EXPECT_EQ(readLines(kFile), std::vector<std::string>{});
}

TEST_F(PrepagasTest, TheMinimumIsRememberedAndTheBatchIsNot) {
  runBatch("2024-03", "12.5");
  // The placeholder differs from the expected blank, so the check passes only if the callback
  // really read the window.
  std::string lote = "?";
  Decimal minimum;
  runCall<ExportCuotasPrepagas>({}, false, [&](ExportCuotasPrepagas& p) {
    lote = p.Loc_Lote;
    minimum = p.Loc_Importe;
  });
  EXPECT_EQ(lote, "");
  EXPECT_EQ(minimum, Decimal::parse("12.5"));
}

TEST_F(PrepagasTest, ARunThatCannotFinishSaysWhyAndLeavesNoFile) {
  struct Case {
    std::string what;
    std::function<void()> arrange;
    std::string boxStart;
  };
  // Ten digits with two cents reach 99999999.99, and 100000000.00 needs eleven. The second case
  // renames a column and nothing renames it back, so any case added after it would run against the
  // broken table.
  const std::vector<Case> cases = {
      {"a total too wide for its ten digits",
       [] { addVoucher({.idTrans = 1, .client = 10, .total = "100000000"}); },
       "Error: La línea del titular 10 (comprobante 1) no cabe en el archivo: El importe 100000000.00 no cabe en 10 "
       "dígitos."},
      {"a family count the database cannot give",
       [] {
         addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
         execute("ALTER TABLE Clientes RENAME COLUMN Fecha_Baja TO Fecha_Fin");
       },
       "Error: No se pudo contar el grupo familiar del titular 10 (comprobante 1).|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the vouchers lets each case reuse transaction id 1, the number both messages quote
    // as the voucher.
    execute("DELETE FROM Cbtes");
    c.arrange();
    runBatch();
    EXPECT_FALSE(fileExists(kFile));
    ASSERT_EQ(allBoxes().size(), 1u);
    // The prefix is compared at position 0; the statement that no file was generated may follow
    // anywhere after it.
    EXPECT_EQ(allBoxes().front().rfind(c.boxStart, 0), 0u) << allBoxes().front();
    EXPECT_NE(allBoxes().front().find("No se generó el archivo Prepagas.txt."), std::string::npos);
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(PrepagasTest, AnOldFileThatCannotBeRemovedStopsTheRunBeforeAnyLine) {
  // A directory holding a file stands where the output should go, so the old file cannot be
  // deleted. It must still be there afterwards, with the run reported as cancelled.
  std::filesystem::create_directory(kFile);
  ASSERT_EQ(writeFileBytes(kFile + "/inside.txt", "x"), 0);
  addVoucher({.idTrans = 1, .client = 10, .total = "5.25"});
  runBatch();
  ASSERT_EQ(allBoxes().size(), 1u);
  EXPECT_EQ(allBoxes().front().rfind(": No se pudo eliminar el archivo .\\Prepagas.txt: ", 0), 0u) << allBoxes().front();
  EXPECT_TRUE(std::filesystem::is_directory(kFile));
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

}  // namespace
}  // namespace tolv
