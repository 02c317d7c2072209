// Importador_Tablas: the table file's cutting, the values read by their
// columns' types and the statements over the catalogue's names; then the
// window run as a person runs it: the criterion, the file typed or chosen,
// "&Procesar", the boxes, and the rows the table holds afterwards, among
// them the supplier export's own file loaded back.
#include "generic_data/importador_tablas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "generic_data/export_proveedores_txt.h"
#include "platform/datalib.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"
#include "tests/generic_data/supplier_rows.h"

namespace tolv {
namespace {

using importador_tablas::FileColumn;
using generic_data_testing::addSupplier;
using generic_data_testing::suppliers;

// ---------------------------------------------------------------- the pieces

TEST(ImportadorTablasFile, TheFileNamesItsTableWithoutFolderAndLastExtension) {
  // Both kinds of slash end the folder, and only the last dot starts the extension, so
  // "Clientes.2024.csv" still names "Clientes.2024". Blanks after the name do not count. The
  // result is the table the import writes to, so a wrong cut here would look for another table.
  EXPECT_EQ(importador_tablas::tableOfFile("C:\\Datos\\Proveedores.csv"), "Proveedores");
  EXPECT_EQ(importador_tablas::tableOfFile("/tmp/x/Clientes.2024.csv"), "Clientes.2024");
  EXPECT_EQ(importador_tablas::tableOfFile("cbtes"), "cbtes");
  EXPECT_EQ(importador_tablas::tableOfFile("Proveedores.csv   "), "Proveedores");
}

TEST(ImportadorTablasFile, ALineIsCutAtEverySeparatorAndItsQuotesDropped) {
  struct Case {
    const char* line;
    const char* separator;
    std::vector<std::string> pieces;
  };
  // A separator at the end of a line gives one more, empty, piece: "a;b;" is three pieces, and an
  // empty line is one empty piece, never none. The import compares this count with the header's,
  // so dropping empty pieces would change which lines are refused. In "a;b";c"d the quotes go and
  // both semicolons cut, which leaves a, b and cd.
  const Case cases[] = {
      {"*Id_Proveedor;Razon_Social;Cuit", ";", {"*Id_Proveedor", "Razon_Social", "Cuit"}},
      {"\"*Id_Proveedor\";\"Razon_Social\"", ";", {"*Id_Proveedor", "Razon_Social"}},
      // A quote protects no separator, and is dropped wherever it stands.
      {"\"a;b\";c\"d", ";", {"a", "b", "cd"}},
      // Trailing blanks of a piece go, leading ones stay; the line's own trailing blanks do not count.
      {" a  ; b ;c   ", ";", {" a", " b", "c"}},
      {"a;b;", ";", {"a", "b", ""}},
      {"", ";", {""}},
      {"1,2;3", ",", {"1", "2;3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(importador_tablas::splitLine(c.line, c.separator), c.pieces) << c.line;
}

TEST(ImportadorTablasFile, AValueIsBoundByItsColumnsTypeOrRefused) {
  // The fields in order are the name as the file writes it, the type letter, the catalogue's
  // spelling and the length. A length of -1 sets no limit. Only the text column has one here: 13
  // characters, which "30-70845123-89" passes by one.
  const FileColumn number{"Imp_Total", "N", "Imp_Total", -1};
  const FileColumn date{"Fecha", "D", "Fecha", -1};
  const FileColumn text{"Cuit", "S", "Cuit", 13};
  // Columns of whole numbers take a whole number within their type, never one the server would cut.
  const FileColumn id{"Id_Proveedor", "N", "Id_Proveedor", -1, "int"};
  // The fifth field narrows a number to the column's own type. A tinyint holds 0 to 255, so 256
  // and -1 are both refused, and a smallint takes -32768 but not 32768.
  const FileColumn flag{"Activo", "N", "Activo", -1, "tinyint"};
  const FileColumn small{"Id_Linea", "N", "Id_Linea", -1, "smallint"};
  struct Case {
    const FileColumn* column;
    std::string value;
    // An empty optional means the value must be refused. That differs from an empty db::Value(),
    // which is an accepted result: a blank date is bound as one, while a blank number is refused.
    std::optional<db::Value> bound;
  };
  // Dates come in as yyyymmdd, yyyy-mm-dd or dd/mm/yyyy and leave in one form, yyyy-mm-dd. A time
  // of midnight is dropped and another one is filled up to seconds, so 10:05 becomes 10:05:00. For
  // whole numbers the value decides and not its spelling: "7.00" is bound as 7, and "7.5" is
  // refused.
  const std::vector<Case> cases = {
      {&number, "12", db::Value(12)},
      {&number, " -3", db::Value(-3)},
      {&number, "-3.50", db::Value(Decimal::parse("-3.50"))},
      {&number, "", std::nullopt},
      {&number, "1; DROP TABLE Cbtes", std::nullopt},
      {&number, "1e5", std::nullopt},
      {&number, "12,5", std::nullopt},
      {&number, "1.2.3", std::nullopt},
      {&number, "99999999999999999999", std::nullopt},
      {&date, "20240131", db::Value("2024-01-31")},
      {&date, "2024-01-31", db::Value("2024-01-31")},
      {&date, "31/01/2024", db::Value("2024-01-31")},
      {&date, "2024-01-31 10:05", db::Value("2024-01-31 10:05:00")},
      {&date, "2024-01-31 00:00:00.000", db::Value("2024-01-31")},
      {&date, "", db::Value()},
      {&date, "2024-02-30", std::nullopt},
      {&date, "31/13/2024", std::nullopt},
      {&date, "2024-01-31'); DROP TABLE Cbtes; --", std::nullopt},
      {&text, "O'Brien", db::Value("O'Brien")},
      {&text, "", db::Value("")},
      {&text, "30-70845123-8", db::Value("30-70845123-8")},
      {&text, "30-70845123-89", std::nullopt},  // longer than the column
      {&number, std::string(101, '1'), std::nullopt},
      {&id, "7", db::Value(7)},
      {&id, "7.00", db::Value(7)},
      {&id, "7.5", std::nullopt},
      {&id, "-2147483648", db::Value(int64_t{-2147483648LL})},
      {&id, "2147483648", std::nullopt},
      {&flag, "255", db::Value(255)},
      {&flag, "256", std::nullopt},
      {&flag, "-1", std::nullopt},
      {&small, "-32768", db::Value(-32768)},
      {&small, "32768", std::nullopt},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case starts with no message. One left over from an
    // earlier refusal could make an accepted value look refused in the second check.
    std::string problem;
    EXPECT_EQ(importador_tablas::boundValue(*c.column, c.value, problem), c.bound) << c.column->name << " " << c.value;
    // The message and the result have to agree: there is a text exactly when no value came back.
    // The import shows this text beside the line number, so a refusal without one would leave the
    // user with no reason.
    EXPECT_EQ(problem.empty(), c.bound.has_value()) << c.value;
  }
}

TEST(ImportadorTablasFile, TheStatementsNameTheCataloguesSpellingAsQuotedIdentifiersAndBindEveryValue) {
  // The first two columns are spelled differently in the file and in the catalogue, so the
  // expected statements show that the catalogue's spelling is the one used. The third holds a
  // closing bracket, which must be doubled inside [ ] or it would end the identifier early.
  const std::vector<FileColumn> columns = {{"ID_PROVEEDOR", "N", "Id_Proveedor", -1},
                                           {"razon_social", "S", "Razon_Social", 100},
                                           {"Odd]Name", "S", "Odd]Name", -1}};
  // The keys point into the vector above, so it must stay alive and must not grow while they are
  // in use.
  const std::vector<const FileColumn*> keys = {&columns[0], &columns[2]};
  EXPECT_EQ(importador_tablas::existenceStatement("Proveedores", keys),
            "SELECT 1 FROM [Proveedores] WHERE [Id_Proveedor] = ? AND [Odd]]Name] = ?");
  EXPECT_EQ(importador_tablas::insertStatement("Proveedores", columns),
            "INSERT INTO [Proveedores] ([Id_Proveedor], [Razon_Social], [Odd]]Name]) VALUES (?, ?, ?)");
  // The key columns stand among the SET columns and again in the WHERE, which makes five question
  // marks for three columns and two keys. Values must be bound in that order: every column first,
  // then the keys once more.
  EXPECT_EQ(importador_tablas::updateStatement("Proveedores", columns, keys),
            "UPDATE [Proveedores] SET [Id_Proveedor] = ?, [Razon_Social] = ?, [Odd]]Name] = ? "
            "WHERE [Id_Proveedor] = ? AND [Odd]]Name] = ?");
}

// ---------------------------------------------------------------- the window

// Suppliers in the database and table files in the test's folder.
class ImportadorTablasTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    tolv::testing::cacheParam("Browse_Alto_Fila", 0);
  }

  // A file of these lines (ended by CR LF) in the test's folder; its path.
  std::string tableFile(const std::string& name, const std::vector<std::string>& lines) const {
    // The literals of this test are UTF-8, but the file is written in code page 1252. Accented
    // names therefore go through the import's own reading instead of arriving ready made.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const std::string path = (folder_ / name).string();
    // The name may carry a folder, as "otra/Proveedores.csv" does. Since the file's name decides
    // the table, a second file for the same table can only stand beside the first in another
    // folder, and that folder has to exist before the write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_EQ(writeFileBytes(path, utf8ToCp1252(text)), 0);
    return path;
  }
  // One window: the criterion, what else the test sets, the file typed into
  // its field, "&Procesar".
  ImportadorTablas& import(const std::string& path, int criterion,
                           const std::function<void(ScriptedUser&)>& more = {}) {
    // Builds a new window in place and destroys the one before it. A reference returned by an
    // earlier call is dead from here on, so a test must finish reading a window before it imports
    // again.
    procedure_.emplace();
    run(*procedure_,
        [&](ScriptedUser& user) {
          // The criterion goes in before the file because the columns are read when the file is
          // chosen, and without a criterion that choice only brings a warning. A criterion of 1
          // adds rows and 2 updates them; 0 leaves the field untouched.
          if (criterion != 0) user.set("Loc:Criterio", std::to_string(criterion));
          // The extra settings run before the file is typed, so a separator set here already
          // applies when the header is cut into columns.
          if (more) more(user);
          user.set("GLO:ARCHIVOASCII", path);
          user.press("&Procesar");
        },
        false);
    return *procedure_;
  }
  // Joins caption and text, so a box without a caption begins with ": ". Tests compare the whole
  // list, which means that an unexpected extra box fails them too.
  std::vector<std::string> shown() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : messages(user_)) found.push_back(e.caption + ": " + e.text);
    return found;
  }

