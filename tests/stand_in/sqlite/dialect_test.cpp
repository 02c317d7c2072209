// The translation of SQL Server texts for SQLite: a table of cases that grows
// with every procedure whose statements need a rule.
#include <gtest/gtest.h>

#include <map>

#include "stand_in/sqlite/sql_dialect.h"

namespace tolv::sql {
namespace {

// A few tables with the column types the rules look at.
class FixtureSchema : public SchemaInfo {
 public:
  // Keys are written in upper case because the lookups below pass the asked name through upperWord
  // and compare it exactly. The number beside a decimal type reaches the expected texts: Imp_Total
  // with 2 gives tolv_to_text(C.Imp_Total, 30, NULL, 2, 0), while text, long and date columns give
  // -1 in that place.
  FixtureSchema() {
    using T = db::ColumnType;
    // The types decide what "+" means in the cases: Cuit and Lote are texts, so "Cuit + Lote"
    // becomes "Cuit || Lote", while Comprobante_Nro + 1 stays an addition. Changing a type here
    // changes what the table of cases must expect.
    tables_["CBTES"] = {{"CUIT", {T::String, 0}},         {"DESTINATARIO", {T::String, 0}},
                        {"COMPROBANTE_NRO", {T::Long, 0}}, {"IMP_TOTAL", {T::Decimal, 2}},
                        {"IMP_IVA", {T::Decimal, 2}},      {"FECHA", {T::Date, 0}},
                        {"ID_TRANS", {T::Long, 0}},        {"ANULADO", {T::Byte, 0}},
                        {"LOTE", {T::String, 0}}};
    tables_["EMPRESAS_SUC"] = {{"SUCURSAL_NRO", {T::Long, 0}}};
    // Porc carries four decimals, yet the cases that cast Porc * 100 to INT before VARCHAR expect
    // -1 as the scale, since the inner conversion has already made a whole number of it.
    tables_["CBTES_RETEN"] = {{"PORC", {T::Decimal, 4}}, {"IMP_BASE_IMPONIBLE", {T::Decimal, 2}},
                              {"IMPORTE", {T::Decimal, 2}}};
    // Id_Localidad is left out although a join case names PR.Id_Localidad: a column the schema
    // does not know still passes through the translation. The same goes for whole tables such as
    // Productos_TasaIva and Tab_Localidades.
    tables_["PROVEEDORES"] = {{"CP", {T::String, 0}}, {"RAZON_SOCIAL", {T::String, 0}}};
    tables_["CBTES_TIPOS"] = {{"ID_TRIBUTARIO", {T::String, 0}}};
    // Id_Trans is also a column of Cbtes, with the same type, so a lookup without a table name
    // gives the same answer whichever of the two it meets.
    tables_["CBTES_APLICA"] = {{"ID_TRANS", {T::Long, 0}}};
  }
  bool isTable(std::string_view name) const override { return tables_.count(upperWord(name)) > 0; }
  // An empty table name stands for an unqualified column and searches all tables; otherwise only
  // the named one is considered. Callers get the column by value, or nullopt when the table or the
  // column is unknown.
  std::optional<Column> column(std::string_view table, std::string_view name) const override {
    // The map is walked in key order, so an unqualified name found in several tables resolves to
    // the first by name: ID_TRANS comes from CBTES before CBTES_APLICA.
    for (const auto& [t, columns] : tables_) {
      if (!table.empty() && t != upperWord(table)) continue;
      auto found = columns.find(upperWord(name));
      // A miss does not end the search, because an unqualified name may belong to a later table.
      // With a table named, the check above skips the others and the loop runs out into nullopt.
      if (found != columns.end()) return found->second;
    }
    return std::nullopt;
  }

