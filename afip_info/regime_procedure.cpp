// The information regime's window over the current company's record, its
// options and pickers, the filter texts built when the run starts, the
// voucher selection the builders run and the switch of the writer's text
// file from one output file to the next.
#include "afip_info/regime_procedure.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "afip_info/afip_conventions.h"
#include "afip_info/regime_forms.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "frame/writer/output_name.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv {
namespace regime {

const std::string kPurchaseInfo = "00000000000" + std::string(30, ' ') + "000000000000000";

std::string outputFile(std::string_view file, bool local) {
  const std::string relative = ".\\" + std::string(file);
  return local ? relative : ResolveOutputName(relative);
}

// The period's bounds as the statements compare Periodo_Iva with them: on
// or after the first day, before the day after the last. The selection and
// the range's internal-tax sums take the same vouchers only while they use
// the same bounds.
namespace {
std::string periodStart(DayNumber from) { return dayLiteral(from); }
std::string periodEnd(DayNumber to) { return dayLiteral(to <= 0 ? 0 : to + 1); }
}  // namespace

std::string voucherSelection(DayNumber from, DayNumber to, Book book, const SelectionFilters& filters) {
  // Each piece is added to the text without its trailing blanks, as the
  // statement has always been put together.
  std::string q;
  auto add = [&q](std::string_view piece) { q = clip(q) + std::string(piece); };
  add(" Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And c.Periodo_Iva >= " +
      periodStart(from));
  add(" AND c.Periodo_Iva < " + periodEnd(to));
  add(book == Book::Sales ? " AND T.Compromete_FACTURA in (1,-1) " : " AND T.Compromete_COMPRAS in (1,-1) ");
  add(" AND T.Compromete_Impuestos in (1,-1) ");
  if (filters.numberedOnly) add(" AND C.Comprobante_Nro <> 0 ");
  add(" AND C.Id_Estado_Cbte <> ");
  add("3");
  if (filters.filterTypes && !trim(filters.typeFilter).empty()) add(" " + filters.typeFilter);
  if (book == Book::Purchases && filters.filterSuppliers && !trim(filters.supplierExclusion).empty())
    add(" " + filters.supplierExclusion);
  if (std::string unit = clip(filters.businessUnit); !unit.empty()) add(" AND T.Id_Unid_Negocio = " + sqlText(unit));
  add(" ORDER BY C.Periodo_Iva");
  return q;
}

std::string typeFilterText() {
  std::string list = afip::typeListFromTags(kVoucherTypeTagSet);
  return list.empty() ? std::string() : "AND C.Id_Tipo_Cbte " + list;
}

std::string supplierExclusionText(const std::vector<int32_t>& ids) {
  if (ids.empty()) return {};
  std::string text = " AND C.ID_PROVEEDOR NOT IN(";
  for (size_t i = 0; i < ids.size(); ++i) text += (i > 0 ? "," : "") + sqlNumber(int64_t{ids[i]});
  return text + ")";
}

const char* internalTaxStatement() {
  return "SELECT SUM(Importe) FROM CBTES_RETEN R, Cbtes_Reten_Tipos T WHERE R.ID_TRANS = ? "
         "AND R.ID_TIPO_RETEN = T.ID_TIPO_RETEN AND T.Tipo_Imp = 'I'";
}

// ---------------------------------------------------------------- the rate queue

namespace {

// Each line goes to the queue as its nine texts, each after its length in
// four bytes; the file is written and read back a block at a time.
constexpr size_t kQueueBlock = 64 * 1024;

std::array<std::string RateLine::*, 9> rateLineTexts() {
  return {&RateLine::typeCode, &RateLine::pointOfSale, &RateLine::voucherNumber, &RateLine::base,
          &RateLine::rateCode, &RateLine::vat,         &RateLine::documentCode,  &RateLine::documentNumber,
          &RateLine::dispatch};
}

void appendLine(std::string& bytes, const RateLine& line) {
  for (std::string RateLine::*text : rateLineTexts()) {
    const std::string& t = line.*text;
    const uint32_t size = static_cast<uint32_t>(t.size());
    char length[4] = {static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
                      static_cast<char>((size >> 16) & 0xff), static_cast<char>((size >> 24) & 0xff)};
    bytes.append(length, 4);
    bytes += t;
  }
}

// The line at the front of `bytes`, which then starts after it; false when
// `bytes` does not hold a whole line.
bool takeLine(std::string_view& bytes, RateLine& line) {
  std::string_view rest = bytes;
  for (std::string RateLine::*text : rateLineTexts()) {
    if (rest.size() < 4) return false;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(rest[i])); };
    const size_t size = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (rest.size() - 4 < size) return false;
    (line.*text).assign(rest.data() + 4, size);
    rest.remove_prefix(4 + size);
  }
  bytes = rest;
  return true;
}

