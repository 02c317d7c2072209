// Procesar_Compras of Reg_Info_Vtas_Compras: the purchases vouchers file
// "Compras.txt", then its rates file "Compras_Alicuotas.txt" and the
// customs-dispatch rates file "Despachos_Alicuotas.txt", of the vouchers that move the
// purchases book and the tax books, without the suppliers the user
// excluded; and the rules that make one purchase its line and rate entries.
#include "afip_info/regime_fixed_purchases_records.h"

#include <initializer_list>
#include <utility>

#include "afip_info/afip_conventions.h"
#include "afip_info/regime_forms.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv::regime::fixed {

namespace {

// Every trace of the builder starts so, the statement traces aside.
constexpr std::string_view kTracePrefix = "APP: TOLV. Proc: Reg_Info_Vtas_Compras. Embed: Procesar_Compras. ";

void trace(std::string_view text) { DebugTrace(0, std::string(kTracePrefix) + std::string(text)); }

bool oneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (code == c) return true;
  return false;
}

// The trace labels of the purchases line's fields: number, positions, name.
constexpr std::array<std::string_view, kPurchaseLine.size()> kFieldLabels = {
    "01(001:008).Fecha_Comp",     "02(009:011).Tipo_Comp",     "03(012:016).Punto_Vta",
    "04(017:036).Nro_doc",        "05(037:052).Despacho",      "06(053:054).Tipo_Resp",
    "07(055:074).Cuit",           "08(075:104).Ape_Nom",       "09(105:119).Imp_total",
    "10(120:134).Imp_No_Gravado", "11(135:149).Imp_Exento",    "12(150:164).Imp_Percep_IVA",
    "13(165:179).Perp_Nac",       "14(180:194).Perc_IB",       "15(195:209).Perc_Muni",
    "16(210:224).Imp_Int",        "17(225:227).Cod_Mon",       "18(228:237).Tipo_Camb",
    "19(238:238).Cant_Iva",       "20(239:239).Cod_Ope",       "21(240:254).Imp_Iva",
    "22(255:269).Otros_Tributos", "23(270:325).Info"};

// A refusal that names the voucher.
std::string refusal(std::string text, int32_t idTrans) {
  return std::move(text) + "|Transacción: " + std::to_string(idTrans);
}

}  // namespace

// ---------------------------------------------------------------- the six sums

std::string purchaseSumStatement(int32_t idTrans, PurchaseSum sum) {
  const std::string id = sqlNumber(int64_t{idTrans});
  const std::string join = " AND CR.Id_Tipo_Reten = CRT.Id_Tipo_Reten ";
  // The texts are the system's own, spacing included.
  const std::string head =
      "SELECT SUM(ISNULL(CR.Importe,0))  FROM Cbtes_Reten CR,Cbtes_Reten_Tipos CRT  WHERE  CR.Id_Trans = ";
  switch (sum) {
    case PurchaseSum::VatPerceptions:
      return "SELECT SUM(ISNULL(CR.Importe,0))  FROM Cbtes_Reten CR, Cbtes_Reten_Tipos CRT  WHERE  CR.Id_Trans = " +
             id + join + " AND CRT.Origen = 'N'" + " AND CRT.Tipo_Imp = 'V'";
    case PurchaseSum::GrossIncome:
      return head + id + join + " AND CRT.Origen = 'P'" + " AND CRT.Tipo_Imp = 'B'";
    case PurchaseSum::InternalTaxes:
      return head + id + join + " AND CRT.Tipo = 'O'" + " AND CRT.Tipo_Imp = 'I'";
    case PurchaseSum::Municipal:
      return head + id + join + " AND CRT.Origen = 'M'" + " AND CRT.Tipo_Imp = 'O'";
    case PurchaseSum::National:
      return head + id + join + " AND CRT.Origen = 'N'" + " AND CRT.Tipo_Imp = 'O'";
    case PurchaseSum::OtherTaxes:
      return "SELECT SUM(ISNULL(CR.Importe,0)) FROM Cbtes_Reten CR,Cbtes_Reten_Tipos CRT WHERE CR.Id_Trans = " + id +
             join + " AND CRT.Tipo = 'O'" + " AND CRT.Origen = 'O'" + " AND CRT.Tipo_Imp = 'O'";
  }
  return {};
}

// ---------------------------------------------------------------- forms and rules

