// The dynamic file definition: its declaration text, files built on each
// driver (memory, text file, a table of the database) and read back, a
// definition taken from an SQL statement, the copies between files (and
// that a failed copy leaves the target as it was), caching a file in memory,
// and names that never reach SQL text.
#include "frame/data/dynamic_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/bancos.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// Sets only what most cases need; NAME, PICTURE, DIM and OVER keep their defaults, and a test that
// wants them sets them on the returned record before AddField takes it.
DynamicFieldRecord field(int32_t number, std::string label, std::string type, uint32_t size = 0, uint32_t places = 0) {
  DynamicFieldRecord f;
  f.FIELDNBR = number;
  f.LABEL = std::move(label);
  f.TYPE = std::move(type);
  f.SIZE = size;
  f.PLACES = places;
  return f;
}

// The letter's case matters to the declaration text: "K" is written as KEY and "k" as INDEX. With
// `dup` left at 0 the key is unique.
DynamicKeyDescription key(int32_t number, std::string label, std::string type, uint8_t dup = 0) {
  DynamicKeyDescription k;
  k.KEYNBR = number;
  k.LABEL = std::move(label);
  k.TYPE = std::move(type);
  k.DUP = dup;
  return k;
}

// A client list: Id, Nombre STRING(20), Saldo DECIMAL(10,2), Alta DATE,
// unique by Id unless `withKey` is false.
void describeClients(DynamicFileClass& d, std::string_view driver, std::string_view name, bool withKey = true) {
  // Only describes the file. The caller still has to call BuildStructure before GetFile has
  // something to work with, and then create and open the file.
  d.SetDriver(driver);
  d.SetName(name);
  d.AddField(field(1, "Id", "LONG"));
  d.AddField(field(2, "Nombre", "STRING", 20));
  d.AddField(field(3, "Saldo", "DECIMAL", 10, 2));
  d.AddField(field(4, "Alta", "DATE"));
  // Without the key the file accepts two records with one Id, which a copy test needs for its
  // source rows.
  if (withKey) {
    d.AddKey(key(1, "PorId", "K"));
    // The last two arguments are the direction (1 ascending, 0 descending) and the place of the
    // field within the key.
    d.AddKeyField("PorId", "Id", 1, 1);
  }
}

// The same list as a file declared by a program.
std::unique_ptr<RuntimeDynamicFile> declaredClients(std::string_view driver, std::string_view name) {
  // Each call gives a new, closed object and creates nothing in storage. Two calls with the same
  // driver and name reach the same stored file, which the sharing and caching tests rely on.
  auto f = std::make_unique<RuntimeDynamicFile>();
  f->driver = driver;
  f->name = name;
  f->fields = {{"Id", "", "LONG", ""}, {"Nombre", "", "STRING", "", 20}, {"Saldo", "", "DECIMAL", "", 10, 2},
               {"Alta", "", "DATE", ""}};
  DynamicKey byId;
  byId.label = "PorId";
  // Key parts name fields by number counted from 1, so 1 is Id, although record[] counts from 0.
  byId.parts = {{1, true}};
  f->keys = {byId};
  return f;
}

// The balance is held as text and compared character by character, so expected values must be
// spelled with two decimals, "0.00" and not "0".
struct Client {
  int id;
  std::string nombre;
  std::string saldo;
  DayNumber alta;
  bool operator==(const Client&) const = default;
};

// Fills the record buffer only; the caller adds the record. Saldo is field 3 for normalised() but
// record[2] in the buffer, because field numbers start at 1.
void put(RuntimeDynamicFile& f, const Client& c) {
  f.clearRecord();
  f.record[0] = std::to_string(c.id);
  f.record[1] = c.nombre;
  f.record[2] = f.normalised(3, c.saldo);
  f.record[3] = std::to_string(c.alta);
}

