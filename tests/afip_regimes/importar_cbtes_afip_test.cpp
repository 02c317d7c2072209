// ImportarCbtesAFIP run as a person runs it: the options typed in, "&Procesar"
// pressed, the question answered and AFIP's file chosen; the batch, the
// vouchers and what the user was shown are read back. The fixture file
// tests/fixtures/afip_cbtes_recibidos.csv is AFIP's download in code page
// 1252 with CR LF line ends: an invoice, a letter-B invoice and a letter-C
// invoice of new suppliers, a credit note, a dollar invoice with
// perceptions, a line of an unknown type, a repeated line and a blank line.
#include "afip_regimes/importar_cbtes_afip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "tests/afip_regimes/afip_import_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

using afip_testing::AfipLine;

const std::string kFixture = std::string(TOLV_SOURCE_DIR) + "/tests/fixtures/afip_cbtes_recibidos.csv";
const std::string kCaption = "Importación de Comprobantes de Compras desde archivo AFIP";
const std::string kQuestion = "Está seguro que desea importar los Cbtes. desde un archivo de Texto?";

class ImportarCbtesAfipTest : public afip_testing::AfipImportTest {
 protected:
  void SetUp() override {
    AfipImportTest::SetUp();
    execute("INSERT INTO Cbtes_Estados (Id_Estado_Cbte, Descripcion) VALUES (5, 'Pendiente de imputar')");
    execute("INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (7, 'Importación AFIP')");
    execute("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Descripcion) VALUES ('PIVA', 'Percepción IVA')");
    execute("INSERT INTO Valores_Monedas (Id_Moneda, Descripcion) VALUES ('DOL', 'Dólares'), ('PES', 'Pesos')");
    std::filesystem::copy_file(kFixture, folder_ / "recibidos.csv");
  }

  // One call of the window with the user's actions.
  void run(const std::function<void(ScriptedUser&)>& actions) {
    user_ = ScriptedUser();
    actions(user_);
    ImportarCbtesAfip procedure;
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }

  // The options of the fixture's import, then "&Procesar", "&Si" and the file.
  static void options(ScriptedUser& u) {
    u.set("Loc:Pedido", "AFIP-0324")
        .set("Loc:Id_Estado_Cbte", "5")
        .set("Loc:Id_Cond_Pago", "4")
        .set("Loc:Id_Iva_RI", "RI")
        .set("Loc:Id_Iva_Monot", "MON")
        .set("Loc:Id_Moneda_DOL", "DOL");
  }
  void import(const std::string& file, const std::function<void(ScriptedUser&)>& more = {}) {
    run([&](ScriptedUser& u) {
      options(u);
      if (more) more(u);
      u.press("&Procesar").answer(1).file(file);
    });
  }

  std::string shown() const { return user_.printTranscript(); }
};

