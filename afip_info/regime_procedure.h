// What the two forms of AFIP's sales and purchases information regime share
// (the fixed-width Reg_Info_Vtas_Compras and the delimited
// Reg_Info_Vtas_Compras_csv): the window over the current company's record
// with its options and pickers, the filter texts built when a run starts,
// the voucher selection, the switch of the writer's text file from one
// output file to the next, the rate lines of a voucher and their AFIP rate
// codes, and the layouts of the records (the same tables, fixed-width or
// delimited). Each form derives from RegInfoProcedure, names its window and
// how it writes a record, and defines its two builders.
//
// A voucher is written to its files whole or not at all: one the run
// refuses (no AFIP type code, no CUIT, an amount too wide for its field)
// leaves no rate line behind either.
//
// One procedure object per call, on the calling thread; it uses that
// thread's record buffers, SQL object, tag sets and text file ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/data/ruvo_file.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace regime {

// The layouts both forms write, the fixed-width one as they stand, the
// delimited one each field in double quotes, padded to its width, the fields
// joined by ";". The fixed-width form adds its customs-dispatch rate line.
inline constexpr RecordField kDate{8, Align::Left, nullptr, "La fecha del comprobante"};
inline constexpr RecordField kTypeCode{3, Align::Left, nullptr, "El código del tipo de comprobante"};
inline constexpr RecordField kPointOfSale{5, Align::Left, nullptr, "El punto de venta"};
inline constexpr RecordField kVoucherNumber{20, Align::Left, nullptr, "El número del comprobante"};
inline constexpr RecordField kDocumentCode{2, Align::Left, nullptr, "El código de documento"};
inline constexpr RecordField kDocumentNumber{20, Align::Left, nullptr, "El número de documento"};
inline constexpr RecordField kName{30, Align::Left, field::cut, "El nombre"};
inline constexpr RecordField kAmount{15, Align::Left, nullptr, "El importe"};
inline constexpr RecordField kZeroAmount = fixedText("000000000000000");
inline constexpr RecordField kCurrency{3, Align::Left, nullptr, "El código de la moneda"};
inline constexpr RecordField kExchangeRate{10, Align::Left, nullptr, "El tipo de cambio"};
inline constexpr RecordField kRateCount{1, Align::Left, nullptr, "La cantidad de alícuotas"};
inline constexpr RecordField kOperationCode{1, Align::Left, nullptr, "El código de operación"};
inline constexpr RecordField kRateCode{4, Align::Left, nullptr, "La alícuota"};
inline constexpr RecordField kDispatch{16, Align::Left, nullptr, "El número de despacho"};

inline constexpr RecordLayout<22> kSalesLine{266, {
    kDate, kTypeCode, kPointOfSale, kVoucherNumber, kVoucherNumber, kDocumentCode, kDocumentNumber, kName,
    kAmount,      // total
    kAmount,      // non-taxed
    kZeroAmount,
    kAmount,      // exempt
    kZeroAmount,
    kAmount,      // perceptions other than the internal taxes
    kZeroAmount,
    kAmount,      // internal taxes
    kCurrency, kExchangeRate, kRateCount, kOperationCode,
    kZeroAmount,
    {8, Align::Left, nullptr, "La fecha de vencimiento"},
}};
inline constexpr RecordLayout<23> kPurchaseLine{325, {
    kDate, kTypeCode, kPointOfSale, kVoucherNumber, kDispatch, kDocumentCode, kDocumentNumber, kName,
    kAmount,  // total
    kAmount,  // non-taxed
    kAmount,  // exempt
    kAmount,  // VAT perceptions
    kAmount,  // national perceptions
    kAmount,  // gross-income perceptions
    kAmount,  // municipal perceptions
    kAmount,  // internal taxes
    kCurrency, kExchangeRate, kRateCount, kOperationCode,
    kAmount,  // VAT
    kAmount,  // other taxes
    {56, Align::Left, nullptr, "La información del emisor"},
}};
inline constexpr RecordLayout<6> kSalesRateLine{62, {
    kTypeCode, kPointOfSale, kVoucherNumber, kAmount, kRateCode, kAmount,
}};
inline constexpr RecordLayout<8> kPurchaseRateLine{84, {
    kTypeCode, kPointOfSale, kVoucherNumber, kDocumentCode, kDocumentNumber, kAmount, kRateCode, kAmount,
}};
// The rate line of a customs dispatch: the dispatch in place of the voucher.
inline constexpr RecordLayout<4> kDispatchRateLine{50, {kDispatch, kAmount, kRateCode, kAmount}};

// Column 23 of the purchases line: 11 zeros, 30 blanks and 15 zeros.
extern const std::string kPurchaseInfo;

// Where a file of the run goes: ".\" and the name when `local`, else the
// "\Norvalis" folder under TEMP ("C:\T\Norvalis\Ventas.csv").
std::string outputFile(std::string_view file, bool local);