// Every record of an open file, in order.
std::vector<Client> rows(RuntimeDynamicFile& f) {
  // Needs the file open and leaves it open, with the last record read still in the buffer. set()
  // goes back to the start, so earlier reads or adds don't matter.
  std::vector<Client> all;
  EXPECT_EQ(f.set(), 0) << f.fileError();
  while (f.next() == 0) all.push_back({int(longFromText(f.record[0])), f.record[1], f.record[2], DayNumber(longFromText(f.record[3]))});
  // A read error would end the loop just as the end of the file does, and would pass for a shorter
  // list; the error code tells the two apart.
  EXPECT_EQ(f.errorCode(), kErrRecordNotAvailable) << f.fileError();
  return all;
}

// For a file that is closed: opens it, reads it and closes it again, so that a later exclusive
// open or copy isn't refused because of this object.
std::vector<Client> rowsOf(std::unique_ptr<RuntimeDynamicFile>& f) {
  EXPECT_EQ(f->open(), 0) << f->fileError();
  std::vector<Client> all = rows(*f);
  f->close();
  return all;
}

const DayNumber kAlta = makeDate(3, 15, 2024);
// The rows cover values that a driver could mangle: an apostrophe that would end an SQL literal, a
// negative amount, a zero date, and letters that take two bytes in UTF-8 but one in code page
// 1252.
const std::vector<Client> kClients = {{1, "Ana", "10.50", kAlta}, {2, "O'Brien", "-3.00", 0}, {3, "Núñez", "0.00", kAlta + 1}};

class DynamicFileTest : public ServiceTest {
 protected:
  // Fills a declared file with the clients.
  void fill(RuntimeDynamicFile& f, const std::vector<Client>& clients) {
    // A failed ASSERT here leaves only fill(), not the test that called it, and the file may then
    // stay open.
    ASSERT_EQ(f.createFile(), 0) << f.fileError();
    ASSERT_EQ(f.open(), 0) << f.fileError();
    for (const Client& c : clients) {
      put(f, c);
      ASSERT_EQ(f.add(), 0) << f.fileError();
    }
    // Closed so that each test can open the file in the access mode it needs, or hand it closed to
    // a copy.
    f.close();
  }
  // A memory name of this test only (memory files are the process's).
  std::string memoryName(std::string_view what) const {
    // The test's name becomes part of the file name, and so also part of error texts that quote
    // it, as in "Error Building Destino_FailedFillToLeavesTheTargetsRows".
    return std::string(what) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  // Collects the stops of the whole test so far. In a loop over drivers the second pass therefore
  // still sees those of the first.
  std::vector<TranscriptEntry> stops() const {
    std::vector<TranscriptEntry> found;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == TranscriptEntry::Kind::Stop) found.push_back(e);
    return found;
  }
};

// ---------------------------------------------------------------- declaration text

TEST(DynamicFileDeclaration, FreshObject) {
  // Labels are padded to 25 columns, so an unnamed file starts with 25 blanks and "Record" is
  // followed by 19. Locale and code page print as -1 until they are set.
  DynamicFileClass d;
  EXPECT_EQ(d.DeclarationText(), std::string(25, ' ') +
                                     "FILE,DRIVER(''),PRE(),LOCALE(-1,-1)\r\n"
                                     "Record                   RECORD,PRE()\r\n"
                                     "    END\r\n");
}