std::string dispatchNumber(int year, std::string_view office, std::string_view destination, int64_t number,
                           std::string_view check) {
  // The destination and the check character keep their field's width, so
  // that the number after them stays in its place.
  std::string text = std::to_string(year) + afip::wholeNumberForm(trim(office), 3) + fit(destination, 4) +
                     afip::wholeNumberForm(std::to_string(number), 6) + fit(check, 1);
  return sub(text, 1, 16);
}

bool purchaseWithZeroRateEntry(std::string_view code) {
  return oneOf(code, {"001", "002", "003", "019", "020", "021", "060"});
}

std::string purchaseOperationCode(std::string_view code, const Decimal& exempt, const Decimal& nonTaxed) {
  std::string op = "0";
  if (!exempt.isZero()) op = "E";
  if (!nonTaxed.isZero()) op = "N";
  if (oneOf(code, {kDispatchTypeCode, "019", "020", "021"})) op = "X";
  return op;
}

std::string purchaseInfo(std::string_view code, std::string_view companyCuit, std::string_view companyName) {
  if (code == "060") return fit(sub(companyCuit, 1, 11), 11) + fit(sub(companyName, 1, 30), 30) + std::string(kZeros);
  return "00000000000" + std::string(30, ' ') + std::string(kZeros);
}

// ---------------------------------------------------------------- one voucher

