// The sales and purchases lines of the RG 1361/2002 files and the builder
// loop that both books run.
#include "afip_info/rg1361_voucher_lines.h"

#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"

namespace tolv::rg1361 {

namespace {

// Turns vouchers into the fixed-width lines of the sales and purchases files and runs the loop
// that writes either file. For each selected voucher, writeVoucherBook copies the record buffers
// into a VoucherSource, tests it, sums its perceptions, builds its lines and only then writes
// them. The member Totals gathers what was written and feeds the closing totals line, so it must
// be cleared before a file starts and read before the next one does. The line builders work on the
// copy alone and touch no buffer.
const std::string kZeros(afip::kZeros);

std::string number(int64_t value, int width) { return afip::wholeNumberForm(std::to_string(value), width); }

}  // namespace

VoucherSource voucherFromBuffers(Book book) {
  VoucherSource v;
  v.idTrans = CBT.Id_Trans;
  v.idTipoCbte = clip(CBT.Id_Tipo_Cbte);
  v.idIva = clip(CBT.Id_Iva);
  v.idMoneda = clip(CBT.Id_Moneda);
  v.fecha = CBT.Fecha;
  v.estado = CBT.Id_Estado_Cbte;
  v.typeCode = CBTT.Id_Tributario;
  v.vatCode = IVA.Id_Tributario;
  v.currencyCode = VMON.Id_Tributario;
  v.fiscalController = CBTT.Controlador_Fiscal != 0;
  v.pointOfSale = book == Book::Sales ? int64_t{SUC.Sucursal_Nro} : int64_t{CBT.Id_Sucursal};
  v.number = CBT.Comprobante_Nro;
  v.cuit = CBT.Cuit;
  v.destinatario = CBT.Destinatario;
  v.cotizacion = CBT.Cotizacion;
  v.gravado = {CBT.Imp_Gravado, CBT.Imp_Gravado2, CBT.Imp_Gravado3};
  v.iva = {CBT.Imp_IVA, CBT.Imp_IVA2, CBT.Imp_IVA3};
  v.noGravado = CBT.Imp_NoGravado;
  v.exento = CBT.Imp_Exento;
  v.total = CBT.Imp_Total;
  v.cai = CBT.Nro_Auto_Trib;
  v.caiVence = CBT.Cai_Vence;
  return v;
}

// The first failing test decides the message, so a voucher lacking both its type code and its
// currency code is reported for the type code.
std::optional<Refusal> refusalOf(const VoucherSource& voucher) {
  if (afip::codeMissing(voucher.typeCode)) return Refusal::TypeCode;
  if (afip::cuitFails(voucher.cuit)) return Refusal::Cuit;
  if (afip::codeMissing(voucher.vatCode)) return Refusal::VatCode;
  if (afip::codeMissing(voucher.currencyCode)) return Refusal::CurrencyCode;
  return std::nullopt;
}

// Counts VAT amounts, not lines: amounts of 21.00, 0 and 10.50 give 2, and three zeros give 1.
// Each line of the voucher shows this same count.
int vatCount(const VoucherSource& voucher) {
  int count = 0;
  for (const Decimal& amount : voucher.iva)
    if (!amount.isZero()) ++count;
  return count == 0 ? 1 : count;
}

bool hasLines(const VoucherSource& voucher) {
  for (const Decimal& base : voucher.gravado)
    if (!base.isZero()) return true;
  return false;
}

// With bases of 100.00, 0 and 50.00 in slots 1 to 3, the carrier is slot 1. Slot 3 is written
// first with its own base and VAT and zeros for the voucher's amounts; slot 2 is skipped; slot 1
// follows with the total and the perceptions. If all the bases are zero the result is empty.
std::vector<std::string> voucherLines(const VoucherSource& v, const afip::PerceptionSums& sums) {
  // The slot whose line is written last carries the voucher's own amounts:
  // the lowest-numbered slot with a nonzero base.
  int carrier = 0;
  for (int slot = 1; slot <= 3 && carrier == 0; ++slot)
    if (!v.gravado[static_cast<size_t>(slot - 1)].isZero()) carrier = slot;

  // Used twice: as the voucher's date and, when the voucher is cancelled, again in the last
  // column.
  const std::string date = dateDigits(v.fecha);
  const std::string voucherNumber = number(v.number, 8);
  std::vector<std::string> lines;
  for (int slot = 3; slot >= 1; --slot) {
    const Decimal& base = v.gravado[static_cast<size_t>(slot - 1)];
    if (base.isZero()) continue;
    const Decimal& vat = v.iva[static_cast<size_t>(slot - 1)];
    const bool carries = slot == carrier;
    // Amounts are multiplied by the voucher's exchange rate before formatting. The perception sums
    // arrive as finished text and are placed without conversion here.
    auto converted = [&](const Decimal& amount) { return afip::amountForm(amount * v.cotizacion); };
    lines.push_back(kVoucherLine.line({
        date,
        sub(v.typeCode, 1, 2),
        v.fiscalController ? "C" : "",
        number(v.pointOfSale, 4),
        voucherNumber,
        voucherNumber,
        afip::cuitOrPlaceholder(v.cuit),
        v.destinatario,
        carries ? converted(v.total) : kZeros,
        carries ? converted(v.noGravado) : kZeros,
        converted(base),
        converted(vat),
        carries ? converted(v.exento) : kZeros,
        carries ? sums.national : kZeros,
        carries ? sums.grossIncome : kZeros,
        carries ? sums.other : kZeros,
        carries ? sums.internalTaxes : kZeros,
        sub(v.vatCode, 1, 2),
        sub(v.currencyCode, 1, 3),
        afip::exchangeRateForm(v.cotizacion),
        std::to_string(vatCount(v)),
        afip::caiForm(v.cai),
        dateDigits(v.caiVence),
        v.estado == 3 ? date : dateDigits(0),
    }));
  }
  return lines;
}

std::string totalsLine(std::string_view periodDigits, const afip::WrittenTotals& totals,
                       std::string_view companyCuit) {
  return kTotalsLine.line({
      std::string(periodDigits),
      number(totals.count(), 8),
      std::string(companyCuit),
      totals.totalForm(12),
      totals.totalForm(13),
      totals.totalForm(14),
      totals.totalForm(15),
      totals.totalForm(16),
      totals.totalForm(17),
      totals.totalForm(18),
      totals.totalForm(19),
      totals.totalForm(20),
      totals.totalForm(21),
      totals.totalForm(31),
  });
}

}  // namespace tolv::rg1361

