// Campo:Tipo: the letter of a column's type from the database's column
// catalogue, for the dictionary's tables and for tables the database holds
// beside them, with names written as the server matches them and names that
// hold a quote.
#include "generic_data/campo_tipo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/datalib.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv {
namespace {

// Checks the lookup that turns a table and column name into a one-letter type: S for text, N for
// numbers, D for dates and times, and one blank for an unknown name or an unlisted type. Most
// cases go through Campo_Tipo, which queries the test database. The letter table is tested alone
// through letterOf, and lookUp shows the record behind the answer. SetUp must run the base fixture
// first, since the extra table is created in the database that it opens.
class CampoTipoTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // A table of the server's own types, outside the dictionary.
    executeRaw(
        "CREATE TABLE Tipos_Servidor (C_Nvarchar NVARCHAR(40), C_Nchar NCHAR(2), C_Numeric NUMERIC(9,2), "
        "C_Date DATE, C_Smalldatetime SMALLDATETIME, C_Float FLOAT, C_Money MONEY, C_Bit BIT, "
        "C_Varchar VARCHAR(10), C_Char CHAR(3), C_Text TEXT, C_Int INT, C_Smallint SMALLINT, C_Tinyint TINYINT, "
        "C_Bigint BIGINT, C_Decimal DECIMAL(15,2), C_Datetime DATETIME)");
  }
};

TEST_F(CampoTipoTest, AnswersTheLetterOfTheCataloguesTypeAsTheServerMatchesTheNames) {
  struct Case {
    const char* table;
    const char* column;
    const char* letter;
  };
  const Case cases[] = {
      {"CBTES", "Imp_Total", "N"},       {"cbtes ", "FECHA", "D"},       {"Cbtes", "Cuit   ", "S"},
      {"Cbtes", "Id_Trans", "N"},        {"Cbtes", "Observacion", "S"},  {"Cbtes", "Id_Estado_Cbte", "N"},
      // Leading blanks count, and the table comes first.
      {" Cbtes", "Fecha", " "},          {"Cbtes", " Fecha", " "},       {"Fecha", "Cbtes", " "},
      {"Cbtes", "No_Existe", " "},       {"No_Existe", "Fecha", " "},    {"", "", " "},
      // The server's own type names: only the listed ones have a letter.
      {"Tipos_Servidor", "C_Nvarchar", " "}, {"Tipos_Servidor", "C_Nchar", " "},
      {"Tipos_Servidor", "C_Numeric", " "},  {"Tipos_Servidor", "C_Date", " "},
      {"Tipos_Servidor", "C_Smalldatetime", " "}, {"Tipos_Servidor", "C_Float", " "},
      {"Tipos_Servidor", "C_Money", " "},    {"Tipos_Servidor", "C_Bit", " "},
      {"Tipos_Servidor", "C_Varchar", "S"},  {"Tipos_Servidor", "C_Char", "S"},
      {"Tipos_Servidor", "C_Text", "S"},     {"Tipos_Servidor", "C_Int", "N"},
      {"Tipos_Servidor", "C_Smallint", "N"}, {"Tipos_Servidor", "C_Tinyint", "N"},
      {"Tipos_Servidor", "C_Bigint", "N"},   {"Tipos_Servidor", "C_Decimal", "N"},
      {"tipos_servidor", "c_datetime", "D"},
  };
  // The pair is printed on failure because the cases share one assertion and many expect the same
  // blank.
  for (const Case& c : cases)
    EXPECT_EQ(Campo_Tipo(c.table, c.column), c.letter) << "(" << c.table << ", " << c.column << ")";
}

// The miss stands between two hits: a result left over from the first query would make the second
// call answer "D" instead of a blank.
TEST_F(CampoTipoTest, EachCallAnswersFromItsOwnQuery) {
  EXPECT_EQ(Campo_Tipo("Cbtes", "Fecha"), "D");
  EXPECT_EQ(Campo_Tipo("Cbtes", "Fecha_Que_No_Hay"), " ");
  EXPECT_EQ(Campo_Tipo("Cbtes", "Imp_Total"), "N");
  // Each call sets the session as a window does.
  EXPECT_EQ(std::count_if(statements_.begin(), statements_.end(),
                          [](const std::string& s) { return s.find("ISOLATION LEVEL") != std::string::npos; }),
            3);
}

TEST_F(CampoTipoTest, ANameHoldingAQuoteIsLookedUpAsWrittenAndChangesNothing) {
  executeRaw("CREATE TABLE \"Cli'Extra\" (\"Co'digo\" INTEGER)");
  // The names hold a single quote, which would end an SQL text literal early if it were pasted in
  // as it is. The answer "N" shows that both names reached the catalogue whole.
  EXPECT_EQ(Campo_Tipo("Cli'Extra", "Co'digo"), "N");
  // Counted after the new table is made, so that its column is in both counts and a difference can
  // come only from the lookups below.
  const auto before = sqlRows("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS");
  const char* attempts[][2] = {
      {"Cbtes' OR '1'='1", "Fecha"},
      {"Cbtes", "x' OR COLUMN_NAME = 'Fecha"},
      {"Cbtes'; DROP TABLE Cbtes; --", "Fecha"},
  };
  // If the quotes ended the literal, the first two names would match the Fecha column and answer
  // "D". A blank means that the whole text was compared as a name.
  for (const auto& a : attempts) EXPECT_EQ(Campo_Tipo(a[0], a[1]), " ") << a[0] << " / " << a[1];
  EXPECT_EQ(sqlRows("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS"), before);
  EXPECT_EQ(Campo_Tipo("Cbtes", "Fecha"), "D");
}

// No database is needed here, hence TEST without the fixture. "integer" and "datetime2" get a
// blank although they begin with listed names, so the comparison is on the whole name, not on a
// prefix.
TEST(CampoTipoLetters, TheWholeNameInCapitalsWithoutTrailingBlanksGivesTheLetter) {
  struct Case {
    const char* type;
    const char* letter;
  };
  const Case cases[] = {{"varchar", "S"}, {"VARCHAR  ", "S"}, {"Int", "N"},   {" int", " "},
                        {"integer", " "}, {"datetime2", " "}, {"char", "S"}, {"", " "}};
  for (const Case& c : cases) EXPECT_EQ(campo_tipo::letterOf(c.type), c.letter) << "\"" << c.type << "\"";
}

// The names are asked for in another case and with a trailing blank, and come back as the
// catalogue spells them. A name that is not there is told by found(), not by an error.
TEST_F(CampoTipoTest, TheLookupGivesTheCataloguesSpellingOfTheNames) {
  const campo_tipo::CatalogueColumn found = campo_tipo::lookUp("proveedores ", "RAZON_SOCIAL");
  EXPECT_EQ(found.letter, "S");
  EXPECT_EQ(found.table, "Proveedores");
  EXPECT_EQ(found.column, "Razon_Social");
  EXPECT_EQ(found.maxLength, 100);
  EXPECT_FALSE(campo_tipo::lookUp("Proveedores", "Nada").found());
}

}  // namespace
}  // namespace tolv