// Which book a selection reads.
enum class Book { Sales, Purchases };

// What narrows the selection beside the range and the book.
struct SelectionFilters {
  bool filterTypes = false;       // apply typeFilter
  std::string typeFilter;         // "AND C.Id_Tipo_Cbte IN('FA','NC')" or blank
  bool filterSuppliers = false;   // apply supplierExclusion (purchases only)
  std::string supplierExclusion;  // " AND C.ID_PROVEEDOR NOT IN(12,40)" or blank
  std::string businessUnit;       // GLO:ID_UNID_NEGOCIO; blank: every unit
  bool numberedOnly = false;      // leave out the vouchers numbered 0
};

// The voucher selection that the builders run: the transaction ids of the
// vouchers whose VAT period lies in [from, to], whose type moves the book
// and the tax books, not in state 3, narrowed by the filters and ordered by
// VAT period. An empty start date compares below every period; an empty
// end date selects nothing. Every value enters quoted.
std::string voucherSelection(DayNumber from, DayNumber to, Book book, const SelectionFilters& filters);

// The type-filter text of the voucher types in tag set 120, each id quoted;
// blank when the set is empty. Never cut, as a cut list would be broken SQL.
std::string typeFilterText();
// The supplier-exclusion text of the ids; blank when there are none.
std::string supplierExclusionText(const std::vector<int32_t>& ids);

// The statement that sums a voucher's internal taxes.
const char* internalTaxStatement();  // the voucher's Id_Trans bound
// The statement that sums the internal taxes of every voucher whose VAT
// period lies in [from, to] and has any, by voucher: its Id_Trans and sum.
std::string rangeInternalTaxStatement(DayNumber from, DayNumber to);

// The refusal of a voucher with a value too wide for its field: the reason
// the form or the layout gave ("el importe 1234.5 no cabe ..."), as a
// sentence, and the voucher, which goes to no file.
std::string overflowRefusal(std::string why, int32_t idTrans);

// One rate line of a voucher (an entry of the rate queue).
struct RateLine {
  std::string typeCode;        // 3
  std::string pointOfSale;     // 5
  std::string voucherNumber;   // 20
  std::string base;            // 15
  std::string rateCode;        // 4
  std::string vat;             // 15
  std::string documentCode;    // 2, purchases only
  std::string documentNumber;  // 20, purchases only
  std::string dispatch;        // 16, customs dispatches of the fixed-width purchases only
};

// The rate queue of a run: the rate lines in the order they were kept,
// held in an anonymous temporary file rather than in memory, so a run keeps
// as little memory over a million vouchers as over ten. Without a temporary
// file (or when it refuses a write) the lines from there on are held in
// memory: none is lost either way.
class RateQueue {
 public:
  RateQueue();
  ~RateQueue();
  RateQueue(const RateQueue&) = delete;
  RateQueue& operator=(const RateQueue&) = delete;

  void clear();
  void add(const RateLine& line);
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Hands every line to `each`, in order; false when the temporary file
  // could not be read back (the lines handed over until then stand).
  bool forEach(const std::function<void(const RateLine&)>& each);

 private:
  void writePending();
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;  // no (more) writes to the file
  long written_ = 0;       // the bytes of the file that hold lines
  std::string pending_;    // lines not yet written (all of them, in memory)
  size_t count_ = 0;
};

// A rates file of a run: its name and the writer of one rate line (which
// may pass over the lines that belong to another rates file).
struct RatesFile {
  std::string_view file;
  std::function<void(const RateLine&)> write;
};

}  // namespace regime

// The window of the regime over the current company's record: TakeRecord
// runs once, builds the filter texts from the pickers' tag sets and calls
// the builder of the chosen process.
class RegInfoProcedure : public ProgressProcedure {
 public:
  RegInfoProcedure(std::string_view procedureName, std::string_view windowDefinition);
  ~RegInfoProcedure() override;

  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

  // ---- the window's variables (the first six remembered per user)
  std::string Loc_Tipo_Proceso;  // STRING(1): "V" sales, "C" purchases
  DayNumber Loc_Periodo = 0;     // only its month and year are used
  DayNumber Loc_FechaDesde = 0;  // the range of VAT periods
  DayNumber Loc_FechaHasta = 0;
  uint8_t Loc_FiltrarTipo = 0;
  uint8_t Loc_GuardarLocal = 0;
  uint8_t Loc_FiltrarProveedores = 0;  // not remembered: off at every call

  // The filter texts of the run.
  std::string Loc_Where_Tipos;
  std::string Loc_Where_Proveedores;

  // What the window shows of the line just written: its date and name.
  std::string Fecha_Comp;
  std::string Ape_Nom;

  // The rate lines of the run (the rate queue), in the order they are
  // written at its end.
  regime::RateQueue RateLines;

  // The supplier query object, opened by Init and closed by Kill.
  RuvoFile Suppliers;