namespace tolv {

using namespace rg1361;

// Returns 1 only when reading the vouchers fails. A file that cannot be opened or a refused
// voucher still returns 0.
uint8_t ExportRG1361::writeVoucherBook(const VoucherBook& book, const std::string& name) {
  if (!switchOutput(name)) {
    restoreOutput();
    return 0;
  }
  Totals.ClearTotals();
  const std::string transaction = "|Transacción: " + std::string(book.party) + " ";
  // A refused voucher ends the file: it and the vouchers after it are left
  // out, and the totals line sums what was written.
  bool ended = false;
  afip::VoucherRefs refs;
  const uint8_t read = forEachRow(
      selection(book.book), kUnreadText,
      [&] {
        // Later rows are passed over without being tested, so a file shows at most one refusal
        // message from this loop.
        if (ended) return true;
        // This must come before voucherFromBuffers, which also reads the type, branch, VAT
        // category and currency buffers.
        refs.fetch();
        const VoucherSource voucher = voucherFromBuffers(book.book);
        if (std::optional<Refusal> refusal = refusalOf(voucher)) {
          afip::refusalBox(book.refusalText(*refusal, voucher));
          ended = true;
          return true;
        }
        // A voucher without a taxable base adds nothing to the file or its totals. The refusal
        // test comes earlier, so such a voucher can still end the file.
        if (!hasLines(voucher)) {
          showProgress();
          return true;
        }
        afip::PerceptionSums sums;
        if (afip::PerceptionSumByKind(voucher.idTrans, sums) != 0) {
          // A missing sum would put a wrong amount in the file and its totals.
          afip::refusalBox("No se pudieron sumar las percepciones del comprobante." + transaction +
                           std::to_string(voucher.idTrans));
          ended = true;
          return true;
        }
        // The voucher's lines and the totals they lead to are made before
        // any of them is written, so a value too wide leaves no half voucher.
        std::vector<std::string> lines;
        // The sums grow in a copy. If the second of two lines overflows, the copy is dropped and
        // Totals still matches the lines already in the file.
        afip::WrittenTotals next = Totals;
        if (afip::refusedValue([&] {
              lines = voucherLines(voucher, sums);
              for (const std::string& line : lines) next.AccumulateTotals(line, kVoucherLine.fields());
            })) {
          afip::refusalBox("Un importe del comprobante no cabe en el archivo." + transaction +
                           std::to_string(voucher.idTrans));
          ended = true;
          return true;
        }
        for (const std::string& line : lines) writeRecord(line);
        Totals = next;
        Lin_Fecha = dateDigits(voucher.fecha);
        Lin_Nombre = sub(voucher.destinatario, 1, 30);
        showProgress();
        return true;
      },
      afip::transactionText);
  SQL.Close();
  // After a failed read the file gets no totals line, since its sums would cover only part of the
  // period.
  if (read != kLevelBenign) {
    restoreOutput();
    return 1;
  }
  // The totals line goes to the current output, so it must be written before restoreOutput. It is
  // also written after a refusal, or when no voucher gave a line.
  if (book.book == Book::Sales) {
    SalesTotalsRecord();
  } else {
    PurchaseTotalsRecord();
  }
  restoreOutput();
  return 0;
}

}  // namespace tolv
