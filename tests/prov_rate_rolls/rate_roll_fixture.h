// A fixture for the rate-roll windows, on top of the procedure fixture's
// fresh folder, database, fixed clock and cached parameters: the perception
// and withholding types the windows look up, clients and suppliers with
// their CUITs, rolls written in code page 1252 from lines given in the test,
// a window run with a script, and the rate rows read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/ar_padron_iibb.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_reten.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {

class RateRollTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addRetentionType({"PIBCABA", "Percepción IIBB CABA", "P", "C", "I", ""});
    addRetentionType({"RIBCABA", "Retención IIBB CABA", "R", "P", "I", ""});
    addRetentionType({"PIBARBA", "Percepción IIBB ARBA", "P", "C", "I", ""});
  }

  static void addSupplier(int32_t id, const std::string& cuit) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Cuit = cuit;
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }
  static void addClientRate(int32_t client, const std::string& code, const std::string& porc,
                            const std::string& coeficiente = "0") {
    ACCESS_CLIENTES_RETEN.Clear();
    CLIRET.ID_Cliente = client;
    CLIRET.Id_Tipo_Reten = code;
    CLIRET.Porc = Decimal::parse(porc);
    CLIRET.Coeficiente = Decimal::parse(coeficiente);
    ASSERT_EQ(ACCESS_CLIENTES_RETEN.Insert(), 0);
  }
  static void addSupplierRate(int32_t supplier, const std::string& code, const std::string& porc,
                              const std::string& coeficiente = "0") {
    ACCESS_PROVEEDORES_RETEN.Clear();
    PRORET.ID_PROVEEDOR = supplier;
    PRORET.Id_Tipo_Reten = code;
    PRORET.Porc = Decimal::parse(porc);
    PRORET.Coeficiente = Decimal::parse(coeficiente);
    ASSERT_EQ(ACCESS_PROVEEDORES_RETEN.Insert(), 0);
  }
  static void addPadronRow(const std::string& cuit, const std::string& code, const std::string& porc) {
    ACCESS_AR_PADRON_IIBB.Clear();
    AAPIB.CUIT = cuit;
    AAPIB.Id_Tipo_Reten = code;
    AAPIB.Porc = Decimal::parse(porc);
    ASSERT_EQ(ACCESS_AR_PADRON_IIBB.Insert(), 0);
  }

  // Writes a roll in code page 1252, each line ended by CR LF; gives its name.
  std::string writeRoll(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(writeFileBytes(name, utf8ToCp1252(text)), 0);
    return name;
  }

  // Runs a fresh window of the procedure with the user's actions; the script
  // ends with the window closed as Esc would when nothing closed it before.
  template <class Procedure>
  void runWindow(const std::function<void(ScriptedUser&)>& actions) {
    ScriptedUser script;
    actions(script);
    Procedure procedure;
    play(procedure, script);
  }

  // The rate rows of a table, as "id|code|rate|coefficient", by id and code.
  static std::vector<std::string> clientRates() {
    return sqlRows("SELECT ID_Cliente, Id_Tipo_Reten, Porc, Coeficiente FROM Clientes_Reten "
                   "ORDER BY ID_Cliente, Id_Tipo_Reten");
  }
  static std::vector<std::string> supplierRates() {
    return sqlRows("SELECT ID_PROVEEDOR, Id_Tipo_Reten, Porc, Coeficiente FROM Proveedores_Reten "
                   "ORDER BY ID_PROVEEDOR, Id_Tipo_Reten");
  }
  // The roll's copy, as "cuit|code|date|time|value|rate", in the order written.
  static std::vector<std::string> padronRows() {
    return sqlRows("SELECT CUIT, Id_Tipo_Reten, Fecha, Hora, Valor, Porc FROM Ar_Padron_IIBB ORDER BY rowid");
  }

  // The print form of what the user was shown.
  std::string shown() const { return user_.printTranscript(); }
};

}  // namespace tolv