  // Kept in the fixture so that the window outlives import() and its fields can be read after the
  // run. Being optional, it can be built afresh for each import.
  std::optional<ImportadorTablas> procedure_;
};

TEST_F(ImportadorTablasTest, TheSupplierExportsFileLoadsBackIntoAnEmptyTable) {
  addCompany();
  addSupplier(1205, "Ferretería Los Andes S.R.L.", "30-70845123-8", "RI");
  addSupplier(7, "Distribuidora O'Higgins", "20-12345678-6", "MT");
  addSupplier(33, "Baja", "27-11111111-4", "RI", 0);
  {
    ExportProveedoresTxt exporter;
    ASSERT_TRUE(run(exporter));
  }
  // Supplier 33 is added with 0 as its last argument, the inactive one, and is missing here
  // because the export leaves it out. The rows are expected by id, 7 before 1205, and not in the
  // order they were added.
  const std::vector<std::string> active = {"7|Distribuidora O'Higgins|20-12345678-6|MT|1",
                                           "1205|Ferretería Los Andes S.R.L.|30-70845123-8|RI|1"};
  // The table is emptied between export and import, so the rows compared below can only have come
  // from the file.
  execute("DELETE FROM Proveedores");

  ImportadorTablas& window = import(outputFile("Proveedores.csv"), 1);
  EXPECT_EQ(window.Loc_Tabla, "Proveedores");
  ASSERT_EQ(window.Q_Campos.size(), 5u);
  EXPECT_EQ(window.QK_Campos.size(), 1u);
  EXPECT_EQ(window.QK_Campos[0].name, "Id_Proveedor");
  const std::vector<std::string> listed = {"Id_Proveedor\tN", "Razon_Social\tS", "Cuit\tS", "Id_Iva\tS",
                                           "Activo\tN"};
  // Each row of the list is the column's name, a tab and its type letter. The asterisk that marks
  // Id_Proveedor as key in the header is gone from the name, and the column also stands in
  // QK_Campos.
  EXPECT_EQ(window.window().control(ImportadorTablas::kColumnsList).rows, listed);
  EXPECT_EQ(suppliers(), active);
  // The header counts as a line read: one header and two suppliers make 3.
  EXPECT_EQ(window.Loc_Leidos, 3);
  EXPECT_EQ(shown(), std::vector<std::string>{"Proceso: Fin de Importación|Líneas rechazadas: 0"});
}

TEST_F(ImportadorTablasTest, AgregarLeavesAnExistingRowAsItIsAndSaysSoWhenAsked) {
  addSupplier(1, "Original", "20-1", "RI");
  // The line for supplier 1 differs from the stored row in both name and Cuit, so an overwrite of
  // either would show. Supplier 2 is new, and the columns the file does not give stay empty or 0.
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social;Cuit", "1;Otro;20-9", "2;Nuevo;20-2"});
  import(path, 1, [](ScriptedUser& user) { user.set("Loc:Mostrar_Msg", "1"); });
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Original|20-1|RI|1", "2|Nuevo|20-2||0"}));
  // A row that exists already is reported because "Loc:Mostrar_Msg" is on, but it is skipped and
  // not rejected: the closing box still counts 0.
  EXPECT_EQ(shown(), (std::vector<std::string>{": REGISTRO EXISTENTE: Id_Proveedor = 1",
                                               "Proceso: Fin de Importación|Líneas rechazadas: 0"}));
}

TEST_F(ImportadorTablasTest, ModificarUpdatesOnlyTheRowOfTheKey) {
  addSupplier(1, "Primero", "20-1", "RI");
  addSupplier(2, "Segundo", "20-2", "MT");
  addSupplier(3, "Tercero", "20-3", "RI");
  // Here the asterisk stands inside the quotes, so they have to be dropped before the key mark is
  // looked for. The file gives only the name, and the other columns of supplier 2 must keep their
  // values.
  const std::string path = tableFile("Proveedores.csv", {"\"*Id_Proveedor\";\"Razon_Social\"", "\"2\";\"Segundo S.A.\""});
  ImportadorTablas& window = import(path, 2);
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Primero|20-1|RI|1", "2|Segundo S.A.|20-2|MT|1",
                                                   "3|Tercero|20-3|RI|1"}));
  EXPECT_EQ(window.Updated, 1);
  EXPECT_EQ(window.Refused, 0);
}