 private:
  std::map<std::string, std::map<std::string, Column>> tables_;
};

// Both texts are compared whole, spacing included: the two blanks before FROM in the
// SUM(ISNULL(...)) case must survive the translation.
struct Case {
  const char* source;
  const char* expected;
};

// SQL Server text -> the SQLite text the engine receives.
const Case kStatements[] = {
    // TOP n becomes a LIMIT at the end of its own SELECT.
    {"SELECT TOP 1 Id_Trans, Fecha FROM Cbtes WHERE Fecha >= '20260301'",
     "SELECT Id_Trans, Fecha FROM Cbtes WHERE Fecha >= '20260301' LIMIT 1"},
    {"Select TOP 1 Id_Iva from Productos_TasaIva where Porc1 = 21",
     "Select Id_Iva from Productos_TasaIva where Porc1 = 21 LIMIT 1"},
    {"SELECT DISTINCT TOP 5 Cuit FROM Cbtes ORDER BY Cuit", "SELECT DISTINCT Cuit FROM Cbtes ORDER BY Cuit LIMIT 5"},
    {"SELECT TOP (3) Cuit FROM Cbtes", "SELECT Cuit FROM Cbtes LIMIT 3"},
    {"SELECT TOP 1 Cuit FROM Cbtes;", "SELECT Cuit FROM Cbtes LIMIT 1"},
    {"SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Trans = (select top 1 r.id_trans from cbtes_aplica a, cbtes r "
     "where a.id_trans = C.Id_Trans)",
     "SELECT C.Id_Trans FROM Cbtes C WHERE C.Id_Trans = (select r.id_trans from cbtes_aplica a, cbtes r "
     "where a.id_trans = C.Id_Trans LIMIT 1)"},
    // ISNULL, the dbo schema, bracketed names, national literals.
    {"SELECT SUM(ISNULL(CR.Importe,0))  FROM Cbtes_Reten CR", "SELECT SUM(IFNULL(CR.Importe,0))  FROM Cbtes_Reten CR"},
    {"SELECT dbo.SF_Afil_Directo(12) ,dbo.SF_Afil_AportOS(12)", "SELECT SF_Afil_Directo(12) ,SF_Afil_AportOS(12)"},
    {"SELECT [Cuit] FROM [dbo].[Cbtes]", "SELECT \"Cuit\" FROM \"Cbtes\""},
    {"SELECT N'Jos\xC3\xA9', 'O''Brien'", "SELECT 'Jos\xC3\xA9', 'O''Brien'"},
    // Words inside literals are text, not SQL.
    {"SELECT 'TOP 1 + ISNULL(dbo.' FROM Cbtes", "SELECT 'TOP 1 + ISNULL(dbo.' FROM Cbtes"},
    // "+" joins texts when an operand is a text ...
    {"SELECT RIGHT('0000' + CONVERT(VARCHAR, ES.Sucursal_Nro), 4) FROM Empresas_Suc ES",
     "SELECT tolv_right('0000' || tolv_to_text(ES.Sucursal_Nro, 30, NULL, -1, 0), 4) FROM Empresas_Suc ES"},
    {"SELECT RIGHT('        ' + LTRIM(RTRIM(PR.Cp)), 8) AS CodPostal FROM Proveedores PR",
     "SELECT tolv_right('        ' || LTRIM(RTRIM(PR.Cp)), 8) AS CodPostal FROM Proveedores PR"},
    {"SELECT C.Cuit + '-' + C.Destinatario FROM Cbtes C", "SELECT C.Cuit || '-' || C.Destinatario FROM Cbtes C"},
    {"SELECT Cuit + Lote FROM Cbtes", "SELECT Cuit || Lote FROM Cbtes"},
    {"SELECT C.Cuit + CONVERT(VARCHAR, C.Comprobante_Nro * 2) FROM Cbtes C",
     "SELECT C.Cuit || tolv_to_text(C.Comprobante_Nro * 2, 30, NULL, -1, 0) FROM Cbtes C"},
    // ... and keeps the operands whole where "||" would bind tighter.
    {"SELECT C.Cuit + CASE WHEN C.Anulado = 1 THEN 'A' ELSE 'N' END FROM Cbtes C",
     "SELECT C.Cuit || (CASE WHEN C.Anulado = 1 THEN 'A' ELSE 'N' END) FROM Cbtes C"},
    {"SELECT (C.Cuit + 'x') + 'y' FROM Cbtes C", "SELECT (C.Cuit || 'x') || 'y' FROM Cbtes C"},
    // ... but adds numbers.
    {"SELECT C.Comprobante_Nro + 1, C.Imp_Total + C.Imp_IVA FROM Cbtes C",
     "SELECT C.Comprobante_Nro + 1, C.Imp_Total + C.Imp_IVA FROM Cbtes C"},
    {"SELECT 'x' AS A, C.Comprobante_Nro + 1 AS B FROM Cbtes C",
     "SELECT 'x' AS A, C.Comprobante_Nro + 1 AS B FROM Cbtes C"},
    // Conversions: whole numbers round to 9 decimals before they are cut.
    {"SELECT CAST(CR.Porc * 100 AS INT) FROM Cbtes_Reten CR", "SELECT tolv_to_int(CR.Porc * 100) FROM Cbtes_Reten CR"},
    {"SELECT RIGHT('00000' + CAST(CAST(CR.Porc * 100 AS INT) AS VARCHAR), 5) FROM Cbtes_Reten CR",
     "SELECT tolv_right('00000' || tolv_to_text(tolv_to_int(CR.Porc * 100), 30, NULL, -1, 0), 5) FROM Cbtes_Reten CR"},
    {"SELECT CAST(CR.Imp_Base_Imponible * 100 AS BIGINT) FROM Cbtes_Reten CR",
     "SELECT tolv_to_int(CR.Imp_Base_Imponible * 100) FROM Cbtes_Reten CR"},
    {"SELECT TOP 1 ID_TIPO_CBTE FROM Cbtes_Tipos  WHERE ISNUMERIC(Id_Tributario) = 1 AND CONVERT(INT,Id_Tributario)  = 6",
     "SELECT ID_TIPO_CBTE FROM Cbtes_Tipos  WHERE ISNUMERIC(Id_Tributario) = 1 AND tolv_to_int(Id_Tributario)  = 6 "
     "LIMIT 1"},
    {"SELECT CONVERT(VARCHAR(8), C.Fecha, 112) FROM Cbtes C", "SELECT tolv_to_text(C.Fecha, 8, 112, -1, 0) FROM Cbtes C"},
    {"SELECT CONVERT(VARCHAR, C.Imp_Total), CONVERT(CHAR(10), C.Cuit) FROM Cbtes C",
     "SELECT tolv_to_text(C.Imp_Total, 30, NULL, 2, 0), tolv_to_text(C.Cuit, 10, NULL, -1, 1) FROM Cbtes C"},
    {"SELECT CAST(C.Imp_Total AS DECIMAL(15,2)), CAST(C.Fecha AS DATETIME) FROM Cbtes C",
     "SELECT tolv_to_decimal(C.Imp_Total, 2), tolv_to_date(C.Fecha, 'datetime') FROM Cbtes C"},
    // The Tucumán withholding files: amounts and rates formatted by the
    // statement as texts joined from two cuts, a place that may be missing.
    {"SELECT SUBSTRING(RIGHT('00000' + CAST(CAST(CR.Porc * 100 AS INT) AS VARCHAR), 5), 1, 3) + '.' + "
     "SUBSTRING(RIGHT('00000' + CAST(CAST(CR.Porc * 100 AS INT) AS VARCHAR), 5), 4, 2) AS P FROM Cbtes_Reten CR",
     "SELECT SUBSTRING(tolv_right('00000' || tolv_to_text(tolv_to_int(CR.Porc * 100), 30, NULL, -1, 0), 5), 1, 3) || "
     "'.' || SUBSTRING(tolv_right('00000' || tolv_to_text(tolv_to_int(CR.Porc * 100), 30, NULL, -1, 0), 5), 4, 2) "
     "AS P FROM Cbtes_Reten CR"},
    {"SELECT PR.Cp FROM Proveedores PR LEFT JOIN Tab_Localidades TL ON TL.Id_Localidad = ISNULL(PR.Id_Localidad, 0)",
     "SELECT PR.Cp FROM Proveedores PR LEFT JOIN Tab_Localidades TL ON TL.Id_Localidad = IFNULL(PR.Id_Localidad, 0)"},
    // LEFT and RIGHT are functions only where they are called.
    {"SELECT LEFT(C.Cuit, 2) FROM Cbtes C LEFT OUTER JOIN Cbtes_Tipos K ON K.Id_Tributario = C.Cuit",
     "SELECT tolv_left(C.Cuit, 2) FROM Cbtes C LEFT OUTER JOIN Cbtes_Tipos K ON K.Id_Tributario = C.Cuit"},
    // What SQLite takes as it stands.
    {"Update Cbtes set Lote = '20260331' where ID_TRANS = 5", "Update Cbtes set Lote = '20260331' where ID_TRANS = 5"},
    {"SELECT Cuit FROM Cbtes WHERE Id_Trans = ? AND GETDATE() > Fecha",
     "SELECT Cuit FROM Cbtes WHERE Id_Trans = ? AND GETDATE() > Fecha"},
    {"SELECT 1 -- a note\nFROM Cbtes /* and ( another */", "SELECT 1  \nFROM Cbtes"},
    // An index is named alone, however the name is written; an index already
    // named alone stays as it is.
    {"DROP INDEX Cbtes_PORFECHA ON Cbtes", "DROP INDEX Cbtes_PORFECHA"},
    {"drop index [Cbtes_PORFECHA]  on  [Cbtes];", "drop index [Cbtes_PORFECHA]"},
    {"DROP INDEX IF EXISTS Cbtes_PORFECHA", "DROP INDEX IF EXISTS Cbtes_PORFECHA"},
    {"CREATE INDEX Cbtes_PORFECHA ON Cbtes (Fecha, Id_Trans)", "CREATE INDEX Cbtes_PORFECHA ON Cbtes (Fecha, Id_Trans)"},
};

// Runs each row of kStatements against one schema and checks three things in turn: that the text
// was accepted, that it counts as a statement to run, and that the result matches to the
// character.
TEST(Dialect, TranslatesStatementsForSqlite) {
  FixtureSchema schema;
  for (const Case& c : kStatements) {
    Translation t = translate(c.source, schema, sqliteTarget());
    // A refused text stops the test here, so the rows after it are not tried; a wrong kind or text
    // is only recorded and the loop goes on. The source is printed because the rows carry no
    // names.
    ASSERT_TRUE(t.ok()) << c.source << ": " << t.error;
    EXPECT_EQ(t.kind, Translation::Kind::Statement) << c.source;
    EXPECT_EQ(t.text, c.expected) << c.source;
  }
}

TEST(Dialect, CatalogueViewBecomesATableExpression) {
  FixtureSchema schema;
  Translation t = translate("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'Cbtes'", schema,
                            sqliteTarget());
  ASSERT_TRUE(t.ok()) << t.error;
  // rfind with position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(t.text.rfind("SELECT DATA_TYPE FROM (SELECT ", 0), 0u) << t.text;
  EXPECT_NE(t.text.find("pragma_table_info"), std::string::npos);
  // The closing parenthesis belongs to the compared ending: the caller's WHERE has to stay outside
  // the table expression, where it filters the rows that expression yields.
  const std::string end = ") WHERE TABLE_NAME = 'Cbtes'";
  EXPECT_EQ(t.text.substr(t.text.size() - end.size()), end);
}

// Session texts yield values in the Translation for the caller to apply. Each one may set a lock
// timeout, an isolation level or both, and what it does not mention must stay unset.
TEST(Dialect, SessionStatementsOfBothEnginesAreSettings) {
  FixtureSchema schema;
  struct SessionCase {
    const char* source;
    std::optional<int64_t> timeout;
    std::optional<db::Isolation> isolation;
  };
  // The two spellings differ in unit: SET LOCK_TIMEOUT already counts milliseconds, so 15000 stays
  // 15000, while LOCK TIMEOUT inside SET TRANSACTION counts seconds, so 15 becomes 15000 and -1
  // becomes -1000. A timeout of 0 is a value of its own, distinct from nullopt.
  const SessionCase cases[] = {
      {"SET LOCK_TIMEOUT 15000", 15000, std::nullopt},
      {"SET LOCK_TIMEOUT -1000", -1000, std::nullopt},
      {"set lock_timeout 0", 0, std::nullopt},
      {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", std::nullopt, db::Isolation::ReadUncommitted},
      {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", std::nullopt, db::Isolation::ReadCommitted},
      {"SET TRANSACTION LOCK TIMEOUT 15", 15000, std::nullopt},
      {"SET TRANSACTION LOCK TIMEOUT -1", -1000, std::nullopt},
      {"SET TRANSACTION READ COMMITTED LOCK TIMEOUT 30", 30000, db::Isolation::ReadCommitted},
  };
  for (const SessionCase& c : cases) {
    Translation t = translate(c.source, schema, sqliteTarget());
    ASSERT_TRUE(t.ok()) << c.source << ": " << t.error;
    EXPECT_EQ(t.kind, Translation::Kind::Session) << c.source;
    // Comparing the optionals themselves also catches a setting that appears where none was asked
    // for, since nullopt equals only nullopt.
    EXPECT_EQ(t.lockTimeoutMs, c.timeout) << c.source;
    EXPECT_EQ(t.isolation, c.isolation) << c.source;
  }
  // A text that leaves nothing to run is reported as Empty, a kind apart from Statement and
  // Session.
  EXPECT_EQ(translate("SET NOCOUNT ON", schema, sqliteTarget()).kind, Translation::Kind::Empty);
  EXPECT_EQ(translate("  -- only a note\n", schema, sqliteTarget()).kind, Translation::Kind::Empty);
}

TEST(Dialect, ExecNamesTheProcedureAndItsArguments) {
  FixtureSchema schema;
  // The JSON argument is a single SQL literal: its double quotes are plain characters and come
  // back unchanged.
  Translation t = translate("EXEC QRT_Cbtes_Ctas_Contables_Generar '{\"Id_Trans\":\"123\"}'", schema, sqliteTarget());
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.kind, Translation::Kind::Procedure);
  EXPECT_EQ(t.procedure, "QRT_Cbtes_Ctas_Contables_Generar");
  ASSERT_EQ(t.arguments.size(), 1u);
  EXPECT_EQ(t.arguments[0].value.asText(), "{\"Id_Trans\":\"123\"}");

  // Covers the variations in one call: the long keyword, the dbo prefix that is dropped from the
  // name, a named argument next to positional ones, a doubled quote, a signed number and NULL.
  t = translate("execute dbo.QRT_X @Json = 'it''s', -5, NULL", schema, sqliteTarget());
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_EQ(t.procedure, "QRT_X");
  // The count is asserted, not just expected, because the lines below index into the arguments.
  ASSERT_EQ(t.arguments.size(), 3u);
  // The name keeps its "@", so whoever matches arguments to parameters must compare with the sign
  // included.
  EXPECT_EQ(t.arguments[0].name, "@Json");
  EXPECT_EQ(t.arguments[0].value.asText(), "it's");
  EXPECT_EQ(t.arguments[1].value.asInteger(), -5);
  EXPECT_TRUE(t.arguments[2].value.isNull());
}

// An untranslatable text must come back as not ok, so that no half-translated statement reaches
// the engine. The list mixes broken syntax, such as open literals, comments and parentheses, with
// well-formed SQL Server that has no rule, such as TOP 10 PERCENT or CONVERT to XML.
TEST(Dialect, RefusesWhatItCannotTranslate) {
  FixtureSchema schema;
  const char* refused[] = {
      "SELECT 'unterminated",          "SELECT (1",  "SELECT 1)",  "SET LOCK_TIMEOUT soon",
      "SELECT TOP 10 PERCENT Cuit FROM Cbtes", "SELECT CONVERT(XML, Cuit) FROM Cbtes", "SELECT /* open",
      "EXEC",                           "SET TRANSACTION SOMETIME",
      // Numbers no double holds: taken as infinity or 0 they would be other values.
      "EXEC QRT_Cbtes_Ctas_Contables_Generar 1e999", "EXEC QRT_X -1e999", "EXEC QRT_X 1e-999",
  };
  for (const char* source : refused) EXPECT_FALSE(translate(source, schema, sqliteTarget()).ok()) << source;
}

// The input has semicolons in a literal, a line comment, a bracketed name and a block comment;
// only those outside all of these separate statements.
TEST(Tokenizer, SplitsStatementsOutsideLiteralsAndComments) {
  std::vector<std::string> pieces =
      splitStatements("SELECT 'a;b' FROM T; -- c;d\n UPDATE [x;y] SET z = 1 ;; /* ; */ ");
  // Two pieces remain because the empty one between ";;" and the last one, which holds only a
  // comment and blanks, are dropped.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], "SELECT 'a;b' FROM T");
  // Apart from the separator, a piece keeps its text as written, including the leading blank and
  // the comment before UPDATE.
  EXPECT_EQ(pieces[1], " -- c;d\n UPDATE [x;y] SET z = 1 ");
}

TEST(Tokenizer, KeepsATriggersBodyInOneStatement) {
  // Semicolons between a trigger's BEGIN and its END belong to the body. The second trigger hides
  // "; END" in a literal, which must not close the body early.
  std::vector<std::string> pieces = splitStatements(
      "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET n = n + 1; DELETE FROM c; END;"
      "CREATE TEMP TRIGGER u BEFORE DELETE ON a BEGIN SELECT RAISE(ABORT, 'no; END'); END; SELECT 1");
  ASSERT_EQ(pieces.size(), 3u) << ::testing::PrintToString(pieces);
  EXPECT_EQ(pieces[0], "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET n = n + 1; DELETE FROM c; END");
  EXPECT_EQ(pieces[1], "CREATE TEMP TRIGGER u BEFORE DELETE ON a BEGIN SELECT RAISE(ABORT, 'no; END'); END");
  EXPECT_EQ(pieces[2], " SELECT 1");
  // A transaction's BEGIN is no trigger body.
  EXPECT_EQ(splitStatements("BEGIN TRANSACTION; SELECT 1; COMMIT").size(), 3u);
}

TEST(Tokenizer, KeepsEveryCharacter) {
  const std::string text = "SELECT [a]]b], N'x''y', 1.5e3, @p, ? FROM t -- end";
  // One sample of each token that is easily cut wrong: a doubled bracket, a national literal with
  // a doubled quote, an exponent, a parameter, a placeholder and a closing comment.
  Tokens tokens = tokenize(text);
  ASSERT_TRUE(tokens.error.empty());
  std::vector<std::string> names, strings;
  for (const Token& token : tokens.tokens) {
    if (token.kind == TokenKind::Name) names.push_back(token.text);
    if (token.kind == TokenKind::String) strings.push_back(token.text);
  }
  // Texts are stored without delimiters and with doubled ones undone: [a]]b] gives a]b and N'x''y'
  // gives x'y. Only the bracketed word is a Name here; SELECT, FROM, t and @p are of other kinds.
  EXPECT_EQ(names, std::vector<std::string>{"a]b"});
  EXPECT_EQ(strings, std::vector<std::string>{"x'y"});
  // The comment is kept as a token and nothing follows it, so code that walks the tokens must
  // expect comments and no end marker.
  EXPECT_EQ(tokens.tokens.back().kind, TokenKind::Comment);
}

}  // namespace
}  // namespace tolv::sql