bool forEachIn(std::string_view bytes, const std::function<void(const RateLine&)>& each) {
  RateLine line;
  while (!bytes.empty()) {
    if (!takeLine(bytes, line)) return false;
    each(line);
  }
  return true;
}

}  // namespace

RateQueue::RateQueue() = default;

RateQueue::~RateQueue() {
  if (file_ != nullptr) std::fclose(file_);
}

void RateQueue::clear() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = false;
  written_ = 0;
  pending_.clear();
  count_ = 0;
}

void RateQueue::add(const RateLine& line) {
  appendLine(pending_, line);
  ++count_;
  if (!inMemory_ && pending_.size() >= kQueueBlock) writePending();
}

void RateQueue::writePending() {
  if (file_ == nullptr) {
    // Unbuffered: a block is on the file whole once fwrite says so.
    file_ = std::tmpfile();
    if (file_ == nullptr || std::setvbuf(file_, nullptr, _IONBF, 0) != 0) {
      inMemory_ = true;
      return;
    }
  }
  if (std::fseek(file_, written_, SEEK_SET) != 0 ||
      std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) {
    // The block stays in memory with every line after it; the file keeps
    // the blocks it took whole.
    inMemory_ = true;
    return;
  }
  written_ += static_cast<long>(pending_.size());
  pending_.clear();
}

bool RateQueue::forEach(const std::function<void(const RateLine&)>& each) {
  if (written_ > 0) {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    std::string block;
    std::string buffer(kQueueBlock, '\0');
    for (long left = written_; left > 0;) {
      const size_t want = static_cast<size_t>(std::min<long>(left, static_cast<long>(buffer.size())));
      if (std::fread(buffer.data(), 1, want, file_) != want) return false;
      left -= static_cast<long>(want);
      block.append(buffer.data(), want);
      std::string_view bytes = block;
      RateLine line;
      while (takeLine(bytes, line)) each(line);
      block.erase(0, block.size() - bytes.size());
    }
    if (!block.empty()) return false;
    // Later lines are added after the ones written.
    if (std::fseek(file_, written_, SEEK_SET) != 0) return false;
  }
  return forEachIn(pending_, each);
}

std::string rangeInternalTaxStatement(DayNumber from, DayNumber to) {
  return "SELECT R.ID_TRANS, SUM(R.Importe) FROM CBTES_RETEN R, Cbtes_Reten_Tipos T, Cbtes C "
         "WHERE C.ID_TRANS = R.ID_TRANS AND R.ID_TIPO_RETEN = T.ID_TIPO_RETEN AND T.Tipo_Imp = 'I' "
         "AND C.Periodo_Iva >= " +
         periodStart(from) + " AND C.Periodo_Iva < " + periodEnd(to) + " GROUP BY R.ID_TRANS";
}

std::string overflowRefusal(std::string why, int32_t idTrans) {
  // The voucher goes to no file rather than with a field that lies.
  if (!why.empty() && why[0] >= 'a' && why[0] <= 'z') why[0] = static_cast<char>(why[0] - 'a' + 'A');
  return why + ".|Transacción: " + std::to_string(idTrans) + "|El comprobante no se informa.";
}

}  // namespace regime

