// A fixture for the CITI purchases and RG 1575/2003 sales exports, run as a
// person runs them: a fresh database and current folder per test, TEMP
// pointing into it (the files land in TEMP\Norvalis), a fixed clock, one
// company, sales and purchases voucher types, VAT categories, clients,
// perception types and vouchers made from a small description. The file is
// read back line by line and column by column.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/params.h"
#include "frame/session_settings.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv::afip_testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch5 = makeDate(3, 5, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

// Column n (1-based) of a line whose columns have these widths; widths
// count characters, not the bytes of an accented letter.
template <size_t N>
std::string column(const std::string& line, const std::array<uint16_t, N>& widths, size_t n) {
  long start = 1;
  for (size_t i = 0; i + 1 < n; ++i) start += widths[i];
  return sub(line, start, widths[n - 1]);
}

// `digits` zero-filled on the left to `width`.
inline std::string zeroFilled(const std::string& digits, size_t width) {
  return std::string(width - digits.size(), '0') + digits;
}

struct Voucher {
  int32_t idTrans = 0;
  std::string type = "FC";
  int32_t number = 0;
  DayNumber date = kMarch5;
  DayNumber periodoIva = kMarch5;
  int16_t state = 10;
  int16_t branch = 1;
  int32_t client = 2;
  std::string vat = "RI";
  std::string cuit = "30708451238";
  std::string name = "Ferretería Los Andes S.R.L.";
  std::string gravado = "0", gravado2 = "0", gravado3 = "0";
  std::string iva = "0", iva2 = "0", iva3 = "0";
  std::string porcIva = "0", porcIva2 = "0", porcIva3 = "0";
  std::string noGravado = "0", exento = "0";
  std::string total = "0";
  std::string rate = "1";
};

class VoucherExportTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    bindTableManagers(nullptr);
    const char* temp = std::getenv("TEMP");
    savedTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
    temp_ = (folder_ / "tmp").string();
    std::filesystem::create_directories(temp_);
    setEnvVar("TEMP", temp_);
    clearPostedEvents();
    fixClock(makeDate(4, 2, 2024), makeTime(10, 30, 0));
    XPARAM.Clear();
    ForgetParamsLoaded();
    LoadParams();
    tolv::testing::cacheParam("LockTimeOut", 0);
    tolv::testing::cacheParam("Idioma", 0);
    setSessionStatementRunner([](std::string_view) { return 0; });

    ACCESS_EMPRESAS.Clear();
    EPRE.Id_Empresa = 1;
    EPRE.Razon_Social = "Distribuidora del Sur S.A.";
    EPRE.CUIT = "30-71234567-1";
    ASSERT_EQ(ACCESS_EMPRESAS.Insert(), 0);
    GLO_ID_EMPRESA = 1;
    // id, AFIP code, sales book, purchases book, tax books, branch, fiscal printer
    addType("FA", "01", 1, 0, 1, 3);
    addType("NCA", "03", -1, 0, 1, 3);
    addType("TF", "83", 1, 0, 1, 12, 1);
    addType("SX", "", 1, 0, 1, 3);
    addType("RC", "01", 1, 0, 0, 3);     // moves no tax book
    addType("FC", "01", 0, 1, 1, 1);
    addType("FC6", "06", 0, 1, -1, 1);  // moves the tax books the other way
    addType("NCC", "03", 0, -1, 1, 1);  // a purchase credit note
    addType("CX", "", 0, 1, 1, 1);
    addType("GC", "01", 0, 1, 0, 1);    // a purchase that moves no tax book
    addVat("RI", "01");
    addVat("CF", "05");
    addClient(1, "");
    addClient(2, "30708451238");
    addClient(3, "20-12345678-6");
  }

  void TearDown() override {
    setSessionStatementRunner({});
    XPARAM.Clear();
    ForgetParamsLoaded();
    setClock({});
    savedTemp_ ? (void)::setenv("TEMP", savedTemp_->c_str(), 1) : (void)::unsetenv("TEMP");
    ServiceTest::TearDown();
  }

  static void addType(const std::string& id, const std::string& afip, int16_t sales, int16_t purchases,
                      int16_t taxes, int16_t branch, uint8_t fiscalPrinter = 0) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = "Tipo " + id;
    CBTT.Id_Tributario = afip;
    CBTT.Id_Sucursal = branch;
    CBTT.Compromete_Factura = sales;
    CBTT.Compromete_Compras = purchases;
    CBTT.Compromete_Impuestos = taxes;
    CBTT.Controlador_Fiscal = fiscalPrinter;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
  }
  static void addVat(const std::string& id, const std::string& code) {
    ACCESS_IVA.Clear();
    IVA.Id_Iva = id;
    IVA.Id_Tributario = code;
    ASSERT_EQ(ACCESS_IVA.Insert(), 0);
  }
  static void addClient(int32_t id, const std::string& cuit) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.CUIT = cuit;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  static void addVoucher(const Voucher& v) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = v.idTrans;
    CBT.Id_Tipo_Cbte = v.type;
    CBT.Comprobante_Nro = v.number;
    CBT.Fecha = v.date;
    CBT.Periodo_Iva = v.periodoIva;
    CBT.Id_Estado_Cbte = v.state;
    CBT.Id_Sucursal = v.branch;
    CBT.Id_Cliente = v.client;
    CBT.Id_Iva = v.vat;
    CBT.Cuit = v.cuit;
    CBT.Destinatario = v.name;
    CBT.Imp_Gravado = Decimal::parse(v.gravado);
    CBT.Imp_Gravado2 = Decimal::parse(v.gravado2);
    CBT.Imp_Gravado3 = Decimal::parse(v.gravado3);
    CBT.Imp_IVA = Decimal::parse(v.iva);
    CBT.Imp_IVA2 = Decimal::parse(v.iva2);
    CBT.Imp_IVA3 = Decimal::parse(v.iva3);
    CBT.Porc_Iva = Decimal::parse(v.porcIva);
    CBT.Porc_Iva2 = Decimal::parse(v.porcIva2);
    CBT.Porc_Iva3 = Decimal::parse(v.porcIva3);
    CBT.Imp_NoGravado = Decimal::parse(v.noGravado);
    CBT.Imp_Exento = Decimal::parse(v.exento);
    CBT.Imp_Total = Decimal::parse(v.total);
    CBT.Cotizacion = Decimal::parse(v.rate);
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  // A withholding or perception type: 'P' or 'R', origin, tax kind.
  static void addPerceptionType(const std::string& id, const std::string& tipo, const std::string& origen,
                                const std::string& kind) {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = id;
    CBTRETT.Tipo = tipo;
    CBTRETT.Origen = origen;
    CBTRETT.Tipo_Imp = kind;
    ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Insert(), 0);
  }
  static void addPerception(int32_t idTrans, const std::string& type, const std::string& importe) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = idTrans;
    CBTRET.Id_Tipo_Reten = type;
    CBTRET.Importe = Decimal::parse(importe);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }
  // Runs a statement on the test's connection (to break a table on purpose).
  static void execute(const std::string& statement) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement;
  }

  // One call of the procedure: the user's actions, then the start button
  // unless `start` is false (the user closes the window instead).
  template <class Procedure>
  void run(Procedure& procedure, const std::function<void(ScriptedUser&)>& actions, bool start = true) {
    user_ = ScriptedUser();
    if (actions) actions(user_);
    if (start) user_.press("?Pause");
    UserScope scope(user_);
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }
  // The range of dates typed into the window.
  static std::function<void(ScriptedUser&)> range(DayNumber from = kMarch1, DayNumber to = kMarch31) {
    return [from, to](ScriptedUser& user) {
      user.set("Loc:FechaDesde", std::to_string(from)).set("Loc:FechaHasta", std::to_string(to));
    };
  }

  std::string outputFile(const std::string& name) const { return temp_ + "/Norvalis/" + name; }

  // The file's lines without their CR LF; nullopt when there is no file.
  std::optional<std::vector<std::string>> lines(const std::string& name) const {
    const std::string path = outputFile(name);
    if (!fileExists(path)) return std::nullopt;
    std::string text = fileText(path);
    std::vector<std::string> found;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << name << ": a line without CR LF";
      if (end == std::string::npos) break;
      found.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return found;
  }

  // The texts of the boxes with this caption, in order.
  std::vector<std::string> boxes(std::string_view caption) const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : messages(user_))
      if (e.caption == caption) found.push_back(e.text);
    return found;
  }

  std::optional<std::string> savedTemp_;
  std::string temp_;
};

}  // namespace tolv::afip_testing