TEST_F(ImportarCbtesAfipTest, AfipsFileBecomesOneBatchOfPurchaseVouchersAndItsReport) {
  import("recibidos.csv");

  EXPECT_EQ(shown(), "window: " + kCaption + "\nmessage: Confirmación: " + kQuestion +
                         " -> 1\nfile: Elegir Archivo a Importar -> recibidos.csv\nmessage: FIN PROCESO: Proceso "
                         "finalizado. -> 1\nreport: CBTES_LOTES$RPT: 7 lines -> printer\n");
  EXPECT_EQ(topWindow(), nullptr);
  EXPECT_EQ(messages(user_).back().icon, MessageIcon::Tick);
  // Every record after the header counts, the skipped ones too; the amount
  // is what was posted.
  EXPECT_EQ(sqlRows("SELECT Lote, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad, Importe "
                    "FROM Cbtes_Lotes"),
            std::vector<std::string>{"AFIP-0324|7|IMPORTACION LOTE DE CBTES: AFIP-0324|2024-04-02|||7.00|2169.00"});
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Lote, Id_Proveedor, Id_Iva, Imp_Exento, "
                    "Imp_Total, Imp_Percep, Id_Moneda, Cotizacion, Id_Estado_Cbte, Observacion FROM Cbtes ORDER BY "
                    "Id_Trans"),
            (std::vector<std::string>{
                "1|FC|1234|AFIP-0324|20|RI|0.00|1210.00|0.00|PES|1.0000|5|",
                "2|FB|77|AFIP-0324|22|RI|0.00|605.00|0.00|PES|1.0000|0|",
                "3|FCC|9|AFIP-0324|23|MON|350.50|350.50|0.00|PES|1.0000|0|honorarios; marzo",
                "4|NCC|15|AFIP-0324|20|RI|0.00|-121.00|0.00|PES|1.0000|5|",
                "5|FC|321|AFIP-0324|24|RI|0.00|124.50|3.50|DOL|950.2500|0|dólares",
            }));
  EXPECT_EQ(sqlRows("SELECT Id_Proveedor, Razon_Social, Cuit, Id_Iva FROM Proveedores WHERE Id_Proveedor > 21"),
            (std::vector<std::string>{"22|Juan Pérez|20123456786|RI", "23|María Gómez|27111111112|MON",
                                      "24|Importadora del Plata S.A.|30999999993|RI"}));
  EXPECT_EQ(rows("Transacciones"), 5);
  EXPECT_EQ(rows("Proveedores_CtaCte"), 5);
  EXPECT_EQ(rows("Cbtes_Iva"), 5);
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Tipo_Reten, Importe FROM Cbtes_Reten"), std::vector<std::string>{"5|PIVA|3.50"});
  // Each entry balances: the invoice credits the suppliers' ledger, the
  // credit note debits it.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Cuenta, Debe, Haber FROM Cbtes_Ctas_Contables ORDER BY Id_Trans, Nro_Linea"),
            (std::vector<std::string>{"1|510|1000.00|0.00", "1|115|210.00|0.00", "1|210|0.00|1210.00",
                                      "4|510|0.00|100.00", "4|115|0.00|21.00", "4|210|121.00|0.00"}));
  // The options are kept for the next opening, with the type of the last line.
  EXPECT_EQ(FetchUserVar("ImportarCbtesAFIP", "Loc:Id_Tipo_Cbte"), "FC");
  EXPECT_EQ(FetchUserVar("ImportarCbtesAFIP", "Loc:Pedido"), "AFIP-0324");
  EXPECT_EQ(FetchUserVar("ImportarCbtesAFIP", "Loc:Id_Estado_Cbte"), "5");
}

TEST_F(ImportarCbtesAfipTest, ALineThatIsNotAVoucherNamesTheFileAndLineAndNothingIsPosted) {
  AfipLine second;
  second.numero = "1235";
  AfipLine bad;
  bad.numero = "1236";
  bad.total = "1210,0O";
  writeAfipFile("con_error.csv", {AfipLine().text(), bad.text(), second.text()});
  import("con_error.csv");

  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_EQ(boxes[1].text,
            "La línea 3 del archivo no es un comprobante de AFIP: la columna 17 (importe total) no es un importe: "
            "\"1210,0O\".|Archivo: con_error.csv|No se importó ningún comprobante.");
  EXPECT_EQ(postedRows(), 0);
  EXPECT_EQ(rows("Proveedores"), 2);
  EXPECT_EQ(shown().find("report:"), std::string::npos);
}

TEST_F(ImportarCbtesAfipTest, BadInputOfEveryKindIsRefusedBeforeAnythingIsKept) {
  struct Case {
    const char* what;
    std::string bytes;  // the file as it is on disk
    std::string text;   // the refusal's first line
  };
  const std::string header = utf8ToCp1252(afip_testing::kAfipHeader) + "\r\n";
  const std::string good = utf8ToCp1252(AfipLine().text()) + "\r\n";
  AfipLine accented;
  accented.numero = "2000";
  const Case cases[] = {
      {"truncated", header + good + "2024-03-06;1;3;1300;1300;7412",
       "La línea 3 del archivo no es un comprobante de AFIP: tiene 6 columnas; se esperan 17 o 18 separadas por "
       "\";\"."},
      {"saved in UTF-8", header + good + AfipLine().text(),
       "La línea 3 del archivo no es un comprobante de AFIP: está en UTF-8; el archivo de AFIP se lee en la página "
       "de códigos 1252 (Windows): guárdelo con esa codificación."},
      {"a date AFIP does not write", header + "05/03/2024" + good.substr(10),
       "La línea 2 del archivo no es un comprobante de AFIP: la columna 1 (fecha) no es una fecha aaaa-mm-dd: "
       "\"05/03/2024\"."},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(writeFileBytes("malo.csv", c.bytes), 0);
    import("malo.csv");
    std::vector<TranscriptEntry> boxes = messages(user_);
    ASSERT_EQ(boxes.size(), 2u) << c.what;
    EXPECT_EQ(boxes[1].text.substr(0, boxes[1].text.find('|')), c.text) << c.what;
    EXPECT_EQ(postedRows(), 0) << c.what;
  }
}

