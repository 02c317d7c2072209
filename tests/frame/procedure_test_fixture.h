// A fixture for running a procedure as a person runs it, on top of the
// service fixture's fresh folder and database: TEMP points at a folder of
// the test's own (the exports land in TEMP\Norvalis), the clock is fixed,
// the parameters a window reads are cached (none is reported missing), the
// session statements are only noted, and failures go to the default sink.
// It adds the rows most procedure tests need (the company, branches, voucher
// types, VAT categories, currencies, clients, perceptions and vouchers), runs
// a procedure with a script, and reads back the files and boxes. One test
// thread per fixture; everything it changes is put back in TearDown.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/lifetime/params.h"
#include "frame/lifetime/session_settings.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace testing {

// Column n (1-based) of a line whose columns have these widths; widths count
// characters, not the bytes of an accented letter.
template <size_t N>
std::string column(const std::string& line, const std::array<uint16_t, N>& widths, size_t n) {
  long start = 1;
  for (size_t i = 0; i + 1 < n; ++i) start += widths[i];
  return sub(line, start, widths[n - 1]);
}

// Field n (1-based) of a line of this layout.
template <size_t N>
std::string column(const std::string& line, const RecordLayout<N>& layout, size_t n) {
  return sub(line, static_cast<long>(fieldStart(layout, n - 1)), layout[n - 1].width);
}
// Every field of a line of this layout, field 1 first.
template <size_t N>
std::array<std::string, N> columns(const std::string& line, const RecordLayout<N>& layout) {
  std::array<std::string, N> found;
  for (size_t n = 1; n <= N; ++n) found[n - 1] = column(line, layout, n);
  return found;
}
// The widths of a layout's fields, field 1 first.
template <size_t N>
constexpr std::array<uint16_t, N> widths(const RecordLayout<N>& layout) {
  std::array<uint16_t, N> found{};
  for (size_t i = 0; i < N; ++i) found[i] = layout[i].width;
  return found;
}

// `digits` zero-filled on the left to `width`.
inline std::string zeroFilled(const std::string& digits, size_t width) {
  return std::string(width - digits.size(), '0') + digits;
}

// A voucher type; what is left out stays as a cleared record leaves it.
struct VoucherTypeRow {
  std::string id{};
  std::string description{};
  std::string afip{};  // Id_Tributario
  int16_t branch = 0;
  std::string letter{};
  std::string unit{};  // business unit
  int16_t sales = 0;
  int16_t purchases = 0;
  int16_t payments = 0;
  int16_t taxes = 0;
  uint8_t fiscalPrinter = 0;
};

// A withholding or perception type ('R' or 'P'), its origin and tax kind.
struct RetentionTypeRow {
  std::string id{};
  std::string description{};
  std::string tipo{};
  std::string origen{};
  std::string kind{};  // Tipo_Imp
  std::string code{};  // Id_Tributario
};

// A voucher (a row of Cbtes) by the names of its columns; what is left out
// stays as a cleared record leaves it. Amounts and rates are decimal texts.
// A test file names the voucher its cases start from in a builder of its own
// (a sale of 100 plus VAT, a purchase of a supplier) and changes only what a
// case is about.
struct VoucherRow {
  int32_t idTrans = 0;
  std::string type{};
  int32_t number = 0;
  DayNumber date = 0;
  DayNumber periodoIva = 0;
  DayNumber imputacion = 0;  // Fecha_Imputacion
  DayNumber due = 0;         // Fecha_Venc
  int16_t state = 0;
  int16_t branch = 0;
  int32_t client = 0;
  int32_t supplier = 0;
  std::string vat{};
  std::string currency{};
  std::string cuit{};
  std::string name{};  // Destinatario
  std::string porcIva = "0", porcIva2 = "0", porcIva3 = "0";
  std::string gravado = "0", gravado2 = "0", gravado3 = "0";
  std::string iva = "0", iva2 = "0", iva3 = "0";
  std::string noGravado = "0", exento = "0", percep = "0";
  std::string total = "0";
  std::string rate = "0";  // Cotizacion
  std::string cai{};       // Nro_Auto_Trib
  DayNumber caiVence = 0;
  // Set only when a case gives them (an empty batch or a payment condition
  // 0 is a case of its own); unset, they stay as a cleared record leaves
  // them, and a fixture's builder may give them its own defaults.
  std::optional<int16_t> condPago{};  // Id_Cond_Pago
  std::optional<std::string> lote{};  // Lote
};