PurchaseOutcome makePurchaseVoucher(const RateCodeRoutine& rateCode) {
  PurchaseOutcome outcome;
  const int32_t idTrans = CBT.Id_Trans;
  if (afip::codeMissing(CBTT.Id_Tributario)) {
    outcome.refusal =
        refusal("Falta completar el código tributario al tipo de cbte: " + clip(CBT.Id_Tipo_Cbte), idTrans);
    return outcome;
  }
  // The voucher's own CUIT is tested before the supplier's can stand in.
  if (afip::cuitFails(CBT.Cuit)) {
    outcome.refusal = refusal("Cuit inválido. " + clip(CBT.Cuit) + " ", idTrans);
    return outcome;
  }
  // A declaration never carries a blank date: the purchase's date is the
  // day it is imputed to.
  if (CBT.Fecha_Imputacion == 0) {
    outcome.refusal = refusal("Falta la fecha de imputación del comprobante " + clip(CBT.Id_Tipo_Cbte) + " " +
                                  std::to_string(CBT.Comprobante_Nro),
                              idTrans);
    return outcome;
  }

  const Decimal& rate = CBT.Cotizacion;
  PurchaseVoucher v;
  try {
    const std::string type = typeCode(CBTT.Id_Tributario);
    const bool dispatch = type == kDispatchTypeCode;
    trace("Cant#: 0");
    trace("Tipo_Comp: " + type);

    // A short CUIT on the voucher stands for the supplier's (in the buffer
    // only; the voucher row keeps what it has).
    CBT.Cuit = purchaseCuit(CBT.Cuit, CBT.Id_Proveedor, PROVE.Cuit);
    const Document doc = purchaseDocument(type, IVA.Id_Tributario, CBT.Cuit, CBT.Imp_Total);
    const std::string docCode = sub(doc.code, 1, 2);
    const std::string docNumber = documentNumberForm(doc.cuit);
    // Only a dispatch with a number has one; its rate lines carry the same
    // text as its purchases line, by which the two files are matched.
    const std::string despacho =
        dispatch && CBT.Des_Nro != 0
            ? dispatchNumber(CBT.Des_Anio, CBT.Des_Aduana, CBT.Des_Destina, CBT.Des_Nro, CBT.Des_Verif)
            : std::string();

    // The taxable bases that a dispatch's VAT amounts imply, in hundredths.
    Decimal dispatchBase(15, 2);
    // One rate entry, its base already in its form.
    auto entry = [&](std::string baseForm, const std::string& key, const std::string& vatForm) -> bool {
      RateLine r;
      r.dispatch = despacho;
      r.typeCode = type;
      r.pointOfSale = pointOfSaleForm(CBT.Id_Sucursal);
      r.voucherNumber = voucherNumberForm(CBT.Comprobante_Nro);
      r.base = std::move(baseForm);
      r.rateCode = key;
      r.vat = vatForm;
      r.documentCode = docCode;
      r.documentNumber = docNumber;
      if (uint8_t rc = rateCode(r); rc != 0) {
        outcome.stopped = rc;
        return false;
      }
      v.rates.push_back(std::move(r));
      return true;
    };

    const std::array<const Decimal*, 3> vat = {&CBT.Imp_IVA, &CBT.Imp_IVA2, &CBT.Imp_IVA3};
    const std::array<const Decimal*, 3> base = {&CBT.Imp_Gravado, &CBT.Imp_Gravado2, &CBT.Imp_Gravado3};
    const std::array<const Decimal*, 3> percent = {&CBT.Porc_Iva, &CBT.Porc_Iva2, &CBT.Porc_Iva3};
    constexpr std::array<std::string_view, 3> kVatLabels = {"CBT:Imp_IVA: ", "CBT:Imp_IVA2: ", "CBT:Imp_IVA3: "};
    for (size_t slot = 0; slot < 3; ++slot) {
      trace(std::string(kVatLabels[slot]) + vat[slot]->toShortString());
      if (vat[slot]->isZero()) continue;
      std::string baseForm;
      if (dispatch) {
        // A dispatch states only its VAT; the base is what the VAT implies,
        // already converted with the exchange rate.
        if (percent[slot]->isZero()) {
          outcome.refusal = refusal("El despacho tiene IVA " + vat[slot]->toString() +
                                        " con alícuota 0: no se puede calcular su base imponible.",
                                    idTrans);
          return outcome;
        }
        const Decimal implied = (*vat[slot] * rate) / (*percent[slot] / Decimal(100));
        dispatchBase += implied;
        baseForm = amountForm(implied, Decimal(1));
      } else {
        baseForm = amountForm(*base[slot], rate);
      }
      if (!entry(std::move(baseForm), rateKey(*percent[slot]), amountForm(*vat[slot], rate))) return outcome;
    }
    const Decimal vatTotal = CBT.Imp_IVA + CBT.Imp_IVA2 + CBT.Imp_IVA3;
    const Decimal netTotal = CBT.Imp_Gravado + CBT.Imp_Gravado2 + CBT.Imp_Gravado3;
    if (purchaseWithZeroRateEntry(type) && vatTotal.isZero() &&
        !entry(amountForm(netTotal, rate), "0000", std::string(kZeros)))
      return outcome;

    // The six sums, in the order they are run; each is converted with the
    // voucher's exchange rate.
    std::array<std::string, kPurchaseSums.size()> sums;
    for (size_t i = 0; i < kPurchaseSums.size(); ++i) {
      const int n = static_cast<int>(kPurchaseSums[i]);
      const std::string statement = purchaseSumStatement(idTrans, kPurchaseSums[i]);
      GLO_QUERY = statement;
      DebugTrace(0, std::string(kTracePrefix) + "GLO:Query(" + std::to_string(n) + "): " + statement);
      // A sum the engine could not give would put the voucher's
      // perceptions down as none: the voucher is refused instead.
      if (XRESP(statement) != 0) {
        outcome.refusal = refusal(
            "No se pudieron sumar las percepciones e impuestos del comprobante. " + dataFailureText(), idTrans);
        return outcome;
      }
      const Decimal amount = numberFromText(XR.C1);
      trace("Importe$(" + std::to_string(n) + "): " + amount.toShortString());
      // A negative sum keeps its minus in the first position, followed by
      // 14 digits: the sign rule of the VAT perceptions of type "060".
      sums[i] = amountForm(amount, rate);
    }
    auto sum = [&](PurchaseSum which) {
      for (size_t i = 0; i < kPurchaseSums.size(); ++i)
        if (kPurchaseSums[i] == which) return sums[i];
      return std::string(kZeros);
    };

    const bool zeroed = purchaseWithoutNonTaxed(type);
    v.values = {
        dateDigitsOrBlanks(CBT.Fecha_Imputacion),
        type,
        dispatch ? "00000" : CBT.Id_Sucursal == 0 ? "00001" : pointOfSaleForm(CBT.Id_Sucursal),
        dispatch ? std::string(20, '0') : voucherNumberForm(CBT.Comprobante_Nro),
        despacho,
        docCode,
        docNumber,
        sub(CBT.Destinatario, 1, 30),
        dispatch && netTotal.isZero() ? amountForm(CBT.Imp_Total * rate + dispatchBase, Decimal(1))
                                      : amountForm(CBT.Imp_Total, rate),
        zeroed ? std::string(kZeros) : amountForm(CBT.Imp_NoGravado, rate),
        zeroed ? std::string(kZeros) : amountForm(CBT.Imp_Exento, rate),
        sum(PurchaseSum::VatPerceptions),
        sum(PurchaseSum::National),
        sum(PurchaseSum::GrossIncome),
        sum(PurchaseSum::Municipal),
        sum(PurchaseSum::InternalTaxes),
        sub(VMON.Id_Tributario, 1, 3),
        afip::exchangeRateForm(rate),
        std::to_string(v.rates.size()),
        purchaseOperationCode(type, CBT.Imp_Exento, CBT.Imp_NoGravado),
        amountForm(vatTotal, rate),
        sum(PurchaseSum::OtherTaxes),
        purchaseInfo(type, EPRE.CUIT, EPRE.Razon_Social),
    };
    v.line = kPurchaseLine.line(v.values);
  } catch (const ValueRefused& e) {
    outcome.refusal = overflowRefusal(e.what(), idTrans);
    return outcome;
  } catch (const DecimalOverflow& e) {
    outcome.refusal = overflowRefusal(e.what(), idTrans);
    return outcome;
  }
  outcome.voucher = std::move(v);
  return outcome;
}