TEST_F(ImportarCbtesAfipTest, ARowTheDatabaseRefusesUndoesTheWholeBatch) {
  // A VAT line some other program left under the second voucher's id.
  execute("INSERT INTO Cbtes_Iva (Id_Trans, Id_Iva) VALUES (2, '21')");
  import("recibidos.csv");

  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].text, "ERROR AL AGREGAR CBTE");
  EXPECT_EQ(boxes[1].caption, "");
  EXPECT_EQ(boxes[2].text.substr(0, boxes[2].text.find('|')),
            "La línea 3 del archivo no se pudo registrar: Cbtes_Iva: UNIQUE constraint failed: Cbtes_Iva.Id_Trans, "
            "Cbtes_Iva.Id_Iva.");
  EXPECT_EQ(postedRows(), 1);  // the stray VAT line alone
  EXPECT_EQ(rows("Proveedores"), 2);
}

// A voucher that starts in a state gets its accounting entry; one that would
// not balance (the suppliers' ledger account not set) was written one-sided.
// Now the import stops naming what is missing, and nothing is kept.
TEST_F(ImportarCbtesAfipTest, AnEntryThatCannotBalanceStopsTheImportNamingTheMissingAccount) {
  execute("DELETE FROM xParametros WHERE Id_Parametro = 'CTA_CONT_PROVEEDORES'");
  import("recibidos.csv");

  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_FALSE(boxes.empty());
  const std::string& last = boxes.back().text;
  EXPECT_EQ(last.rfind("La línea 2 del archivo no se pudo registrar: QRT_Cbtes_Ctas_Contables_Generar: ", 0), 0u)
      << last;
  EXPECT_NE(last.find("falta la cuenta contable de proveedores (el parámetro Cta_Cont_Proveedores"),
            std::string::npos)
      << last;
  EXPECT_EQ(postedRows(), 0);
  EXPECT_EQ(rows("Cbtes_Lotes"), 0);
}

TEST_F(ImportarCbtesAfipTest, TheSameFileAgainMakesASecondBatchWithoutVouchers) {
  import("recibidos.csv");
  import("recibidos.csv");
  EXPECT_EQ(sqlRows("SELECT Lote, Descripcion, Cantidad, Importe FROM Cbtes_Lotes ORDER BY Lote"),
            (std::vector<std::string>{"AFIP-0324|IMPORTACION LOTE DE CBTES: AFIP-0324|7.00|2169.00",
                                      "AFIP-0324-10:30:00|IMPORTACION LOTE DE CBTES: AFIP-0324-10:30:00|7.00|0.00"}));
  EXPECT_EQ(rows("Cbtes"), 5);
  EXPECT_NE(shown().find("report: CBTES_LOTES$RPT: 2 lines"), std::string::npos);
}

// A file with no voucher line posted an empty batch and said "Proceso
// finalizado."; a file whose lines end in CR alone was one header line.
TEST_F(ImportarCbtesAfipTest, AFileWithoutVoucherLinesPostsNothingAndSaysSo) {
  const std::string header = utf8ToCp1252(afip_testing::kAfipHeader);
  const std::string line = utf8ToCp1252(AfipLine().text());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the header alone", header + "\r\n"},
      {"nothing", ""},
      {"blank lines", "\r\n  \r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(writeFileBytes("vacio.csv", c.bytes), 0);
    import("vacio.csv");
    std::vector<TranscriptEntry> boxes = messages(user_);
    ASSERT_EQ(boxes.size(), 2u) << shown();
    EXPECT_EQ(boxes[1].text, "El archivo no tiene ningún comprobante.|Archivo: vacio.csv|No se importó ningún comprobante.");
    EXPECT_EQ(rows("Cbtes_Lotes"), 0);
    EXPECT_EQ(postedRows(), 0);
    EXPECT_EQ(shown().find("Proceso finalizado."), std::string::npos);
  }
  // Lines ended by CR alone, and a file saved without its header: every
  // voucher is posted.
  for (const std::string& bytes : {header + "\r" + line + "\r", line + "\r\n"}) {
    SCOPED_TRACE(bytes.substr(0, 12));
    execute("DELETE FROM Cbtes_Lotes");
    execute("DELETE FROM Cbtes");
    ASSERT_EQ(writeFileBytes("uno.csv", bytes), 0);
    import("uno.csv");
    EXPECT_EQ(sqlRows("SELECT Cantidad FROM Cbtes_Lotes"), std::vector<std::string>{"1.00"}) << shown();
    EXPECT_EQ(rows("Cbtes"), 1);
    EXPECT_NE(shown().find("message: FIN PROCESO: Proceso finalizado."), std::string::npos);
  }
}