using namespace regime;

RegInfoProcedure::RegInfoProcedure(std::string_view procedureName, std::string_view windowDefinition)
    : ProgressProcedure(procedureName, windowDefinition) {
  bind("Loc:Tipo_Proceso", VarRef::text(Loc_Tipo_Proceso, 1));
  bind("Loc:Periodo", VarRef::date(Loc_Periodo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:GuardarLocal", VarRef::byte(Loc_GuardarLocal));
  bind("Loc:FiltrarProveedores", VarRef::byte(Loc_FiltrarProveedores));
  bind("Fecha_Comp", VarRef::text(Fecha_Comp, 8));
  bind("Ape_Nom", VarRef::text(Ape_Nom, 30));
  remember("Loc:Tipo_Proceso", VarRef::text(Loc_Tipo_Proceso, 1));
  remember("Loc:Periodo", VarRef::date(Loc_Periodo));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  remember("Loc:GuardarLocal", VarRef::byte(Loc_GuardarLocal));
  addDateRangeButton(controlNamed("?RANGODEFECHAS"), Loc_FechaDesde, Loc_FechaHasta);
  periodEntry_ = controlNamed("Loc:Periodo");
  supplierButton_ = controlNamed("?FILTROTIPOS:2");
  typeButton_ = controlNamed("?FILTROTIPOS");

  AskToOpenFile = false;
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_EMPRESAS_SUC, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_RETEN, &ACCESS_EMPRESAS,
              &ACCESS_VALORES_MONEDAS, &ACCESS_IVA, &ACCESS_CBTES_TIPOS, &ACCESS_CLIENTES, &ACCESS_PROVEEDORES});
}

RegInfoProcedure::~RegInfoProcedure() {
  // Only when a stop message cut the window short of its Kill.
  try {
    if (Suppliers.Archivo != nullptr) Suppliers.Close();
  } catch (const std::exception&) {
    // A destructor must not throw; the data library has reported the failure.
  }
}

void RegInfoProcedure::InitOwnControls() {
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  Suppliers.Archivo = &ACCESS_PROVEEDORES;
  Suppliers.Open();
}

void RegInfoProcedure::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == periodEntry_) {
    afip::periodToRange(Loc_Periodo, Loc_FechaDesde, Loc_FechaHasta);
    Reset(false);
  } else if (control == supplierButton_) {
    Update();
    GLOBALREQUEST = 4;
    PROVEEDORES_ELEGIRCONTAG();
    Reset(false);
  } else if (control == typeButton_) {
    Update();
    // The picker offers the types that move the tax books and the book of
    // the process as it stands when the button is pressed.
    CBTES_TIPOS_ELEGIRCONTAG(clip(Loc_Tipo_Proceso) == "C" ? afip::kPurchasesTypeCondition
                                                            : afip::kSalesTypeCondition);
  }
}

uint8_t RegInfoProcedure::TakeRecord() {
  // Both texts are rebuilt from what the pickers last left in the tag sets.
  Loc_Where_Tipos = typeFilterText();
  Loc_Where_Proveedores.clear();
  if (Loc_FiltrarProveedores == 1 && CNTTAG_PTRM(kSupplierTagSet) != 0 && !collectExcludedSuppliers()) {
    // Half a list would let excluded suppliers into the file.
    failRun();
    return kLevelNotify;
  }
  uint8_t stopped = 0;
  const std::string process = clip(Loc_Tipo_Proceso);
  if (process == "V") {
    stopped = Procesar_Ventas();
  } else if (process == "C") {
    stopped = Procesar_Compras();
  }
  if (stopped != 0) {
    failRun();
    return kLevelNotify;
  }
  return kLevelBenign;
}

bool RegInfoProcedure::collectExcludedSuppliers() {
  // The tagged ids that name a supplier of the table, in the table's order.
  std::vector<int32_t> ids;
  if (Suppliers.Query("1=1") != 0) return false;
  for (;;) {
    uint8_t rc = Suppliers.Next();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) return false;
    if (GETTAG_PTRM(kSupplierTagSet, int64_t{PROVE.Id_Proveedor}) != 0) ids.push_back(PROVE.Id_Proveedor);
  }
  Loc_Where_Proveedores = supplierExclusionText(ids);
  return true;
}