TEST_F(ImportadorTablasTest, ALineOfTheWrongLengthOrABadValueIsRefusedCountedAndNamedTheRestLoads) {
  addSupplier(1, "Primero", "20-1", "RI");
  addSupplier(2, "Segundo", "20-2", "MT");
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social;*Cuit",
                                                         "1;Sin la segunda clave",  // would update under Id alone
                                                         "2;Segundo S.A.;20-2",
                                                         "1;Uno;20-1;de más",
                                                         "1; DROP TABLE Cbtes;x;20-1",
                                                         "x1;Uno;20-1"});
  ImportadorTablas& window = import(path, 2);
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Primero|20-1|RI|1", "2|Segundo S.A.|20-2|MT|1"}));
  EXPECT_EQ(window.Refused, 4);
  EXPECT_EQ(window.Loc_Leidos, 6);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "Proceso: Fin de Importación|Líneas rechazadas: 4|" + path +
                         ", línea 2: tiene 2 valores y el encabezado 3 columnas|" + path +
                         ", línea 4: tiene 4 valores y el encabezado 3 columnas|" + path +
                         ", línea 5: tiene 4 valores y el encabezado 3 columnas|" + path +
                         ", línea 6: el valor \"x1\" de la columna Id_Proveedor no es un número"});
}

