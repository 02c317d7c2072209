// Fac_Elect:GenerarArchivo run as the host calls it: one voucher's id, the
// start button pressed, against a fresh database per test in a fresh
// current folder; the line of ".\Cabecera.TXT" is read back field by field.
#include "afip_info/fac_elect_header_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "afip_info/afip_info_procedures.h"
#include "frame/lifetime/procedure_registry.h"
#include "platform/datalib.h"
#include "platform/dictionary/xventanas.h"
#include "platform/dictionary/xventanas_items.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;
using fac_elect::kLine;

// Field n (1-based) of a header line.
std::string field(const std::string& line, size_t n) { return testing::column(line, kLine, n); }

// A date as the database keeps it; no date is blank.
std::string isoDate(DayNumber date) { return date == 0 ? std::string() : format(int64_t{date}, "d10-"); }

using Voucher = ::tolv::testing::VoucherRow;

// The voucher these tests start from: invoice 1234 of 1000.00 plus 210.00 of
// VAT to client 1 on March 10th, with its CAI due on March 20th.
inline Voucher usualVoucher() {
  // Members not named here keep the defaults of the row type, so a test sets just what it varies.
  // Rate "1" stands for local currency, and 16 is simply a state other than 3, the one the
  // statement leaves out. Type, client and VAT category must match rows that SetUp adds, or the
  // joins drop the voucher.
  return {.idTrans = 1,
          .type = "FA",
          .number = 1234,
          .date = makeDate(3, 10, 2024),
          .state = 16,
          .client = 1,
          .vat = "RI",
          .cuit = "30708451238",
          .name = "Ferretería Los Andes S.R.L.",
          .gravado = "1000.00",
          .iva = "210.00",
          .total = "1210.00",
          .rate = "1",
          .cai = "74123456789012",
          .caiVence = makeDate(3, 20, 2024)};
}

