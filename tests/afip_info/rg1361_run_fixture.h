// A fixture that runs Export:RG_1361_2002 as a person does, against a fresh
// database in a fresh current folder: one company, two branches, sales and
// purchases voucher types, VAT categories and currencies with and without
// their AFIP codes, and vouchers made from a small description. The files
// are read back from the current folder, line by line.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "afip_info/export_rg1361.h"
#include "frame/params.h"
#include "frame/session_settings.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv::rg1361::testing {

inline const DayNumber kMarch1 = makeDate(3, 1, 2024);
inline const DayNumber kMarch10 = makeDate(3, 10, 2024);
inline const DayNumber kMarch31 = makeDate(3, 31, 2024);

// Column n (1-based) of a line whose columns have these widths.
template <size_t N>
std::string column(const std::string& line, const std::array<uint16_t, N>& widths, size_t n) {
  long start = 1;
  for (size_t i = 0; i + 1 < n; ++i) start += widths[i];
  return sub(line, start, widths[n - 1]);
}
inline std::string voucherColumn(const std::string& line, size_t n) { return column(line, kVoucherWidths, n); }
inline std::string totalsColumn(const std::string& line, size_t n) { return column(line, kTotalsWidths, n); }

// A 15-character amount for a number of cents.
inline std::string amount(int64_t cents) {
  std::string digits = std::to_string(cents);
  return std::string(15 - digits.size(), '0') + digits;
}
inline const std::string kZeros15(15, '0');

struct Voucher {
  int32_t idTrans = 0;
  std::string type = "FA";
  int32_t number = 0;
  DayNumber date = kMarch10;
  DayNumber periodoIva = kMarch10;
  int16_t state = 16;
  int16_t branch = 1;
  std::string vat = "RI";
  std::string currency = "PES";
  std::string cuit = "30708451238";
  std::string name = "Ferretería Los Andes S.R.L.";
  std::string gravado = "100.00", gravado2 = "0", gravado3 = "0";
  std::string iva = "21.00", iva2 = "0", iva3 = "0";
  std::string noGravado = "0", exento = "0";
  std::string total = "121.00";
  std::string rate = "1";
  std::string cai;
  DayNumber caiVence = 0;
};

// The user's settings: the mode, the period (March 2024) and the range.
struct RunOptions {
  std::string tipo = "R";
  DayNumber periodo = kMarch1;
  DayNumber desde = kMarch1;
  DayNumber hasta = kMarch31;
};