TEST_F(ImportadorTablasTest, AFractionOrAnOversizedNumberInAWholeNumberColumnIsRefusedNotCut) {
  // 7.5 is refused as a fraction and 300 as too large for a tinyint, each with its own text. The
  // 1.0 of the last line is a whole number in value, so that supplier loads with Activo 1.
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social;Activo", "7.5;Siete;1",
                                                         "8;Ocho;300", "9;Nueve;1.0"});
  ImportadorTablas& window = import(path, 1);
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"9|Nueve|||1"}));
  EXPECT_EQ(window.Refused, 2);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "Proceso: Fin de Importación|Líneas rechazadas: 2|" + path +
                         ", línea 2: el valor \"7.5\" de la columna Id_Proveedor no es un número entero|" + path +
                         ", línea 3: el valor \"300\" de la columna Activo no cabe en la columna (TINYINT)"});
}

TEST_F(ImportadorTablasTest, ARowTheDatabaseRefusesAndAHeaderNamingAColumnTwiceAreCountedNotLost) {
  addSupplier(1, "Primero", "20-1", "RI");
  // The key the file gives is Cuit; the table's own key Id_Proveedor refuses a second 1.
  const std::string path = tableFile("Proveedores.csv", {"Id_Proveedor;*Cuit;Razon_Social", "1;20-9;Copia", "2;20-2;Dos"});
  ImportadorTablas& window = import(path, 1);
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Primero|20-1|RI|1", "2|Dos|20-2||0"}));
  EXPECT_EQ(window.Refused, 1);
  ASSERT_EQ(shown().size(), 1u);
  // Finding the text at position 0 means that the box begins with it. What follows is the
  // database's own wording, so only the part the import writes is compared.
  EXPECT_EQ(shown()[0].rfind("Proceso: Fin de Importación|Líneas rechazadas: 1|" + path +
                                 ", línea 2: la base de datos no aceptó la fila: ",
                             0),
            0u)
      << shown()[0];

  // A column named twice is listed once, so every line holds a value too many.
  const std::string twice = tableFile("otra/Proveedores.csv", {"*Id_Proveedor;Razon_Social;Razon_Social", "3;Tres;Tres"});
  ImportadorTablas& again = import(twice, 1);
  EXPECT_EQ(again.Q_Campos.size(), 2u);
  EXPECT_EQ(again.Refused, 1);
  EXPECT_EQ(suppliers().size(), 2u);
}