// SetUp fills the tables the statement joins to; a test then adds vouchers with addVoucher, runs
// one with call, and reads the result through onlyLine and field, or the user's transcript through
// shown and boxes.
class FacElectTest : public ProcedureTest {
 protected:
  // The base class goes first, because the rows below need the database it prepares.
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany("", "30-71234567-1");
    // Id and number differ on purpose: the line must carry the number, so branch 1 shows as "0003"
    // and a mix-up with the id would give "0001".
    addBranch(1, 3);
    addBranch(2, 12);
    // The arguments are the type's id, its tax code, its branch id and its sign in the sales book;
    // the statement accepts the signs 1 and -1 and rejects 0.
    addType("FA", "01", 1, 1);
    addType("NCA", "03", 2, -1);
    addType("FCO", "01", 1, 0);   // a purchase type: not in the sales book
    addType("SUC", "06", 9, 1);   // its branch does not exist
    addType("FCE", "201", 1, 1);  // a code of three digits
    // SC has a blank code, and no row exists for ZZ; the buyer test expects "00" in the line for
    // both.
    for (auto [id, code] : std::vector<std::pair<std::string, std::string>>{
             {"RI", "01"}, {"CF", "07"}, {"DN", "96"}, {"CE", "09"}, {"SC", ""}, {"EX", "04"}})
      insert("Iva", {{"Id_Iva", id}, {"Id_Tributario", code}});
    insert("Clientes", {{"Id_Cliente", "1"}, {"CUIT", "30708451238"}});
    // This client's CUIT is stored with hyphens, so that taking the buyer's number from the client
    // is also tested on a value that needs its hyphens removed.
    insert("Clientes", {{"Id_Cliente", "2"}, {"CUIT", "20-12345678-9"}});
  }

  // One row, every value entering the statement as a quoted literal.
  static void insert(const std::string& table, const std::vector<std::pair<std::string, std::string>>& values) {
    // Both lists grow in the same pass, so the nth literal belongs to the nth column. The pairs
    // Id_Iva/RI and Id_Tributario/01 for table Iva give the columns "Id_Iva, Id_Tributario" and
    // the two quoted values in that order.
    std::string columns, literals;
    for (const auto& [column, value] : values) {
      columns += (columns.empty() ? "" : ", ") + column;
      literals += (literals.empty() ? "" : ", ") + sqlText(value);
    }
    SQLODBCCLASS sql;
    // A failed ASSERT returns from this helper but not from the test that called it, which runs on
    // without the row; the table name and engine message in the output show where it began.
    ASSERT_EQ(sql.EXEC("INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")"), 0)
        << table << ": " << sql.LastError().engineMessage;
  }
  static void addBranch(int id, int number) {
    insert("Empresas_Suc", {{"Id_Sucursal", std::to_string(id)}, {"Sucursal_Nro", std::to_string(number)}});
  }
  static void addType(const std::string& id, const std::string& afip, int branch, int sales) {
    // A type with sales sign 0 is marked as a purchase instead, while 1 and -1 both leave the
    // purchase mark at 0.
    insert("Cbtes_Tipos", {{"Id_Tipo_Cbte", id}, {"Id_Tributario", afip}, {"Id_Sucursal", std::to_string(branch)},
                           {"Compromete_Factura", std::to_string(sales)},
                           {"Compromete_Compras", sales == 0 ? "1" : "0"}});
  }
  static void addVoucher(const Voucher& v) {
    // Dates pass through isoDate, so a CAI due date of 0 is stored blank and not as a date; the
    // widths test relies on this to get "00000000" in the line.
    insert("Cbtes", {{"Id_Trans", std::to_string(v.idTrans)}, {"Id_Tipo_Cbte", v.type},
                     {"Comprobante_Nro", std::to_string(v.number)}, {"Fecha", isoDate(v.date)},
                     {"Id_Estado_Cbte", std::to_string(v.state)}, {"Id_Cliente", std::to_string(v.client)},
                     {"Id_Iva", v.vat}, {"Cuit", v.cuit}, {"Destinatario", v.name}, {"Imp_Gravado", v.gravado},
                     {"Imp_Gravado2", v.gravado2}, {"Imp_Gravado3", v.gravado3}, {"Imp_IVA", v.iva},
                     {"Imp_IVA2", v.iva2}, {"Imp_IVA3", v.iva3}, {"Imp_NoGravado", v.noGravado},
                     {"Imp_Exento", v.exento}, {"Imp_Percep", v.percep}, {"Imp_Total", v.total},
                     {"Cotizacion", v.rate}, {"Nro_Auto_Trib", v.cai},
                     {"Cai_Vence", isoDate(v.caiVence)}});
  }

  // One call of the exported procedure for the voucher, the user pressing
  // the start button (unless told otherwise) and then doing what `more`
  // adds while the run goes on.
  void call(int32_t idTrans, bool start = true, const std::function<void(ScriptedUser&)>& more = {}) {
    // A new user for each call empties the transcript, so the boxes, windows and stops read
    // afterwards belong to the latest call alone.
    user_ = ScriptedUser();
    if (start) user_.press("?Pause");
    // The extra actions are queued after the start button and before the scope begins, so the
    // script is complete when the procedure starts.
    if (more) more(user_);
    UserScope scope(user_);
    // Cleared so that a completed answer left by an earlier call cannot pass for the answer of
    // this one.
    GLOBALRESPONSE = 0;
    Fac_Elect_GenerarArchivo(idTrans);
  }

  // The file's lines, without their line ends.
  static std::vector<std::string> lines() { return readLines("Cabecera.TXT").value_or(std::vector<std::string>{}); }
  // The one line of a voucher that gives one.
  std::string onlyLine() const {
    // A file that cannot be read counts as having no lines here, the same as an empty one. Tests
    // that expect an empty file therefore check its text or its existence instead.
    std::vector<std::string> found = lines();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value; the fallback below avoids indexing an empty list.
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? std::string() : found[0];
  }

  // Returns the entries of one kind in transcript order. Windows are known by their caption, the
  // other kinds by their text.
  std::vector<std::string> shown(TranscriptEntry::Kind kind) const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : user_.transcript())
      if (e.kind == kind) found.push_back(e.kind == TranscriptEntry::Kind::Window ? e.caption : e.text);
    return found;
  }
};

