// The table managers over the dictionary's tables: keys, buffers, NULL
// marks, positioned reading, failures reported to the bound error handler.
#include <thread>

#include "stand_in/datalib/datalib_internal.h"
#include "tests/stand_in/datalib/test_database.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/transacciones.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

void addBatch(const std::string& number, const char* amount) {
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = number;
  CBTL.Descripcion = "SOLICITUD AUTORIZACION R.E.C.E.: " + number;
  CBTL.Fecha = makeDate(3, 20, 2026);
  CBTL.Importe.assign(Decimal::parse(amount));
  ASSERT_EQ(ACCESS_CBTES_LOTES.Insert(), 0) << lastDataError().engineMessage;
}

// Columns are found by name in either case, whole names only; the same
// answer as comparing each name as a word.
TEST(TableColumns, AColumnIsFoundByItsWholeNameInEitherCase) {
  const db::TableMeta& table = ACCESS_CBTES.Table();
  const struct {
    std::string_view name;
    int expected;
  } cases[] = {
      {"Id_Trans", 0},          {"ID_TRANS", 0},   {"id_trans", 0},       {" Id_Trans ", 0},
      {"Id_Tran", -1},          {"Id_Transx", -1}, {"Id_Tipo_Cbte", 1},   {"id_tipo_cbtE", 1},
      {"Comprobante_Nro", 2},   {"Lote", 4},       {"Lot", -1},           {"Lotes", -1},
      {std::string_view("Lote\0", 5), -1},         {"Nada", -1},          {"I", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(table.columnIndex(c.name), c.expected) << c.name;
  for (int i = 0; i < table.columnCount; ++i) {
    std::string lower(table.columns[i].name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(table.columnIndex(lower), i) << lower;
  }
}

TEST_F(DatabaseTest, FetchFindsByKeyAndLeavesTheBufferWhenItDoesNot) {
  addBatch("20260331", "1500.25");
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "20260331";
  ASSERT_EQ(ACCESS_CBTES_LOTES.Fetch(CBTL.PORLOTE), 0);
  EXPECT_EQ(CBTL.Descripcion, "SOLICITUD AUTORIZACION R.E.C.E.: 20260331");
  EXPECT_EQ(CBTL.Importe.toString(), "1500.25");
  EXPECT_EQ(CBTL.Importe.scale(), 2);  // the buffer keeps its declared scale
  EXPECT_EQ(CBTL.Fecha, makeDate(3, 20, 2026));

  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "20260430";
  CBTL.Descripcion = "kept";
  EXPECT_EQ(ACCESS_CBTES_LOTES.Fetch(CBTL.PORLOTE), kErrRecordNotFound);
  EXPECT_EQ(CBTL.Descripcion, "kept");
  EXPECT_TRUE(sink_.errors.empty());  // not finding is an answer, not a failure
}

TEST_F(DatabaseTest, ADuplicateKeyIsReportedAndNothingIsWritten) {
  addBatch("20260331", "1");
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "20260331";
  CBTL.Descripcion = "second";
  EXPECT_EQ(ACCESS_CBTES_LOTES.Insert(), kErrDuplicateKey);
  ASSERT_EQ(sink_.errors.size(), 1u);
  EXPECT_EQ(sink_.errors[0].code, kErrDuplicateKey);
  EXPECT_EQ(sink_.errors[0].operation, DataOperation::Add);
  EXPECT_EQ(sink_.errors[0].file, "CBTES_LOTES");
  EXPECT_FALSE(sink_.errors[0].engineMessage.empty());
  EXPECT_EQ(ACCESS_CBTES_LOTES.Records(), 1);
}

TEST_F(DatabaseTest, UpdateWritesOverTheRowLastRead) {
  addBatch("A", "1");
  addBatch("B", "2");
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "A";
  ASSERT_EQ(ACCESS_CBTES_LOTES.Fetch(CBTL.PORLOTE), 0);
  CBTL.Cantidad.assign(Decimal(3));
  CBTL.Importe.assign(Decimal::parse("363.005"));  // rounds half away from zero to the column's scale
  ASSERT_EQ(ACCESS_CBTES_LOTES.Update(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT Importe FROM Cbtes_Lotes WHERE Lote = 'A'"), "363.01");
  EXPECT_EQ(SQL.FETCH(1, "SELECT Importe FROM Cbtes_Lotes WHERE Lote = 'B'"), "2.00");

  // Changing the key itself moves the row that was read.
  CBTL.Lote = "C";
  ASSERT_EQ(ACCESS_CBTES_LOTES.Update(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT COUNT(*) FROM Cbtes_Lotes WHERE Lote IN ('A', 'C')"), "1");
  ASSERT_EQ(ACCESS_CBTES_LOTES.Delete(), 0);
  EXPECT_EQ(ACCESS_CBTES_LOTES.Records(), 1);

  // A row that is not there cannot be changed.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "Z";
  EXPECT_EQ(ACCESS_CBTES_LOTES.Update(), kErrRecordNotAvailable);
  EXPECT_EQ(sink_.errors.size(), 1u);
}

TEST_F(DatabaseTest, NullMarksWriteNullUntilAValueIsGiven) {
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 1;
  CBT.Id_Cond_Pago = 4;
  ACCESS_CBTES.SetNull("Id_Cond_Pago");
  ACCESS_CBTES.SetNull("Flag_Pago");
  ACCESS_CBTES.SetNull("Ref_Externa");
  EXPECT_EQ(CBT.Id_Cond_Pago, 0);
  CBT.Id_Cond_Pago = 2;  // given a value after the mark: the value is written
  ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT Id_Cond_Pago FROM Cbtes WHERE Flag_Pago IS NULL AND Ref_Externa IS NULL"), "2");
  // A NULL read stays NULL when the row is written back unchanged.
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 1;
  ASSERT_EQ(ACCESS_CBTES.Fetch(CBT.PORCOD), 0);
  EXPECT_TRUE(ACCESS_CBTES.IsNull("Flag_Pago"));
  EXPECT_FALSE(ACCESS_CBTES.IsNull("Id_Cond_Pago"));
  CBT.Lote = "L1";
  ASSERT_EQ(ACCESS_CBTES.Update(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT COUNT(*) FROM Cbtes WHERE Flag_Pago IS NULL AND Lote = 'L1'"), "1");
  // Cleared columns that were never marked get their defaults.
  EXPECT_EQ(SQL.FETCH(1, "SELECT Cuit || '|' || Imp_Total || '|' || IFNULL(Fecha, 'none') FROM Cbtes"), "|0.0|none");
}

// A one-column integer key marked NULL is numbered by the database as the
// highest plus one, and the buffer (and the row's position) gets it; a key
// given a value is written as it stands.
TEST_F(DatabaseTest, AnIntegerKeyLeftNullIsNumberedByTheDatabase) {
  auto addTransaction = [](std::optional<int32_t> id) {
    ACCESS_TRANSACCIONES.Clear();
    ACCESS_TRANSACCIONES.SetNull("Id_Trans");
    if (id) TRANS.Id_Trans = *id;
    TRANS.Id_Usuario = 7;
    return ACCESS_TRANSACCIONES.Insert();
  };
  ASSERT_EQ(addTransaction(std::nullopt), 0) << lastDataError().engineMessage;
  EXPECT_EQ(TRANS.Id_Trans, 1);  // an empty table starts at 1
  EXPECT_FALSE(ACCESS_TRANSACCIONES.IsNull("Id_Trans"));
  ASSERT_EQ(addTransaction(40), 0);
  EXPECT_EQ(TRANS.Id_Trans, 40);
  ASSERT_EQ(addTransaction(std::nullopt), 0);
  EXPECT_EQ(TRANS.Id_Trans, 41);
  // The row numbered is the one the buffer now names: it can be rewritten.
  TRANS.Id_Usuario = 9;
  ASSERT_EQ(ACCESS_TRANSACCIONES.Update(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT GROUP_CONCAT(Id_Trans || ':' || Id_Usuario, ' ') FROM Transacciones"),
            "1:7 40:7 41:9");
  // The highest gone, its number is given again, as MAX(Id_Trans) + 1 would.
  ASSERT_EQ(SQL.EXEC("DELETE FROM Transacciones WHERE Id_Trans = 41"), 0);
  ASSERT_EQ(addTransaction(std::nullopt), 0);
  EXPECT_EQ(TRANS.Id_Trans, 41);
  // A number the buffer's member cannot hold is refused, never cut.
  ASSERT_EQ(addTransaction(2147483647), 0);
  EXPECT_EQ(addTransaction(std::nullopt), kErrDriver);
  EXPECT_NE(lastDataError().engineMessage.find("2147483648"), std::string::npos) << lastDataError().engineMessage;
}

// The marks go by name in any spelling, a posting naming more columns than
// the manager keeps found, and a name that is no column is ignored.
TEST_F(DatabaseTest, NullMarksFindEveryColumnByAnySpellingOfItsName) {
  const char* names[] = {"Id_Cond_Pago", "FLAG_PAGO", "ref_externa", " Cuit ", "Id_Cliente", "Imp_Neto", "Lote"};
  for (int round = 0; round < 3; ++round) {
    ACCESS_CBTES.Clear();
    for (const char* name : names) ACCESS_CBTES.SetNull(name);
    ACCESS_CBTES.SetNull("No_Existe");
    for (const char* name : names) EXPECT_TRUE(ACCESS_CBTES.IsNull(name)) << name;
    EXPECT_FALSE(ACCESS_CBTES.IsNull("No_Existe"));
    EXPECT_FALSE(ACCESS_CBTES.IsNull("Id_Proveedor"));
    ACCESS_CBTES.SetNonNull(names[round]);
    EXPECT_FALSE(ACCESS_CBTES.IsNull(names[round])) << names[round];
    EXPECT_TRUE(ACCESS_CBTES.IsNull(names[6 - round])) << names[6 - round];
  }
}

// Every column as memberValue gives it, whichever way the manager binds it:
// the row it posts is the row the same values bound one by one post.
TEST_F(DatabaseTest, AnInsertedRowHoldsEachMembersValueAsMemberValueGivesIt) {
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 1;
  CBT.Id_Tipo_Cbte = "NDIXYZ";                  // cut to its 4 characters
  CBT.Destinatario = std::string(99, 'x') + "ÑÚ";  // 101 characters in 103 bytes: cut
  CBT.Nro_IIBB = "ÑÑÑÑÑÑÑÑÑÑÑ";                 // 11 characters in 22 bytes: whole
  CBT.Cuit = "   ";
  ACCESS_CBTES.SetNull("Cuit");                 // blanks marked NULL
  ACCESS_CBTES.SetNull("Id_Cliente");           // a marked zero
  ACCESS_CBTES.SetNull("Id_Proveedor");
  CBT.Id_Proveedor = 12;                        // a marked column given a value
  ACCESS_CBTES.SetNull("Imp_Neto");
  ACCESS_CBTES.SetNull("Flag_Pago");
  CBT.Comprobante_Nro = -2147483647;
  CBT.Id_Estado_Cbte = -3;
  CBT.Des_Anio = 255;
  CBT.Fecha = makeDate(3, 31, 2024);
  CBT.Fecha_Venc = makeDate(1, 1, 1900);
  CBT.Hora = makeTime(7, 5, 9, 0);
  CBT.Cai_Vence = 0;                            // no date: NULL
  CBT.Imp_Total.assign(Decimal::parse("-1234567.89"));
  CBT.Cotizacion.assign(Decimal::parse("0.0001"));
  CBT.Observacion = "";
  const auto& table = ACCESS_CBTES.Table();
  for (TimeNumber hour : {makeTime(7, 5, 9, 0), makeTime(23, 59, 59, 99), makeTime(0, 0, 0, 1)}) {
    CBT.Hora = hour;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0) << lastDataError().engineMessage;
    // The same record bound value by value, as another row.
    std::shared_ptr<db::Connection> connection = threadConnection();
    std::string columns, marks;
    for (int c = 0; c < table.columnCount; ++c) {
      columns += std::string(c ? ", " : "") + "[" + table.columns[c].name + "]";
      marks += c ? ", ?" : "?";
    }
    std::unique_ptr<db::Statement> insert =
        connection->prepare("INSERT INTO Cbtes (" + columns + ") VALUES (" + marks + ")");
    ASSERT_TRUE(insert);
    const NullMarks& nulls = datalib::nullMarksOf(table, &CBT);
    for (int c = 0; c < table.columnCount; ++c) {
      db::Value value = datalib::memberValue(table.columns[c], &CBT, nulls, c);
      if (c == 0) value = db::Value(CBT.Id_Trans + 1000);
      ASSERT_TRUE(insert->bind(c + 1, value));
    }
    insert->step();
    ASSERT_FALSE(insert->failed()) << insert->error().message;
    std::string quoted;
    for (int c = 1; c < table.columnCount; ++c)
      quoted += std::string(c > 1 ? " || '|' || " : "") + "quote([" + table.columns[c].name + "])";
    std::vector<std::string> rows;
    for (int id : {CBT.Id_Trans, CBT.Id_Trans + 1000}) {
      std::unique_ptr<db::Statement> read =
          connection->prepare("SELECT " + quoted + " FROM Cbtes WHERE Id_Trans = " + std::to_string(id));
      ASSERT_TRUE(read && read->step());
      rows.push_back(read->value(0).asText());
    }
    EXPECT_EQ(rows[0], rows[1]);
    ++CBT.Id_Trans;
  }
  EXPECT_EQ(SQL.FETCH(1, "SELECT Id_Tipo_Cbte || '|' || Hora || '|' || IFNULL(Cuit, 'null') FROM Cbtes WHERE Id_Trans = 2"),
            "NDIX|23:59:59.99|null");
}

// A posting binds only what changed since the row before: rows that repeat
// a value, give it up for NULL or no date and take it again, or change a
// decimal to one of the same double, post what binding every value anew
// posts.
TEST_F(DatabaseTest, RowAfterRowEachInsertedRowHoldsEachMembersValue) {
  struct Row {
    const char* total;  // Imp_Total
    bool totalNull;     // marked NULL
    const char* rate;   // Cotizacion
    DayNumber date;     // Fecha (0: none)
    TimeNumber time;    // Hora (0: none)
    const char* text;   // Lote
  } rows[] = {
      {"1.10", false, "1", makeDate(3, 31, 2024), makeTime(7, 5, 9, 0), "L1"},
      {"1.10", false, "1", makeDate(3, 31, 2024), makeTime(7, 5, 9, 0), "L1"},    // all repeated
      {"0", true, "1.0000", 0, 0, ""},                                            // NULL, no date, no time
      {"0", false, "1.0000", 0, 0, ""},                                           // the zero itself
      {"0", true, "0.0001", makeDate(3, 31, 2024), makeTime(7, 5, 9, 1), "L1"},  // back to the date
      {"0.05", true, "0.0001", makeDate(1, 1, 1900), makeTime(7, 5, 9, 1), "L2"},  // marked, with a value
      {"-0.05", false, "1234.5678", makeDate(12, 31, 9999), makeTime(23, 59, 59, 99), "L2"},
      {"1.10", false, "1", makeDate(3, 31, 2024), makeTime(7, 5, 9, 0), "L1"},
  };
  const auto& table = ACCESS_CBTES.Table();
  std::shared_ptr<db::Connection> connection = threadConnection();
  std::string columns, marks, quoted;
  for (int c = 0; c < table.columnCount; ++c) {
    columns += std::string(c ? ", " : "") + "[" + table.columns[c].name + "]";
    marks += c ? ", ?" : "?";
    if (c > 0) quoted += std::string(c > 1 ? " || '|' || " : "") + "quote([" + table.columns[c].name + "])";
  }
  int32_t id = 1;
  for (const Row& row : rows) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = id;
    CBT.Imp_Total.assign(Decimal::parse(row.total));
    if (row.totalNull) ACCESS_CBTES.SetNull("Imp_Total");
    if (row.totalNull && std::string(row.total) != "0") CBT.Imp_Total.assign(Decimal::parse(row.total));
    CBT.Cotizacion.assign(Decimal::parse(row.rate));
    CBT.Fecha = row.date;
    CBT.Hora = row.time;
    CBT.Lote = row.text;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0) << lastDataError().engineMessage;
    std::unique_ptr<db::Statement> insert =
        connection->prepare("INSERT INTO Cbtes (" + columns + ") VALUES (" + marks + ")");
    ASSERT_TRUE(insert);
    const NullMarks& nulls = datalib::nullMarksOf(table, &CBT);
    for (int c = 0; c < table.columnCount; ++c)
      ASSERT_TRUE(insert->bind(c + 1, c == 0 ? db::Value(id + 1000) : datalib::memberValue(table.columns[c], &CBT, nulls, c)));
    insert->step();
    ASSERT_FALSE(insert->failed()) << insert->error().message;
    std::vector<std::string> posted;
    for (int at : {id, id + 1000}) {
      std::unique_ptr<db::Statement> read =
          connection->prepare("SELECT " + quoted + " FROM Cbtes WHERE Id_Trans = " + std::to_string(at));
      ASSERT_TRUE(read && read->step());
      posted.push_back(read->value(0).asText());
    }
    EXPECT_EQ(posted[0], posted[1]) << "row " << id;
    ++id;
  }
  EXPECT_EQ(SQL.FETCH(1, "SELECT quote(Imp_Total) || '|' || quote(Fecha) || '|' || quote(Hora) FROM Cbtes WHERE Id_Trans = 3"),
            "NULL|NULL|NULL");
  EXPECT_EQ(SQL.FETCH(1, "SELECT quote(Imp_Total) || '|' || quote(Fecha) FROM Cbtes WHERE Id_Trans = 4"), "0.0|NULL");
}

TEST_F(DatabaseTest, AVoucherWithoutAnExchangeRateIsAtOne) {
  // Written by a statement that does not name it, and from a cleared buffer.
  ASSERT_EQ(SQL.EXEC("INSERT INTO Cbtes (Id_Trans) VALUES (1)"), 0);
  ACCESS_CBTES.Clear();
  EXPECT_EQ(CBT.Cotizacion.toString(), "1.0000");
  EXPECT_EQ(CBT.Cotizacion2.toString(), "0.0000");
  CBT.Id_Trans = 2;
  ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT COUNT(*) FROM Cbtes WHERE Cotizacion = 1"), "2");
  // A rate given is kept, also 0.
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 3;
  CBT.Cotizacion = 0;
  ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  EXPECT_EQ(SQL.FETCH(1, "SELECT Cotizacion FROM Cbtes WHERE Id_Trans = 3"), "0.0000");
}

TEST_F(DatabaseTest, SetAndNextReadInKeyOrder) {
  for (int32_t id : {30, 10, 20}) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = id;
    CBT.Fecha = makeDate(3, 40 - id, 2026);
    CBT.Comprobante_Nro = id;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  std::vector<int32_t> byDate;
  ASSERT_EQ(ACCESS_CBTES.Set(CBT.PORFECHA_COMP), 0);
  while (ACCESS_CBTES.Next() == 0) byDate.push_back(CBT.Id_Trans);
  EXPECT_EQ(byDate, (std::vector<int32_t>{30, 20, 10}));

  std::vector<int32_t> fromTwenty;
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 20;
  ASSERT_EQ(ACCESS_CBTES.SetFrom(CBT.PORCOD), 0);
  while (ACCESS_CBTES.Next() == 0) fromTwenty.push_back(CBT.Id_Trans);
  EXPECT_EQ(fromTwenty, (std::vector<int32_t>{20, 30}));
  EXPECT_EQ(ACCESS_CBTES.Next(), kErrRecordNotAvailable);

  // A second buffer over the same table reads on its own.
  CBT.Id_Trans = 10;
  ASSERT_EQ(ACCESS_CBTES.Fetch(CBT.PORCOD), 0);
  CBT2.Id_Trans = 30;
  ASSERT_EQ(ACCESS_CBTES2.Fetch(CBT2.PORCOD), 0);
  EXPECT_EQ(CBT.Comprobante_Nro, 10);
  EXPECT_EQ(CBT2.Comprobante_Nro, 30);

  // A key of another table is refused.
  EXPECT_EQ(ACCESS_CBTES.Fetch(CLI.PORID), kErrInvalidKey);
}

TEST_F(DatabaseTest, QueryReadsResultColumnsIntoTheColumnsOfTheirName) {
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = 5;
  PROVE.Razon_Social = "Proveedor SA";
  PROVE.Cuit = "30712345678";
  ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  ACCESS_PROVEEDORES.Clear();
  ASSERT_EQ(ACCESS_PROVEEDORES.Query("SELECT Cuit, Id_Proveedor FROM Proveedores WHERE 1=1"), 0);
  ASSERT_EQ(ACCESS_PROVEEDORES.Next(), 0);
  EXPECT_EQ(PROVE.Id_Proveedor, 5);
  EXPECT_EQ(PROVE.Cuit, "30712345678");
  EXPECT_EQ(PROVE.Razon_Social, "");
  EXPECT_EQ(ACCESS_PROVEEDORES.Next(), kErrRecordNotAvailable);
  EXPECT_EQ(ACCESS_PROVEEDORES.Query("SELECT Nada FROM Proveedores"), kErrDriver);
}

TEST_F(DatabaseTest, AViewStepsThroughARangeForAProcess) {
  for (int32_t id : {1, 2, 3}) {
    ACCESS_EMPRESAS.Clear();
    EPRE.Id_Empresa = id;
    EPRE.CUIT = "3070000000" + std::to_string(id);
    ASSERT_EQ(ACCESS_EMPRESAS.Insert(), 0);
  }
  GLO_ID_EMPRESA = 2;
  TableView view(ACCESS_EMPRESAS, EPRE.PORID);
  view.AddRange("Id_Empresa", db::Value(GLO_ID_EMPRESA));
  EXPECT_EQ(view.recordCount(), 1);
  ASSERT_EQ(view.open(), 0);
  ASSERT_EQ(view.next(), 0);
  EXPECT_EQ(EPRE.CUIT, "30700000002");
  EXPECT_EQ(view.next(), kViewEnd);
}

TEST_F(DatabaseTest, AMissingTableIsReportedWhenOpened) {
  ASSERT_TRUE(threadConnection()->execute("DROP TABLE Iva"));
  ACCESS_IVA.Close();
  EXPECT_EQ(ACCESS_IVA.Open(), kErrFileNotFound);
  ASSERT_EQ(sink_.errors.size(), 1u);
  EXPECT_EQ(sink_.errors[0].operation, DataOperation::Open);
  EXPECT_EQ(sink_.errors[0].file, "IVA");
  // init puts it back, and the manager opens again.
  ASSERT_EQ(ensureDictionarySchema(), 0);
  EXPECT_EQ(ACCESS_IVA.Open(), 0);
  ACCESS_IVA.Close();
}

TEST_F(DatabaseTest, BuffersAndManagersArePerThread) {
  CBT.Id_Trans = 77;
  std::thread other([] {
    EXPECT_EQ(CBT.Id_Trans, 0);
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = 5;
    EXPECT_EQ(ACCESS_CBTES.Insert(), 0);
    closeThreadConnection();
  });
  other.join();
  EXPECT_EQ(CBT.Id_Trans, 77);
  CBT.Id_Trans = 5;
  EXPECT_EQ(ACCESS_CBTES.Fetch(CBT.PORCOD), 0);
}

TEST(Dictionary, EveryKeyNamesColumnsOfItsTable) {
  for (const db::TableMeta* table : allTables()) {
    for (int k = 0; k < table->keyCount; ++k) {
      for (int column : table->keyColumns(k))
        EXPECT_GE(column, 0) << table->label << " key " << table->keys[k].name << ": " << table->keys[k].columns;
    }
  }
  ASSERT_NE(findTable("cbtes"), nullptr);
  EXPECT_STREQ(findTable("cbtes")->label, "CBTES");
  EXPECT_STREQ(findTable("CBTES2")->prefix, "CBT2");
  EXPECT_EQ(&findTable("CBTES2")->table(), findTable("CBTES"));
  EXPECT_EQ(findFileManager("CBTES2"), &ACCESS_CBTES2);
  EXPECT_EQ(findTable("Nothing"), nullptr);
}

}  // namespace
}  // namespace tolv
