// A fixture for the two fee-regime exports, run as a person runs them (the
// procedure fixture's fresh folder, database, clock and parameters): one
// company and branch, voucher types, document types, provinces, relations,
// a batch, and clients and vouchers made from small descriptions. The files
// land in the current folder and are read back line by line; a line's
// fields are cut out by the widths the layout gives.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_promotores.h"
#include "platform/dictionary/clientes_relaciones.h"
#include "platform/dictionary/documentos_tipos.h"
#include "platform/dictionary/tab_provincias.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv::fee_testing {

inline const DayNumber kBatchDate = makeDate(3, 31, 2024);

// Field n (1-based) of a line whose fields have these widths.
using testing::column;

// A line written out from its fields: each text left-aligned in its width.
inline std::string layout(const std::vector<std::pair<std::string, size_t>>& fields) {
  std::string line;
  for (const auto& [text, width] : fields) line += fit(text, width);
  return line;
}

struct Client {
  int32_t id = 0;
  int32_t holder = 0;  // Id_Cliente_Ref
  std::string name;
  int16_t docType = 1;
  std::string docNumber = "0";
  std::string street;
  int32_t door = 0;
  std::string complement;
  std::string postalCode;
  std::string locality;
  int16_t country = 1;
  std::string province;
  int16_t promoter = 0;
  int16_t relation = 0;
  std::string affiliation;  // Afil_Tipo
  DayNumber alta = 0;
  DayNumber baja = 0;
};

// A billed voucher: a row of the shared fixture; invoice() gives what a
// case leaves out.
using Voucher = testing::VoucherRow;

class FeeRegimeTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    addCompany("Salud Integral S.A.");
    addBranch(1, 5);
    // id, AFIP code, sales book, payments book; the receipt moves the receipts book.
    addVoucherType({.id = "FA", .afip = "1", .branch = 1, .sales = 1, .payments = 1});
    addVoucherType({.id = "NC", .afip = "3", .branch = 1, .sales = -1, .payments = 1});
    addVoucherType({.id = "FX", .afip = "1", .branch = 1, .sales = 1});  // no payments book
    addVoucherType({.id = "RC", .afip = "4", .branch = 1});
    execute("UPDATE Cbtes_Tipos SET Compromete_Recibos = 1 WHERE Id_Tipo_Cbte = 'RC'");
    addDocumentType(1, "96");
    addDocumentType(2, "80");
    addDocumentType(3, "DN");  // a code that is not a number
    addProvince(1, "C", "01");
    addProvince(1, "B", "1");
    addProvince(1, "X", "AB");
    addBatch("2024-03", kBatchDate, 3);
  }

  static void addDocumentType(int16_t id, const std::string& code) {
    ACCESS_DOCUMENTOS_TIPOS.Clear();
    DOCTIP.Id_Doc_Tipo = id;
    DOCTIP.Id_Tributario = code;
    ASSERT_EQ(ACCESS_DOCUMENTOS_TIPOS.Insert(), 0);
  }
  static void addProvince(int16_t country, const std::string& id, const std::string& code) {
    ACCESS_TAB_PROVINCIAS.Clear();
    PROV.Id_Pais = country;
    PROV.Id_Provincia = id;
    PROV.Id_Tributario = code;
    ASSERT_EQ(ACCESS_TAB_PROVINCIAS.Insert(), 0);
  }
  static void addRelation(int16_t id, const std::string& code) {
    ACCESS_CLIENTES_RELACIONES.Clear();
    CREL.Id_Cli_Relac = id;
    CREL.Id_Tributario = code;
    ASSERT_EQ(ACCESS_CLIENTES_RELACIONES.Insert(), 0);
  }
  static void addPromoter(int16_t id, const std::string& name) {
    ACCESS_CLIENTES_PROMOTORES.Clear();
    CLIPR.Id_Promotor = id;
    CLIPR.Descripcion = name;
    ASSERT_EQ(ACCESS_CLIENTES_PROMOTORES.Insert(), 0);
  }
  static void addBatch(const std::string& lote, DayNumber date, int quantity) {
    ACCESS_CBTES_LOTES.Clear();
    CBTL.Lote = lote;
    CBTL.Descripcion = "Cuotas " + lote;
    CBTL.Fecha = date;
    CBTL.Cantidad = quantity;
    ASSERT_EQ(ACCESS_CBTES_LOTES.Insert(), 0);
  }
  static void addClient(const Client& c) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = c.id;
    CLI.Id_Cliente_Ref = c.holder;
    CLI.Razon_Social = c.name;
    CLI.Id_Doc_Tipo = c.docType;
    CLI.Doc_Nro = Decimal::parse(c.docNumber);
    CLI.Direccion = c.street;
    CLI.Nro_Puerta = c.door;
    CLI.Direccion_Compl = c.complement;
    CLI.Cp = c.postalCode;
    CLI.Localidad_Descrip = c.locality;
    CLI.Id_Pais = c.country;
    CLI.Id_Provincia = c.province;
    CLI.Id_Promotor = c.promoter;
    CLI.Id_Cli_Relac = c.relation;
    CLI.Afil_Tipo = c.affiliation;
    CLI.Fecha_Alta = c.alta;
    CLI.Fecha_Baja = c.baja;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  // The voucher these tests start from, for what a case leaves out: an
  // invoice ("FA") of March 1st in state 10, of the batch "2024-03" (a case
  // may give it a blank batch).
  static Voucher invoice(const Voucher& v) {
    return testing::completed(v, {.type = "FA", .date = makeDate(3, 1, 2024), .state = 10, .lote = "2024-03"});
  }
  static void addVoucher(const Voucher& v) { ProcedureTest::addVoucher(invoice(v)); }

  // One call of the procedure: the user's actions, then the start button
  // unless `start` is false; `inspect` sees the procedure after its window
  // closed.
  template <class Procedure>
  void runCall(const std::function<void(ScriptedUser&)>& actions, bool start = true,
               const std::function<void(Procedure&)>& inspect = {}) {
    Procedure procedure;
    run(procedure, actions, start);
    if (inspect) inspect(procedure);
  }

  // The boxes shown, of every caption, as "CAPTION: TEXT".
  std::vector<std::string> allBoxes() const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : messages(user_)) found.push_back(e.caption + ": " + e.text);
    return found;
  }
};

}  // namespace tolv::fee_testing