TEST_F(ImportadorTablasTest, AValueThatWouldBeSqlIsRefusedInANumberAndStoredAsTextInAText) {
  addSupplier(1, "Primero", "20-1", "RI");
  addSupplier(2, "Segundo", "20-2", "RI");
  // The separator is a comma in this test, so the semicolons stay inside the values and reach the
  // type check. Pasted into the statement's WHERE, "1 OR 1=1" would have renamed both suppliers.
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor,Razon_Social", "1; DROP TABLE Cbtes,Uno",
                                                         "1 OR 1=1,Todos", "2,x'); DROP TABLE Cbtes; --"});
  ImportadorTablas& window = import(path, 2, [](ScriptedUser& user) { user.set("Loc:Separador", ","); });
  EXPECT_EQ(window.Refused, 2);
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Primero|20-1|RI|1", "2|x'); DROP TABLE Cbtes; --|20-2|RI|1"}));
  // The count answers two things at once: the query would fail if Cbtes had been dropped, and 0
  // shows that nothing was written to it.
  EXPECT_EQ(sqlRows("SELECT COUNT(*) FROM Cbtes"), std::vector<std::string>{"0"});
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "Proceso: Fin de Importación|Líneas rechazadas: 2|" + path +
                         ", línea 2: el valor \"1; DROP TABLE Cbtes\" de la columna Id_Proveedor no es un número|" +
                         path + ", línea 3: el valor \"1 OR 1=1\" de la columna Id_Proveedor no es un número"});
}