TEST(DynamicFileDeclaration, FullDescription) {
  DynamicFileClass d;
  // The trailing blank must not reach the text, which shows 'SQLITE'.
  d.SetDriver("SQLITE ");
  d.SDRIVERSTRING = "/TURBOSQL=TRUE";
  d.SPREFIX = "CLI";
  d.SetName("Clientes");
  d.SetOwner("  ");  // a blank owner leaves no OWNER attribute
  d.BCREATE = 1;
  d.BOEM = 1;
  // Zero is written as an empty place, giving LOCALE(,1252), unlike the -1 of a fresh object,
  // which is printed.
  d.ULOCALE = 0;
  d.UCODEPAGE = 1252;
  d.AddField(field(1, "Id", "LONG"));
  DynamicFieldRecord nombre = field(2, "Nombre", "STRING", 40);
  nombre.NAME = "Razon_Social";
  d.AddField(nombre);
  DynamicFieldRecord saldo = field(3, "Saldo", "DECIMAL", 15, 2);
  saldo.DIM = 12;
  d.AddField(saldo);
  // The picture takes the place of the size in STRING(@s40). OVER holds a field number, and the
  // text shows that field's label: 2 becomes OVER(Nombre).
  DynamicFieldRecord texto = field(4, "Texto", "STRING");
  texto.PICTURE = "@s40";
  texto.OVER = 2;
  d.AddField(texto);
  // The label has 32 characters and is cut to the 25 of its column, so no blank is left between it
  // and BYTE.
  d.AddField(field(5, "Una_etiqueta_de_mas_de_25_letras", "BYTE"));
  d.AddKey(key(1, "PorId", "K"));
  // A key field can be given by its number as text as well as by its label; "1" is written as +Id.
  d.AddKeyField("PorId", "1", 1, 1);
  DynamicKeyDescription porNombre = key(2, "PorNombre", "k", 1);
  porNombre.NOCASE = 1;
  porNombre.OPT = 1;
  porNombre.NAME = "IX_Nombre";
  d.AddKey(porNombre);
  // Added first but placed second: the fourth argument orders the parts, not the order of the
  // calls, and direction 0 gives the minus sign. The result is (+Nombre,-Id).
  d.AddKeyField("PorNombre", "Id", 0, 2);
  d.AddKeyField("PorNombre", "Nombre", 1, 1);
  d.AddKeyField("PorNombre", "No_Existe", 1, 3);  // an unknown field adds nothing
  d.AddKeyField("NoHay", "Id", 1, 1);            // nor an unknown key
  DynamicMemoRecord notas{0, "Notas", "", "M", 0, 500};
  DynamicMemoRecord foto{0, "Foto", "FOTO_BIN", "b", 1, 0};
  d.AddMemo(notas);
  d.AddMemo(foto);

  const std::string pad = std::string(25, ' ');
  EXPECT_EQ(d.DeclarationText(),
            pad + "FILE,DRIVER('SQLITE', '/TURBOSQL=TRUE'),PRE(CLI),CREATE,OEM,LOCALE(,1252),NAME('Clientes')\r\n"
                  "PorId                    KEY(+Id)\r\n"
                  "PorNombre                INDEX(+Nombre,-Id),DUP,NOCASE,OPT,NAME(IX_Nombre)\r\n"
                  "Notas                    MEMO(500)\r\n"
                  "Foto                     BLOB ,BINARY ,NAME(FOTO_BIN)\r\n"
                  "Record                   RECORD,PRE()\r\n"
                  "Id                       LONG\r\n"
                  "Nombre                   STRING(40),NAME(Razon_Social)\r\n"
                  "Saldo                    DECIMAL(15,2),DIM(12)\r\n"
                  "Texto                    STRING(@s40),OVER(Nombre)\r\n"
                  "Una_etiqueta_de_mas_de_25BYTE\r\n"
                  "    END\r\n");
  // "k" and "b" are written as an index and a blob, but a lower-case "k"
  // still builds a key.
  d.BuildStructure();
  EXPECT_FALSE(d.GetFile()->keys[1].index);
  EXPECT_TRUE(d.GetFile()->memos[1].blob);
  // The two known fields only: the part naming No_Existe was dropped and left no empty place in
  // the key.
  EXPECT_EQ(d.GetFile()->keys[1].parts.size(), 2u);
}

TEST(DynamicFileDeclaration, CutAt4096Characters) {
  DynamicFileClass d;
  // Each field takes 37 characters (25 for the label, 10 for STRING(10), 2 for CR LF), so 200 of
  // them need 7400 and the limit is passed well before the end.
  for (int i = 1; i <= 200; ++i) d.AddField(field(i, "Campo" + std::to_string(i), "STRING", 10));
  std::string text = d.DeclarationText();
  EXPECT_EQ(text.size(), 4096u);
  // The cut falls among the fields, so the closing END is lost; the text is not shortened in a way
  // that keeps it complete.
  EXPECT_EQ(text.find("    END"), std::string::npos);
  EXPECT_EQ(text.substr(0, 30), std::string(25, ' ') + "FILE,");
}

// ---------------------------------------------------------------- files on each driver

