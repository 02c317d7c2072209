// QRT_Cbtes_Ctas_Contables_Generar called as the library calls it (EXEC with
// its JSON argument): the balanced entry it writes for a purchase voucher, a
// credit note and a foreign-currency voucher, what it leaves alone, and what
// it refuses (never an entry that does not balance).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "tests/frame/sql_rows.h"
#include "tests/stand_in/datalib/test_database.h"

namespace tolv {
namespace {

class CtasContablesGenerar : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    run("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (510, 5110203), (210, 2110100), "
        "(115, 1150400)");
    // The suppliers' ledger and the purchases VAT accounts, as the system's
    // parameters name them.
    run("INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
        "(0, 'CTA_CONT_PROVEEDORES', 'INTEGER', 210), (0, 'CTA_CONT_IVA_COMPRAS', 'INTEGER', 115)");
    run("INSERT INTO Proveedores (Id_Proveedor, Cuit, Id_Concepto, Id_Cuenta) VALUES (20, '30712345678', 44, 510), "
        "(21, '30555555554', 44, 0), (22, '30666666665', 44, 999)");
    // Two concept lines on one invoice, a credit note, a voucher in dollars
    // and one for each supplier without a usable account.
    run("INSERT INTO Cbtes (Id_Trans, Id_Proveedor, Fecha, Cotizacion, Imp_Total, Imp_IVA) VALUES "
        "(1, 20, '2024-03-05', 1, 1210, 210), (2, 20, '2024-03-06', 1, -121, -21), (3, 20, '2024-03-07', 40.5, 100, 0), "
        "(4, 21, '2024-03-07', 1, 50, 0), (5, 22, '2024-03-07', 0, 50, 0)");
    run("INSERT INTO Cbtes_Conceptos (Id_Trans, Nro_Linea, Id_Concepto, Importe) VALUES (1, 1, 44, 1000), "
        "(1, 2, 45, 210), (2, 1, 44, -121), (3, 1, 44, 100), (4, 1, 44, 50), (5, 1, 44, 50)");
  }

