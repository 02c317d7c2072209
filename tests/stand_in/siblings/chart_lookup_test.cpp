// PELGAR's chart-of-accounts lookup: the account that carries a code on a
// day, with accounts whose code changed hands over time.
#include <gtest/gtest.h>

#include <string>

#include "platform/datalib.h"
#include "platform/siblings.h"
#include "tests/stand_in/datalib/test_database.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

TEST_F(DatabaseTest, TheChartLookupFindsTheAccountThatCarriesTheCodeOnTheDay) {
  SQLODBCCLASS sql;
  // Code 110101 was account 5 until 2023, account 9 since; 4101 is open on both sides.
  ASSERT_EQ(sql.EXEC("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta, Fecha_Desde, Fecha_Hasta) VALUES "
                     "(5, 110101, NULL, '2023-12-31'), (9, 110101, '2024-01-01', NULL), (12, 4101, NULL, NULL)"),
            0);
  const struct {
    const char* code;
    DayNumber date;
    int32_t id;
  } cases[] = {
      {"110101", makeDate(6, 30, 2023), 5},  {"110101", makeDate(12, 31, 2023), 5}, {"110101", makeDate(1, 1, 2024), 9},
      {"4101", makeDate(3, 31, 2024), 12},   {" 4101 ", makeDate(3, 31, 2024), 12}, {"4102", makeDate(3, 31, 2024), 0},
      {"", makeDate(3, 31, 2024), 0},        {"41O1", makeDate(3, 31, 2024), 0},    {"1 OR 1=1", makeDate(3, 31, 2024), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CTACONT_BUSCARID(c.code, c.date), c.id) << "'" << c.code << "'";
}

}  // namespace
}  // namespace tolv
