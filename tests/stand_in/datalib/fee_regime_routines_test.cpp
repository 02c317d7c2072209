// What the database and the data library answer the fee-regime exports: the
// affiliation functions SF_Afil_... and a client's balance at a date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "tests/stand_in/datalib/test_database.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

// ASSERT_EQ returns from this helper only, so after a failed statement the calling test is marked
// failed but still runs on.
void run(const std::string& statement) {
  SQLODBCCLASS sql;
  ASSERT_EQ(sql.EXEC(statement), 0) << statement << ": " << sql.LastError().engineMessage;
}

TEST_F(DatabaseTest, AffiliationFunctionsAnswerFromTheClientsKind) {
  // An empty kind counts as Directo just as 'D' does, and a lower-case 'e' is accepted; an unknown
  // kind such as 'X' gets N from all three.
  run("INSERT INTO Clientes (Id_Cliente, Afil_Tipo) VALUES (1, 'D'), (2, ''), (3, 'O'), (4, 'e'), (5, 'X')");
  // Directo, AportOS, aCargoEmp; client 9 does not exist.
  const std::vector<std::pair<int, std::string>> cases = {{1, "SNN"}, {2, "SNN"}, {3, "NSN"}, {4, "NNS"}, {5, "NNN"},
                                                          {9, "NNN"}};
  for (const auto& [id, answer] : cases) {
    const std::string n = std::to_string(id);
    ASSERT_EQ(XRESP("SELECT dbo.SF_Afil_Directo(" + n + ") ,dbo.SF_Afil_AportOS(" + n + ") ,dbo.SF_Afil_aCargoEmp(" +
                    n + ")"),
              0)
        << lastDataError().engineMessage;
    // The three one-letter answers are joined in the order selected, so "NSN" means only AportOS
    // said yes.
    EXPECT_EQ(XR.C1 + XR.C2 + XR.C3, answer) << "client " << id;
  }
}

TEST_F(DatabaseTest, AClientsBalanceAddsInvoicesAndTakesOffCreditNotesAndReceiptsUpToTheDate) {
  run("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Compromete_Factura, Compromete_Recibos) VALUES "
      "('FA', 1, 0), ('NC', -1, 0), ('RC', 0, 1), ('XX', 0, 0)");
  // Voucher 4 is in state 3, voucher 5's type has both flags at 0 and voucher 7 is another
  // client's: none of them may count for client 7.
  run("INSERT INTO Cbtes (Id_Trans, Id_Cliente, Id_Tipo_Cbte, Imp_Total, Fecha, Id_Estado_Cbte) VALUES "
      "(1, 7, 'FA', 1000.50, '2024-03-01', 1), (2, 7, 'NC', 100.25, '2024-03-10', 1), "
      "(3, 7, 'RC', 200, '2024-03-31', 1), (4, 7, 'FA', 999, '2024-03-20', 3), "
      "(5, 7, 'XX', 50, '2024-03-05', 1), (6, 7, 'FA', 300, '2024-04-01', 1), (7, 8, 'FA', 77, '2024-03-01', 1)");
  // 1000.50 - 100.25 - 200; the receipt dated on the day asked for is included.
  EXPECT_DOUBLE_EQ(CLIENTES_SALDO_RESUMEN_MC(7, makeDate(3, 31, 2024), ""), 700.25);
  EXPECT_DOUBLE_EQ(CLIENTES_SALDO_RESUMEN_MC(7, makeDate(3, 30, 2024), ""), 900.25);
  // 700.25 plus the 300 invoice of 1 April; voucher 4 stays out here too.
  EXPECT_DOUBLE_EQ(CLIENTES_SALDO_RESUMEN_MC(7, 0, ""), 1000.25);  // no date: every voucher
  EXPECT_DOUBLE_EQ(CLIENTES_SALDO_RESUMEN_MC(9, 0, ""), 0);
  EXPECT_EQ(lastDataError().code, 0);

  // Without the types table the read fails and still returns 0, so only the error code tells this
  // from client 9's true zero.
  run("DROP TABLE Cbtes_Tipos");
  EXPECT_DOUBLE_EQ(CLIENTES_SALDO_RESUMEN_MC(7, 0, ""), 0);
  EXPECT_NE(lastDataError().code, 0);
}

}  // namespace
}  // namespace tolv