TEST(FacElectLine, FieldsAddUpTo290Characters) {
  // The start value is a size_t because accumulate sums in the type of its start value. Tests
  // address fields by number, so a changed width moves the fields after it and must be balanced
  // elsewhere to keep the total.
  EXPECT_EQ(std::accumulate(kLine.begin(), kLine.end(), size_t{0},
                            [](size_t sum, const RecordField& f) { return sum + f.width; }),
            fac_elect::kLineLength);
}

// ---------------------------------------------------------------- the line

TEST_F(FacElectTest, LocalCurrencyVoucherGivesItsWholeLine) {
  addVoucher(usualVoucher());
  call(1);

  // The statement is compared character by character, including its runs of spaces and mixed case;
  // the voucher's id is its last token, so even a harmless-looking reformatting fails here.
  EXPECT_EQ(GLO_QUERY,
            " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,"
            "k.Compromete_Factura,   C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,"
            "C.Imp_Gravado2,C.Imp_Gravado3,  C.Imp_Exento,C.IMP_TOTAL,C.Imp_NoGravado,c.Fecha_Venc, C.ID_TRANS, "
            "L.cuit,C.Imp_Percep,C.Nro_Auto_Trib,C.Cai_Vence   FROM Cbtes C,  Cbtes_Tipos K, Clientes L, "
            "Empresas_Suc S  WHERE  C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte  AND K.Id_Sucursal = S.Id_Sucursal AND "
            "C.ID_cliente = L.Id_Cliente  AND C.ID_ESTADO_CBTE <> 3  AND k.Compromete_Factura in (1,-1)  and "
            "c.id_trans = 1");
  const std::string line = onlyLine();
  const std::string zeros(15, '0');
  // The pieces follow the field order. Fields 1 to 11 take 78 characters, the eleven amounts in
  // fields 12 to 22 take 11 x 15 = 165, and the rest take 47, which makes 290. Amounts are in
  // cents without a point: 1210.00 becomes 121000, filled with zeros to 15.
  EXPECT_EQ(line, "1" "20240310" "01" " " "0003" "00001234" "00001234" "000" "01" "30708451238" +
                      fit("Ferretería Los Andes S.R.L.", 30) + "000000000121000" + zeros + "000000000100000" +
                      "000000000021000" + zeros + zeros + zeros + zeros + zeros + zeros + zeros +
                      "80" "PES" "0000000000" "0" " " "74123456789012" "20240320" "00000000");
  // Counted in characters, because the accented letter may take more than one byte in memory. The
  // byte count below is two higher for the line end.
  EXPECT_EQ(charLength(line), 290u);
  // Code page 1252 on disk: one byte per character, the accent included.
  EXPECT_EQ(readFileBytes("Cabecera.TXT")->size(), 292u);

  // In the process's current folder, not in the exports' folder under TEMP.
  EXPECT_TRUE(fs::exists(folder_ / "Cabecera.TXT"));
  EXPECT_FALSE(fs::exists(fs::path(temp_) / "Norvalis" / "Cabecera.TXT"));
  EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  EXPECT_TRUE(boxes("Apertura de Archivo").empty()) << "the header file is not offered to open";
}