class Rg1361RunTest : public ServiceTest {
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
    addBranch(1, 3);
    addBranch(2, 12);
    // id, AFIP code, sales book, purchases book, tax books
    addType("FA", "01", 1, 0, 1);
    addType("NCA", "03", -1, 0, 1);
    addType("FB", "06", 1, 0, 1);
    addType("TF", "83", 1, 0, 1, 1);  // issued by a fiscal printer
    addType("SX", "", 1, 0, 1);       // no AFIP code
    addType("RC", "01", 1, 0, 0);     // moves no tax book
    addType("FC", "01", 0, 1, 1);
    addType("NCC", "03", 0, -1, 1);
    addType("CX", "", 0, 1, 1);
    addVat("RI", "01");
    addVat("CF", "05");
    addVat("SC", "");
    addCurrency("PES", "PES");
    addCurrency("DOL", "DOL");
    addCurrency("XXX", "");
  }

  void TearDown() override {
    setSessionStatementRunner({});
    XPARAM.Clear();
    ForgetParamsLoaded();
    setClock({});
    savedTemp_ ? (void)::setenv("TEMP", savedTemp_->c_str(), 1) : (void)::unsetenv("TEMP");
    ServiceTest::TearDown();
  }

  static void addBranch(int16_t id, int32_t number) {
    ACCESS_EMPRESAS_SUC.Clear();
    SUC.Id_Sucursal = id;
    SUC.Sucursal_Nro = number;
    ASSERT_EQ(ACCESS_EMPRESAS_SUC.Insert(), 0);
  }
  static void addType(const std::string& id, const std::string& afip, int16_t sales, int16_t purchases,
                      int16_t taxes, uint8_t fiscalPrinter = 0) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = "Tipo " + id;
    CBTT.Id_Tributario = afip;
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
  static void addCurrency(const std::string& id, const std::string& code) {
    ACCESS_VALORES_MONEDAS.Clear();
    VMON.Id_Moneda = id;
    VMON.Id_Tributario = code;
    ASSERT_EQ(ACCESS_VALORES_MONEDAS.Insert(), 0);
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
    CBT.Id_Iva = v.vat;
    CBT.Id_Moneda = v.currency;
    CBT.Cuit = v.cuit;
    CBT.Destinatario = v.name;
    CBT.Imp_Gravado = Decimal::parse(v.gravado);
    CBT.Imp_Gravado2 = Decimal::parse(v.gravado2);
    CBT.Imp_Gravado3 = Decimal::parse(v.gravado3);
    CBT.Imp_IVA = Decimal::parse(v.iva);
    CBT.Imp_IVA2 = Decimal::parse(v.iva2);
    CBT.Imp_IVA3 = Decimal::parse(v.iva3);
    CBT.Imp_NoGravado = Decimal::parse(v.noGravado);
    CBT.Imp_Exento = Decimal::parse(v.exento);
    CBT.Imp_Total = Decimal::parse(v.total);
    CBT.Cotizacion = Decimal::parse(v.rate);
    CBT.Nro_Auto_Trib = v.cai;
    CBT.Cai_Vence = v.caiVence;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  // A perception type: 'P' or 'R', origin, tax kind, AFIP code.
  static void addPerceptionType(const std::string& id, const std::string& tipo, const std::string& origen,
                                const std::string& kind, const std::string& code = "901") {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = id;
    CBTRETT.Descripcion = "Percepción " + id;
    CBTRETT.Tipo = tipo;
    CBTRETT.Origen = origen;
    CBTRETT.Tipo_Imp = kind;
    CBTRETT.Id_Tributario = code;
    ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Insert(), 0);
  }
  static void addPerception(int32_t idTrans, const std::string& type, const std::string& importe) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = idTrans;
    CBTRET.Id_Tipo_Reten = type;
    CBTRET.Importe = Decimal::parse(importe);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }

  using Options = RunOptions;

  // A call of the procedure with the user's actions before the start
  // button; start = false leaves the button alone (the user closes).
  void run(const Options& options = {}, const std::function<void(ScriptedUser&)>& before = {}, bool start = true) {
    user_ = ScriptedUser();
    if (!options.tipo.empty()) user_.set("Loc:Tipo", options.tipo);
    if (options.periodo != 0) user_.set("Loc:Periodo", std::to_string(options.periodo));
    if (options.desde != 0) user_.set("Loc:FechaDesde", std::to_string(options.desde));
    if (options.hasta != 0) user_.set("Loc:FechaHasta", std::to_string(options.hasta));
    if (before) before(user_);
    if (start) user_.press("?Pause");
    UserScope scope(user_);
    Export_RG_1361_2002();
  }

  // A file's lines (in the current folder unless the name has a folder),
  // without their CR LF; nullopt when the file does not exist.
  std::optional<std::vector<std::string>> lines(const std::string& name) const {
    if (!fileExists(name)) return std::nullopt;
    std::string text = fileText(name);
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
  std::vector<std::string> fileLines(const std::string& name) const {
    auto found = lines(name);
    EXPECT_TRUE(found.has_value()) << name << " was not written";
    return found.value_or(std::vector<std::string>{});
  }

  std::vector<std::string> boxes(std::string_view caption = "Error") const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : messages(user_))
      if (e.caption == caption) found.push_back(e.text);
    return found;
  }

  std::optional<std::string> savedTemp_;
  std::string temp_;
};

}  // namespace tolv::rg1361::testing