TEST_F(ImportadorTablasTest, ATableOrColumnTheCatalogueDoesNotKnowStopsTheImportBeforeAnyLine) {
  addSupplier(1, "Primero", "20-1", "RI");
  struct Case {
    std::string file;
    std::vector<std::string> lines;
    std::string box;
  };
  // An unknown table brings the same box as an unknown column, naming the first column, because
  // the table has no such column to find. A header ending in a separator has a last column with an
  // empty name, which explains the two blanks in that box. The hostile column name is cut at its
  // first semicolon, so the box shows only the part before it.
  const std::vector<Case> cases = {
      {"Nada.csv", {"*Id_Proveedor;Razon_Social", "1;Otro"}, "La columna Id_Proveedor no tiene identificado el formato."},
      {"Proveedores.csv", {"*Id_Proveedor;Razon_Social] = 'x'; DROP TABLE Cbtes; --", "1;Otro"},
       "La columna Razon_Social] = 'x' no tiene identificado el formato."},
      {"Proveedores.csv", {"*Id_Proveedor;No_Existe", "1;Otro"}, "La columna No_Existe no tiene identificado el formato."},
      {"Proveedores.csv", {"*Id_Proveedor;Razon_Social;", "1;Otro;"}, "La columna  no tiene identificado el formato."},
      {"Proveedores; DROP TABLE Cbtes.csv", {"*Id_Proveedor", "1"},
       "La columna Id_Proveedor no tiene identificado el formato."},
      {"Proveedores.csv", {"Id_Proveedor;Razon_Social", "1;Otro"},
       "Debe indicar que campos son claves con un * adelante del campo en la fila 1."},
      {"Proveedores.csv", {}, "Archivo con formato invalido."},
  };
  for (const Case& c : cases) {
    import(tableFile(c.file, c.lines), 2);
    EXPECT_EQ(shown(), std::vector<std::string>{"Error: " + c.box}) << c.file;
  }
  // One look after the loop is enough, since all cases share the database. They run with criterion
  // 2 and most carry "1;Otro", so a single line that got through would have renamed supplier 1.
  EXPECT_EQ(suppliers(), std::vector<std::string>{"1|Primero|20-1|RI|1"});
  EXPECT_EQ(sqlRows("SELECT COUNT(*) FROM Cbtes"), std::vector<std::string>{"0"});
}

TEST_F(ImportadorTablasTest, AFileThatCannotBeReadToItsEndLoadsNothing) {
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social", "1;Uno",
                                                         "2;" + std::string(2100, 'x'), "3;Tres"});
  import(path, 1);
  EXPECT_EQ(suppliers(), std::vector<std::string>{});
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("Error: No se pudo leer el archivo " + path + " después de la línea 2.|", 0), 0u)
      << shown()[0];
  EXPECT_NE(shown()[0].find("línea 3"), std::string::npos) << shown()[0];
  EXPECT_NE(shown()[0].find("|No se importó ninguna línea."), std::string::npos) << shown()[0];
}

TEST_F(ImportadorTablasTest, AFileChosenWithoutACriterionGivesNoColumns) {
  const std::string path = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social", "1;Uno"});
  // This run does not use import(), which sets the criterion first. Here the file is typed before
  // it, and setting the criterion afterwards does not read the header again: the table's name is
  // known but the column list stays empty, so "&Procesar" finds no valid format.
  ImportadorTablas window;
  run(window,
      [&](ScriptedUser& user) { user.set("GLO:ARCHIVOASCII", path).set("Loc:Criterio", "1").press("&Procesar"); },
      false);
  EXPECT_TRUE(window.Q_Campos.empty());
  EXPECT_EQ(window.Loc_Tabla, "Proveedores");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Atención: Debe seleccionar el tipo de proceso antes de elegir el Archivo",
                                               "Error: Archivo con formato invalido."}));
  EXPECT_EQ(suppliers(), std::vector<std::string>{});
}

TEST_F(ImportadorTablasTest, ABlankSeparatorSplitsAtSemicolonsAndAChosenOneAtItself) {
  const std::string semicolons = tableFile("Proveedores.csv", {"*Id_Proveedor;Razon_Social", "1;Uno"});
  // No separator is set, and after the run the field itself holds the semicolon that was used. The
  // check comes before the next import, which destroys this window.
  ImportadorTablas& window = import(semicolons, 1);
  EXPECT_EQ(window.Loc_Separador, ";");
  const std::string commas = tableFile("otra/Proveedores.csv", {"*Id_Proveedor,Razon_Social", "2,Dos"});
  import(commas, 1, [](ScriptedUser& user) { user.set("Loc:Separador", ","); });
  EXPECT_EQ(suppliers(), (std::vector<std::string>{"1|Uno|||0", "2|Dos|||0"}));
}

}  // namespace
}  // namespace tolv
