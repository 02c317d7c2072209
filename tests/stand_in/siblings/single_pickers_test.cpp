// The single-choice pickers of WASMEN and FENDAL and HOSKIN's batch report,
// over a small database: what each offers, what it leaves in its record
// buffer, and what the report prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_estados.h"
#include "platform/dictionary/cbtes_lotes_tipos.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/productos.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// Plays single-choice pickers and a batch report with a scripted user over a small database made
// afresh for each test. SetUp seeds the tables with plain SQL, so the record buffers are not used
// to fill them. The picker test goes through a table of cases, each pairing a picker with the row
// to pick, the transcript expected and a function that reads the buffer afterwards. The report
// test adds its own batch and vouchers and checks the transcript's line count.
class SinglePickers : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("tolv-single-pickers-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::filesystem::remove(path_);
    setDatabasePath(path_.string());
    ASSERT_EQ(ensureDictionarySchema(), 0);
    // Several tables get a second row, so that picking 8, MON or CAR shows that the picked row was
    // loaded and not simply the only one. FA has Compromete_Promos 0 and serves as the type the
    // filtered picker must leave out.
    for (const char* statement :
         {"INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (7, 'Importación AFIP'), (8, 'Otros')",
          "INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Descripcion) VALUES ('PIVA', 'Percepción IVA')",
          "INSERT INTO Cbtes_Estados (Id_Estado_Cbte, Descripcion) VALUES (5, 'Pendiente')",
          "INSERT INTO Cbtes_Cond_Pago (Id_Cond_Pago, Descripcion, Dias) VALUES (3, '30 días', 30)",
          "INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('RI', '01'), ('MON', '06')",
          "INSERT INTO Valores_Monedas (Id_Moneda, Descripcion) VALUES ('DOL', 'Dólares')",
          "INSERT INTO Clientes (Id_Cliente, Razon_Social) VALUES (7, 'PEREZ JUAN'), (8, 'GOMEZ ANA')",
          "INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('CARGOS', 'CARGOS VARIOS')",
          "INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Compromete_Promos) VALUES "
          "('CAR', 'Cargos', 1), ('FA', 'Factura A', 0)"}) {
      SQLODBCCLASS sql;
      ASSERT_EQ(sql.EXEC(statement), 0) << statement;
    }
  }
  void TearDown() override {
    // The connection has to let go of the database before the file and its two SQLite companions
    // are removed.
    closeThreadConnection();
    setDatabasePath("");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
  }

  // Keeps the scripted user in place for the whole procedure; a cancelled picker still answers
  // true, so the tests read GLOBALRESPONSE to tell a choice from a cancel.
  static bool run(ScriptedUser& user, const std::function<void()>& body) {
    UserScope scope(user);
    return runProcedure(body);
  }

  std::filesystem::path path_;
};