// `row` with every member a case left as VoucherRow leaves it taken from
// `usual`: how a test file's builder gives the vouchers its cases start from.
inline VoucherRow completed(VoucherRow row, const VoucherRow& usual) {
  const VoucherRow blank{};
  const auto take = [](auto& member, const auto& blankMember, const auto& usualMember) {
    if (member == blankMember) member = usualMember;
  };
#define TOLV_TAKE(member) take(row.member, blank.member, usual.member)
  TOLV_TAKE(idTrans); TOLV_TAKE(type); TOLV_TAKE(number); TOLV_TAKE(date); TOLV_TAKE(periodoIva);
  TOLV_TAKE(imputacion); TOLV_TAKE(due); TOLV_TAKE(state); TOLV_TAKE(branch); TOLV_TAKE(client);
  TOLV_TAKE(supplier); TOLV_TAKE(vat); TOLV_TAKE(currency); TOLV_TAKE(cuit); TOLV_TAKE(name);
  TOLV_TAKE(porcIva); TOLV_TAKE(porcIva2); TOLV_TAKE(porcIva3); TOLV_TAKE(gravado); TOLV_TAKE(gravado2);
  TOLV_TAKE(gravado3); TOLV_TAKE(iva); TOLV_TAKE(iva2); TOLV_TAKE(iva3); TOLV_TAKE(noGravado);
  TOLV_TAKE(exento); TOLV_TAKE(percep); TOLV_TAKE(total); TOLV_TAKE(rate); TOLV_TAKE(cai);
  TOLV_TAKE(caiVence); TOLV_TAKE(condPago); TOLV_TAKE(lote);
#undef TOLV_TAKE
  return row;
}

}  // namespace testing

class ProcedureTest : public ServiceTest {
 protected:
  // The day the clock stands at (10:30 in the morning).
  explicit ProcedureTest(DayNumber today = makeDate(4, 2, 2024)) : today_(today) {}

  void SetUp() override {
    ServiceTest::SetUp();
    // Failures go to the default sink, whatever an earlier test bound.
    bindTableManagers(nullptr);
    const char* temp = std::getenv("TEMP");
    savedTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
    temp_ = (folder_ / "tmp").string();
    std::filesystem::create_directories(temp_);
    setEnvVar("TEMP", temp_);
    clearPostedEvents();
    fixClock(today_, makeTime(10, 30, 0));
    reloadParams();
    setSessionStatementRunner([this](std::string_view statement) {
      statements_.emplace_back(statement);
      return 0;
    });
  }

  void TearDown() override {
    setSessionStatementRunner({});
    XPARAM.Clear();
    ForgetParamsLoaded();
    setClock({});
    savedTemp_ ? (void)::setenv("TEMP", savedTemp_->c_str(), 1) : (void)::unsetenv("TEMP");
    ServiceTest::TearDown();
  }

  // The parameters loaded afresh, with those a window reads there, so none
  // is reported missing; a test caches its own after it.
  static void reloadParams() {
    XPARAM.Clear();
    ForgetParamsLoaded();
    LoadParams();
    testing::cacheParam("LockTimeOut", 0);
    testing::cacheParam("Idioma", 0);
  }

  // ---------------------------------------------------------------- rows