TEST_F(ImportarCbtesAfipTest, ABatchNumberOfTwentyCharactersThatExistsStillGetsANewBatch) {
  execute("INSERT INTO Cbtes_Lotes (Lote) VALUES ('AFIP-COMPRAS-MAR2024')");
  for (int run = 0; run < 2; ++run) {
    AfipLine voucher;
    voucher.numero = run == 0 ? "1234" : "1235";
    writeAfipFile("uno.csv", {voucher.text()});
    import("uno.csv", [](ScriptedUser& u) { u.set("Loc:Pedido", "AFIP-COMPRAS-MAR2024"); });
    EXPECT_NE(shown().find("message: FIN PROCESO: Proceso finalizado."), std::string::npos) << shown();
  }
  // Two imports in one second: the time, then a counter, within 20 characters.
  EXPECT_EQ(sqlRows("SELECT Lote, Descripcion FROM Cbtes_Lotes ORDER BY Lote"),
            (std::vector<std::string>{"AFIP-COMP-10:30:00-2|IMPORTACION LOTE DE CBTES: AFIP-COMP-10:30:00-2",
                                      "AFIP-COMPRA-10:30:00|IMPORTACION LOTE DE CBTES: AFIP-COMPRA-10:30:00",
                                      "AFIP-COMPRAS-MAR2024|"}));
}

TEST_F(ImportarCbtesAfipTest, ADollarLineWithoutTheDollarCurrencyIsRefusedAndNothingIsPosted) {
  AfipLine dollars;
  dollars.numero = "1235";
  dollars.moneda = "DOL";
  dollars.cambio = "850,5000";
  writeAfipFile("dolares.csv", {AfipLine().text(), dollars.text()});
  import("dolares.csv", [](ScriptedUser& u) { u.set("Loc:Id_Moneda_DOL", ""); });
  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 2u) << shown();
  EXPECT_EQ(boxes[1].text, "La línea 3 del archivo es un comprobante en moneda extranjera (DOL) y no se indicó la "
                           "Moneda Dólares.|Archivo: dolares.csv|No se importó ningún comprobante.");
  EXPECT_EQ(postedRows(), 0);
  EXPECT_EQ(rows("Cbtes_Lotes"), 0);
  // In pesos alone, the currency is not needed.
  writeAfipFile("pesos.csv", {AfipLine().text()});
  import("pesos.csv", [](ScriptedUser& u) { u.set("Loc:Id_Moneda_DOL", ""); });
  EXPECT_EQ(sqlRows("SELECT Id_Moneda FROM Cbtes"), std::vector<std::string>{"PES"});
}


TEST_F(ImportarCbtesAfipTest, NoOrACancelledFileDialogOrAMissingFileChangeNothingAndTheWindowStays) {
  struct Case {
    const char* what;
    std::function<void(ScriptedUser&)> actions;
    size_t boxes;
  };
  const Case cases[] = {
      {"answered No", [](ScriptedUser& u) { u.press("&Procesar").answer(2); }, 1},
      {"dialog cancelled", [](ScriptedUser& u) { u.press("&Procesar").answer(1); }, 1},
      {"missing file", [](ScriptedUser& u) { u.press("&Procesar").answer(1).file("no_existe.csv"); }, 2},
  };
  for (const Case& c : cases) {
    run([&](ScriptedUser& u) {
      options(u);
      c.actions(u);
      u.press("&Salir");
    });
    EXPECT_EQ(messages(user_).size(), c.boxes) << c.what;
    EXPECT_EQ(postedRows(), 0) << c.what;
    EXPECT_TRUE(user_.remaining().empty()) << c.what;  // "&Salir" was still there to press
  }
  EXPECT_EQ(messages(user_)[1].text, "No se encontró el archivo a importar.|Archivo: no_existe.csv");
}

