// The posting of AFIP's download of received vouchers: one line of the
// file read into its 18 columns and checked, then posted as a purchase
// voucher of the run's batch with its transaction, its supplier (found by
// CUIT or made), the supplier's account movement, the perception, VAT and
// concept lines and, for a voucher that starts in a state, its accounting
// lines (the stored procedure QRT_Cbtes_Ctas_Contables_Generar).
//
// Reading a line is pure and thread-safe. A VoucherPosting belongs to one
// run on one thread: it works inside the caller's Transaction, with that
// thread's record buffers and connection, and keeps what it looked up
// (voucher types, suppliers, payment terms) for the run's later lines, so a
// large file costs one statement per look-up, not one per line. Nothing it
// writes is committed by it: the caller commits the whole batch or rolls it
// back.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/database.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"

namespace tolv::afip_import {

inline constexpr int kColumnCount = 18;
// The columns the posting reads: a line may leave out the free text (18).
inline constexpr size_t kMinColumns = 17;
inline constexpr size_t kColumnSize = 100;
// The text file's record: a line that fills it was cut by the reader.
inline constexpr size_t kRecordSize = 2000;

// A record as the import cuts it: without trailing blanks, every "," turned
// into "." (the file's amounts have a decimal comma), split at ";" outside
// double quotes, the quotes removed. `quoteOpen` says that a quote was never
// closed (a line cut short). `asWritten` holds the same pieces with their
// commas, as the file has them, for the messages that quote a value.
struct SplitRecord {
  std::vector<std::string> pieces;
  std::vector<std::string> asWritten;
  bool quoteOpen = false;
};
SplitRecord splitRecord(std::string_view record);

// What the posting takes from one line, read and checked. Texts are cut to
// their columns' sizes, amounts are the file's (not yet signed).
struct VoucherLine {
  std::array<std::string, kColumnCount> columns;  // the column texts, 100 characters each
  DayNumber fecha = 0;                            // column 1
  int64_t tipoAfip = 0;                           // column 2
  int16_t puntoVenta = 0;                         // column 3
  int32_t numero = 0;                             // column 4
  std::string codigo;                             // column 6, 14 characters
  std::string cuit;                               // column 8, 19 characters
  std::string nombre;                             // column 9
  Decimal cotizacion{15, 4};                      // column 10
  bool pesos = false;                             // column 11 reads "PES"
  Decimal gravado{21, 2};                         // column 12
  Decimal noGravado{21, 2};                       // column 13
  Decimal exento{21, 2};                          // column 14
  Decimal percepciones{21, 2};                    // column 15
  Decimal iva{21, 2};                             // column 16
  Decimal total{21, 2};                           // column 17
  std::string observacion;                        // column 18