  // Company 1, made the current company.
  static void addCompany(const std::string& name = "Distribuidora del Sur S.A.",
                         const std::string& cuit = "30-71234567-1") {
    ACCESS_EMPRESAS.Clear();
    EPRE.Id_Empresa = 1;
    EPRE.Razon_Social = name;
    EPRE.CUIT = cuit;
    ASSERT_EQ(ACCESS_EMPRESAS.Insert(), 0);
    GLO_ID_EMPRESA = 1;
  }
  static void addBranch(int16_t id, int32_t number) {
    ACCESS_EMPRESAS_SUC.Clear();
    SUC.Id_Sucursal = id;
    SUC.Sucursal_Nro = number;
    ASSERT_EQ(ACCESS_EMPRESAS_SUC.Insert(), 0);
  }
  static void addVoucherType(const testing::VoucherTypeRow& t) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = t.id;
    CBTT.Descripcion = t.description;
    CBTT.Id_Tributario = t.afip;
    CBTT.Id_Sucursal = t.branch;
    CBTT.Letra = t.letter;
    CBTT.Id_Unid_Negocio = t.unit;
    CBTT.Compromete_Factura = t.sales;
    CBTT.Compromete_Compras = t.purchases;
    CBTT.Compromete_Pagos = t.payments;
    CBTT.Compromete_Impuestos = t.taxes;
    CBTT.Controlador_Fiscal = t.fiscalPrinter;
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
  static void addClient(int32_t id, const std::string& cuit) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    CLI.CUIT = cuit;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  static void addRetentionType(const testing::RetentionTypeRow& t) {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = t.id;
    CBTRETT.Descripcion = t.description;
    CBTRETT.Tipo = t.tipo;
    CBTRETT.Origen = t.origen;
    CBTRETT.Tipo_Imp = t.kind;
    CBTRETT.Id_Tributario = t.code;
    ASSERT_EQ(ACCESS_CBTES_RETEN_TIPOS.Insert(), 0);
  }
  // One perception (or withholding) of a voucher.
  static void addPerception(int32_t idTrans, const std::string& type, const std::string& importe) {
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = idTrans;
    CBTRET.Id_Tipo_Reten = type;
    CBTRET.Importe = Decimal::parse(importe);
    ASSERT_EQ(ACCESS_CBTES_RETEN.Insert(), 0);
  }

