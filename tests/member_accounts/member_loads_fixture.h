// What the opening-balances and IAF tests share: the loads' voucher type,
// products, ledger accounts, parameters and open cash period, the members
// and salary accounts they post to, and a picture of every row a run may
// write.
#pragma once

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "tests/frame/cached_param.h"
#include "tests/member_accounts/member_accounts_fixture.h"

namespace tolv {

class MemberLoadsTest : public MemberAccountsTest {
 protected:
  static constexpr int32_t kCashPeriod = 7;
  static constexpr int16_t kSalaryAccount = 1;  // the IAF's salary accounts

  void SetUp() override {
    MemberAccountsTest::SetUp();
    testing::cacheParam("Lote_Tipo_ImpCbte", 41);
    testing::cacheTextParam("PROD_DEP_IAF", "DEPIAF");
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Proximo_Nro, Compromete_Promos) VALUES "
            "('CSAL', 'Carga de saldos', 301, 1)");
    execute("INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Cta_Contable, Cod_Contable) VALUES "
            "('CARGA_SALDOS', 'SALDO INICIAL', 4201, 'CSAL'), ('DEPIAF', 'DEPOSITO DE HABERES', 4301, 'DIAF')");
    execute("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (4, 4201), (5, 4301)");
    savedCashPeriod_ = GLO_ID_PERIODO_CAJA;
    savedCash_ = GLO_ID_CAJA;
    GLO_ID_PERIODO_CAJA = kCashPeriod;
  }
  void TearDown() override {
    GLO_ID_PERIODO_CAJA = savedCashPeriod_;
    GLO_ID_CAJA = savedCash_;
    MemberAccountsTest::TearDown();
  }

  // A member known by document, active unless said otherwise.
  static void addPerson(int32_t id, const std::string& number, const std::string& name, int64_t document,
                        int active = 1) {
    addMember(id, number, name);
    execute("UPDATE Clientes SET Doc_Nro = " + std::to_string(document) + ", Activo = " + std::to_string(active) +
            " WHERE Id_Cliente = " + std::to_string(id));
  }

  // Every row a load may write or change, to compare a database before and after.
  static std::vector<std::string> everything() {
    std::vector<std::string> all;
    for (const char* table : {"Cbtes_Lotes", "Cbtes_Lotes_Errores", "Transacciones", "Cbtes", "Cbtes_Items",
                              "Cbtes_Tipos", "Bancos_Ctas", "Bancos_Ctas_Mov", "Valores", "Valores_Mov",
                              "Cbtes_Ctas_Contables"}) {
      for (const std::string& row : rows(std::string("SELECT * FROM ") + table)) all.push_back(table + ("|" + row));
    }
    return all;
  }

  int32_t savedCashPeriod_ = 0;
  int32_t savedCash_ = 0;
};

}  // namespace tolv