TEST_F(ImportarCbtesAfipTest, OptionsComeBackExceptTheTwoThatComeFromTheParameters) {
  SaveUserVar("ImportarCbtesAFIP", "Loc:Id_Cond_Pago", "3");
  SaveUserVar("ImportarCbtesAFIP", "Loc:Id_Moneda_DOL", "DOL");
  ImportarCbtesAfip* seen = nullptr;
  user_ = ScriptedUser();
  {
    ImportarCbtesAfip procedure;
    seen = &procedure;
    runProcedure([&] { procedure.Run(); });
    EXPECT_EQ(seen->Loc_Id_Lote_Tipo, 7);
    EXPECT_EQ(seen->Loc_Id_Tipo_Reten, "PIVA");
    EXPECT_EQ(seen->Loc_Id_Cond_Pago, 3);
    EXPECT_EQ(seen->Loc_Id_Moneda_DOL, "DOL");
  }
}

TEST_F(ImportarCbtesAfipTest, AnUnknownCodeOpensItsPickerAndTheChoiceGoesIntoTheEntry) {
  ImportarCbtesAfip procedure;
  user_ = ScriptedUser();
  user_.set("Loc:Id_Cond_Pago", "9").pickRow("3");       // not a payment term: its picker
  user_.set("Loc:Id_Estado_Cbte", "77");                 // not a state; the picker is cancelled
  user_.set("Loc:Id_Moneda_DOL", "DOL");                 // a currency: no picker
  user_.press("?CALLLOOKUP:MONO").pickRow("MON");        // the button always opens it
  user_.press("&Salir");
  runProcedure([&] { procedure.Run(); });
  EXPECT_EQ(procedure.Loc_Id_Cond_Pago, 3);
  EXPECT_EQ(procedure.Loc_Id_Estado_Cbte, 77);
  EXPECT_EQ(procedure.Loc_Id_Moneda_DOL, "DOL");
  EXPECT_EQ(procedure.Loc_Id_Iva_Monot, "MON");
  std::vector<std::string> pickers;
  for (const TranscriptEntry& e : user_.transcript())
    if (e.kind == TranscriptEntry::Kind::Pick) pickers.push_back(e.caption + " -> " + e.result);
  EXPECT_EQ(pickers, (std::vector<std::string>{"CBTES_COND_PAGO:ELEGIR -> 3", "CBTES_ESTADOS:ELEGIR -> ",
                                               "IVAS:ELEGIR -> MON"}));
}

TEST_F(ImportarCbtesAfipTest, TheCalendarsDayBecomesTheVatPeriodOfEveryVoucher) {
  // April 2024 starts on a Monday: the 15th is the sixteenth day button.
  import("recibidos.csv", [](ScriptedUser& u) { u.press("?CALENDARIO").press("?Dia16"); });
  EXPECT_EQ(sqlRows("SELECT DISTINCT Periodo_Iva FROM Cbtes"), std::vector<std::string>{"2024-04-15"});
}

TEST_F(ImportarCbtesAfipTest, TwoImportsOfOneFileAtOnceNeverPostAVoucherTwiceNorShareAnId) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([] {
      ScriptedUser user;
      UserScope scope(user);
      // Each waits for the other's posting to end instead of failing at once.
      threadConnection()->setLockTimeout(20000);
      options(user);
      user.press("&Procesar").answer(1).file("recibidos.csv");
      ImportarCbtesAfip procedure;
      runProcedure([&] { procedure.Run(); });
      closeThreadConnection();
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(rows("Cbtes"), 5);
  EXPECT_EQ(sqlCount("SELECT COUNT(DISTINCT Id_Trans) FROM Cbtes"), 5);
  EXPECT_EQ(rows("Cbtes_Lotes"), 2);
  EXPECT_EQ(sqlRows("SELECT SUM(Importe) FROM Cbtes_Lotes"), std::vector<std::string>{"2169"});
  EXPECT_EQ(sqlCount("SELECT COUNT(*) FROM Proveedores WHERE Cuit = '20123456786'"), 1);
}

}  // namespace
}  // namespace tolv