  // The voucher record buffer from a test's voucher description. Each test
  // file describes vouchers with the members it cares about (and its own
  // defaults); the columns of the members a description lacks stay as a
  // cleared record leaves them. Amounts and rates are decimal texts.
  template <class V>
  static void fillVoucher(const V& v) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = v.idTrans;
    CBT.Id_Tipo_Cbte = v.type;
    CBT.Comprobante_Nro = v.number;
    CBT.Fecha = v.date;
    CBT.Id_Estado_Cbte = v.state;
    if constexpr (requires { v.periodoIva; }) CBT.Periodo_Iva = v.periodoIva;
    if constexpr (requires { v.imputacion; }) CBT.Fecha_Imputacion = v.imputacion;
    if constexpr (requires { v.due; }) CBT.Fecha_Venc = v.due;
    if constexpr (requires { v.branch; }) CBT.Id_Sucursal = v.branch;
    if constexpr (requires { v.client; }) CBT.Id_Cliente = v.client;
    if constexpr (requires { v.supplier; }) CBT.Id_Proveedor = v.supplier;
    if constexpr (requires { v.vat; }) CBT.Id_Iva = v.vat;
    if constexpr (requires { v.currency; }) CBT.Id_Moneda = v.currency;
    if constexpr (requires { v.cuit; }) CBT.Cuit = v.cuit;
    if constexpr (requires { v.name; }) CBT.Destinatario = v.name;
    if constexpr (requires { v.porcIva; }) {
      CBT.Porc_Iva = Decimal::parse(v.porcIva);
      CBT.Porc_Iva2 = Decimal::parse(v.porcIva2);
      CBT.Porc_Iva3 = Decimal::parse(v.porcIva3);
    }
    if constexpr (requires { v.gravado; }) {
      CBT.Imp_Gravado = Decimal::parse(v.gravado);
      CBT.Imp_Gravado2 = Decimal::parse(v.gravado2);
      CBT.Imp_Gravado3 = Decimal::parse(v.gravado3);
    }
    if constexpr (requires { v.iva; }) {
      CBT.Imp_IVA = Decimal::parse(v.iva);
      CBT.Imp_IVA2 = Decimal::parse(v.iva2);
      CBT.Imp_IVA3 = Decimal::parse(v.iva3);
    }
    if constexpr (requires { v.noGravado; }) CBT.Imp_NoGravado = Decimal::parse(v.noGravado);
    if constexpr (requires { v.exento; }) CBT.Imp_Exento = Decimal::parse(v.exento);
    if constexpr (requires { v.percep; }) CBT.Imp_Percep = Decimal::parse(v.percep);
    if constexpr (requires { v.total; }) CBT.Imp_Total = Decimal::parse(v.total);
    if constexpr (requires { v.rate; }) CBT.Cotizacion = Decimal::parse(v.rate);
    if constexpr (requires { v.cai; }) CBT.Nro_Auto_Trib = v.cai;
    if constexpr (requires { v.caiVence; }) CBT.Cai_Vence = v.caiVence;
    if constexpr (requires { v.condPago.has_value(); }) {
      if (v.condPago) CBT.Id_Cond_Pago = *v.condPago;
    }
    if constexpr (requires { v.lote.has_value(); }) {
      if (v.lote) CBT.Lote = *v.lote;
    }
  }
  template <class V>
  static void addVoucher(const V& v) {
    fillVoucher(v);
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }

  // Runs a statement on the test's connection (to break a table on purpose).
  static void execute(const std::string& statement) {
    SQLODBCCLASS sql;
    ASSERT_EQ(sql.EXEC(statement), 0) << statement;
  }

  // Runs one statement as the engine takes it (a trigger, whose body the
  // SQL object would split at its ";").
  static void executeRaw(const std::string& statement) {
    std::shared_ptr<db::Connection> connection = threadConnection();
    ASSERT_NE(connection, nullptr);
    std::unique_ptr<db::Statement> prepared = connection->prepare(statement);
    ASSERT_NE(prepared, nullptr) << connection->lastError().message;
    prepared->step();
    ASSERT_FALSE(prepared->failed()) << prepared->error().message;
  }

  // ---------------------------------------------------------------- runs

  // Types the range of dates into the window.
  static void typeRange(ScriptedUser& user, DayNumber from, DayNumber to) {
    user.set("Loc:FechaDesde", std::to_string(from)).set("Loc:FechaHasta", std::to_string(to));
  }

  // One call of the procedure, as its entry makes it: the user's actions,
  // then the start button unless `start` is false (the user closes the
  // window instead). True when the run came to its end.
  template <class Procedure>
  bool run(Procedure& procedure, const std::function<void(ScriptedUser&)>& actions = {}, bool start = true) {
    user_ = ScriptedUser();
    if (actions) actions(user_);
    if (start) user_.press("?Pause");
    return runAsUser(procedure);
  }
  // The same with a script of the test's own.
  template <class Procedure>
  bool play(Procedure& procedure, const ScriptedUser& script) {
    user_ = script;
    return runAsUser(procedure);
  }

  // ---------------------------------------------------------------- what came out

  // Where a file of the exports lands: TEMP\Norvalis.
  std::string outputFile(const std::string& name) const { return temp_ + "/Norvalis/" + name; }

  // The lines of the file at `path` without their CR LF; nullopt when there
  // is no such file.
  static std::optional<std::vector<std::string>> readLines(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    std::string text = fileText(path);
    std::vector<std::string> found;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << path << ": a line without CR LF";
      if (end == std::string::npos) break;
      found.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return found;
  }

  // The boxes with this caption that a user was shown, in order.
  static std::vector<TranscriptEntry> boxEntries(const ScriptedUser& user, std::string_view caption) {
    std::vector<TranscriptEntry> found;
    for (const TranscriptEntry& e : messages(user))
      if (e.caption == caption) found.push_back(e);
    return found;
  }
  // The texts of the boxes with this caption that the test's user was shown.
  std::vector<std::string> boxes(std::string_view caption = "Error") const {
    std::vector<std::string> found;
    for (const TranscriptEntry& e : boxEntries(user_, caption)) found.push_back(e.text);
    return found;
  }

  std::optional<std::string> savedTemp_;
  std::string temp_;
  std::vector<std::string> statements_;  // what the session statement runner was given

 private:
  template <class Procedure>
  bool runAsUser(Procedure& procedure) {
    UserScope scope(user_);
    return runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }

  DayNumber today_;
};

}  // namespace tolv