TEST_F(FacElectTest, AmountsByExchangeRate) {
  struct Case {
    const char* what;
    Voucher voucher = usualVoucher();
    std::string total, noGravado, gravado, iva, exento, percep;
  };
  // The parts give 1000 + 210 + 40 = 1250.00, yet 1300.00 is expected: at rate 1 the total comes
  // from the stored column and is not recomputed.
  Voucher local = usualVoucher();  // parts that do not add up to the stored total
  local.total = "1300.00", local.percep = "40.00";
  Voucher doubled = usualVoucher();
  doubled.rate = "2";
  // At another rate the total is rebuilt from the parts. The three taxed slots give 1101.00 x 2 =
  // 2202.00, VAT 220.50 x 2 = 441.00, untaxed 20.00 and exempt 10.50. Perceptions stay at 50.00,
  // not multiplied by the rate, so the total is 2723.50, although the stored total is still
  // 1210.00.
  Voucher foreign = usualVoucher();
  foreign.rate = "2", foreign.percep = "50.00", foreign.noGravado = "10.00", foreign.exento = "5.25",
  foreign.gravado2 = "100.00", foreign.iva2 = "10.50", foreign.gravado3 = "1.00";
  Voucher rounding = usualVoucher();  // 1000 x 1.0005 = 1000.50; 210 x 1.0005 = 210.105 rounds to 210.11
  // The total expected is 1000.50 + 210.11 = 1210.61, in step with the rounded parts shown in the
  // same line.
  rounding.rate = "1.0005";
  Voucher creditNote = usualVoucher();
  creditNote.type = "NCA";
  const std::vector<Case> cases = {
      {"local currency: the stored total", local, "000000000130000", std::string(15, '0'), "000000000100000",
       "000000000021000", std::string(15, '0'), "000000000004000"},
      {"rate 2", doubled, "000000000242000", std::string(15, '0'), "000000000200000", "000000000042000",
       std::string(15, '0'), std::string(15, '0')},
      {"rate 2 with perceptions, every slot", foreign, "000000000272350", "000000000002000", "000000000220200",
       "000000000044100", "000000000001050", "000000000005000"},
      {"rounded to cents", rounding, "000000000121061", std::string(15, '0'), "000000000100050",
       "000000000021011", std::string(15, '0'), std::string(15, '0')},
      {"a credit note like an invoice", creditNote, "000000000121000", std::string(15, '0'), "000000000100000",
       "000000000021000", std::string(15, '0'), std::string(15, '0')},
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Voucher v = c.voucher;
    // Cases share one database, so each voucher needs its own id for the statement to find one
    // row.
    v.idTrans = ++id;
    addVoucher(v);
    call(v.idTrans);
    const std::string line = onlyLine();
    EXPECT_EQ(field(line, 12), c.total);
    EXPECT_EQ(field(line, 13), c.noGravado);
    EXPECT_EQ(field(line, 14), c.gravado);
    EXPECT_EQ(field(line, 15), c.iva);
    EXPECT_EQ(field(line, 17), c.exento);
    EXPECT_EQ(field(line, 19), c.percep);
    // These amount fields stay zero whatever the voucher holds, even in the case that fills all
    // the slots.
    for (size_t n : {16u, 18u, 20u, 21u, 22u}) EXPECT_EQ(field(line, n), std::string(15, '0')) << n;
  }
  // The credit note's type has its own code and its own branch.
  EXPECT_EQ(field(onlyLine(), 3), "03");
  // The file still holds the last case, the credit note; its type points to branch id 2, whose
  // number is 12.
  EXPECT_EQ(field(onlyLine(), 5), "0012");
}

// For CF and DN the document is the middle of the CUIT: 20123456789 loses its first two digits and
// its last one, leaving 12345678, filled to "00012345678" with code 96. Other categories keep the
// whole CUIT, with code 80, or 09 for CE. The client's CUIT replaces a blank one, but not a text
// that is no number, which becomes zeros.
TEST_F(FacElectTest, BuyerFollowsTheVatCategory) {
  struct Case {
    std::string vat, voucherCuit;
    int32_t client;
    std::string vatField, document, code;
  };
  const std::vector<Case> cases = {
      {"CF", "20123456789", 1, "07", "00012345678", "96"},
      {"DN", "20123456789", 1, "96", "00012345678", "96"},
      {"RI", "20123456789", 1, "01", "20123456789", "80"},
      {"CE", "20123456789", 1, "09", "20123456789", "09"},
      {"EX", "20123456789", 1, "04", "20123456789", "80"},
      {"SC", "20123456789", 1, "00", "20123456789", "80"},   // a blank code
      {"ZZ", "20123456789", 1, "00", "20123456789", "80"},   // a category that does not exist
      {"RI", "20-12345678-9", 1, "01", "20123456789", "80"}, // hyphens left out
      {"CF", "20-12345678-9", 1, "07", "00012345678", "96"},
      {"RI", "", 1, "01", "30708451238", "80"},              // no CUIT: the client's
      {"CF", "  ", 2, "07", "00012345678", "96"},            // the client's, with hyphens
      {"RI", "CUIT PENDIENTE", 1, "01", "00000000000", "80"}, // not a number: zeros
  };
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vat + " " + c.voucherCuit);
    Voucher v = usualVoucher();
    v.idTrans = ++id, v.vat = c.vat, v.cuit = c.voucherCuit, v.client = c.client;
    addVoucher(v);
    call(v.idTrans);
    const std::string line = onlyLine();
    EXPECT_EQ(field(line, 9), c.vatField);
    EXPECT_EQ(field(line, 10), c.document);
    EXPECT_EQ(field(line, 23), c.code);
  }
}