TEST_F(DynamicFileTest, BuiltFileKeepsItsRecordsOnEveryDriver) {
  for (std::string driver : {"MEMORY", "ASCII", "SQLITE"}) {
    SCOPED_TRACE(driver);
    DynamicFileClass d;
    describeClients(d, driver, driver == "ASCII" ? ".\\Clientes.txt" : driver == "SQLITE" ? "Dyn_Clientes" : memoryName("Clientes"));
    d.BuildStructure();
    ASSERT_EQ(d.FixFormat(), 0);
    // The object owns the file; this reference lets the test create, add and read directly while
    // SetFieldValue and GetFieldValue work on the same record buffer.
    RuntimeDynamicFile& f = *d.GetFile();
    ASSERT_EQ(f.createFile(), 0) << f.fileError();
    ASSERT_EQ(d.Open(), 0);
    for (const Client& c : kClients) {
      f.clearRecord();
      d.SetFieldValue("id", std::to_string(c.id));  // labels are found without regard to case
      d.SetFieldValue("NOMBRE", c.nombre);
      d.SetFieldValue("Saldo", c.saldo);
      d.SetFieldValue("Alta", std::to_string(c.alta));
      d.SetFieldValue("No_Existe", "x");  // nothing to assign
      ASSERT_EQ(f.add(), 0) << f.fileError();
    }
    EXPECT_EQ(f.records(), 3);
    EXPECT_EQ(rows(f), kClients);
    // rows() ran to the end and the buffer still holds the last record, so the values read below
    // are those of the third client.
    std::string nombre;
    Decimal saldo(10, 2);
    DayNumber alta = 0;
    d.GetFieldValue("Nombre", VarRef::text(nombre));
    d.GetFieldValue("Saldo", VarRef::decimal(saldo));
    d.GetFieldValue("Alta", VarRef::date(alta));
    d.GetFieldValue("No_Existe", VarRef::text(nombre));  // left untouched
    EXPECT_EQ(nombre, "Núñez");
    EXPECT_EQ(saldo.toString(), "0.00");
    EXPECT_EQ(alta, kAlta + 1);
    d.Close();
  }
  // The text file holds one fixed-width line per record, in code page 1252.
  auto bytes = readFileBytes("Clientes.txt");
  ASSERT_TRUE(bytes);
  // Widths are 11 for a LONG (sign and ten digits), 20 for the name, 12 for DECIMAL(10,2) (ten
  // digits, point and sign) and 11 for the date. With CR LF a line has 56 bytes.
  const std::string first = alignRight("1", 11) + fit("Ana", 20) + alignRight("10.50", 12) +
                            alignRight(std::to_string(kAlta), 11) + "\r\n";
  EXPECT_EQ(cp1252ToUtf8(*bytes).substr(0, first.size()), first);
  // Counted in the raw bytes, 168 for three lines. In UTF-8 the line of "Núñez" would be two bytes
  // longer, so this also shows the conversion and the fixed width.
  EXPECT_EQ(bytes->size(), 3 * first.size());
}

TEST_F(DynamicFileTest, UniqueKeyRefusesASecondRecord) {
  for (std::string driver : {"MEMORY", "SQLITE"}) {
    SCOPED_TRACE(driver);
    DynamicFileClass d;
    // Fields numbered 10, 20, ...: the key still finds Id after renumbering.
    d.SetDriver(driver);
    d.SetName(driver == "MEMORY" ? memoryName("Unico") : "Dyn_Unico");
    // Number 20 is added before number 10 on purpose: building sorts by number and renumbers from
    // 1, so Id (10) becomes field 1 and Nombre (20) field 2.
    d.AddField(field(20, "Nombre", "STRING", 20));
    d.AddField(field(10, "Id", "LONG"));
    d.AddKey(key(1, "PorId", "K"));
    d.AddKeyField("PorId", "10", 1, 1);
    d.BuildStructure();
    EXPECT_EQ(d.FIELDQ[0].LABEL, "Id");
    EXPECT_EQ(d.FIELDQ[0].FIELDNBR, 1);
    // The key was told "10"; it has to follow the renumbering or it would point at no field.
    EXPECT_EQ(d.KEYQ[0].FIELDQ[0].FIELDNBR, 1);
    RuntimeDynamicFile& f = *d.GetFile();
    ASSERT_EQ(f.createFile(), 0) << f.fileError();
    ASSERT_EQ(f.open(), 0);
    d.SetFieldValue("Id", "7");
    d.SetFieldValue("Nombre", "Uno");
    ASSERT_EQ(f.add(), 0);
    // Only the name changes. Id is still 7 in the buffer, so the next add repeats the key; after
    // the refusal, setting Id to 8 is enough for the same record to go in.
    d.SetFieldValue("Nombre", "Otro");
    EXPECT_EQ(f.add(), kErrDuplicateKey);
    d.SetFieldValue("Id", "8");
    EXPECT_EQ(f.add(), 0);
    EXPECT_EQ(f.records(), 2);
    d.Close();
  }
}