void traceWrittenPurchase(const PurchaseVoucher& v, int32_t idTrans) {
  trace("REGISTRO.");
  trace("CBT:Id_Trans(Reg): " + std::to_string(idTrans));
  for (size_t i = 0; i < kFieldLabels.size(); ++i) trace(std::string(kFieldLabels[i]) + ": " + clip(v.values[i]));
}

}  // namespace tolv::regime::fixed

namespace tolv {

using namespace regime;
using namespace regime::fixed;

uint8_t RegInfoVtasCompras::Procesar_Compras() {
  trace("Ingreso a Procedimiento.");
  trace("GLO:ArchivoAscii: " + outputFile(kPurchasesFile, Loc_GuardarLocal != 0));
  if (Loc_FiltrarProveedores != 0 && !trim(Loc_Where_Proveedores).empty())
    DebugTrace(0, "Loc:FiltrarProveedores " + clip(Loc_Where_Proveedores));

  // A rate routine that asks to stop ends the run: no further voucher, no
  // rate line.
  uint8_t stopped = 0;
  auto voucher = [this, &stopped] {
    if (stopped != 0) return;
    const int32_t idTrans = CBT.Id_Trans;
    trace("CBT:Id_Trans: " + std::to_string(idTrans));
    trace("CBTT:Id_Tipo_Cbte: " + clip(CBTT.Id_Tipo_Cbte));
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = CBT.Id_Proveedor;
    ACCESS_PROVEEDORES.Fetch(PROVEEDORES_Record::PORID);
    trace("PROVE:Id_Proveedor: " + std::to_string(PROVE.Id_Proveedor));
    trace("IVA:Id_Iva: " + clip(IVA.Id_Iva));
    trace("VMON:Id_Moneda: " + clip(VMON.Id_Moneda));

    PurchaseOutcome outcome = makePurchaseVoucher([&](RateLine& r) { return Alicuota(r, idTrans); });
    if (outcome.stopped != 0) {
      stopped = outcome.stopped;
      return;
    }
    if (outcome.refusal) {
      refuse(*outcome.refusal);
      return;
    }
    writeVoucher(outcome.voucher->line, outcome.voucher->rates, CBT.Fecha_Imputacion);
    traceWrittenPurchase(*outcome.voucher, idTrans);
  };
  auto purchaseRate = [this, &stopped](const RateLine& r) {
    if (stopped != 0 || isDispatchRate(r)) return;
    writePurchaseRate(r);
  };
  auto dispatchRate = [this, &stopped](const RateLine& r) {
    if (stopped != 0 || !isDispatchRate(r)) return;
    writeRecord(kDispatchRateLine.line({r.dispatch, r.base, r.rateCode, r.vat}));
  };

  // The purchases file is complete before the rates files are opened; each
  // takes the rate entries of its kind in the vouchers' order.
  uint8_t result = writeBook(Book::Purchases, kPurchasesFile, voucher,
                             {RatesFile{kPurchaseRatesFile, purchaseRate}, RatesFile{kDispatchRatesFile, dispatchRate}});
  if (stopped != 0) return stopped;
  if (result == 0) trace("Fin Procedimiento.");
  return result;
}

}  // namespace tolv