  // ---- the builders (0 when they finished; non-zero when they stopped,
  // after telling the user why)
  virtual uint8_t Procesar_Ventas() = 0;
  virtual uint8_t Procesar_Compras() = 0;
  // Turns the rate key in `line.rateCode` into its AFIP code; a rate AFIP's
  // table lacks keeps its key, after the "Alicuota no contemplada. " box.
  virtual uint8_t Alicuota(regime::RateLine& line, int32_t idTrans);
  // The box that refuses a voucher or reports a rate AFIP's table lacks.
  virtual void refuse(std::string_view text);

  // ---- what the builders share

  // One run of a book, in the order every run works: the vouchers file is
  // named, emptied and opened; the selection runs; for each voucher, with
  // its records fetched, `voucher` writes its line and keeps its rate lines
  // (or refuses it); then each rates file in turn takes the rate lines kept,
  // through its writer. 0 when done; 1 when it stopped, after the "Error"
  // box saying why (the selection or a file failed).
  uint8_t writeBook(regime::Book book, std::string_view vouchersFile, const std::function<void()>& voucher,
                    const std::vector<regime::RatesFile>& ratesFiles);
  uint8_t writeBook(regime::Book book, std::string_view vouchersFile, std::string_view ratesFile,
                    const std::function<void()>& voucher,
                    const std::function<void(const regime::RateLine&)>& rateLine);
  // Closes the text file, names it after `file` in the run's folder, deletes
  // an older file of that name and opens it again (creating it): the lines
  // go there. False, after the "Error" box naming the file, when the lines
  // of the previous file did not reach the disk, the old file stays or the
  // new one cannot be opened; nothing is written then.
  bool switchOutput(std::string_view file);
  // The rate lines of the voucher in the record buffers, made with the type
  // code and point of sale given: one per VAT slot with VAT, slots 1 to 3,
  // and, when `zeroVatLine` allows it and the three VAT amounts add up to
  // zero, one of rate "0003" over the three taxable bases. DecimalOverflow
  // when an amount or rate does not fit its field.
  std::vector<regime::RateLine> voucherRateLines(const std::string& typeCode, const std::string& pointOfSale,
                                                 bool zeroVatLine, int32_t idTrans);
  // The sum of the internal taxes of the voucher `idTrans` (0 without
  // any); false, after the refusal box, when the engine could not give it
  // (the voucher is then left out: its internal taxes would land among the
  // other perceptions).
  bool internalTaxSum(int32_t idTrans, Decimal& sum);
  // Whether the voucher's non-taxed amount shows in its line (it is not
  // zero once converted and rounded to cents).
  bool nonTaxedShown() const;
  // The sales line of the voucher in the record buffers, with its type
  // code, internal-tax sum and count of rate lines, by the rules both forms
  // share, and the operation code and due date each form decides.
  // DecimalOverflow or ValueRefused when a value does not fit its field.
  std::string salesLine(const std::string& typeCode, const Decimal& internalTaxes, size_t rateLines,
                        const std::string& operationCode, const std::string& dueDate);
  // Writes the voucher's line, keeps its rate lines for the rates file and
  // shows the voucher's date and name in the window.
  void writeVoucher(const std::string& line, const std::vector<regime::RateLine>& lines, DayNumber date);
  // The rate lines of the rates files.
  void writeSalesRate(const regime::RateLine& rate);
  void writePurchaseRate(const regime::RateLine& rate);
  // The record of a layout, as this form writes it: fixed-width, or
  // delimited when the form delimits its records.
  template <size_t N>
  std::string record(const RecordLayout<N>& layout, std::span<const std::string> values) const {
    return Delimited ? layout.delimited(values, *Delimited) : layout.line(values);
  }
  template <size_t N>
  std::string record(const RecordLayout<N>& layout, std::initializer_list<std::string> values) const {
    return record(layout, std::span<const std::string>(values.begin(), values.size()));
  }
  // The refusal box for a value too wide for its field (overflowRefusal).
  void refuseOverflow(const std::string& why, int32_t idTrans);

 protected:
  // Whether the sales selection leaves out the vouchers numbered 0.
  bool SalesNumberedOnly = false;
  // How the form delimits its records; none for fixed-width records.
  std::optional<Delimiting> Delimited;

 private:
  bool collectExcludedSuppliers();
  // The internal-tax sums of the run's range, read by one statement at the
  // run's first sum, while the selection's read is open (so they are what
  // each voucher's own sum would read): the vouchers that have any, by id.
  // When that statement fails, each voucher is summed by itself.
  enum class RangeSums { Unread, Read, Failed };
  RangeSums internalTaxesRead_ = RangeSums::Unread;
  std::vector<std::pair<int32_t, Decimal>> internalTaxes_;
  void readRangeInternalTaxes();
  // The voucher selection of the book with the window's filters (traced).
  std::string selection(regime::Book book) const;
  bool flushOutput();
  int periodEntry_ = 0;
  int supplierButton_ = 0;
  int typeButton_ = 0;
};

}  // namespace tolv