TEST_F(FacElectTest, NameCaiAndDatesKeepTheirWidths) {
  Voucher shortName = usualVoucher();
  shortName.idTrans = 1, shortName.name = "Ana", shortName.cai = "", shortName.caiVence = 0;
  Voucher longName = usualVoucher();
  // The accent lies before the cut at 30 characters, so cutting by bytes instead would end the
  // name too early.
  longName.idTrans = 2, longName.name = "Cooperativa de Provisión de Servicios Públicos Ñandú Ltda.",
  longName.cai = "123";
  addVoucher(shortName);
  addVoucher(longName);

  call(1);
  std::string line = onlyLine();
  // Text is filled with spaces on the right, while the CAI below is filled with zeros on the left.
  EXPECT_EQ(field(line, 11), "Ana" + std::string(27, ' '));
  EXPECT_EQ(field(line, 28), std::string(14, '0'));
  EXPECT_EQ(field(line, 29), "00000000");
  EXPECT_EQ(charLength(line), 290u);

  call(2);
  line = onlyLine();
  EXPECT_EQ(field(line, 11), "Cooperativa de Provisión de Se");
  EXPECT_EQ(field(line, 28), "00000000000123");
  EXPECT_EQ(charLength(line), 290u);
  // A number wider than its field is refused, below.
}

// ---------------------------------------------------------------- no line

TEST_F(FacElectTest, VouchersTheStatementLeavesOutGiveAnEmptyFile) {
  // Each voucher breaks one condition: state 3 is excluded, type FCO has sales sign 0, client 99
  // has no row to join, and type SUC points to branch 9, which has none either. Id 77 in the loop
  // has no voucher at all.
  Voucher cancelled = usualVoucher();
  cancelled.idTrans = 1, cancelled.state = 3;
  Voucher purchase = usualVoucher();
  purchase.idTrans = 2, purchase.type = "FCO";
  Voucher noClient = usualVoucher();
  noClient.idTrans = 3, noClient.client = 99;
  Voucher noBranch = usualVoucher();
  noBranch.idTrans = 4, noBranch.type = "SUC";
  for (const Voucher& v : {cancelled, purchase, noClient, noBranch}) addVoucher(v);

  for (int32_t id : {1, 2, 3, 4, 77}) {
    SCOPED_TRACE(id);
    // Planting old text shows that the run empties the file even when it has nothing to write;
    // otherwise a file left untouched could pass.
    ASSERT_EQ(writeFileBytes("Cabecera.TXT", "an earlier line\r\n"), 0);
    call(id);
    EXPECT_TRUE(fs::exists(folder_ / "Cabecera.TXT"));
    EXPECT_EQ(fileText("Cabecera.TXT"), "");
    EXPECT_TRUE(boxes("Error").empty());
    // Finding no voucher still counts as completed, unlike a value that does not fit or a
    // statement that fails, which answer cancelled.
    EXPECT_EQ(GLOBALRESPONSE, kRequestCompleted);
  }
}

TEST_F(FacElectTest, EachRunHoldsOnlyItsOwnVoucher) {
  Voucher first = usualVoucher();
  first.idTrans = 1, first.number = 1;
  Voucher second = usualVoucher();
  second.idTrans = 2, second.number = 2;
  addVoucher(first);
  addVoucher(second);
  call(1);
  call(2);
  // One line with the second number shows that a run replaces the file's contents and does not
  // append to them.
  EXPECT_EQ(field(onlyLine(), 6), "00000002");

  // A window closed without starting the run leaves the file as it was.
  call(1, false);
  EXPECT_EQ(field(onlyLine(), 6), "00000002");
  EXPECT_NE(GLOBALRESPONSE, kRequestCompleted);
}

// ---------------------------------------------------------------- failures