TEST_F(DynamicFileTest, TwoObjectsOnOneStoredFileAreOneFile) {
  auto first = declaredClients("MEMORY", memoryName("Compartido"));
  auto second = declaredClients("MEMORY", memoryName("Compartido"));
  fill(*first, kClients);
  ASSERT_EQ(first->open(kAccessShared), 0);
  // An exclusive open needs the file to itself, so it is refused while the first object has it
  // open even in shared mode.
  EXPECT_EQ(second->open(kAccessExclusive), kErrAccessDenied);
  ASSERT_EQ(second->open(kAccessShared), 0);
  // Neither replaces nor empties the file under the other.
  EXPECT_EQ(second->createFile(), kErrAccessDenied);
  EXPECT_EQ(second->emptyFile(), kErrAccessDenied);
  EXPECT_EQ(rows(*first), kClients);
  first->close();
  // The same call that was refused above now works, although this object still has the file open
  // as shared: what counts is whether another one is using it.
  EXPECT_EQ(second->emptyFile(), 0);
  second->close();
  ASSERT_EQ(first->open(kAccessExclusive), 0);
  EXPECT_EQ(second->open(kAccessShared), kErrAccessDenied);
  // The rows were removed through the other object; seeing none here proves that both work on one
  // store and not on copies.
  EXPECT_EQ(first->records(), 0);
  first->close();
}

TEST_F(DynamicFileTest, NamesThatAreNotPlainNeverReachSql) {
  ACCESS_BANCOS.Open();
  // One real row in Bancos, counted at the end: if either name below were run as SQL, the table
  // would be gone.
  BAN.Id_Banco = 1;
  ASSERT_EQ(ACCESS_BANCOS.Insert(), 0);
  ACCESS_BANCOS.Close();
  for (auto [table, column] : std::vector<std::pair<std::string, std::string>>{
           {"Bancos; DROP TABLE Bancos", "Id"}, {"Dyn_X", "Id] INTEGER); DROP TABLE Bancos; --"}}) {
    DynamicFileClass d;
    d.SetDriver("SQLITE");
    d.SetName(table);
    d.AddField(field(1, column, "LONG"));
    d.BuildStructure();
    // BuildStructure accepts the names; it is createFile that refuses them, before a statement is
    // built from them.
    EXPECT_EQ(d.GetFile()->createFile(), kErrInvalidDescriptor) << table;
  }
  EXPECT_EQ(ACCESS_BANCOS.Records(), 1);
  ACCESS_BANCOS.Close();  // Records put the table in use
}

TEST_F(DynamicFileTest, DescriptionThatCannotBeFixedShowsWhy) {
  DynamicFileClass d;
  d.SetDriver("NINGUNO");
  // FixFormat is called here without BuildStructure and must still report the unknown driver. The
  // second call has a known driver, so it gets as far as the field's type.
  d.AddField(field(1, "Id", "LONG"));
  EXPECT_EQ(d.FixFormat(), kErrInvalidDescriptor);
  d.SetDriver("MEMORY");
  d.AddField(field(2, "Raro", "PICTURE"));
  d.BuildStructure();
  EXPECT_EQ(d.FixFormat(), kErrInvalidDescriptor);
  std::vector<TranscriptEntry> boxes = messages(user_);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "FixFormat - FIXFORMAT");
  EXPECT_EQ(boxes[0].text, "FileError() = unknown driver 'NINGUNO'|FileERRORCODE() = 75");
  EXPECT_EQ(boxes[1].text, "FileError() = Raro: unknown type 'PICTURE'|FileERRORCODE() = 75");
}