  static void run(const std::string& statement) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement << ": " << sql.LastError().engineMessage;
  }
  // EXEC of the procedure as the posting sends it; 0 when it ran.
  static int generate(const std::string& json) {
    return XRESP_ROWSET("EXEC QRT_Cbtes_Ctas_Contables_Generar '" + json + "'");
  }
  static std::vector<std::string> lines(int idTrans) {
    std::vector<std::string> rows;
    SQLODBCCLASS sql;
    sql.EXEC("SELECT Nro_Linea, Id_Cuenta, Fecha, Debe, Haber, Cod_Cuenta FROM Cbtes_Ctas_Contables WHERE Id_Trans = " +
             std::to_string(idTrans) + " ORDER BY Nro_Linea");
    while (sql.NEXT() == 0) {
      std::string row;
      for (int c = 1; c <= 6; ++c) row += (c > 1 ? "|" : "") + sql.COL(c);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(CtasContablesGenerar, DebitsTheConceptsAndTheVatAndCreditsTheSuppliersLedgerInTheNationalCurrency) {
  // The VAT is shared out by the concepts' amounts (173.55 of 1000, the
  // rest of 210); the ledger line takes the total.
  ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
  EXPECT_EQ(XR.C1, "4");  // the lines written
  EXPECT_EQ(lines(1), (std::vector<std::string>{"1|510|2024-03-05|826.45|0.00|5110203",
                                                "2|510|2024-03-05|173.55|0.00|5110203",
                                                "3|115|2024-03-05|210.00|0.00|1150400",
                                                "4|210|2024-03-05|0.00|1210.00|2110100"}));
  // A credit note's amounts change sides.
  ASSERT_EQ(generate("{\"Id_Trans\":\"2\"}"), 0);
  EXPECT_EQ(lines(2), (std::vector<std::string>{"1|510|2024-03-06|0.00|100.00|5110203",
                                                "2|115|2024-03-06|0.00|21.00|1150400",
                                                "3|210|2024-03-06|121.00|0.00|2110100"}));
  // In dollars at 40.5, and without VAT: no VAT line.
  ASSERT_EQ(generate("{ \"Id_Trans\" : 3 }"), 0);
  EXPECT_EQ(lines(3), (std::vector<std::string>{"1|510|2024-03-07|4050.00|0.00|5110203",
                                                "2|210|2024-03-07|0.00|4050.00|2110100"}));
}

TEST_F(CtasContablesGenerar, RunningAgainReplacesTheLinesAndAnAccountOutsideTheChartGivesNone) {
  ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
  run("UPDATE Cbtes_Conceptos SET Importe = 900 WHERE Id_Trans = 1 AND Nro_Linea = 1");
  run("UPDATE Cbtes SET Imp_Total = 1110, Imp_IVA = 0 WHERE Id_Trans = 1");
  ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
  EXPECT_EQ(lines(1), (std::vector<std::string>{"1|510|2024-03-05|900.00|0.00|5110203",
                                                "2|510|2024-03-05|210.00|0.00|5110203",
                                                "3|210|2024-03-05|0.00|1110.00|2110100"}));
  for (int id : {4, 5}) {
    ASSERT_EQ(generate("{\"Id_Trans\":\"" + std::to_string(id) + "\"}"), 0);
    EXPECT_EQ(XR.C1, "0");
    EXPECT_TRUE(lines(id).empty()) << id;
  }
}

// An entry of any number of concepts is written whole and numbered in
// order, the same by a lone EXEC and by a run's kept state; lines written
// before go even when the voucher no longer gives an entry.
TEST_F(CtasContablesGenerar, EveryLineOfAnEntryOfManyConceptsIsWrittenInOrder) {
  run("INSERT INTO Cbtes (Id_Trans, Id_Proveedor, Fecha, Cotizacion, Imp_Total, Imp_IVA) VALUES "
      "(6, 20, '2024-03-08', 1, 1210, 210)");
  run("INSERT INTO Cbtes_Conceptos (Id_Trans, Nro_Linea, Id_Concepto, Importe) VALUES (6, 5, 44, 310), "
      "(6, 1, 44, 200), (6, 3, 44, 200), (6, 2, 44, 200), (6, 4, 44, 300)");
  ASSERT_EQ(generate("{\"Id_Trans\":\"6\"}"), 0);
  EXPECT_EQ(XR.C1, "7");
  EXPECT_EQ(lines(6), (std::vector<std::string>{"1|510|2024-03-08|165.29|0.00|5110203",
                                                "2|510|2024-03-08|165.29|0.00|5110203",
                                                "3|510|2024-03-08|165.29|0.00|5110203",
                                                "4|510|2024-03-08|247.93|0.00|5110203",
                                                "5|510|2024-03-08|256.20|0.00|5110203",
                                                "6|115|2024-03-08|210.00|0.00|1150400",
                                                "7|210|2024-03-08|0.00|1210.00|2110100"}));

  // One voucher for each number of concepts, from 1 to 10.
  constexpr int kFirst = 100;
  for (int n = 1; n <= 10; ++n) {
    const std::string id = std::to_string(kFirst + n);
    run("INSERT INTO Cbtes (Id_Trans, Id_Proveedor, Fecha, Cotizacion, Imp_Total, Imp_IVA) VALUES (" + id +
        ", 20, '2024-03-09', 1.5, " + std::to_string(100 * n) + ", " + std::to_string(7 * n) + ")");
    for (int line = 1; line <= n; ++line)
      run("INSERT INTO Cbtes_Conceptos (Id_Trans, Nro_Linea, Id_Concepto, Importe) VALUES (" + id + ", " +
          std::to_string(line) + ", 44, 100)");
  }
  std::map<int, std::vector<std::string>> alone;
  for (int n = 1; n <= 10; ++n) {
    ASSERT_EQ(generate("{\"Id_Trans\":\"" + std::to_string(kFirst + n) + "\"}"), 0) << n;
    alone[n] = lines(kFirst + n);
    ASSERT_EQ(alone[n].size(), static_cast<size_t>(n + 2)) << n;
    Decimal debit(0), credit(0);
    for (size_t i = 0; i < alone[n].size(); ++i) {
      std::vector<std::string> cells(1);
      for (char c : alone[n][i]) {
        if (c == '|') cells.emplace_back();
        else cells.back().push_back(c);
      }
      EXPECT_EQ(cells[0], std::to_string(i + 1)) << n;
      debit = debit + Decimal::parse(cells[3]);
      credit = credit + Decimal::parse(cells[4]);
    }
    EXPECT_EQ(debit, credit) << n;
    EXPECT_EQ(credit.toString(), Decimal::parse(std::to_string(150 * n)).rounded(2).toString()) << n;
  }
  run("DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans > " + std::to_string(kFirst));
  std::shared_ptr<db::Connection> connection = threadConnection();
  ASSERT_TRUE(connection);
  std::unique_ptr<db::ProcedureState> state;
  for (int n = 10; n >= 1; --n) {
    db::ProcedureCall call{*connection, "QRT_Cbtes_Ctas_Contables_Generar",
                           {{"", db::Value("{\"Id_Trans\":\"" + std::to_string(kFirst + n) + "\"}")}}, {}, &state};
    const db::EngineError error = db::callStoredProcedure(call);
    EXPECT_FALSE(error.failed()) << n << ": " << error.message;
    EXPECT_EQ(lines(kFirst + n), alone[n]) << n;
  }
  // Each voucher's lines carry its own date, none when it has none, whatever
  // the voucher before had.
  run("INSERT INTO Cbtes (Id_Trans, Id_Proveedor, Fecha, Cotizacion, Imp_Total, Imp_IVA) VALUES "
      "(201, 20, '2024-03-10', 1, 100, 0), (202, 20, NULL, 1, 100, 0), (203, 20, '2024-03-10', 1, 100, 0), "
      "(204, 20, '2024-03-11', 1, 100, 0)");
  run("INSERT INTO Cbtes_Conceptos (Id_Trans, Nro_Linea, Id_Concepto, Importe) VALUES (201, 1, 44, 100), "
      "(202, 1, 44, 100), (203, 1, 44, 100), (204, 1, 44, 100)");
  for (int id : {201, 202, 203, 204}) {
    db::ProcedureCall call{*connection, "QRT_Cbtes_Ctas_Contables_Generar",
                           {{"", db::Value("{\"Id_Trans\":\"" + std::to_string(id) + "\"}")}}, {}, &state};
    ASSERT_FALSE(db::callStoredProcedure(call).failed()) << id;
  }
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, COALESCE(Fecha, 'none') FROM Cbtes_Ctas_Contables WHERE Id_Trans > 200 "
                    "ORDER BY Id_Trans, Nro_Linea"),
            (std::vector<std::string>{"201|1|2024-03-10", "201|2|2024-03-10", "202|1|none", "202|2|none",
                                      "203|1|2024-03-10", "203|2|2024-03-10", "204|1|2024-03-11",
                                      "204|2|2024-03-11"}));

  // Lines the voucher had under other numbers go too.
  run("DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans = 6");
  run("INSERT INTO Cbtes_Ctas_Contables (Id_Trans, Nro_Linea, Id_Cuenta, Debe) VALUES (6, 8, 510, 1), (6, 9, 510, 2)");
  ASSERT_EQ(generate("{\"Id_Trans\":\"6\"}"), 0);
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Cbtes_Ctas_Contables WHERE Id_Trans = 6 AND Nro_Linea > 7"), 0);
  EXPECT_EQ(lines(6).size(), 7u);

  // The supplier's account leaves the chart, or its code is not set: the
  // voucher's lines go and none come.
  for (const char* change : {"UPDATE Proveedores SET Id_Cuenta = 999 WHERE Id_Proveedor = 20",
                             "UPDATE Plan_Ctas_Cuentas_Contables SET Cod_Cuenta = NULL WHERE Id_Cuenta = 510"}) {
    SCOPED_TRACE(change);
    ASSERT_EQ(generate("{\"Id_Trans\":\"6\"}"), 0);
    ASSERT_EQ(lines(6).size(), 7u);
    run(change);
    ASSERT_EQ(generate("{\"Id_Trans\":\"6\"}"), 0);
    EXPECT_EQ(XR.C1, "0");
    EXPECT_TRUE(lines(6).empty());
    run("UPDATE Proveedores SET Id_Cuenta = 510 WHERE Id_Proveedor = 20");
    run("UPDATE Plan_Ctas_Cuentas_Contables SET Cod_Cuenta = 5110203 WHERE Id_Cuenta = 510");
  }
}