TEST_F(SinglePickers, EachLeavesTheChosenRowInItsTablesBuffer) {
  struct Case {
    std::function<void()> picker;
    const char* id;
    std::string transcript;
    // A function and not a text, because the buffer is filled only when the picker runs and is
    // read again after each cancelled run.
    std::function<std::string()> chosen;
  };
  const Case cases[] = {
      {CBTES_LOTES_TIPOS_ELEGIR, "8", "window: Tipos de Lotes\npick: CBTES_LOTES_TIPOS:ELEGIR -> 8\n",
       [] { return std::to_string(CBTLT.Id_Lote_Tipo) + " " + CBTLT.Descripcion; }},
      {RETENCIONES_TIPOS_ELEGIR, "PIVA",
       "window: Tipos de Percepciones y Retenciones\npick: RETENCIONES_TIPOS:ELEGIR -> PIVA\n",
       [] { return CBTRETT.Id_Tipo_Reten + " " + CBTRETT.Descripcion; }},
      {CBTES_ESTADOS_ELEGIR, "5", "window: Estados de Comprobantes\npick: CBTES_ESTADOS:ELEGIR -> 5\n",
       [] { return std::to_string(CBTEST.Id_Estado_Cbte) + " " + CBTEST.Descripcion; }},
      {CBTES_COND_PAGO_ELEGIR, "3", "window: Condiciones de Pago\npick: CBTES_COND_PAGO:ELEGIR -> 3\n",
       [] { return std::to_string(CBTCP.Id_Cond_Pago) + " " + CBTCP.Descripcion + " " + std::to_string(CBTCP.Dias); }},
      {IVAS_ELEGIR, "MON", "window: Condiciones de IVA\npick: IVAS:ELEGIR -> MON\n",
       [] { return IVA.Id_Iva + " " + IVA.Id_Tributario; }},
      {VALORES_MONEDAS_ELEGIR, "DOL", "window: Monedas\npick: VALORES_MONEDAS:ELEGIR -> DOL\n",
       [] { return VMON.Id_Moneda + " " + VMON.Descripcion; }},
      {CLIENTES_ELEGIR, "8", "window: Clientes\npick: CLIENTES:ELEGIR -> 8\n",
       [] { return std::to_string(CLI.Id_Cliente) + " " + CLI.Razon_Social; }},
      {PRODUCTOS_ELEGIR, "CARGOS", "window: Productos\npick: PRODUCTOS:ELEGIR -> CARGOS\n",
       [] { return PRO.Id_Producto + " " + PRO.Descripcion_Detallada; }},
      // Only the types that meet the condition are offered: FA is not.
      {[] { CBTES_TIPOS_ELEGIRCONFILTRO(0, "(A.Compromete_Promos IN(1,-1))"); }, "CAR",
       "window: Tipos de Comprobantes\npick: CBTES_TIPOS:ELEGIRCONFILTRO -> CAR\n",
       [] { return CBTT.Id_Tipo_Cbte + " " + CBTT.Descripcion; }},
  };
  // Matched to the cases by position, so a case added or moved above needs the same change here.
  const char* expected[] = {"8 Otros",     "PIVA Percepción IVA", "5 Pendiente", "3 30 días 30", "MON 06",
                            "DOL Dólares", "8 GOMEZ ANA",         "CARGOS CARGOS VARIOS", "CAR Cargos"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ScriptedUser user;
    user.pickRow(c.id);
    // The previous case ended with a cancelled run; resetting the response makes sure that the
    // completed answer comes from this one.
    GLOBALRESPONSE = 0;
    ASSERT_TRUE(run(user, c.picker)) << c.id;
    EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted) << c.id;
    EXPECT_EQ(user.printTranscript(), c.transcript);
    EXPECT_EQ(c.chosen(), expected[i]);

    // Cancelled, or a row not offered: the buffer keeps the last choice.
    for (const char* other : {"", "99' OR 1=1", "FA"}) {
      // A user with nothing scripted cancels. The other two ids name rows the picker does not
      // offer: FA exists in Cbtes_Tipos, but the last case's condition excludes it, and no other
      // table here has that id. Each must answer cancelled and leave the buffer with the row
      // chosen just before.
      ScriptedUser cancels;
      if (*other != '\0') cancels.pickRow(other);
      ASSERT_TRUE(run(cancels, c.picker));
      EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled) << c.id << " " << other;
      EXPECT_EQ(c.chosen(), expected[i]) << other;
    }
  }
}

// Two vouchers belong to batch L1 and the third to L2, so the report comes to one header, two
// vouchers and one line of totals, 4 in all. The transcript gives only the number of lines, so a
// voucher of L2 slipping in would show as a fifth, while the amounts are not checked.
TEST_F(SinglePickers, TheBatchReportPrintsTheBatchItsVouchersAndTheTotals) {
  for (const char* statement :
       {"INSERT INTO Cbtes_Lotes (Lote, Descripcion, Fecha) VALUES ('L1', 'IMPORTACION LOTE DE CBTES: L1', "
        "'2024-04-02')",
        "INSERT INTO Cbtes (Id_Trans, Id_Tipo_Cbte, Id_Sucursal, Comprobante_Nro, Lote, Fecha, Destinatario, "
        "Imp_Total) VALUES (1, 'FC', 3, 1234, 'L1', '2024-03-05', 'Ferretería', 1210), (2, 'NCC', 3, 15, 'L1', "
        "'2024-03-06', 'Ferretería', -121), (3, 'FC', 1, 1, 'L2', '2024-03-06', 'Otro lote', 5)"}) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement;
  }
  ScriptedUser user;
  // The batch is passed with trailing blanks, as a fixed-length field would hold it, and must
  // still find L1.
  ASSERT_TRUE(run(user, [] { CBTES_LOTES_RPT("L1  "); }));
  ASSERT_EQ(user.transcript().size(), 1u);
  // The header, one line per voucher of the batch and the totals.
  EXPECT_EQ(user.printTranscript(), "report: CBTES_LOTES$RPT: 4 lines -> printer\n");

  // A batch that does not exist is no error: the report still prints its header and its totals, 2
  // lines.
  ScriptedUser empty;
  ASSERT_TRUE(run(empty, [] { CBTES_LOTES_RPT("NINGUNO"); }));
  EXPECT_EQ(empty.printTranscript(), "report: CBTES_LOTES$RPT: 2 lines -> printer\n");
}

}  // namespace
}  // namespace tolv