// ---------------------------------------------------------------- from SQL

TEST_F(DynamicFileTest, CreateFromSqlChecksDriverThenOwner) {
  // The driver is checked first: with neither set, or with just an owner, the answer is 75. With a
  // driver but no owner, or a blank one, it is 2.
  DynamicFileClass d;
  EXPECT_EQ(d.CreateFromSQL("SELECT 1"), 75);
  d.SetOwner("x");
  EXPECT_EQ(d.CreateFromSQL("SELECT 1"), 75);  // still no driver
  DynamicFileClass e;
  e.SetDriver("SQLITE");
  EXPECT_EQ(e.CreateFromSQL("SELECT 1"), 2);
  e.SetOwner("   ");
  EXPECT_EQ(e.CreateFromSQL("SELECT 1"), 2);
  // A refused call leaves the description empty and the flag down, so the object can be used
  // again.
  EXPECT_TRUE(e.FIELDQ.empty());
  EXPECT_EQ(e.CREATEDFROMSQL, 0);
  // A driver file stands in for the driver's name.
  RuntimeDynamicFile driverFile;
  driverFile.driver = "SQLITE";
  DynamicFileClass g;
  g.SFILEDRIVER = &driverFile;
  // Getting 2 and not 75 shows that the driver was found through the file and only the owner is
  // lacking.
  EXPECT_EQ(g.CreateFromSQL("SELECT 1"), 2);
}

TEST_F(DynamicFileTest, CreateFromSqlDescribesTheColumnsAndCopiesTheRows) {
  ACCESS_BANCOS.Open();
  for (int16_t id : {4, 5}) {
    BAN.Id_Banco = id;
    BAN.Cuit = "30-" + std::to_string(id);
    ASSERT_EQ(ACCESS_BANCOS.Insert(), 0);
  }
  ACCESS_BANCOS.Close();

  DynamicFileClass query;
  query.SetDriver("SQLITE");
  query.SetOwner("tolv");
  ASSERT_EQ(query.CreateFromSQL("SELECT Id_Banco, Cuit FROM Bancos ORDER BY Id_Banco  "), 0);
  EXPECT_EQ(query.CREATEDFROMSQL, 1);
  // The statement only describes the columns; the structure itself is not built yet.
  EXPECT_EQ(query.STRUCTCREATED, 0);
  ASSERT_EQ(query.FIELDQ.size(), 2u);
  EXPECT_EQ(query.FIELDQ[0].LABEL, "Id_Banco");
  EXPECT_EQ(query.FIELDQ[0].TYPE, "LONG");
  EXPECT_EQ(query.FIELDQ[1].LABEL, "Cuit");
  EXPECT_EQ(query.FIELDQ[1].TYPE, "STRING");
  EXPECT_EQ(query.CreateFromSQL("SELECT No_Existe FROM Bancos"), kErrDriver);

  DynamicFileClass copy;
  copy.SetDriver("MEMORY");
  copy.SetName(memoryName("Bancos"));
  // Described afresh, because the last statement given to this object failed and the copy must not
  // depend on what that left behind.
  ASSERT_EQ(query.CreateFromSQL("SELECT Id_Banco, Cuit FROM Bancos ORDER BY Id_Banco"), 0);
  ASSERT_EQ(copy.CopyFrom(query), 0);
  RuntimeDynamicFile& f = *copy.GetFile();
  // Read without opening it first: CopyFrom leaves the target's file open.
  ASSERT_EQ(f.set(), 0);
  std::vector<std::string> seen;
  while (f.next() == 0) seen.push_back(f.record[0] + " " + f.record[1]);
  EXPECT_EQ(seen, (std::vector<std::string>{"4 30-4", "5 30-5"}));
}