// Both accounts are read in one statement: each from the first parameter
// set (by number) whose account is set and in the chart, whatever the case
// of the parameter's name.
TEST_F(CtasContablesGenerar, EachAccountComesFromTheFirstParameterSetWithOneInTheChart) {
  run("UPDATE xParametros SET Valor_Integer = 999 WHERE Id_Parametro = 'CTA_CONT_PROVEEDORES'");
  run("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (220, 2120100), (116, 1160400)");
  run("INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
      "(1, 'Cta_Cont_Proveedores', 'INTEGER', 220), (1, 'CTA_CONT_IVA_COMPRAS', 'INTEGER', 116), "
      "(2, 'CTA_CONT_PROVEEDORES', 'INTEGER', 210), (3, 'Cta_Cont_Iva_Compras', 'INTEGER', 0)");
  ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
  EXPECT_EQ(lines(1), (std::vector<std::string>{"1|510|2024-03-05|826.45|0.00|5110203",
                                                "2|510|2024-03-05|173.55|0.00|5110203",
                                                "3|115|2024-03-05|210.00|0.00|1150400",
                                                "4|220|2024-03-05|0.00|1210.00|2120100"}));
}

// What the entry cannot balance without is named, and nothing is written:
// the lines written before stay as they were.
TEST_F(CtasContablesGenerar, AnEntryThatCannotBalanceIsRefusedNamingWhatIsMissing) {
  ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
  const std::vector<std::string> before = lines(1);
  struct Case {
    const char* what;
    std::string change;
    std::string undo;
    std::string refusal;
  } cases[] = {
      {"no ledger account", "DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_PROVEEDORES'",
       "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
       "(0, 'CTA_CONT_PROVEEDORES', 'INTEGER', 210)",
       "falta la cuenta contable de proveedores (el parámetro Cta_Cont_Proveedores"},
      {"a ledger account outside the chart", "UPDATE xParametros SET Valor_Integer = 999 WHERE Id_Parametro = "
       "'CTA_CONT_PROVEEDORES'", "UPDATE xParametros SET Valor_Integer = 210 WHERE Id_Parametro = "
       "'CTA_CONT_PROVEEDORES'", "falta la cuenta contable de proveedores"},
      {"no VAT account for a voucher with VAT", "DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_IVA_COMPRAS'",
       "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
       "(0, 'CTA_CONT_IVA_COMPRAS', 'INTEGER', 115)",
       "falta la cuenta contable del IVA compras (el parámetro Cta_Cont_IVA_Compras"},
      {"concepts that do not add up to the total", "UPDATE Cbtes SET Imp_Total = 1200 WHERE Id_Trans = 1",
       "UPDATE Cbtes SET Imp_Total = 1210 WHERE Id_Trans = 1",
       "los conceptos del comprobante suman 1210.00 y su total es 1200.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.change);
    EXPECT_NE(generate("{\"Id_Trans\":\"1\"}"), 0);
    const std::string message = lastDataError().engineMessage;
    EXPECT_NE(message.find("QRT_Cbtes_Ctas_Contables_Generar: " + c.refusal), std::string::npos) << message;
    EXPECT_NE(message.find("no se generó el asiento del comprobante 1."), std::string::npos) << message;
    EXPECT_EQ(lines(1), before);
    run(c.undo);
  }
  // A voucher without VAT needs no VAT account.
  run("DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_IVA_COMPRAS'");
  EXPECT_EQ(generate("{\"Id_Trans\":\"3\"}"), 0);
  EXPECT_EQ(lines(3).size(), 2u);
}

TEST_F(CtasContablesGenerar, RefusesAnArgumentWithoutAVoucher) {
  for (const char* json : {"{}", "{\"Id_Trans\":\"uno\"}", "{\"Id_Trans\":\"-4\"}", "no es json",
                           "{\"Id_Trans\":\"99\"}"}) {
    EXPECT_NE(generate(json), 0) << json;
    EXPECT_NE(lastDataError().engineMessage.find("QRT_Cbtes_Ctas_Contables_Generar"), std::string::npos)
        << json << ": " << lastDataError().engineMessage;
  }
  EXPECT_EQ(lines(1), std::vector<std::string>{});
}

TEST_F(CtasContablesGenerar, TheLinesBelongToTheCallersTransaction) {
  {
    Transaction posting;
    ASSERT_EQ(generate("{\"Id_Trans\":\"1\"}"), 0);
    EXPECT_EQ(lines(1).size(), 4u);
  }  // rolled back
  EXPECT_TRUE(lines(1).empty());
}

// A caller that posts many vouchers keeps the routine's state for its run
// (statements prepared once, the parameters' accounts read once): each
// voucher gets the lines a lone EXEC writes, run after run, and each refusal
// its message, the missing parameter's included.
TEST_F(CtasContablesGenerar, ARunsKeptStateGivesTheLinesAndRefusalsOfALoneExec) {
  // The names as another case writes them, in a later parameter set.
  run("DELETE FROM xParametros");
  run("INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
      "(2, 'cta_cont_proveedores', 'INTEGER', 210), (2, 'Cta_Cont_IVA_Compras', 'INTEGER', 115)");
  auto json = [](int id) { return "{\"Id_Trans\":\"" + std::to_string(id) + "\"}"; };
  std::map<int, std::vector<std::string>> alone;
  for (int id : {1, 2, 3, 4, 5}) {
    ASSERT_EQ(generate(json(id)), 0) << id;
    alone[id] = lines(id);
  }
  ASSERT_EQ(alone[1].size(), 4u);
  run("DELETE FROM Cbtes_Ctas_Contables");

  std::shared_ptr<db::Connection> connection = threadConnection();
  ASSERT_TRUE(connection);
  std::unique_ptr<db::ProcedureState> state;
  auto inRun = [&](int id) {
    db::ProcedureCall call{*connection, "QRT_Cbtes_Ctas_Contables_Generar", {{"", db::Value(json(id))}}, {}, &state};
    return db::callStoredProcedure(call);
  };
  for (int round = 1; round <= 2; ++round) {  // the second replaces the first's lines
    for (int id : {1, 2, 3, 4, 5}) {
      const db::EngineError error = inRun(id);
      EXPECT_FALSE(error.failed()) << round << " " << id << ": " << error.message;
      EXPECT_EQ(lines(id), alone[id]) << round << " " << id;
    }
  }
  ASSERT_TRUE(state);

  struct Refusal {
    const char* what;
    std::string change;
    std::string undo;
  } refusals[] = {
      {"concepts that do not add up", "UPDATE Cbtes SET Imp_Total = 1200 WHERE Id_Trans = 1",
       "UPDATE Cbtes SET Imp_Total = 1210 WHERE Id_Trans = 1"},
      {"no ledger parameter", "DELETE FROM xParametros WHERE Id_Parametro = 'cta_cont_proveedores'",
       "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
       "(2, 'cta_cont_proveedores', 'INTEGER', 210)"},
      {"no VAT parameter", "DELETE FROM xParametros WHERE Id_Parametro = 'Cta_Cont_IVA_Compras'",
       "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
       "(2, 'Cta_Cont_IVA_Compras', 'INTEGER', 115)"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    run(r.change);
    ASSERT_NE(generate(json(1)), 0);
    const std::string lone = lastDataError().engineMessage;
    state.reset();  // a run that starts with the tables as they are now
    const db::EngineError error = inRun(1);
    EXPECT_TRUE(error.failed());
    EXPECT_FALSE(error.message.empty());
    EXPECT_NE(lone.find(error.message), std::string::npos) << lone << " / " << error.message;
    EXPECT_EQ(lines(1), alone[1]);  // the lines of the runs before stay
    run(r.undo);
  }
}

}  // namespace
}  // namespace tolv