TEST_F(FacElectTest, ValueTooWideForItsFieldWritesNoLine) {
  Voucher big = usualVoucher();
  // Doubling gives 14000000000000.00, which is 16 digits in cents for a 15-character field; at
  // rate 1 the amount would still fit. The taxed amount in field 14 is too wide as well, but the
  // total in field 12 is the one reported.
  big.idTrans = 1, big.gravado = "7000000000000.00", big.rate = "2";
  Voucher number = usualVoucher();
  // Nine digits for a field of eight. The number appears again in field 7, yet the message names
  // field 6.
  number.idTrans = 2, number.number = 123456789;
  Voucher code = usualVoucher();
  code.idTrans = 3, code.type = "FCE";
  for (const Voucher& v : {big, number, code}) addVoucher(v);

  for (auto [id, fieldNumber] : std::vector<std::pair<int32_t, std::string>>{{1, "12"}, {2, "6"}, {3, "3"}}) {
    SCOPED_TRACE(id);
    call(id);
    EXPECT_EQ(fileText("Cabecera.TXT"), "");
    const std::vector<std::string> errors = boxes("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cabecera.TXT"), std::string::npos) << errors[0];
    // The colon ends the number, so that "campo 3:" is not satisfied by a message about field 30.
    EXPECT_NE(errors[0].find("campo " + fieldNumber + ":"), std::string::npos) << errors[0];
    EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
  }
}

TEST_F(FacElectTest, NegativeAmountKeepsItsSign) {
  Voucher v = usualVoucher();
  v.gravado = "-100.00", v.iva = "-21.00", v.total = "-121.00";
  addVoucher(v);
  call(1);
  const std::string line = onlyLine();
  // The sign takes the first of the 15 positions and the zeros follow it: -121.00 is a minus and
  // 12100 filled to 14 digits.
  EXPECT_EQ(field(line, 12), "-00000000012100");
  EXPECT_EQ(field(line, 14), "-00000000010000");
  EXPECT_EQ(charLength(line), 290u);
}

TEST_F(FacElectTest, FileThatCannotBeMadeStopsWithTheErrorText) {
  addVoucher(usualVoucher());
  // A folder already holding the file's name makes creating the file fail.
  fs::create_directory(folder_ / "Cabecera.TXT");
  call(1);
  const std::vector<std::string> stops = shown(TranscriptEntry::Kind::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_NE(stops[0].find("Cabecera.TXT"), std::string::npos) << stops[0];
  EXPECT_TRUE(boxes("Error").empty()) << "a stop message, not a box";
  // The stop ended the procedure; the host is not told it completed, and
  // nothing of the window is left registered or open.
  EXPECT_NE(GLOBALRESPONSE, kRequestCompleted);
  EXPECT_TRUE(registeredWindows().empty());
}

TEST_F(FacElectTest, StatementThatFailsIsToldNotPassedOffAsAnEmptyFile) {
  addVoucher(usualVoucher());
  SQLODBCCLASS sql;
  // The statement joins to this table, so without it the query itself fails instead of returning
  // no rows. The file has been emptied by then, so the error box and the answer are what tell the
  // two apart.
  ASSERT_EQ(sql.EXEC("DROP TABLE Clientes"), 0);
  call(1);
  EXPECT_EQ(fileText("Cabecera.TXT"), "");
  const std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  // rfind from position 0 tests that the text starts this way; what follows the bar is left open.
  EXPECT_EQ(errors[0].rfind("No se pudo leer el comprobante 1.|", 0), 0u) << errors[0];
  EXPECT_EQ(GLOBALRESPONSE, kRequestCancelled);
}

// ---------------------------------------------------------------- window and keys

TEST_F(FacElectTest, WindowKeysAreTheReducedSet) {
  addVoucher(usualVoucher());
  // The keys come after the start button, so they arrive while the run goes on; the last check of
  // this test shows that they do not disturb the line.
  call(1, true, [](ScriptedUser& user) { user.key("Ctrl+W").key("Ctrl+3").key("Ctrl+1").key("Ctrl+D"); });

  std::vector<std::string> windows = shown(TranscriptEntry::Kind::Window);
  // Fatal, because the checks after it read the first and last windows.
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[0], "Generación Archivos Facturas Electrónicas");
  // The debug settings opened for Ctrl+D; no designer for Ctrl+W or Ctrl+3.
  EXPECT_EQ(windows.size(), 2u) << windows.back();
  EXPECT_EQ(shown(TranscriptEntry::Kind::Clipboard),
            (std::vector<std::string>{"Procedimiento: Fac_Elect:GenerarArchivo - Aplicación: TOLV"}));
  EXPECT_EQ(boxes("Datos del procedimiento actual"),
            (std::vector<std::string>{"Procedimiento: Fac_Elect:GenerarArchivo - Aplicación: TOLV|(copiado al portapapeles)"}));
  EXPECT_EQ(charLength(onlyLine()), 290u);
}