// ---------------------------------------------------------------- copies

TEST_F(DynamicFileTest, FillFromAndFillToCopyByLabelOrWholeRecords) {
  auto source = declaredClients("SQLITE", "Dyn_Origen");
  fill(*source, kClients);

  // From a table into memory, by label: the memory file has the fields in
  // another order and one more.
  DynamicFileClass d;
  d.SetDriver("MEMORY");
  d.SetName(memoryName("Copia"));
  d.AddField(field(1, "Nombre", "STRING", 20));
  d.AddField(field(2, "Id", "LONG"));
  d.AddField(field(3, "Extra", "STRING", 5));
  d.BuildStructure();
  // The 0 asks for a copy by label. Extra has no source field and stays blank, while Saldo and
  // Alta have no place in the target and are left out.
  ASSERT_EQ(d.FillFrom(*source, 0), 0);
  EXPECT_FALSE(source->isOpen());  // opened for the copy only
  // The object's own file stays open after the copy, unlike the source, so it can be read at once.
  // Id is record[1] here because Nombre comes first.
  RuntimeDynamicFile& f = *d.GetFile();
  ASSERT_EQ(f.set(), 0);
  std::vector<std::string> seen;
  while (f.next() == 0) seen.push_back(f.record[1] + ":" + f.record[0] + ":" + f.record[2]);
  EXPECT_EQ(seen, (std::vector<std::string>{"1:Ana:", "2:O'Brien:", "3:Núñez:"}));

  // FillFrom on an object without a structure takes the source's, name
  // included: the copy onto the file itself is refused, not an emptied file.
  DynamicFileClass whole;
  EXPECT_EQ(whole.FillFrom(*source, 1), kErrAccessDenied);
  EXPECT_EQ(whole.SDRIVER.value_or(""), "SQLITE");
  EXPECT_EQ(rowsOf(source), kClients);
  // Under another name it copies whole records; FillTo writes them into a
  // text file.
  whole.Close();
  whole.SetName("Dyn_Copia");
  ASSERT_EQ(whole.FillFrom(*source, 1), 0);
  auto text = declaredClients("ASCII", "Clientes.txt");
  ASSERT_EQ(whole.FillTo(*text, 1), 0);
  EXPECT_FALSE(text->isOpen());
  EXPECT_EQ(rowsOf(text), kClients);
  // FillTo reports a failed copy by a stop message, so a zero result alone would not be enough.
  EXPECT_TRUE(stops().empty());
}

TEST_F(DynamicFileTest, FillToBeforeTheStructureCopiesNothing) {
  auto target = declaredClients("MEMORY", memoryName("Destino"));
  fill(*target, kClients);
  DynamicFileClass d;
  // Zero means that there was nothing to do. The target must not be emptied before that is known.
  EXPECT_EQ(d.FillTo(*target, 1), 0);
  EXPECT_EQ(rowsOf(target), kClients);
}

TEST_F(DynamicFileTest, FailedFillToLeavesTheTargetsRows) {
  for (std::string driver : {"MEMORY", "SQLITE"}) {
    SCOPED_TRACE(driver);
    const std::string name = driver == "MEMORY" ? memoryName("Destino") : "Dyn_Destino";
    auto target = declaredClients(driver, name);
    fill(*target, kClients);

    // The rows to copy repeat an id: the target refuses the second one (the
    // memory file when it builds its keys after the appends).
    DynamicFileClass d;
    // The driver is part of the name because memory files outlive the loop's pass; otherwise the
    // second pass would meet the first one's file.
    describeClients(d, "MEMORY", memoryName("Nuevos" + driver), false);
    d.BuildStructure();
    RuntimeDynamicFile& f = *d.GetFile();
    ASSERT_EQ(f.createFile(), 0);
    ASSERT_EQ(f.open(), 0);
    for (const Client& c : std::vector<Client>{{7, "Nuevo", "1.00", 0}, {7, "Repetido", "2.00", 0}}) {
      put(f, c);
      ASSERT_EQ(f.add(), 0);
    }
    f.close();
    // The stop ends the procedure from inside FillTo, so its result never arrives; runProcedure
    // catches that and answers false.
    bool returned = runProcedure([&] { d.FillTo(*target, 1); });
    EXPECT_FALSE(returned);  // the stop message ended the procedure
    ASSERT_FALSE(stops().empty());
    // The copy was broken off midway and still must close the target, or the next open could be
    // refused.
    EXPECT_FALSE(target->isOpen());
    EXPECT_EQ(rowsOf(target), kClients);
  }
  std::vector<TranscriptEntry> shown = stops();
  ASSERT_EQ(shown.size(), 2u);
  // The same duplicate shows up at different steps: in memory when the keys are built after the
  // appends, in the database at the append of the second row.
  EXPECT_EQ(shown[0].text, "Error Building Destino_FailedFillToLeavesTheTargetsRows : 40 Creates Duplicate Key");
  EXPECT_EQ(shown[1].text, "Error Appending 40 Creates Duplicate Key");
}

