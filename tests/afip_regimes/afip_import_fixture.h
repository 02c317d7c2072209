// A fixture for the import of AFIP's received vouchers, on the
// procedure-test fixture (a fresh database and current folder per test, a
// fixed clock, cached parameters): the system parameters the import reads,
// the purchase voucher types of AFIP's codes (an invoice, a letter-C
// invoice, a credit note, an inactive and a sales-only type), payment terms,
// VAT rates and categories, a chart account and two suppliers, and AFIP's
// file written in code page 1252 from lines given in the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv::afip_testing {

// AFIP's header line, as the download starts.
inline const std::string kAfipHeader =
    "Fecha;Tipo;Punto de Venta;Número Desde;Número Hasta;Cód. Autorización;Tipo Doc. Emisor;Nro. Doc. Emisor;"
    "Denominación Emisor;Tipo Cambio;Moneda;Imp. Neto Gravado;Imp. Neto No Gravado;Imp. Op. Exentas;Otros "
    "Tributos;IVA;Imp. Total;Observaciones";

// One voucher line of AFIP's file, with the fields a test changes.
struct AfipLine {
  std::string fecha = "2024-03-05";
  std::string tipo = "1";
  std::string puntoVenta = "3";
  std::string numero = "1234";
  std::string codigo = "74123456789012";
  std::string cuit = "30712345678";
  std::string nombre = "\"Ferretería Los Andes, S.R.L.\"";
  std::string cambio = "1,0000";
  std::string moneda = "PES";
  std::string gravado = "1000,00";
  std::string noGravado = "0,00";
  std::string exento = "0,00";
  std::string percepciones = "0,00";
  std::string iva = "210,00";
  std::string total = "1210,00";
  std::string observacion = "";

  std::string text() const {
    return fecha + ";" + tipo + ";" + puntoVenta + ";" + numero + ";" + numero + ";" + codigo + ";80;" + cuit + ";" +
           nombre + ";" + cambio + ";" + moneda + ";" + gravado + ";" + noGravado + ";" + exento + ";" +
           percepciones + ";" + iva + ";" + total + ";" + observacion;
  }
};

class AfipImportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    tolv::testing::cacheParam("Lote_Impor_Afip", 7);
    cacheText("Tipo_Perc_a_Imput", "PIVA");
    tolv::testing::cacheParam("Tasa_Iva_1", 0, "21");
    tolv::testing::cacheParam("Tasa_Iva_2", 0, "10.5");
    tolv::testing::cacheParam("Tasa_Iva_3", 0, "27");
    cacheText("Moneda_Nacional", "PES");

    // id, AFIP code, letter, purchases sign, tax sign, active
    addType("FC", "01", "A", 1, 1, 1);
    addType("FB", "06", "B", 1, 1, 1);
    addType("FCC", "11", "C", 1, 1, 1);
    addType("NCC", "03", "A", -1, 1, 1);
    addType("FCX", "01", "A", 1, 1, 0);  // inactive: never chosen
    addType("FA", "19", "E", 0, 1, 1);   // sales only: never a purchase
    addTerms(1, "Contado", 0);
    addTerms(3, "30 días", 30);
    addTerms(4, "15 días", 15);
    execute("INSERT INTO Productos_TasaIva (Id_Iva, Porc1) VALUES ('10', 10.5), ('21', 21)");
    execute("INSERT INTO Iva (Id_Iva, Id_Tributario) VALUES ('RI', '01'), ('MON', '06')");
    // The supplier's expense account, and the accounts the database's
    // accounting entry balances on: the suppliers' ledger and purchases VAT.
    execute("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (510, 5110203), "
            "(210, 2110100), (115, 1150400)");
    execute("INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
            "(0, 'CTA_CONT_PROVEEDORES', 'INTEGER', 210), (0, 'CTA_CONT_IVA_COMPRAS', 'INTEGER', 115)");
    // An existing supplier with a concept and an account (its vouchers
    // start in a state), and one without (theirs start in state 0).
    addSupplier(20, "Ferretería Los Andes S.R.L.", "30712345678", "RI", 3, 44, 510, "901-1234567");
    addSupplier(21, "Papelera Sur", "30555555554", "RI", 0, 0, 0, "");
  }

  static void cacheText(std::string_view name, std::string_view value) { testing::cacheTextParam(name, value); }

  static void addType(const std::string& id, const std::string& afip, const std::string& letter, int16_t purchases,
                      int16_t taxes, uint8_t active) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = "Tipo " + id;
    CBTT.Id_Tributario = afip;
    CBTT.Letra = letter;
    CBTT.Compromete_Compras = purchases;
    CBTT.Compromete_Impuestos = taxes;
    CBTT.Activo = active;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
  }

  static void addTerms(int16_t id, const std::string& name, int16_t days) {
    ACCESS_CBTES_COND_PAGO.Clear();
    CBTCP.Id_Cond_Pago = id;
    CBTCP.Descripcion = name;
    CBTCP.Dias = days;
    ASSERT_EQ(ACCESS_CBTES_COND_PAGO.Insert(), 0);
  }

  static void addSupplier(int32_t id, const std::string& name, const std::string& cuit, const std::string& iva,
                          int16_t terms, int32_t concepto, int32_t account, const std::string& iibb,
                          uint8_t active = 1) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Razon_Social = name;
    PROVE.Cuit = cuit;
    PROVE.Id_Iva = iva;
    PROVE.Activo = active;
    PROVE.Id_Cond_Pago = terms;
    PROVE.Id_Concepto = concepto;
    PROVE.Id_Cuenta = account;
    PROVE.Nro_IIBB = iibb;
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }

  // AFIP's file in the current folder: the header, then the lines, each
  // ended by CR LF, in code page 1252.
  static std::string writeAfipFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string text = kAfipHeader + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(writeFileBytes(name, utf8ToCp1252(text)), 0);
    return name;
  }

  // Everything the import writes, counted.
  static int rows(const std::string& table) { return sqlCount("SELECT COUNT(*) FROM " + table); }
  static int postedRows() {
    int n = 0;
    for (const char* table : {"Cbtes", "Transacciones", "Proveedores_CtaCte", "Cbtes_Iva", "Cbtes_Reten",
                              "Cbtes_Conceptos", "Cbtes_Ctas_Contables", "Cbtes_Lotes"}) {
      n += rows(table);
    }
    return n + rows("Proveedores") - 2;  // the two suppliers of the fixture
  }
};

}  // namespace tolv::afip_testing