  // Column n (1-based) as its text.
  const std::string& column(int n) const { return columns[static_cast<size_t>(n - 1)]; }
};

// Why a record is not a voucher line, in the user's words ("la columna 17
// (importe total) no es un importe: \"12a\"").
struct LineReading {
  std::optional<VoucherLine> line;
  std::string problem;
};

// Reads one record of the file (a line after the header): the characters
// must be those of code page 1252 (a file saved in UTF-8 or UTF-16 is
// refused), the record must not fill the reader's record (a longer line was
// cut), it must have 17 or 18 columns with every quote closed, column 1 a
// date yyyy-mm-dd, columns 2 to 4 whole numbers that fit their fields,
// column 8 (the issuer's CUIT) not blank, and columns 10 and 12 to 17
// numbers (blank reads as 0).
LineReading readVoucherLine(std::string_view record);

// The window's options and what the run reads once for all its lines.
struct PostingOptions {
  std::string Loc_Id_Tipo_Reten;      // the perception type the perceptions go to
  int16_t Loc_Id_Estado_Cbte = 0;     // the state a voucher starts in (when it may)
  int16_t Loc_Id_Cond_Pago = 0;       // payment terms for suppliers without their own
  std::string Loc_Id_Iva_RI;          // VAT condition of a new supplier that charges VAT
  std::string Loc_Id_Iva_Monot;       // and of one that does not
  DayNumber Loc_Fecha_Imputacion = 0;  // the VAT period of every voucher; 0: its date
  std::string Loc_Id_Moneda_DOL;      // the currency of a line not in pesos
  std::string idIva21;                // the VAT-rate id for 21 %
  Decimal tasaIva1{5, 2};             // the parameters Tasa_Iva_1..3
  Decimal tasaIva2{5, 2};
  Decimal tasaIva3{5, 2};
  std::string monedaNacional;         // the parameter Moneda_Nacional
};

// What became of one line.
enum class LineResult {
  Posted,
  UnknownType,      // no active purchase type has the line's AFIP code
  AlreadyImported,  // the same voucher is in the database (or earlier in the file)
  TypeMissing,      // the type found cannot be read
  SupplierMissing,  // the supplier cannot be read
  Refused,          // the database refused a row or a statement: the run must roll back
};

struct PostedLine {
  LineResult result = LineResult::Refused;
  std::string idTipoCbte;  // the voucher type found, blank when none
  int32_t idTrans = 0;     // the voucher posted
  Decimal total{21, 2};    // its total, as stored (with the type's sign)
  std::string failure;     // Refused: what was refused and the database's reason
};

class VoucherPosting {
 public:
  // The posting writes inside `transaction`, which must be active and
  // outlive it.
  VoucherPosting(Transaction& transaction, PostingOptions options);
  ~VoucherPosting();
  VoucherPosting(const VoucherPosting&) = delete;
  VoucherPosting& operator=(const VoucherPosting&) = delete;

  // Posts one line into the batch `lote`. Every amount carries the voucher
  // type's purchases sign, the perceptions of column 15 included; the
  // duplicate check compares the signed total, so a credit note imported
  // before is found as well as an invoice.
  PostedLine post(const VoucherLine& line, std::string_view lote);

 private:
  struct Statements;
  struct Supplier {
    bool found = false;
    PROVEEDORES_Record record;
  };

  std::optional<std::string> typeOf(const VoucherLine& line, std::string& failure);
  bool alreadyImported(const VoucherLine& line, const CBTES_TIPOS_Record& type, bool& failed, std::string& failure);
  const Supplier* supplierOf(const VoucherLine& line, std::string& failure);
  std::optional<db::Value> knownSupplier(const std::string& cuit, std::string& failure);
  int16_t daysOf(int16_t condPago);
  PostedLine refused(PostedLine posted, std::string what);
  // The type's record, read once per type; nullptr when the table lacks it.
  const CBTES_TIPOS_Record* typeRecord(const std::string& typeId);
  // The steps that write the voucher, in order: each answers "" when done,
  // or the table and the database's reason.
  std::string writeTransaction(PostedLine& posted);
  std::string writeVoucher(const VoucherLine& line, const CBTES_TIPOS_Record& tipo, const PROVEEDORES_Record& prove,
                           std::string_view lote, const PostedLine& posted);
  std::string writeSupplierMovement(const PROVEEDORES_Record& prove, int32_t idTrans);
  std::string writeVoucherLines(const PROVEEDORES_Record& prove, int32_t idTrans);
  std::string writeAccountingLines(int32_t idTrans);

  Transaction& transaction_;
  PostingOptions options_;
  std::unique_ptr<Statements> statements_;
  std::map<int64_t, std::string> typeByCode_;  // AFIP code -> type id ("" none)
  std::map<std::string, std::optional<CBTES_TIPOS_Record>> types_;
  std::unordered_map<std::string, int32_t> supplierByCuit_;
  std::unordered_map<int32_t, Supplier> suppliers_;  // nodes: a Supplier handed out stays put
  std::map<int16_t, int16_t> termDays_;
};

}  // namespace tolv::afip_import