uint8_t RegInfoProcedure::Kill() {
  uint8_t rc = ProgressProcedure::Kill();
  if (rc != kLevelBenign) return rc;
  Suppliers.Close();
  Suppliers.Clear();
  return rc;
}

// ---------------------------------------------------------------- what the builders share

bool RegInfoProcedure::switchOutput(std::string_view file) {
  // The text file is open once for the writer and once for the window's
  // tables; it is closed and opened again as many times.
  int opens = 0;
  int closeFailure = 0;
  while (ACCESS_ARCHIVOASCII.IsOpen()) {
    if (int rc = ACCESS_ARCHIVOASCII.Close(); rc != 0 && closeFailure == 0) closeFailure = rc;
    ++opens;
  }
  if (closeFailure != 0) {
    message("No se pudo escribir en el archivo de exportación.|Archivo: " + Writer.FILENAME, "Error",
            MessageIcon::Exclamation);
    return false;
  }

  const std::string name = outputFile(file, Loc_GuardarLocal != 0);
  GLO_ARCHIVOASCII = name;
  Writer.FILENAME = name;
  OutputName = name;
  // Lines added to an older file would mix two runs in one file.
  while (removeFile(name) != 0) {
    int answer = message("No se pudo eliminar el archivo " + name +
                             ".|Si lo tiene abierto, ciérrelo y presione Reintentar.",
                         "Error", MessageIcon::Exclamation, kButtonsRetryCancel, 2);
    if (answer != 1) return false;
  }
  for (int i = 0; i < (opens > 0 ? opens : 1); ++i) {
    if (ACCESS_ARCHIVOASCII.Open() != 0) {
      message("No se pudo abrir el archivo de exportación.|Archivo: " + name + "|" + dataFailureText(),
              "Error", MessageIcon::Exclamation);
      return false;
    }
  }
  return true;
}

uint8_t RegInfoProcedure::writeBook(Book book, std::string_view vouchersFile, const std::function<void()>& voucher,
                                    const std::vector<RatesFile>& ratesFiles) {
  if (!switchOutput(vouchersFile)) return 1;
  RateLines.clear();
  internalTaxesRead_ = RangeSums::Unread;
  internalTaxes_.clear();
  afip::VoucherRefs refs;
  // Empty files would pass for a period without vouchers: a selection that
  // cannot be read stops the run.
  const uint8_t read = forEachRow(
      selection(book), "No se pudieron leer los comprobantes a informar.|",
      [&] {
        // The voucher with its branch, VAT category, type and currency; each
        // buffer cleared first, so a missing row gives blanks.
        refs.fetch();
        voucher();
        return true;
      },
      afip::transactionText);
  if (read != kLevelBenign) return 1;
  // The rate lines follow the vouchers' order: slots 1, 2, 3, then the zero line.
  for (const RatesFile& rates : ratesFiles) {
    if (!switchOutput(rates.file)) return 1;
    if (!RateLines.forEach(rates.write)) {
      message("No se pudo escribir en el archivo de exportación.|Archivo: " + Writer.FILENAME, "Error",
              MessageIcon::Exclamation);
      return 1;
    }
  }
  return flushOutput() ? 0 : 1;
}

uint8_t RegInfoProcedure::writeBook(Book book, std::string_view vouchersFile, std::string_view ratesFile,
                                    const std::function<void()>& voucher,
                                    const std::function<void(const RateLine&)>& rateLine) {
  return writeBook(book, vouchersFile, voucher, {RatesFile{ratesFile, rateLine}});
}

bool RegInfoProcedure::flushOutput() {
  // The run reports its end only once its last lines are on the disk.
  if (ACCESS_ARCHIVOASCII.Flush() == 0) return true;
  message("No se pudo escribir en el archivo de exportación.|Archivo: " + Writer.FILENAME, "Error",
          MessageIcon::Exclamation);
  return false;
}