// The window is never put in the host's window list, even while it runs,
// and a customisation stored for it is not applied.
class RecordingHeaderFile : public FacElectHeaderFile {
 public:
  using FacElectHeaderFile::FacElectHeaderFile;
  // Samples the state during the run, since after Run returns an empty window list would prove
  // nothing, and then lets the real record step do its work.
  uint8_t TakeRecord() override {
    windowsWhileRunning = registeredWindows().size();
    displayHidden = window().control(controlNamed("?String1")).hidden;
    return FacElectHeaderFile::TakeRecord();
  }
  // Both start with values the test rejects, so it fails if TakeRecord is not reached.
  size_t windowsWhileRunning = 99;
  bool displayHidden = true;
};

TEST_F(FacElectTest, WindowIsNeitherCustomisedNorRegistered) {
  addVoucher(usualVoucher());
  ASSERT_EQ(ACCESS_XVENTANAS.Open(), 0);
  ACCESS_XVENTANAS.Clear();
  // The id must be the procedure's own name in both tables, or the stored rows would have no
  // bearing on this window and the test would pass for the wrong reason.
  XVEN.Id_Ventana = "Fac_Elect:GenerarArchivo";
  XVEN.Titulo = "Otro título";
  ASSERT_EQ(ACCESS_XVENTANAS.Insert(), 0);
  ACCESS_XVENTANAS.Close();
  ASSERT_EQ(ACCESS_XVENTANAS_ITEMS.Open(), 0);
  ACCESS_XVENTANAS_ITEMS.Clear();
  XVENI.Id_Ventana = "Fac_Elect:GenerarArchivo";
  XVENI.Nombre = "?String1";
  XVENI.Flag_Modif = 1;
  XVENI.Modo_Siempre = 1;
  // This asks for the control to be hidden; finding it visible during the run shows that the
  // stored row was not applied.
  XVENI.Oculto = 1;
  ASSERT_EQ(ACCESS_XVENTANAS_ITEMS.Insert(), 0);
  ACCESS_XVENTANAS_ITEMS.Close();

  user_ = ScriptedUser();
  user_.press("?Pause");
  UserScope scope(user_);
  // The recording subclass is run directly, because call goes through the exported procedure,
  // which builds its own object.
  RecordingHeaderFile procedure(1);
  runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  EXPECT_EQ(procedure.windowsWhileRunning, 0u);
  EXPECT_FALSE(procedure.displayHidden);
  EXPECT_EQ(onlyLine().substr(0, 1), "1");
}

TEST_F(FacElectTest, RegisteredAsTheEntryWithOneLong) {
  ProcedureRegistry registry;
  registerAfipInfoProcedures(registry);
  const ExportedEntry* entry = registry.find("Fac_Elect:GenerarArchivo");
  ASSERT_NE(entry, nullptr);
  // The kind is checked first because it tells which of the entry's call forms may be used.
  ASSERT_EQ(entry->kind, EntryKind::LongProcedure);

  Voucher v = usualVoucher();
  v.idTrans = 42, v.number = 42;
  addVoucher(v);
  user_ = ScriptedUser();
  user_.press("?Pause");
  UserScope scope(user_);
  // Id and number are both 42, so the line read back shows that the argument reached the statement
  // through the registry.
  entry->longProcedure(42);
  EXPECT_EQ(field(onlyLine(), 6), "00000042");
}

}  // namespace
}  // namespace tolv
