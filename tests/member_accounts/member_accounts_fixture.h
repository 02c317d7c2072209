// The member accounts a test posts to: the company, the members, their
// accounts with balances made of voucher lines, the interest products and
// voucher types, the chart of accounts, and the parameters the runs read;
// and readers of what a run posted.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/transacciones.h"

namespace tolv {

// A scripted user who, at every box, tries to take the database's write lock
// from a connection of its own: a box shown while a run still holds its
// write transaction keeps every other posting waiting on the person.
class LockProbingUser : public ScriptedUser {
 public:
  explicit LockProbingUser(const ScriptedUser& script) : ScriptedUser(script) {}
  int answerMessage(const MessageBox& box) override {
    sqlite3* other = nullptr;
    int rc = sqlite3_open(databasePath().c_str(), &other);
    if (rc == SQLITE_OK) rc = sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (rc != SQLITE_OK) shownUnderLock.push_back(box.text);
    return ScriptedUser::answerMessage(box);
  }
  std::vector<std::string> shownUnderLock;  // the texts of the boxes shown while the lock was held
};

class MemberAccountsTest : public ProcedureTest {
 protected:
  // Account types of the runs, the chart's ledger codes, the bank account
  // the members' money moves through.
  static constexpr int16_t kSalaryType = 3;
  static constexpr int16_t kSavingsType = 5;
  static constexpr int32_t kMembersLedger = 2101;
  static constexpr int32_t kBankAccount = 900;

  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany();
    testing::cacheParam("Bco_Cta_Tipo_Haber", kSalaryType);
    testing::cacheParam("Bco_Cta_T_CAhorro", kSavingsType);
    testing::cacheParam("Tasa_Int_Descubierto", 36, "36.5");
    testing::cacheParam("Tasa_Int_CAhorro", 36, "36.5");
    testing::cacheTextParam("Tipo_Cbte_Deb_Int", "NDI");
    testing::cacheTextParam("Tipo_Cbte_Cred_Int", "NCI");
    testing::cacheParam("Lote_Tipo_DebInt", 21);
    testing::cacheParam("Lote_Tipo_CredInt", 22);
    testing::cacheTextParam("PROD_DEB_INTERES", "INTDEB");
    testing::cacheTextParam("Prod_Cred_Intereses", "INTCRED");
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Proximo_Nro) VALUES "
            "('NDI', 'Nota de débito intereses', 101), ('NCI', 'Nota de crédito intereses', 501), "
            "('SAL', 'Saldos', 1)");
    execute("INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Cta_Contable, Cod_Contable) VALUES "
            "('INTDEB', 'INTERES POR DESCUBIERTO', 4101, 'INTD'), ('INTCRED', 'INTERES CAJA DE AHORRO', 5101, 'INTC')");
    execute("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (1, 4101), (2, 5101), (3, 2101)");
  }

  // A member and an account of the type.
  static void addMember(int32_t id, const std::string& number, const std::string& name) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.Id_Cliente_Externo = number;
    CLI.Razon_Social = name;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  static void addAccount(int32_t id, int32_t member, int16_t type, const std::string& number,
                         const std::string& description, int32_t ledger = kMembersLedger,
                         const std::string& currency = "PES") {
    ACCESS_BANCOS_CTAS.Clear();
    BCTA.Id_Cta_Banco = id;
    BCTA.Id_Cliente = member;
    BCTA.Id_Bco_Cta_Tipo = type;
    BCTA.Cuenta_Nro = number;
    BCTA.Descripcion = description;
    BCTA.Id_Moneda = currency;
    BCTA.Id_Cta_Contable = ledger;
    BCTA.Id_Cta_Banco_Ref = kBankAccount;
    ASSERT_EQ(ACCESS_BANCOS_CTAS.Insert(), 0);
  }
  // A movement of the account's balance: a voucher of its own with one line.
  void addMovement(int32_t account, int32_t member, DayNumber date, const std::string& amount) {
    ++seedTrans_;
    ACCESS_TRANSACCIONES.Clear();
    TRANS.Id_Trans = seedTrans_;
    TRANS.Fecha = date;
    ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = seedTrans_;
    CBT.Id_Tipo_Cbte = "SAL";
    CBT.Id_Estado_Cbte = 2;
    CBT.Fecha = date;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
    ACCESS_CBTES_ITEMS.Clear();
    CBTI.Id_Trans = seedTrans_;
    CBTI.Nro_Linea = 1;
    CBTI.Id_Cliente = member;
    CBTI.Id_Cta_Banco = account;
    CBTI.Importe = Decimal::parse(amount);
    CBTI.Fecha = date;
    ASSERT_EQ(ACCESS_CBTES_ITEMS.Insert(), 0);
  }

  // The rows of a statement, each row's columns joined by "|".
  static std::vector<std::string> rows(const std::string& statement) {
    SQLODBCCLASS sql;
    EXPECT_EQ(sql.EXEC(statement), 0) << statement << ": " << sql.LastError().engineMessage;
    std::vector<std::string> out;
    while (sql.NEXT() == 0) {
      std::string row;
      for (int c = 1; c <= sql.ColumnCount(); ++c) row += (c > 1 ? "|" : "") + sql.COL(c);
      out.push_back(row);
    }
    return out;
  }
  static std::string count(const std::string& table) {
    return rows("SELECT COUNT(*) FROM " + table).at(0);
  }

  // Id_Trans of the seeded vouchers end here; what a run posts comes after.
  int32_t seedTrans_ = 0;
};

}  // namespace tolv