std::string RegInfoProcedure::selection(Book book) const {
  SelectionFilters filters;
  filters.filterTypes = Loc_FiltrarTipo != 0;
  filters.typeFilter = Loc_Where_Tipos;
  filters.filterSuppliers = Loc_FiltrarProveedores != 0;
  filters.supplierExclusion = Loc_Where_Proveedores;
  filters.businessUnit = GLO_ID_UNID_NEGOCIO;
  filters.numberedOnly = book == Book::Sales && SalesNumberedOnly;
  std::string statement = voucherSelection(Loc_FechaDesde, Loc_FechaHasta, book, filters);
  DebugTrace(0, statement);
  return statement;
}

std::vector<RateLine> RegInfoProcedure::voucherRateLines(const std::string& typeCode, const std::string& pointOfSale,
                                                         bool zeroVatLine, int32_t idTrans) {
  const Decimal& rate = CBT.Cotizacion;
  const std::array<const Decimal*, 3> vat = {&CBT.Imp_IVA, &CBT.Imp_IVA2, &CBT.Imp_IVA3};
  const std::array<const Decimal*, 3> base = {&CBT.Imp_Gravado, &CBT.Imp_Gravado2, &CBT.Imp_Gravado3};
  const std::array<const Decimal*, 3> percent = {&CBT.Porc_Iva, &CBT.Porc_Iva2, &CBT.Porc_Iva3};
  const std::string number = voucherNumberForm(CBT.Comprobante_Nro);

  std::vector<RateLine> lines;
  auto line = [&](const Decimal& lineBase, const std::string& key, const std::string& lineVat) {
    RateLine r;
    r.typeCode = typeCode;
    r.pointOfSale = pointOfSale;
    r.voucherNumber = number;
    r.base = amountForm(lineBase, rate);
    r.rateCode = key;
    Alicuota(r, idTrans);
    r.vat = lineVat;
    lines.push_back(std::move(r));
  };
  for (size_t slot = 0; slot < 3; ++slot) {
    if (vat[slot]->isZero()) continue;
    line(*base[slot], rateKey(*percent[slot]), amountForm(*vat[slot], rate));
  }
  if (zeroVatLine && (CBT.Imp_IVA + CBT.Imp_IVA2 + CBT.Imp_IVA3).isZero())
    line(CBT.Imp_Gravado + CBT.Imp_Gravado2 + CBT.Imp_Gravado3, "0000", std::string(kZeros));
  return lines;
}

uint8_t RegInfoProcedure::Alicuota(RateLine& line, int32_t idTrans) {
  if (std::optional<std::string> code = afipRateCode(line.rateCode)) {
    line.rateCode = *code;
    return 0;
  }
  // The line keeps the rate in hundredths, which AFIP's table lacks; the
  // user is told and the run goes on.
  refuse("Alicuota no contemplada. " + line.rateCode + "|Transacción: " + std::to_string(idTrans));
  return 0;
}

void RegInfoProcedure::refuse(std::string_view text) { afip::refusalBox(text); }