TEST_F(DynamicFileTest, FailedFillFromLeavesTheObjectsRows) {
  for (std::string driver : {"MEMORY", "SQLITE"}) {
    SCOPED_TRACE(driver);
    DynamicFileClass d;
    describeClients(d, driver, driver == "MEMORY" ? memoryName("Propio") : "Dyn_Propio");
    d.BuildStructure();
    RuntimeDynamicFile& own = *d.GetFile();
    ASSERT_EQ(own.createFile(), 0);
    ASSERT_EQ(own.open(), 0);
    for (const Client& c : kClients) {
      put(own, c);
      ASSERT_EQ(own.add(), 0);
    }
    own.close();

    auto source = declaredClients("MEMORY", memoryName("Repetidos" + driver));
    // Cleared before fill(), since with the unique key the second record with Id 9 would be
    // refused in the source itself.
    source->keys.clear();
    fill(*source, {{9, "Nueve", "9.00", 0}, {9, "Otra vez", "9.00", 0}});
    // FillFrom hands the error back to its caller, where FillTo stops the procedure.
    EXPECT_EQ(d.FillFrom(*source, 1), kErrDuplicateKey);
    // Read without an open: the object's file is left open even when the copy fails.
    EXPECT_EQ(rows(own), kClients);
    d.Close();
  }
}

TEST_F(DynamicFileTest, CacheInMemoryMovesTheRowsIntoMemory) {
  // A declared file stored in the database is cached under the driver
  // MEMORY; the rows come along.
  auto stored = declaredClients("SQLITE", "Dyn_Cache");
  fill(*stored, kClients);
  // A second object on the same table, because caching changes the driver of the object it is
  // given; `stored` keeps pointing at the database for the last check.
  auto cached = declaredClients("SQLITE", "Dyn_Cache");
  DynamicFileClass d;
  d.CacheInMemory(*cached, "", "", "", 1);
  EXPECT_EQ(cached->driver, "MEMORY");
  EXPECT_EQ(rowsOf(cached), kClients);
  // A file already in memory is left alone.
  DynamicFileClass again;
  again.CacheInMemory(*cached, "SQLITE", "Otro", "", 0);
  // No structure was built, so the call returned before using the driver and name passed to it.
  EXPECT_EQ(again.STRUCTCREATED, 0);
  EXPECT_EQ(rowsOf(cached), kClients);

  // SaveTo writes the memory file's rows back under the database's driver.
  DynamicFileClass save;
  // Finds the cached rows without creating a file, since the memory file kept the name Dyn_Cache.
  // Creating it here would lose them.
  auto changed = declaredClients("MEMORY", "Dyn_Cache");
  ASSERT_EQ(changed->open(), 0);
  put(*changed, {4, "Cuarto", "4.00", 0});
  ASSERT_EQ(changed->add(), 0);
  changed->close();
  save.SaveTo(*changed, "SQLITE", "", "", 1, 1);
  // Read through the object that still uses the database: the three original rows and the one
  // added in memory.
  EXPECT_EQ(rowsOf(stored).size(), 4u);
}

}  // namespace
}  // namespace tolv
