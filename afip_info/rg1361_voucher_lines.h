// The lines of the RG 1361/2002 sales and purchases files, which share one
// layout: one 305-character line per nonzero taxable base of a voucher (VAT
// slot 3 first), then one 316-character totals line per file. The voucher's
// own amounts (total, non-taxed, exempt, perceptions) go on exactly one of
// its lines, the last one written for it, so a file's totals count each
// voucher once.
//
// The line functions are pure and thread-safe; voucherFromBuffers reads the
// calling thread's record buffers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "afip_info/afip_conventions.h"
#include "afip_info/export_rg1361.h"
#include "platform/runtime.h"

namespace tolv::rg1361 {

// What a voucher's lines show, gathered from the voucher and its type,
// branch, VAT category and currency.
struct VoucherSource {
  int32_t idTrans = 0;
  std::string idTipoCbte;      // the voucher's own ids, quoted in refusals
  std::string idIva;
  std::string idMoneda;
  DayNumber fecha = 0;
  int16_t estado = 0;          // 3: cancelled
  std::string typeCode;        // the AFIP codes of the type, VAT category and currency
  std::string vatCode;
  std::string currencyCode;
  bool fiscalController = false;
  int64_t pointOfSale = 0;
  int64_t number = 0;
  std::string cuit;
  std::string destinatario;
  Decimal cotizacion{15, 4};
  std::array<Decimal, 3> gravado{Decimal(21, 2), Decimal(21, 2), Decimal(21, 2)};  // slots 1, 2, 3
  std::array<Decimal, 3> iva{Decimal(21, 2), Decimal(21, 2), Decimal(21, 2)};
  Decimal noGravado{21, 2};
  Decimal exento{21, 2};
  Decimal total{21, 2};
  std::string cai;
  DayNumber caiVence = 0;
};

// The voucher now in the record buffers (CBT, CBTT, SUC, IVA, VMON). The
// point of sale of a sales line is the branch's number; a purchase line
// shows the voucher's own branch id.
VoucherSource voucherFromBuffers(Book book);

// Why a voucher cannot be written, in the order it is tested.
enum class Refusal { TypeCode, Cuit, VatCode, CurrencyCode };
std::optional<Refusal> refusalOf(const VoucherSource& voucher);

// The number of nonzero VAT amounts, at least 1.
int vatCount(const VoucherSource& voucher);

// Whether the voucher has a line at all (some taxable base is nonzero).
bool hasLines(const VoucherSource& voucher);

// The voucher's lines (kVoucherLine), slot 3 first; the last carries the
// voucher's own amounts and the perception sums. DecimalOverflow (or
// ValueRefused) when a value does not fit its column.
std::vector<std::string> voucherLines(const VoucherSource& voucher, const afip::PerceptionSums& sums);

// The totals line (kTotalsLine): the period's yyyymm, the count and totals
// of the lines written and the company's CUIT.
std::string totalsLine(std::string_view periodDigits, const afip::WrittenTotals& totals,
                       std::string_view companyCuit);

// What differs between the two books' files.
struct VoucherBook {
  Book book;
  std::string_view party;  // "Ventas", "Compras": how the messages name the book
  std::string (*refusalText)(Refusal refusal, const VoucherSource& voucher);
};

}  // namespace tolv::rg1361