void RegInfoProcedure::readRangeInternalTaxes() {
  internalTaxes_.clear();
  internalTaxesRead_ = RangeSums::Failed;
  if (XRESP_ROWSET(rangeInternalTaxStatement(Loc_FechaDesde, Loc_FechaHasta)) != 0) return;
  // A row always names its voucher; a cleared record is an answer without rows.
  if (!clip(XR.C1).empty()) {
    do {
      internalTaxes_.emplace_back(static_cast<int32_t>(longFromText(XR.C1)), numberFromText(XR.C2));
    } while (ACCESS_XRESPUESTA.Next() == 0);
  }
  // The end of the answer is no failure of the run.
  clearDataError();
  std::sort(internalTaxes_.begin(), internalTaxes_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  internalTaxesRead_ = RangeSums::Read;
}

bool RegInfoProcedure::internalTaxSum(int32_t idTrans, Decimal& sum) {
  // The internal taxes go to their own column, the other perceptions to
  // theirs: a sum the engine could not give would put them in the wrong one.
  // The range's sums are read once; a voucher without internal taxes sums
  // nothing, as its own statement would.
  if (internalTaxesRead_ == RangeSums::Unread) readRangeInternalTaxes();
  if (internalTaxesRead_ == RangeSums::Read) {
    const auto found = std::lower_bound(internalTaxes_.begin(), internalTaxes_.end(), idTrans,
                                        [](const auto& entry, int32_t id) { return entry.first < id; });
    Decimal internalTaxes(15, 2);
    internalTaxes = found != internalTaxes_.end() && found->first == idTrans ? found->second : numberFromText("");
    sum = internalTaxes;
    return true;
  }
  // Without them, one statement for every voucher, the voucher bound.
  if (XRESP(internalTaxStatement(), {db::Value(int64_t{idTrans})}) != 0) {
    refuse("No se pudieron sumar los impuestos internos. " + dataFailureText() + "|Transacción: " +
           std::to_string(idTrans));
    return false;
  }
  Decimal internalTaxes(15, 2);
  internalTaxes = numberFromText(XR.C1);
  sum = internalTaxes;
  return true;
}

bool RegInfoProcedure::nonTaxedShown() const {
  return !amountOfSignedForm(amountForm(CBT.Imp_NoGravado, CBT.Cotizacion)).isZero();
}

std::string RegInfoProcedure::salesLine(const std::string& type, const Decimal& internalTaxes, size_t rateLines,
                                        const std::string& operationCode, const std::string& dueDate) {
  const Decimal& rate = CBT.Cotizacion;
  // The client's record is read only for the voucher whose document it gives.
  const Document doc = salesDocument(type, IVA.Id_Tributario, CBT.Cuit, CBT.Imp_Total, [] {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = CBT.Id_Cliente;
    ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID);
    return CLI.Doc_Nro;
  });
  const std::string number = voucherNumberForm(CBT.Comprobante_Nro);
  return record(kSalesLine, {
                                dateDigitsOrBlanks(CBT.Fecha),
                                type,
                                pointOfSaleForm(SUC.Sucursal_Nro),
                                number,
                                number,
                                sub(doc.code, 1, 2),
                                documentNumberForm(doc.cuit),
                                CBT.Destinatario,
                                amountForm(CBT.Imp_Total, rate),
                                amountForm(CBT.Imp_NoGravado, rate),
                                amountForm(CBT.Imp_Exento, rate),
                                amountForm(CBT.Imp_Percep - internalTaxes, rate),
                                amountForm(internalTaxes, rate),
                                sub(VMON.Id_Tributario, 1, 3),
                                afip::exchangeRateForm(rate),
                                std::to_string(rateLines),
                                operationCode,
                                dueDate,
                            });
}

void RegInfoProcedure::writeVoucher(const std::string& line, const std::vector<RateLine>& lines, DayNumber date) {
  writeRecord(line);
  for (const RateLine& r : lines) RateLines.add(r);
  Fecha_Comp = sub(dateDigitsOrBlanks(date), 1, 8);
  Ape_Nom = sub(CBT.Destinatario, 1, 30);
  Reset(false);
}

void RegInfoProcedure::writeSalesRate(const RateLine& r) {
  writeRecord(record(kSalesRateLine, {r.typeCode, r.pointOfSale, r.voucherNumber, r.base, r.rateCode, r.vat}));
}

void RegInfoProcedure::writePurchaseRate(const RateLine& r) {
  writeRecord(record(kPurchaseRateLine, {r.typeCode, r.pointOfSale, r.voucherNumber, r.documentCode,
                                         r.documentNumber, r.base, r.rateCode, r.vat}));
}

void RegInfoProcedure::refuseOverflow(const std::string& why, int32_t idTrans) {
  refuse(overflowRefusal(why, idTrans));
}

}  // namespace tolv
